// SPDX-License-Identifier: BSD-3-Clause
#include "support/alignment_target.h"

#include <marl/model/alignment.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace marltest {
namespace {

using Marl::Alignment;
using Marl::FixedBlock;

// Empty value passed as the last argument of every addSelection call below.
boost::any const kNoSource;

// Joins the parts with one space between each and none at either end, so {"AC-", "G-T"} gives "AC-
// G-T" and an empty list gives an empty string.
std::string joined(std::vector<std::string> const& parts)
{
    std::string text;
    for (std::string const& part : parts)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

// Row names from top to bottom in the same space-separated form; fourRows() gives "row0 row1 row2
// row3", the text the unchanged cases expect.
std::string names(Alignment const& alignment)
{
    std::vector<std::string> parts;
    for (unsigned row = 0; row < alignment.size(); ++row)
        parts.push_back(alignment.getSequence(row)->name);
    return joined(parts);
}

// Four rows, an entry on each, a block on row 0 alone, one on rows 1-2, one spanning all and
// one on row 3 alone.
boost::shared_ptr<Alignment> fourRows()
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"AC-", "G-T", "-TT", "CCA"});
    // addSelection takes start, length and row in that order, so these four calls give (0,0,1)
    // (1,1,2) (2,0,3) (3,2,1) in selectionText's (row,start,length) form, which is the text the
    // move-onto-itself case expects.
    alignment->addSelection(0, 1, 0, true, kNoSource);
    alignment->addSelection(1, 2, 1, true, kNoSource);
    alignment->addSelection(0, 3, 2, true, kNoSource);
    alignment->addSelection(2, 1, 3, true, kNoSource);
    // Each FixedBlock lists first column, last column, first row and last row, matching
    // fixedBlockText's output: {0, 2, 1, 2} prints as "[0-2 x 1-2]".
    alignment->setFixedBlocks({FixedBlock{0, 1, 0, 0}, FixedBlock{0, 2, 1, 2}, FixedBlock{1, 1, 0, 3}, FixedBlock{2, 2, 3, 3}});
    return alignment;
}

boost::shared_ptr<Alignment> sourceRows()
{
    // Two rows of different widths with names of their own, so the insert cases can tell them
    // apart from fourRows()'s rows.
    boost::shared_ptr<Alignment> const source = makeAlignment({"TTT", "-A"});
    source->getSequence(0)->setName("src0");
    source->getSequence(1)->setName("src1");
    // insert leaves the source's entry and block behind: the insert case expects no entry or block
    // on the inserted rows src0 and src1.
    source->addSelection(0, 1, 0, true, kNoSource);
    source->setFixedBlocks({FixedBlock{0, 0, 0, 1}});
    return source;
}

// A row edit on fourRows(); a null token means the edit has none.
struct RowEditCase {
    char const* label;
    // Called on a fresh fourRows() alignment; the test passes its return value to undo.
    std::function<boost::shared_ptr<Alignment::Delta>(Alignment&)> edit;
    // Expected names, row texts, selection and fixed blocks just after the edit, each in the
    // space-separated form that names(), joined(), selectionText and fixedBlockText produce.
    char const* namesAfter;
    char const* textsAfter;
    char const* selectionAfter;
    char const* blocksAfter;
};

// gtest prints a parameter through this operator, so a failing case is reported by its label.
std::ostream& operator<<(std::ostream& out, RowEditCase const& c) { return out << c.label; }

class RowEdit : public testing::TestWithParam<RowEditCase> {};

TEST_P(RowEdit, CarriesEntriesAndBlocksWithTheirRows)
{
    RowEditCase const& c = GetParam();
    boost::shared_ptr<Alignment> const alignment = fourRows();
    // Taken before the edit so that the undo at the end can be checked against the whole starting
    // state.
    std::string const before = alignmentState(*alignment);

    boost::shared_ptr<Alignment::Delta> const delta = c.edit(*alignment);
    EXPECT_EQ(c.namesAfter, names(*alignment));
    EXPECT_EQ(c.textsAfter, joined(rowTexts(*alignment)));
    EXPECT_EQ(c.selectionAfter, selectionText(alignment->selection));
    EXPECT_EQ(c.blocksAfter, fixedBlockText(alignment->fixedBlocks));
    // The alignment's selection and each row's own sequence selection must agree after the edit: a
    // row has an entry somewhere in columns 0-8, wider than any row here, exactly when its
    // sequence's selection is non-empty.
    for (unsigned row = 0; row < alignment->size(); ++row)
        EXPECT_EQ(alignment->isSelected(0, 9, row), !alignment->getSequence(row)->selection.empty()) << row;
    // Only edits that return a token are undone, so the erase and insertSequence cases skip this
    // check.
    if (delta) {
        alignment->undo(*delta);
        EXPECT_EQ(before, alignmentState(*alignment));
    }
}

