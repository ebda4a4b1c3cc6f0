// SPDX-License-Identifier: BSD-3-Clause
#include "support/alignment_target.h"

#include <marl/model/seq_align.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace marltest {
namespace {

using Marl::SeqAlign;

unsigned const npos = SeqAlign::npos;

// A row, and the conversions for each of its columns and two past its end, and for each
// residue index and one past the last.
struct ConversionCase {
    char const* row;
    char const* gapColumns;              // '1' for a gap column
    std::vector<unsigned> indexOfColumn;  // calcIndexAlign
    std::vector<unsigned> columnOfIndex;  // calcIndexSeq
};

std::ostream& operator<<(std::ostream& out, ConversionCase const& c) { return out << '"' << c.row << '"'; }

class SegmentConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(SegmentConversion, MapsColumnsAndResidues)
{
    ConversionCase const& c = GetParam();
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment({c.row});
    SeqAlign::Segment const& segment = static_cast<SeqAlign const&>(alignment->layout)[0];
    std::string gaps;
    std::vector<unsigned> indexes;
    for (unsigned column = 0; column < segment.getTotalLength() + 2; ++column) {
        gaps += segment.isGapAlign(column) ? '1' : '0';
        indexes.push_back(segment.calcIndexAlign(column));
    }
    std::vector<unsigned> columns;
    for (unsigned index = 0; index <= segment.getResidueCount(); ++index)
        columns.push_back(segment.calcIndexSeq(index));
    EXPECT_EQ(c.gapColumns, gaps);
    EXPECT_EQ(c.indexOfColumn, indexes);
    EXPECT_EQ(c.columnOfIndex, columns);
    EXPECT_EQ(npos, segment.calcIndexSeq(npos));
    EXPECT_EQ(segment.getResidueCount(), segment.calcIndexAlign(0xFFFFFFFFu));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SegmentConversion,
    testing::Values(ConversionCase{"ACGT", "000000", {0, 1, 2, 3, 4, 4}, {0, 1, 2, 3, npos}},
                    ConversionCase{"--AC-G--", "1100101100", {0, 0, 0, 1, 2, 2, 3, 3, 3, 3}, {2, 3, 5, npos}},
                    ConversionCase{"A---", "011100", {0, 1, 1, 1, 1, 1}, {0, npos}},
                    ConversionCase{"---", "11100", {0, 0, 0, 0, 0}, {npos}},
                    ConversionCase{"", "00", {0, 0}, {npos}}));

// The row text a segment stands for, with 'R' for residues.
std::string textOf(SeqAlign::Segment const& segment)
{
    std::string text;
    unsigned column = 0;
    for (SeqAlign::GapRun const& run : segment.getGapRuns()) {
        text.append(run.column - column, 'R');
        text.append(run.length, '-');
        column = run.column + run.length;
    }
    text.append(segment.getTotalLength() - column, 'R');
    return text;
}

// Every query of a segment against the plain row it stands for.
void expectSegmentMatches(std::string const& row, SeqAlign::Segment const& segment)
{
    ASSERT_EQ(row, textOf(segment));
    unsigned const residues = static_cast<unsigned>(std::count(row.begin(), row.end(), 'R'));
    ASSERT_EQ(residues, segment.getResidueCount());
    ASSERT_EQ(row.size(), segment.getTotalLength());
    ASSERT_EQ(row.find_first_not_of('-') == std::string::npos ? row.size() : row.find_first_not_of('-'),
              segment.getLeadingGaps());
    ASSERT_EQ(residues == 0 ? row.size() : row.size() - 1 - row.find_last_not_of('-'), segment.getTrailingGaps());
    unsigned residue = 0;
    for (unsigned column = 0; column < row.size(); ++column) {
        bool const gap = row[column] == '-';
        ASSERT_EQ(gap, segment.isGapAlign(column)) << column;
        ASSERT_EQ(residue, segment.calcIndexAlign(column)) << column;
        if (!gap) {
            ASSERT_EQ(column, segment.calcIndexSeq(residue++));
        }
    }
    ASSERT_EQ(npos, segment.calcIndexSeq(residues));
}

// Random gap edits on a row of a few hundred runs, so that runs move between the blocks the
// layout keeps them in, blocks split, and emptied blocks go: after each edit every query agrees
// with a plain row edited the same way, the segment equals one built afresh from that row, and
// a copy taken before the edit still answers for the old row.
TEST(Segment, RandomGapEditsAgreeWithAPlainRow)
{
    std::mt19937 random(19);
    std::string row;
    for (unsigned column = 0; column < 300; ++column)
        row += random() % 3 == 0 ? '-' : 'R';
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment({row});
    auto const pick = [&random](unsigned below) { return static_cast<unsigned>(random() % below); };
    // Inserting gaps before residues with none makes runs; removing takes them away, so the
    // phases grow the run count to several blocks' worth and then drain most of it.
    for (unsigned step = 0; step < 1600; ++step) {
        bool const inserting = (step / 400) % 2 == 0 ? pick(4) != 0 : pick(8) == 0;
        unsigned const count = 1 + pick(inserting ? 6 : 12);
        // Removals mostly aim at a run: the residue after a random gap column.
        unsigned const residues = static_cast<unsigned>(std::count(row.begin(), row.end(), 'R'));
        std::size_t const aim = pick(static_cast<unsigned>(row.size()));
        unsigned const index = inserting || row[aim] != '-'
                                   ? pick(residues + 2)
                                   : static_cast<unsigned>(std::count(row.begin(), row.begin() + aim, 'R'));
        std::size_t at = row.size();
        for (std::size_t column = 0, seen = 0; column < row.size() && at == row.size(); ++column)
            if (row[column] == 'R' && seen++ == index)
                at = column;
        SeqAlign::Segment const before = alignment->layout[0];
        std::string const oldRow = row;
        SCOPED_TRACE(std::string(inserting ? "insertGap " : "removeGap ") + std::to_string(index) + " " +
                     std::to_string(count) + " at step " + std::to_string(step));
        if (inserting) {
            row.insert(at, count, '-');
            ASSERT_EQ(count, alignment->layout[0].insertGap(index, count));
        } else {
            std::size_t first = at;
            while (first > 0 && row[first - 1] == '-' && at - first < count)
                --first;
            row.erase(first, at - first);
            ASSERT_EQ(at - first, alignment->layout[0].removeGap(index, count));
        }
        SeqAlign::Segment const& edited = static_cast<SeqAlign const&>(alignment->layout)[0];
        expectSegmentMatches(row, edited);
        ASSERT_EQ(textOf(before), oldRow);
        ASSERT_EQ(static_cast<SeqAlign const&>(makeAlignment({row})->layout)[0], edited);
        ASSERT_EQ(row == oldRow, before == edited);
    }
}

// The column forms against the index forms at every column of a row of several blocks of runs,
// with leading and trailing gaps: in a run, on the residue after one, between runs, past the end.
// Removing more than a run holds takes the whole run away.
TEST(Segment, ColumnFormsEditAsTheIndexFormsAtThatColumnsResidue)
{
    std::mt19937 random(23);
    std::string row = "--";
    for (unsigned column = 0; column < 240; ++column)
        row += random() % 3 == 0 ? '-' : 'R';
    row += "---";
    SeqAlign::Segment const segment = static_cast<SeqAlign const&>(makeAlignment({row})->layout)[0];
    for (unsigned column = 0; column <= row.size() + 1; ++column) {
        unsigned const index = segment.calcIndexAlign(column);
        for (unsigned const count : {2u, 1000u}) {
            SCOPED_TRACE("column " + std::to_string(column) + ", count " + std::to_string(count));
            SeqAlign::Segment byColumn = segment, byIndex = segment;
            ASSERT_EQ(byIndex.insertGap(index, count), byColumn.insertGapAtColumn(column, count));
            ASSERT_EQ(textOf(byIndex), textOf(byColumn));
            ASSERT_EQ(byIndex, byColumn);
            byColumn = byIndex = segment;
            ASSERT_EQ(byIndex.removeGap(index, count), byColumn.removeGapAtColumn(column, count));
            expectSegmentMatches(textOf(byIndex), byColumn);
            ASSERT_EQ(textOf(segment), row);
        }
    }
}

TEST(Segment, CountsLeadingAndTrailingGaps)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment({"--AC-G---", "AC", "---"});
    SeqAlign const& layout = alignment->layout;
    EXPECT_EQ(2u, layout[0].getLeadingGaps());
    EXPECT_EQ(3u, layout[0].getTrailingGaps());
    EXPECT_EQ(6u, layout[0].getGapCount());
    EXPECT_EQ(0u, layout[1].getLeadingGaps() + layout[1].getTrailingGaps());
    EXPECT_EQ(3u, layout[2].getLeadingGaps());
    EXPECT_EQ(3u, layout[2].getTrailingGaps());
}

