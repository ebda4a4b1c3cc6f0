// SPDX-License-Identifier: BSD-3-Clause
#include "support/alignment_target.h"
#include "support/command_contract.h"
#include "support/typed_rows.h"

#include <marl/residues/column_strand_commands.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace marltest {
namespace {

using Marl::Command;
using Marl::Selection;
using Marl::Cmd::AlignComplement;
using Marl::Cmd::AlignReverse;
using Marl::Cmd::AlignReverseComplement;

// Two DNA rows and nothing selected: every command reworks both rows whole.
std::unique_ptr<ContractTarget> twoDnaRows() { return alignmentTarget({"ACGTAC", "AC-GTA"}); }

// Runs the shared CommandContract checks on each strand command against twoDnaRows; each factory
// ignores the target and builds the command from the descriptor alone.
INSTANTIATE_TEST_SUITE_P(
    ColumnStrand, CommandContract,
    testing::Values(
        contractCase<AlignReverse>("Reverse", 0, twoDnaRows,
                                   [](ContractTarget&, unsigned d) { return new AlignReverse(d); }, "AlignReverse"),
        contractCase<AlignComplement>("Complement", 0, twoDnaRows,
                                      [](ContractTarget&, unsigned d) { return new AlignComplement(d); },
                                      "AlignComplement"),
        contractCase<AlignReverseComplement>("Reverse Complement", 0, twoDnaRows,
                                             [](ContractTarget&, unsigned d) { return new AlignReverseComplement(d); },
                                             "AlignReverseComplement")),
    ContractCaseName());

// Builds a command for an alignment descriptor and returns a raw pointer; the test puts it into a
// unique_ptr to own it.
typedef std::function<Command*(unsigned)> MakeCommand;

// A factory for any command class constructed from a descriptor alone.
template <class C>
MakeCommand make()
{
    return [](unsigned d) { return new C(d); };
}

// Replaces the whole selection: without the clear, the new entries would be added to whatever was
// selected before.
void select(Marl::Alignment& alignment, std::vector<Selection::Entry> const& entries)
{
    alignment.clearSelection(true, boost::any());
    for (Selection::Entry const& entry : entries)
        alignment.addSelection(entry.start, entry.length, entry.row, true, boost::any());
}

struct StrandCase {
    char const* label;
    std::vector<std::string> rows;            // as makeTypedAlignment takes them
    std::vector<Selection::Entry> selection;  // (row, start column, length)
    MakeCommand makeCommand;
    std::vector<std::string> after;           // row texts after execute
};

// Names the parameter in gtest's failure output.
std::ostream& operator<<(std::ostream& out, StrandCase const& c) { return out << c.label; }

class ColumnStrandCommand : public testing::TestWithParam<StrandCase> {};

// Strand commands rewrite residues in place, so gaps stay in their columns and only the residue
// letters inside each range change.
TEST_P(ColumnStrandCommand, ChangesTheChosenRangesAndUndoRestoresEverything)
{
    StrandCase const& c = GetParam();
    boost::shared_ptr<Marl::Alignment> const alignment = makeTypedAlignment(c.rows);
    select(*alignment, c.selection);
    // Gives one residue attributes, so the state compared after undo includes a residue that
    // carries some.
    alignment->getSequence(0)->getResidue(0)->setAttributes(Marl::ResidueAttributes{1, 2, 3});
    std::string const before = alignmentState(*alignment);
    std::unique_ptr<Command> command(c.makeCommand(alignment->getDescriptor()));
    // The counter starts here, so the counts are cumulative: 1 after execute and 2 after undo.
    AlignmentSignals signals(*alignment);

    ASSERT_TRUE(command->execute());
    EXPECT_EQ(c.after, rowTexts(*alignment));
    EXPECT_EQ(1, signals.alignmentChanged());
    ASSERT_TRUE(command->undo());
    EXPECT_EQ(before, alignmentState(*alignment));
    EXPECT_EQ(2, signals.alignmentChanged());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnStrandCommand,
    testing::Values(
        // A single residue row with nothing selected, protein rows and excluded rows stay.
        StrandCase{"no_selection_takes_whole_nucleotide_rows",
                   {"D:AAC-GT", "R:AA-GU", "D:-G--", "P:MK-VA", "X:AAC--"},
                   {},
                   make<AlignReverseComplement>(),
                   {"ACG-TT", "AC-UU", "-G--", "MK-VA", "AAC--"}},
        StrandCase{"no_selection_complement", {"D:ACGT", "R:ACGU", "P:ACGT"}, {}, make<AlignComplement>(),
                   {"TGCA", "UGCA", "ACGT"}},
        // Columns 1-3 hold residues 1-2, columns 5-6 residues 4-5; row 2 has no entries.
        StrandCase{"each_entry_of_a_row_in_turn",
                   {"D:AC-GTACG", "D:AAAACCCC", "D:GGTT"},
                   {{0, 1, 3}, {0, 5, 2}, {1, 0, 8}},
                   make<AlignReverse>(),
                   {"AG-CTCAG", "CCCCAAAA", "GGTT"}},
        StrandCase{"a_selected_single_residue_row", {"D:A-", "D:AC"}, {{0, 0, 1}}, make<AlignComplement>(),
                   {"T-", "AC"}},
        StrandCase{"selected_protein_and_excluded_rows_stay", {"P:MKVA", "X:ACGT", "D:ACGT"},
                   {{0, 0, 4}, {1, 0, 4}, {2, 0, 2}}, make<AlignReverseComplement>(), {"MKVA", "ACGT", "GTGT"}}));

TEST(AlignStrandBase, UndoStoppedByAnUnusableRowFinishesOnALaterUndo)
{
    // Execute turns AACG into CGTT and CCGT- into ACGG-, with the gap kept in place.
    boost::shared_ptr<Marl::Alignment> const alignment = makeTypedAlignment({"D:AACG", "D:CCGT-"});
    std::string const before = alignmentState(*alignment);
    AlignReverseComplement command(alignment->getDescriptor());
    ASSERT_TRUE(command.execute());
    ASSERT_EQ((std::vector<std::string>{"CGTT", "ACGG-"}), rowTexts(*alignment));

    // Undo goes from the last row to the first, so row 1 is restored before row 0 stops it.
    alignment->getSequence(0)->excluded = true;
    // Created after execute, so it counts only what the partial undo emits.
    AlignmentSignals signals(*alignment);
    EXPECT_FALSE(command.undo());
    // Row 0 is still waiting to be restored, so the command still offers an undo.
    EXPECT_TRUE(command.canUndo());
    EXPECT_EQ((std::vector<std::string>{"CGTT", "CCGT-"}), rowTexts(*alignment));
    EXPECT_EQ(1, signals.alignmentChanged()) << "row 1 changed back, so the views must hear of it";

    alignment->getSequence(0)->excluded = false;
    // The second undo restores only what the first left undone, so the whole state returns and no
    // undo remains.
    ASSERT_TRUE(command.undo());
    EXPECT_FALSE(command.canUndo());
    EXPECT_EQ(before, alignmentState(*alignment));
}

TEST(AlignStrandBase, RedoAppliesTheRangesFixedAtConstruction)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeTypedAlignment({"D:AACGTT-A", "D:GGAC"});
    // The selection in force at construction covers columns 0-2 of row 0; the one set just after
    // it is ignored.
    select(*alignment, {{0, 0, 3}});
    AlignReverse command(alignment->getDescriptor());
    select(*alignment, {{0, 4, 3}, {1, 0, 4}});
    // Only AAC in row 0 is reversed, to CAA; row 1 and the rest of row 0 stay as they were.
    std::vector<std::string> const expected = {"CAAGTT-A", "GGAC"};

    ASSERT_TRUE(command.execute());
    EXPECT_EQ(expected, rowTexts(*alignment));
    ASSERT_TRUE(command.undo());
    select(*alignment, {});
    // Executing again after the undo, with nothing selected, applies the same ranges fixed at
    // construction.
    ASSERT_TRUE(command.execute());
    EXPECT_EQ(expected, rowTexts(*alignment));
}

TEST(AlignStrandBase, WithNoUsableRowStillExecutesNotifiesAndUndoes)
{
    // A protein row, an excluded row and a row with one residue: by the cases above, none of them
    // changes.
    boost::shared_ptr<Marl::Alignment> const alignment = makeTypedAlignment({"P:MKV", "X:ACG", "D:T"});
    std::string const before = alignmentState(*alignment);
    AlignComplement command(alignment->getDescriptor());
    AlignmentSignals signals(*alignment);
    ASSERT_TRUE(command.execute());
    EXPECT_EQ(before, alignmentState(*alignment));
    ASSERT_TRUE(command.undo());
    // Even with nothing changed, execute and undo each report success and each emit one
    // alignmentChanged.
    EXPECT_EQ(2, signals.alignmentChanged());
}

} // namespace
} // namespace marltest
