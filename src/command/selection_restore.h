// SPDX-License-Identifier: BSD-3-Clause
// Puts a saved selection back on an alignment: the one way every command restores a selection.
#ifndef MARL_SRC_COMMAND_SELECTION_RESTORE_H
#define MARL_SRC_COMMAND_SELECTION_RESTORE_H

namespace Marl {

class Alignment;
class Selection;

namespace Cmd {
namespace detail {

// Clears the alignment's selection, then adds each saved entry in order. O(E^2) worst case.
void restoreSelection(Alignment& alignment, Selection const& saved);

} // namespace detail
} // namespace Cmd
} // namespace Marl

#endif
