// SPDX-License-Identifier: BSD-3-Clause
#include "support/alignment_target.h"
#include "support/command_contract.h"

#include <marl/alignment/alignment_merge_commands.h>

#include <gtest/gtest.h>

namespace marltest {
namespace {

using Marl::Alignment;
using Marl::FixedBlock;
using Marl::Sequence;
using Marl::Cmd::AlignAddAlignment;
using Marl::Cmd::AlignApplyAlignment;

typedef boost::shared_ptr<Alignment> AlignmentPtr;
typedef boost::shared_ptr<Sequence> SequencePtr;

// makeAlignment with the rows named prefix0, prefix1, ...
AlignmentPtr rowsNamed(std::string const& prefix, std::vector<std::string> const& texts)
{
    AlignmentPtr const alignment = makeAlignment(texts);
    for (unsigned row = 0; row < alignment->size(); ++row)
        alignment->getSequence(row)->setName(prefix + std::to_string(row));
    return alignment;
}

// Names are joined with single spaces, so a row with an empty name leaves two spaces next to each
// other, as "t0  s0" below shows.
std::string rowNames(Alignment const& alignment)
{
    std::string names;
    for (unsigned row = 0; row < alignment.size(); ++row)
        names += (row ? " " : "") + alignment.getSequence(row)->name;
    return names;
}

// Shared pointers in row order, compared by identity to see whether a redo reinserts the same
// objects.
std::vector<SequencePtr> members(Alignment const& alignment)
{
    std::vector<SequencePtr> sequences;
    for (unsigned row = 0; row < alignment.size(); ++row)
        sequences.push_back(alignment.getSequence(row));
    return sequences;
}

// Three gapped rows of equal width with a selection on row 1, cast back to AlignmentTarget to
// reach the alignment.
std::unique_ptr<ContractTarget> threeRows()
{
    std::unique_ptr<ContractTarget> target = alignmentTarget({"AC-GT", "ACG-T", "A-CGT"});
    static_cast<AlignmentTarget&>(*target).alignment().addSelection(1, 2, 1, true, boost::any());
    return target;
}

INSTANTIATE_TEST_SUITE_P(
    AlignmentMerge, CommandContract,
    testing::Values(
        contractCase<AlignAddAlignment>("Add Alignment", 2, threeRows, [](ContractTarget&, unsigned d) {
            // Two source rows of widths 5 and 4, appended at -1 with the final flag false.
            return new AlignAddAlignment(d, rowsNamed("s", {"TT--A", "T-TA"}), -1, false);
        }),
        contractCase<AlignApplyAlignment>("Apply Alignment", 0, threeRows, [](ContractTarget&, unsigned d) {
            // A single source row six columns wide.
            return new AlignApplyAlignment(d, makeAlignment({"ACG--T"}));
        })),
    ContractCaseName());

TEST(AlignAddAlignment, PlacesTheBlockAndUndoesExactly)
{
    struct Case {
        char const* label;
        int consensusRow;   // -1: none
        // -1 appends; other values are passed as they are, including those at or past the row
        // count.
        int position;
        char const* namesAfter;
    };
    // A trailing consensus row stays last when appending or inserting at the row count, but a
    // position past the row count lands after it; at row 0 the block goes in front of a leading
    // consensus.
    Case const cases[] = {
        {"appended above a trailing consensus", 4, -1, "t0 t1 t2 t3 s0 s1 s2 t4"},
        {"at the row count, above a trailing consensus", 4, 5, "t0 t1 t2 t3 s0 s1 s2 t4"},
        {"past the row count", 4, 9, "t0 t1 t2 t3 t4 s0 s1 s2"},
        {"at row 0, in front of a leading consensus", 0, 0, "s0 s1 s2 t0 t1 t2 t3 t4"},
        {"appended", -1, -1, "t0 t1 t2 t3 t4 s0 s1 s2"},
        {"inside", -1, 2, "t0 t1 s0 s1 s2 t2 t3 t4"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.label);
        // Ragged target rows and a wider source: execute pads every row, undo takes it back.
        AlignmentPtr const target = rowsNamed("t", {"AC-G", "A-CGT", "ACGT-", "A", "ACG"});
        if (c.consensusRow >= 0)
            target->getSequence(static_cast<unsigned>(c.consensusRow))->setConsensus(true);
        // A selection on row 3 and two fixed blocks are set up so that they are present across
        // execute and undo.
        target->addSelection(1, 2, 3, true, boost::any());
        target->addFixedBlocks({FixedBlock{0, 0, 2, 2}, FixedBlock{0, 1, 4, 4}}, false);
        AlignmentPtr const source = rowsNamed("s", {"T--TA---A", "TTA", "-T"});
        std::string const before = alignmentState(*target);
        AlignmentSignals signals(*target);

        AlignAddAlignment command(target->getDescriptor(), source, c.position, false);
        ASSERT_TRUE(command.execute());
        EXPECT_EQ(c.namesAfter, rowNames(*target));
        for (unsigned row = 0; row < target->size(); ++row)
            EXPECT_EQ(9u, target->getTotalLength(row)) << "row " << row;
        std::string const executed = alignmentState(*target);
        // Kept to compare by identity after the redo.
        std::vector<SequencePtr> const copies = members(*target);
        ASSERT_TRUE(command.undo());
        EXPECT_EQ(before, alignmentState(*target));
        // The source keeps its three rows because execute inserts copies of them.
        EXPECT_EQ(3u, source->size());

        ASSERT_TRUE(command.execute());
        EXPECT_EQ(executed, alignmentState(*target));
        EXPECT_EQ(copies, members(*target)) << "a redo puts back the very copies";
        ASSERT_TRUE(command.undo());
        EXPECT_EQ(before, alignmentState(*target));
        // Two executes and two undos notify alignmentChanged once each.
        EXPECT_EQ(4, signals.alignmentChanged());
    }
}

// With the final flag true and a one-row target, that row is replaced by the source rows; undo
// must put back the same Sequence object with its gaps and the selection.
TEST(AlignAddAlignment, ReplacesALoneRowAndUndoPutsItBackWithItsGaps)
{
    AlignmentPtr const target = rowsNamed("t", {"A--CG-T"});
    target->addSelection(1, 3, 0, true, boost::any());
    SequencePtr const lone = target->getSequence(0);
    std::string const before = alignmentState(*target);
    AlignAddAlignment command(target->getDescriptor(), rowsNamed("s", {"TT", "GG"}), 0, true);
    // A second run checks that execute after undo replaces the row again.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(command.execute());
        EXPECT_EQ("s0 s1", rowNames(*target));
        ASSERT_TRUE(command.undo());
        EXPECT_EQ(lone, target->getSequence(0));
        EXPECT_EQ(before, alignmentState(*target));
    }

