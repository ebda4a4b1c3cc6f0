// SPDX-License-Identifier: BSD-3-Clause
#include <marl/model/seq_align.h>

#include "seg_data.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace Marl {

namespace {

// A single shared empty segment returned for reads of rows past the end.
SeqAlign::Segment const& emptySegment()
{
    static SeqAlign::Segment const empty;
    return empty;
}

} // namespace

// Out-of-class definitions give these static constants storage, so they can be bound to
// references.
const unsigned SeqAlign::npos;
const unsigned SeqAlign::kMaxTotalLength;

SeqAlign::SeqAlign(unsigned rows)
{
    // Builds rows default segments through replaceRows, which also marks the touched chunks as
    // unmeasured.
    replaceRows(0, 0, std::vector<Segment>(rows));
}

// Copies chunks_ only; scratch_ starts out default-constructed in the copy.
SeqAlign::SeqAlign(SeqAlign const& other) : chunks_(other.chunks_) {}

SeqAlign& SeqAlign::operator=(SeqAlign const& other)
{
    chunks_ = other.chunks_;
    return *this;
}

SeqAlign::~SeqAlign() {}

unsigned SeqAlign::size() const
{
    return chunks_.size();
}

SeqAlign::Segment const& SeqAlign::operator[](unsigned row) const
{
    // A row past the end reads as an empty segment rather than throwing.
    if (row >= chunks_.size())
        return emptySegment();
    return chunks_[row];
}

SeqAlign::Segment& SeqAlign::operator[](unsigned row)
{
    if (row >= chunks_.size()) {
        // Writes to a row past the end go to scratch_, which is reset on each such call, so they
        // change nothing in the alignment.
        scratch_ = Segment();
        return scratch_;
    }
    unsigned offset = 0;
    Chunk& chunk = chunks_.writableChunkOf(row, offset);
    // The caller may change the row through the returned reference, so the chunk's cached lengths
    // are marked stale before the change.
    chunk.lengthsKnown = false;
    prefetchRowsAfter(row);
    return chunk.items[offset];
}

namespace {

#if defined(__GNUC__)
template <typename Element>
void prefetchArray(Element const* elements, std::size_t count)
{
    // Issues one prefetch for each 64-byte step across count elements.
    char const* const bytes = reinterpret_cast<char const*>(elements);
    for (std::size_t offset = 0; offset < count * sizeof(Element); offset += 64)
        __builtin_prefetch(bytes + offset);
}
#endif

} // namespace

void SeqAlign::prefetchRowsAfter(unsigned row) const
{
#if defined(__GNUC__)
    // The data of the row four ahead, the block index of the row two ahead, whose data the
    // call two rows back fetched, and the block of the next row at the column last searched,
    // whose index the previous call fetched.
    if (row + 4 < size())
        __builtin_prefetch(chunks_[row + 4].data_.get());
    if (row + 2 < size()) {
        detail::SegData const* const data = chunks_[row + 2].data_.get();
        if (data)
            prefetchArray(data->index.data(), data->index.size());
    }
    if (row + 1 < size()) {
        detail::SegData const* const data = chunks_[row + 1].data_.get();
        if (data)
            detail::prefetchBlockAtLastColumn(*data);
    }
#else
    (void)row;
#endif
}

// Longest total length over all rows, taken from the cached per-chunk maxima; 0 when there are no
// rows.
unsigned SeqAlign::getMaxTotalLength() const
{
    return largestOverChunks(&Chunk::longest);
}

// The member pointer selects which cached field to maximise; measure refreshes any stale chunk
// before that field is read.
unsigned SeqAlign::largestOverChunks(unsigned Chunk::*length) const
{
    unsigned largest = 0;
    for (std::size_t index = 0; index < chunks_.chunkCount(); ++index) {
        Chunk const& chunk = chunks_.chunk(index);
        chunk.measure();
        largest = std::max(largest, chunk.*length);
    }
    return largest;
}

// chunkMayHold skips whole chunks using their cached shortest and longest lengths. The rows it
// returns follow chunk order, each numbered as the chunk's start plus its offset.
template <typename ChunkMayHold, typename RowMatches>
std::vector<unsigned> SeqAlign::rowsWhere(ChunkMayHold chunkMayHold, RowMatches rowMatches) const
{
    std::vector<unsigned> rows;
    for (std::size_t index = 0; index < chunks_.chunkCount(); ++index) {
        Chunk const& chunk = chunks_.chunk(index);
        chunk.measure();
        if (!chunkMayHold(chunk))
            continue;
        for (std::size_t offset = 0; offset < chunk.items.size(); ++offset)
            if (rowMatches(chunk.items[offset].getTotalLength()))
                rows.push_back(chunks_.chunkStart(index) + static_cast<unsigned>(offset));
    }
    return rows;
}

