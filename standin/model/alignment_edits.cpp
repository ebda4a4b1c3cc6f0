// SPDX-License-Identifier: BSD-3-Clause
#include <marl/model/alignment.h>

#include "seg_data.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace Marl {

namespace {

// The column of residue index, or the row's length when index is past the last residue.
unsigned columnOfResidue(SeqAlign::Segment const& segment, unsigned index)
{
    // Any index at or past the residue count maps to the row's total length, so an edit at the
    // row's end reports the column just after it.
    return index < segment.getResidueCount() ? segment.calcIndexSeq(index) : segment.getTotalLength();
}

unsigned saturatingAdd(unsigned value, unsigned count)
{
    // Caps the sum at 0xFFFFFFFF instead of wrapping: 0xFFFFFFFE + 5 gives 0xFFFFFFFF.
    return static_cast<unsigned>(std::min<std::uint64_t>(std::uint64_t(value) + count, 0xFFFFFFFFu));
}

// Pasted bytes that take no column: spaces, control bytes and chain breaks.
bool isSkippedByte(char byte)
{
    // The byte is cast to unsigned char so that bytes of 0x80 and above index the table at
    // 128..255 rather than at negative offsets.
    unsigned char const code = static_cast<unsigned char>(byte);
    return code < 0x20 || code == 0x7F ||
           (CharType::s_cmpTab[code] & (CharType::kSpace | CharType::kChainBreak)) != 0;
}

} // namespace

boost::shared_ptr<Alignment::Delta> Alignment::noOpDelta() const
{
    // The no-op token still carries this alignment's descriptor, so undo accepts it and then does
    // nothing.
    return boost::shared_ptr<Delta>(new Delta(descriptor_, Delta::kNoOp));
}

// This is the shared path of the four gap edits. The edit works on a copy of the row's segment and
// reports the column where its change begins. When the row is out of range or the edit changes no
// columns, 0 is returned and neither layout nor selection is touched.
template <typename Edit>
unsigned Alignment::editGaps(unsigned row, bool adding, Edit edit)
{
    if (row >= size())
        return 0;
    reconcileRow(row);
    SeqAlign::Segment edited = segmentOf(row);
    unsigned column = 0;
    unsigned const changed = edit(edited, column);
    if (changed == 0)
        return 0;
    // The copy is written back only after the edit returns, so an edit that throws leaves the
    // layout unchanged.
    layout[row] = edited;
    // Selection entries in this row shift right for added gaps and left for removed ones, starting
    // at the reported column.
    if (adding)
        selection.adjustForInsertion(column, changed, row);
    else
        selection.adjustForDeletion(column, changed, row);
    refreshAfterEdit(row);
    return changed;
}

unsigned Alignment::insertGap(unsigned index, unsigned count, unsigned row)
{
    return editGaps(row, true, [index, count](SeqAlign::Segment& edited, unsigned& column) {
        // The column is read before inserting: it is where residue index sat, which is where the
        // new gaps begin.
        column = columnOfResidue(edited, index);
        return edited.insertGap(index, count);
    });
}

unsigned Alignment::removeGap(unsigned index, unsigned count, unsigned row)
{
    return editGaps(row, false, [index, count](SeqAlign::Segment& edited, unsigned& column) {
        unsigned const removed = edited.removeGap(index, count);
        // The column is read after removing, so it reflects where residue index sits once the gaps
        // are gone.
        column = columnOfResidue(edited, index);
        return removed;
    });
}

unsigned Alignment::insertGapAtColumn(unsigned column, unsigned count, unsigned row)
{
    return editGaps(row, true, [column, count](SeqAlign::Segment& edited, unsigned& firstNew) {
        return edited.insertGapAtColumn(column, count, firstNew);
    });
}

unsigned Alignment::removeGapAtColumn(unsigned column, unsigned count, unsigned row)
{
    return editGaps(row, false, [column, count](SeqAlign::Segment& edited, unsigned& firstRemoved) {
        return edited.removeGapAtColumn(column, count, firstRemoved);
    });
}

