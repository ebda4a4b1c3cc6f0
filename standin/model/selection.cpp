// SPDX-License-Identifier: BSD-3-Clause
#include <marl/model/selection.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace Marl {

namespace {

// Column arithmetic is done in 64 bits so that adding a 32-bit start and length can never wrap.
typedef std::uint64_t Column64;

// Entries end at this column at most, so that start + length always fits in 32 bits.
const Column64 kEndLimit = 0xFFFFFFFFu;

// Exclusive end of an entry, computed in 64 bits; for example, start 0xFFFFFFF0 with length 0x20
// gives 0x100000010, which would wrap to 0x10 in 32 bits.
Column64 endOf(Selection::Entry const& entry)
{
    return Column64(entry.start) + entry.length;
}

// The entry covering [start, end) of row, with end clamped; length 0 when nothing is left.
Selection::Entry clampedEntry(unsigned row, Column64 start, Column64 end)
{
    // End is clamped before start, so start never exceeds end and the subtraction cannot
    // underflow; start 10 with end 5 gives an entry of length 0.
    end = std::min(end, kEndLimit);
    start = std::min(start, end);
    return Selection::Entry(row, static_cast<unsigned>(start), static_cast<unsigned>(end - start));
}

// Comparator for lower_bound with a row key; entries_ must stay sorted by row for the binary
// searches to hold.
bool rowBefore(Selection::Entry const& entry, unsigned row)
{
    return entry.row < row;
}

// Comparator for upper_bound, taking its arguments in the opposite order from rowBefore as that
// algorithm requires.
bool rowAfter(unsigned row, Selection::Entry const& entry)
{
    return row < entry.row;
}

} // namespace

Selection::Entry const& Selection::entry(std::size_t index) const
{
    // Bounds-checked access: an index at or past the end throws std::out_of_range instead of
    // reading outside entries_.
    if (index >= entries_.size())
        throw std::out_of_range("Selection::entry: index past the end");
    return entries_[index];
}

std::pair<Selection::Iterator, Selection::Iterator> Selection::rowRange(unsigned row)
{
    // When the row has no entries, both iterators point at the place where its entries would be
    // inserted, which add and replaceRow rely on to keep entries_ sorted.
    Iterator const first = std::lower_bound(entries_.begin(), entries_.end(), row, rowBefore);
    // The upper bound searches only from first onward, since the row's entries cannot start
    // earlier.
    return std::make_pair(first, std::upper_bound(first, entries_.end(), row, rowAfter));
}

std::pair<Selection::ConstIterator, Selection::ConstIterator> Selection::rowRange(unsigned row) const
{
    // Const twin of the row lookup above, returning read-only iterators.
    ConstIterator const first = std::lower_bound(entries_.begin(), entries_.end(), row, rowBefore);
    return std::make_pair(first, std::upper_bound(first, entries_.end(), row, rowAfter));
}

bool Selection::isSelected(unsigned start, unsigned length, unsigned row) const
{
    // A zero-length query covers no column and so is never selected.
    if (length == 0)
        return false;
    // The query covers columns start to end, with end exclusive.
    Column64 const end = Column64(start) + length;
    std::pair<ConstIterator, ConstIterator> const range = rowRange(row);
    // Entries of a row are disjoint, so their ends ascend with their starts: only the last
    // entry starting before end can reach past start.
    ConstIterator const after = std::partition_point(
        range.first, range.second, [end](Entry const& entry) { return entry.start < end; });
    // Example: with entries [2,5) and [8,12), a query of start 4 and length 5 ends at 9; the last
    // entry starting before 9 is [8,12), whose end 12 is past 4, so the result is true; a query of
    // start 5 and length 2 finds [2,5), whose end 5 is not past 5, so the result is false.
    return after != range.first && endOf(*(after - 1)) > start;
}

void Selection::add(unsigned start, unsigned length, unsigned row)
{
    if (length == 0)
        return;
    Column64 mergedStart = start;
    // The end is capped at kEndLimit; a start at or past the cap leaves nothing to add, and the
    // next check returns.
    Column64 mergedEnd = std::min(Column64(start) + length, kEndLimit);
    if (mergedEnd <= mergedStart)
        return;
    std::pair<Iterator, Iterator> const range = rowRange(row);
    // The first entry of the row that ends after the new start. Entries that only touch the new
    // range end to end are not merged with it, so [2,5) plus add(5,3) leaves two entries.
    Iterator const first = std::partition_point(
        range.first, range.second, [mergedStart](Entry const& entry) { return endOf(entry) <= mergedStart; });
    Iterator const last = std::partition_point(
        first, range.second, [mergedEnd](Entry const& entry) { return entry.start < mergedEnd; });
    if (first != last) {
        // Because entries of a row are disjoint and sorted, only the first and last overlapped
        // entries can widen the merged range.
        mergedStart = std::min(mergedStart, Column64(first->start));
        mergedEnd = std::max(mergedEnd, endOf(*(last - 1)));
    }
    // erase returns the gap left by the overlapped entries, so inserting there keeps the row
    // sorted by start.
    Iterator const position = entries_.erase(first, last);
    entries_.insert(position, clampedEntry(row, mergedStart, mergedEnd));
}