    // An unnamed row makes the target two rows long, so the same flag now removes nothing and the
    // source row is appended after both.
    target->insertSequence(Marl::NASequence::create("CC"), 1, true);
    AlignAddAlignment notLone(target->getDescriptor(), rowsNamed("s", {"TT"}), -1, true);
    ASSERT_TRUE(notLone.execute());
    EXPECT_EQ("t0  s0", rowNames(*target));
}

// A redo on a target that no longer has a lone row removes nothing, and its undo must not bring
// back the row an earlier run removed.
TEST(AlignAddAlignment, UndoNeverBringsBackARowAnEarlierRunRemoved)
{
    AlignmentPtr const target = rowsNamed("t", {"AC"});
    AlignAddAlignment command(target->getDescriptor(), rowsNamed("s", {"TT"}), -1, true);
    ASSERT_TRUE(command.execute());
    ASSERT_TRUE(command.undo());
    // The row removed by the first run is erased and two new rows are put in, so the target has no
    // lone row when the redo runs.
    target->erase(0, 1);
    target->insertSequence(Marl::NASequence::create("GG"), 0, true);
    target->insertSequence(Marl::NASequence::create("CC"), 1, true);
    std::string const before = alignmentState(*target);

    ASSERT_TRUE(command.execute());
    // Nothing was removed: the two rows plus the one appended.
    EXPECT_EQ(3u, target->size());
    ASSERT_TRUE(command.undo());
    // Undo must take away only the added row; bringing back the erased "AC" row would break this
    // equality.
    EXPECT_EQ(before, alignmentState(*target));
}

TEST(AlignAddAlignment, MoleculesMustBeCompatible)
{
    auto build = [](char const* kinds) {
        AlignmentPtr const alignment = Alignment::create();
        for (char const* kind = kinds; *kind; ++kind) {
            SequencePtr sequence;
            switch (*kind) {
            case 'd': sequence = Marl::NASequence::create("AC"); break;
            case 'r': sequence = Marl::NASequence::create("AC", Marl::kMoleculeRNA); break;
            case '0': sequence = Marl::NASequence::create("AC", Marl::kMoleculeNone); break;
            default: sequence = Marl::AASequence::create("MK"); break;
            }
            alignment->insertSequence(sequence, alignment->size(), false);
        }
        return alignment;
    };
    struct Case {
        char const* source;   // d DNA, r RNA, 0 nucleic of unset molecule, p protein
        char const* target;
        bool accepted;
    };
    // DNA, RNA and unset nucleic rows go together, and protein goes only with protein; an empty
    // side, or protein and nucleic rows mixed in either alignment, makes execute refuse.
    Case const cases[] = {
        {"d", "r", true},   {"r", "d", true},  {"d", "0", true},  {"dr", "d", true}, {"p", "p", true},
        {"p", "d", false},  {"d", "p", false}, {"", "d", false},  {"d", "", false},  {"dp", "d", false},
        {"dp", "dp", false}, {"p", "pd", false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string("source '") + c.source + "', target '" + c.target + "'");
        AlignmentPtr const target = build(c.target);
        std::string const before = alignmentState(*target);
        AlignAddAlignment command(target->getDescriptor(), build(c.source), -1, true);
        EXPECT_EQ(c.accepted, command.execute());
        if (!c.accepted) {
            // Every command here passes true as the final flag, so single-row targets such as "d"
            // would otherwise have lost their row.
            EXPECT_EQ(before, alignmentState(*target)) << "a refusal comes before the lone row goes";
        }
    }
    // A null source alignment is refused.
    EXPECT_FALSE(AlignAddAlignment(build("d")->getDescriptor(), AlignmentPtr(), -1, false).execute());
}

struct Row {
    char const* defline;   // id, then an optional description after a space
    char const* text;
    bool excluded;
};

// The whole line goes to parseDefline, and only the text after the first space becomes the
// description.
AlignmentPtr alignmentOf(std::vector<Row> const& rows)
{
    std::vector<std::string> texts;
    for (Row const& row : rows)
        texts.push_back(row.text);
    AlignmentPtr const alignment = makeAlignment(texts);
    for (unsigned r = 0; r < rows.size(); ++r) {
        SequencePtr const sequence = alignment->getSequence(r);
        std::string const defline = rows[r].defline;
        std::size_t const space = defline.find(' ');
        sequence->seqId.parseDefline(defline);
        if (space != std::string::npos)
            sequence->setDesc(defline.substr(space + 1));
        sequence->excluded = rows[r].excluded;
    }
    return alignment;
}

TEST(AlignApplyAlignment, GivesSharedRowsTheSourceGappingAndUndoesExactly)
{
    struct Case {
        char const* label;
        std::vector<Row> target, source;
        std::vector<std::string> textsAfter;
    };
    // Rows are paired by definition line ignoring case, and a source row is used only if its
    // residues equal the target's ignoring case; the first such non-excluded source row wins. The
    // target keeps its own residue codes and takes only the gapping, excluded target rows stay as
    // they are, and every other row is padded with gaps to the new width, so "GGCC-" becomes
    // "GGCC--". A row without residues pairs with an all-gap source row.
    Case const cases[] = {
        {"definition lines differing in case",
         {{"gb|A1 first", "AC-GT", false}, {"gb|B1", "GGCC-", false}, {"gb|C1", "TTTT-", false}},
         {{"x", "A", false}, {"GB|a1 FIRST", "A--CGT", false}},
         {"A--CGT", "GGCC--", "TTTT--"}},
        {"residues differing in case", {{"gb|A1", "ACGT", false}}, {{"gb|A1", "a-cg-t", false}}, {"A-CG-T"}},
        {"the first of two source rows",
         {{"gb|A1", "ACGT", false}},
         {{"gb|A1", "AC--GT", false}, {"gb|A1", "A-C-GT", false}},
         {"AC--GT"}},
        {"a source row before it with the same definition line and length",
         {{"gb|A1", "ACGT", false}},
         {{"gb|A1", "ACG--A", false}, {"gb|A1", "A--CGT", false}},
         {"A--CGT"}},
        {"an excluded source row", {{"gb|A1", "ACGT", false}}, {{"gb|A1", "AC--GT", true}, {"gb|A1", "A-C-GT", false}},
         {"A-C-GT"}},
        {"an excluded target row", {{"gb|A1", "ACGT", true}, {"gb|B1", "GG", false}},
         {{"gb|A1", "AC--GT", false}, {"gb|B1", "G-G", false}},
         {"ACGT", "G-G-"}},
        {"same definition line, other residues", {{"gb|A1", "ACGT", false}, {"gb|B1", "GG", false}},
         {{"gb|A1", "AC--GA", false}, {"gb|B1", "-GG", false}},
         {"ACGT", "-GG-"}},
        {"a row without residues", {{"gb|E", "", false}, {"gb|A1", "AC", false}}, {{"gb|E", "---", false}},
         {"--", "AC"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.label);
        AlignmentPtr const target = alignmentOf(c.target);
        // A selection on row 0 is part of the state that each undo must restore.
        target->addSelection(0, 2, 0, true, boost::any());
        std::string const before = alignmentState(*target);
        AlignmentSignals signals(*target);

        AlignApplyAlignment command(target->getDescriptor(), alignmentOf(c.source));
        ASSERT_TRUE(command.execute());
        EXPECT_EQ(c.textsAfter, rowTexts(*target));
        std::string const executed = alignmentState(*target);
        ASSERT_TRUE(command.undo());
        EXPECT_EQ(before, alignmentState(*target));
        ASSERT_TRUE(command.execute());
        EXPECT_EQ(executed, alignmentState(*target)) << "redo";
        // Execute, undo and redo each notify once.
        EXPECT_EQ(3, signals.alignmentChanged());
    }
}

TEST(AlignApplyAlignment, WithNoSharedRowItExecutesButCannotBeUndone)
{
    AlignmentPtr const target = alignmentOf({{"gb|A1", "AC-GT", false}, {"gb|B1", "GG", false}});
    AlignApplyAlignment command(target->getDescriptor(), alignmentOf({{"gb|Z9", "AC--GT", false}}));
    ASSERT_TRUE(command.execute());
    // With no row paired the gapping stays as it was, but the rows are still padded to the widest,
    // so "GG" becomes "GG---".
    EXPECT_EQ((std::vector<std::string>{"AC-GT", "GG---"}), rowTexts(*target)) << "the sync still runs";
    // No pairing changed anything, so undo returns false although canUndo still answers true.
    EXPECT_FALSE(command.undo());
    EXPECT_TRUE(command.canUndo());
    EXPECT_FALSE(AlignApplyAlignment(target->getDescriptor(), AlignmentPtr()).execute());
}

} // namespace
} // namespace marltest
