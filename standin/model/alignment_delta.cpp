#include <marl/model/alignment.h>

#include "seg_data.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace Marl {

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
        undoColumnEdit(delta);
        break;
    case Delta::kCutRow:
        undoRowCut(delta);
        break;
    case Delta::kMoveRow:
        undoRowMove(delta);
        break;
    case Delta::kInsertRows:
        undoRowsInsert(delta);
        break;
    }
    clampInsertionRow();
    delta.undone_ = true;
}

void Alignment::undoColumnEdit(Delta const& delta)
{
    // The edited row still holds the sequence unless rows moved since: O(1) instead of a search,
    // so undoing one token per row of a large alignment is not O(R^2).
    bool const inPlace = delta.row_ < size() && rows_[delta.row_]->getDescriptor() == delta.sequenceDescriptor_;
    int const found = inPlace ? static_cast<int>(delta.row_) : getIndexForDescriptor(delta.sequenceDescriptor_);
    if (found < 0 || rows_[found]->size() != delta.postEditResidues_)
        throw std::invalid_argument("Alignment::undo: the row no longer holds the edited residues");
    if (layout.size() != size())
        reconcileAll();
    unsigned const row = static_cast<unsigned>(found);
    std::vector<Residue>& residues = rows_[row]->residues;
    std::vector<Residue>::iterator const position = residues.begin() + delta.residueIndex_;
    SeqAlign::Segment& target = layout[row];
    if (delta.kind_ == Delta::kCutColumns)
        residues.insert(position, delta.removedResidues_.begin(), delta.removedResidues_.end());
    else
        residues.erase(position, position + delta.insertedResidues_);
    target = delta.savedSegment_;
    selection.replaceRow(row, delta.savedEntries_);
    refreshAfterEdit(row);
}

void Alignment::undoRowCut(Delta const& delta)
{
    boost::shared_ptr<Sequence> const& sequence = delta.removedSequence_;
    if (isMember(sequence.get()))
        throw std::invalid_argument("Alignment::undo: the removed sequence is a member again");
    SeqAlign::Segment segment = delta.savedSegment_;
    if (segment.getResidueCount() != sequence->size())
        segment = SeqAlign::Segment(detail::withResidueCount(segment.data(), sequence->size()));
    unsigned const row = std::min(delta.row_, size());
    insertRows(row, std::vector<boost::shared_ptr<Sequence> >(1, sequence), std::vector<SeqAlign::Segment>(1, segment));
    selection.replaceRow(row, delta.savedEntries_);
    fixedBlocks = delta.savedBlocks_;
    refreshAfterEdit(row);
}

void Alignment::undoRowMove(Delta const& delta)
{
    int const found = getIndexForDescriptor(delta.sequenceDescriptor_);
    if (found < 0)
        throw std::invalid_argument("Alignment::undo: the moved sequence is no longer a member");
    unsigned const row = std::min(delta.row_, size() - 1);
    if (static_cast<unsigned>(found) != row)
        relocateRow(static_cast<unsigned>(found), row);
    fixedBlocks = delta.savedBlocks_;
}

void Alignment::undoRowsInsert(Delta const& delta)
{
    std::vector<unsigned> rows;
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
        while (last + 1 < rows.size() && rows[last + 1] + 1 == rows[last])
            ++last;
        removeRows(rows[last], static_cast<unsigned>(last - first + 1));
        first = last + 1;
    }
    fixedBlocks = delta.savedBlocks_;
}

} // namespace Marl
