// SPDX-License-Identifier: BSD-3-Clause
#include <marl/model/seq_align.h>

#include "seg_data.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace Marl {

namespace {

const std::size_t kNoRun = static_cast<std::size_t>(-1);

// The number of leading elements for which inFront holds; elements are partitioned by it. A
// binary search whose step is a conditional move rather than a branch: a branch would be
// mispredicted half the time. Without branches the next probe would wait for this one's cache
// miss, so both candidates for it are fetched ahead. O(log n)
template <typename Element, typename Predicate>
std::size_t binaryCountInFront(std::vector<Element> const& elements, Predicate inFront)
{
    std::size_t length = elements.size();
    if (length == 0)
        return 0;
    Element const* first = elements.data();
    while (length > 1) {
        std::size_t const half = length / 2;
#if defined(__GNUC__)
        __builtin_prefetch(first + half / 2);
        __builtin_prefetch(first + half + half / 2);
#endif
        first = inFront(first[half]) ? first + half : first;
        length -= half;
    }
    return static_cast<std::size_t>(first - elements.data()) + (inFront(*first) ? 1 : 0);
}

unsigned keyOf(unsigned start)
{
    return start;
}

unsigned keyOf(detail::GapRun const& run)
{
    return run.pos;
}

// Up to this many summary entries (1,024 runs) a plain count beats a binary search: it compares
// several entries per instruction and nothing waits on an earlier load.
const std::size_t kScannedSummary = 64;

// The number of leading runs whose key (an element of keys) satisfies inFront; runs are
// partitioned by it and summary holds every kSummaryStep-th key. The summary gives the block,
// the block the run, each by counting the keys in front. O(log g), O(g/16) while the summary
// is scanned, which bounds it at 64.
template <typename Element, typename Predicate>
std::size_t countInFront(std::vector<Element> const& keys, std::vector<unsigned> const& summary, Predicate inFront)
{
    // 32-bit counts keep the vectorised compares at four keys per instruction.
    std::size_t blocks = 0;
    if (summary.size() <= kScannedSummary) {
        unsigned scanned = 0;
        for (unsigned const key : summary)
            scanned += inFront(key) ? 1u : 0u;
        blocks = scanned;
    } else {
        blocks = binaryCountInFront(summary, inFront);
    }
    if (blocks == 0)
        return 0;
    std::size_t const step = detail::SegData::kSummaryStep;
    std::size_t const first = (blocks - 1) * step;
    Element const* const block = keys.data() + first;
    unsigned inBlock = 0;
    if (keys.size() - first >= step) {
        for (std::size_t i = 0; i < step; ++i)
            inBlock += inFront(keyOf(block[i])) ? 1u : 0u;
    } else {
        for (std::size_t i = 0; i < keys.size() - first; ++i)
            inBlock += inFront(keyOf(block[i])) ? 1u : 0u;
    }
    return first + inBlock;
}

detail::SegData const& emptyData()
{
    static detail::SegData const empty;
    return empty;
}

// The data behind a handle. The members below read it through this rather than through data(),
// which a shared library may only call through its symbol table.
inline detail::SegData const& dataOf(boost::shared_ptr<detail::SegData const> const& data)
{
    return data ? *data : emptyData();
}

// The last run starting at or before column, or kNoRun when there is none.
std::size_t runAtOrBeforeColumn(detail::SegData const& data, unsigned column)
{
    return countInFront(data.starts, data.startSummary, [column](unsigned start) { return start <= column; }) - 1;
}

// The last run in front of a residue at or before index, or kNoRun when there is none.
std::size_t runAtOrBeforeResidue(detail::SegData const& data, unsigned index)
{
    return countInFront(data.runs, data.posSummary, [index](unsigned pos) { return pos <= index; }) - 1;
}

// The first run in front of a residue at or after index (runs.size() when there is none).
std::size_t runAtOrAfterResidue(detail::SegData const& data, unsigned index)
{
    return countInFront(data.runs, data.posSummary, [index](unsigned pos) { return pos < index; });
}

// Moves the runs from first on by delta columns (negative: to the left).
void shiftStarts(detail::SegData& data, std::size_t first, unsigned delta)
{
    unsigned* const starts = data.starts.data();
    std::size_t const end = data.starts.size();
    for (std::size_t i = first; i < end; ++i)
        starts[i] += delta;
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
    return dataOf(data_);
}

unsigned SeqAlign::Segment::getResidueCount() const
{
    return dataOf(data_).residues;
}

unsigned SeqAlign::Segment::getTotalLength() const
{
    detail::SegData const& row = dataOf(data_);
    return row.residues + row.gaps;
}

unsigned SeqAlign::Segment::getGapCount() const
{
    return dataOf(data_).gaps;
}

unsigned SeqAlign::Segment::getLeadingGaps() const
{
    std::vector<detail::GapRun> const& runs = dataOf(data_).runs;
    return !runs.empty() && runs.front().pos == 0 ? runs.front().len : 0;
}

unsigned SeqAlign::Segment::getTrailingGaps() const
{
    detail::SegData const& row = dataOf(data_);
    return !row.runs.empty() && row.runs.back().pos == row.residues ? row.runs.back().len : 0;
}

std::vector<SeqAlign::GapRun> SeqAlign::Segment::getGapRuns() const
{
    detail::SegData const& row = dataOf(data_);
    std::vector<GapRun> columnRuns;
    columnRuns.reserve(row.runs.size());
    for (std::size_t i = 0; i < row.runs.size(); ++i)
        columnRuns.push_back(GapRun{row.starts[i], row.runs[i].len});
    return columnRuns;
}

bool SeqAlign::Segment::isGapAlign(unsigned column) const
{
    detail::SegData const& row = dataOf(data_);
    if (column >= row.residues + row.gaps)
        return false;
    std::size_t const run = runAtOrBeforeColumn(row, column);
    return run != kNoRun && column - row.starts[run] < row.runs[run].len;
}

unsigned SeqAlign::Segment::calcIndexAlign(unsigned column) const
{
    detail::SegData const& row = dataOf(data_);
    if (column >= row.residues + row.gaps)
        return row.residues;
    std::size_t const run = runAtOrBeforeColumn(row, column);
    if (run == kNoRun)
        return column;
    unsigned const start = row.starts[run];
    detail::GapRun const& found = row.runs[run];
    if (column - start < found.len)
        return found.pos;
    return column - (start - found.pos) - found.len;
}

unsigned SeqAlign::Segment::calcIndexSeq(unsigned index) const
{
    detail::SegData const& row = dataOf(data_);
    if (index >= row.residues)
        return npos;
    std::size_t const run = runAtOrBeforeResidue(row, index);
    return run == kNoRun ? index : index + row.gapsBefore(run) + row.runs[run].len;
}

unsigned SeqAlign::Segment::insertGap(unsigned index, unsigned count)
{
    detail::SegData const& old = dataOf(data_);
    unsigned const total = old.residues + old.gaps;
    count = std::min(count, total >= kMaxTotalLength ? 0u : kMaxTotalLength - total);
    if (count == 0)
        return 0;
    index = std::min(index, old.residues);
    detail::SegData& edited = writableData(data_);
    std::size_t const run = runAtOrAfterResidue(edited, index);
    if (run != edited.runs.size() && edited.runs[run].pos == index) {
        edited.runs[run].len += count;
    } else {
        unsigned const gapsBefore = run == edited.runs.size() ? edited.gaps : edited.gapsBefore(run);
        edited.runs.insert(edited.runs.begin() + run, detail::GapRun{index, count});
        edited.starts.insert(edited.starts.begin() + run, index + gapsBefore);
    }
    shiftStarts(edited, run + 1, count);
    edited.summarise(run);
    edited.gaps += count;
    return count;
}

unsigned SeqAlign::Segment::removeGap(unsigned index, unsigned count)
{
    detail::SegData const& old = dataOf(data_);
    index = std::min(index, old.residues);
    std::size_t const run = runAtOrAfterResidue(old, index);
    if (count == 0 || run == old.runs.size() || old.runs[run].pos != index)
        return 0;
    unsigned const removed = std::min(count, old.runs[run].len);
    detail::SegData& edited = writableData(data_);
    std::size_t next = run + 1;
    if ((edited.runs[run].len -= removed) == 0) {
        edited.runs.erase(edited.runs.begin() + run);
        edited.starts.erase(edited.starts.begin() + run);
        next = run;
    }
    shiftStarts(edited, next, 0u - removed);
    edited.summarise(run);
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

const std::size_t SegData::kSummaryStep;

void SegData::summarise(std::size_t first)
{
    std::size_t const blocks = (runs.size() + kSummaryStep - 1) / kSummaryStep;
    startSummary.resize(blocks);
    posSummary.resize(blocks);
    for (std::size_t block = first / kSummaryStep; block < blocks; ++block) {
        startSummary[block] = starts[block * kSummaryStep];
        posSummary[block] = runs[block * kSummaryStep].pos;
    }
}

void SegmentBuilder::reserve(std::size_t runs)
{
    data_.runs.reserve(runs);
    data_.starts.reserve(runs);
}

void SegmentBuilder::addGaps(unsigned count)
{
    if (count == 0)
        return;
    if (!data_.runs.empty() && data_.runs.back().pos == data_.residues) {
        data_.runs.back().len += count;
    } else {
        data_.runs.push_back(GapRun{data_.residues, count});
        data_.starts.push_back(data_.residues + data_.gaps);
    }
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
    data_.summarise(0);
    return boost::make_shared<SegData>(std::move(data_));
}

boost::shared_ptr<SegData const> withResidueCount(SegData const& row, unsigned residues)
{
    boost::shared_ptr<SegData> resized = boost::make_shared<SegData>();
    resized->residues = residues;
    resized->gaps = row.gaps;
    unsigned const kept = std::min(residues, row.residues);
    unsigned trailing = 0;
    for (std::size_t i = 0; i < row.runs.size(); ++i) {
        if (row.runs[i].pos < kept) {
            resized->runs.push_back(row.runs[i]);
            resized->starts.push_back(row.starts[i]);
        } else {
            trailing += row.runs[i].len;
        }
    }
    if (trailing > 0) {
        resized->runs.push_back(GapRun{residues, trailing});
        resized->starts.push_back(residues + row.gaps - trailing);
    }
    resized->summarise(0);
    return resized;
}

} // namespace detail
} // namespace Marl
