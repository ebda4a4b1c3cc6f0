// SPDX-License-Identifier: BSD-3-Clause
#include "support/alignment_target.h"
#include "support/command_contract.h"

#include <marl/alignment/sequence_membership_commands.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace marltest {
namespace {

using Marl::Alignment;
using Marl::FixedBlock;
using Marl::Sequence;
using Marl::Cmd::AlignAddSequence;
using Marl::Cmd::AlignAddSequences;
using Marl::Cmd::AlignMoveSequence;
using Marl::Cmd::AlignRemoveSequence;

typedef boost::shared_ptr<Sequence> SequencePtr;

// Three gapped rows plus a selection, so each contract case below starts from a target that has a
// selection for undo to put back.
std::unique_ptr<ContractTarget> threeRows()
{
    std::unique_ptr<ContractTarget> target = alignmentTarget({"AC-GT", "ACG-T", "A-CGT"});
    // The cast holds because alignmentTarget builds an AlignmentTarget; the arguments put a
    // two-column selection on row 1, the same column, length, row order that selectionText reports
    // as (row,column,length) in the sliding tests.
    static_cast<AlignmentTarget&>(*target).alignment().addSelection(1, 2, 1, true, boost::any());
    return target;
}

// Renames in place and hands back the same pointer, so the factories below can name a fresh
// sequence in one expression.
SequencePtr named(SequencePtr sequence, std::string const& name)
{
    sequence->setName(name);
    return sequence;
}

// The default name "new" is the one the expected row orders below look for; dna rows are nucleic,
// protein rows are amino-acid.
SequencePtr dna(std::string const& name = "new") { return named(Marl::NASequence::create("GGT"), name); }
SequencePtr protein(std::string const& name = "new") { return named(Marl::AASequence::create("MKV"), name); }

// A nucleic row flagged as consensus, used both as the trailing consensus row and as the refused
// second consensus.
SequencePtr consensus(std::string const& name = "consensus")
{
    SequencePtr const sequence = dna(name);
    sequence->setConsensus(true);
    return sequence;
}

// Each case gives the command's name, a count, the target factory and a lambda that builds the
// command from the target's descriptor.
INSTANTIATE_TEST_SUITE_P(
    SequenceMembership, CommandContract,
    testing::Values(
        contractCase<AlignAddSequence>("Add Sequence To Alignment", 2, threeRows, [](ContractTarget&, unsigned d) {
            // Position -1 asks for the default row, which the table test below shows to be the
            // end, or just above a trailing consensus.
            return new AlignAddSequence(d, dna(), -1);
        }),
        contractCase<AlignAddSequences>("Add Sequences To Alignment", 2, threeRows, [](ContractTarget&, unsigned d) {
            return new AlignAddSequences(d, {dna("a"), dna("b")});
        }),
        contractCase<AlignRemoveSequence>("Remove Sequence From Alignment", 2, threeRows,
                                          [](ContractTarget&, unsigned d) { return new AlignRemoveSequence(d, 1); }),
        contractCase<AlignMoveSequence>("Move Sequence", 0, threeRows,
                                        [](ContractTarget&, unsigned d) { return new AlignMoveSequence(d, 0, 2); })),
    ContractCaseName());

// Row names joined by single spaces, with no leading space; an empty alignment gives an empty
// string.
std::string rowNames(Alignment const& alignment)
{
    std::string names;
    for (unsigned row = 0; row < alignment.size(); ++row)
        names += (row ? " " : "") + alignment.getSequence(row)->name;
    return names;
}

// Whether a consensus row is shown is kept as this attribute: "1" after a consensus is added, "0"
// after it leaves, and untouched by other rows coming or going.
std::string attribute(Alignment const& alignment) { return alignment.getAttribute("ShowAlnConsensus"); }

TEST(AlignAddSequence, ChoosesTheRowAndUndoesExactly)
{
    // rows plain rows named row0 upward, consensusLast a consensus row after them, blocks the
    // fixed blocks, position the requested row, and namesAfter the row order execute must give.
    struct Case {
        char const* label;
        unsigned rows;
        bool consensusLast;
        std::vector<FixedBlock> blocks;
        int position;
        char const* namesAfter;
    };
    // Worked cases: with blocks on rows 2 and 3, position 2 is raised to 4, below the last block
    // row; -1 before a trailing consensus lands above it, while the explicit row count 3 lands
    // after it; 7 on two rows appends.
    Case const cases[] = {
        {"appended above a trailing consensus", 3, true, {}, -1, "row0 row1 row2 new consensus"},
        {"appended to an empty alignment", 0, false, {}, -1, "new"},
        {"appended", 2, false, {}, -1, "row0 row1 new"},
        {"below the rows of fixed blocks", 5, false, {FixedBlock{0, 1, 2, 2}, FixedBlock{2, 3, 3, 3}}, 2,
         "row0 row1 row2 row3 new row4"},
        {"at row 0", 2, false, {}, 0, "new row0 row1"},
        {"past the end", 2, false, {}, 7, "row0 row1 new"},
        {"at the row count, after a trailing consensus", 2, true, {}, 3, "row0 row1 consensus new"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh alignment per case, so an earlier case's undo or redo cannot leak into the next
        // one.
        boost::shared_ptr<Alignment> const alignment = makeAlignment(std::vector<std::string>(c.rows, "A-CG"));
        if (c.consensusLast)
            alignment->insertSequence(consensus(), alignment->size(), true);
        // Blocks, selection and tree string are all set before the snapshot, so undo is checked to
        // restore each of them.
        alignment->addFixedBlocks(c.blocks, false);
        alignment->addSelection(0, 2, 0, true, boost::any());
        alignment->setTreeString("((a,b),c)");
        std::string const before = alignmentState(*alignment);
        // Attached after setup, so only the command's own notifications are counted.
        AlignmentSignals signals(*alignment);

        AlignAddSequence command(alignment->getDescriptor(), dna(), c.position);
        ASSERT_TRUE(command.execute());
        EXPECT_EQ(c.namesAfter, rowNames(*alignment));
        // The tree string survives and batchUpdate is back to false once execute returns, so the
        // update-suspension bracket has closed.
        EXPECT_EQ("((a,b),c)", alignment->treeString);
        EXPECT_FALSE(alignment->batchUpdate);
        ASSERT_TRUE(command.undo());
        EXPECT_EQ(before, alignmentState(*alignment));
        // Execute and undo together raise alignmentChanged twice.
        EXPECT_EQ(2, signals.alignmentChanged());
        // Redo must land on the same row as the first execute.
        ASSERT_TRUE(command.execute());
        EXPECT_EQ(c.namesAfter, rowNames(*alignment)) << "redo";
    }
}

// The block covers rows 2 and 3, so the first execute raises position 2 to 4; after undo and with
// the blocks cleared, redo still inserts at 4, so the raised row is kept rather than worked out
// again.
TEST(AlignAddSequence, KeepsThePositionTheFixedBlocksRaised)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"AC", "AC", "AC", "AC", "AC", "AC"});
    alignment->addFixedBlocks({FixedBlock{0, 1, 2, 3}}, false);
    AlignAddSequence command(alignment->getDescriptor(), dna(), 2);
    ASSERT_TRUE(command.execute());
    ASSERT_TRUE(command.undo());
    alignment->clearFixedBlocks();
    ASSERT_TRUE(command.execute());
    EXPECT_EQ("row0 row1 row2 row3 new row4 row5", rowNames(*alignment));
}

