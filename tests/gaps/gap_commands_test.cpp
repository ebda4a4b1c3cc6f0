// SPDX-License-Identifier: BSD-3-Clause
#include "support/alignment_target.h"
#include "support/command_contract.h"
#include "support/gesture.h"

#include <marl/gaps/gap_commands.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace marltest {
namespace {

using Marl::FixedBlock;
using Marl::GapChangeData;
using namespace Marl::Cmd;

// The static_cast is only valid for targets built by alignmentTarget, which every caller in this
// file uses.
Marl::Alignment& alignmentOf(ContractTarget& target) { return static_cast<AlignmentTarget&>(target).alignment(); }

// Gapped rows with a fixed block and a selection over gaps of rows 0 and 1.
std::unique_ptr<ContractTarget> gappedTarget()
{
    // Selections are (start, length, row): row 0 covers columns 1–4 ("C--G") and row 1 covers
    // columns 0–2 ("A-C"). The fixed block is printed elsewhere as columns 4–5 by rows 1–2.
    std::unique_ptr<ContractTarget> target = alignmentTarget({"AC--GT-A", "A-C-GTTA", "ACGTAC--"});
    alignmentOf(*target).addFixedBlocks({FixedBlock{4, 5, 1, 2}}, false);
    alignmentOf(*target).addSelection(1, 4, 0, true, boost::any());
    alignmentOf(*target).addSelection(0, 3, 1, true, boost::any());
    return target;
}

// Runs each gap command through the shared contract checks. Every factory receives the target's
// descriptor and returns a newly allocated command acting on gappedTarget.
INSTANTIATE_TEST_SUITE_P(
    GapCommands, CommandContract,
    testing::Values(
        contractCase<AlignAddGaps>("Add Gaps", 0, gappedTarget, [](ContractTarget&, unsigned d) {
            return new AlignAddGaps(d, gesture({.row = 2, .start = 1, .length = 2, .altKeyDown = true}));
        }),
        contractCase<AlignDeleteGaps>("Delete Gaps", 0, gappedTarget, [](ContractTarget&, unsigned d) {
            return new AlignDeleteGaps(d, gesture({.start = 2, .length = 2}));
        }),
        contractCase<AlignMoveGaps>("Delete Gaps", 0, gappedTarget, [](ContractTarget&, unsigned d) {
            return new AlignMoveGaps(d, gesture({.start = 3, .length = 1, .altKeyDown = true}));
        }, "Move Gaps"),
        contractCase<AlignDeleteSelectedGaps>("Delete Selected Gaps", 0, gappedTarget, [](ContractTarget&, unsigned d) {
            return new AlignDeleteSelectedGaps(d);
        }),
        contractCase<AlignDeleteAlignedGaps>("Delete Aligned Gaps", 0, gappedTarget, [](ContractTarget&, unsigned d) {
            return new AlignDeleteAlignedGaps(d);
        })),
    ContractCaseName());

// One command on gappedTarget: the rows and selection it leaves, and how often alignmentChanged
// fires at execute and at undo. Undo must give back the state before execute.
struct GapCommandCase {
    char const* label;
    // Builds the command from the alignment, so each case can pass the alignment's own descriptor.
    std::function<Marl::Command*(Marl::Alignment&)> make;
    std::vector<std::string> rows;
    std::string selection;
    // How many alignmentChanged notifications the execute step must fire, counted from a fresh
    // AlignmentSignals.
    int notifiedAtExecute;
    int notifiedAtUndo;
};

std::ostream& operator<<(std::ostream& out, GapCommandCase const& c) { return out << c.label; }

class GapCommand : public testing::TestWithParam<GapCommandCase> {};

TEST_P(GapCommand, ExecutesUndoesAndRedoes)
{
    GapCommandCase const& c = GetParam();
    std::unique_ptr<ContractTarget> target = gappedTarget();
    Marl::Alignment& alignment = alignmentOf(*target);
    std::unique_ptr<Marl::Command> command(c.make(alignment));
    // Taken after the command is constructed, so undo is checked against the state as it stood at
    // construction.
    std::string const before = target->state();

    // Signals are attached only after construction, and replaced before undo, so each count covers
    // a single step.
    std::unique_ptr<AlignmentSignals> signals(new AlignmentSignals(alignment));
    ASSERT_TRUE(command->execute());
    EXPECT_EQ(c.rows, rowTexts(alignment));
    EXPECT_EQ(c.selection, selectionText(alignment.selection));
    EXPECT_EQ(c.notifiedAtExecute, signals->alignmentChanged());
    std::string const executed = target->state();

    signals.reset(new AlignmentSignals(alignment));
    ASSERT_TRUE(command->undo());
    EXPECT_EQ(before, target->state());
    EXPECT_EQ(c.notifiedAtUndo, signals->alignmentChanged());

    // A second execute on the undone command serves as redo and must reproduce the first result
    // exactly.
    ASSERT_TRUE(command->execute());
    EXPECT_EQ(executed, target->state()) << "redo reproduces the executed state";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GapCommand,
    testing::Values(
        GapCommandCase{"add gaps with Alt, the block stays rectangular",
                       [](Marl::Alignment& a) { return new AlignAddGaps(a.getDescriptor(), gesture({.row = 2, .start = 1, .length = 2, .altKeyDown = true})); },
                       {"A--C--GT-A", "A---C-GTTA", "A--CGTAC--"}, "(0,1,6) (1,0,5)", 1, 1},
        GapCommandCase{"add gaps in the block's rows",
                       [](Marl::Alignment& a) { return new AlignAddGaps(a.getDescriptor(), gesture({.row = 1, .start = 1, .length = 1})); },
                       {"AC--GT-A", "A--C-GTTA", "A-CGTAC--"}, "(0,1,4) (1,0,4)", 1, 1},
        GapCommandCase{"delete gaps",
                       [](Marl::Alignment& a) { return new AlignDeleteGaps(a.getDescriptor(), gesture({.start = 2, .length = 2})); },
                       {"ACGT-A", "A-C-GTTA", "ACGTAC--"}, "(0,1,2) (1,0,3)", 0, 0},
        GapCommandCase{"delete gaps of length 0",
                       [](Marl::Alignment& a) { return new AlignDeleteGaps(a.getDescriptor(), gesture({.start = 2, .length = 0})); },
                       {"AC--GT-A", "A-C-GTTA", "ACGTAC--"}, "(0,1,4) (1,0,3)", 0, 0},
        GapCommandCase{"move gaps with Alt",
                       [](Marl::Alignment& a) { return new AlignMoveGaps(a.getDescriptor(), gesture({.start = 3, .length = 1, .altKeyDown = true})); },
                       {"ACG--T-A", "A-CG-TTA", "ACGTAC--"}, "(0,1,2) (1,0,3)", 0, 0},
        GapCommandCase{"delete selected gaps",
                       [](Marl::Alignment& a) { return new AlignDeleteSelectedGaps(a.getDescriptor()); },
                       {"ACGT-A--", "AC-GTTA-", "ACGTAC--"}, "(0,1,2) (1,0,2)", 1, 1},
        GapCommandCase{"delete aligned gaps in the selected rows",
                       [](Marl::Alignment& a) { return new AlignDeleteAlignedGaps(a.getDescriptor()); },
                       {"AC-GT-A-", "A-C-GTTA", "ACGTAC--"}, "(0,1,3) (1,0,3)", 1, 1}));

TEST(AlignDeleteSelectedGaps, RemovesEveryGapInTheSelectedCells)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment({"AC--GT-A"});
    alignment->addSelection(2, 5, 0, true, boost::any());
    AlignDeleteSelectedGaps command(alignment->getDescriptor());
    ASSERT_TRUE(command.execute());
    // With a single row the result is five columns. Compare the two-row test below, where the
    // shortened row is padded out to the other row's length.
    EXPECT_EQ(std::vector<std::string>{"ACGTA"}, rowTexts(*alignment));
    EXPECT_EQ("(0,2,2)", selectionText(alignment->selection));
}

