// SPDX-License-Identifier: BSD-3-Clause
#include "support/alignment_target.h"
#include "support/command_contract.h"

#include <marl/residues/residue_insertion_commands.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace marltest {
namespace {

using Marl::FixedBlock;
using Marl::Selection;
using namespace Marl::Cmd;

typedef boost::shared_ptr<Marl::Alignment> AlignmentPtr;

// "row:residue" of every "chain_break" feature that marks the site before a residue, in
// feature table order.
std::string chainBreakText(Marl::Alignment const& alignment)
{
    std::ostringstream out;
    for (unsigned row = 0; row < alignment.size(); ++row)
        for (boost::shared_ptr<Marl::Feature> const& feature : alignment.getSequence(row)->features())
            if (feature->getKey() == "chain_break" && feature->getLocation().size() == 1 &&
                feature->getLocation()[0].between)
                out << (out.tellp() > 0 ? " " : "") << row << ':' << feature->getStart();
    return out.str();
}

// The alignment's observable state with each member's features: the objects themselves, or
// only their contents for commands compared with clones that build their own.
std::string fullState(Marl::Alignment const& alignment, Identity identity = Identity::kObjects)
{
    std::string state = alignmentState(alignment);
    // The alignment state is followed by one line for each member's sequence state, including its
    // features.
    for (unsigned row = 0; row < alignment.size(); ++row)
        state += "\n" + sequenceState(*alignment.getSequence(row), identity);
    return state;
}

// A contract target whose state covers features too; it keeps the alignment alive until destroy(),
// and it stores the descriptor so that descriptor() still answers afterwards.
class FeatureAlignmentTarget : public ContractTarget {
public:
    explicit FeatureAlignmentTarget(AlignmentPtr alignment)
        : alignment_(alignment), descriptor_(alignment->getDescriptor())
    {
    }
    unsigned descriptor() const override { return descriptor_; }
    // After destroy() both state() and contents() report "<gone>".
    std::string state() const override { return alignment_ ? fullState(*alignment_) : "<gone>"; }
    std::string contents() const override
    {
        return alignment_ ? fullState(*alignment_, Identity::kContents) : "<gone>";
    }
    void destroy() override { alignment_.reset(); }

private:
    AlignmentPtr alignment_;
    unsigned descriptor_;
};

// A gapped alignment with a fixed block over rows 0 and 1 and a selection in both rows.
std::unique_ptr<ContractTarget> lockedTarget()
{
    AlignmentPtr const alignment = makeAlignment({"AC--GTACGT", "ACGTAC--GT", "ACGTACGTAC"});
    // A FixedBlock gives its first and last column, then its first and last row, as fixedBlockText
    // prints them; this block covers columns 6-8 in rows 0 and 1.
    alignment->addFixedBlocks({FixedBlock{6, 8, 0, 1}}, false);
    // addSelection takes start, length and row: here columns 1-2 of row 0, and then column 2 of
    // row 1.
    alignment->addSelection(1, 2, 0, true, boost::any());
    alignment->addSelection(2, 1, 1, true, boost::any());
    return std::unique_ptr<ContractTarget>(new FeatureAlignmentTarget(alignment));
}

INSTANTIATE_TEST_SUITE_P(
    ResidueInsertion, CommandContract,
    testing::Values(
        withUndoRefusedBeforeExecute(
            contractCase<AlignInsertResidue>("Insert Residue", 0, lockedTarget, [](ContractTarget&, unsigned d) {
                return new AlignInsertResidue(d, 'N', 2, 0);
            })),
        contractCase<AlignPasteResidues>("Paste Residues", 0, lockedTarget, [](ContractTarget&, unsigned d) {
            // The "/" in the pasted text marks a chain break, as the Pasting cases show.
            return new AlignPasteResidues(d, "NN/N", 0, 0);
        })),
    ContractCaseName());

AlignmentPtr makeLockedAlignment(std::vector<std::string> const& rows, std::vector<Selection::Entry> const& selection,
                                 std::vector<FixedBlock> const& blocks)
{
    AlignmentPtr const alignment = makeAlignment(rows);
    // Selection::Entry gives the row, the start column and the length; they are passed to
    // addSelection in the order start, length, row.
    for (Selection::Entry const& entry : selection)
        alignment->addSelection(entry.start, entry.length, entry.row, true, boost::any());
    alignment->addFixedBlocks(blocks, false);
    return alignment;
}

// Executes, checks the result, undoes back to the state before, and redoes to the same state,
// the same feature objects included.
void checkRoundTrip(Marl::Alignment& alignment, Marl::Command& command, std::vector<std::string> const& rows,
                    std::string const& blocks, std::string const& breaks)
{
    // fullState uses Identity::kObjects by default, so redo must put back the same feature objects
    // and not just equal ones.
    std::string const before = fullState(alignment);
    ASSERT_TRUE(command.execute());
    EXPECT_EQ(rows, rowTexts(alignment));
    EXPECT_EQ(blocks, fixedBlockText(alignment.fixedBlocks));
    EXPECT_EQ(breaks, chainBreakText(alignment));
    EXPECT_EQ("", invariantViolations(alignment));
    std::string const executed = fullState(alignment);
    {
        // Scoped so that the counter covers the undo alone and not the redo that follows.
        AlignmentSignals signals(alignment);
        ASSERT_TRUE(command.undo());
        EXPECT_EQ(1, signals.alignmentChanged());
    }
    EXPECT_EQ(before, fullState(alignment));
    // A second execute after undo acts as the redo.
    ASSERT_TRUE(command.execute());
    EXPECT_EQ(executed, fullState(alignment)) << "redo";
}

std::vector<std::string> const kSixRows(6, "ACGTACGT");
// A block covering columns 4-6 in rows 2-5.
std::vector<FixedBlock> const kBlockOfRows2To5 = {FixedBlock{4, 6, 2, 5}};

struct TypingCase {
    char const* label;
    std::vector<std::string> rows;
    std::vector<Selection::Entry> selection;
    std::vector<FixedBlock> blocks;
    unsigned column, row;
    std::vector<std::string> expectedRows;
    char const* expectedBlocks;
};

std::ostream& operator<<(std::ostream& out, TypingCase const& c) { return out << c.label; }

class Typing : public testing::TestWithParam<TypingCase> {};

TEST_P(Typing, InsertsOrReplacesTheSelectedRunAndKeepsBlocksRectangular)
{
    TypingCase const& c = GetParam();
    AlignmentPtr const alignment = makeLockedAlignment(c.rows, c.selection, c.blocks);
    AlignInsertResidue command(alignment->getDescriptor(), 'N', c.column, c.row);
    checkRoundTrip(*alignment, command, c.expectedRows, c.expectedBlocks, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Typing,
    testing::Values(
        TypingCase{"at the row's total length the residue is appended", {"ACGT", "ACGT"}, {}, {}, 4, 0,
                   {"ACGTN", "ACGT-"}, ""},
        TypingCase{"the selected run holding the column is replaced", {"ACGTACGTAC"}, {{0, 4, 3}}, {}, 5, 0,
                   {"ACGTNTAC"}, ""},
        TypingCase{"a run wholly left of the column is found walking left", {"ACGTACGTAC"}, {{0, 4, 3}}, {}, 7, 0,
                   {"ACGTNTAC"}, ""},
        TypingCase{"touching entries make one run", {"ACGTACGTAC"}, {{0, 4, 2}, {0, 6, 1}}, {}, 5, 0,
                   {"ACGTNTAC"}, ""},
        TypingCase{"with nothing selected in the row, a plain insertion", {"ACGT", "ACGT"}, {{1, 0, 2}}, {}, 2, 0,
                   {"ACNGT", "ACGT-"}, ""},
        TypingCase{"an insertion left of a block moves it and gaps its other rows", kSixRows, {}, kBlockOfRows2To5,
                   1, 3,
                   {"ACGTACGT-", "ACGTACGT-", "A-CGTACGT", "ANCGTACGT", "A-CGTACGT", "A-CGTACGT"}, "[5-7 x 2-5]"},
        TypingCase{"three residues replaced by one give two gaps to that row only", kSixRows, {{3, 1, 3}},
                   kBlockOfRows2To5, 1, 3, {"ACGTACGT", "ACGTACGT", "ACGTACGT", "AN--ACGT", "ACGTACGT", "ACGTACGT"},
                   "[4-6 x 2-5]"},
        TypingCase{"one residue replaced changes no block", kSixRows, {{3, 1, 1}}, kBlockOfRows2To5, 1, 3,
                   {"ACGTACGT", "ACGTACGT", "ACGTACGT", "ANGTACGT", "ACGTACGT", "ACGTACGT"}, "[4-6 x 2-5]"}));

struct PasteCase {
    char const* label;
    std::vector<std::string> rows;
    std::vector<Selection::Entry> selection;
    std::vector<FixedBlock> blocks;
    std::string text;
    unsigned column, row;
    std::vector<std::string> expectedRows;
    char const* expectedBlocks;
    char const* expectedBreaks;
};

std::ostream& operator<<(std::ostream& out, PasteCase const& c) { return out << c.label; }

class Pasting : public testing::TestWithParam<PasteCase> {};

TEST_P(Pasting, ReplacesEachRangeKeepsBlocksRectangularAndMarksChainBreaks)
{
    PasteCase const& c = GetParam();
    AlignmentPtr const alignment = makeLockedAlignment(c.rows, c.selection, c.blocks);
    AlignPasteResidues command(alignment->getDescriptor(), c.text, c.column, c.row);
    checkRoundTrip(*alignment, command, c.expectedRows, c.expectedBlocks, c.expectedBreaks);
}

std::vector<std::string> const kTwoRows(2, "ACGTACGT");
std::vector<FixedBlock> const kBlockAt5 = {FixedBlock{5, 6, 0, 1}};

INSTANTIATE_TEST_SUITE_P(
    Cases, Pasting,
    testing::Values(
        PasteCase{"a break before the residue after '/', counted from the paste column's residue",
                  {"ACGT--ACGTACGT"}, {}, {}, "AC/DE", 10, 0, {"ACGT--ACGTACDEACGT"}, "", "0:10"},
        PasteCase{"gap characters go in as gaps and are not counted", {"TT"}, {}, {}, "A-C/G", 0, 0, {"A-CGTT"}, "",
                  "0:2"},
        PasteCase{"whitespace and control bytes are neither pasted nor counted", {"TT"}, {}, {}, "AC\n/D E\x01", 0, 0,
                  {"ACDETT"}, "", "0:2"},
        PasteCase{"each range of a row takes the whole text", {"ACGTACGTAC"}, {{0, 1, 2}, {0, 6, 2}}, {}, "NNN", 0, 0,
                  {"ANNNTACNNNAC"}, "", ""},
        PasteCase{"breaks of several ranges of a row precede the residues they precede in the end",
                  {"ACGTACGTAC"}, {{0, 1, 3}, {0, 6, 3}}, {}, "N/N", 0, 0, {"ANNACNNC"}, "", "0:2 0:6"},
        PasteCase{"an insertion left of a block: the other rows take the gaps, the pasted row none", kTwoRows, {},
                  kBlockAt5, "NN", 1, 0, {"ANNCGTACGT", "A--CGTACGT"}, "[7-8 x 0-1]", ""},
        PasteCase{"a block of the pasted row alone moves with its residues", {"ACGTACGT", "ACGTACGT"}, {},
                  {FixedBlock{5, 6, 0, 0}}, "NN", 1, 0, {"ANNCGTACGT", "ACGTACGT--"}, "[7-8 x 0-0]", ""},
        PasteCase{"a row outside every block gives no other row gaps", {"ACGTACGT", "ACGTACGT", "ACGTACGT"}, {},
                  kBlockAt5, "NN", 1, 2, {"ACGTACGT--", "ACGTACGT--", "ANNCGTACGT"}, "[5-6 x 0-1]", ""},
        PasteCase{"a range longer than the text: the row takes back its lost columns after the text", kTwoRows,
                  {{0, 1, 3}}, kBlockAt5, "N", 0, 0, {"AN--ACGT", "ACGTACGT"}, "[5-6 x 0-1]", ""},
        PasteCase{"a range shorter than the text: the other rows take the row's growth", kTwoRows, {{0, 1, 1}},
                  kBlockAt5, "NNN", 0, 0, {"ANNNGTACGT", "A--CGTACGT"}, "[7-8 x 0-1]", ""},
        PasteCase{"a range as long as the text moves no block", kTwoRows, {{0, 1, 2}}, kBlockAt5, "NN", 0, 0,
                  {"ANNTACGT", "ACGTACGT"}, "[5-6 x 0-1]", ""},
        PasteCase{"a range in a row that took gaps from a lower row's paste still replaces its own cells",
                  {"ACGTACGTAC", "ACGTACGTAC"}, {{0, 5, 1}, {1, 1, 1}}, {FixedBlock{8, 9, 0, 1}}, "NN", 0, 0,
                  {"A-CGTANNGTAC", "ANNGTA-CGTAC"}, "[10-11 x 0-1]", ""}));

TEST(AlignPasteResidues, SkipsRangesOfExcludedAndVanishedRows)
{
    AlignmentPtr const alignment = makeLockedAlignment({"ACGT", "ACGT", "ACGT"}, {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}}, {});
    // Row 1 is excluded and row 2 is erased only after the command captured their ranges, so only
    // row 0 is pasted; row 1 is just padded to match its length.
    alignment->getSequence(1)->excluded = true;
    AlignPasteResidues command(alignment->getDescriptor(), "N/N", 0, 0);
    alignment->erase(2, 1);
    std::string const before = fullState(*alignment);
    ASSERT_TRUE(command.execute());
    EXPECT_EQ((std::vector<std::string>{"ANNGT", "ACGT-"}), rowTexts(*alignment));
    EXPECT_EQ("0:2", chainBreakText(*alignment));
    ASSERT_TRUE(command.undo());
    EXPECT_EQ(before, fullState(*alignment));
}

TEST(AlignPasteResidues, UndoAfterTheRowWentAwayLeavesTheOtherRowsAlone)
{
    AlignmentPtr const alignment = makeAlignment({"ACGT", "ACGT"});
    // A text of only "/" pastes no residue but adds a break before residue 0 of row 1.
    AlignPasteResidues command(alignment->getDescriptor(), "/", 0, 1);
    ASSERT_TRUE(command.execute());
    EXPECT_EQ("1:0", chainBreakText(*alignment));
    alignment->erase(1, 1);
    std::string const before = fullState(*alignment);
    // With the break's row gone, undo still succeeds and changes nothing else.
    EXPECT_TRUE(command.undo());
    EXPECT_EQ(before, fullState(*alignment));
}

TEST(AlignPasteResidues, RedoPutsBackTheSameChainBreakObjects)
{
    AlignmentPtr const alignment = makeAlignment({"TTTT"});
    // A, C and G go in before column 1 of TTTT; the breaks fall before C (residue 2) and before G
    // (residue 3).
    AlignPasteResidues command(alignment->getDescriptor(), "A/C/G", 1, 0);
    ASSERT_TRUE(command.execute());
    std::vector<boost::shared_ptr<Marl::Feature> > const first = alignment->getSequence(0)->features();
    ASSERT_EQ(2u, first.size());
    ASSERT_TRUE(command.undo());
    EXPECT_TRUE(alignment->getSequence(0)->features().empty());
    ASSERT_TRUE(command.execute());
    // Comparing the vectors of shared_ptr compares pointers, so redo must reuse the same Feature
    // objects.
    EXPECT_EQ(first, alignment->getSequence(0)->features());
    EXPECT_EQ("0:2 0:3", chainBreakText(*alignment));
}

TEST(AlignPasteResidues, ACloneMarksTheSameChainBreaks)
{
    AlignmentPtr const alignment = makeAlignment({"TTTT"});
    AlignPasteResidues command(alignment->getDescriptor(), "AC/DE", 0, 0);
    std::unique_ptr<Marl::Command> clone(command.clone());
    ASSERT_TRUE(clone->execute());
    EXPECT_EQ((std::vector<std::string>{"ACDETTTT"}), rowTexts(*alignment));
    EXPECT_EQ("0:2", chainBreakText(*alignment));
}

// A refused position: execute returns false and changes nothing.
TEST(ResidueInsertion, RefusesPositionsOutsideEditableRows)
{
    struct Case {
        char const* label;
        unsigned column, row;
    };
    Case const cases[] = {
        {"one column past the row's end", 5, 0}, {"a row out of range", 0, 2}, {"an excluded row", 0, 1}};
    for (Case const& c : cases) {
        AlignmentPtr const alignment = makeAlignment({"ACGT", "ACGT"});
        alignment->getSequence(1)->excluded = true;
        std::string const before = fullState(*alignment);
        std::unique_ptr<Marl::Command> commands[] = {
            std::unique_ptr<Marl::Command>(new AlignInsertResidue(alignment->getDescriptor(), 'N', c.column, c.row)),
            std::unique_ptr<Marl::Command>(new AlignPasteResidues(alignment->getDescriptor(), "N/N", c.column, c.row))};
        for (std::unique_ptr<Marl::Command>& command : commands) {
            EXPECT_FALSE(command->execute()) << c.label << ", " << command->getName();
            // A refusal leaves the command available to execute again.
            EXPECT_TRUE(command->canExecute()) << c.label;
            EXPECT_EQ(before, fullState(*alignment)) << c.label;
        }
    }
}

// A row of the longest length the model allows takes no further column: both commands refuse
// with nothing changed (the model would throw half-way, after the selected run was cut), while
// typing over a selected run keeps the length and goes ahead.
TEST(ResidueInsertion, RefuseToGrowARowOfTheLongestLength)
{
    unsigned const longest = Marl::SeqAlign::kMaxTotalLength;
    AlignmentPtr const alignment = makeAlignment({"ACGT", "AC"});
    // With its four residues, row 0 now spans exactly the longest total length the model allows.
    ASSERT_EQ(longest - 4, alignment->insertGap(0, longest, 0));
    std::unique_ptr<Marl::Command> refused[] = {
        std::unique_ptr<Marl::Command>(new AlignInsertResidue(alignment->getDescriptor(), 'N', longest - 2, 0)),
        std::unique_ptr<Marl::Command>(new AlignPasteResidues(alignment->getDescriptor(), "NN", longest - 2, 0))};
    // Only row 1 has a selection, so both commands would have to insert a column into row 0.
    alignment->addSelection(0, 1, 1, true, boost::any());
    Marl::SeqAlign const layoutBefore = alignment->layout;
    std::string const selectionBefore = selectionText(alignment->selection);
    for (std::unique_ptr<Marl::Command>& command : refused) {
        EXPECT_FALSE(command->execute()) << command->getName();
        EXPECT_TRUE(command->canExecute()) << command->getName();
        EXPECT_EQ("ACGT", alignment->getSequence(0)->getSequenceData()) << command->getName();
        EXPECT_TRUE(alignment->layout == layoutBefore) << command->getName();
        EXPECT_EQ(selectionBefore, selectionText(alignment->selection)) << command->getName();
    }

    alignment->addSelection(longest - 2, 1, 0, true, boost::any());
    // Column longest - 2 holds the G, the third residue; the selected run there is one column, so
    // replacing it keeps the length.
    AlignInsertResidue typing(alignment->getDescriptor(), 'N', longest - 2, 0);
    ASSERT_TRUE(typing.execute());
    EXPECT_EQ("ACNT", alignment->getSequence(0)->getSequenceData());
    EXPECT_EQ(longest, alignment->getTotalLength(0));
    ASSERT_TRUE(typing.undo());
    EXPECT_EQ("ACGT", alignment->getSequence(0)->getSequenceData());
    EXPECT_TRUE(alignment->layout == layoutBefore);
}

// Both commands even the row lengths; undo gives back ragged rows as they were.
TEST(ResidueInsertion, UndoGivesBackRaggedRowsExactly)
{
    std::function<Marl::Command*(unsigned)> const makers[] = {
        [](unsigned d) -> Marl::Command* { return new AlignInsertResidue(d, 'N', 2, 1); },
        [](unsigned d) -> Marl::Command* { return new AlignPasteResidues(d, "N", 2, 1); }};
    for (auto const& make : makers) {
        // Ragged rows six and two columns long; each command inserts at the end of row 1.
        AlignmentPtr const alignment = makeAlignment({"ACGT--", "AC"});
        std::string const before = fullState(*alignment);
        std::unique_ptr<Marl::Command> command(make(alignment->getDescriptor()));
        ASSERT_TRUE(command->execute());
        // After execute, row 0 has lost its trailing gaps and row 1 is padded, so both rows are
        // four columns long.
        EXPECT_EQ((std::vector<std::string>{"ACGT", "ACN-"}), rowTexts(*alignment)) << command->getName();
        ASSERT_TRUE(command->undo());
        EXPECT_EQ(before, fullState(*alignment)) << command->getName();
    }
}

TEST(AlignInsertResidue, ExecuteReappliesTheSelectionCapturedAtConstruction)
{
    AlignmentPtr const alignment = makeLockedAlignment({"ACGTACGTAC"}, {{0, 4, 3}}, {});
    // The run at columns 4-6 is captured here; clearing the selection afterwards does not stop it
    // being replaced.
    AlignInsertResidue command(alignment->getDescriptor(), 'N', 5, 0);
    alignment->clearSelection(true, boost::any());
    ASSERT_TRUE(command.execute());
    EXPECT_EQ((std::vector<std::string>{"ACGTNTAC"}), rowTexts(*alignment));
    ASSERT_TRUE(command.undo());
    // Undo also restores the selection as it was at construction.
    EXPECT_EQ("(0,4,3)", selectionText(alignment->selection));
    EXPECT_FALSE(command.undo()) << "nothing left to undo";
}

} // namespace
} // namespace marltest