// Which sequences the molecule rule lets in, by the molecules of the members.
TEST(AlignAddSequence, MoleculeRule)
{
    // 'd' DNA, 'r' RNA, '0' nucleic with no molecule set, any other letter protein.
    auto member = [](char kind) -> SequencePtr {
        switch (kind) {
        case 'd': return Marl::NASequence::create("AC");
        case 'r': return Marl::NASequence::create("AC", Marl::kMoleculeRNA);
        case '0': return Marl::NASequence::create("AC", Marl::kMoleculeNone);
        default: return Marl::AASequence::create("MK");
        }
    };
    struct Case {
        char const* members;   // d DNA, r RNA, 0 nucleic of unset molecule, p protein
        char newcomer;
        bool accepted;
    };
    // The table bears out the rule: an empty alignment takes anything; a single nucleic member of
    // any molecule, DNA, RNA or unset, makes it nucleic, so proteins are refused while DNA and RNA
    // mix; only all-protein members take a protein and refuse nucleic rows.
    Case const cases[] = {
        {"", 'd', true},    {"", 'p', true},    {"p", 'd', false},  {"pp", 'r', false}, {"p", 'p', true},
        {"d", 'r', true},   {"d", 'p', false},  {"r", 'p', false},  {"0", 'p', false},  {"0", 'd', true},
        {"pd", 'd', true},  {"pd", 'p', false}, {"dp", 'd', true},  {"ppd", 'p', false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string("members '") + c.members + "', newcomer " + c.newcomer);
        boost::shared_ptr<Alignment> const alignment = Alignment::create();
        // insertSequence builds mixed alignments such as "pd" without refusal, so the rule belongs
        // to the command and not to the model call.
        for (char const* kind = c.members; *kind; ++kind)
            alignment->insertSequence(member(*kind), alignment->size(), false);
        AlignAddSequence command(alignment->getDescriptor(), member(c.newcomer), -1);
        EXPECT_EQ(c.accepted, command.execute());
        // The row count grows by exactly one when the newcomer is accepted and stays put when it
        // is refused.
        EXPECT_EQ(std::string(c.members).size() + (c.accepted ? 1 : 0), alignment->size());
    }
}