// Across the expectations, a fixed block keeps its height and moves by the rows cut above its
// first row, or inserted at or above it. Cutting row 1 takes [2-2 x 3-3] to [2-2 x 2-2] but leaves
// [0-2 x 1-2] and the all-rows [1-1 x 0-3] alone. Inserting two rows at row 1 takes [0-2 x 1-2] to
// [0-2 x 3-4]. Entries of removed rows disappear, and later entries move with their rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowEdit,
    testing::Values(
        RowEditCase{"cut a row", [](Alignment& a) { return a.cut(1u); }, "row0 row2 row3", "AC- -TT CCA",
                    "(0,0,1) (1,0,3) (2,2,1)", "[0-1 x 0-0] [0-2 x 1-2] [1-1 x 0-3] [2-2 x 2-2]"},
        RowEditCase{"cut rows listed in any order, twice or missing",
                    [](Alignment& a) { return a.cut(std::vector<unsigned>{3, 1, 9, 1}); }, "row0 row2", "AC- -TT",
                    "(0,0,1) (1,0,3)", "[0-1 x 0-0] [0-2 x 1-2] [1-1 x 0-3] [2-2 x 2-2]"},
        RowEditCase{"cut every row", [](Alignment& a) { return a.cut(std::vector<unsigned>{2, 0, 3, 1}); }, "", "", "",
                    "[0-1 x 0-0] [0-2 x 0-1] [1-1 x 0-3] [2-2 x 0-0]"},
        RowEditCase{"move a row down", [](Alignment& a) { return a.move(0, 2); }, "row1 row2 row0 row3", "G-T -TT AC- CCA",
                    "(0,1,2) (1,0,3) (2,0,1) (3,2,1)", "[0-1 x 2-2] [0-2 x 0-1] [1-1 x 0-3] [2-2 x 3-3]"},
        RowEditCase{"move a row up", [](Alignment& a) { return a.move(3, 1); }, "row0 row3 row1 row2", "AC- CCA G-T -TT",
                    "(0,0,1) (1,2,1) (2,1,2) (3,0,3)", "[0-1 x 0-0] [0-2 x 2-3] [1-1 x 0-3] [2-2 x 1-1]"},
        RowEditCase{"move a row onto itself", [](Alignment& a) { return a.move(2, 2); }, "row0 row1 row2 row3",
                    "AC- G-T -TT CCA", "(0,0,1) (1,1,2) (2,0,3) (3,2,1)",
                    "[0-1 x 0-0] [0-2 x 1-2] [1-1 x 0-3] [2-2 x 3-3]"},
        RowEditCase{"insert another alignment's rows", [](Alignment& a) { return a.insert(*sourceRows(), 1); },
                    "row0 src0 src1 row1 row2 row3", "AC- TTT -A G-T -TT CCA", "(0,0,1) (3,1,2) (4,0,3) (5,2,1)",
                    "[0-1 x 0-0] [0-2 x 3-4] [1-1 x 0-3] [2-2 x 5-5]"},
        RowEditCase{"insert the alignment's own rows past the end", [](Alignment& a) { return a.insert(a, 99); },
                    "row0 row1 row2 row3 row0 row1 row2 row3", "AC- G-T -TT CCA AC- G-T -TT CCA",
                    "(0,0,1) (1,1,2) (2,0,3) (3,2,1)", "[0-1 x 0-0] [0-2 x 1-2] [1-1 x 0-3] [2-2 x 3-3]"},
        RowEditCase{"erase rows",
                    [](Alignment& a) {
                        // Rows 1 and 2 go, and row3's entry moves from row 3 to row 1.
                        a.erase(1, 2);
                        return boost::shared_ptr<Alignment::Delta>();
                    },
                    "row0 row3", "AC- CCA", "(0,0,1) (1,2,1)", "[0-1 x 0-0] [0-2 x 1-2] [1-1 x 0-3] [2-2 x 1-1]"},
        RowEditCase{"erase clamps the count",
                    [](Alignment& a) {
                        // A count running past the last row stops there: starting at row 2, only
                        // rows 2 and 3 go.
                        a.erase(2, 99);
                        return boost::shared_ptr<Alignment::Delta>();
                    },
                    "row0 row1", "AC- G-T", "(0,0,1) (1,1,2)", "[0-1 x 0-0] [0-2 x 1-2] [1-1 x 0-3] [2-2 x 2-2]"},
        RowEditCase{"insert a padded sequence",
                    [](Alignment& a) {
                        boost::shared_ptr<Marl::NASequence> const added = Marl::NASequence::create("GG");
                        added->setName("new");
                        // With true, the two-residue row is padded to the alignment's three
                        // columns, as the expected "GG-" shows; rows from 1 on move down one.
                        a.insertSequence(added, 1, true);
                        return boost::shared_ptr<Alignment::Delta>();
                    },
                    "row0 new row1 row2 row3", "AC- GG- G-T -TT CCA", "(0,0,1) (2,1,2) (3,0,3) (4,2,1)",
                    "[0-1 x 0-0] [0-2 x 2-3] [1-1 x 0-3] [2-2 x 4-4]"}));