TEST(Segment, InsertGapStopsAtTheMaximumLength)
{
    SeqAlign::Segment segment;
    EXPECT_EQ(SeqAlign::kMaxTotalLength, segment.insertGap(7, 0xFFFFFFFFu));
    EXPECT_EQ(0u, segment.insertGap(0, 1));
    EXPECT_EQ(SeqAlign::kMaxTotalLength, segment.getTotalLength());
    EXPECT_EQ(5u, segment.removeGap(0, 5));
    EXPECT_EQ(5u, segment.insertGap(0, 9));
}

TEST(SeqAlign, PastTheEndRowsAreEmptyAndEditsThroughThemAreLost)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment({"A-C"});
    SeqAlign& layout = alignment->layout;
    EXPECT_EQ(2u, layout[5].insertGap(0, 2));
    EXPECT_EQ(0u, layout[5].getTotalLength());
    EXPECT_EQ(0u, static_cast<SeqAlign const&>(layout)[5].getTotalLength());
    EXPECT_FALSE(layout[5].isGapAlign(0));
    EXPECT_EQ(0u, layout.removeGap(0, 1, 5));
    EXPECT_EQ(1u, layout.size());
    EXPECT_EQ((std::vector<std::string>{"A-C"}), rowTexts(*alignment));
}

