// The immutable data behind a gap layout segment, and the builders that make new data from
// old. Segments share this data copy-on-write: an edit builds new data and swaps the handle.
#ifndef MARL_STANDIN_MODEL_SEG_DATA_H
#define MARL_STANDIN_MODEL_SEG_DATA_H

#include <marl/model/seq_align.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

namespace Marl {
namespace detail {

// gapsBefore is the number of gaps in the runs before this one, so the run starts at column
// pos + gapsBefore.
struct GapRun {
    unsigned pos, len, gapsBefore;
    bool operator==(GapRun const& other) const
    {
        return pos == other.pos && len == other.len && gapsBefore == other.gapsBefore;
    }
};

struct SegData {
    unsigned residues = 0;
    unsigned gaps = 0;
    std::vector<GapRun> runs;
};

// Builds segment data from pieces laid out left to right; adjacent pieces of one kind merge.
class SegmentBuilder {
public:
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
