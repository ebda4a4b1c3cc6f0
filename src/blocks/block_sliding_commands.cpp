// SPDX-License-Identifier: BSD-3-Clause
#include <marl/blocks/block_sliding_commands.h>

#include <marl/model/alignment.h>

#include "command/alignment_command_steps.h"
#include "command/selection_restore.h"
#include "gaps/gap_runs.h"

#include <boost/any.hpp>

#include <algorithm>

namespace Marl {
namespace Cmd {

using detail::currentSelection;
using detail::executeOnAlignment;
using detail::restoreSelection;
using detail::undoOnAlignment;
using Marl::Cmd::detail::gapRunStart;
using Marl::Cmd::detail::gapsFrom;
using Marl::Cmd::detail::segmentOf;

namespace {

// The number of gap columns directly left of column; 0 when column - 1 is not a gap of the row.
// O(log g)
unsigned gapsLeftOf(SeqAlign::Segment const& segment, unsigned column)
{
    if (column == 0 || !segment.isGapAlign(column - 1))
        return 0;
    return column - gapRunStart(segment, column - 1);
}

// The number of gap columns directly right of column, trailing gaps included. O(log g)
unsigned gapsRightOf(SeqAlign::Segment const& segment, unsigned column)
{
    unsigned long long const next = column + 1ull;
    if (next >= segment.getTotalLength() || !segment.isGapAlign(static_cast<unsigned>(next)))
        return 0;
    return gapsFrom(segment, static_cast<unsigned>(next));
}

// The fewest gaps that every listed row with columns has beside the block, as gapsBeside counts
// them; 0 when no listed row has columns. O(k log g)
template <class GapsBeside>
unsigned roomBeside(Alignment const& alignment, std::vector<unsigned> const& rows, GapsBeside gapsBeside)
{
    unsigned long long room = SeqAlign::npos + 1ull;
    for (unsigned row : rows) {
        SeqAlign::Segment const& segment = segmentOf(alignment, row);
        if (row < alignment.size() && segment.getTotalLength() > 0)
            room = std::min<unsigned long long>(room, gapsBeside(segment));
    }
    return room > SeqAlign::npos ? 0 : static_cast<unsigned>(room);
}

// True when the row counts as selected whole: its first selection entry spans its length.
bool selectedWhole(Alignment const& alignment, unsigned row, std::vector<unsigned>& entries)
{
    alignment.selection.indexesOfRow(row, entries);
    return !entries.empty() && alignment.selection[entries.front()].length == alignment.getTotalLength(row);
}

// Adds count gaps at the start of the row; a row selected whole stays selected whole.
void shiftRowRight(Alignment& alignment, unsigned row, unsigned count, std::vector<unsigned>& entries)
{
    bool const whole = selectedWhole(alignment, row, entries);
    alignment.insertGap(0, count, row);
    if (whole)
        alignment.addSelection(0, count, row, true, boost::any());
}

// Moves every row that is not listed right by count columns, in row order. O(R log g)
void pushOtherRows(Alignment& alignment, std::vector<unsigned> const& rows, unsigned count)
{
    std::vector<bool> listed(alignment.size());
    for (unsigned row : rows)
        if (row < alignment.size())
            listed[row] = true;
    std::vector<unsigned> entries;
    for (unsigned row = 0; row < alignment.size(); ++row)
        if (!listed[row])
            shiftRowRight(alignment, row, count, entries);
}

// The layout and fixed blocks execute copied, and the selection construction found.
void restoreSlide(Alignment& alignment, SeqAlign const& layout, std::vector<FixedBlock> const& blocks,
                  Selection const& selection)
{
    alignment.setFixedBlocks(blocks);
    alignment.assign(layout);
    restoreSelection(alignment, selection);
}

SlideBlockData recordOrEmpty(boost::shared_ptr<SlideBlockData> const& record)
{
    if (record != nullptr)
        return *record;
    SlideBlockData empty;
    empty.movingLeft = true;
    return empty;
}

} // namespace

// AlignSlideBlock

AlignSlideBlock::AlignSlideBlock(unsigned target, boost::shared_ptr<SlideBlockData> const& record)
    : savedSelection(currentSelection(target)), savedLayout(0), blockData(record), savedBlockData(recordOrEmpty(record)),
      descriptor(target), executed(false)
{
}

const char* AlignSlideBlock::getName() const { return "Slide Block"; }
bool AlignSlideBlock::canUndo() const { return executed; }
bool AlignSlideBlock::canExecute() const { return !executed; }
Command* AlignSlideBlock::clone() const { return new AlignSlideBlock(descriptor, blockData); }

bool AlignSlideBlock::execute()
{
    if (blockData == nullptr)
        return false;
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment>& alignment) {
        savedLayout = alignment->layout;
        savedFixedBlocks = alignment->fixedBlocks;
        unsigned start = savedBlockData.startColumn, end = savedBlockData.endColumn;
        if (savedBlockData.movingLeft)
            slideLeft(*alignment, savedBlockData, start, end);
        else
            slideRight(*alignment, savedBlockData, start, end);
        alignment->syncLengths();
        blockData->startColumn = start;
        blockData->endColumn = end;
        alignment->alignmentChanged.notify(*alignment);
        return true;
    });
}

