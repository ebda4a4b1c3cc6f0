// SPDX-License-Identifier: BSD-3-Clause
#include "support/alignment_target.h"

#include <marl/model/alignment.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <vector>

namespace marltest {
namespace {

using Marl::Alignment;
using Marl::FixedBlock;

// A block whose first column lies past its last column; the test below expects add and set to drop
// it.
FixedBlock const kInvalidColumns{5, 4, 0, 0};
// A block whose first row lies past its last row, dropped the same way.
FixedBlock const kInvalidRows{0, 0, 3, 2};

// addFixedBlocks skips invalid blocks and blocks already in the list, so a, b and c each appear
// once. With true it first empties the list. unfixBlock ignores a block the list lacks.
// setFixedBlocks keeps duplicates but still drops invalid blocks.
TEST(FixedBlockList, AddSetUnfixAndSort)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"ACGT"});
    FixedBlock const a{4, 6, 1, 2}, b{0, 2, 0, 3}, c{1, 1, 1, 1};
    alignment->addFixedBlocks({a, kInvalidColumns, a, b}, false);
    alignment->addFixedBlocks({b, c, kInvalidRows}, false);
    EXPECT_EQ("[4-6 x 1-2] [0-2 x 0-3] [1-1 x 1-1]", fixedBlockText(alignment->fixedBlocks));
    alignment->sortFixedBlocks();
    EXPECT_EQ("[0-2 x 0-3] [1-1 x 1-1] [4-6 x 1-2]", fixedBlockText(alignment->fixedBlocks));
    alignment->unfixBlock(FixedBlock{9, 9, 9, 9});
    alignment->unfixBlock(c);
    EXPECT_EQ("[0-2 x 0-3] [4-6 x 1-2]", fixedBlockText(alignment->fixedBlocks));
    alignment->addFixedBlocks({c}, true);
    EXPECT_EQ("[1-1 x 1-1]", fixedBlockText(alignment->fixedBlocks));
    alignment->setFixedBlocks({a, kInvalidRows, a, b});
    EXPECT_EQ("[4-6 x 1-2] [4-6 x 1-2] [0-2 x 0-3]", fixedBlockText(alignment->fixedBlocks));
    alignment->clearFixedBlocks();
    EXPECT_TRUE(alignment->fixedBlocks.empty());
}

// getLastFixedPos for row 1 gives 9, the largest last column of the three blocks covering that
// row, not the 5 of the first match. For a row no block covers it returns false and leaves the
// column as it was.
TEST(FixedBlockList, QueriesTakeTheFirstMatch)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"ACGT"});
    alignment->setFixedBlocks({FixedBlock{2, 5, 1, 2}, FixedBlock{0, 3, 0, 1}, FixedBlock{7, 9, 1, 1}});
    EXPECT_EQ((FixedBlock{2, 5, 1, 2}), alignment->getFixedBlock(1, 3));
    EXPECT_EQ((FixedBlock{0, 3, 0, 1}), alignment->getFixedBlock(0, 3));
    EXPECT_THROW(alignment->getFixedBlock(0, 4), std::out_of_range);
    EXPECT_TRUE(alignment->isInFixedBlock(1, 8));
    EXPECT_FALSE(alignment->isInFixedBlock(2, 8));
    EXPECT_TRUE(alignment->hasFixedBlock(2));
    EXPECT_FALSE(alignment->hasFixedBlock(3));

    unsigned column = 42;
    EXPECT_FALSE(alignment->getLastFixedPos(3, column));
    EXPECT_EQ(42u, column);
    EXPECT_TRUE(alignment->getLastFixedPos(1, column));
    EXPECT_EQ(9u, column);
    EXPECT_TRUE(alignment->getLastFixedPos(0, column));
    EXPECT_EQ(3u, column);
}

// One adjustFixedBlocks call (column, count, first row, last row) with the expected block list
// afterwards.
struct AdjustCase {
    int column, count, first, last;
    char const* after;
};

TEST(FixedBlockList, AdjustMovesTheBlocksRightOfTheColumnInTheRows)
{
    // Blocks right of the column whose rows touch first..last shift by count. A shift below zero
    // stops at column 0 and keeps the width, so [5-8] moved by -10 becomes [0-3]. An inverted or
    // empty row range, or a zero count, leaves every block as it was.
    AdjustCase const cases[] = {
        {-1, 3, -5, 1, "[8-11 x 0-1] [2-3 x 2-2] [3-4 x 1-1]"},
        {4, -10, 0, 5, "[0-3 x 0-1] [2-3 x 2-2] [0-1 x 1-1]"},
        {0, 2, 2, 2, "[5-8 x 0-1] [4-5 x 2-2] [0-1 x 1-1]"},
        {1, -1, 0, 9, "[4-7 x 0-1] [1-2 x 2-2] [0-1 x 1-1]"},
        {0, 2, 3, 1, "[5-8 x 0-1] [2-3 x 2-2] [0-1 x 1-1]"},
        {0, 0, 0, 5, "[5-8 x 0-1] [2-3 x 2-2] [0-1 x 1-1]"},
        {0, 2, 0, -1, "[5-8 x 0-1] [2-3 x 2-2] [0-1 x 1-1]"},
    };
    for (AdjustCase const& c : cases) {
        boost::shared_ptr<Alignment> const alignment = makeAlignment({"ACGT"});
        alignment->setFixedBlocks({FixedBlock{5, 8, 0, 1}, FixedBlock{2, 3, 2, 2}, FixedBlock{0, 1, 1, 1}});
        alignment->adjustFixedBlocks(c.column, c.count, c.first, c.last);
        EXPECT_EQ(c.after, fixedBlockText(alignment->fixedBlocks))
            << c.column << ' ' << c.count << ' ' << c.first << ' ' << c.last;
    }
}

// At column 2, rows 0..0 grow through [2-4 x 0-1] to row 1 and then through [3-6 x 1-3] to row 3.
// [0-1 x 3-5] lies left of column 2 and adds nothing. At column 0 it counts, so the range reaches
// row 5. A last row of 0xFFFFFFFF comes back as INT_MAX. A negative or inverted range gives
// -1..-1.
TEST(FixedBlockList, DisturbedRowsGrowThroughTheBlocksNotLeftOfTheEdit)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"ACGT"});
    alignment->setFixedBlocks({FixedBlock{2, 4, 0, 1}, FixedBlock{3, 6, 1, 3}, FixedBlock{0, 1, 3, 5},
                               FixedBlock{5, 5, 7, 8}, FixedBlock{9, 9, 20, 0xFFFFFFFFu}});
    struct Case {
        int first, last;
        unsigned column;
        int firstAfter, lastAfter;
    } const cases[] = {
        {0, 0, 2, 0, 3}, {0, 0, 0, 0, 5}, {4, 4, 2, 4, 4}, {8, 8, 0, 7, 8},
        {25, 30, 0, 20, INT_MAX}, {-1, 3, 0, -1, -1}, {3, 1, 0, -1, -1}, {0, -2, 0, -1, -1},
    };
    for (Case const& c : cases) {
        int first = c.first, last = c.last;
        alignment->getDimForDisturbedAlignment(first, last, c.column);
        EXPECT_EQ(c.firstAfter, first) << c.first << ".." << c.last << " at " << c.column;
        EXPECT_EQ(c.lastAfter, last) << c.first << ".." << c.last << " at " << c.column;
    }
}

} // namespace
} // namespace marltest