// Every refusal comes before the first change: the newcomer keeps its link id, the attribute
// and the tree string stay, nobody is told.
TEST(AlignAddSequence, RefusalsChangeNothing)
{
    struct Case {
        char const* label;
        bool proteinAlignment;
        bool consensusMember;
        bool alreadyMember;
        // Null for the null case; otherwise the sequence offered to the command.
        SequencePtr newcomer;
    };
    Case const cases[] = {
        {"null sequence", false, false, false, SequencePtr()},
        {"already a member", false, false, true, dna()},
        {"a second consensus", false, true, false, consensus("second")},
        {"nucleic into protein", true, false, false, dna()},
        {"protein into nucleic", false, false, false, protein()},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.label);
        boost::shared_ptr<Alignment> const alignment = Alignment::create();
        SequencePtr const first = c.proteinAlignment ? protein("row0") : dna("row0");
        // Every newcomer carries the first member's link id, so a refusal taken after the link-id
        // clearing step would show up as an emptied link id.
        first->setLinkId("shared");
        alignment->insertSequence(first, 0, true);
        if (c.consensusMember)
            alignment->insertSequence(consensus(), 1, true);
        if (c.newcomer != nullptr)
            c.newcomer->setLinkId("shared");
        // The newcomer is put in beforehand, so the command sees it already present.
        if (c.alreadyMember)
            alignment->insertSequence(c.newcomer, alignment->size(), true);
        alignment->setTreeString("tree");
        std::string const before = alignmentState(*alignment);
        std::string const attributeBefore = attribute(*alignment);
        AlignmentSignals signals(*alignment);

        AlignAddSequence command(alignment->getDescriptor(), c.newcomer, -1);
        EXPECT_FALSE(command.execute());
        // A refusal is reported by execute's result only; canExecute stays true.
        EXPECT_TRUE(command.canExecute());
        EXPECT_EQ(before, alignmentState(*alignment));
        EXPECT_EQ(attributeBefore, attribute(*alignment));
        if (c.newcomer != nullptr) {
            EXPECT_EQ("shared", c.newcomer->linkId);
        }
        EXPECT_EQ(0, signals.alignmentChanged());
    }
}

TEST(AlignAddSequence, ClearsAClashingLinkIdAndUndoGivesItBack)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"AC", "GT"});
    // Only row 1 carries the link id the newcomers compare against.
    alignment->getSequence(1)->setLinkId("pdb|1ABC");
    SequencePtr const clashing = dna(), distinct = dna("other");
    clashing->setLinkId("pdb|1ABC");
    distinct->setLinkId("pdb|1abc");
    AlignAddSequence addClashing(alignment->getDescriptor(), clashing, -1);
    AlignAddSequence addDistinct(alignment->getDescriptor(), distinct, -1);
    ASSERT_TRUE(addClashing.execute());
    ASSERT_TRUE(addDistinct.execute());
    // The clashing newcomer loses its link id on insertion, while the one differing only in letter
    // case keeps its own.
    EXPECT_EQ("", clashing->linkId);
    EXPECT_EQ("pdb|1abc", distinct->linkId) << "link ids compare with case";
    // Undone in reverse order of execution; undo of the clashing add hands the cleared link id
    // back.
    ASSERT_TRUE(addDistinct.undo());
    ASSERT_TRUE(addClashing.undo());
    EXPECT_EQ("pdb|1ABC", clashing->linkId);
}

TEST(AlignAddSequence, ConsensusAttributeFollowsTheConsensusRow)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"AC", "GT"});
    AlignAddSequence command(alignment->getDescriptor(), consensus(), -1);
    ASSERT_TRUE(command.execute());
    // Adding a consensus row sets the attribute to "1", and undo writes "0".
    EXPECT_EQ("1", attribute(*alignment));
    ASSERT_TRUE(command.undo());
    EXPECT_EQ("0", attribute(*alignment));
}