void Selection::remove(unsigned start, unsigned length, unsigned row)
{
    if (length == 0)
        return;
    Column64 const end = Column64(start) + length;
    std::pair<Iterator, Iterator> const range = rowRange(row);
    // Finds the entries that overlap the removed range, using the same two searches as add.
    Iterator const first = std::partition_point(
        range.first, range.second, [start](Entry const& entry) { return endOf(entry) <= start; });
    Iterator const last =
        std::partition_point(first, range.second, [end](Entry const& entry) { return entry.start < end; });
    if (first == last)
        return;
    // At most two pieces survive: the part of the first entry before start and the part of the
    // last entry after end. For example, removing start 4 with length 3 from [2,10) leaves [2,4)
    // and [7,10).
    std::vector<Entry> pieces;
    if (first->start < start)
        pieces.push_back(clampedEntry(row, first->start, start));
    if (endOf(*(last - 1)) > end)
        pieces.push_back(clampedEntry(row, end, endOf(*(last - 1))));
    // The overlapped entries are replaced by their remnants in place, so order is kept.
    Iterator const position = entries_.erase(first, last);
    entries_.insert(position, pieces.begin(), pieces.end());
}

void Selection::adjustForDeletion(unsigned column, unsigned count, unsigned row)
{
    if (count == 0)
        return;
    // Example: deleting 4 columns at column 8 turns [5,15) into [5,11), since the overlap is
    // min(15,12) - max(5,8) = 4, and turns [20,25) into [16,21); an entry lying wholly inside
    // [8,12) drops to length 0.
    Column64 const deletionEnd = Column64(column) + count;
    std::pair<Iterator, Iterator> const range = rowRange(row);
    for (Iterator it = range.first; it != range.second; ++it) {
        Column64 const start = it->start, end = endOf(*it);
        // Entries ending at or before the deleted column are left untouched.
        if (end <= column)
            continue;
        if (start >= deletionEnd) {
            // Here start is at least column + count, so subtracting count cannot underflow.
            it->start = static_cast<unsigned>(start - count);
            continue;
        }
        Column64 const overlap = std::min(end, deletionEnd) - std::max(start, Column64(column));
        it->start = static_cast<unsigned>(std::min(start, Column64(column)));
        it->length = static_cast<unsigned>(it->length - overlap);
    }
    // Zero-length entries are compacted out of the row range only, and the leftover tail is then
    // erased.
    Iterator const kept = std::remove_if(range.first, range.second, [](Entry const& entry) { return entry.length == 0; });
    entries_.erase(kept, range.second);
    // Joins any entries of this row that overlap after the shift.
    mergeOverlapsOfRow(row);
}

// Entries starting after the column shift right by count, and an entry containing the column grows
// by count. An entry starting exactly at the column grows: inserting 3 columns at 5 into [5,10)
// gives [5,13), while inserting at 10 leaves it unchanged.
void Selection::adjustForInsertion(unsigned column, unsigned count, unsigned row)
{
    if (count == 0)
        return;
    std::pair<Iterator, Iterator> const range = rowRange(row);
    for (Iterator it = range.first; it != range.second; ++it) {
        Column64 const start = it->start, end = endOf(*it);
        if (start > column)
            *it = clampedEntry(row, start + count, end + count);
        else if (column < end)
            *it = clampedEntry(row, start, end + count);
    }
    // clampedEntry can cut an entry pushed past kEndLimit down to length 0; such entries are
    // dropped here.
    Iterator const kept = std::remove_if(range.first, range.second, [](Entry const& entry) { return entry.length == 0; });
    entries_.erase(kept, range.second);
}

// Compacts the row in place, with merged as the write cursor; this requires the row's entries to
// be sorted by start. For example, [2,6), [4,9) and [12,14) become [2,9) and [12,14). Entries that
// only touch are kept apart.
void Selection::mergeOverlapsOfRow(unsigned row)
{
    std::pair<Iterator, Iterator> const range = rowRange(row);
    if (range.first == range.second)
        return;
    Iterator merged = range.first;
    for (Iterator it = range.first + 1; it != range.second; ++it) {
        if (it->start < endOf(*merged))
            *merged = clampedEntry(row, merged->start, std::max(endOf(*merged), endOf(*it)));
        else
            *++merged = *it;
    }
    entries_.erase(merged + 1, range.second);
}