TEST(AlignDeleteSelectedGaps, AnAllGapEntryBeforeAnotherOfItsRow)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment({"AC--GT-A-C"});
    // The first entry covers only gaps and disappears. The second entry ("T-A-" at 5–8) loses its
    // two gaps and shifts left past the two removed earlier, giving (0,3,2).
    alignment->addSelection(2, 2, 0, true, boost::any());
    alignment->addSelection(5, 4, 0, true, boost::any());
    AlignDeleteSelectedGaps command(alignment->getDescriptor());
    ASSERT_TRUE(command.execute());
    EXPECT_EQ(std::vector<std::string>{"ACGTAC"}, rowTexts(*alignment));
    EXPECT_EQ("(0,3,2)", selectionText(alignment->selection));
}

TEST(AlignDeleteSelectedGaps, AnEntryRunningFarPastItsRowStopsAtTheRowsEnd)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment({"AC--GT-A", "ACGTACGT"});
    alignment->addSelection(2, 0xFFFFFFF0u, 0, true, boost::any());
    AlignDeleteSelectedGaps command(alignment->getDescriptor());
    ASSERT_TRUE(command.execute());
    EXPECT_EQ((std::vector<std::string>{"ACGTA---", "ACGTACGT"}), rowTexts(*alignment));
    // The length is reduced by the three gaps removed rather than clipped to the row: 0xFFFFFFF0
    // is 4294967280, and minus 3 gives 4294967277.
    EXPECT_EQ("(0,2,4294967277)", selectionText(alignment->selection));
    ASSERT_TRUE(command.undo());
    EXPECT_EQ((std::vector<std::string>{"AC--GT-A", "ACGTACGT"}), rowTexts(*alignment));
}

