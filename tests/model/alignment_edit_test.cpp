// SPDX-License-Identifier: BSD-3-Clause
#include "support/alignment_target.h"

#include <marl/model/alignment.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace marltest {
namespace {

using Marl::Alignment;
using Marl::Selection;

// Default-constructed value passed as the source argument of every selection call in this file.
boost::any const kNoSource;

// The own selections of every member, one text per row.
std::vector<std::string> ownSelections(Alignment const& alignment)
{
    std::vector<std::string> texts;
    // Rows are visited in alignment order, so index 0 of the result is the first row, the only row
    // the gap-edit cases build.
    for (unsigned row = 0; row < alignment.size(); ++row)
        texts.push_back(selectionText(alignment.getSequence(row)->selection));
    return texts;
}

// Adds each entry in turn. The true flag refreshes the rows' own selections on each call, so
// ownSelections reads them current afterwards.
void select(Alignment& alignment, std::vector<Selection::Entry> const& entries)
{
    for (Selection::Entry const& entry : entries)
        alignment.addSelection(entry.start, entry.length, entry.row, true, kNoSource);
}

// One row with a selection, a gap edit, and what it returns and leaves.
struct GapEditCase {
    char const* label;
    char const* before;
    // Entries are written as {row, start, length} in alignment columns, the same order
    // selectionText prints them, so {0, 2, 2} covers columns 2 and 3 of row 0.
    std::vector<Selection::Entry> entries;
    // Runs the edit on the one-row alignment and returns the gap count it reports, which is
    // compared with returned.
    std::function<unsigned(Alignment&)> edit;
    // Expected count of gaps inserted or removed: 0 when there is no run in front, the count is 0
    // or the row is missing.
    unsigned returned;
    char const* after;
    // selectionAfter is the alignment's column selection, while ownSelectionAfter is the row's
    // projection onto residue indexes, so "(0,2,2)" there names residues 2 and 3.
    char const* selectionAfter;
    char const* ownSelectionAfter;
};

// gtest prints a parameter through this, so a failing case is named by its label.
std::ostream& operator<<(std::ostream& out, GapEditCase const& c) { return out << c.label; }

class GapEdit : public testing::TestWithParam<GapEditCase> {};

TEST_P(GapEdit, ChangesTheRowAndItsSelection)
{
    GapEditCase const& c = GetParam();
    // Only the first row is read back, by index 0, in the checks below.
    boost::shared_ptr<Alignment> const alignment = makeAlignment({c.before});
    select(*alignment, c.entries);
    // The edit runs exactly once, inside EXPECT_EQ, so the row and selection checks after it see
    // its effect.
    EXPECT_EQ(c.returned, c.edit(*alignment));
    EXPECT_EQ(c.after, rowTexts(*alignment)[0]);
    EXPECT_EQ(c.selectionAfter, selectionText(alignment->selection));
    EXPECT_EQ(c.ownSelectionAfter, ownSelections(*alignment)[0]);
}

// For insertGap and removeGap the first argument is a residue index: gaps go in or come out in
// front of that residue, and an index past the last residue means the trailing run, so AC- with
// insertGap(9, 2) becomes AC---. The AtColumn forms take a column and act at the end of a run it
// falls in: removing 2 at column 1 of A---CG takes columns 2 and 3, so the entry over columns 3
// and 4 keeps only C, now at column 2, giving (0,2,1).
INSTANTIATE_TEST_SUITE_P(
    Cases, GapEdit,
    testing::Values(
        GapEditCase{"insert before a residue", "ACGT", {}, [](Alignment& a) { return a.insertGap(2, 2, 0); }, 2, "AC--GT", "", ""},
        GapEditCase{"insert joins the run in front", "AC-GT", {}, [](Alignment& a) { return a.insertGap(2, 1, 0); }, 1, "AC--GT", "", ""},
        GapEditCase{"insert past the last residue trails", "AC-", {}, [](Alignment& a) { return a.insertGap(9, 2, 0); }, 2, "AC---", "", ""},
        GapEditCase{"insert at an entry's start grows it", "ACGT", {{0, 2, 2}}, [](Alignment& a) { return a.insertGap(2, 2, 0); },
                    2, "AC--GT", "(0,2,4)", "(0,2,2)"},
        GapEditCase{"insert shifts a later entry", "ACGT", {{0, 3, 1}}, [](Alignment& a) { return a.insertGap(1, 2, 0); },
                    2, "A--CGT", "(0,5,1)", "(0,3,1)"},
        GapEditCase{"insert on a missing row", "ACGT", {}, [](Alignment& a) { return a.insertGap(0, 2, 1); }, 0, "ACGT", "", ""},
        GapEditCase{"remove the run in front", "AC--GT", {}, [](Alignment& a) { return a.removeGap(2, 2, 0); }, 2, "ACGT", "", ""},
        GapEditCase{"remove clamps the count", "AC--GT", {}, [](Alignment& a) { return a.removeGap(2, 5, 0); }, 2, "ACGT", "", ""},
        GapEditCase{"remove where no run stands", "AC--GT", {}, [](Alignment& a) { return a.removeGap(1, 2, 0); }, 0, "AC--GT", "", ""},
        GapEditCase{"remove of count 0", "AC--GT", {}, [](Alignment& a) { return a.removeGap(2, 0, 0); }, 0, "AC--GT", "", ""},
        GapEditCase{"remove trailing gaps past the end", "AC---", {}, [](Alignment& a) { return a.removeGap(7, 2, 0); }, 2, "AC-", "", ""},
        GapEditCase{"remove shrinks an entry over the run", "AC--GT", {{0, 1, 4}}, [](Alignment& a) { return a.removeGap(2, 2, 0); },
                    2, "ACGT", "(0,1,2)", "(0,1,2)"},
        GapEditCase{"remove drops an entry inside the run", "A---C", {{0, 2, 1}}, [](Alignment& a) { return a.removeGap(1, 3, 0); },
                    3, "AC", "", ""},
        GapEditCase{"insert at a column inside a run goes at its end", "A--CG", {{0, 2, 2}},
                    [](Alignment& a) { return a.insertGapAtColumn(1, 2, 0); }, 2, "A----CG", "(0,2,4)", "(0,1,1)"},
        GapEditCase{"insert at a residue column shifts it", "AC-G", {{0, 1, 3}},
                    [](Alignment& a) { return a.insertGapAtColumn(1, 1, 0); }, 1, "A-C-G", "(0,1,4)", "(0,1,2)"},
        GapEditCase{"insert at a column past the end trails", "AC", {}, [](Alignment& a) { return a.insertGapAtColumn(7, 2, 0); },
                    2, "AC--", "", ""},
        GapEditCase{"remove at a column inside a run takes its last gaps", "A---CG", {{0, 3, 2}},
                    [](Alignment& a) { return a.removeGapAtColumn(1, 2, 0); }, 2, "A-CG", "(0,2,1)", "(0,1,1)"},
        GapEditCase{"remove at a residue without a run in front", "A-CG", {}, [](Alignment& a) { return a.removeGapAtColumn(3, 1, 0); },
                    0, "A-CG", "", ""},
        GapEditCase{"remove at a column on a missing row", "A-CG", {}, [](Alignment& a) { return a.removeGapAtColumn(1, 1, 2); },
                    0, "A-CG", "", ""}));

// One row, a column edit, and the row and selection it leaves; undo must restore all.
struct ColumnEditCase {
    char const* label;
    char const* before;
    std::vector<Selection::Entry> entries;
    // Returns the undo token; a null token stops the test before any other check.
    std::function<boost::shared_ptr<Alignment::Delta>(Alignment&)> edit;
    char const* after;
    // The sequence's residue string: gaps never appear in it and letters keep their case, as in
    // ACGTa.
    char const* residuesAfter;
    char const* selectionAfter;
};

std::ostream& operator<<(std::ostream& out, ColumnEditCase const& c) { return out << c.label; }

class ColumnEdit : public testing::TestWithParam<ColumnEditCase> {};

TEST_P(ColumnEdit, ChangesTheRowAndUndoRestoresIt)
{
    ColumnEditCase const& c = GetParam();
    // The second row G-G is checked after the edit to show that a column edit on row 0 leaves
    // other rows alone.
    boost::shared_ptr<Alignment> const alignment = makeAlignment({c.before, "G-G"});
    select(*alignment, c.entries);
    // alignmentState captures rows and selection together, so undo is checked against all of it.
    std::string const before = alignmentState(*alignment);

    boost::shared_ptr<Alignment::Delta> const delta = c.edit(*alignment);
    ASSERT_NE(nullptr, delta);
    EXPECT_EQ(c.after, rowTexts(*alignment)[0]);
    EXPECT_EQ(c.residuesAfter, alignment->getSequence(0)->getSequenceData());
    EXPECT_EQ(c.selectionAfter, selectionText(alignment->selection));
    EXPECT_EQ("G-G", rowTexts(*alignment)[1]);

    alignment->undo(*delta);
    EXPECT_EQ(before, alignmentState(*alignment));
    EXPECT_TRUE(delta->isUndone());
    // A later edit between the two undos makes any change by the second undo visible.
    alignment->insertGap(0, 1, 0);
    std::string const later = alignmentState(*alignment);
    // A token already undone is not applied again: the state stays as the later edit left it, and
    // no exception is thrown.
    alignment->undo(*delta);
    EXPECT_EQ(later, alignmentState(*alignment));
}

// cut(column, count, row) removes columns. Cutting columns 1 to 3 of ACGTAC drops CGT, so the
// entry over columns 0 and 1 keeps only column 0, and the entry over 3 to 5 loses column 3 and
// slides to (0,1,2). insert(column, text, row) treats '-' and '.' as gaps, skips '/', spaces and
// control bytes, and appends when the column is at or past the length.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnEdit,
    testing::Values(
        ColumnEditCase{"cut residues and gaps", "A-CG-T", {}, [](Alignment& a) { return a.cut(1, 3, 0); }, "A-T", "AT", ""},
        ColumnEditCase{"cut merges the runs it joins", "A--C--G", {}, [](Alignment& a) { return a.cut(2, 2, 0); }, "A---G", "AG", ""},
        ColumnEditCase{"cut clamps to the row", "AC-GT", {}, [](Alignment& a) { return a.cut(4, 10, 0); }, "AC-G", "ACG", ""},
        ColumnEditCase{"cut adjusts the selection", "ACGTAC", {{0, 0, 2}, {0, 3, 3}}, [](Alignment& a) { return a.cut(1, 3, 0); },
                       "AAC", "AAC", "(0,0,1) (0,1,2)"},
        ColumnEditCase{"cut of a missing row is a no-op", "ACG", {}, [](Alignment& a) { return a.cut(0, 2, 7); }, "ACG", "ACG", ""},
        ColumnEditCase{"cut of nothing is a no-op", "ACG", {}, [](Alignment& a) { return a.cut(3, 2, 0); }, "ACG", "ACG", ""},
        ColumnEditCase{"insert splits a gap run", "AC--GT", {}, [](Alignment& a) { return a.insert(3, "TT", 0); }, "AC-TT-GT", "ACTTGT", ""},
        ColumnEditCase{"insert at the length appends", "AC--GT", {}, [](Alignment& a) { return a.insert(6, "-a", 0); }, "AC--GT-a", "ACGTa", ""},
        ColumnEditCase{"insert past the length appends", "AC", {}, [](Alignment& a) { return a.insert(50, "G", 0); }, "ACG", "ACG", ""},
        ColumnEditCase{"insert skips breaks, spaces and controls", "AC", {}, [](Alignment& a) { return a.insert(1, "g/ t\t.\x7f", 0); },
                       "Agt-C", "AgtC", ""},
        ColumnEditCase{"insert grows an entry starting there", "ACGT", {{0, 2, 1}, {0, 3, 1}}, [](Alignment& a) { return a.insert(2, "AA", 0); },
                       "ACAAGT", "ACAAGT", "(0,2,3) (0,5,1)"},
        ColumnEditCase{"insert of nothing is a no-op", "ACG", {}, [](Alignment& a) { return a.insert(1, " /\n", 0); }, "ACG", "ACG", ""},
        ColumnEditCase{"insert on a missing row is a no-op", "ACG", {}, [](Alignment& a) { return a.insert(1, "A", 4); }, "ACG", "ACG", ""}));