void SeqAlign::Chunk::measure() const
{
    // The cached values are recomputed only after something has marked them stale.
    if (lengthsKnown)
        return;
    longest = 0;
    // An empty chunk ends with longest 0 and shortest npos, so shortest-based filters skip it.
    shortest = npos;
    residueEnd = 0;
    for (Segment const& segment : items) {
        unsigned const total = segment.getTotalLength();
        longest = std::max(longest, total);
        shortest = std::min(shortest, total);
        // residueEnd is the column just past the last non-gap position of the row: the total
        // length minus the trailing gaps.
        residueEnd = std::max(residueEnd, total - segment.getTrailingGaps());
    }
    lengthsKnown = true;
}

std::vector<unsigned> SeqAlign::rowsShorterThan(unsigned width) const
{
    // A chunk whose shortest row is at least width cannot hold a match and is skipped.
    return rowsWhere([width](Chunk const& chunk) { return chunk.shortest < width; },
                     [width](unsigned length) { return length < width; });
}

unsigned SeqAlign::removeGap(unsigned index, unsigned count, unsigned row)
{
    // A row past the end removes nothing and returns 0.
    if (row >= size())
        return 0;
    // Edit a handle first, so that a row with nothing to remove keeps its chunk shared.
    Segment edited = static_cast<SeqAlign const&>(*this)[row];
    unsigned const removed = edited.removeGap(index, count);
    if (removed > 0)
        (*this)[row] = edited;
    return removed;
}

unsigned SeqAlign::getLastResidueEnd() const
{
    return largestOverChunks(&Chunk::residueEnd);
}

std::vector<unsigned> SeqAlign::rowsNotOfLength(unsigned width) const
{
    // Only chunks whose rows all have exactly width are skipped.
    return rowsWhere([width](Chunk const& chunk) { return chunk.shortest != width || chunk.longest != width; },
                     [width](unsigned length) { return length != width; });
}

void SeqAlign::removeTrailingGaps()
{
    // Every row is trimmed to the last residue end found in any row.
    unsigned const end = getLastResidueEnd();
    SeqAlign const& self = *this;
    // Reading through self uses the const operator[], so only rows that removeGap actually edits
    // are marked stale. Rows shorter than end are listed but left alone by the check below.
    for (unsigned const row : rowsNotOfLength(end)) {
        Segment const& segment = self[row];
        if (segment.getTotalLength() > end)
            removeGap(segment.getResidueCount(), segment.getTotalLength() - end, row);
    }
}

bool SeqAlign::operator==(SeqAlign const& other) const
{
    if (size() != other.size())
        return false;
    for (std::size_t index = 0; index < chunks_.chunkCount(); ++index) {
        // Shared chunks are taken as equal without comparing their rows.
        if (chunks_.sharesChunk(other.chunks_, index))
            continue;
        unsigned const first = chunks_.chunkStart(index);
        std::vector<Segment> const& items = chunks_.chunk(index).items;
        for (std::size_t offset = 0; offset < items.size(); ++offset)
            if (items[offset] != other[first + static_cast<unsigned>(offset)])
                return false;
    }
    return true;
}

void SeqAlign::replaceRows(unsigned first, unsigned eraseCount, std::vector<Segment> const& inserted)
{
    detail::ChunkList<Chunk>::Changed const changed = chunks_.replace(first, eraseCount, inserted);
    // Each chunk in the changed range is marked unmeasured, so the next length query recomputes
    // it.
    for (std::size_t index = changed.begin; index < changed.end; ++index)
        chunks_.chunk(index).lengthsKnown = false;
}

bool SeqAlign::sharesRow(SeqAlign const& other, unsigned row) const
{
    // Compares data_ pointers, so rows with equal contents but separate data count as not shared.
    return row < size() && row < other.size() && (*this)[row].data_ == other[row].data_;
}

std::vector<unsigned> SeqAlign::rowsDifferingFrom(SeqAlign const& other) const
{
    std::vector<unsigned> differing;
    unsigned const common = std::min(size(), other.size());
    // Only rows below the smaller size are compared; rows past it are never listed.
    for (std::size_t index = 0; index < chunks_.chunkCount() && chunks_.chunkStart(index) < common; ++index) {
        if (chunks_.sharesChunk(other.chunks_, index))
            continue;
        unsigned const first = chunks_.chunkStart(index);
        unsigned const end = std::min<unsigned>(common, first + static_cast<unsigned>(chunks_.chunk(index).items.size()));
        for (unsigned row = first; row < end; ++row)
            if (!sharesRow(other, row))
                differing.push_back(row);
    }
    return differing;
}

} // namespace Marl
