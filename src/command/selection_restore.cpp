// SPDX-License-Identifier: BSD-3-Clause
#include "command/selection_restore.h"

#include <marl/model/alignment.h>

#include <boost/any.hpp>

namespace Marl {
namespace Cmd {
namespace detail {

void restoreSelection(Alignment& alignment, Selection const& saved)
{
    // Clearing first leaves only the saved entries on the alignment; an empty saved selection
    // leaves it with no selection at all.
    alignment.clearSelection(true, boost::any());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        Selection::Entry const& entry = saved[i];
        // Each entry goes back with the row, start and length it was saved with.
        alignment.addSelection(entry.start, entry.length, entry.row, true, boost::any());
    }
}

} // namespace detail
} // namespace Cmd
} // namespace Marl
