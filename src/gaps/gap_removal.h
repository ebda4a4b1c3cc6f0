// SPDX-License-Identifier: BSD-3-Clause
// The gap removals that work on an alignment's selection rather than on a gesture: every gap
// inside the selected cells, and the columns that are gaps in every row taking part. Rows
// without a sequence, or whose sequence is excluded, take no part. Both shrink a working copy
// of the selection with the columns they remove; the caller installs it and evens the rows.
#ifndef MARL_SRC_GAPS_GAP_REMOVAL_H
#define MARL_SRC_GAPS_GAP_REMOVAL_H

#include <marl/model/alignment.h>

namespace Marl {
namespace Cmd {
namespace detail {

// Removes every gap column inside each entry of working from its row.
// Row "A--C-G" with columns 1 to 4 selected becomes "ACG", the entry shrinking to column 1.
void removeSelectedGaps(Alignment& alignment, Selection& working);

// Removes the columns that are gaps in every row taking part. With no cell of such a row
// selected, all of them take part and lose those columns; otherwise only the rows with a
// selected cell take part, and each loses the columns only where it has them selected.
// Rows "A--C" and "A-GC", nothing selected, become "A-C" and "AGC".
void removeAlignedGaps(Alignment& alignment, Selection& working);

} // namespace detail
} // namespace Cmd
} // namespace Marl

#endif