TEST(AlignAddSequence, UndoRefusesWhenTheSequenceHasLeft)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"AC"});
    SequencePtr const newcomer = dna();
    AlignAddSequence command(alignment->getDescriptor(), newcomer, -1);
    ASSERT_TRUE(command.execute());
    // Removes the newcomer's row from outside the command.
    alignment->erase(1, 1);
    // Undo finds its sequence gone and refuses, yet canUndo still reports true.
    EXPECT_FALSE(command.undo());
    EXPECT_TRUE(command.canUndo());
}

TEST(AlignAddSequence, CloneAppends)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"AC", "GT", "TT"});
    // The command asks for row 0, but its clone appends at the end, so the requested position does
    // not carry over to the clone.
    AlignAddSequence command(alignment->getDescriptor(), dna(), 0);
    std::unique_ptr<Marl::Command> const clone(command.clone());
    ASSERT_TRUE(clone->execute());
    EXPECT_EQ("row0 row1 row2 new", rowNames(*alignment));
}

TEST(AlignAddSequences, SkipsWhatItMayNotAddAndUndoesOnlyWhatItAdded)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"A-C", "G-T"});
    alignment->getSequence(0)->setLinkId("x");
    // The block on row 1 is part of the snapshot that undo must restore.
    alignment->addFixedBlocks({FixedBlock{0, 1, 1, 1}}, false);
    SequencePtr const member = alignment->getSequence(1), first = dna("first"), second = dna("second");
    member->setLinkId("x");   // shares row 0's link id: a skipped member must keep it all the same
    first->setLinkId("x");
    std::string const before = alignmentState(*alignment);
    AlignmentSignals signals(*alignment);

    // In order: null, an existing member, a newcomer clashing on link id "x", a protein into a
    // nucleic alignment, the same newcomer again, and a clean newcomer; only the first copy of
    // first and second are added.
    AlignAddSequences command(alignment->getDescriptor(), {SequencePtr(), member, first, protein(), first, second});
    ASSERT_TRUE(command.execute());
    EXPECT_EQ("row0 row1 first second", rowNames(*alignment));
    // A skipped member keeps its link id even though it clashes with row 0; only an inserted
    // clashing newcomer has its id cleared.
    EXPECT_EQ("x", member->linkId);
    EXPECT_EQ("", first->linkId);
    ASSERT_TRUE(command.undo());
    EXPECT_EQ(before, alignmentState(*alignment));
    EXPECT_EQ("x", first->linkId);
    // Unlike AlignAddSequence, execute and undo of this command raise no alignmentChanged here.
    EXPECT_EQ(0, signals.alignmentChanged());

    // When every entry is skipped, execute still returns true and the state does not change; only
    // an empty list returns false.
    AlignAddSequences onlySkipped(alignment->getDescriptor(), {member, SequencePtr()});
    EXPECT_TRUE(onlySkipped.execute());
    EXPECT_EQ(before, alignmentState(*alignment));
    EXPECT_FALSE(AlignAddSequences(alignment->getDescriptor(), {}).execute());
}

TEST(AlignAddSequences, JudgesMoleculesByTheAlignmentBeforeTheFirstInsertion)
{
    boost::shared_ptr<Alignment> const alignment = Alignment::create();
    // The protein is judged against the alignment as it was before "a" went in, that is, empty, so
    // both are accepted.
    AlignAddSequences command(alignment->getDescriptor(), {dna("a"), protein("b")});
    ASSERT_TRUE(command.execute());
    EXPECT_EQ("a b", rowNames(*alignment));
}

TEST(AlignAddSequences, InsertsAtTheInsertionRow)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"AC", "GT", "TT"});
    // Both newcomers go in at insertionRow in list order, giving rows 1 and 2.
    alignment->insertionRow = 1;
    AlignAddSequences command(alignment->getDescriptor(), {dna("a"), dna("b")});
    ASSERT_TRUE(command.execute());
    EXPECT_EQ("row0 a b row1 row2", rowNames(*alignment));
}

