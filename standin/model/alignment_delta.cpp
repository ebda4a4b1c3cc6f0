// SPDX-License-Identifier: BSD-3-Clause
#include <marl/model/alignment.h>

#include "seg_data.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace Marl {

// Reverts one token. A token already undone is ignored. A token whose descriptor differs from this
// alignment's throws std::invalid_argument.
void Alignment::undo(Delta const& delta)
{
    if (delta.undone_)
        return;
    if (delta.descriptor_ != descriptor_)
        throw std::invalid_argument("Alignment::undo: the token belongs to another alignment");
    switch (delta.kind_) {
    case Delta::kNoOp:
        break;
    case Delta::kCutColumns:
    case Delta::kInsertColumns:
    case Delta::kReplaceColumns:
        undoColumnEdit(delta);
        break;
    case Delta::kCutRow:
        undoRowCut(delta);
        break;
    case Delta::kCutRows:
        undoRowsCut(delta);
        break;
    case Delta::kMoveRow:
        undoRowMove(delta);
        break;
    case Delta::kInsertRows:
        undoRowsInsert(delta);
        break;
    }
    clampInsertionRow();
    // The token is set as undone only after its handler returns. A handler that throws therefore
    // leaves the token undoable.
    delta.undone_ = true;
}

// Returns the saved segment unchanged when its residue count still equals the sequence's size.
// Otherwise it returns a copy resized to that count, so a sequence whose length changed since the
// token still gets a matching segment.
SeqAlign::Segment Alignment::fittedSegment(SeqAlign::Segment const& saved, Sequence const& sequence)
{
    if (saved.getResidueCount() == sequence.size())
        return saved;
    return SeqAlign::Segment(detail::withResidueCount(saved.data(), sequence.size()));
}

void Alignment::undoColumnEdit(Delta const& delta)
{
    // The edited row still holds the sequence unless rows moved since: O(1) instead of a search,
    // so undoing one token per row of a large alignment is not O(R^2).
    bool const inPlace = delta.row_ < size() && rows_[delta.row_]->getDescriptor() == delta.sequenceDescriptor_;
    int const found = inPlace ? static_cast<int>(delta.row_) : getIndexForDescriptor(delta.sequenceDescriptor_);
    // The row must still hold exactly the residue count the edit left. Otherwise later edits have
    // changed it, and splicing at residueIndex_ would put residues in the wrong place.
    if (found < 0 || rows_[found]->size() != delta.postEditResidues_)
        throw std::invalid_argument("Alignment::undo: the row no longer holds the edited residues");
    reconcileIfRowCountDiffers();
    unsigned const row = static_cast<unsigned>(found);
    SeqAlign::Segment& target = layout[row];
    // Reverses the edit: the insertedResidues_ residues at residueIndex_ are replaced by the
    // removedResidues_ saved when the edit was made.
    spliceResidues(rows_[row]->residues, delta.residueIndex_, delta.insertedResidues_, delta.removedResidues_);
    target = delta.savedSegment_;
    // The row's residue count changed only when the inserted and removed counts differ.
    if (delta.insertedResidues_ != delta.removedResidues_.size())
        noteOwnResidueCountChange();
    selection.replaceRow(row, delta.savedEntries_);
    refreshAfterEdit(row);
}

void Alignment::undoRowCut(Delta const& delta)
{
    boost::shared_ptr<Sequence> const& sequence = delta.removedSequence_;
    if (isMember(sequence.get()))
        throw std::invalid_argument("Alignment::undo: the removed sequence is a member again");
    // The row is clamped to the end when rows were removed after the cut. The whole fixed-block
    // list is then restored from the token, which drops any block changes made since.
    unsigned const row = std::min(delta.row_, size());
    insertRows(row, std::vector<boost::shared_ptr<Sequence> >(1, sequence),
               std::vector<SeqAlign::Segment>(1, fittedSegment(delta.savedSegment_, *sequence)));
    selection.replaceRow(row, delta.savedEntries_);
    fixedBlocks = delta.savedBlocks_;
    refreshAfterEdit(row);
}