boost::shared_ptr<Alignment::Delta> Alignment::cut(unsigned start, unsigned length, unsigned row)
{
    // An empty ParsedColumns means the columns and their residues are removed and nothing is put
    // in their place.
    return editColumns(Delta::kCutColumns, row, start, length, ParsedColumns());
}

boost::shared_ptr<Alignment::Delta> Alignment::insert(unsigned column, std::string const& text, unsigned row)
{
    return editColumns(Delta::kInsertColumns, row, column, 0, parseColumns(text));
}

boost::shared_ptr<Alignment::Delta> Alignment::replace(unsigned start, unsigned length, std::string const& text,
                                                       unsigned row)
{
    return editColumns(Delta::kReplaceColumns, row, start, length, parseColumns(text));
}

Alignment::ParsedColumns Alignment::parseColumns(std::string const& text)
{
    // Only residue bytes become residues; gap bytes add columns and nothing else. For example, the
    // text "AC\nG" gives three residue columns, because the newline takes none.
    ParsedColumns parsed;
    detail::SegmentBuilder columns;
    for (char const byte : text) {
        if (isSkippedByte(byte))
            continue;
        if (isGapChar(byte)) {
            columns.addGaps(1);
        } else {
            columns.addResidues(1);
            parsed.residues.push_back(Residue(byte));
        }
    }
    parsed.columns = SeqAlign::Segment(columns.build());
    return parsed;
}

boost::shared_ptr<Alignment::Delta> Alignment::editColumns(unsigned kind, unsigned row, unsigned start,
                                                           unsigned length, ParsedColumns const& inserted)
{
    // Returns 0 gap edits by way of a no-op token when the row doesn't exist or when the range is
    // empty and nothing is inserted.
    if (row >= size())
        return noOpDelta();
    reconcileRow(row);
    SeqAlign::Segment const& segment = segmentOf(row);
    unsigned const total = segment.getTotalLength();
    // A range clamped to the row; one starting past the end is empty and sits at the end, where
    // an insertion goes.
    start = std::min(start, total);
    // The end is computed in 64 bits, so start + length can't wrap. For example, total 10, start 8
    // and length 0xFFFFFFFF give end 10.
    unsigned const end = static_cast<unsigned>(std::min<std::uint64_t>(std::uint64_t(start) + length, total));
    if (start == end && inserted.width() == 0)
        return noOpDelta();
    // The length limit is checked before anything changes, so the throw leaves the row as it was.
    // end - start is at most total, so the subtraction can't go below zero.
    if (std::uint64_t(total) - (end - start) + inserted.width() > SeqAlign::kMaxTotalLength)
        throw std::length_error("Alignment::insert: the row would exceed the maximum length");
    Sequence& sequence = *rows_[row];
    // The residues covered by columns [start, end) are firstResidue up to, but not including,
    // endResidue.
    unsigned const firstResidue = segment.calcIndexAlign(start);
    unsigned const endResidue = segment.calcIndexAlign(end);

    // The new row is built from old columns [0, start), then all inserted columns, then old
    // columns [end, total). The reserve allows for both run counts plus one.
    detail::SegmentBuilder builder;
    builder.reserve(segment.data().runCount() + inserted.columns.data().runCount() + 1);
    builder.addColumns(segment.data(), 0, start);
    builder.addColumns(inserted.columns.data(), 0, inserted.width());
    builder.addColumns(segment.data(), end, total);
    SeqAlign::Segment const edited(builder.build());

    // The token records everything undoColumnEdit needs before any change is made: the old
    // segment, the removed residues, how many residues are inserted, the expected residue count
    // afterwards, and the row's selection entries.
    boost::shared_ptr<Delta> const delta(new Delta(descriptor_, static_cast<Delta::Kind>(kind)));
    delta->sequenceDescriptor_ = sequence.getDescriptor();
    delta->row_ = row;
    delta->savedSegment_ = segment;
    delta->residueIndex_ = firstResidue;
    delta->removedResidues_.assign(sequence.residues.begin() + firstResidue, sequence.residues.begin() + endResidue);
    delta->insertedResidues_ = static_cast<unsigned>(inserted.residues.size());
    // For example, 20 residues with 3 removed and 5 inserted give 22. undoColumnEdit refuses the
    // undo unless the row still holds exactly this many.
    delta->postEditResidues_ = sequence.size() - (endResidue - firstResidue) + delta->insertedResidues_;
    delta->savedEntries_ = selection.entriesOfRow(row);

    SeqAlign::Segment& target = layout[row];
    spliceResidues(sequence.residues, firstResidue, endResidue - firstResidue, inserted.residues);
    target = edited;
    if (endResidue - firstResidue != delta->insertedResidues_)
        noteOwnResidueCountChange();
    // The deletion is applied before the insertion, both at start, so a replace first closes the
    // old range and then opens the new one.
    if (end > start)
        selection.adjustForDeletion(start, end - start, row);
    if (inserted.width() > 0)
        selection.adjustForInsertion(start, inserted.width(), row);
    refreshAfterEdit(row);
    return delta;
}