TEST(AlignmentUndo, TokenOfAnotherAlignmentThrowsWithNoChange)
{
    boost::shared_ptr<Alignment> const first = makeAlignment({"ACGT"});
    boost::shared_ptr<Alignment> const second = makeAlignment({"ACGT"});
    boost::shared_ptr<Alignment::Delta> const foreign = first->cut(0, 2, 0);
    // A cut of count 0 still yields a token, so the checks cover no-op tokens too.
    boost::shared_ptr<Alignment::Delta> const noOp = first->cut(0, 0, 0);
    std::string const state = alignmentState(*second);
    // Any token, even a no-op one, belongs to the alignment that made it; another alignment
    // rejects it with invalid_argument.
    EXPECT_THROW(second->undo(*foreign), std::invalid_argument);
    EXPECT_THROW(second->undo(*noOp), std::invalid_argument);
    EXPECT_EQ(state, alignmentState(*second));
    EXPECT_FALSE(foreign->isUndone());
}

TEST(AlignmentUndo, StaleTokensThrowAndTokensUndoneLastToFirstPass)
{
    // Only the most recent live token can be undone; each earlier one throws until every token
    // after it has been undone, last to first.
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"AC-GT", "TT"});
    std::string const original = alignmentState(*alignment);
    boost::shared_ptr<Alignment::Delta> const cut = alignment->cut(0, 2, 0);
    boost::shared_ptr<Alignment::Delta> const inserted = alignment->insert(1, "CCC", 0);
    boost::shared_ptr<Alignment::Delta> const moved = alignment->move(0, 1);
    // cut with one unsigned argument removes a whole row rather than columns.
    boost::shared_ptr<Alignment::Delta> const removed = alignment->cut(1u);
    std::string const edited = alignmentState(*alignment);

    EXPECT_THROW(alignment->undo(*cut), std::invalid_argument);       // the row is gone
    EXPECT_THROW(alignment->undo(*inserted), std::invalid_argument);
    EXPECT_THROW(alignment->undo(*moved), std::invalid_argument);
    // The rejected undos leave the alignment exactly as the edits left it.
    EXPECT_EQ(edited, alignmentState(*alignment));

    alignment->undo(*removed);
    EXPECT_THROW(alignment->undo(*cut), std::invalid_argument);       // residue count differs
    // Undone in reverse order of the edits, each token applies and the original state returns.
    alignment->undo(*moved);
    alignment->undo(*inserted);
    alignment->undo(*cut);
    EXPECT_EQ(original, alignmentState(*alignment));
}

