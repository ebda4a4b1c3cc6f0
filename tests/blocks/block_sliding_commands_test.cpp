// SPDX-License-Identifier: BSD-3-Clause
#include "support/alignment_target.h"
#include "support/command_contract.h"

#include <marl/blocks/block_sliding_commands.h>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

namespace marltest {
namespace {

using Marl::FixedBlock;
using Marl::SlideBlockData;
using Marl::Cmd::AlignSlideBlock;
using Marl::Cmd::AlignSlideSequences;

// The cast holds for every target in this file, since each is built by alignmentTarget.
Marl::Alignment& alignmentOf(ContractTarget& target) { return static_cast<AlignmentTarget&>(target).alignment(); }

// Builds the slide record by value; for AlignSlideSequences the whole-row cases pass 0 and 0 as
// the columns.
SlideBlockData slide(std::vector<unsigned> rows, unsigned startColumn, unsigned endColumn, unsigned distance,
                     bool movingLeft)
{
    SlideBlockData data;
    data.rows = rows;
    data.startColumn = startColumn;
    data.endColumn = endColumn;
    data.distance = distance;
    data.movingLeft = movingLeft;
    return data;
}

// Records are compared as text so that a mismatch shows every field; each row number is followed
// by a space.
std::string recordText(SlideBlockData const& data)
{
    std::string rows;
    for (unsigned row : data.rows)
        rows += std::to_string(row) + ' ';
    return "rows " + rows + "columns " + std::to_string(data.startColumn) + '-' + std::to_string(data.endColumn) +
           " distance " + std::to_string(data.distance) + (data.movingLeft ? " left" : " right");
}

// Gapped rows with a fixed block and a selection.
std::unique_ptr<ContractTarget> gappedTarget()
{
    std::unique_ptr<ContractTarget> target = alignmentTarget({"--ACGT", "T--GCA", "ACGTAC"});
    // A block on columns 3 to 4 of rows 1 and 2, and row 2 selected whole, six columns from 0.
    alignmentOf(*target).addFixedBlocks({FixedBlock{3, 4, 1, 2}}, false);
    alignmentOf(*target).addSelection(0, 6, 2, true, boost::any());
    return target;
}

INSTANTIATE_TEST_SUITE_P(
    BlockSliding, CommandContract,
    testing::Values(
        contractCase<AlignSlideBlock>("Slide Block", 0, gappedTarget, [](ContractTarget&, unsigned d) {
            // The block command shares its record through a pointer and writes the block's new
            // columns into it.
            return new AlignSlideBlock(d, boost::make_shared<SlideBlockData>(slide({0}, 2, 3, 4, true)));
        }),
        contractCase<AlignSlideSequences>("Slide Sequences", 0, gappedTarget, [](ContractTarget&, unsigned d) {
            // The row command takes its record by value, so no caller copy is changed.
            return new AlignSlideSequences(d, slide({0, 1}, 0, 0, 3, true));
        })),
    ContractCaseName());

// A slide of rows laid out as before: the rows it leaves and, for a block, the block's columns
// the shared record then holds. Undo must give back the state and the record of construction
// time, and redo the executed state.
struct SlideCase {
    char const* label;
    // true builds AlignSlideSequences and false AlignSlideBlock; startAfter and endAfter are the
    // block's columns in the record after execute, ignored for whole rows.
    bool wholeRows;
    std::vector<std::string> before;
    SlideBlockData data;
    std::vector<std::string> after;
    unsigned startAfter, endAfter;
};

// Gives gtest the label to print for a failing parameter.
std::ostream& operator<<(std::ostream& out, SlideCase const& c) { return out << c.label; }

class Slide : public testing::TestWithParam<SlideCase> {};

TEST_P(Slide, ExecutesUndoesAndRedoes)
{
    SlideCase const& c = GetParam();
    std::unique_ptr<ContractTarget> target = alignmentTarget(c.before);
    Marl::Alignment& alignment = alignmentOf(*target);
    // The test keeps its own handle on the block command's record so it can read what execute and
    // undo write into it.
    boost::shared_ptr<SlideBlockData> const record = boost::make_shared<SlideBlockData>(c.data);
    std::unique_ptr<Marl::Command> command;
    if (c.wholeRows)
        command.reset(new AlignSlideSequences(target->descriptor(), c.data));
    else
        command.reset(new AlignSlideBlock(target->descriptor(), record));
    std::string const before = target->state();
    // The expected record after execute; for whole rows the command got a copy, so the record
    // stays as constructed.
    SlideBlockData moved = c.data;
    if (!c.wholeRows) {
        moved.startColumn = c.startAfter;
        moved.endColumn = c.endAfter;
    }

    // A fresh counter for each phase, so execute and undo are each checked to notify exactly once.
    std::unique_ptr<AlignmentSignals> signals(new AlignmentSignals(alignment));
    ASSERT_TRUE(command->execute());
    EXPECT_EQ(c.after, rowTexts(alignment));
    EXPECT_EQ(recordText(moved), recordText(*record));
    EXPECT_EQ(1, signals->alignmentChanged());
    std::string const executed = target->state();

    signals.reset(new AlignmentSignals(alignment));
    ASSERT_TRUE(command->undo());
    EXPECT_EQ(before, target->state());
    // Undo also puts the shared record back to the columns it had at construction.
    EXPECT_EQ(recordText(c.data), recordText(*record));
    EXPECT_EQ(1, signals->alignmentChanged());

    ASSERT_TRUE(command->execute());
    EXPECT_EQ(executed, target->state()) << "redo reproduces the executed state";
    EXPECT_EQ(recordText(moved), recordText(*record));
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, Slide,
    testing::Values(
        SlideCase{"gaps from the left go right after the block's new end", false,
                  {"--ACGT", "--TTGA"}, slide({0, 1}, 2, 3, 2, true), {"AC--GT", "TT--GA"}, 0, 1},
        SlideCase{"room of one gap column", false,
                  {"A-CGT", "T-TGA"}, slide({0, 1}, 2, 3, 3, true), {"ACG-T", "TTG-A"}, 1, 2},
        SlideCase{"no room at column 0", false, {"ACGT--"}, slide({0}, 0, 1, 2, true), {"ACGT--"}, 0, 1},
        SlideCase{"a residue beside the block in one row leaves no room", false,
                  {"A-CGT", "AACGT"}, slide({0, 1}, 2, 3, 1, true), {"A-CGT", "AACGT"}, 2, 3},
        SlideCase{"left past column 0 pushes the other rows", false,
                  {"--ACGT", "TTTTTT", "--GGGG"}, slide({0, 2}, 2, 3, 4, true),
                  {"AC----GT", "--TTTTTT", "GG----GG"}, 0, 1},
        SlideCase{"right as far as the room allows", false,
                  {"AC--GT", "TT--GA", "CCCCCC"}, slide({0, 1}, 0, 1, 5, false), {"--ACGT", "--TTGA", "CCCCCC"}, 2, 3},
        SlideCase{"right into trailing gaps", false, {"ACGT--", "ACGTAA"}, slide({0}, 2, 3, 1, false),
                  {"AC-GT-", "ACGTAA"}, 3, 4},
        SlideCase{"right against a residue", false, {"ACGT"}, slide({0}, 1, 2, 1, false), {"ACGT"}, 1, 2},
        SlideCase{"right at a shorter listed row's end, short of the alignment's last column", false,
                  {"ACGT", "ACGTAA"}, slide({0}, 2, 3, 1, false), {"ACGT--", "ACGTAA"}, 2, 3},
        SlideCase{"right from the alignment's last column, by the whole distance", false,
                  {"ACGT", "ACGT"}, slide({0}, 2, 3, 2, false), {"AC--GT", "ACGT--"}, 4, 5},
        SlideCase{"undo of a ragged alignment leaves it ragged", false,
                  {"--ACGT", "TT"}, slide({0}, 2, 3, 2, true), {"AC--GT", "TT----"}, 0, 1},
        SlideCase{"listed rows outside the alignment are passed over", false,
                  {"-ACG", "AC-G"}, slide({0, 7}, 1, 1, 1, true), {"A-CG", "AC-G"}, 0, 0}));

INSTANTIATE_TEST_SUITE_P(
    Rows, Slide,
    testing::Values(
        SlideCase{"right", true, {"ACGT", "ACGT"}, slide({0}, 0, 0, 2, false), {"--ACGT", "ACGT--"}, 0, 0},
        SlideCase{"left within the leading gaps", true, {"--ACGT", "ACGTAA"}, slide({0}, 0, 0, 1, true),
                  {"-ACGT-", "ACGTAA"}, 0, 0},
        SlideCase{"left past the fewest leading gaps pushes the other rows", true,
                  {"-ACGT--", "---ACGT", "ACGTAAA"}, slide({0, 1}, 0, 0, 4, true),
                  {"ACGT------", "--ACGT----", "---ACGTAAA"}, 0, 0},
        SlideCase{"left without leading gaps pushes the others by the whole distance", true,
                  {"ACGT", "ACGT"}, slide({0}, 0, 0, 2, true), {"ACGT--", "--ACGT"}, 0, 0}));

TEST(AlignSlideSequences, ARowSelectedWholeStaysWholeWhenPushed)
{
    // Row 2 is selected whole, from column 0 for seven columns, and row 3 has two columns from
    // column 1.
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment({"-ACGT--", "---ACGT", "ACGTAAA", "TTTTTTT"});
    alignment->addSelection(0, 7, 2, true, boost::any());
    alignment->addSelection(1, 2, 3, true, boost::any());
    AlignSlideSequences command(alignment->getDescriptor(), slide({0, 1}, 0, 0, 4, true));
    ASSERT_TRUE(command.execute());
    // The push by 3 keeps row 2 selected whole across its ten columns and moves row 3's selection
    // from column 1 to 4.
    EXPECT_EQ("(2,0,10) (3,4,2)", selectionText(alignment->selection));
}

TEST(AlignSlideBlock, UndoPutsBackTheSelectionOfConstructionAndTheBlocksOfExecute)
{
    std::unique_ptr<ContractTarget> target = gappedTarget();
    Marl::Alignment& alignment = alignmentOf(*target);
    AlignSlideBlock command(target->descriptor(), boost::make_shared<SlideBlockData>(slide({0}, 2, 3, 4, true)));
    // Selection and block are added after construction; the selection should not survive undo, but
    // the block should.
    alignment.addSelection(0, 1, 1, true, boost::any());
    alignment.addFixedBlocks({FixedBlock{0, 0, 0, 0}}, false);
    ASSERT_TRUE(command.execute());
    // Clearing the blocks after execute shows that undo puts back the block table execute found,
    // not what is there at undo time.
    alignment.setFixedBlocks({});
    ASSERT_TRUE(command.undo());
    EXPECT_EQ("[3-4 x 1-2] [0-0 x 0-0]", fixedBlockText(alignment.fixedBlocks));
    EXPECT_EQ("(2,0,6)", selectionText(alignment.selection));
}

TEST(AlignSlideBlock, ANullRecordNeverExecutes)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment({"--ACGT"});
    AlignSlideBlock command(alignment->getDescriptor(), boost::shared_ptr<SlideBlockData>());
    EXPECT_FALSE(command.execute());
    // A null record makes execute return false while canExecute stays true and the rows stay as
    // they were.
    EXPECT_TRUE(command.canExecute());
    EXPECT_EQ(std::vector<std::string>{"--ACGT"}, rowTexts(*alignment));
}

} // namespace
} // namespace marltest