void Alignment::spliceResidues(std::vector<Residue>& residues, unsigned index, unsigned count,
                               std::vector<Residue> const& replacement)
{
    // Grows to the exact size: doubling would take twice the memory of a long row for a few
    // residues more.
    if (replacement.size() > count)
        residues.reserve(residues.size() + (replacement.size() - count));
    // Overwrites the overlapping part in place and then erases or inserts only the difference. For
    // example, count 3 with a 5-residue replacement overwrites 3 residues and inserts 2 after
    // them.
    std::vector<Residue>::iterator const position = residues.begin() + index;
    std::size_t const overwritten = std::min<std::size_t>(count, replacement.size());
    std::copy(replacement.begin(), replacement.begin() + overwritten, position);
    if (count > replacement.size())
        residues.erase(position + overwritten, position + count);
    else if (replacement.size() > count)
        residues.insert(position + count, replacement.begin() + overwritten, replacement.end());
}

// sequences and segments are paired by index.
void Alignment::insertRows(unsigned row, std::vector<boost::shared_ptr<Sequence> > const& sequences,
                           std::vector<SeqAlign::Segment> const& segments)
{
    reconcileIfRowCountDiffers();
    unsigned const count = static_cast<unsigned>(sequences.size());
    replaceMembers(row, 0, sequences);
    layout.replaceRows(row, 0, segments);
    selection.insertRows(row, count);
    // Blocks starting at or below row move down by count. A block starting above row keeps its row
    // numbers, even when it reaches past row.
    for (FixedBlock& block : fixedBlocks) {
        if (block.firstRow >= row) {
            block.firstRow = saturatingAdd(block.firstRow, count);
            block.lastRow = saturatingAdd(block.lastRow, count);
        }
    }
    // The inserted sequences start with no selection of their own.
    for (boost::shared_ptr<Sequence> const& sequence : sequences)
        sequence->selection.clear();
}

void Alignment::removeRows(unsigned first, unsigned count)
{
    reconcileIfRowCountDiffers();
    unsigned const end = first + count;
    // Each row's own selection is cleared and its chunkOfMember_ entry dropped while the row is
    // still reachable through rows_.
    for (unsigned row = first; row < end; ++row) {
        rows_[row]->selection.clear();
        chunkOfMember_.erase(rows_[row]->getDescriptor());
    }
    replaceMembers(first, count, std::vector<boost::shared_ptr<Sequence> >());
    layout.replaceRows(first, count, std::vector<SeqAlign::Segment>());
    selection.eraseRows(first, count);
    // As if the rows went one by one from the last: a block moves up by the removed rows above
    // its first row.
    for (FixedBlock& block : fixedBlocks) {
        if (block.firstRow > first) {
            // Example: removing rows 2..4 (end 5) moves a block at 6..7 up by min(6, 5) - 2 = 3,
            // giving 3..4. A block at 3..6 moves up by 1, giving 2..5. A block starting at row 2
            // doesn't move.
            unsigned const shift = std::min(block.firstRow, end) - first;
            block.firstRow -= shift;
            block.lastRow -= shift;
        }
    }
    clampInsertionRow();
}

