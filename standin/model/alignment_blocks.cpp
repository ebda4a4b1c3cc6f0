// SPDX-License-Identifier: BSD-3-Clause
#include <marl/model/alignment.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>

namespace Marl {

namespace {

// The range is inclusive at both ends, so a block with firstRow 2 and lastRow 4 spans rows 2, 3
// and 4.
bool spansRow(FixedBlock const& block, unsigned row)
{
    return block.firstRow <= row && row <= block.lastRow;
}

// True when the block shares a row with [first, last].
bool meetsRows(FixedBlock const& block, std::int64_t first, std::int64_t last)
{
    // The comparison is made against std::int64_t bounds, so callers can pass a negative or
    // out-of-int-range row without it wrapping around to a huge unsigned value.
    return block.firstRow <= last && block.lastRow >= first;
}

} // namespace

// Invalid blocks are skipped. A block already in the list, compared with operator==, is skipped
// too. Each append is visible to the later finds, so duplicates inside blocks collapse to one.
// With replace, the old list is dropped first. Each find is linear, so adding m blocks to n costs
// O(n·m).
void Alignment::addFixedBlocks(std::vector<FixedBlock> const& blocks, bool replace)
{
    if (replace)
        fixedBlocks.clear();
    for (FixedBlock const& block : blocks)
        if (block.isValid() && std::find(fixedBlocks.begin(), fixedBlocks.end(), block) == fixedBlocks.end())
            fixedBlocks.push_back(block);
}

// Unlike addFixedBlocks, this keeps duplicates. The filtered list is built aside and swapped in,
// so fixedBlocks changes only once the copy is complete.
void Alignment::setFixedBlocks(std::vector<FixedBlock> const& blocks)
{
    std::vector<FixedBlock> valid;
    std::copy_if(blocks.begin(), blocks.end(), std::back_inserter(valid),
                 [](FixedBlock const& block) { return block.isValid(); });
    fixedBlocks.swap(valid);
}

void Alignment::clearFixedBlocks()
{
    fixedBlocks.clear();
}

void Alignment::sortFixedBlocks()
{
    // Blocks are ordered by FixedBlock's operator<, and stable_sort keeps blocks that compare
    // equal in their current order.
    std::stable_sort(fixedBlocks.begin(), fixedBlocks.end());
}

// Only the first equal block is erased. A duplicate kept by setFixedBlocks stays fixed.
void Alignment::unfixBlock(FixedBlock const& block)
{
    std::vector<FixedBlock>::iterator const found = std::find(fixedBlocks.begin(), fixedBlocks.end(), block);
    if (found != fixedBlocks.end())
        fixedBlocks.erase(found);
}

// Returns the first block in list order that holds the cell. It throws std::out_of_range when none
// does, so callers that can't be sure should ask isInFixedBlock first.
FixedBlock Alignment::getFixedBlock(unsigned row, unsigned column) const
{
    for (FixedBlock const& block : fixedBlocks)
        if (block.contains(row, column))
            return block;
    throw std::out_of_range("Alignment::getFixedBlock: no block contains the cell");
}

bool Alignment::hasFixedBlock(unsigned row) const
{
    return std::any_of(fixedBlocks.begin(), fixedBlocks.end(),
                       [row](FixedBlock const& block) { return spansRow(block, row); });
}

bool Alignment::isInFixedBlock(unsigned row, unsigned column) const
{
    return std::any_of(fixedBlocks.begin(), fixedBlocks.end(),
                       [row, column](FixedBlock const& block) { return block.contains(row, column); });
}

// Finds the largest endColumn among the blocks spanning row. For example, blocks ending at 5 and 9
// on row 3 give 9. When no block spans the row, column is left untouched and false is returned.
bool Alignment::getLastFixedPos(unsigned row, unsigned& column) const
{
    bool found = false;
    unsigned last = 0;
    for (FixedBlock const& block : fixedBlocks) {
        if (spansRow(block, row)) {
            last = found ? std::max(last, block.endColumn) : block.endColumn;
            found = true;
        }
    }
    if (found)
        column = last;
    return found;
}

void Alignment::adjustFixedBlocks(int column, int count, int first, int last)
{
    // A negative first counts as row 0. An empty or inverted row range, or a zero count, changes
    // nothing.
    first = std::max(first, 0);
    if (last < 0 || first > last || count == 0)
        return;
    for (FixedBlock& block : fixedBlocks) {
        // Only blocks that share a row with [first, last] and start strictly right of column move.
        // A block that starts at or before column stays, even when it reaches past it.
        if (!meetsRows(block, first, last) || std::int64_t(block.startColumn) <= column)
            continue;
        // Left moves stop at column 0, right moves at the last column; the block keeps its width.
        std::int64_t const shift = std::max<std::int64_t>(
            -std::int64_t(block.startColumn), std::min<std::int64_t>(count, std::int64_t(0xFFFFFFFFu) - block.endColumn));
        // Example: startColumn 3, endColumn 7 and count -5 give shift max(-3, min(-5, 0xFFFFFFFF -
        // 7)) = -3, so the block becomes 0..4.
        block.startColumn = static_cast<unsigned>(block.startColumn + shift);
        block.endColumn = static_cast<unsigned>(block.endColumn + shift);
    }
}

// Widens [first, last] until it covers every block that meets it and ends at or right of column.
// An invalid range comes back as -1, -1.
void Alignment::getDimForDisturbedAlignment(int& first, int& last, unsigned column) const
{
    if (first < 0 || last < 0 || first > last) {
        first = last = -1;
        return;
    }
    // The loop repeats because a widened range can meet further blocks. For example, rows 5..6
    // meet a block at 4..6, which gives 4..6; that range then meets a block at 2..4, which gives
    // 2..6. The range only grows, so the loop ends.
    for (bool grown = true; grown;) {
        grown = false;
        for (FixedBlock const& block : fixedBlocks) {
            if (block.endColumn < column || !meetsRows(block, first, last))
                continue;
            // Rows above INT_MAX are clamped before the cast to int.
            int const blockFirst = static_cast<int>(std::min<unsigned>(block.firstRow, INT_MAX));
            int const blockLast = static_cast<int>(std::min<unsigned>(block.lastRow, INT_MAX));
            if (blockFirst < first || blockLast > last) {
                first = std::min(first, blockFirst);
                last = std::max(last, blockLast);
                grown = true;
            }
        }
    }
}

} // namespace Marl