TEST(SeqAlign, RemoveTrailingGapsCutsBackToTheLastResidueEnd)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment({"AC------", "-AGT--", "A-", "--"});
    SeqAlign layout = alignment->layout;
    layout.removeTrailingGaps();
    alignment->assign(layout);
    EXPECT_EQ((std::vector<std::string>{"AC--", "-AGT", "A-", "--"}), rowTexts(*alignment));
    EXPECT_EQ(4u, alignment->layout.getMaxTotalLength());
}

// Rows spread over several chunks of the layout.
std::vector<std::string> manyRows()
{
    std::vector<std::string> rows;
    for (int row = 0; row < 600; ++row)
        rows.push_back(row % 3 ? "AC-GT" : "A--CG-T");
    return rows;
}

TEST(SeqAlign, CopyIsUnchangedByLaterEditsOfTheOriginal)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment(manyRows());
    SeqAlign const before = alignment->layout;
    std::vector<std::string> const textsBefore = rowTexts(*alignment);

    alignment->insertGap(1, 3, 300);
    alignment->layout[599].insertGap(0, 2);
    alignment->layout.removeGap(1, 2, 0);
    alignment->layout[10] = alignment->layout[11];

    EXPECT_NE(before, alignment->layout);
    EXPECT_EQ("A-----CG-T", rowTexts(*alignment)[300]);
    alignment->assign(before);
    EXPECT_EQ(textsBefore, rowTexts(*alignment));
    EXPECT_EQ(before, alignment->layout);
}

TEST(SeqAlign, WritesThroughACopyLeaveTheOriginal)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment(manyRows());
    SeqAlign copy = alignment->layout;
    SeqAlign::Segment& row = copy[257];
    row.insertGap(0, 4);
    EXPECT_EQ(4u, static_cast<SeqAlign const&>(copy)[257].getLeadingGaps());
    EXPECT_EQ(0u, static_cast<SeqAlign const&>(alignment->layout)[257].getLeadingGaps());
    EXPECT_NE(copy, alignment->layout);
}

TEST(SeqAlign, EqualLayoutsCompareEqualWhateverTheirHistory)
{
    boost::shared_ptr<Marl::Alignment> const built = makeAlignment(manyRows());
    boost::shared_ptr<Marl::Alignment> const edited = makeAlignment(manyRows());
    edited->insertGap(2, 5, 450);
    EXPECT_NE(built->layout, edited->layout);
    edited->removeGap(2, 5, 450);
    EXPECT_EQ(built->layout, edited->layout);
    EXPECT_EQ(SeqAlign(3), SeqAlign(3));
    EXPECT_NE(SeqAlign(3), SeqAlign(4));
}

} // namespace
} // namespace marltest
