#include <marl/model/seq_align.h>

#include "seg_data.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace Marl {

namespace {

typedef std::vector<detail::GapRun>::const_iterator RunIterator;

// The number of leading runs for which inFront holds; runs are partitioned by it. A binary
// search whose step is a conditional move rather than a branch: the runs of a row are probed at
// random places, where a branch would be mispredicted half the time. Without branches the
// next probe would wait for this one's cache miss, so both candidates for it are fetched ahead
// (a row out of cache, as when a command visits every row).
template <typename Predicate>
std::size_t countInFront(std::vector<detail::GapRun> const& runs, Predicate inFront)
{
    std::size_t length = runs.size();
    if (length == 0)
        return 0;
    detail::GapRun const* first = runs.data();
    while (length > 1) {
        std::size_t const half = length / 2;
#if defined(__GNUC__)
        __builtin_prefetch(first + half / 2);
        __builtin_prefetch(first + half + half / 2);
#endif
        first = inFront(first[half]) ? first + half : first;
        length -= half;
    }
    return static_cast<std::size_t>(first - runs.data()) + (inFront(*first) ? 1 : 0);
}

detail::SegData const& emptyData()
{
    static detail::SegData const empty;
    return empty;
}

// The last run starting at or before column, or runs.end() when there is none.
RunIterator runAtOrBeforeColumn(std::vector<detail::GapRun> const& runs, unsigned column)
{
    std::size_t const inFront =
        countInFront(runs, [column](detail::GapRun const& run) { return run.pos + run.gapsBefore <= column; });
    return inFront == 0 ? runs.end() : runs.begin() + (inFront - 1);
}

// The last run in front of a residue at or before index, or runs.end() when there is none.
RunIterator runAtOrBeforeResidue(std::vector<detail::GapRun> const& runs, unsigned index)
{
    std::size_t const inFront = countInFront(runs, [index](detail::GapRun const& run) { return run.pos <= index; });
    return inFront == 0 ? runs.end() : runs.begin() + (inFront - 1);
}

// The data behind a handle, ready for writing: edited in place when this handle is its only
// owner (nothing else can see it change), otherwise first copied. O(1), or O(g) to copy.
detail::SegData& writableData(boost::shared_ptr<detail::SegData const>& data)
{
    if (!data)
        data = boost::make_shared<detail::SegData>();
    else if (data.use_count() != 1)
        data = boost::make_shared<detail::SegData>(*data);
    // Every SegData is created non-const (make_shared<SegData>), so writing through it is sound.
    return const_cast<detail::SegData&>(*data);
}

} // namespace

SeqAlign::Segment::Segment() {}

SeqAlign::Segment::Segment(boost::shared_ptr<detail::SegData const> data) : data_(std::move(data)) {}

detail::SegData const& SeqAlign::Segment::data() const
{
    return data_ ? *data_ : emptyData();
}

unsigned SeqAlign::Segment::getResidueCount() const
{
    return data().residues;
}

unsigned SeqAlign::Segment::getTotalLength() const
{
    return data().residues + data().gaps;
}

unsigned SeqAlign::Segment::getGapCount() const
{
    return data().gaps;
}

unsigned SeqAlign::Segment::getLeadingGaps() const
{
    std::vector<detail::GapRun> const& runs = data().runs;
    return !runs.empty() && runs.front().pos == 0 ? runs.front().len : 0;
}

unsigned SeqAlign::Segment::getTrailingGaps() const
{
    std::vector<detail::GapRun> const& runs = data().runs;
    return !runs.empty() && runs.back().pos == data().residues ? runs.back().len : 0;
}

std::vector<SeqAlign::GapRun> SeqAlign::Segment::getGapRuns() const
{
    std::vector<GapRun> columnRuns;
    columnRuns.reserve(data().runs.size());
    for (detail::GapRun const& run : data().runs)
        columnRuns.push_back(GapRun{run.pos + run.gapsBefore, run.len});
    return columnRuns;
}

bool SeqAlign::Segment::isGapAlign(unsigned column) const
{
    if (column >= getTotalLength())
        return false;
    std::vector<detail::GapRun> const& runs = data().runs;
    RunIterator const run = runAtOrBeforeColumn(runs, column);
    return run != runs.end() && column - (run->pos + run->gapsBefore) < run->len;
}

unsigned SeqAlign::Segment::calcIndexAlign(unsigned column) const
{
    if (column >= getTotalLength())
        return data().residues;
    std::vector<detail::GapRun> const& runs = data().runs;
    RunIterator const run = runAtOrBeforeColumn(runs, column);
    if (run == runs.end())
        return column;
    if (column - (run->pos + run->gapsBefore) < run->len)
        return run->pos;
    return column - run->gapsBefore - run->len;
}