TEST(AlignmentUndo, RowCutTokenThrowsWhenTheSequenceIsBack)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"AC", "GT"});
    boost::shared_ptr<Marl::Sequence> const sequence = alignment->getSequence(0);
    boost::shared_ptr<Alignment::Delta> const removed = alignment->cut(0u);
    // Once the same sequence object is back in the alignment, undoing the row cut throws and
    // changes nothing.
    alignment->insertSequence(sequence, 1, false);
    std::string const state = alignmentState(*alignment);
    EXPECT_THROW(alignment->undo(*removed), std::invalid_argument);
    EXPECT_EQ(state, alignmentState(*alignment));
}

TEST(AlignmentUndo, InsertTokenThrowsWhenACopyIsGone)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"AC"});
    // insert(*alignment, 0) inserts the alignment's own row at row 0, giving two rows; erasing one
    // of them leaves the token unable to undo.
    boost::shared_ptr<Alignment::Delta> const inserted = alignment->insert(*alignment, 0);
    ASSERT_EQ(2u, alignment->size());
    alignment->erase(0, 1);
    std::string const state = alignmentState(*alignment);
    EXPECT_THROW(alignment->undo(*inserted), std::invalid_argument);
    EXPECT_EQ(state, alignmentState(*alignment));
}

TEST(AlignmentEdit, InsertOrReplaceBeyondTheMaximumLengthThrowsBeforeAnyChange)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"AC"});
    alignment->addSelection(0, 1, 0, true, kNoSource);
    // The huge gap count is clamped so the row reaches kMaxTotalLength columns: with 2 residues,
    // kMaxTotalLength - 2 gaps go in.
    EXPECT_EQ(Marl::SeqAlign::kMaxTotalLength - 2, alignment->insertGap(2, 0xFFFFFFFFu, 0));
    // At full length a three-residue insert throws length_error, and the residues, length and
    // selection checked below stay as they were.
    EXPECT_THROW(alignment->insert(0, "AAA", 0), std::length_error);
    EXPECT_EQ("AC", alignment->getSequence(0)->getSequenceData());
    EXPECT_EQ(Marl::SeqAlign::kMaxTotalLength, alignment->getTotalLength(0));
    EXPECT_EQ("(0,0,1)", selectionText(alignment->selection));
    // Text with nothing to insert yields a kNoOp token rather than a throw, even at the maximum
    // length.
    EXPECT_EQ(Alignment::Delta::kNoOp, alignment->insert(0, " ", 0)->getKind());

    // A replacement that would outgrow the row refuses before its cut, and one that takes as
    // many columns as it gives fits.
    EXPECT_THROW(alignment->replace(0, 1, "GGG", 0), std::length_error);
    EXPECT_EQ("AC", alignment->getSequence(0)->getSequenceData());
    EXPECT_EQ("(0,0,1)", selectionText(alignment->selection));
    // One column out and one in keeps the row at its maximum length, which the check after the
    // undo confirms.
    boost::shared_ptr<Alignment::Delta> const replaced = alignment->replace(0, 1, "G", 0);
    EXPECT_EQ("GC", alignment->getSequence(0)->getSequenceData());
    alignment->undo(*replaced);
    EXPECT_EQ("AC", alignment->getSequence(0)->getSequenceData());
    EXPECT_EQ(Marl::SeqAlign::kMaxTotalLength, alignment->getTotalLength(0));
}

} // namespace
} // namespace marltest