TEST(AlignmentRows, MissingRowsThrowOrAreIgnoredWithNoChange)
{
    boost::shared_ptr<Alignment> const alignment = fourRows();
    std::string const state = alignmentState(*alignment);
    // The single-row forms throw for a row past the end; with four rows, row 4 does not exist.
    EXPECT_THROW(alignment->cut(4u), std::out_of_range);
    EXPECT_THROW(alignment->move(4, 0), std::out_of_range);
    EXPECT_THROW(alignment->move(0, 4), std::out_of_range);
    // The list form gives a kNoOp token instead when no listed row exists or the list is empty.
    EXPECT_EQ(Alignment::Delta::kNoOp, alignment->cut(std::vector<unsigned>{4, 7})->getKind());
    EXPECT_EQ(Alignment::Delta::kNoOp, alignment->cut(std::vector<unsigned>())->getKind());
    // Erasing from a missing row and erasing zero rows both do nothing.
    alignment->erase(4, 1);
    alignment->erase(0, 0);
    // Neither a null sequence nor a sequence already in the alignment (row 2's) is inserted.
    alignment->insertSequence(boost::shared_ptr<Marl::Sequence>(), 0, false);
    alignment->insertSequence(alignment->getSequence(2), 0, false);
    // Inserting an alignment with no rows gives a kNoOp token.
    EXPECT_EQ(Alignment::Delta::kNoOp, alignment->insert(*Alignment::create(), 0)->getKind());
    // None of the calls above changed the state.
    EXPECT_EQ(state, alignmentState(*alignment));
}

TEST(AlignmentRows, RemovedSequencesLoseTheirOwnSelection)
{
    boost::shared_ptr<Alignment> const alignment = fourRows();
    boost::shared_ptr<Marl::Sequence> const second = alignment->getSequence(1);
    boost::shared_ptr<Marl::Sequence> const third = alignment->getSequence(2);
    ASSERT_FALSE(second->selection.empty());
    boost::shared_ptr<Alignment::Delta> const delta = alignment->cut(1u);
    // After the cut, row 1 holds the third sequence, so this erase removes that sequence.
    alignment->erase(1, 1);
    // Removal by cut and removal by erase both clear the removed sequence's own selection.
    EXPECT_TRUE(second->selection.empty());
    EXPECT_TRUE(third->selection.empty());
    // Undoing the cut gives the second sequence its own selection back.
    alignment->undo(*delta);
    EXPECT_EQ("(0,1,1)", selectionText(second->selection));
}

TEST(AlignmentRows, CuttingManyRowsAtOnceMatchesCuttingThemOneByOne)
{
    std::vector<std::vector<unsigned> > const rowSets = {{0}, {1, 2}, {0, 3}, {3, 2, 1}, {0, 1, 2, 3}};
    for (std::vector<unsigned> const& rows : rowSets) {
        boost::shared_ptr<Alignment> const together = fourRows();
        boost::shared_ptr<Alignment> const oneByOne = fourRows();
        std::vector<boost::shared_ptr<Marl::Sequence> > const sequences = {together->getSequence(0), together->getSequence(1),
                                                                           together->getSequence(2), together->getSequence(3)};
        std::string const before = alignmentState(*together);
        together->insertionRow = 3;
        oneByOne->insertionRow = 3;
        boost::shared_ptr<Alignment::Delta> const delta = together->cut(rows);
        // Cutting from the highest row down keeps the lower row numbers valid as rows go: {0, 3}
        // cuts row 3 first, then row 0.
        std::vector<unsigned> descending = rows;
        std::sort(descending.rbegin(), descending.rend());
        for (unsigned const row : descending)
            oneByOne->cut(row);
        EXPECT_EQ(alignmentState(*oneByOne), alignmentState(*together)) << rows.size();

        // Set to kAppend before the undo so that the check against before does not depend on the 3
        // set above.
        together->insertionRow = Alignment::kAppend;
        together->undo(*delta);
        EXPECT_EQ(before, alignmentState(*together)) << rows.size();
        // The undo puts back the same sequence objects, not copies, in their old rows.
        for (unsigned row = 0; row < 4; ++row)
            EXPECT_EQ(sequences[row], together->getSequence(row)) << row;
    }
}

