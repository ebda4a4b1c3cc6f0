// SPDX-License-Identifier: BSD-3-Clause
// The selection of an alignment: cells chosen as (row, start column, length) entries.
//
// Entries stay sorted by (row, start) and no two entries of a row share a column: overlapping
// entries merge, touching ones stay apart. There is no non-const element access, so the order
// always holds and queries binary-search.
#ifndef MARL_MODEL_SELECTION_H
#define MARL_MODEL_SELECTION_H

#include <cstddef>
#include <utility>
#include <vector>

namespace Marl {

class Alignment;

class Selection {
public:
    struct Entry {
        unsigned row, start, length;
        Entry() : row(0), start(0), length(0) {}
        Entry(unsigned entryRow, unsigned entryStart, unsigned entryLength)
            : row(entryRow), start(entryStart), length(entryLength) {}
        bool operator==(Entry const& other) const
        {
            return row == other.row && start == other.start && length == other.length;
        }
        bool operator!=(Entry const& other) const { return !(*this == other); }
    };

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // Checked access: std::out_of_range past the end.
    Entry const& operator[](std::size_t index) const { return entry(index); }
    Entry const& entry(std::size_t index) const;

    // True when some entry of row shares a column with [start, start+length). O(log E + e_row).
    bool isSelected(unsigned start, unsigned length, unsigned row) const;
    // Adds the cells, merging entries they overlap. length 0 is ignored. O(E).
    void add(unsigned start, unsigned length, unsigned row);
    // Removes the cells: entries inside go, entries across are trimmed or split. O(E).
    void remove(unsigned start, unsigned length, unsigned row);
    // Shifts and shrinks row's entries for count columns deleted at column. O(E).
    void adjustForDeletion(unsigned column, unsigned count, unsigned row);
    // Shifts and grows row's entries for count columns inserted at column; an entry that starts
    // at column grows. O(E).
    void adjustForInsertion(unsigned column, unsigned count, unsigned row);
    void clear() { entries_.clear(); }
    // Replaces out by the positions of row's entries in the list. O(log E + e_row).
    void indexesOfRow(unsigned row, std::vector<unsigned>& out) const;

    bool operator==(Selection const& other) const { return entries_ == other.entries_; }
    bool operator!=(Selection const& other) const { return !(*this == other); }

private:
    friend class Alignment;
    typedef std::vector<Entry>::iterator Iterator;
    typedef std::vector<Entry>::const_iterator ConstIterator;

    // The entries of row: [first, second). O(log E)
    std::pair<Iterator, Iterator> rowRange(unsigned row);
    std::pair<ConstIterator, ConstIterator> rowRange(unsigned row) const;
    // Merges the overlapping entries of row, keeping touching ones apart. O(E)
    void mergeOverlapsOfRow(unsigned row);

    // Row renumbering for the alignment's row edits. O(E)
    void eraseRows(unsigned first, unsigned count);
    void insertRows(unsigned row, unsigned count);
    void moveRow(unsigned from, unsigned to);
    // Removes the entries of rows (ascending, distinct) and returns them as they were; later
    // entries move up by the removed rows above them. O(E + k)
    std::vector<Entry> extractRows(std::vector<unsigned> const& rows);
    // Inserts rows so that they end at positions (ascending, distinct), with entries (sorted,
    // rows already final); existing entries move down past them. O(E + k)
    void insertRows(std::vector<unsigned> const& positions, std::vector<Entry> const& entries);
    std::vector<Entry> entriesOfRow(unsigned row) const;
    // Replaces row's entries by entries (sorted, non-overlapping), each taking row as its row.
    void replaceRow(unsigned row, std::vector<Entry> const& entries);

    std::vector<Entry> entries_;
};

} // namespace Marl

#endif
