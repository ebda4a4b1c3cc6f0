// SPDX-License-Identifier: BSD-3-Clause
#include <marl/gaps/gap_processor.h>

#include <marl/model/alignment.h>

#include "command/column_range.h"
#include "command/editable_rows.h"
#include "gaps/gap_runs.h"

#include <algorithm>
#include <climits>

namespace Marl {

using Cmd::detail::gapRunEnd;
using Cmd::detail::gapRunStart;
using Cmd::detail::gapsFrom;
using Cmd::detail::isEditableRow;
using Cmd::detail::rangeEnd;
using Cmd::detail::segmentOf;

namespace {

typedef SeqAlign::Segment Segment;

// A valid gesture whose length did not come from a negative int, which would open billions of
// gaps.
bool isUsableGesture(GapChangeData const& data)
{
    return data.IsValid() && data.GetLength() <= static_cast<unsigned>(INT_MAX);
}

// A column as the signed value adjustFixedBlocks takes. Columns beyond INT_MAX lie far past any
// row; they become INT_MAX, which still leaves every block to their left where it is.
int signedColumn(long long column)
{
    return static_cast<int>(std::clamp<long long>(column, -1, INT_MAX));
}

// Whether opening count gaps could push a row past the most a row can hold, which the model
// would meet by quietly opening fewer. Only the gesture row is measured unless the gesture or
// fixed blocks can carry the gaps into other rows; then the longest row is.
bool wouldPassMaxLength(Alignment const& alignment, unsigned row, unsigned count, bool gestureReachesOtherRows)
{
    unsigned const longest = gestureReachesOtherRows || !alignment.fixedBlocks.empty()
                                 ? alignment.layout.getMaxTotalLength()
                                 : alignment.getTotalLength(row);
    return count > SeqAlign::kMaxTotalLength - longest;
}

// The column a gap run starting at start moves to when shifted by shift columns: a left move
// stops at column 0, a right move at the row's last column (rowLength > 0).
unsigned moveTarget(unsigned start, unsigned shift, bool left, unsigned rowLength)
{
    if (left)
        return start > shift ? start - shift : 0;
    return static_cast<unsigned>(std::min<std::uint64_t>(rangeEnd(start, shift), rowLength - 1));
}

// Removes up to count gaps of the run that begins at column from an editable row; returns the
// number removed. The gaps from column to the run's end are the ones that go.
unsigned removeRunGaps(Alignment& alignment, unsigned row, unsigned column, unsigned count)
{
    Segment const& segment = segmentOf(alignment, row);
    if (count == 0 || column >= segment.getTotalLength() || !segment.isGapAlign(column))
        return 0;
    unsigned const wanted = std::min(count, gapsFrom(segment, column));
    return alignment.removeGapAtColumn(column, wanted, row);
}

// Where a fixed block's residues stood before a gesture: for each of its rows that holds a
// residue inside the block, the first such residue and its column.
struct BlockAnchor {
    FixedBlock block;
    struct RowAnchor {
        unsigned row, residue, column;
    };
    std::vector<RowAnchor> rows;
};

std::vector<BlockAnchor> anchorBlocks(Alignment const& alignment)
{
    std::vector<BlockAnchor> anchors;
    anchors.reserve(alignment.fixedBlocks.size());
    for (FixedBlock const& block : alignment.fixedBlocks) {
        BlockAnchor anchor{block, {}};
        for (unsigned long long row = block.firstRow; row <= block.lastRow && row < alignment.size(); ++row) {
            Segment const& segment = segmentOf(alignment, static_cast<unsigned>(row));
            if (block.startColumn >= segment.getTotalLength())
                continue;
            unsigned const residue = segment.calcIndexAlign(block.startColumn);
            if (residue >= segment.getResidueCount())
                continue;
            unsigned const column = segment.calcIndexSeq(residue);
            if (column <= block.endColumn)
                anchor.rows.push_back({static_cast<unsigned>(row), residue, column});
        }
        anchors.push_back(std::move(anchor));
    }
    return anchors;
}

// How far right the block's residues moved, when every anchored row moved them by the same
// count; 0 when they did not move, moved unevenly or the block holds no residue.
unsigned evenShift(Alignment const& alignment, BlockAnchor const& anchor)
{
    unsigned shift = 0;
    for (std::size_t i = 0; i < anchor.rows.size(); ++i) {
        BlockAnchor::RowAnchor const& row = anchor.rows[i];
        unsigned const column = segmentOf(alignment, row.row).calcIndexSeq(row.residue);
        if (column < row.column)
            return 0;
        unsigned const rowShift = column - row.column;
        if (i == 0)
            shift = rowShift;
        else if (rowShift != shift)
            return 0;
    }
    return shift;
}

// Moves every block that the gesture's own steps left on its columns, while all its rows'
// residues moved right by the same count, onto those residues again: a lock never slides off
// what it locked. Blocks the steps moved stay where the steps put them.
void followShiftedResidues(Alignment& alignment, std::vector<BlockAnchor> const& anchors)
{
    if (alignment.fixedBlocks.size() != anchors.size())
        return;
    std::vector<FixedBlock> blocks = alignment.fixedBlocks;
    bool moved = false;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i] != anchors[i].block)
            continue;
        unsigned const shift = evenShift(alignment, anchors[i]);
        if (shift == 0 || blocks[i].endColumn > 0xFFFFFFFFu - shift)
            continue;
        blocks[i].startColumn += shift;
        blocks[i].endColumn += shift;
        moved = true;
    }
    if (moved)
        alignment.setFixedBlocks(blocks);
}

} // namespace