TEST(AlignmentRows, UndoingACutOfManyRowsPutsThemBackAmongLaterChanges)
{
    boost::shared_ptr<Alignment> const alignment = fourRows();
    boost::shared_ptr<Marl::Sequence> const first = alignment->getSequence(0);
    boost::shared_ptr<Alignment::Delta> const delta = alignment->cut(std::vector<unsigned>{0, 2, 3});
    alignment->erase(0, 1);   // only row1 was left
    first->residues.pop_back();   // the row's residues changed meanwhile: the segment follows
    // The undo restores rows 0, 2 and 3 even though the alignment was emptied in between, and row0
    // shows its shortened residues as "A-".
    alignment->undo(*delta);
    EXPECT_EQ("row0 row2 row3", names(*alignment));
    EXPECT_EQ("A- -TT CCA", joined(rowTexts(*alignment)));
    EXPECT_EQ("(0,0,1) (1,0,3) (2,2,1)", selectionText(alignment->selection));

    // Cuts row0 and row2, leaving row3.
    boost::shared_ptr<Alignment::Delta> const again = alignment->cut(std::vector<unsigned>{0, 1});
    alignment->insertSequence(first, 0, false);
    // With row0's sequence already back in the alignment, undoing this token throws
    // invalid_argument and leaves the rows as they are.
    EXPECT_THROW(alignment->undo(*again), std::invalid_argument);
    EXPECT_EQ("row0 row3", names(*alignment));
}

// Row edits far apart on an alignment of several layout chunks, checked against a plain list of
// the rows' sequences and texts, with the widest row and a layout copy taken at the start.
TEST(AlignmentRows, RowEditsAcrossManyChunksKeepRowsIndexAndWidth)
{
    // A fixed seed makes every run take the same edits.
    std::mt19937 random(5);
    // Uniform over 0 to bound - 1.
    auto pick = [&random](unsigned bound) { return std::uniform_int_distribution<unsigned>(0, bound - 1)(random); };
    std::vector<std::string> texts;
    for (unsigned row = 0; row < 800; ++row)
        texts.push_back(std::string(1 + row % 7, 'A') + std::string(row % 5, '-'));
    boost::shared_ptr<Alignment> const alignment = makeAlignment(texts);
    // Expected sequence objects and texts row by row, edited alongside the alignment.
    std::vector<boost::shared_ptr<Marl::Sequence> > sequences;
    for (unsigned row = 0; row < alignment->size(); ++row)
        sequences.push_back(alignment->getSequence(row));
    Marl::SeqAlign const snapshot = alignment->layout;
    // Undo tokens and, in before, the expected state saved ahead of each one, kept as two stacks
    // of equal height.
    std::vector<boost::shared_ptr<Alignment::Delta> > tokens;
    std::vector<std::pair<std::vector<boost::shared_ptr<Marl::Sequence> >, std::vector<std::string> > > before;
    // 300 random edits, then only undos until the token stack is empty.
    for (int step = 0; step < 300 || !tokens.empty(); ++step) {
        unsigned const size = alignment->size();
        unsigned const row = pick(size), to = pick(size);
        // Kinds 0-3 are cut, move, cut of several rows, and insert-then-erase; kind 4 undoes the
        // latest token.
        unsigned const kind = step < 300 ? pick(4) : 4;
        // Only kinds 0-2 push a token, so the expected state is saved for those kinds alone and
        // the two stacks stay paired.
        if (kind < 3)
            before.push_back(std::make_pair(sequences, texts));
        switch (kind) {
        case 0: {
            tokens.push_back(alignment->cut(row));
            sequences.erase(sequences.begin() + row);
            texts.erase(texts.begin() + row);
            break;
        }
        case 1:
            tokens.push_back(alignment->move(row, to));
            // Mirrors move: the row's element goes to position to and those in between shift by
            // one, so moving 0 to 2 turns a b c into b c a, and moving 2 to 0 turns it into c a b.
            std::rotate(sequences.begin() + std::min(row, to), sequences.begin() + (row < to ? row + 1 : row),
                        sequences.begin() + std::max(row, to) + 1);
            std::rotate(texts.begin() + std::min(row, to), texts.begin() + (row < to ? row + 1 : row),
                        texts.begin() + std::max(row, to) + 1);
            break;
        case 2: {
            std::vector<unsigned> rows;
            // Up to 19 random rows, sorted and without duplicates; picking none gives an empty
            // list, whose token is undone like any other.
            for (unsigned i = pick(20); i > 0; --i)
                rows.push_back(pick(size));
            std::sort(rows.begin(), rows.end());
            rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
            tokens.push_back(alignment->cut(rows));
            // The mirror drops rows from the highest down so that earlier erases don't shift later
            // indexes.
            for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
                sequences.erase(sequences.begin() + *it);
                texts.erase(texts.begin() + *it);
            }
            break;
        }
        case 3: {
            boost::shared_ptr<Marl::NASequence> const added = Marl::NASequence::create(std::string(1 + pick(30), 'C'));
            alignment->insertSequence(added, row, false);
            alignment->erase(row, 1);   // leaves the rows as they were, through a different chunk split
            break;
        }
        default:
            // Undoes the latest token and restores the expected state saved for it.
            alignment->undo(*tokens.back());
            tokens.pop_back();
            sequences = before.back().first;
            texts = before.back().second;
            before.pop_back();
            break;
        }
        // The row count is checked every step; the full row-by-row check runs only every 16th
        // step.
        ASSERT_EQ(sequences.size(), alignment->size()) << step;
        if (step % 16 != 0)
            continue;
        std::size_t widest = 0;
        for (unsigned r = 0; r < alignment->size(); ++r) {
            ASSERT_EQ(sequences[r], alignment->getSequence(r)) << step << ' ' << r;
            // Each sequence's descriptor must lead back to its current row.
            ASSERT_EQ(int(r), alignment->getIndexForDescriptor(sequences[r]->getDescriptor())) << step << ' ' << r;
            ASSERT_EQ(texts[r].size(), alignment->getTotalLength(r)) << step << ' ' << r;
            widest = std::max(widest, texts[r].size());
        }
        // The layout's widest row must match the texts, even after the widest rows are cut or
        // moved.
        ASSERT_EQ(widest, alignment->layout.getMaxTotalLength()) << step;
    }
    // With every token undone, the layout equals the starting copy.
    EXPECT_TRUE(snapshot == alignment->layout);
}

