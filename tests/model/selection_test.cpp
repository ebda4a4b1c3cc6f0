// SPDX-License-Identifier: BSD-3-Clause
#include "support/alignment_target.h"

#include <marl/model/selection.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace marltest {
namespace {

using Marl::Selection;

// Entries given as (row, start, length), added in this order.
Selection selectionOf(std::vector<Selection::Entry> const& entries)
{
    // Entries list row, start and length, but add takes start, length and row, so each entry's
    // fields are handed over reordered.
    Selection selection;
    for (Selection::Entry const& entry : entries)
        selection.add(entry.start, entry.length, entry.row);
    return selection;
}

struct SelectionCase {
    char const* label;
    std::vector<Selection::Entry> before;
    // Applied to the selection built from before; after is the expected selectionText, with
    // entries as (row,start,length) ordered by row, then start.
    std::function<void(Selection&)> edit;
    char const* after;
};

std::ostream& operator<<(std::ostream& out, SelectionCase const& c) { return out << c.label; }

class SelectionEdit : public testing::TestWithParam<SelectionCase> {};

TEST_P(SelectionEdit, GivesTheEntries)
{
    Selection selection = selectionOf(GetParam().before);
    GetParam().edit(selection);
    EXPECT_EQ(GetParam().after, selectionText(selection));
}

// Rules shown across these cases. add merges with every entry it overlaps but not with one it only
// touches. It ignores length 0 and stops the end at the last column, so start 4294967280 with
// length 255 keeps 15. remove drops, trims or splits entries in its own row only.
// adjustForDeletion shifts later entries left and shrinks those it covers. adjustForInsertion
// shifts entries that start after its column and grows one that starts at it, but not one that
// ends there.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionEdit,
    testing::Values(
        SelectionCase{"add keeps rows and starts sorted", {{2, 0, 1}, {0, 5, 1}, {0, 1, 2}}, [](Selection&) {},
                      "(0,1,2) (0,5,1) (2,0,1)"},
        SelectionCase{"add merges every entry it overlaps", {{0, 0, 2}, {0, 4, 2}, {0, 8, 2}},
                      [](Selection& s) { s.add(1, 4, 0); }, "(0,0,6) (0,8,2)"},
        SelectionCase{"add inside an entry changes nothing", {{0, 2, 5}}, [](Selection& s) { s.add(3, 1, 0); }, "(0,2,5)"},
        SelectionCase{"touching entries stay apart", {{0, 0, 2}, {0, 4, 2}}, [](Selection& s) { s.add(2, 2, 0); },
                      "(0,0,2) (0,2,2) (0,4,2)"},
        SelectionCase{"add of length 0 is ignored", {{0, 0, 2}}, [](Selection& s) { s.add(5, 0, 0); }, "(0,0,2)"},
        SelectionCase{"add clamps the end to the last column", {}, [](Selection& s) { s.add(0xFFFFFFF0u, 0xFFu, 1); },
                      "(1,4294967280,15)"},
        SelectionCase{"remove drops, trims and splits", {{0, 0, 3}, {0, 4, 2}, {0, 7, 6}, {1, 0, 9}},
                      [](Selection& s) { s.remove(2, 7, 0); }, "(0,0,2) (0,9,4) (1,0,9)"},
        SelectionCase{"remove splits the entry around it", {{0, 0, 10}}, [](Selection& s) { s.remove(3, 2, 0); },
                      "(0,0,3) (0,5,5)"},
        SelectionCase{"remove in another row does nothing", {{0, 0, 10}}, [](Selection& s) { s.remove(0, 10, 1); },
                      "(0,0,10)"},
        SelectionCase{"deletion before an entry shifts it", {{0, 5, 2}}, [](Selection& s) { s.adjustForDeletion(1, 3, 0); },
                      "(0,2,2)"},
        SelectionCase{"deletion after an entry leaves it", {{0, 0, 2}}, [](Selection& s) { s.adjustForDeletion(2, 3, 0); },
                      "(0,0,2)"},
        SelectionCase{"deletion inside an entry shrinks it", {{0, 0, 8}}, [](Selection& s) { s.adjustForDeletion(2, 3, 0); },
                      "(0,0,5)"},
        SelectionCase{"deletion over an entry's start moves and trims it", {{0, 4, 4}},
                      [](Selection& s) { s.adjustForDeletion(2, 4, 0); }, "(0,2,2)"},
        SelectionCase{"deletion of a whole entry drops it", {{0, 0, 1}, {0, 3, 2}, {0, 6, 1}},
                      [](Selection& s) { s.adjustForDeletion(3, 2, 0); }, "(0,0,1) (0,4,1)"},
        SelectionCase{"entries brought together by a deletion stay apart", {{0, 0, 2}, {0, 4, 2}},
                      [](Selection& s) { s.adjustForDeletion(2, 2, 0); }, "(0,0,2) (0,2,2)"},
        SelectionCase{"insertion before an entry shifts it", {{0, 3, 2}}, [](Selection& s) { s.adjustForInsertion(1, 4, 0); },
                      "(0,7,2)"},
        SelectionCase{"insertion at an entry's start grows it", {{0, 3, 2}}, [](Selection& s) { s.adjustForInsertion(3, 4, 0); },
                      "(0,3,6)"},
        SelectionCase{"insertion at an entry's end leaves it", {{0, 3, 2}}, [](Selection& s) { s.adjustForInsertion(5, 4, 0); },
                      "(0,3,2)"},
        SelectionCase{"adjustments touch their row only", {{0, 3, 2}, {1, 3, 2}},
                      [](Selection& s) {
                          // An insertion in row 1 moves only row 1's entry, from 3 to 4.
                          s.adjustForInsertion(0, 1, 1);
                          // A deletion in row 0 moves only row 0's entry, from 3 to 2.
                          s.adjustForDeletion(0, 1, 0);
                      },
                      "(0,2,2) (1,4,2)"}));

