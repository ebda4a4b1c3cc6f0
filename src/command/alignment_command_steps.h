// SPDX-License-Identifier: BSD-3-Clause
// The command frame for commands on an alignment.
#ifndef MARL_SRC_COMMAND_ALIGNMENT_COMMAND_STEPS_H
#define MARL_SRC_COMMAND_ALIGNMENT_COMMAND_STEPS_H

#include <marl/model/alignment.h>

#include "command/command_steps.h"

namespace Marl {
namespace Cmd {
namespace detail {

// Runs change(alignment) when not yet executed and the alignment resolves; change gets the
// shared pointer (the gap processor shares it). Returns the executed flag.
template <class Change>
bool executeOnAlignment(unsigned descriptor, bool& executed, Change change)
{
    return executeOnTarget<Alignment>(descriptor, executed, change);
}

// Runs restore(alignment) when executed and the alignment resolves. Returns the negation of
// the executed flag.
template <class Restore>
bool undoOnAlignment(unsigned descriptor, bool& executed, Restore restore)
{
    return undoOnTarget<Alignment>(descriptor, executed, restore);
}

// The alignment's current selection, or an empty one when the descriptor resolves to nothing.
inline Selection currentSelection(unsigned descriptor)
{
    boost::shared_ptr<Alignment> const alignment = Alignment::getInstance(descriptor);
    return alignment != nullptr ? alignment->selection : Selection();
}

} // namespace detail
} // namespace Cmd
} // namespace Marl

#endif
