// SPDX-License-Identifier: BSD-3-Clause
#include "support/alignment_target.h"
#include "support/command_contract.h"

#include <marl/residues/selection_deletion_commands.h>

#include <gtest/gtest.h>

#include <functional>

namespace marltest {
namespace {

using Marl::FixedBlock;
using Marl::Selection;
using Marl::Cmd::AlignDeleteSelected;
using Marl::Cmd::RemoveSelectedResidues;

typedef boost::shared_ptr<Marl::Alignment> AlignmentPtr;

// Assumes the target came from alignmentTarget, as the one made in selectedTarget does;
// static_cast does no run-time check of that.
Marl::Alignment& alignmentOf(ContractTarget& target) { return static_cast<AlignmentTarget&>(target).alignment(); }

// Row 0 selected whole, a range of row 1, and a block over both rows.
std::unique_ptr<ContractTarget> selectedTarget()
{
    // Three rows of six columns; row 2 ends in two gaps.
    std::unique_ptr<ContractTarget> target = alignmentTarget({"AC-GTA", "A-CGTA", "ACGT--"});
    // Columns 4 to 5 over rows 0 and 1, the FixedBlock field order being column start, column end,
    // row start, row end, as the expected texts below show: FixedBlock{10, 20, 2, 4} prints as
    // "[10-20 x 2-4]".
    alignmentOf(*target).addFixedBlocks({FixedBlock{4, 5, 0, 1}}, false);
    // Arguments are start, length, row: columns 0 to 5 of row 0, so the whole row.
    alignmentOf(*target).addSelection(0, 6, 0, true, boost::any());
    // Start 1, length 2 on row 1: the "-C" of "A-CGTA".
    alignmentOf(*target).addSelection(1, 2, 1, true, boost::any());
    return target;
}

// Both commands go through the shared contract on the same selected alignment.
// RemoveSelectedResidues also takes the alignment, looked up by descriptor through
// Alignment::getInstance, and its case is wrapped in holdingTarget. AlignDeleteSelected gets the
// descriptor alone.
INSTANTIATE_TEST_SUITE_P(
    SelectionDeletion, CommandContract,
    testing::Values(
        contractCase<AlignDeleteSelected>("Delete Selection", 0, selectedTarget,
                                          [](ContractTarget&, unsigned d) { return new AlignDeleteSelected(d); }),
        holdingTarget(contractCase<RemoveSelectedResidues>(
            "Remove Selected Residues", 0, selectedTarget,
            [](ContractTarget&, unsigned d) { return new RemoveSelectedResidues(d, Marl::Alignment::getInstance(d)); }))),
    ContractCaseName());

// An alignment as rows, selection, fixed blocks and sequence flags give it.
struct Scene {
    // One string per row, in row order, as makeAlignment takes them.
    std::vector<std::string> rows;
    // Entries are written {row, start, length}: {2, 1, 2} cuts "TT" from "TTTA". build hands them
    // to addSelection as start, length, row.
    std::vector<Selection::Entry> selection = {};
    std::vector<FixedBlock> blocks = {};
    // Rows whose sequence gets its excluded flag set.
    std::vector<unsigned> excludedRows = {};
    // Rows whose sequence gets setConsensus(true).
    std::vector<unsigned> consensusRows = {};
};

// Adds the selection first, then the fixed blocks, then the row flags. Every field but rows has a
// default, so cases may leave trailing fields out.
AlignmentPtr build(Scene const& scene)
{
    AlignmentPtr const alignment = makeAlignment(scene.rows);
    for (Selection::Entry const& entry : scene.selection)
        alignment->addSelection(entry.start, entry.length, entry.row, true, boost::any());
    alignment->addFixedBlocks(scene.blocks, false);
    for (unsigned row : scene.excludedRows)
        alignment->getSequence(row)->excluded = true;
    for (unsigned row : scene.consensusRows)
        alignment->getSequence(row)->setConsensus(true);
    return alignment;
}

// The sequence objects of the rows, in row order.
std::vector<Marl::Sequence const*> members(Marl::Alignment const& alignment)
{
    std::vector<Marl::Sequence const*> result;
    for (unsigned row = 0; row < alignment.size(); ++row)
        result.push_back(alignment.getSequence(row).get());
    return result;
}

// Executes, checks the rows and blocks left, undoes to the exact state and sequence objects
// before, and redoes to the exact state of the first execute.
void checkDeletion(Marl::Alignment& alignment, Marl::Command& command, std::vector<std::string> const& rowsAfter,
                   std::string const& blocksAfter)
{
    std::string const before = alignmentState(alignment);
    // Taken to prove that undo puts back the very sequence objects execute took out, not copies.
    std::vector<Marl::Sequence const*> const objectsBefore = members(alignment);

    // ASSERT so that a refused execute ends the check before the comparisons below run against an
    // unchanged alignment.
    ASSERT_TRUE(command.execute());
    EXPECT_EQ(rowsAfter, rowTexts(alignment));
    EXPECT_EQ(blocksAfter, fixedBlockText(alignment.fixedBlocks));
    // An empty string means invariantViolations found nothing to report.
    EXPECT_EQ("", invariantViolations(alignment));
    // Kept to prove that the second execute, the redo, repeats the first one exactly.
    std::string const executed = alignmentState(alignment);
    std::vector<Marl::Sequence const*> const objectsExecuted = members(alignment);

    ASSERT_TRUE(command.undo());
    EXPECT_EQ(before, alignmentState(alignment));
    EXPECT_EQ(objectsBefore, members(alignment));

    // Redo must bring back the same objects the first execute left, for example a placeholder row
    // it made, not freshly built ones.
    ASSERT_TRUE(command.execute());
    EXPECT_EQ(executed, alignmentState(alignment));
    EXPECT_EQ(objectsExecuted, members(alignment));
    // A second undo, after the redo, must reach the starting state again.
    ASSERT_TRUE(command.undo());
    EXPECT_EQ(before, alignmentState(alignment));
}

struct DeletionCase {
    char const* label;
    Scene scene;
    // The texts rowTexts must give after execute.
    std::vector<std::string> rowsAfter;
    // As fixedBlockText prints the blocks: "[columns x rows]" per block, separated by spaces, or
    // empty for none.
    std::string blocksAfter;
};

// PrintToStringParamName prints the case through this, so each label becomes a test name and may
// hold only letters, digits and underscores.
std::ostream& operator<<(std::ostream& out, DeletionCase const& c) { return out << c.label; }

// 24 columns. In the cases below, row 3 of five such rows is cut while a block holds columns 10 to
// 20 of rows 2 to 4. Cutting columns 2 to 6 (start 2, length 5) shifts the block left by five to
// [5-15]. Cutting 2 to 9 ends just before column 10 and shifts it by eight to [2-12]. A cut that
// reaches column 10 leaves it at [10-20], and the row is padded with gaps to 24 columns.
std::string const kWide = "ACGTACGTACGTACGTACGTACGT";
// Nine rows of four columns; row 3 is "TTTT".
std::vector<std::string> const kNineRows = {"AAAA", "CCCC", "GGGG", "TTTT", "ACAC", "AGAG", "ATAT", "CACA", "CGCG"};
// All over columns 0 to 1: one block on row 3 alone, one on rows 1 to 5 across it, one on rows 6
// to 8 after it. With row 3 gone, the first disappears, the second becomes rows 1 to 4 and the
// third rows 5 to 7.
std::vector<FixedBlock> const kBlocksAroundRow3 = {FixedBlock{0, 1, 3, 3}, FixedBlock{0, 1, 1, 5}, FixedBlock{0, 1, 6, 8}};

class AlignDeleteSelectedCases : public testing::TestWithParam<DeletionCase> {};

TEST_P(AlignDeleteSelectedCases, DeletesAndUndoesExactly)
{
    AlignmentPtr const alignment = build(GetParam().scene);
    AlignDeleteSelected command(alignment->getDescriptor());
    checkDeletion(*alignment, command, GetParam().rowsAfter, GetParam().blocksAfter);
}

// One entry covering all of row 0 removes the row, and the block over rows 0 to 1 becomes row 0
// alone. Two entries that together cover the row leave it as gaps instead. Cutting column 1 of
// "ACGT" gives "AGT", and the shorter "TT" is padded to "TT-". Where a row is flagged excluded,
// the expected rows no longer hold it.
INSTANTIATE_TEST_SUITE_P(
    SelectionDeletion, AlignDeleteSelectedCases,
    testing::Values(
        DeletionCase{"first_row_whole", {{"ACGT", "TT-A"}, {{0, 0, 4}}, {FixedBlock{0, 1, 0, 1}}}, {"TT-A"}, "[0-1 x 0-0]"},
        DeletionCase{"two_entries_spanning_a_row_leave_it_empty", {{"ACGT", "TTTA"}, {{0, 0, 2}, {0, 2, 2}}}, {"----", "TTTA"}, ""},
        DeletionCase{"ragged_rows_come_back_ragged", {{"ACGT", "TT"}, {{0, 1, 1}}}, {"AGT", "TT-"}, ""},
        DeletionCase{"an_excluded_row_goes_unselected", {{"ACGT", "GGGG", "TTTA"}, {{2, 1, 2}}, {}, {1}}, {"ACGT", "TA--"}, ""},
        DeletionCase{"a_range_left_of_a_block_moves_it",
                     {{kWide, kWide, kWide, kWide, kWide}, {{3, 2, 5}}, {FixedBlock{10, 20, 2, 4}}},
                     {kWide, kWide, kWide, "ACTACGTACGTACGTACGT-----", kWide}, "[5-15 x 2-4]"},
        DeletionCase{"a_range_ending_at_the_block_moves_it",
                     {{kWide, kWide, kWide, kWide, kWide}, {{3, 2, 8}}, {FixedBlock{10, 20, 2, 4}}},
                     {kWide, kWide, kWide, "ACGTACGTACGTACGT--------", kWide}, "[2-12 x 2-4]"},
        DeletionCase{"a_range_reaching_into_the_block_leaves_it",
                     {{kWide, kWide, kWide, kWide, kWide}, {{3, 2, 9}}, {FixedBlock{10, 20, 2, 4}}},
                     {kWide, kWide, kWide, "ACTACGTACGTACGT---------", kWide}, "[10-20 x 2-4]"},
        DeletionCase{"a_range_longer_than_the_block_start_leaves_it",
                     {{kWide, kWide, kWide, kWide, kWide}, {{3, 2, 12}}, {FixedBlock{10, 20, 2, 4}}},
                     {kWide, kWide, kWide, "ACGTACGTACGT------------", kWide}, "[10-20 x 2-4]"},
        DeletionCase{"blocks_follow_their_sequences_when_a_row_goes",
                     {kNineRows, {{3, 0, 4}}, kBlocksAroundRow3},
                     {"AAAA", "CCCC", "GGGG", "ACAC", "AGAG", "ATAT", "CACA", "CGCG"}, "[0-1 x 1-4] [0-1 x 5-7]"},
        DeletionCase{"an_excluded_row_leaves_its_blocks_too",
                     {kNineRows, {{8, 0, 1}}, kBlocksAroundRow3, {3}},
                     {"AAAA", "CCCC", "GGGG", "ACAC", "AGAG", "ATAT", "CACA", "GCG-"}, "[0-1 x 1-4] [0-1 x 5-7]"}),
    testing::PrintToStringParamName());

class RemoveSelectedResiduesCases : public testing::TestWithParam<DeletionCase> {};

TEST_P(RemoveSelectedResiduesCases, DeletesAndUndoesExactly)
{
    AlignmentPtr const alignment = build(GetParam().scene);
    // Unlike AlignDeleteSelected, this command also gets the alignment itself.
    RemoveSelectedResidues command(alignment->getDescriptor(), alignment);
    checkDeletion(*alignment, command, GetParam().rowsAfter, GetParam().blocksAfter);
}

// A single whole-row entry removes the row and here leaves the block over rows 0 to 1 as it was.
// Two touching entries also remove the row. A row of no columns goes even with nothing selected.
// Excluded and consensus rows stay although selected. In the last case, row 0 loses "CG" and row 1
// loses "T" and "CC", leaving rows of unequal length with no padding, and the block is cleared.
INSTANTIATE_TEST_SUITE_P(
    SelectionDeletion, RemoveSelectedResiduesCases,
    testing::Values(
        DeletionCase{"a_gapped_row_selected_whole", {{"AC--GT", "TTTTTT"}, {{0, 0, 6}}, {FixedBlock{1, 2, 0, 1}}}, {"TTTTTT"}, "[1-2 x 0-1]"},
        DeletionCase{"two_touching_entries_make_a_row_whole", {{"ACGT", "TT-A"}, {{0, 0, 2}, {0, 2, 2}}}, {"TT-A"}, ""},
        DeletionCase{"a_row_of_no_columns_goes_with_nothing_selected", {{"", "ACGT"}}, {"ACGT"}, ""},
        DeletionCase{"excluded_and_consensus_rows_are_left_alone",
                     {{"ACGT", "CCCC", "GGGG"}, {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}}, {}, {0}, {1}}, {"ACGT", "CCCC"}, ""},
        DeletionCase{"ranges_are_cut_and_the_blocks_cleared",
                     {{"ACGTAC", "TTGGCC", "A-C"}, {{0, 1, 2}, {1, 0, 1}, {1, 4, 2}}, {FixedBlock{0, 1, 0, 2}}},
                     {"ATAC", "TGG", "A-C"}, ""}),
    testing::PrintToStringParamName());

// Deleting every row leaves the one row "Untitled" of the alignment's kind; undo takes it out,
// and redo puts the same object back.
TEST(SelectionDeletion, PlaceholderRowBothWays)
{
    // Runs each command on both a nucleotide and a protein alignment, since the placeholder must
    // take the kind of the deleted rows.
    for (bool protein : {false, true})
        for (bool holding : {false, true}) {
            SCOPED_TRACE(std::string(protein ? "protein" : "nucleotide") + (holding ? " RemoveSelectedResidues" : " AlignDeleteSelected"));
            AlignmentPtr alignment = makeAlignment({"ACGT", "GG-T"});
            if (protein) {
                // Replaces the nucleotide alignment with one of two protein rows of unequal
                // length.
                alignment = Marl::Alignment::create();
                alignment->insertSequence(Marl::AASequence::create("MKVL"), 0, false);
                alignment->insertSequence(Marl::AASequence::create("MKV"), 1, false);
            }
            // Selects each row whole, whatever its length.
            for (unsigned row = 0; row < alignment->size(); ++row)
                alignment->addSelection(0, alignment->getTotalLength(row), row, true, boost::any());
            std::string const before = alignmentState(*alignment);
            std::unique_ptr<Marl::Command> command;
            if (holding)
                command.reset(new RemoveSelectedResidues(alignment->getDescriptor(), alignment));
            else
                command.reset(new AlignDeleteSelected(alignment->getDescriptor()));

            ASSERT_TRUE(command->execute());
            ASSERT_EQ(1u, alignment->size());
            // Kept to check on redo that the same object comes back.
            boost::shared_ptr<Marl::Sequence> const placeholder = alignment->getSequence(0);
            EXPECT_EQ("Untitled", placeholder->name);
            EXPECT_EQ("Untitled", placeholder->seqId.toString());
            // The placeholder is empty and of the same kind as the rows it replaced.
            EXPECT_EQ(protein, placeholder->isProtein());
            EXPECT_EQ(!protein, placeholder->isNucleic());
            EXPECT_EQ(0u, placeholder->size());

            ASSERT_TRUE(command->undo());
            EXPECT_EQ(before, alignmentState(*alignment));
            ASSERT_TRUE(command->execute());
            ASSERT_EQ(1u, alignment->size());
            EXPECT_EQ(placeholder, alignment->getSequence(0)) << "redo keeps the placeholder object";
            ASSERT_TRUE(command->undo());
            EXPECT_EQ(before, alignmentState(*alignment));
        }
}

TEST(AlignDeleteSelected, RedoDeletesTheCapturedSelectionAndUndoRestoresTheCapturedBlocks)
{
    AlignmentPtr const alignment = build({{"ACGTAC", "TTGGCC"}, {{0, 1, 2}}, {FixedBlock{4, 5, 0, 1}}});
    // Checks that execute and undo leave the tree string untouched.
    alignment->setTreeString("(row0,row1)");
    std::string const atConstruction = alignmentState(*alignment);
    // The command is built here, before the selection and blocks change below; execute and undo
    // must act on what they were at this point.
    AlignDeleteSelected command(alignment->getDescriptor());
    // Replaces the selection with all of row 1 and adds a block, both after construction, so
    // neither may affect the command.
    alignment->clearSelection(true, boost::any());
    alignment->addSelection(0, 4, 1, true, boost::any());
    alignment->addFixedBlocks({FixedBlock{0, 0, 1, 1}}, false);

    // The second round is a redo and must behave exactly like the first.
    for (int round = 0; round < 2; ++round) {
        // Counting starts fresh each round, so the check below covers one execute and one undo.
        AlignmentSignals signals(*alignment);
        ASSERT_TRUE(command.execute());
        // Only the captured entry is cut: columns 1 to 2 of row 0 go and the row is padded to
        // "ATAC--". Row 1, selected after construction, stays.
        EXPECT_EQ((std::vector<std::string>{"ATAC--", "TTGGCC"}), rowTexts(*alignment));
        EXPECT_EQ("", selectionText(alignment->selection));
        EXPECT_EQ("(row0,row1)", alignment->treeString);
        EXPECT_FALSE(alignment->batchUpdate);
        ASSERT_TRUE(command.undo());
        // Undo restores the selection and blocks as captured, so the block added after
        // construction is gone too.
        EXPECT_EQ(atConstruction, alignmentState(*alignment));
        // One notification from execute and one from undo.
        EXPECT_EQ(2, signals.alignmentChanged());
    }
}

// A captured selection whose rows are gone cuts nothing, yet execute still clears the selection
// and puts in the placeholder: undo must take both back.
TEST(AlignDeleteSelected, UndoesAnExecuteThatCutNothing)
{
    AlignmentPtr const alignment = makeAlignment({"ACGT", "TTTT"});
    alignment->addSelection(0, 4, 0, true, boost::any());
    AlignDeleteSelected command(alignment->getDescriptor());
    // Removes the rows after the command captured its selection; the empty() check below shows no
    // row is left.
    alignment->erase(0, 2);

    // Execute still reports success although the captured entry has no row to cut.
    ASSERT_TRUE(command.execute());
    ASSERT_EQ(1u, alignment->size());
    EXPECT_EQ("Untitled", alignment->getSequence(0)->name);
    ASSERT_TRUE(command.undo());
    EXPECT_TRUE(alignment->empty());
    // Once undone, the command cannot be undone again.
    EXPECT_FALSE(command.canUndo());
}

// Undo acts only when executed, and forgets the placeholder once it took it out: neither a
// second undo nor the undo of a later execute that needed no placeholder removes a real row.
TEST(RemoveSelectedResidues, UndoActsOnlyWhenExecuted)
{
    AlignmentPtr const alignment = makeAlignment({"ACGT"});
    alignment->addSelection(0, 4, 0, true, boost::any());
    std::string const before = alignmentState(*alignment);
    RemoveSelectedResidues command(alignment->getDescriptor(), alignment);

    ASSERT_TRUE(command.execute());
    ASSERT_TRUE(command.undo());
    // A second undo in a row must do nothing, above all not take out the row just put back.
    ASSERT_TRUE(command.undo());
    EXPECT_EQ(before, alignmentState(*alignment));

    alignment->clearSelection(true, boost::any());
    // Columns 1 to 2 of row 0. The next execute cuts this new selection, so this command reads the
    // selection when it executes, not when it is built.
    alignment->addSelection(1, 2, 0, true, boost::any());
    std::string const partlySelected = alignmentState(*alignment);
    ASSERT_TRUE(command.execute());
    // "ACGT" minus "CG" leaves "AT"; no row becomes empty, so no placeholder is needed.
    EXPECT_EQ((std::vector<std::string>{"AT"}), rowTexts(*alignment));
    ASSERT_TRUE(command.undo());
    EXPECT_EQ(partlySelected, alignmentState(*alignment));
}

TEST(RemoveSelectedResidues, ExecuteOfAnExecutedCommandChangesNothing)
{
    AlignmentPtr const alignment = makeAlignment({"ACGT", "TTTT"});
    alignment->addSelection(0, 1, 0, true, boost::any());
    std::string const before = alignmentState(*alignment);
    RemoveSelectedResidues command(alignment->getDescriptor(), alignment);
    // Cuts the "A" at column 0 of row 0.
    ASSERT_TRUE(command.execute());

    alignment->addSelection(0, 2, 1, true, boost::any());
    std::string const reselected = alignmentState(*alignment);
    // Executing again reports success but must not cut the newly selected columns of row 1.
    EXPECT_TRUE(command.execute());
    EXPECT_EQ(reselected, alignmentState(*alignment));
    ASSERT_TRUE(command.undo());
    // Takes away the selection added after the first execute, so the state can be compared with
    // the one before it.
    alignment->removeSelection(0, 2, 1, true, boost::any());
    EXPECT_EQ(before, alignmentState(*alignment));
}

// Nothing selected, and no row of no columns: also an empty alignment gets no placeholder.
TEST(RemoveSelectedResidues, NothingSelectedChangesNothingAndNotifiesNobody)
{
    // Two scenes: rows with a block but no selection, and an alignment with no rows at all.
    for (Scene const& scene : {Scene{{"ACGT", "TT-A"}, {}, {FixedBlock{0, 1, 0, 1}}}, Scene{{}}}) {
        AlignmentPtr const alignment = build(scene);
        std::string const before = alignmentState(*alignment);
        AlignmentSignals signals(*alignment);
        RemoveSelectedResidues command(alignment->getDescriptor(), alignment);
        EXPECT_FALSE(command.execute());
        // A refused execute leaves the command able to execute.
        EXPECT_TRUE(command.canExecute());
        EXPECT_EQ(before, alignmentState(*alignment));
        EXPECT_EQ(0, signals.alignmentChanged());
    }
}

TEST(RemoveSelectedResidues, NotifiesEverySequenceThenTheAlignment)
{
    struct Recorder : Marl::Observer<Marl::Sequence>, Marl::Observer<Marl::Alignment> {
        std::string calls;
        void update(Marl::Sequence& sequence) override { calls += sequence.name + ' '; }
        // Records "batch " when notified inside a batch update, so the expectations below show
        // that the alignment is notified after its batch ends.
        void update(Marl::Alignment& alignment) override { calls += alignment.batchUpdate ? "batch " : "alignment"; }
    };
    AlignmentPtr const alignment = makeAlignment({"ACGT", "TTTT", "GGGG"});
    alignment->addSelection(0, 4, 1, true, boost::any());
    Recorder recorder;
    for (unsigned row = 0; row < alignment->size(); ++row)
        alignment->getSequence(row)->sequenceChanged.attach(&recorder);
    alignment->alignmentChanged.attach(&recorder);

    RemoveSelectedResidues command(alignment->getDescriptor(), alignment);
    ASSERT_TRUE(command.execute());
    // Row 1 is removed; the rows left are notified from last to first, then the alignment once.
    EXPECT_EQ("row2 row0 alignment", recorder.calls);
    recorder.calls.clear();
    ASSERT_TRUE(command.undo());
    // Undo notifies all three rows, row 1 back in, again from last to first.
    EXPECT_EQ("row2 row1 row0 alignment", recorder.calls);
    // Detaches the alignment observer before recorder, a local, goes out of scope.
    alignment->alignmentChanged.detach(&recorder);
}

} // namespace
} // namespace marltest