// The row is removed first and then inserted, so to is the row's index in the final order. Fixed
// blocks are not touched here; move adjusts them itself.
void Alignment::relocateRow(unsigned from, unsigned to)
{
    reconcileIfRowCountDiffers();
    boost::shared_ptr<Sequence> const sequence = rows_[from];
    SeqAlign::Segment const segment = segmentOf(from);
    replaceMembers(from, 1, std::vector<boost::shared_ptr<Sequence> >());
    replaceMembers(to, 0, std::vector<boost::shared_ptr<Sequence> >(1, sequence));
    layout.replaceRows(from, 1, std::vector<SeqAlign::Segment>());
    layout.replaceRows(to, 0, std::vector<SeqAlign::Segment>(1, segment));
    selection.moveRow(from, to);
}

void Alignment::advanceInsertionRow(unsigned row, unsigned count)
{
    // An insertionRow at or after row becomes row + count, the row just after the inserted ones.
    // kAppend is left as it is.
    if (insertionRow != kAppend && insertionRow >= row)
        insertionRow = row + count;
}

void Alignment::insertSequence(boost::shared_ptr<Sequence> const& sequence, unsigned row, bool padToWidth)
{
    // A null sequence, or one that is already a member, is ignored.
    if (sequence == nullptr || isMember(sequence.get()))
        return;
    if (sequence->size() > SeqAlign::kMaxTotalLength)
        throw std::length_error("Alignment::insertSequence: the sequence exceeds the maximum row length");
    detail::SegmentBuilder builder;
    // The row starts as all residues with no gaps. With padToWidth, gaps are added up to the
    // widest row in the layout.
    builder.addResidues(sequence->size());
    if (padToWidth) {
        unsigned const width = layout.getMaxTotalLength();
        if (width > sequence->size())
            builder.addGaps(width - sequence->size());
    }
    unsigned const at = std::min(row, size());
    insertRows(at, std::vector<boost::shared_ptr<Sequence> >(1, sequence),
               std::vector<SeqAlign::Segment>(1, SeqAlign::Segment(builder.build())));
    advanceInsertionRow(at, 1);
}

void Alignment::erase(unsigned row, unsigned count)
{
    if (row >= size() || count == 0)
        return;
    // The count is clamped in 64 bits: with 10 rows, row 8 and count 5 remove 2 rows.
    removeRows(row, static_cast<unsigned>(std::min<std::uint64_t>(std::uint64_t(row) + count, size()) - row));
}

boost::shared_ptr<Alignment::Delta> Alignment::cut(unsigned row)
{
    if (row >= size())
        throw std::out_of_range("Alignment::cut: no such row");
    reconcileRow(row);
    boost::shared_ptr<Delta> const delta(new Delta(descriptor_, Delta::kCutRow));
    delta->removedSequence_ = rows_[row];
    delta->row_ = row;
    delta->savedSegment_ = segmentOf(row);
    delta->savedEntries_ = selection.entriesOfRow(row);
    // The whole fixed-block list is saved, so undo restores it exactly, including any block that
    // removeRows only moved.
    delta->savedBlocks_ = fixedBlocks;
    removeRows(row, 1);
    return delta;
}

