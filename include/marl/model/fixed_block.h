// SPDX-License-Identifier: BSD-3-Clause
// A fixed (locked) block: a rectangle of rows by columns that gap edits keep rectangular.
#ifndef MARL_MODEL_FIXED_BLOCK_H
#define MARL_MODEL_FIXED_BLOCK_H

namespace Marl {

// Invalid when startColumn > endColumn or firstRow > lastRow; no list operation stores one.
struct FixedBlock {
    unsigned startColumn, endColumn, firstRow, lastRow;

    // By firstRow, then startColumn.
    bool operator<(FixedBlock const& other) const
    {
        return firstRow != other.firstRow ? firstRow < other.firstRow : startColumn < other.startColumn;
    }
    bool operator==(FixedBlock const& other) const
    {
        return startColumn == other.startColumn && endColumn == other.endColumn && firstRow == other.firstRow &&
               lastRow == other.lastRow;
    }
    bool operator!=(FixedBlock const& other) const { return !(*this == other); }
    bool contains(unsigned row, unsigned column) const
    {
        return row >= firstRow && row <= lastRow && column >= startColumn && column <= endColumn;
    }
    bool isValid() const { return startColumn <= endColumn && firstRow <= lastRow; }
};

} // namespace Marl

#endif