TEST(AlignmentRows, InsertionRowFollowsInsertionsAndStaysWithinTheRows)
{
    boost::shared_ptr<Alignment> const alignment = Alignment::create();
    // A new alignment starts at kAppend.
    EXPECT_EQ(Alignment::kAppend, alignment->insertionRow);
    boost::shared_ptr<Marl::NASequence> const first = Marl::NASequence::create("A");
    // Inserting at kAppend appends the row and leaves the insertion row at kAppend.
    alignment->insertSequence(first, alignment->insertionRow, true);
    EXPECT_EQ(first, alignment->getSequence(0));
    EXPECT_EQ(Alignment::kAppend, alignment->insertionRow);

    alignment->insertionRow = 0;
    boost::shared_ptr<Marl::NASequence> const second = Marl::NASequence::create("C");
    boost::shared_ptr<Marl::NASequence> const third = Marl::NASequence::create("G");
    // Each insertion at the insertion row moves it just past the new row, from 0 to 1 and then
    // from 1 to 2, so C and G go in ahead of A in that order.
    alignment->insertSequence(second, alignment->insertionRow, true);
    alignment->insertSequence(third, alignment->insertionRow, true);
    EXPECT_EQ("CGA", alignment->getSequence(0)->getSequenceData() + alignment->getSequence(1)->getSequenceData() +
                         alignment->getSequence(2)->getSequenceData());
    EXPECT_EQ(2u, alignment->insertionRow);

    // Three rows copied in at row 1 put the insertion row just past them, at 1 + 3 = 4, not at the
    // old 2 shifted by 3.
    boost::shared_ptr<Alignment::Delta> const copies = alignment->insert(*alignment, 1);
    EXPECT_EQ(4u, alignment->insertionRow);
    alignment->insertionRow = 6;
    // The undo removes the three copied rows, all above row 6, which moves it to 3, the new row
    // count.
    alignment->undo(*copies);
    EXPECT_EQ(3u, alignment->insertionRow);
    // Removing two rows above row 3 gives 1, and removing the one row ahead of that gives 0.
    alignment->erase(0, 2);
    EXPECT_EQ(1u, alignment->insertionRow);
    alignment->erase(0, 1);
    EXPECT_EQ(0u, alignment->insertionRow);
    alignment->insertSequence(first, alignment->insertionRow, true);
    EXPECT_EQ(first, alignment->getSequence(0));
}

} // namespace
} // namespace marltest
