// SPDX-License-Identifier: BSD-3-Clause
// Rows kept in chunks of 256 items, shared copy-on-write between copies of the list. Chunks vary
// in size, so inserting or removing one row edits only the chunk holding it and renumbers the
// chunk starts: O(256 + R/256) instead of moving every later row. Rows appended at the end fill
// chunks to the full size, so a list built by appending has full chunks; a chunk inside the list
// grows in place up to twice that size before it is rebuilt into pieces, so that single-row
// edits on full chunks rarely rebuild one (which would give each of its items a new place, for
// an index kept by the caller to follow). Finding a row's chunk first tries row / 256, right
// while the chunks are full, then the chunk the row would fall in if all chunks were of the
// average size and its neighbours, right unless the sizes vary widely, and binary-searches the
// starts otherwise.
//
// Chunk is a struct with a std::vector `items`, default- and copy-constructible; the list only
// touches `items`. Internal to the model: the layout and the alignment's rows use it.
#ifndef MARL_MODEL_CHUNK_LIST_H
#define MARL_MODEL_CHUNK_LIST_H

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Marl {
namespace detail {

template <class Chunk>
class ChunkList {
public:
    typedef typename decltype(Chunk::items)::value_type Item;
    static const unsigned kChunkRows = 256;
    // The most rows an in-place edit leaves in a chunk other than the last.
    static const unsigned kMaxChunkRows = 2 * kChunkRows;

    unsigned size() const { return size_; }
    std::size_t chunkCount() const { return chunks_.size(); }
    Chunk const& chunk(std::size_t index) const { return *chunks_[index]; }
    unsigned chunkStart(std::size_t index) const { return starts_[index]; }

    // The chunk holding row (row < size()). O(1) while the chunks are of about one size,
    // O(log(R/256)) else.
    std::size_t chunkOf(unsigned row) const
    {
        auto const holds = [this, row](std::size_t index) {
            return starts_[index] <= row && (index + 1 == chunks_.size() || row < starts_[index + 1]);
        };
        std::size_t const full = row / kChunkRows;   // right while the chunks are full
        if (full < chunks_.size() && holds(full))
            return full;
        std::size_t const guess = static_cast<std::size_t>(std::uint64_t(row) * chunks_.size() / size_);
        for (std::size_t index = guess > 0 ? guess - 1 : 0; index <= guess + 1 && index < chunks_.size(); ++index)
            if (holds(index))
                return index;
        return static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), row) - starts_.begin()) - 1;
    }
    Item const& operator[](unsigned row) const
    {
        std::size_t const index = chunkOf(row);
        return chunks_[index]->items[row - starts_[index]];
    }
    // The chunk holding row, first copied when another list shares it. O(1), O(256) to copy.
    Chunk& writableChunkOf(unsigned row, unsigned& offset)
    {
        std::size_t const index = chunkOf(row);
        boost::shared_ptr<Chunk>& chunk = chunks_[index];
        if (chunk.use_count() != 1)
            chunk = boost::make_shared<Chunk>(*chunk);
        offset = row - starts_[index];
        return *chunk;
    }
    // The index of a chunk of this list by address, or chunkCount(). O(R/256)
    std::size_t indexOfChunk(Chunk const* chunk) const
    {
        std::size_t index = 0;
        while (index < chunks_.size() && chunks_[index].get() != chunk)
            ++index;
        return index;
    }

    // The chunks an edit changed: [begin, end); inPlace when the one chunk kept its address
    // and only the inserted items are new to it.
    struct Changed {
        std::size_t begin, end;
        bool inPlace;
    };

    // Removes eraseCount rows at first (first + eraseCount <= size()) and puts inserted there.
    // An edit within one chunk that no copy shares, leaving it between kChunkRows / 2 and
    // kMaxChunkRows items (kChunkRows for the last chunk), happens in place; otherwise the
    // chunks holding the removed rows, or the one where the rows go, are rebuilt into pieces of
    // at most kChunkRows, with a neighbour when they got small. The other chunks stay shared.
    // O(256 + R/256 + eraseCount + inserted)
    Changed replace(unsigned first, unsigned eraseCount, std::vector<Item> const& inserted)
    {
        std::size_t begin = 0, end = 0;
        if (!chunks_.empty()) {
            begin = chunkOf(std::min(first, size_ - 1));
            end = (eraseCount == 0 ? begin : chunkOf(first + eraseCount - 1)) + 1;
        }
        if (end == begin + 1 && chunks_[begin].use_count() == 1) {
            std::vector<Item>& items = chunks_[begin]->items;
            std::size_t const after = items.size() - eraseCount + inserted.size();
            bool const last = begin + 1 == chunks_.size();
            if (after <= (last ? kChunkRows : kMaxChunkRows) && (after >= kChunkRows / 2 || last) && after > 0) {
                typename std::vector<Item>::iterator const position = items.begin() + (first - starts_[begin]);
                items.insert(items.erase(position, position + eraseCount), inserted.begin(), inserted.end());
                size_ = size_ - eraseCount + static_cast<unsigned>(inserted.size());
                for (std::size_t index = begin + 1; index < chunks_.size(); ++index)
                    starts_[index] = starts_[index] - eraseCount + static_cast<unsigned>(inserted.size());
                Changed const changed = {begin, end, true};
                return changed;
            }
        }
        unsigned regionStart = chunks_.empty() ? 0 : starts_[begin];
        std::vector<Item> items;
        for (std::size_t index = begin; index < end; ++index)
            items.insert(items.end(), chunks_[index]->items.begin(), chunks_[index]->items.end());
        typename std::vector<Item>::iterator const position = items.begin() + (first - regionStart);
        items.insert(items.erase(position, position + eraseCount), inserted.begin(), inserted.end());
        if (items.size() < kChunkRows / 2) {
            if (end < chunks_.size()) {
                items.insert(items.end(), chunks_[end]->items.begin(), chunks_[end]->items.end());
                ++end;
            } else if (begin > 0) {
                --begin;
                items.insert(items.begin(), chunks_[begin]->items.begin(), chunks_[begin]->items.end());
                regionStart = starts_[begin];
            }
        }
        // Even pieces inside the list; full ones at its end, where appended rows go next.
        std::size_t const pieces = (items.size() + kChunkRows - 1) / kChunkRows;
        bool const atEnd = end == chunks_.size();
        std::vector<boost::shared_ptr<Chunk> > rebuilt(pieces);
        for (std::size_t piece = 0; piece < pieces; ++piece) {
            std::size_t const from = atEnd ? piece * kChunkRows : items.size() * piece / pieces;
            std::size_t const to = atEnd ? std::min(items.size(), from + kChunkRows) : items.size() * (piece + 1) / pieces;
            rebuilt[piece] = boost::make_shared<Chunk>();
            rebuilt[piece]->items.assign(items.begin() + from, items.begin() + to);
        }
        chunks_.insert(chunks_.erase(chunks_.begin() + begin, chunks_.begin() + end), rebuilt.begin(), rebuilt.end());
        size_ = size_ - eraseCount + static_cast<unsigned>(inserted.size());
        starts_.resize(chunks_.size());
        unsigned start = regionStart;
        for (std::size_t index = begin; index < chunks_.size(); ++index) {
            starts_[index] = start;
            start += static_cast<unsigned>(chunks_[index]->items.size());
        }
        Changed const changed = {begin, begin + pieces, false};
        return changed;
    }

    // Both lists hold this very chunk at the same index and row. O(1)
    bool sharesChunk(ChunkList const& other, std::size_t index) const
    {
        return index < chunks_.size() && index < other.chunks_.size() && chunks_[index] == other.chunks_[index] &&
               starts_[index] == other.starts_[index];
    }

private:
    std::vector<boost::shared_ptr<Chunk> > chunks_;
    std::vector<unsigned> starts_;   // the first row of each chunk
    unsigned size_ = 0;
};

template <class Chunk>
const unsigned ChunkList<Chunk>::kChunkRows;
template <class Chunk>
const unsigned ChunkList<Chunk>::kMaxChunkRows;

} // namespace detail
} // namespace Marl

#endif