void Alignment::undoRowsCut(Delta const& delta)
{
    if (std::any_of(delta.removedSequences_.begin(), delta.removedSequences_.end(),
                    [this](boost::shared_ptr<Sequence> const& sequence) { return isMember(sequence.get()); }))
        throw std::invalid_argument("Alignment::undo: a removed sequence is a member again");
    reconcileIfRowCountDiffers();

    // Each row goes back where insertions in ascending order would put it.
    std::size_t const count = delta.removedRows_.size();
    unsigned const kept = size();
    std::vector<unsigned> positions(count);
    for (std::size_t i = 0; i < count; ++i)
        positions[i] = std::min(delta.removedRows_[i], kept + static_cast<unsigned>(i));
    // removedRows_ is never empty here, because cut(rows) returns a no-op token when nothing is
    // listed. It is ascending because it was built in row order.
    unsigned const first = positions.front();
    std::vector<boost::shared_ptr<Sequence> > merged;
    std::vector<SeqAlign::Segment> mergedSegments;
    merged.reserve(kept - first + count);
    mergedSegments.reserve(kept - first + count);
    unsigned next = first;
    // Copies kept rows, starting at next, until merged has end - first entries. After this, merged
    // index k holds the row for final position first + k.
    auto takeKeptRows = [&](std::size_t end) {
        for (; first + merged.size() < end; ++next) {
            merged.push_back(rows_[next]);
            mergedSegments.push_back(segmentOf(next));
        }
    };
    for (std::size_t i = 0; i < count; ++i) {
        takeKeptRows(positions[i]);
        merged.push_back(delta.removedSequences_[i]);
        mergedSegments.push_back(fittedSegment(delta.savedSegments_[i], *delta.removedSequences_[i]));
    }
    // Appends the kept rows below the last reinserted one.
    takeKeptRows(kept + count);
    // Members and layout are each rewritten from first down in a single call.
    replaceMembers(first, kept - first, merged);
    layout.replaceRows(first, kept - first, mergedSegments);

    std::vector<Selection::Entry> entries = delta.savedEntries_;
    std::size_t removedIndex = 0;
    // Maps each saved entry from its old row to its new position. The scan only moves forward, so
    // it needs the entries ordered by row, with each entry's row listed in removedRows_.
    for (Selection::Entry& entry : entries) {
        while (delta.removedRows_[removedIndex] != entry.row)
            ++removedIndex;
        entry.row = positions[removedIndex];
    }
    selection.insertRows(positions, entries);
    fixedBlocks = delta.savedBlocks_;
    refreshProjections(positions);
}

void Alignment::undoRowMove(Delta const& delta)
{
    int const found = getIndexForDescriptor(delta.sequenceDescriptor_);
    if (found < 0)
        throw std::invalid_argument("Alignment::undo: the moved sequence is no longer a member");
    // The row is clamped to the last row when rows were removed after the move. found >= 0 means
    // size() is at least 1, so size() - 1 can't wrap.
    unsigned const row = std::min(delta.row_, size() - 1);
    if (static_cast<unsigned>(found) != row)
        relocateRow(static_cast<unsigned>(found), row);
    fixedBlocks = delta.savedBlocks_;
}

void Alignment::undoRowsInsert(Delta const& delta)
{
    std::vector<unsigned> rows;
    // Copies are found by descriptor, so they are located wherever later moves have put them.
    for (unsigned const descriptor : delta.insertedDescriptors_) {
        int const found = getIndexForDescriptor(descriptor);
        if (found < 0)
            throw std::invalid_argument("Alignment::undo: an inserted copy is no longer a member");
        rows.push_back(static_cast<unsigned>(found));
    }
    // From the last row up, one call per run of adjacent rows.
    std::sort(rows.begin(), rows.end(), std::greater<unsigned>());
    for (std::size_t first = 0; first < rows.size();) {
        std::size_t last = first;
        // In descending order, rows are adjacent when the next one is exactly one less.
        while (last + 1 < rows.size() && rows[last + 1] + 1 == rows[last])
            ++last;
        removeRows(rows[last], static_cast<unsigned>(last - first + 1));
        first = last + 1;
    }
    fixedBlocks = delta.savedBlocks_;
}

} // namespace Marl
