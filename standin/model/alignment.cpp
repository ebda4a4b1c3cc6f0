// SPDX-License-Identifier: BSD-3-Clause
#include <marl/model/alignment.h>

#include "registry.h"
#include "residue_count_clock.h"
#include "seg_data.h"

#include <algorithm>
#include <cstdint>

namespace Marl {

namespace {

// Maps descriptors to live alignments; create adds to it and the destructor removes from it.
typedef detail::InstanceRegistry<Alignment> AlignmentRegistry;

} // namespace

const unsigned Alignment::kAppend;

// Each alignment gets a new descriptor and starts with the residue-count clock as it stands, so
// reconcileIfCountsMoved does nothing until that clock moves or the row count changes.
Alignment::Alignment() : descriptor_(detail::nextDescriptor()), countsCheckedAt_(detail::residueCountClock()) {}

Alignment::~Alignment()
{
    AlignmentRegistry::remove(descriptor_);
}

boost::shared_ptr<Alignment> Alignment::create()
{
    // Registration needs the owning shared_ptr, which is why it happens here rather than in the
    // constructor.
    boost::shared_ptr<Alignment> const alignment(new Alignment());
    AlignmentRegistry::add(alignment->descriptor_, alignment);
    return alignment;
}

boost::shared_ptr<Alignment> Alignment::getInstance(unsigned descriptor)
{
    return AlignmentRegistry::find(descriptor);
}

unsigned Alignment::size() const
{
    return static_cast<unsigned>(rows_.size());
}

bool Alignment::empty() const
{
    return rows_.size() == 0;
}

boost::shared_ptr<Sequence> Alignment::getSequence(unsigned row) const
{
    return row < rows_.size() ? rows_[row] : boost::shared_ptr<Sequence>();
}

bool Alignment::getSequence(boost::shared_ptr<Sequence>& out, unsigned row) const
{
    out = getSequence(row);
    return out != nullptr;
}

int Alignment::getIndexForDescriptor(unsigned descriptor) const
{
    // chunkOfMember_ names only the chunk; the row inside it is found by a linear scan of that
    // chunk's members.
    std::unordered_map<unsigned, RowChunk const*>::const_iterator const found = chunkOfMember_.find(descriptor);
    if (found == chunkOfMember_.end())
        return -1;
    std::vector<boost::shared_ptr<Sequence> > const& members = found->second->items;
    std::size_t offset = 0;
    while (members[offset]->getDescriptor() != descriptor)
        ++offset;
    // Row is the chunk's first row plus the offset: a member at offset 3 in a chunk starting at
    // row 512 is row 515.
    return static_cast<int>(rows_.chunkStart(rows_.indexOfChunk(found->second)) + offset);
}

MoleculeType Alignment::getMolecule() const
{
    unsigned molecule = kMoleculeNone;
    for (unsigned row = 0; row < size(); ++row) {
        boost::shared_ptr<Sequence> const& sequence = rows_[row];
        unsigned const own = sequence->getMolecule();
        // A row whose own molecule is none but which reports itself nucleic adds the nucleic bits;
        // the bits of all rows are ORed, so a DNA row and an RNA row give both bits together.
        molecule |= own == kMoleculeNone && sequence->isNucleic() ? unsigned(kMoleculeNucleic) : own;
    }
    return static_cast<MoleculeType>(molecule);
}

unsigned Alignment::getTotalLength(unsigned row) const
{
    return row < rows_.size() ? layout[row].getTotalLength() : 0;
}

Residue const* Alignment::getResidue(unsigned row, unsigned column) const
{
    if (row >= rows_.size())
        return nullptr;
    SeqAlign::Segment const& segment = layout[row];
    // Columns past the row's length and gap columns give nullptr; otherwise calcIndexAlign turns
    // the column into a residue index.
    if (column >= segment.getTotalLength() || segment.isGapAlign(column))
        return nullptr;
    return rows_[row]->getResidue(segment.calcIndexAlign(column));
}

bool Alignment::align(std::vector<char>& text, unsigned row, bool stopAtLastResidue) const
{
    text.clear();
    if (row >= rows_.size())
        return false;
    SeqAlign::Segment const& segment = layout[row];
    detail::SegData const& runs = segment.data();
    // Held in locals, which the characters written cannot alias.
    Residue const* const residues = rows_[row]->residues.data();
    std::size_t const available = rows_[row]->residues.size();
    text.reserve(segment.getTotalLength());
    unsigned residue = 0;
    // A stale segment may name more residues than the sequence holds; those read as gaps.
    auto addResidues = [&](unsigned end) {
        for (; residue < end; ++residue)
            text.push_back(residue < available ? residues[residue].getCode() : '-');
    };
    // Runs come in order of position, and before each run the residues up to its position are
    // written. With residues ABCDE and runs of 3 at 2 and of 2 at 5, the text is AB---CDE--, or
    // AB---CDE when stopping at the last residue.
    runs.forEachRun([&](detail::GapRun run, unsigned) {
        addResidues(run.pos);
        // Only the trailing run sits at the residue count, and it comes last.
        if (!stopAtLastResidue || run.pos != runs.residues)
            text.insert(text.end(), run.len, '-');
    });
    addResidues(runs.residues);
    return true;
}

bool Alignment::reconcileRow(unsigned row)
{
    unsigned const residues = rows_[row]->size();
    SeqAlign::Segment const& current = segmentOf(row);
    // A row whose segment already counts as many residues as its sequence is left alone and
    // reported unchanged.
    if (current.getResidueCount() == residues)
        return false;
    boost::shared_ptr<detail::SegData const> resized = detail::withResidueCount(current.data(), residues);
    // Trailing gaps give way when the row would outgrow the length limit.
    std::uint64_t const total = std::uint64_t(resized->residues) + resized->gaps;
    if (total > SeqAlign::kMaxTotalLength) {
        SeqAlign::Segment const grown(resized);
        detail::SegmentBuilder trimmed;
        // Columns up to the larger of the limit and the length without trailing gaps are kept, so
        // only trailing gaps are cut. With a limit of 100, 90 residues, 5 inner and 20 trailing
        // gaps, 115 columns become 100; with 110 columns before the trailing gaps, 110 are kept.
        trimmed.addColumns(*resized, 0, std::max<std::uint64_t>(SeqAlign::kMaxTotalLength, total - grown.getTrailingGaps()));
        resized = trimmed.build();
    }
    layout[row] = SeqAlign::Segment(resized);
    return true;
}

std::vector<unsigned> Alignment::reconcileAll()
{
    // The clock is read before any work, so a tick during reconciliation leaves countsCheckedAt_
    // behind it and the next check reconciles again.
    std::uint64_t const clock = detail::residueCountClock();
    // The layout is first given one segment per row: surplus segments are dropped from the end,
    // missing ones appended default-built, and reconcileRow then fits each to its sequence.
    if (layout.size() != rows_.size()) {
        if (layout.size() > rows_.size())
            layout.replaceRows(size(), layout.size() - size(), std::vector<SeqAlign::Segment>());
        else
            layout.replaceRows(layout.size(), 0, std::vector<SeqAlign::Segment>(size() - layout.size()));
    }
    std::vector<unsigned> changed;
    for (unsigned row = 0; row < size(); ++row)
        if (reconcileRow(row))
            changed.push_back(row);
    countsCheckedAt_ = clock;
    return changed;
}

void Alignment::reconcileIfRowCountDiffers()
{
    if (layout.size() != size())
        reconcileAll();
}

std::vector<unsigned> Alignment::reconcileIfCountsMoved()
{
    if (layout.size() != size() || countsCheckedAt_ != detail::residueCountClock())
        return reconcileAll();
    return std::vector<unsigned>();
}

void Alignment::noteOwnResidueCountChange()
{
    if (detail::tickResidueCountClock() == countsCheckedAt_)
        ++countsCheckedAt_;
}

void Alignment::refreshProjection(unsigned row)
{
    SeqAlign::Segment const& segment = segmentOf(row);
    Selection projection;
    std::pair<Selection::ConstIterator, Selection::ConstIterator> const entries = selection.rowRange(row);
    for (Selection::ConstIterator it = entries.first; it != entries.second; ++it) {
        // Both ends of a column range go through calcIndexAlign, so a range covering only gaps
        // maps to an empty residue range and is skipped.
        unsigned const first = segment.calcIndexAlign(it->start);
        unsigned const end = segment.calcIndexAlign(it->start + it->length);
        if (first >= end)
            continue;
        std::vector<Selection::Entry>& ranges = projection.entries_;
        // A range that starts inside the previous one is merged into it: residues 2..4 then 3..7
        // become one entry 2..7; one that starts exactly at the previous end stays separate.
        if (!ranges.empty() && first < ranges.back().start + ranges.back().length)
            ranges.back().length = std::max(ranges.back().start + ranges.back().length, end) - ranges.back().start;
        else
            ranges.push_back(Selection::Entry(0, first, end - first));
    }
    rows_[row]->selection = projection;
}

void Alignment::refreshAllProjections()
{
    for (unsigned row = 0; row < size(); ++row)
        refreshProjection(row);
    // The stale flag clears only here, after every row has been redone.
    projectionsStale_ = false;
}

void Alignment::refreshProjections(std::vector<unsigned> const& rows)
{
    // When some change skipped refreshing, the given rows may not cover every outdated one, so all
    // rows are redone.
    if (projectionsStale_) {
        refreshAllProjections();
        return;
    }
    for (unsigned const row : rows)
        refreshProjection(row);
}

void Alignment::refreshAfterEdit(unsigned row)
{
    if (projectionsStale_)
        refreshAllProjections();
    else
        refreshProjection(row);
}

void Alignment::refreshSequenceSelections()
{
    reconcileAll();
    refreshAllProjections();
}

void Alignment::clampInsertionRow()
{
    // kAppend passes through unchanged; any other row past the end is pulled back to the row
    // count.
    if (insertionRow != kAppend && insertionRow > size())
        insertionRow = size();
}

bool Alignment::isMember(Sequence const* sequence) const
{
    std::unordered_map<unsigned, RowChunk const*>::const_iterator const found =
        chunkOfMember_.find(sequence->getDescriptor());
    // The descriptor lookup finds the chunk, and the pointer comparison then requires this very
    // object, not only its descriptor.
    return found != chunkOfMember_.end() &&
           std::any_of(found->second->items.begin(), found->second->items.end(),
                       [sequence](boost::shared_ptr<Sequence> const& member) { return member.get() == sequence; });
}

void Alignment::replaceMembers(unsigned first, unsigned count, std::vector<boost::shared_ptr<Sequence> > const& inserted)
{
    detail::ChunkList<RowChunk>::Changed const changed = rows_.replace(first, count, inserted);
    // When the chunk list changed in place only the inserted members need their chunk recorded;
    // otherwise members of every chunk in the changed range may now sit in a different chunk and
    // all are remapped.
    if (changed.inPlace) {
        for (boost::shared_ptr<Sequence> const& member : inserted)
            chunkOfMember_[member->getDescriptor()] = &rows_.chunk(changed.begin);
        return;
    }
    for (std::size_t index = changed.begin; index < changed.end; ++index)
        for (boost::shared_ptr<Sequence> const& member : rows_.chunk(index).items)
            chunkOfMember_[member->getDescriptor()] = &rows_.chunk(index);
}

void Alignment::assign(SeqAlign const& source)
{
    // Bringing the layout to one segment per row first lets rowsDifferingFrom compare row by row.
    reconcileIfRowCountDiffers();
    // Rows whose segment is the source's very data are already what the source says, so only
    // the rows that differ are reconciled, taken over and refreshed: an undo of a one-row edit
    // costs O(R/256), not O(R).
    std::vector<unsigned> const differing = layout.rowsDifferingFrom(source);
    bool fitsEveryRow = source.size() == size();
    for (unsigned row : differing) {
        reconcileRow(row);
        fitsEveryRow = fitsEveryRow && source[row].getResidueCount() == rows_[row]->size();
    }
    // The whole source is taken only when its row count matches and every differing row fits its
    // sequence; otherwise each differing row takes the source's segment only if its residue count
    // fits, and keeps its reconciled one if not.
    if (fitsEveryRow) {
        layout = source;
    } else {
        for (unsigned row : differing)
            if (source[row].getResidueCount() == rows_[row]->size())
                layout[row] = source[row];
    }
    refreshProjections(differing);
}

bool Alignment::parseGaps(char const* text, unsigned length, unsigned row)
{
    // Refuses a row past the end, null text with a nonzero length, or text longer than the length
    // limit.
    if (row >= size() || (text == nullptr && length > 0) || length > SeqAlign::kMaxTotalLength)
        return false;
    detail::SegmentBuilder builder;
    for (unsigned column = 0; column < length; ++column) {
        if (isGapChar(text[column]))
            builder.addGaps(1);
        else
            builder.addResidues(1);
    }
    boost::shared_ptr<detail::SegData const> const parsed = builder.build();
    // The non-gap characters must number exactly the sequence's residue count; otherwise the
    // layout is left unchanged and false is returned.
    if (parsed->residues != rows_[row]->size())
        return false;
    layout[row] = SeqAlign::Segment(parsed);
    refreshAfterEdit(row);
    return true;
}

void Alignment::syncLengths()
{
    // Only the rows that change need their projections again: trailing gaps move no residue.
    std::vector<unsigned> changed = reconcileIfCountsMoved();
    unsigned const width = layout.getMaxTotalLength();
    // Each row shorter than the widest gets gaps inserted right after its last residue: with width
    // 12, a row of 9 columns and 7 residues gets 3 gaps at residue position 7.
    for (unsigned const row : layout.rowsShorterThan(width)) {
        unsigned const length = segmentOf(row).getTotalLength();
        unsigned const residues = segmentOf(row).getResidueCount();
        layout[row].insertGap(residues, width - length);
        changed.push_back(row);
    }
    refreshProjections(changed);
}

void Alignment::evenLengths()
{
    refreshProjections(evenRowLengths());
}

std::vector<unsigned> Alignment::evenRowLengths()
{
    std::vector<unsigned> changed = reconcileIfCountsMoved();
    // syncLengths would pad the rows shorter than the widest, refreshing their projections, and
    // removeTrailingGaps would then cut every row back to the largest end of last residue.
    unsigned const width = layout.getMaxTotalLength();
    unsigned const end = layout.getLastResidueEnd();
    for (unsigned const row : layout.rowsNotOfLength(end)) {
        unsigned const length = segmentOf(row).getTotalLength();
        unsigned const residues = segmentOf(row).getResidueCount();
        if (length < end)
            layout[row].insertGap(residues, end - length);
        else
            layout[row].removeGap(residues, length - end);
        // With width 20 and end 15, a row of 12 gets 3 gaps and is listed, while a row of 20 loses
        // 5 trailing gaps and is not.
        if (length < width)
            changed.push_back(row);
    }
    return changed;
}

void Alignment::sync()
{
    reconcileAll();
    // The list evenRowLengths returns is not needed, since every projection is refreshed next.
    evenRowLengths();
    refreshAllProjections();
}

void Alignment::addSelection(unsigned start, unsigned length, unsigned row, bool refresh, boost::any const&)
{
    if (row >= size())
        return;
    // The row is reconciled first so its segment matches the sequence before the selection is
    // projected onto it.
    reconcileRow(row);
    selection.add(start, length, row);
    // With refresh false the projections are only marked stale, and the next refreshProjections or
    // refreshAfterEdit redoes every row.
    if (refresh)
        refreshAfterEdit(row);
    else
        projectionsStale_ = true;
}

void Alignment::removeSelection(unsigned start, unsigned length, unsigned row, bool refresh, boost::any const&)
{
    if (row >= size())
        return;
    reconcileRow(row);
    selection.remove(start, length, row);
    if (refresh)
        refreshAfterEdit(row);
    else
        projectionsStale_ = true;
}

void Alignment::clearSelection(bool refresh, boost::any const&)
{
    std::vector<unsigned> touchedRows;
    // Rows are collected before clearing, since afterward the selection no longer names them; a
    // row repeats only when its entries are not consecutive.
    for (std::size_t index = 0; index < selection.size(); ++index)
        if (touchedRows.empty() || touchedRows.back() != selection[index].row)
            touchedRows.push_back(selection[index].row);
    selection.clear();
    if (!refresh)
        projectionsStale_ = true;
    else if (projectionsStale_)
        refreshAllProjections();
    else
        for (unsigned row : touchedRows)
            if (row < size())
                refreshProjection(row);
}

bool Alignment::isSelected(unsigned start, unsigned length, unsigned row) const
{
    return row < size() && selection.isSelected(start, length, row);
}

void Alignment::getSelectionIndexes(unsigned row, std::vector<unsigned>& indexes) const
{
    selection.indexesOfRow(row, indexes);
}

} // namespace Marl