// The indexes are positions in entries_ that can be passed to entry(); any edit that shifts
// entries_ changes them.
void Selection::indexesOfRow(unsigned row, std::vector<unsigned>& out) const
{
    out.clear();
    std::pair<ConstIterator, ConstIterator> const range = rowRange(row);
    for (ConstIterator it = range.first; it != range.second; ++it)
        out.push_back(static_cast<unsigned>(it - entries_.begin()));
}

// Drops the entries of rows in [first, first + count) and renumbers later rows down. For example,
// eraseRows(3, 2) removes rows 3 and 4 and turns row 7 into row 5. The end is computed in 64 bits
// so that first + count cannot wrap.
void Selection::eraseRows(unsigned first, unsigned count)
{
    std::uint64_t const end = std::uint64_t(first) + count;
    Iterator const from = std::lower_bound(entries_.begin(), entries_.end(), first, rowBefore);
    Iterator const to = std::partition_point(from, entries_.end(), [end](Entry const& entry) { return entry.row < end; });
    Iterator const next = entries_.erase(from, to);
    for (Iterator it = next; it != entries_.end(); ++it)
        it->row -= count;
}

// Makes room for count new rows at row: each entry at that row or later moves up by count, and the
// new rows hold no entries.
void Selection::insertRows(unsigned row, unsigned count)
{
    Iterator const first = std::lower_bound(entries_.begin(), entries_.end(), row, rowBefore);
    for (Iterator it = first; it != entries_.end(); ++it)
        it->row += count;
}

// The target is an index after the removal. For example, moveRow(1, 3) on rows 0 to 4 closes the
// gap, so rows 2 to 4 become 1 to 3; it then opens row 3 and writes the saved entries there.
void Selection::moveRow(unsigned from, unsigned to)
{
    std::vector<Entry> moved = entriesOfRow(from);
    eraseRows(from, 1);
    insertRows(to, 1);
    replaceRow(to, moved);
}

// rows must be ascending for this single merge walk. Each kept entry moves down by the number of
// listed rows below it: with rows {1, 3}, an entry on row 4 becomes row 2. Extracted entries keep
// their old row numbers.
std::vector<Selection::Entry> Selection::extractRows(std::vector<unsigned> const& rows)
{
    std::vector<Entry> extracted;
    std::size_t below = 0;   // listed rows before the current entry's row
    Iterator kept = entries_.begin();
    for (Iterator it = entries_.begin(); it != entries_.end(); ++it) {
        while (below < rows.size() && rows[below] < it->row)
            ++below;
        if (below < rows.size() && rows[below] == it->row) {
            extracted.push_back(*it);
            continue;
        }
        *kept = *it;
        kept->row -= static_cast<unsigned>(below);
        ++kept;
    }
    entries_.erase(kept, entries_.end());
    return extracted;
}

void Selection::insertRows(std::vector<unsigned> const& positions, std::vector<Entry> const& entries)
{
    // Example: with positions {1, 3} and existing rows 0, 1 and 2, the rows become 0, 2 and 4, and
    // the inserted entries, which must be sorted by row and carry their final rows, fill rows 1
    // and 3.
    std::vector<Entry> merged;
    merged.reserve(entries_.size() + entries.size());
    std::vector<Entry>::const_iterator added = entries.begin();
    std::size_t before = 0;   // inserted rows that end up before the current entry's row
    for (Entry entry : entries_) {
        // An existing row r lands after inserted row i when fewer than r existing rows precede
        // that one, i.e. positions[i] - i <= r.
        while (before < positions.size() && positions[before] <= entry.row + before)
            ++before;
        entry.row += static_cast<unsigned>(before);
        for (; added != entries.end() && added->row < entry.row; ++added)
            merged.push_back(*added);
        merged.push_back(entry);
    }
    merged.insert(merged.end(), added, entries.end());
    // The rebuilt vector replaces entries_ in one step.
    entries_.swap(merged);
}

std::vector<Selection::Entry> Selection::entriesOfRow(unsigned row) const
{
    std::pair<ConstIterator, ConstIterator> const range = rowRange(row);
    // Returns a copy, so later edits to the selection do not change it.
    return std::vector<Entry>(range.first, range.second);
}

// The given entries are placed, in their given order, where the row's old entries were, and their
// row fields are overwritten with row; the row values they carried are ignored.
void Selection::replaceRow(unsigned row, std::vector<Entry> const& entries)
{
    std::pair<Iterator, Iterator> const range = rowRange(row);
    Iterator const position = entries_.erase(range.first, range.second);
    Iterator const inserted = entries_.insert(position, entries.begin(), entries.end());
    for (Iterator it = inserted; it != inserted + static_cast<std::ptrdiff_t>(entries.size()); ++it)
        it->row = row;
}

} // namespace Marl