TEST(AlignRemoveSequence, PutsTheSameSequenceBackWithItsGapsSelectionAndBlocks)
{
    // Selections on rows 1 and 2 and blocks on rows 1 and 2 to 3, so removing row 1 or the
    // consensus row 3 touches both tables.
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"A-CG", "AC-G", "ACG-"});
    alignment->insertSequence(consensus(), 3, true);
    alignment->addSelection(1, 2, 1, true, boost::any());
    alignment->addSelection(0, 1, 2, true, boost::any());
    alignment->addFixedBlocks({FixedBlock{0, 1, 1, 1}, FixedBlock{0, 1, 2, 3}}, false);
    std::string const before = alignmentState(*alignment);
    AlignmentSignals signals(*alignment);

    // Row 1 is an ordinary row; row 3 is the consensus, whose removal flips the attribute.
    for (unsigned row : {1u, 3u}) {
        SequencePtr const removed = alignment->getSequence(row);
        AlignRemoveSequence command(alignment->getDescriptor(), row);
        ASSERT_TRUE(command.execute());
        EXPECT_EQ(3u, alignment->size());
        // Removing the consensus writes "0"; removing row 1 leaves the attribute unset, since
        // insertSequence never set it.
        EXPECT_EQ(row == 3 ? "0" : "", attribute(*alignment));
        ASSERT_TRUE(command.undo());
        // Undo puts back the same sequence object at the same row, not a copy.
        EXPECT_EQ(removed, alignment->getSequence(row));
        EXPECT_EQ(before, alignmentState(*alignment));
        EXPECT_EQ(row == 3 ? "1" : "", attribute(*alignment));
    }
    // Two rounds of execute and undo, one notification each.
    EXPECT_EQ(4, signals.alignmentChanged());
    // Row 4 is one past the end of four rows: refused and nothing changes.
    EXPECT_FALSE(AlignRemoveSequence(alignment->getDescriptor(), 4).execute());
    EXPECT_EQ(before, alignmentState(*alignment));
}

TEST(AlignMoveSequence, MovesTheRowAndUndoRestoresTheSelectionOfConstruction)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"AC", "GT", "TT", "CC"});
    alignment->addSelection(0, 1, 0, true, boost::any());
    alignment->addFixedBlocks({FixedBlock{0, 1, 0, 0}}, false);
    // The snapshot is taken before the command is built; the selection added after construction on
    // row 3 is not part of it.
    std::string const atConstruction = alignmentState(*alignment);
    AlignMoveSequence command(alignment->getDescriptor(), 0, 2);
    alignment->addSelection(1, 1, 3, true, boost::any());
    AlignmentSignals signals(*alignment);

    ASSERT_TRUE(command.execute());
    EXPECT_EQ("row1 row2 row0 row3", rowNames(*alignment));
    // The block on row 0 follows the moved row to row 2; its columns stay 0 to 1.
    EXPECT_EQ("[0-1 x 2-2]", fixedBlockText(alignment->fixedBlocks));
    ASSERT_TRUE(command.undo());
    // Undo restores the selection as it was at construction, dropping the row 3 selection added
    // afterwards.
    EXPECT_EQ(atConstruction, alignmentState(*alignment));
    EXPECT_EQ(2, signals.alignmentChanged());
}

// The update-suspension bracket gives the tree string back and clears batchUpdate also when a
// model call throws, and the command stays executed without telling anybody.
TEST(AlignMoveSequence, AThrowingUndoLeavesTheViewsFlagsAsTheyWere)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"AC", "GT", "TT"});
    alignment->setTreeString("((a,b),c)");
    AlignMoveSequence command(alignment->getDescriptor(), 0, 2);
    ASSERT_TRUE(command.execute());
    alignment->erase(2, 1);   // the moved sequence leaves behind the command's back
    AlignmentSignals signals(*alignment);
    // Undo of a move whose sequence has left throws std::invalid_argument instead of returning
    // false.
    EXPECT_THROW(command.undo(), std::invalid_argument);
    EXPECT_EQ("((a,b),c)", alignment->treeString);
    EXPECT_FALSE(alignment->batchUpdate);
    // After the throw the command still counts as executed, and no alignmentChanged was raised.
    EXPECT_TRUE(command.canUndo());
    EXPECT_EQ(0, signals.alignmentChanged());
}

TEST(AlignMoveSequence, RefusesRowsTheAlignmentDoesNotHave)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"AC", "GT"});
    std::string const before = alignmentState(*alignment);
    // On two rows, source 2 and destination 2 are both past the end, and the largest unsigned
    // source is refused too; a refused move leaves the state as it was.
    for (auto rows : {std::make_pair(2u, 0u), std::make_pair(0u, 2u), std::make_pair(0xFFFFFFFFu, 1u)}) {
        AlignMoveSequence command(alignment->getDescriptor(), rows.first, rows.second);
        EXPECT_FALSE(command.execute());
        EXPECT_EQ(before, alignmentState(*alignment));
    }
}

} // namespace
} // namespace marltest
