// SPDX-License-Identifier: BSD-3-Clause
#include "gaps/gap_removal.h"

#include "command/column_range.h"
#include "command/editable_rows.h"
#include "gaps/gap_runs.h"

#include <algorithm>
#include <vector>

namespace Marl {
namespace Cmd {
namespace detail {

namespace {

typedef SeqAlign::GapRun GapRun;

// The columns that are gaps in every listed row, as runs in column order. O(R g)
// Rows "A--C-G" and "A-GC--" give the runs {1, 1} and {4, 1}.
std::vector<GapRun> commonGapRuns(Alignment const& alignment, std::vector<unsigned> const& rows)
{
    SeqAlign const& layout = alignment.layout;
    std::vector<GapRun> common = layout[rows.front()].getGapRuns();
    for (std::size_t i = 1; i < rows.size() && !common.empty(); ++i) {
        std::vector<GapRun> const runs = layout[rows[i]].getGapRuns();
        std::vector<GapRun> overlap;
        std::size_t a = 0, b = 0;
        while (a < common.size() && b < runs.size()) {
            unsigned long long const endA = rangeEnd(common[a].column, common[a].length);
            unsigned long long const endB = rangeEnd(runs[b].column, runs[b].length);
            unsigned const start = std::max(common[a].column, runs[b].column);
            unsigned long long const end = std::min(endA, endB);
            if (start < end)
                overlap.push_back(GapRun{start, static_cast<unsigned>(end - start)});
            if (endA < endB)
                ++a;
            else
                ++b;
        }
        common.swap(overlap);
    }
    return common;
}

// Removes, from every listed row, the columns that are gaps in all of them. Removing such a
// column shifts every listed row alike, so the common columns are found once and removed from
// the right. Rows "A--C-G" and "A-GC--" become "A-CG" and "AGC-".
void removeCommonGapColumns(Alignment& alignment, std::vector<unsigned> const& rows)
{
    if (rows.empty())
        return;
    std::vector<GapRun> const common = commonGapRuns(alignment, rows);
    for (unsigned row : rows) {
        for (std::size_t i = common.size(); i-- > 0;) {
            unsigned const index = segmentOf(alignment, row).calcIndexAlign(common[i].column);
            alignment.layout.removeGap(index, common[i].length, row);
        }
    }
}

// The first column at or after column that the row has selected, or npos.
unsigned long long firstSelectedFrom(Selection const& selection, unsigned row, unsigned long long column)
{
    std::vector<unsigned> entries;
    selection.indexesOfRow(row, entries);
    for (unsigned index : entries) {
        Selection::Entry const& entry = selection[index];
        if (rangeEnd(entry.start, entry.length) > column)
            return std::max<unsigned long long>(entry.start, column);
    }
    return SeqAlign::npos;
}

// The number of selected columns of the row from column on, without a break; 0 when the
// column is not selected.
unsigned long long selectedFrom(Selection const& selection, unsigned row, unsigned column)
{
    std::vector<unsigned> entries;
    selection.indexesOfRow(row, entries);
    for (unsigned index : entries) {
        Selection::Entry const& entry = selection[index];
        unsigned long long const end = rangeEnd(entry.start, entry.length);
        if (entry.start <= column && column < end)
            return end - column;
    }
    return 0;
}

// Removes each column that is a gap in every listed row from those listed rows that have the
// cell selected, shrinking working with it. Rows "A--C" with columns 1 and 2 selected and
// "A--G" with column 1 selected become "AC" and "A-G": column 1 goes from both, then the
// second gap of the first row, now under column 1, goes from that row alone.
//
// After a removal the walk looks at the same column again, since the removing rows' next gaps
// have moved under it while the other rows stayed; it removes at once as many as it would one
// by one, until a removing row's gap run or selected stretch ends. Columns no listed row has
// selected, and those past the shortest row, are skipped: the walk takes O(runs + entries +
// residues) steps, not one per column of rows that may be 2^28 columns long.
void removeSelectedCommonGapColumns(Alignment& alignment, std::vector<unsigned> const& rows, Selection& working)
{
    SeqAlign const& layout = alignment.layout;
    auto shortestRow = [&]() {
        unsigned long long shortest = SeqAlign::npos;
        for (unsigned row : rows)
            shortest = std::min<unsigned long long>(shortest, layout[row].getTotalLength());
        return shortest;
    };
    unsigned long long column = 0;
    for (unsigned long long width = shortestRow(); column < width;) {
        unsigned const c = static_cast<unsigned>(column);
        bool allGaps = true;
        for (unsigned row : rows)
            if (!layout[row].isGapAlign(c))
                allGaps = false;
        std::vector<unsigned> removing;
        unsigned long long count = SeqAlign::npos;
        if (allGaps) {
            for (unsigned row : rows) {
                unsigned long long const selected = selectedFrom(working, row, c);
                if (selected == 0)
                    continue;
                removing.push_back(row);
                count = std::min({count, selected, static_cast<unsigned long long>(gapsFrom(layout[row], c))});
            }
        }
        for (unsigned row : removing) {
            alignment.layout.removeGap(layout[row].calcIndexAlign(c), static_cast<unsigned>(count), row);
            working.adjustForDeletion(c, static_cast<unsigned>(count), row);
        }
        if (!removing.empty()) {
            width = shortestRow();
            continue;
        }
        unsigned long long next = SeqAlign::npos;
        for (unsigned row : rows)
            next = std::min(next, firstSelectedFrom(working, row, column + 1));
        column = next;
    }
}

} // namespace

// Entries are taken from the last to the first: a removal shifts only the entries to its right,
// so every entry still waiting keeps its place, even when an all-gap entry is dropped. Only the
// selected rows are looked at, so the cost follows the selection, not the rows.
void removeSelectedGaps(Alignment& alignment, Selection& working)
{
    for (std::size_t k = working.size(); k-- > 0;) {
        if (k >= working.size())
            continue;
        Selection::Entry const entry = working[k];
        if (entry.row >= alignment.size() || !isEditableRow(alignment, entry.row))
            continue;
        SeqAlign const& layout = alignment.layout;
        unsigned long long column = entry.start;
        // An entry may run past its row, where there are no gaps: stop at the row's end, which
        // each removal brings one column nearer, like the entry's end.
        unsigned long long end =
            std::min<unsigned long long>(rangeEnd(entry.start, entry.length), layout[entry.row].getTotalLength());
        while (column < end) {
            unsigned const c = static_cast<unsigned>(column);
            if (layout[entry.row].isGapAlign(c)) {
                // The selected part of the run at once: one by one, each next gap would move into c.
                unsigned const count =
                    static_cast<unsigned>(std::min<unsigned long long>(end - column, gapsFrom(layout[entry.row], c)));
                alignment.layout.removeGap(layout[entry.row].calcIndexAlign(c), count, entry.row);
                working.adjustForDeletion(c, count, entry.row);
                end -= count;
            } else {
                ++column;
            }
        }
    }
}

void removeAlignedGaps(Alignment& alignment, Selection& working)
{
    std::vector<unsigned> selectedRows, allRows;
    for (unsigned row = 0; row < alignment.size(); ++row) {
        // Rows without a sequence, or whose sequence is excluded, take no part in gap removal.
        if (!isEditableRow(alignment, row))
            continue;
        allRows.push_back(row);
        if (working.isSelected(0, alignment.getTotalLength(row), row))
            selectedRows.push_back(row);
    }
    if (selectedRows.empty())
        removeCommonGapColumns(alignment, allRows);
    else
        removeSelectedCommonGapColumns(alignment, selectedRows, working);
}

} // namespace detail
} // namespace Cmd
} // namespace Marl
