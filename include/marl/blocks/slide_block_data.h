// SPDX-License-Identifier: BSD-3-Clause
// The record of one slide in an alignment view: which rows slide, the columns of the block that
// slides with them, how far and which way.
//
// The host builds it. AlignSlideBlock shares it with the host and writes the block's new columns
// into it at execute (and the old ones back at undo), so the host can keep showing the block
// where it now is; AlignSlideSequences takes a copy and reads only rows, distance and movingLeft.
#ifndef MARL_BLOCKS_SLIDE_BLOCK_DATA_H
#define MARL_BLOCKS_SLIDE_BLOCK_DATA_H

#include <vector>

namespace Marl {

struct SlideBlockData {
    std::vector<unsigned> rows;   // the rows that slide, in the order they are edited
    unsigned startColumn = 0;     // first column of the block
    unsigned endColumn = 0;       // last column of the block
    unsigned distance = 0;        // how many columns to slide
    bool movingLeft = false;      // toward column 0; false slides right
};

} // namespace Marl

#endif
