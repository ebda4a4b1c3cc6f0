// SPDX-License-Identifier: BSD-3-Clause
#include "support/alignment_target.h"
#include "support/gesture.h"

#include <marl/gaps/gap_processor.h>

#include <gtest/gtest.h>

#include <vector>

namespace marltest {
namespace {

using Marl::FixedBlock;
using Marl::GapChangeData;
using Marl::GapProcessor;

// Selects which GapProcessor method a case calls.
enum Gesture { kInsert, kDelete, kMove };

// A gesture on rows before, with fixed blocks and excluded rows, and the rows and blocks after.
struct GestureCase {
    char const* label;
    std::vector<std::string> before;
    Gesture gesture;
    GapChangeData data;
    bool result;
    std::vector<std::string> after;
    // An empty blocksAfter means the fixed blocks are expected unchanged (see the check at the end
    // of the test).
    std::vector<FixedBlock> blocks = {};
    std::string blocksAfter = "";
    std::vector<unsigned> excluded = {};
};

std::ostream& operator<<(std::ostream& out, GestureCase const& c) { return out << c.label; }

// Returns a copy of the gesture with the residue-inserted and gap-from-delete flags set as given.
GapChangeData withFlags(GapChangeData data, bool residueInserted, bool gapFromDelete)
{
    data.SetResidueInserted(residueInserted);
    data.SetGapFromDelete(gapFromDelete);
    return data;
}

// Builds a gesture that carries selected residue blocks and the selected-sequence flag, leaving
// row and start at gesture's defaults.
GapChangeData atBlocks(int length, std::vector<Marl::FixedResidue> const& blocks)
{
    GapChangeData data = gesture({.length = length});
    data.SetAreGapsForSelectedSequence(true);
    data.SetSelectedResidueBlocks(blocks);
    return data;
}

class GapGesture : public testing::TestWithParam<GestureCase> {};

TEST_P(GapGesture, GivesTheseRows)
{
    GestureCase const& c = GetParam();
    boost::shared_ptr<Marl::Alignment> alignment = makeAlignment(c.before);
    // Fixed blocks are added before rows are marked excluded, so the blocks are placed on the
    // unmodified rows.
    alignment->addFixedBlocks(c.blocks, false);
    for (unsigned row : c.excluded)
        alignment->getSequence(row)->excluded = true;

    GapProcessor processor(alignment);
    bool result = false;
    switch (c.gesture) {
    case kInsert: result = processor.InsertGaps(c.data); break;
    case kDelete: result = processor.DeleteGaps(c.data); break;
    case kMove: result = processor.MoveGap(c.data); break;
    }
    EXPECT_EQ(c.result, result);
    EXPECT_EQ(c.after, rowTexts(*alignment));
    // Fixed blocks are compared through their printed form, as [first-last column x first-last
    // row].
    EXPECT_EQ(c.blocksAfter.empty() ? fixedBlockText(c.blocks) : c.blocksAfter, fixedBlockText(alignment->fixedBlocks));
}

INSTANTIATE_TEST_SUITE_P(
    Delete, GapGesture,
    testing::Values(
        GestureCase{"whole run", {"AC--GT", "A--CGT"}, kDelete, gesture({.row = 0, .start = 2, .length = 2}), true, {"ACGT", "A--CGT"}},
        GestureCase{"no more than the run", {"AC--GT", "A--CGT"}, kDelete, gesture({.row = 0, .start = 2, .length = 5}), true, {"ACGT", "A--CGT"}},
        GestureCase{"from inside the run", {"A----C"}, kDelete, gesture({.row = 0, .start = 3, .length = 2}), true, {"A--C"}},
        GestureCase{"stops at the run's end", {"A----C-G-T"}, kDelete, gesture({.row = 0, .start = 1, .length = 9}), true, {"AC-G-T"}},
        GestureCase{"at a residue", {"AC--GT"}, kDelete, gesture({.row = 0, .start = 1, .length = 2}), false, {"AC--GT"}},
        GestureCase{"trailing gaps", {"ACGT--", "ACGTAC"}, kDelete, gesture({.row = 0, .start = 4, .length = 2}), true, {"ACGT", "ACGTAC"}},
        GestureCase{"with Alt", {"AC--GT", "A--CGT", "ACG-T-"}, kDelete, gesture({.row = 0, .start = 2, .length = 2, .altKeyDown = true}), true, {"ACGT", "A-CGT", "ACG-T-"}},
        GestureCase{"right button, all others gapped at 0", {"AC--GT", "--ACGT", "-ACGTA"}, kDelete, gesture({.row = 0, .start = 1, .length = 2, .rightButton = true}), true, {"ACGT", "ACGT", "ACGTA"}},
        GestureCase{"right button keeps the right part aligned", {"AC--GT", "--ACGT", "ACGTAA"}, kDelete, gesture({.row = 0, .start = 1, .length = 2, .rightButton = true}), true, {"--ACGT", "--ACGT", "ACGTAA"}},
        GestureCase{"excluded rows keep their gaps", {"AC--GT", "AC--GT"}, kDelete, gesture({.row = 0, .start = 2, .length = 2, .altKeyDown = true}), true, {"ACGT", "AC--GT"}, {}, "", {1}},
        GestureCase{"excluded gesture row", {"AC--GT", "AC--GT"}, kDelete, gesture({.row = 0, .start = 2, .length = 2, .altKeyDown = true}), false, {"AC--GT", "AC--GT"}, {}, "", {0}},
        GestureCase{"length 0", {"AC--GT"}, kDelete, gesture({.row = 0, .start = 2, .length = 0}), false, {"AC--GT"}},
        GestureCase{"length from a negative int", {"AC--GT"}, kDelete, gesture({.row = 0, .start = 2, .length = -1}), false, {"AC--GT"}},
        GestureCase{"row out of range", {"AC--GT"}, kDelete, gesture({.row = 1, .start = 2, .length = 2}), false, {"AC--GT"}}));

INSTANTIATE_TEST_SUITE_P(
    Insert, GapGesture,
    testing::Values(
        GestureCase{"gesture row only", {"ACGT", "ACGT"}, kInsert, gesture({.row = 0, .start = 2, .length = 2}), true, {"AC--GT", "ACGT"}},
        GestureCase{"with Alt", {"ACGT", "AC-GT"}, kInsert, gesture({.row = 0, .start = 2, .length = 2, .altKeyDown = true}), true, {"AC--GT", "AC---GT"}},
        GestureCase{"right button", {"ACGT", "ACGT"}, kInsert, gesture({.row = 0, .start = 2, .length = 2, .rightButton = true}), true, {"ACG--T", "--ACGT"}},
        GestureCase{"right button with Alt", {"ACGT", "ACGT"}, kInsert, gesture({.row = 0, .start = 2, .length = 2, .rightButton = true, .altKeyDown = true}), true, {"ACG--T", "ACG--T"}},
        GestureCase{"past the row's end", {"ACGT", "ACGT"}, kInsert, gesture({.row = 0, .start = 9, .length = 1}), true, {"ACGT-", "ACGT"}},
        GestureCase{"gap from delete stops at the gesture row", {"ACGT", "ACGT"}, kInsert, withFlags(gesture({.row = 0, .start = 2, .length = 1, .altKeyDown = true}), false, true), true, {"AC-GT", "ACGT"},
                    {FixedBlock{3, 3, 0, 1}}},
        GestureCase{"residue inserted: the gesture row's blocks move with its residues", {"ANCGTAC"}, kInsert, withFlags(gesture({.row = 0, .start = 1, .length = 1}), true, false), true,
                    {"ANCGTAC"}, {FixedBlock{4, 5, 0, 0}}, "[5-6 x 0-0]"},
        GestureCase{"residue inserted leaves the gesture row", {"ACGT", "ACGT"}, kInsert, withFlags(gesture({.row = 0, .start = 2, .length = 1, .altKeyDown = true}), true, false), true, {"ACGT", "AC-GT"}},
        GestureCase{"excluded rows take no gaps", {"ACGT", "ACGT"}, kInsert, gesture({.row = 0, .start = 2, .length = 1, .altKeyDown = true}), true, {"AC-GT", "ACGT"}, {}, "", {1}},
        GestureCase{"inside a fixed block", {"ACGTAC", "ACGTAC", "ACGTAC"}, kInsert, gesture({.row = 0, .start = 3, .length = 2}), true, {"AC--GTAC", "AC--GTAC", "ACGTAC"},
                    {FixedBlock{2, 3, 0, 1}}, "[4-5 x 0-1]"},
        GestureCase{"beside a fixed block, tied rows follow", {"ACGTAC", "ACGTAC", "ACGTAC"}, kInsert, gesture({.row = 0, .start = 2, .length = 1}), true, {"AC-GTAC", "AC-GTAC", "ACGTAC"},
                    {FixedBlock{4, 5, 0, 1}}, "[5-6 x 0-1]"},
        GestureCase{"inside a fixed block beyond column INT_MAX", {"ACGT"}, kInsert, gesture({.row = 0, .start = 0x80000000u, .length = 2}), true, {"ACGT--"},
                    {FixedBlock{0x80000000u, 0x80000001u, 0, 0}}, "[2147483650-2147483651 x 0-0]"},
        GestureCase{"at selected residues beyond column INT_MAX", {"ACGT"}, kInsert, atBlocks(1, {{0x80000000u, 0x80000000u, 0, 0}}), true, {"ACGT-"},
                    {FixedBlock{0, 1, 0, 0}}},
        GestureCase{"far past the row's end, blocks to the left stay", {"ACGTAC", "ACGTAC"}, kInsert, gesture({.row = 0, .start = 0x90000000u, .length = 1}), true, {"ACGTAC-", "ACGTAC"},
                    {FixedBlock{1, 2, 0, 1}}},
        GestureCase{"beside a fixed block with Alt, each row shifts once", {"ACGTAC", "ACGTAC", "ACGTAC"}, kInsert, gesture({.row = 0, .start = 2, .length = 1, .altKeyDown = true}), true,
                    {"AC-GTAC", "AC-GTAC", "AC-GTAC"}, {FixedBlock{4, 5, 0, 1}}, "[5-6 x 0-1]"},
        GestureCase{"beside a fixed block with the right button, each row shifts once", {"ACGTAC", "ACGTAC"}, kInsert, gesture({.row = 0, .start = 1, .length = 1, .rightButton = true}), true,
                    {"AC-GTAC", "-ACGTAC"}, {FixedBlock{4, 5, 0, 1}}, "[5-6 x 0-1]"},
        GestureCase{"with Alt, blocks of other rows follow their residues", {"ACGTAC", "ACGTAC", "ACGTAC"}, kInsert, gesture({.row = 0, .start = 2, .length = 1, .altKeyDown = true}), true,
                    {"AC-GTAC", "AC-GTAC", "AC-GTAC"}, {FixedBlock{4, 5, 1, 2}, FixedBlock{0, 1, 1, 2}}, "[5-6 x 1-2] [0-1 x 1-2]"},
        GestureCase{"right button, blocks of other rows follow their residues", {"ACGTAC", "ACGTAC"}, kInsert, gesture({.row = 0, .start = 1, .length = 2, .rightButton = true}), true,
                    {"AC--GTAC", "--ACGTAC"}, {FixedBlock{1, 2, 1, 1}}, "[3-4 x 1-1]"},
        GestureCase{"selected blocks from the right", {"ACGTACGT", "ACGTACGT", "ACGTACGT"}, kInsert, atBlocks(1, {{2, 3, 0, 1}, {5, 6, 0, 1}}), true,
                    {"AC-GTA-CGT", "AC-GTA-CGT", "ACGTACGT"}},
        GestureCase{"length 0", {"ACGT"}, kInsert, gesture({.row = 0, .start = 2, .length = 0}), false, {"ACGT"}},
        GestureCase{"length from a negative int", {"ACGT"}, kInsert, gesture({.row = 0, .start = 2, .length = -3}), false, {"ACGT"}},
        GestureCase{"row out of range", {"ACGT"}, kInsert, gesture({.row = 3, .start = 2, .length = 1}), false, {"ACGT"}}));

// Move cases: a run of gaps at start shifts by length columns, clamped at column 0 or the row's
// end. It is refused when the run already sits at that limit.
INSTANTIATE_TEST_SUITE_P(
    Move, GapGesture,
    testing::Values(
        GestureCase{"right", {"AB--CD"}, kMove, gesture({.row = 0, .start = 2, .length = 1}), true, {"ABC--D"}},
        GestureCase{"left", {"AB--CD"}, kMove, gesture({.row = 0, .start = 2, .length = 1, .movingLeft = true}), true, {"A--BCD"}},
        GestureCase{"left past column 0", {"AB--CD"}, kMove, gesture({.row = 0, .start = 3, .length = 5, .movingLeft = true}), true, {"--ABCD"}},
        GestureCase{"right past the end", {"AB--CD"}, kMove, gesture({.row = 0, .start = 2, .length = 9}), true, {"ABCD--"}},
        GestureCase{"run at column 0 left", {"--ABCD"}, kMove, gesture({.row = 0, .start = 1, .length = 1, .movingLeft = true}), false, {"--ABCD"}},
        GestureCase{"run at the end right", {"ABCD--"}, kMove, gesture({.row = 0, .start = 4, .length = 1}), false, {"ABCD--"}},
        GestureCase{"start past the end", {"AB--CD"}, kMove, gesture({.row = 0, .start = 7, .length = 1, .movingLeft = true}), false, {"AB--CD"}},
        GestureCase{"with Alt, only rows gapped at start", {"AB--CD", "A--BCD", "---ABC", "ABCDEF"}, kMove, gesture({.row = 0, .start = 2, .length = 3, .altKeyDown = true, .movingLeft = true}), true,
                    {"--ABCD", "--ABCD", "---ABC", "ABCDEF"}},
        GestureCase{"with Alt, excluded rows stay", {"AB--CD", "AB--CD"}, kMove, gesture({.row = 0, .start = 2, .length = 1, .altKeyDown = true}), true, {"ABC--D", "AB--CD"}, {}, "", {1}},
        GestureCase{"length 0", {"AB--CD"}, kMove, gesture({.row = 0, .start = 2, .length = 0}), false, {"AB--CD"}},
        GestureCase{"length from a negative int", {"AB--CD"}, kMove, gesture({.row = 0, .start = 2, .length = -1}), false, {"AB--CD"}}));

// Opens the processor's row-level operations to the test.
class RowSteps : public GapProcessor {
public:
    // Exposes GapProcessor's protected row operations for direct checks.
    explicit RowSteps(boost::shared_ptr<Marl::Alignment>& alignment) : GapProcessor(alignment) {}
    using GapProcessor::Delete;
    using GapProcessor::GetGapEnd;
    using GapProcessor::GetGapStart;
    using GapProcessor::HasAllGapsInColumn;
    using GapProcessor::Move;
};

TEST(GapProcessorRowSteps, RunBoundsOnARowText)
{
    boost::shared_ptr<Marl::Alignment> alignment = makeAlignment({"A"});
    RowSteps steps(alignment);
    std::string const row = "--AB---C-";
    std::vector<char> const text(row.begin(), row.end());
    struct Case { unsigned column, start, end; };
    // For a gap column, the bounds are the run's first and last columns: column 5 gives 4..6 and
    // column 0 gives 0..1. Columns 2 and 7 hold residues and column 9 lies past the text; their
    // expected values show what the functions return there.
    Case const cases[] = {{0, 0, 1}, {1, 0, 1}, {2, 0, 2}, {4, 4, 6}, {5, 4, 6}, {6, 4, 6}, {7, 4, 8}, {8, 8, 8}, {9, 8, 9}};
    for (Case const& c : cases) {
        EXPECT_EQ(c.start, steps.GetGapStart(c.column, text)) << c.column;
        EXPECT_EQ(c.end, steps.GetGapEnd(c.column, text)) << c.column;
    }
}

TEST(GapProcessorRowSteps, MoveKeepsTheRunLengthAndDeleteReportsWhatWent)
{
    boost::shared_ptr<Marl::Alignment> alignment = makeAlignment({"A---BCDE", "-ACGT", "-"});
    RowSteps steps(alignment);
    unsigned count = 3;
    // Moves row 0's three-gap run from column 1 to column 4. The count stays 3 because the whole
    // run fits.
    steps.Move(0, 1, count, 4);
    EXPECT_EQ(3u, count);
    EXPECT_EQ("ABCD---E", rowTexts(*alignment)[0]);
    count = 5;
    // Five gaps are asked from column 4, but the run there is three long, so count comes back as
    // 3.
    EXPECT_TRUE(steps.Delete(0, 4, count, false));
    EXPECT_EQ(3u, count);
    count = 2;
    EXPECT_TRUE(steps.Delete(7, 0, count, false)) << "a missing row reports the count it was given";
    EXPECT_EQ(2u, count);
    EXPECT_TRUE(steps.HasAllGapsInColumn(0, 0));
    EXPECT_FALSE(steps.HasAllGapsInColumn(1, 2));
    EXPECT_TRUE(steps.HasAllGapsInColumn(5, 1)) << "rows too short do not count against it";
}

// A gesture that could push a row past the most a row can hold is refused whole, where the model
// alone would open fewer gaps than asked.
TEST(GapProcessorMaxLength, RefusesGapsThatWouldPassTheLongestRowItReaches)
{
    unsigned const kMax = Marl::SeqAlign::kMaxTotalLength;
    struct Case {
        char const* label;
        unsigned longRow;   // the row made 10 columns short of the maximum
        GapChangeData data;
        bool fixedBlock;
        bool refused;
    };
    Case const cases[] = {
        {"the gesture row fills up exactly", 0, gesture({.row = 0, .start = 1, .length = 10}), false, false},
        {"one gap too many for the gesture row", 0, gesture({.row = 0, .start = 1, .length = 11}), false, true},
        {"a long other row is not reached", 1, gesture({.row = 0, .start = 1, .length = 11}), false, false},
        {"Alt reaches every row", 1, gesture({.row = 0, .start = 1, .length = 11, .altKeyDown = true}), false, true},
        {"the right button shifts every other row", 1, gesture({.row = 0, .start = 1, .length = 11, .rightButton = true}), false, true},
        {"a fixed block may tie the long row in", 1, gesture({.row = 0, .start = 1, .length = 11}), true, true},
    };
    for (Case const& c : cases) {
        boost::shared_ptr<Marl::Alignment> alignment = makeAlignment({"AC-GT", "AC-GT"});
        // Row length becomes 5 + (kMax - 15) = kMax - 10, so ten more gaps fill it exactly and an
        // eleventh would pass the maximum.
        alignment->insertGap(1, kMax - 10 - 5, c.longRow);
        if (c.fixedBlock)
            alignment->addFixedBlocks({FixedBlock{3, 4, 0, 1}}, false);
        // The layout is snapshotted so that a refused gesture can be checked for leaving every row
        // exactly as it was.
        Marl::SeqAlign const before = alignment->layout;
        unsigned const gestureRowBefore = alignment->getTotalLength(0);
        EXPECT_EQ(GapProcessor(alignment).InsertGaps(c.data), !c.refused) << c.label;
        if (c.refused)
            EXPECT_TRUE(alignment->layout == before) << c.label;
        else
            EXPECT_EQ(alignment->getTotalLength(0), gestureRowBefore + c.data.GetLength()) << c.label;
    }
}

} // namespace
} // namespace marltest