boost::shared_ptr<Alignment::Delta> Alignment::cut(std::vector<unsigned> const& rows)
{
    // below[r]: listed rows before row r, so row r is listed when below[r + 1] != below[r].
    std::vector<unsigned> below(size() + 1, 0);
    // Out-of-range rows are ignored, and duplicates mark the same slot once.
    for (unsigned const row : rows)
        if (row < size())
            below[row + 1] = 1;
    std::vector<unsigned> removed;
    for (unsigned row = 0; row < size(); ++row) {
        if (below[row + 1] != 0)
            removed.push_back(row);
        // Example: 5 rows with rows {3, 1, 3, 9} listed. The marks are [0, 0, 1, 0, 1, 0], which
        // become [0, 0, 1, 1, 2, 2] after the sums, so rows 1 and 3 are removed.
        below[row + 1] += below[row];
    }
    if (removed.empty())
        return noOpDelta();
    reconcileIfRowCountDiffers();

    boost::shared_ptr<Delta> const delta(new Delta(descriptor_, Delta::kCutRows));
    for (unsigned const row : removed) {
        reconcileRow(row);
        delta->removedSequences_.push_back(rows_[row]);
        delta->savedSegments_.push_back(segmentOf(row));
        rows_[row]->selection.clear();
        chunkOfMember_.erase(rows_[row]->getDescriptor());
    }
    delta->removedRows_ = removed;
    delta->savedBlocks_ = fixedBlocks;
    // The removed rows' selection entries are taken out of the selection and kept for undo.
    delta->savedEntries_ = selection.extractRows(removed);

    unsigned const first = removed.front();
    std::vector<boost::shared_ptr<Sequence> > keptRows;
    std::vector<SeqAlign::Segment> keptSegments;
    keptRows.reserve(size() - first - removed.size());
    keptSegments.reserve(size() - first - removed.size());
    // Rebuilds everything from the first removed row down without the listed rows, with one
    // replace call each for members and layout.
    for (unsigned row = first; row < size(); ++row) {
        if (below[row + 1] != below[row])
            continue;
        keptRows.push_back(rows_[row]);
        keptSegments.push_back(segmentOf(row));
    }
    replaceMembers(first, size() - first, keptRows);
    layout.replaceRows(first, layout.size() - first, keptSegments);
    // As if the rows went one by one: a block moves up by the removed rows above its first row.
    for (FixedBlock& block : fixedBlocks) {
        // Continuing the example above, a block at row 4 moves up by below[4] = 2. A block
        // starting on removed row 3 moves up by 1, to row 2. The index is clamped for blocks that
        // start past the last row.
        unsigned const shift = below[std::min<std::size_t>(block.firstRow, below.size() - 1)];
        block.firstRow -= shift;
        block.lastRow -= shift;
    }
    clampInsertionRow();
    return delta;
}

boost::shared_ptr<Alignment::Delta> Alignment::move(unsigned from, unsigned to)
{
    if (from >= size() || to >= size())
        throw std::out_of_range("Alignment::move: no such row");
    if (from == to)
        return noOpDelta();
    // The moved sequence is recorded by descriptor, so undo finds it even after other rows move.
    boost::shared_ptr<Delta> const delta(new Delta(descriptor_, Delta::kMoveRow));
    delta->sequenceDescriptor_ = rows_[from]->getDescriptor();
    delta->row_ = from;
    delta->targetRow_ = to;
    delta->savedBlocks_ = fixedBlocks;
    relocateRow(from, to);
    // A removal at from, then an insertion at to; a block of the moved row alone travels with it.
    for (FixedBlock& block : fixedBlocks) {
        // Example: moving row 1 to row 4 turns a block at 3..5 into 2..4, which doesn't move again
        // because 2 < 4. A block at 6..6 becomes 5..5 and then 6..6.
        if (block.firstRow == from && block.lastRow == from) {
            block.firstRow = block.lastRow = to;
            continue;
        }
        if (block.firstRow > from) {
            --block.firstRow;
            --block.lastRow;
        }
        if (block.firstRow >= to) {
            block.firstRow = saturatingAdd(block.firstRow, 1);
            block.lastRow = saturatingAdd(block.lastRow, 1);
        }
    }
    return delta;
}

boost::shared_ptr<Alignment::Delta> Alignment::insert(Alignment const& source, unsigned row)
{
    if (source.empty())
        return noOpDelta();
    std::vector<boost::shared_ptr<Sequence> > copies;
    std::vector<SeqAlign::Segment> segments;
    for (unsigned sourceRow = 0; sourceRow < source.size(); ++sourceRow) {
        // Each source row is cloned, so the source alignment keeps its own sequences. Its segment
        // is fitted to the clone's size.
        boost::shared_ptr<Sequence> const copy = source.rows_[sourceRow]->clone();
        SeqAlign::Segment const& segment = source.layout[sourceRow];
        copies.push_back(copy);
        segments.push_back(fittedSegment(segment, *copy));
    }
    boost::shared_ptr<Delta> const delta(new Delta(descriptor_, Delta::kInsertRows));
    for (boost::shared_ptr<Sequence> const& copy : copies)
        delta->insertedDescriptors_.push_back(copy->getDescriptor());
    delta->savedBlocks_ = fixedBlocks;
    unsigned const at = std::min(row, size());
    insertRows(at, copies, segments);
    advanceInsertionRow(at, static_cast<unsigned>(copies.size()));
    return delta;
}

} // namespace Marl