TEST(Selection, IsSelectedMeansAnyColumnInCommon)
{
    // Entries cover columns 2-3 and 6 of row 0, and column 0 of row 1.
    Selection const selection = selectionOf({{0, 2, 2}, {0, 6, 1}, {1, 0, 1}});
    struct Query {
        unsigned start, length, row;
        bool selected;
    } const queries[] = {{0, 2, 0, false}, {0, 3, 0, true}, {3, 1, 0, true},  {4, 2, 0, false},
                         {4, 3, 0, true},  {7, 9, 0, false}, {2, 0, 0, false}, {0, 9, 2, false}};
    // 0+2 ends just before column 2, 4+2 falls in the gap between 3 and 6, and 4+3 reaches 6. A
    // zero-length query is never selected, even on a selected column, and row 2 has no entries.
    for (Query const& q : queries)
        EXPECT_EQ(q.selected, selection.isSelected(q.start, q.length, q.row)) << q.start << "+" << q.length << " row " << q.row;
}

TEST(Selection, IndexesOfRowAndCheckedAccess)
{
    Selection const selection = selectionOf({{0, 0, 1}, {1, 0, 1}, {1, 5, 1}, {3, 0, 1}});
    // Starts non-empty to show that the call replaces the contents rather than appending to them.
    std::vector<unsigned> indexes{99};
    // Row 1's entries sit at positions 1 and 2 in the row-then-start order.
    selection.indexesOfRow(1, indexes);
    EXPECT_EQ((std::vector<unsigned>{1, 2}), indexes);
    selection.indexesOfRow(2, indexes);
    EXPECT_TRUE(indexes.empty());
    // operator[] and entry both index that order; entry checks the bound and throws past the
    // fourth entry.
    EXPECT_EQ(Selection::Entry(3, 0, 1), selection[3]);
    EXPECT_THROW(selection.entry(4), std::out_of_range);
}

} // namespace
} // namespace marltest