// Takes the gaps right of the block in every listed row and puts them in front of it. A block
// that reaches the alignment's last column has nothing to its right and is moved by the whole
// distance.
void AlignSlideBlock::slideRight(Alignment& alignment, SlideBlockData const& data, unsigned& start, unsigned& end)
{
    unsigned long long const pastBlock = data.endColumn + 1ull;
    // The alignment's width matters only when no listed row runs past the block: O(R) then.
    unsigned long long width = 0;
    for (unsigned row : data.rows)
        width = std::max<unsigned long long>(width, alignment.getTotalLength(row));
    if (width <= pastBlock)
        width = alignment.layout.getMaxTotalLength();
    if (width == 0)
        return;
    unsigned distance = data.distance;
    if (pastBlock < width) {
        distance = std::min(distance, roomBeside(alignment, data.rows, [&](SeqAlign::Segment const& segment) {
                                return gapsRightOf(segment, data.endColumn);
                            }));
        if (distance == 0)
            return;
        for (unsigned row : data.rows) {
            if (row >= alignment.size() || pastBlock >= alignment.getTotalLength(row))
                continue;
            alignment.removeGapAtColumn(data.endColumn + 1, distance, row);
            alignment.insertGapAtColumn(data.startColumn, distance, row);
        }
    } else {
        if (distance == 0)
            return;
        for (unsigned row : data.rows)
            if (row < alignment.size() && alignment.getTotalLength(row) > data.startColumn)
                alignment.insertGapAtColumn(data.startColumn, distance, row);
    }
    start += distance;
    end += distance;
}

// Takes the gaps left of the block in every listed row and puts them right after its new end.
// When the block reaches column 0 with distance left over, the listed rows take the rest after
// the block and every other row moves right by it instead.
void AlignSlideBlock::slideLeft(Alignment& alignment, SlideBlockData const& data, unsigned& start, unsigned& end)
{
    if (data.startColumn == 0)
        return;
    unsigned const room = roomBeside(alignment, data.rows, [&](SeqAlign::Segment const& segment) {
        return gapsLeftOf(segment, data.startColumn);
    });
    if (room == 0)
        return;
    unsigned const distance = std::min(data.distance, room);
    unsigned const remaining = data.distance - distance;
    long long const afterBlock = static_cast<long long>(data.endColumn) - distance + 1;
    auto insertAfterBlock = [&](unsigned row, unsigned count) {
        if (afterBlock >= 0 && afterBlock < alignment.getTotalLength(row))
            alignment.insertGapAtColumn(static_cast<unsigned>(afterBlock), count, row);
    };
    for (unsigned row : data.rows) {
        if (row >= alignment.size())
            continue;
        alignment.removeGapAtColumn(data.startColumn - distance, distance, row);
        insertAfterBlock(row, distance);
    }
    start -= distance;
    end -= distance;
    if (remaining == 0 || data.startColumn != distance)
        return;
    for (unsigned row : data.rows)
        if (row < alignment.size())
            insertAfterBlock(row, remaining);
    pushOtherRows(alignment, data.rows, remaining);
    start = 0;
    end = data.endColumn - data.startColumn;
}

bool AlignSlideBlock::undo()
{
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        restoreSlide(alignment, savedLayout, savedFixedBlocks, savedSelection);
        if (blockData != nullptr)
            *blockData = savedBlockData;
        alignment.alignmentChanged.notify(alignment);
        return true;
    });
}

// AlignSlideSequences

AlignSlideSequences::AlignSlideSequences(unsigned target, SlideBlockData const& data)
    : savedSelection(currentSelection(target)), savedLayout(0), slideData(data), descriptor(target), executed(false)
{
}

const char* AlignSlideSequences::getName() const { return "Slide Sequences"; }
bool AlignSlideSequences::canUndo() const { return executed; }
bool AlignSlideSequences::canExecute() const { return !executed; }
Command* AlignSlideSequences::clone() const { return new AlignSlideSequences(descriptor, slideData); }

bool AlignSlideSequences::execute()
{
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment>& alignment) {
        savedLayout = alignment->layout;
        savedFixedBlocks = alignment->fixedBlocks;
        slide(*alignment);
        alignment->syncLengths();
        alignment->alignmentChanged.notify(*alignment);
        return true;
    });
}

// Right: gaps go in at the start of each listed row. Left: the listed rows lose as many leading
// gaps as all of them have, up to the distance, and every other row moves right by the rest.
void AlignSlideSequences::slide(Alignment& alignment)
{
    std::vector<unsigned> const& rows = slideData.rows;
    if (rows.empty() || slideData.distance == 0)
        return;
    if (!slideData.movingLeft) {
        std::vector<unsigned> entries;
        for (unsigned row : rows)
            if (row < alignment.size())
                shiftRowRight(alignment, row, slideData.distance, entries);
        return;
    }
    unsigned long long lead = SeqAlign::npos + 1ull;
    for (unsigned row : rows)
        if (row < alignment.size())
            lead = std::min<unsigned long long>(lead, segmentOf(alignment, row).getLeadingGaps());
    if (lead > SeqAlign::npos)
        lead = alignment.layout.getMaxTotalLength();
    unsigned const removed = static_cast<unsigned>(std::min<unsigned long long>(lead, slideData.distance));
    if (removed != 0)
        for (unsigned row : rows)
            if (row < alignment.size())
                alignment.removeGap(0, removed, row);
    if (slideData.distance != removed)
        pushOtherRows(alignment, rows, slideData.distance - removed);
}

bool AlignSlideSequences::undo()
{
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        restoreSlide(alignment, savedLayout, savedFixedBlocks, savedSelection);
        alignment.alignmentChanged.notify(alignment);
        return true;
    });
}

} // namespace Cmd
} // namespace Marl
