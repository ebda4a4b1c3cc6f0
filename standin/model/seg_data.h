// SPDX-License-Identifier: BSD-3-Clause
// The immutable data behind a gap layout segment, and the builders that make new data from
// old. Segments share this data copy-on-write: an edit builds new data and swaps the handle.
#ifndef MARL_STANDIN_MODEL_SEG_DATA_H
#define MARL_STANDIN_MODEL_SEG_DATA_H

#include <marl/model/seq_align.h>

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Marl {
namespace detail {

// len gaps in front of residue pos.
struct GapRun {
    unsigned pos, len;
    bool operator==(GapRun const& other) const { return pos == other.pos && len == other.len; }
};

// The runs in column order, in blocks of up to kBlockRuns. A block keeps each run's pos, len
// and start relative to the block: the run's column less the gaps of the runs before the block.
// The index keeps each block's first column, first pos and run count. A search counts the index
// entries in front of its key, then the block's keys in front of it, two short stretches compared
// at once; an edit shifts the runs of one block and the first columns of the blocks after it,
// O(kBlockRuns + g/kBlockRuns), where one array of prefix sums would shift every later run.
struct SegData {
    static const unsigned kBlockRuns = 16;
    // A builder fills blocks this far: each has room for four runs that later edits add before
    // it splits, which reallocates the row's blocks and index.
    static const unsigned kBuiltRuns = 12;
    // The key of an empty slot: past every column and pos, so that a search may count over a
    // whole block; below 2^31, as every column and pos is, so that searches may compare keys as
    // signed integers.
    static const unsigned kNoKey = 0x7FFFFFFFu;
    // Each array fills one cache line.
    struct alignas(64) Block {
        unsigned pos[kBlockRuns];
        unsigned len[kBlockRuns];
        unsigned start[kBlockRuns];   // start[0] == pos[0]
        Block();
    };

    unsigned residues = 0;
    unsigned gaps = 0;
    // The gaps in front of the first residue and after the last, kept with the counts so that
    // reading them never reaches the blocks.
    unsigned leading = 0;
    unsigned trailing = 0;
    std::vector<Block> blocks;   // never an empty one
    // Three arrays of blocks.size() entries: first columns, first positions, run counts. Where
    // each array starts follows from blocks.size(), so a change to the block count rebuilds the
    // index at once (insertIndexEntry, eraseBlock).
    std::vector<unsigned> index;

    std::size_t blockCount() const { return blocks.size(); }
    unsigned const* firstColumns() const { return index.data(); }
    unsigned const* firstPositions() const { return index.data() + blocks.size(); }
    unsigned const* runCounts() const { return index.data() + 2 * blocks.size(); }
    unsigned* firstColumns() { return index.data(); }
    unsigned* firstPositions() { return index.data() + blocks.size(); }
    unsigned* runCounts() { return index.data() + 2 * blocks.size(); }
    // The gaps of the runs before block b.
    unsigned gapsBeforeBlock(std::size_t b) const { return firstColumns()[b] - firstPositions()[b]; }
    bool hasRuns() const { return !blocks.empty(); }
    std::size_t runCount() const;
    // Calls visit(run, column) for every run in column order. O(g)
    template <typename Visitor>
    void forEachRun(Visitor visit) const
    {
        // Held in locals: a visitor that writes characters could alias the index, and the
        // compiler would then read it again for every run.
        std::size_t const count = blocks.size();
        Block const* const first = blocks.data();
        unsigned const* const columns = firstColumns();
        unsigned const* const positions = firstPositions();
        unsigned const* const runs = runCounts();
        for (std::size_t b = 0; b < count; ++b) {
            unsigned const gapsBefore = columns[b] - positions[b];
            unsigned const inBlock = runs[b];
            for (unsigned k = 0; k < inBlock; ++k)
                visit(GapRun{first[b].pos[k], first[b].len[k]}, first[b].start[k] + gapsBefore);
        }
    }
    // Same residues and runs, however they are split into blocks. O(g)
    bool sameRuns(SegData const& other) const;
    // Puts an index entry for block b, which blocks already holds. O(g/kBlockRuns)
    void insertIndexEntry(std::size_t b, unsigned firstColumn, unsigned firstPosition, unsigned runs);
    // Removes block b and its index entry. O(g/kBlockRuns) plus the blocks after it
    void eraseBlock(std::size_t b);
    // Sets block b's first column and position from its first run. O(1)
    void refreshFirstRun(std::size_t b, unsigned gapsBefore);
};

// Starts loading the block of row that holds the column most recently searched in any row. A
// sweep searches the same column row after row, so the layout calls this for the next row while
// the current one is edited. O(g/16) on the row's index, which must already be cached.
void prefetchBlockAtLastColumn(SegData const& row);

// Builds segment data from pieces laid out left to right; adjacent pieces of one kind merge.
class SegmentBuilder {
public:
    // Room for this many runs, so that adding them allocates once.
    void reserve(std::size_t runs);
    void addResidues(unsigned count);
    void addGaps(unsigned count);
    // Appends the columns [from, to) of a row. O(g)
    void addColumns(SegData const& row, std::uint64_t from, std::uint64_t to);
    unsigned totalLength() const { return data_.residues + data_.gaps; }
    boost::shared_ptr<SegData const> build();

private:
    SegData data_;
    std::vector<unsigned> firstColumns_, firstPositions_, runCounts_;   // the index, in parts
};

// The row with its residue count changed to residues: extra residues go after the last one,
// missing ones go from the end and their gaps join the trailing run. O(g)
boost::shared_ptr<SegData const> withResidueCount(SegData const& row, unsigned residues);

} // namespace detail
} // namespace Marl

#endif