GapProcessor::GapProcessor(boost::shared_ptr<Alignment>& target) : alignment(target) {}

GapProcessor::~GapProcessor() {}

bool GapProcessor::isEditable(unsigned row) const
{
    return isEditableRow(*alignment, row);
}

void GapProcessor::Insert(unsigned row, unsigned column, unsigned count, bool)
{
    if (!isEditable(row))
        return;
    alignment->insertGapAtColumn(column, count, row);
}

bool GapProcessor::Delete(unsigned row, unsigned column, unsigned& count, bool)
{
    // Required, though it looks wrong: a row without a sequence removes nothing yet reports the
    // count it was given, so that DeleteGaps, on a gesture made on such a row, still removes the
    // gesture's full length from the other rows (Alt, right button) and reports success.
    if (alignment->getSequence(row) == nullptr)
        return count != 0;
    count = isEditable(row) ? removeRunGaps(*alignment, row, column, count) : 0;
    return count != 0;
}

void GapProcessor::Move(unsigned row, unsigned from, unsigned& count, unsigned to)
{
    Delete(row, from, count, false);
    Insert(row, to, count, false);
}

void GapProcessor::MoveAligned(unsigned row, unsigned column, unsigned shift, bool left)
{
    MoveRange(column, shift, 0, row, left);
    MoveRange(column, shift, row + 1, alignment->size(), left);
}

void GapProcessor::MoveRange(unsigned column, unsigned shift, unsigned firstRow, unsigned endRow, bool left)
{
    for (unsigned row = firstRow; row < endRow; ++row) {
        Segment const& segment = segmentOf(*alignment, row);
        unsigned const length = segment.getTotalLength();
        if (length == 0 || column >= length || !segment.isGapAlign(column))
            continue;
        unsigned const start = gapRunStart(segment, column);
        unsigned run = gapRunEnd(segment, column) - start + 1;
        if (left && start == 0)
            continue;
        Move(row, start, run, moveTarget(start, shift, left, length));
    }
}

unsigned GapProcessor::GetGapStart(unsigned column, std::vector<char> const& text) const
{
    unsigned position = column;
    while (position > 0 && position - 1 < text.size() && text[position - 1] == '-')
        --position;
    return position;
}

