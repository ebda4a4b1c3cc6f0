// SPDX-License-Identifier: BSD-3-Clause
// A row's segment read without un-sharing undo snapshots, and the bounds of the gap run around a
// gap column, read from that segment in O(log g) instead of from its row text.
#ifndef MARL_SRC_GAPS_GAP_RUNS_H
#define MARL_SRC_GAPS_GAP_RUNS_H

#include <marl/model/alignment.h>
#include <marl/model/seq_align.h>

namespace Marl {
namespace Cmd {
namespace detail {

// A row's segment, read through the layout's const operator[]: the non-const one would detach the
// row's chunk from an undo snapshot that shares it. O(1)
inline SeqAlign::Segment const& segmentOf(Alignment const& alignment, unsigned row)
{
    return alignment.layout[row];
}

// The first column of the gap run holding gap column g.
inline unsigned gapRunStart(SeqAlign::Segment const& segment, unsigned g)
{
    unsigned const next = segment.calcIndexAlign(g);
    return next == 0 ? 0 : segment.calcIndexSeq(next - 1) + 1;
}

// The last column of the gap run holding gap column g.
inline unsigned gapRunEnd(SeqAlign::Segment const& segment, unsigned g)
{
    unsigned const next = segment.calcIndexAlign(g);
    return next < segment.getResidueCount() ? segment.calcIndexSeq(next) - 1 : segment.getTotalLength() - 1;
}

// The number of gap columns from gap column g to the end of its run.
inline unsigned gapsFrom(SeqAlign::Segment const& segment, unsigned g)
{
    return gapRunEnd(segment, g) - g + 1;
}

} // namespace detail
} // namespace Cmd
} // namespace Marl

#endif
