// SPDX-License-Identifier: BSD-3-Clause
// The gap layout of an alignment: one segment per row, each a run-length list of gap runs in
// blocks of 16 with the first column of each block, shared copy-on-write at two levels (chunks of
// rows, then segments) so that a whole-layout copy costs O(R/256) and keeps alive only what later
// edits replace.
//
// Run (p, g) is g gaps in front of residue p; p == n means trailing gaps. Column <-> residue
// conversions find the block through its first columns or residues, then the run within it:
// O(log g). A gap edit moves the runs of one block and the first columns of the blocks after it.
#ifndef MARL_MODEL_SEQ_ALIGN_H
#define MARL_MODEL_SEQ_ALIGN_H

#include <marl/model/chunk_list.h>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Marl {

class Alignment;

namespace detail {
struct SegData;
} // namespace detail

class SeqAlign {
public:
    static const unsigned npos = 0xFFFFFFFFu;
    static const unsigned kMaxTotalLength = 1u << 28;

    // A stretch of gap columns of one row.
    struct GapRun {
        unsigned column, length;
    };

    class Segment {
    public:
        Segment();
        unsigned getResidueCount() const;      // O(1)
        unsigned getTotalLength() const;       // residues plus gaps, O(1)
        unsigned getGapCount() const;          // O(1)
        unsigned getLeadingGaps() const;       // O(1)
        unsigned getTrailingGaps() const;      // O(1)
        // Extra: the row's gap runs in column order. O(g)
        std::vector<GapRun> getGapRuns() const;
        // True for a gap column inside the row; false past the end. O(log g)
        bool isGapAlign(unsigned column) const;
        // The residue index of a column; for a gap, the index of the next residue; n past the
        // end. O(log g)
        unsigned calcIndexAlign(unsigned column) const;
        // The column of residue index; npos when index >= n. O(log g)
        unsigned calcIndexSeq(unsigned index) const;
        // Adds count gaps just before residue index (index > n counts as n), clamped so the row
        // stays within kMaxTotalLength. Returns the number inserted. O(log g + g/16) in place,
        // O(g) when the data is shared and first copied or a full block splits.
        unsigned insertGap(unsigned index, unsigned count);
        // Removes min(count, g) gaps from the run in front of residue index (its last columns).
        // Returns the number removed. O(log g + g/16) in place, O(g) when the data is shared.
        unsigned removeGap(unsigned index, unsigned count);
        // Extra: insertGap(calcIndexAlign(column), count) and removeGap(calcIndexAlign(column),
        // count), with one search by column instead of one by column and one by residue. Same
        // costs.
        unsigned insertGapAtColumn(unsigned column, unsigned count);
        unsigned removeGapAtColumn(unsigned column, unsigned count);
        // Same residue count and the same runs; shared data compares by pointer first.
        bool operator==(Segment const& other) const;
        bool operator!=(Segment const& other) const { return !(*this == other); }

    private:
        friend class SeqAlign;
        friend class Alignment;
        explicit Segment(boost::shared_ptr<detail::SegData const> data);
        // The column forms, also giving the first column of the gaps added or removed (their
        // columns before the edit), which the alignment moves its selection by.
        unsigned insertGapAtColumn(unsigned column, unsigned count, unsigned& firstNew);
        unsigned removeGapAtColumn(unsigned column, unsigned count, unsigned& firstRemoved);
        // The runs; a static empty one when the handle is null.
        detail::SegData const& data() const;
        boost::shared_ptr<detail::SegData const> data_;
    };

    // rows empty segments. O(R)
    explicit SeqAlign(unsigned rows = 0);
    SeqAlign(SeqAlign const& other);              // O(R/256)
    SeqAlign& operator=(SeqAlign const& other);   // O(R/256)
    ~SeqAlign();

    unsigned size() const;   // O(1)
    // Past the end: the const form gives a static empty segment, the non-const form a scratch
    // segment reset on each such access, so edits through it are lost. The non-const form first
    // detaches the row's chunk when a copy shares it, so writes never reach copies, and forgets
    // the chunk's row lengths: O(1), or O(256) when it detaches. Write through its reference
    // before the next call on the layout. It also starts fetching the data of the next rows,
    // which an edit through every row in turn would otherwise wait for.
    Segment const& operator[](unsigned row) const;
    Segment& operator[](unsigned row);
    // The largest total length over all rows; 0 without rows. Each chunk remembers its longest
    // and shortest rows until a write access: O(R/256) plus O(256) per chunk written since.
    unsigned getMaxTotalLength() const;
    // (*this)[row].removeGap(index, count); 0 for a missing row. O(log g + g)
    unsigned removeGap(unsigned index, unsigned count, unsigned row);
    // Cuts every row longer than the largest end of last residue back to it, removing trailing
    // gaps only. Each chunk also remembers its largest end of last residue until written:
    // O(R/256) plus O(256) per chunk written since or holding a row of another length, plus
    // O(g) per row changed.
    void removeTrailingGaps();
    // Same rows; shared chunks and segments compare by pointer first. O(R/256) when all is
    // shared, O(R·g) at worst.
    bool operator==(SeqAlign const& other) const;
    bool operator!=(SeqAlign const& other) const { return !(*this == other); }
    // Extra: the rows shorter than width, ascending. O(R/256) plus O(256) per chunk written
    // since its lengths were last known or holding such a row.
    std::vector<unsigned> rowsShorterThan(unsigned width) const;

private:
    friend class Alignment;
    struct Chunk {
        std::vector<Segment> items;
        // The longest and shortest rows' total lengths and the largest end of last residue
        // (total length less trailing gaps), when known.
        mutable unsigned longest = 0, shortest = 0, residueEnd = 0;
        mutable bool lengthsKnown = false;
        void measure() const;   // O(1) when known, O(256) else
    };
    // Starts loading the segment data of the rows just after row. O(1)
    void prefetchRowsAfter(unsigned row) const;
    // Removes eraseCount rows at first and puts inserted there; chunks away from the edit stay
    // shared. O(256 + R/256 + eraseCount + inserted)
    void replaceRows(unsigned first, unsigned eraseCount, std::vector<Segment> const& inserted);
    // The largest end of last residue over all rows; 0 without rows. O(R/256) plus O(256) per
    // chunk written since its lengths were last known.
    unsigned getLastResidueEnd() const;
    // The rows whose total length is not width, ascending. As rowsShorterThan.
    std::vector<unsigned> rowsNotOfLength(unsigned width) const;
    // The largest of a length each chunk remembers (longest or residueEnd). O(R/256) plus O(256)
    // per chunk written since its lengths were last known.
    unsigned largestOverChunks(unsigned Chunk::*length) const;
    // The rows whose total length satisfies rowMatches, ascending, looking only into the chunks
    // whose remembered lengths chunkMayHold says could hold one.
    template <typename ChunkMayHold, typename RowMatches>
    std::vector<unsigned> rowsWhere(ChunkMayHold chunkMayHold, RowMatches rowMatches) const;
    // True when row's segment is the same shared data in both layouts. O(1)
    bool sharesRow(SeqAlign const& other, unsigned row) const;
    // The rows, among those both layouts have, whose segments are not the same shared data.
    // Chunks both share at the same rows are skipped whole: O(R/256) plus O(256) per chunk
    // that differs.
    std::vector<unsigned> rowsDifferingFrom(SeqAlign const& other) const;

    detail::ChunkList<Chunk> chunks_;
    Segment scratch_;
};

} // namespace Marl

#endif