unsigned GapProcessor::GetGapEnd(unsigned column, std::vector<char> const& text) const
{
    if (rangeEnd(column, 1) >= text.size())
        return column;
    unsigned position = column;
    while (position + 1 < text.size() && text[position + 1] == '-')
        ++position;
    return position;
}

unsigned GapProcessor::gapStartBefore(unsigned row, unsigned column) const
{
    Segment const& segment = segmentOf(*alignment, row);
    if (column == 0 || column - 1 >= segment.getTotalLength() || !segment.isGapAlign(column - 1))
        return column;
    return gapRunStart(segment, column - 1);
}

unsigned GapProcessor::gapEndAfter(unsigned row, unsigned column) const
{
    Segment const& segment = segmentOf(*alignment, row);
    if (rangeEnd(column, 1) >= segment.getTotalLength() || !segment.isGapAlign(column + 1))
        return column;
    return gapRunEnd(segment, column + 1);
}

bool GapProcessor::HasAllGapsInColumn(unsigned column, unsigned skipRow) const
{
    for (unsigned row = 0; row < alignment->size(); ++row) {
        if (row == skipRow)
            continue;
        Segment const& segment = segmentOf(*alignment, row);
        if (column < segment.getTotalLength() && !segment.isGapAlign(column))
            return false;
    }
    return true;
}

void GapProcessor::insertIntoRows(int first, int last, unsigned column, unsigned count)
{
    for (long long row = std::max(first, 0); row <= last && row < alignment->size(); ++row)
        Insert(static_cast<unsigned>(row), column, count, false);
}

bool GapProcessor::InsertGaps(GapChangeData const& data)
{
    bool const reachesOtherRows = data.IsAltKeyDown() || data.IsRightButton() || !data.selectedResidueBlocks.empty();
    if (!isUsableGesture(data) || data.seqIndex >= alignment->size() ||
        wouldPassMaxLength(*alignment, data.seqIndex, data.length, reachesOtherRows))
        return false;
    std::vector<BlockAnchor> const anchors = anchorBlocks(*alignment);
    bool const result = insertGesture(data);
    followShiftedResidues(*alignment, anchors);
    return result;
}

bool GapProcessor::insertGesture(GapChangeData const& data)
{
    unsigned const column = data.IsRightButton() ? data.start + 1 : data.start;
    if (data.areGapsForSelectedSequence && !data.selectedResidueBlocks.empty())
        return insertAtSelectedBlocks(data);
    if (alignment->isInFixedBlock(data.seqIndex, column))
        return insertAtFixedBlock(data, column);
    return insertFree(data, column);
}

bool GapProcessor::insertAtSelectedBlocks(GapChangeData const& data)
{
    std::vector<FixedResidue> const& blocks = data.selectedResidueBlocks;
    int first = static_cast<int>(blocks.front().firstRow);
    int last = static_cast<int>(blocks.front().lastRow);
    alignment->getDimForDisturbedAlignment(first, last, blocks.front().endColumn);
    // Right to left, so that a block's gaps never shift the columns of blocks still waiting.
    std::vector<FixedResidue> rightToLeft = blocks;
    std::stable_sort(rightToLeft.begin(), rightToLeft.end(),
                     [](FixedResidue const& a, FixedResidue const& b) { return a.startColumn > b.startColumn; });
    for (FixedResidue const& block : rightToLeft)
        insertIntoRows(first, last, block.startColumn, data.length);
    alignment->adjustFixedBlocks(signedColumn(static_cast<long long>(blocks.back().startColumn) - 1),
                                 static_cast<int>(data.length), first, last);
    return true;
}

bool GapProcessor::insertAtFixedBlock(GapChangeData const& data, unsigned column)
{
    FixedBlock const block = alignment->getFixedBlock(data.seqIndex, column);
    int first = static_cast<int>(block.firstRow);
    int last = first;
    alignment->getDimForDisturbedAlignment(first, last, block.startColumn);
    insertIntoRows(first, last, block.startColumn, data.length);
    alignment->adjustFixedBlocks(signedColumn(static_cast<long long>(block.startColumn) - 1), static_cast<int>(data.length),
                                 first, last);
    return true;
}