TEST(AlignDeleteSelectedGaps, RemovesALongSelectedRunAtOnce)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment({"AC", "GT"});
    unsigned const gaps = 1u << 27;
    // Inserts 2^27 gaps at column 1 of row 0, so row 0 is 2^27 + 2 columns long.
    alignment->insertGap(1, gaps, 0);
    alignment->addSelection(1, gaps - 1, 0, true, boost::any());
    AlignDeleteSelectedGaps command(alignment->getDescriptor());
    ASSERT_TRUE(command.execute());
    EXPECT_EQ((std::vector<std::string>{"A-C", "GT-"}), rowTexts(*alignment));
    // The selection covered only gaps (all but one of the run), so the entry vanishes, leaving one
    // gap in row 0 and padding row 1 to three columns.
    EXPECT_EQ("", selectionText(alignment->selection));
    ASSERT_TRUE(command.undo());
    EXPECT_EQ(gaps + 2, alignment->getTotalLength(0));
}

TEST(AlignDeleteSelectedGaps, UndoGivesBackTheSelectionAloneNotMixedWithTheShrunkOne)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment({"A---CGTA", "ACGTACGT"});
    alignment->addSelection(1, 3, 0, true, boost::any());
    alignment->addSelection(5, 2, 1, true, boost::any());
    AlignDeleteSelectedGaps command(alignment->getDescriptor());
    ASSERT_TRUE(command.execute());
    // A selection added between execute and undo is discarded. Undo restores exactly the selection
    // recorded at execute, not a mix of both.
    alignment->addSelection(0, 1, 1, true, boost::any());
    ASSERT_TRUE(command.undo());
    EXPECT_EQ("(0,1,3) (1,5,2)", selectionText(alignment->selection));
}

TEST(AlignDeleteAlignedGaps, RemovesLongSelectedColumnsOfGapsAtOnceNotColumnByColumn)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment({"A", "C"});
    unsigned const gaps = 1u << 27;
    for (unsigned row = 0; row < 2; ++row)
        alignment->insertGap(1, gaps, row);
    alignment->addSelection(0, 0xFFFFFFFFu, 0, true, boost::any());
    alignment->addSelection(0, 0xFFFFFFFFu, 1, true, boost::any());
    AlignDeleteAlignedGaps command(alignment->getDescriptor());
    ASSERT_TRUE(command.execute());
    EXPECT_EQ(1u, alignment->getTotalLength(0));
    EXPECT_EQ(1u, alignment->getTotalLength(1));
    // Each row loses its 2^27 common gaps, and each selection length drops from 4294967295 by
    // 134217728 to 4160749567.
    EXPECT_EQ("(0,0,4160749567) (1,0,4160749567)", selectionText(alignment->selection));
    ASSERT_TRUE(command.undo());
    EXPECT_EQ(gaps + 1, alignment->getTotalLength(0));
    EXPECT_EQ(gaps + 1, alignment->getTotalLength(1));
}