unsigned SeqAlign::Segment::calcIndexSeq(unsigned index) const
{
    if (index >= data().residues)
        return npos;
    std::vector<detail::GapRun> const& runs = data().runs;
    RunIterator const run = runAtOrBeforeResidue(runs, index);
    return run == runs.end() ? index : index + run->gapsBefore + run->len;
}

unsigned SeqAlign::Segment::insertGap(unsigned index, unsigned count)
{
    detail::SegData const& old = data();
    unsigned const total = old.residues + old.gaps;
    count = std::min(count, total >= kMaxTotalLength ? 0u : kMaxTotalLength - total);
    if (count == 0)
        return 0;
    index = std::min(index, old.residues);
    detail::SegData& edited = writableData(data_);
    std::vector<detail::GapRun>& runs = edited.runs;
    std::vector<detail::GapRun>::iterator run =
        runs.begin() + countInFront(runs, [index](detail::GapRun const& r) { return r.pos < index; });
    if (run != runs.end() && run->pos == index) {
        run->len += count;
    } else {
        unsigned const gapsBefore = run == runs.end() ? edited.gaps : run->gapsBefore;
        run = runs.insert(run, detail::GapRun{index, count, gapsBefore});
    }
    for (++run; run != runs.end(); ++run)
        run->gapsBefore += count;
    edited.gaps += count;
    return count;
}

unsigned SeqAlign::Segment::removeGap(unsigned index, unsigned count)
{
    detail::SegData const& old = data();
    index = std::min(index, old.residues);
    RunIterator const found =
        old.runs.begin() + countInFront(old.runs, [index](detail::GapRun const& r) { return r.pos < index; });
    if (count == 0 || found == old.runs.end() || found->pos != index)
        return 0;
    unsigned const removed = std::min(count, found->len);
    std::ptrdiff_t const foundIndex = found - old.runs.begin();
    detail::SegData& edited = writableData(data_);
    std::vector<detail::GapRun>& runs = edited.runs;
    std::vector<detail::GapRun>::iterator run = runs.begin() + foundIndex;
    run->len -= removed;
    run = run->len == 0 ? runs.erase(run) : run + 1;
    for (; run != runs.end(); ++run)
        run->gapsBefore -= removed;
    edited.gaps -= removed;
    return removed;
}

bool SeqAlign::Segment::operator==(Segment const& other) const
{
    if (data_ == other.data_)
        return true;
    detail::SegData const& a = data();
    detail::SegData const& b = other.data();
    return a.residues == b.residues && a.gaps == b.gaps && a.runs == b.runs;
}

namespace detail {

void SegmentBuilder::addGaps(unsigned count)
{
    if (count == 0)
        return;
    if (!data_.runs.empty() && data_.runs.back().pos == data_.residues)
        data_.runs.back().len += count;
    else
        data_.runs.push_back(GapRun{data_.residues, count, data_.gaps});
    data_.gaps += count;
}

void SegmentBuilder::addColumns(SegData const& row, std::uint64_t from, std::uint64_t to)
{
    std::uint64_t column = 0;
    unsigned residue = 0;
    // Adds the part of the piece [column, column + count) that lies in [from, to).
    auto addPiece = [&](bool gap, unsigned count) {
        std::uint64_t const first = std::max(column, from);
        std::uint64_t const last = std::min(column + count, to);
        if (first < last) {
            unsigned const taken = static_cast<unsigned>(last - first);
            if (gap)
                addGaps(taken);
            else
                addResidues(taken);
        }
        column += count;
    };
    for (GapRun const& run : row.runs) {
        if (column >= to)
            return;
        addPiece(false, run.pos - residue);
        addPiece(true, run.len);
        residue = run.pos;
    }
    addPiece(false, row.residues - residue);
}

boost::shared_ptr<SegData const> SegmentBuilder::build()
{
    return boost::make_shared<SegData>(std::move(data_));
}

boost::shared_ptr<SegData const> withResidueCount(SegData const& row, unsigned residues)
{
    boost::shared_ptr<SegData> resized = boost::make_shared<SegData>();
    resized->residues = residues;
    resized->gaps = row.gaps;
    unsigned const kept = std::min(residues, row.residues);
    unsigned trailing = 0;
    for (GapRun const& run : row.runs) {
        if (run.pos < kept)
            resized->runs.push_back(run);
        else
            trailing += run.len;
    }
    if (trailing > 0)
        resized->runs.push_back(GapRun{residues, trailing, row.gaps - trailing});
    return resized;
}

} // namespace detail
} // namespace Marl