bool GapProcessor::insertFree(GapChangeData const& data, unsigned column)
{
    unsigned const row = data.seqIndex;
    int first = static_cast<int>(row);
    int last = first;
    alignment->getDimForDisturbedAlignment(first, last, column);
    if (first < 0 && last < 0)
        return false;

    if (!data.residueInserted)
        Insert(row, column, data.length, false);
    if (data.gapFromDelete)
        return true;

    // With Alt, or the right button, every other row has already shifted with the gesture
    // row; those rows take no further gaps for the fixed blocks below.
    bool const othersShifted = data.IsAltKeyDown() || data.IsRightButton();
    if (othersShifted) {
        unsigned const othersColumn = data.IsAltKeyDown() ? column : 0;
        for (unsigned other = 0; other < alignment->size(); ++other)
            if (other != row)
                Insert(other, othersColumn, data.length, false);
    }

    if (alignment->isInFixedBlock(row, column))
        return false;
    unsigned lastFixed = 0;
    if (!alignment->getLastFixedPos(row, lastFixed))
        return true;

    first = last = static_cast<int>(row);
    alignment->getDimForDisturbedAlignment(first, last, column);
    if (!othersShifted) {
        for (long long other = std::max(first, 0); other <= last && other < alignment->size(); ++other) {
            unsigned const r = static_cast<unsigned>(other);
            lastFixed = 0;
            if (r != row && !alignment->isInFixedBlock(r, column) && alignment->getLastFixedPos(r, lastFixed) &&
                lastFixed > column) {
                Insert(r, column, data.length, false);
            }
        }
    }
    // The gesture row has taken the gaps at the column, or, when the record says so, the
    // caller's residues: either way its blocks right of the column, and the blocks tied to them,
    // move right with what they lock.
    alignment->adjustFixedBlocks(signedColumn(column), static_cast<int>(data.length), first, last);
    return true;
}

bool GapProcessor::DeleteGaps(GapChangeData const& data)
{
    if (!isUsableGesture(data) || data.seqIndex >= alignment->size())
        return false;
    unsigned const row = data.seqIndex;
    unsigned const column = data.IsRightButton() ? data.start + 1 : data.start;
    unsigned removed = data.length;
    bool result = Delete(row, column, removed, false);

    if (data.IsAltKeyDown()) {
        for (unsigned other = 0; other < alignment->size(); ++other) {
            unsigned count = removed;
            if (other != row && Delete(other, column, count, false))
                result = true;
        }
        return result;
    }
    if (data.IsRightButton() && removed != 0) {
        if (HasAllGapsInColumn(0, row)) {
            for (unsigned other = 0; other < alignment->size(); ++other) {
                unsigned count = removed;
                if (other != row && Delete(other, 0, count, false))
                    result = true;
            }
        } else {
            Insert(row, 0, removed, false);
        }
    }
    return result;
}

bool GapProcessor::MoveGap(GapChangeData const& data)
{
    if (!isUsableGesture(data) || data.seqIndex >= alignment->size())
        return false;
    unsigned const row = data.seqIndex;
    unsigned const length = alignment->getTotalLength(row);
    if (length == 0 || data.start > length)
        return false;
    unsigned const start = gapStartBefore(row, data.start);
    unsigned const end = gapEndAfter(row, data.start);
    unsigned run = end - start + 1;
    if (data.movingLeft ? start == 0 : rangeEnd(end, 1) >= length)
        return false;
    Move(row, start, run, moveTarget(start, data.length, data.movingLeft, length));
    if (data.IsAltKeyDown())
        MoveAligned(row, data.start, data.length, data.movingLeft);
    return true;
}

} // namespace Marl
