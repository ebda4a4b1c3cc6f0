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

// The runs, and apart from them the column each run starts at (pos plus the gaps of the runs
// before it): column searches read a dense array of starts, and an edit shifts the starts after
// it in one contiguous pass the compiler vectorises. The summaries hold the start and the pos of
// every kSummaryStep-th run, so a search scans a summary for its block of runs and then that
// block, two short stretches compared at once, instead of following a chain of dependent probes.
struct SegData {
    static const std::size_t kSummaryStep = 16;
    unsigned residues = 0;
    unsigned gaps = 0;
    std::vector<GapRun> runs;
    std::vector<unsigned> starts;         // parallel to runs
    std::vector<unsigned> startSummary;   // starts[k * kSummaryStep]
    std::vector<unsigned> posSummary;     // runs[k * kSummaryStep].pos
    // The gaps of the runs before run i.
    unsigned gapsBefore(std::size_t i) const { return starts[i] - runs[i].pos; }
    // Brings the summaries up to date for the runs from first on, after an edit there. O(g/16)
    void summarise(std::size_t first);
};

// Builds segment data from pieces laid out left to right; adjacent pieces of one kind merge.
class SegmentBuilder {
public:
    // Room for this many runs, so that adding them allocates once.
    void reserve(std::size_t runs);
    void addResidues(unsigned count) { data_.residues += count; }
    void addGaps(unsigned count);
    // Appends the columns [from, to) of a row. O(g)
    void addColumns(SegData const& row, std::uint64_t from, std::uint64_t to);
    unsigned totalLength() const { return data_.residues + data_.gaps; }
    boost::shared_ptr<SegData const> build();

private:
    SegData data_;
};

// The row with its residue count changed to residues: extra residues go after the last one,
// missing ones go from the end and their gaps join the trailing run. O(g)
boost::shared_ptr<SegData const> withResidueCount(SegData const& row, unsigned residues);

} // namespace detail
} // namespace Marl

#endif