TEST(AlignDeleteAlignedGaps, RemovesColumnsThatAreGapsInEveryRowTakingPart)
{
    struct Case {
        char const* label;
        std::vector<std::string> before;
        std::vector<unsigned> selectedRows;
        std::vector<unsigned> excludedRows;
        std::vector<std::string> after;
    };
    // With no selection, every row takes part. A column is removed only where all taking-part rows
    // have a gap, and shortened rows are padded with trailing gaps to the longest row.
    Case const cases[] = {
        {"all rows", {"A-C", "G-T"}, {}, {}, {"AC", "GT"}},
        {"a row without the gap", {"A-C", "G-T", "TTT"}, {}, {}, {"A-C", "G-T", "TTT"}},
        {"selected rows only", {"A-C", "G-T", "TTT"}, {0, 1}, {}, {"AC-", "GT-", "TTT"}},
        {"excluded rows take no part", {"A-C", "G-T", "T-T"}, {}, {2}, {"AC-", "GT-", "T-T"}},
        {"several runs and a short row", {"A--C-G--", "T--TAG-", "C--C-C---"}, {}, {}, {"AC-G--", "TTAG--", "CC-C--"}},
    };
    for (Case const& c : cases) {
        boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment(c.before);
        for (unsigned row : c.selectedRows)
            alignment->addSelection(0, alignment->getTotalLength(row), row, true, boost::any());
        for (unsigned row : c.excludedRows)
            alignment->getSequence(row)->excluded = true;
        AlignDeleteAlignedGaps command(alignment->getDescriptor());
        ASSERT_TRUE(command.execute()) << c.label;
        EXPECT_EQ(c.after, rowTexts(*alignment)) << c.label;
    }
}

TEST(AlignDeleteAlignedGaps, EachSelectedRowLosesTheCommonGapsOnlyWhereItHasThemSelected)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment({"A--C", "A--G"});
    alignment->addSelection(1, 2, 0, true, boost::any());
    alignment->addSelection(1, 1, 1, true, boost::any());
    AlignDeleteAlignedGaps command(alignment->getDescriptor());
    ASSERT_TRUE(command.execute());
    // Columns 1–2 are gaps in both rows. Row 0 has both selected and loses both, then is padded to
    // three columns; row 1 has only column 1 selected and loses just that. Both selections held
    // only gaps, so none remain.
    EXPECT_EQ((std::vector<std::string>{"AC-", "A-G"}), rowTexts(*alignment));
    EXPECT_EQ("", selectionText(alignment->selection));
    ASSERT_TRUE(command.undo());
    EXPECT_EQ((std::vector<std::string>{"A--C", "A--G"}), rowTexts(*alignment));
    EXPECT_EQ("(0,1,2) (1,1,1)", selectionText(alignment->selection));
}

TEST(AlignAddGaps, UndoRestoresTheSelectionFoundAtConstruction)
{
    std::unique_ptr<ContractTarget> target = gappedTarget();
    Marl::Alignment& alignment = alignmentOf(*target);
    std::string const atConstruction = target->state();
    AlignAddGaps command(target->descriptor(), gesture({.start = 1, .length = 1}));
    // The selection is cleared after construction but before execute. Undo still restores the
    // state seen at construction, so the command must record the selection when it is constructed.
    alignment.clearSelection(true, boost::any());
    ASSERT_TRUE(command.execute());
    ASSERT_TRUE(command.undo());
    EXPECT_EQ(atConstruction, target->state());
}

TEST(AlignAddGaps, ARefusedGestureStillExecutesAndUndoes)
{
    // A missing row, and more gaps than any row can take.
    for (GapChangeData const& gesture :
         {gesture({.row = 9, .start = 1, .length = 1}), gesture({.start = 1, .length = INT_MAX, .altKeyDown = true})}) {
        std::unique_ptr<ContractTarget> target = gappedTarget();
        std::string const before = target->state();
        AlignAddGaps command(target->descriptor(), gesture);
        EXPECT_TRUE(command.execute());
        EXPECT_EQ(before, target->state());
        EXPECT_TRUE(command.undo());
        EXPECT_EQ(before, target->state());
    }
}

} // namespace
} // namespace marltest
