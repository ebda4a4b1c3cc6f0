// SPDX-License-Identifier: BSD-3-Clause
// Which rows editing commands may change: those whose sequence is there and not excluded.
#ifndef MARL_SRC_COMMAND_EDITABLE_ROWS_H
#define MARL_SRC_COMMAND_EDITABLE_ROWS_H

#include <marl/model/alignment.h>
#include <marl/model/sequence.h>

#include <boost/shared_ptr.hpp>

namespace Marl {
namespace Cmd {
namespace detail {

// The sequence is there and not excluded.
inline bool isEditableSequence(boost::shared_ptr<Sequence> const& sequence)
{
    return sequence != nullptr && !sequence->excluded;
}

// The row's sequence is there and not excluded; false for a row past the end.
inline bool isEditableRow(Alignment const& alignment, unsigned row)
{
    return isEditableSequence(alignment.getSequence(row));
}

} // namespace detail
} // namespace Cmd
} // namespace Marl

#endif
