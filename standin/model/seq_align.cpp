#include <marl/model/seq_align.h>

#include "seg_data.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace Marl {

namespace {

SeqAlign::Segment const& emptySegment()
{
    static SeqAlign::Segment const empty;
    return empty;
}

} // namespace

const unsigned SeqAlign::npos;
const unsigned SeqAlign::kMaxTotalLength;
const unsigned SeqAlign::kChunkRows;

SeqAlign::SeqAlign(unsigned rows)
{
    replaceRows(0, 0, std::vector<Segment>(rows));
}

SeqAlign::SeqAlign(SeqAlign const& other) : chunks_(other.chunks_), rows_(other.rows_) {}

SeqAlign& SeqAlign::operator=(SeqAlign const& other)
{
    chunks_ = other.chunks_;
    rows_ = other.rows_;
    return *this;
}

SeqAlign::~SeqAlign() {}

unsigned SeqAlign::size() const
{
    return rows_;
}

SeqAlign::Segment const& SeqAlign::operator[](unsigned row) const
{
    if (row >= rows_)
        return emptySegment();
    return chunks_[row / kChunkRows]->segments[row % kChunkRows];
}

SeqAlign::Segment& SeqAlign::operator[](unsigned row)
{
    if (row >= rows_) {
        scratch_ = Segment();
        return scratch_;
    }
    boost::shared_ptr<detail::LayoutChunk>& chunk = chunks_[row / kChunkRows];
    if (chunk.use_count() != 1)
        chunk = boost::make_shared<detail::LayoutChunk>(*chunk);
    return chunk->segments[row % kChunkRows];
}

unsigned SeqAlign::getMaxTotalLength() const
{
    unsigned longest = 0;
    for (boost::shared_ptr<detail::LayoutChunk> const& chunk : chunks_)
        for (Segment const& segment : chunk->segments)
            longest = std::max(longest, segment.getTotalLength());
    return longest;
}

unsigned SeqAlign::removeGap(unsigned index, unsigned count, unsigned row)
{
    if (row >= rows_)
        return 0;
    // Edit a handle first, so that a row with nothing to remove keeps its chunk shared.
    Segment edited = static_cast<SeqAlign const&>(*this)[row];
    unsigned const removed = edited.removeGap(index, count);
    if (removed > 0)
        (*this)[row] = edited;
    return removed;
}

void SeqAlign::removeTrailingGaps()
{
    SeqAlign const& self = *this;
    unsigned lastResidueEnd = 0;
    for (unsigned row = 0; row < rows_; ++row)
        lastResidueEnd = std::max(lastResidueEnd, self[row].getTotalLength() - self[row].getTrailingGaps());
    for (unsigned row = 0; row < rows_; ++row) {
        Segment const& segment = self[row];
        if (segment.getTotalLength() > lastResidueEnd)
            removeGap(segment.getResidueCount(), segment.getTotalLength() - lastResidueEnd, row);
    }
}

bool SeqAlign::operator==(SeqAlign const& other) const
{
    if (rows_ != other.rows_)
        return false;
    for (std::size_t chunk = 0; chunk < chunks_.size(); ++chunk)
        if (chunks_[chunk] != other.chunks_[chunk] && chunks_[chunk]->segments != other.chunks_[chunk]->segments)
            return false;
    return true;
}

void SeqAlign::replaceRows(unsigned first, unsigned eraseCount, std::vector<Segment> const& inserted)
{
    std::size_t const firstChunk = first / kChunkRows;
    std::vector<Segment> tail;
    tail.reserve(rows_ - firstChunk * kChunkRows + inserted.size());
    for (std::size_t chunk = firstChunk; chunk < chunks_.size(); ++chunk)
        tail.insert(tail.end(), chunks_[chunk]->segments.begin(), chunks_[chunk]->segments.end());
    std::vector<Segment>::iterator const position = tail.begin() + (first - firstChunk * kChunkRows);
    std::vector<Segment>::iterator const kept = tail.erase(position, position + eraseCount);
    tail.insert(kept, inserted.begin(), inserted.end());

    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(firstChunk), chunks_.end());
    for (std::size_t start = 0; start < tail.size(); start += kChunkRows) {
        boost::shared_ptr<detail::LayoutChunk> const chunk = boost::make_shared<detail::LayoutChunk>();
        std::size_t const end = std::min(tail.size(), start + kChunkRows);
        chunk->segments.assign(tail.begin() + start, tail.begin() + end);
        chunks_.push_back(chunk);
    }
    rows_ = static_cast<unsigned>(firstChunk * kChunkRows + tail.size());
}

bool SeqAlign::sharesRow(SeqAlign const& other, unsigned row) const
{
    return row < rows_ && row < other.rows_ && (*this)[row].data_ == other[row].data_;
}

std::vector<unsigned> SeqAlign::rowsDifferingFrom(SeqAlign const& other) const
{
    std::vector<unsigned> differing;
    unsigned const common = std::min(rows_, other.rows_);
    for (unsigned first = 0; first < common; first += kChunkRows) {
        std::size_t const chunk = first / kChunkRows;
        if (chunks_[chunk] == other.chunks_[chunk])
            continue;
        unsigned const end = std::min(common, first + kChunkRows);
        for (unsigned row = first; row < end; ++row)
            if (!sharesRow(other, row))
                differing.push_back(row);
    }
    return differing;
}

} // namespace Marl
