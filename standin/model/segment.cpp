// SPDX-License-Identifier: BSD-3-Clause
#include <marl/model/seq_align.h>

#include "seg_data.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <atomic>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Marl {

namespace {

using detail::SegData;

// A run's block and its slot there; block == blockCount() when there is no such run.
struct RunPlace {
    std::size_t block;
    unsigned slot;
};

// Up to this many index entries (1,024 runs) a plain count beats a binary search: it compares
// several entries per instruction and nothing waits on an earlier load.
const std::size_t kScannedEntries = 64;

// The key tests of the counts below. Keys and bounds stay below 2^31 (see SegData::kNoKey), so they
// compare as signed integers, which SSE2 compares in one instruction where unsigned ones take three.
struct AtMost {
    int bound;
    bool operator()(int key) const { return key <= bound; }
};
struct Below {
    int bound;
    bool operator()(int key) const { return key < bound; }
};

// The number of leading keys for which inFront holds; keys are partitioned by it. Beyond
// kScannedEntries a binary search whose step is a conditional move rather than a branch, which
// would be mispredicted half the time; both candidates for the next probe are fetched ahead.
template <typename Predicate>
std::size_t countInFront(unsigned const* keys, std::size_t count, Predicate inFront)
{
    if (count <= kScannedEntries) {
        // 32-bit counts keep the vectorised compares at four keys per instruction.
        unsigned counted = 0;
        for (std::size_t i = 0; i < count; ++i)
            counted += inFront(static_cast<int>(keys[i])) ? 1u : 0u;
        return counted;
    }
    unsigned const* first = keys;
    std::size_t length = count;
    while (length > 1) {
        std::size_t const half = length / 2;
#if defined(__GNUC__)
        __builtin_prefetch(first + half / 2);
        __builtin_prefetch(first + half + half / 2);
#endif
        first = inFront(static_cast<int>(first[half])) ? first + half : first;
        length -= half;
    }
    return static_cast<std::size_t>(first - keys) + (inFront(static_cast<int>(*first)) ? 1 : 0);
}

// The same over every slot of a block: empty slots hold kNoKey, which no query puts in front,
// and a fixed trip count lets the compiler vectorise the whole count.
template <typename Predicate>
unsigned countInBlock(unsigned const (&keys)[SegData::kBlockRuns], Predicate inFront)
{
    unsigned counted = 0;
    for (unsigned i = 0; i < SegData::kBlockRuns; ++i)
        counted += inFront(static_cast<int>(keys[i])) ? 1u : 0u;
    return counted;
}

SegData const& emptyData()
{
    static SegData const empty;
    return empty;
}

// The data behind a handle. The members below read it through this rather than through data(),
// which a shared library may only call through its symbol table.
inline SegData const& dataOf(boost::shared_ptr<SegData const> const& data)
{
    return data ? *data : emptyData();
}

unsigned columnOf(SegData const& data, RunPlace place)
{
    return data.blocks[place.block].start[place.slot] + data.gapsBeforeBlock(place.block);
}

// The column the last search looked for; only a prefetch hint, so relaxed order will do.
std::atomic<unsigned> lastColumnSearched{0};

// The last run starting at or before column; false when there is none.
bool runAtOrBeforeColumn(SegData const& data, unsigned column, RunPlace& place)
{
    lastColumnSearched.store(column, std::memory_order_relaxed);
    std::size_t const blocks =
        countInFront(data.firstColumns(), data.blockCount(), AtMost{static_cast<int>(column)});
    if (blocks == 0)
        return false;
    place.block = blocks - 1;
    SegData::Block const& block = data.blocks[place.block];
#if defined(__GNUC__)
    // The position and length the caller reads next, fetched while the starts are searched.
    __builtin_prefetch(block.pos);
    __builtin_prefetch(block.len);
#endif
    unsigned const local = column - data.gapsBeforeBlock(place.block);
    place.slot = countInBlock(block.start, AtMost{static_cast<int>(local)}) - 1;
    return true;
}

// The last run in front of a residue at or before index; false when there is none.
bool runAtOrBeforeResidue(SegData const& data, unsigned index, RunPlace& place)
{
    std::size_t const blocks =
        countInFront(data.firstPositions(), data.blockCount(), AtMost{static_cast<int>(index)});
    if (blocks == 0)
        return false;
    place.block = blocks - 1;
    place.slot = countInBlock(data.blocks[place.block].pos, AtMost{static_cast<int>(index)}) - 1;
    return true;
}

// The first run in front of a residue at or after index.
RunPlace runAtOrAfterResidue(SegData const& data, unsigned index)
{
    std::size_t const blocks =
        countInFront(data.firstPositions(), data.blockCount(), Below{static_cast<int>(index)});
    if (blocks == 0)
        return RunPlace{0, 0};
    std::size_t const block = blocks - 1;
    unsigned const slot = countInBlock(data.blocks[block].pos, Below{static_cast<int>(index)});
    return slot < data.runCounts()[block] ? RunPlace{block, slot} : RunPlace{block + 1, 0};
}

// Moves the blocks from first on by delta columns (negative: to the left).
void shiftBlocksFrom(SegData& data, std::size_t first, unsigned delta)
{
    unsigned* const firstColumns = data.firstColumns();
    std::size_t const count = data.blockCount();
    for (std::size_t block = first; block < count; ++block)
        firstColumns[block] += delta;
}

// On SSE2 the slot edits below work on all kBlockRuns slots of a block at once, four per
// instruction, each lane choosing by its slot number, and shift keys between registers: a fixed trip
// count without branches, where a loop over the slots moves one at a time or calls memmove.
// Elsewhere they are plain loops.
#if defined(__SSE2__)
static_assert(SegData::kBlockRuns % 4 == 0, "a block's arrays are whole SSE2 registers");

// The slot numbers 4 * group .. 4 * group + 3.
inline __m128i slotNumbers(unsigned group)
{
    return _mm_add_epi32(_mm_set1_epi32(static_cast<int>(4 * group)), _mm_setr_epi32(0, 1, 2, 3));
}

// Per lane: chosen where the mask is set, otherwise other.
inline __m128i blend(__m128i mask, __m128i chosen, __m128i other)
{
    return _mm_or_si128(_mm_and_si128(mask, chosen), _mm_andnot_si128(mask, other));
}
#endif

// Adds delta to the occupied slots [first, count) of keys.
void addToSlots(unsigned (&keys)[SegData::kBlockRuns], unsigned first, unsigned count, unsigned delta)
{
#if defined(__SSE2__)
    __m128i* const lanes = reinterpret_cast<__m128i*>(keys);
    __m128i const from = _mm_set1_epi32(static_cast<int>(first) - 1);
    __m128i const to = _mm_set1_epi32(static_cast<int>(count));
    __m128i const added = _mm_set1_epi32(static_cast<int>(delta));
    for (unsigned group = 0; group < SegData::kBlockRuns / 4; ++group) {
        __m128i const numbers = slotNumbers(group);
        __m128i const inside = _mm_and_si128(_mm_cmpgt_epi32(numbers, from), _mm_cmplt_epi32(numbers, to));
        __m128i const current = _mm_load_si128(lanes + group);
        _mm_store_si128(lanes + group, _mm_add_epi32(current, _mm_and_si128(inside, added)));
    }
#else
    for (unsigned i = first; i < count; ++i)
        keys[i] += delta;
#endif
}

// Puts value at slot, moving the slots after it up by one; the last slot's key falls off.
void insertSlot(unsigned (&keys)[SegData::kBlockRuns], unsigned slot, unsigned value)
{
#if defined(__SSE2__)
    __m128i* const lanes = reinterpret_cast<__m128i*>(keys);
    __m128i const at = _mm_set1_epi32(static_cast<int>(slot));
    __m128i const inserted = _mm_set1_epi32(static_cast<int>(value));
    __m128i previous = _mm_setzero_si128();
    for (unsigned group = 0; group < SegData::kBlockRuns / 4; ++group) {
        __m128i const current = _mm_load_si128(lanes + group);
        // Each lane takes the key of the slot before it.
        __m128i const moved = _mm_or_si128(_mm_slli_si128(current, 4), _mm_srli_si128(previous, 12));
        __m128i const numbers = slotNumbers(group);
        __m128i const after = blend(_mm_cmpeq_epi32(numbers, at), inserted, moved);
        _mm_store_si128(lanes + group, blend(_mm_cmplt_epi32(numbers, at), current, after));
        previous = current;
    }
#else
    for (unsigned i = SegData::kBlockRuns - 1; i > slot; --i)
        keys[i] = keys[i - 1];
    keys[slot] = value;
#endif
}

// Removes slot, moving the slots after it down by one; the last slot gets filler.
void eraseSlot(unsigned (&keys)[SegData::kBlockRuns], unsigned slot, unsigned filler)
{
#if defined(__SSE2__)
    __m128i* const lanes = reinterpret_cast<__m128i*>(keys);
    __m128i const at = _mm_set1_epi32(static_cast<int>(slot));
    unsigned const groups = SegData::kBlockRuns / 4;
    __m128i current = _mm_load_si128(lanes);
    for (unsigned group = 0; group < groups; ++group) {
        __m128i const next =
            group + 1 < groups ? _mm_load_si128(lanes + group + 1) : _mm_set1_epi32(static_cast<int>(filler));
        // Each lane takes the key of the slot after it.
        __m128i const moved = _mm_or_si128(_mm_srli_si128(current, 4), _mm_slli_si128(next, 12));
        _mm_store_si128(lanes + group, blend(_mm_cmplt_epi32(slotNumbers(group), at), current, moved));
        current = next;
    }
#else
    for (unsigned i = slot; i + 1 < SegData::kBlockRuns; ++i)
        keys[i] = keys[i + 1];
    keys[SegData::kBlockRuns - 1] = filler;
#endif
}

// Moves the runs of block from slot first on, and the blocks after it, by delta columns.
void shiftColumnsFrom(SegData& data, std::size_t block, unsigned first, unsigned delta)
{
    addToSlots(data.blocks[block].start, first, data.runCounts()[block], delta);
    shiftBlocksFrom(data, block + 1, delta);
}

// Moves the upper half of a full block into a new block after it. O(g/kBlockRuns) plus the
// blocks after it
void splitBlock(SegData& data, std::size_t block)
{
    unsigned const count = data.runCounts()[block];
    unsigned const kept = count / 2;
    unsigned const gapsBefore = data.gapsBeforeBlock(block);
    SegData::Block& full = data.blocks[block];
    unsigned const gapsInFront = full.start[kept] - full.pos[kept];
    SegData::Block upper;
    for (unsigned slot = kept; slot < count; ++slot) {
        upper.pos[slot - kept] = full.pos[slot];
        upper.len[slot - kept] = full.len[slot];
        upper.start[slot - kept] = full.start[slot] - gapsInFront;
        full.pos[slot] = full.start[slot] = SegData::kNoKey;
        full.len[slot] = 0;
    }
    data.runCounts()[block] = kept;
    data.blocks.insert(data.blocks.begin() + static_cast<std::ptrdiff_t>(block + 1), upper);
    data.insertIndexEntry(block + 1, upper.pos[0] + gapsBefore + gapsInFront, upper.pos[0], count - kept);
}

// Puts run (pos, len) at place, the first run with a larger pos, and moves the columns after it.
void insertRun(SegData& data, RunPlace place, unsigned pos, unsigned len)
{
    if (!data.hasRuns()) {
        data.blocks.emplace_back();
        data.insertIndexEntry(0, pos, pos, 0);
    }
    std::size_t block = place.block;
    unsigned slot = place.slot;
    // A run between two blocks joins the end of the first, so the second keeps its first run.
    if (slot == 0 && block > 0) {
        --block;
        slot = data.runCounts()[block];
    }
    if (data.runCounts()[block] == SegData::kBlockRuns) {
        splitBlock(data, block);
        unsigned const kept = data.runCounts()[block];
        if (slot > kept) {
            ++block;
            slot -= kept;
        }
    }
    SegData::Block& runs = data.blocks[block];
    unsigned const count = data.runCounts()[block];
    unsigned const gapsBefore = data.gapsBeforeBlock(block);
    // The gaps in this block in front of the new run.
    unsigned const gapsInFront = slot < count     ? runs.start[slot] - runs.pos[slot]
                                 : count == 0     ? 0
                                                  : runs.start[count - 1] - runs.pos[count - 1] + runs.len[count - 1];
    insertSlot(runs.pos, slot, pos);
    insertSlot(runs.len, slot, len);
    insertSlot(runs.start, slot, pos + gapsInFront);
    data.runCounts()[block] = count + 1;
    if (slot == 0)
        data.refreshFirstRun(block, gapsBefore);
    shiftColumnsFrom(data, block, slot + 1, len);
}

// Removes the run at place, whose removed gaps were its last, and moves the columns after it.
void eraseRun(SegData& data, RunPlace place, unsigned removed)
{
    std::size_t const block = place.block;
    unsigned const count = data.runCounts()[block];
    if (count == 1) {
        data.eraseBlock(block);
        shiftBlocksFrom(data, block, 0u - removed);
        return;
    }
    unsigned const gapsBefore = data.gapsBeforeBlock(block);
    SegData::Block& runs = data.blocks[block];
    eraseSlot(runs.pos, place.slot, SegData::kNoKey);
    eraseSlot(runs.len, place.slot, 0);
    eraseSlot(runs.start, place.slot, SegData::kNoKey);
    addToSlots(runs.start, place.slot, count - 1, 0u - removed);
    data.runCounts()[block] = count - 1;
    if (place.slot == 0)
        data.refreshFirstRun(block, gapsBefore);
    shiftBlocksFrom(data, block + 1, 0u - removed);
}

// The data behind a handle, ready for writing: edited in place when this handle is its only
// owner (nothing else can see it change), otherwise first copied. O(1), or O(g) to copy.
SegData& writableData(boost::shared_ptr<SegData const>& data)
{
    if (!data)
        data = boost::make_shared<SegData>();
    else if (data.use_count() != 1)
        data = boost::make_shared<SegData>(*data);
    // Every SegData is created non-const (make_shared<SegData>), so writing through it is sound.
    return const_cast<SegData&>(*data);
}

// Where a gap edit in front of residue index goes: the first run in front of a residue at or after
// it, which is the run to grow or shrink when its pos is index.
struct GapTarget {
    unsigned index;
    RunPlace place;
};

GapTarget targetOfResidue(SegData const& data, unsigned index)
{
    index = std::min(index, data.residues);
    return GapTarget{index, runAtOrAfterResidue(data, index)};
}

// The target of the residue at or after column (calcIndexAlign), found with one search by column
// rather than one by column and one by residue. residueColumn gets that residue's column, or the
// row's length past the last residue: where the gaps in front of it end.
GapTarget targetOfColumn(SegData const& data, unsigned column, unsigned& residueColumn)
{
    unsigned const total = data.residues + data.gaps;
    column = std::min(column, total);
    RunPlace place;
    if (!runAtOrBeforeColumn(data, column, place)) {
        residueColumn = column;
        return GapTarget{column, RunPlace{0, 0}};
    }
    unsigned const start = columnOf(data, place);
    unsigned const pos = data.blocks[place.block].pos[place.slot];
    unsigned const len = data.blocks[place.block].len[place.slot];
    if (column - start <= len) {
        // In the run or on the residue just after it: the run in front of pos.
        residueColumn = start + len;
        return GapTarget{pos, place};
    }
    residueColumn = column;
    bool const lastInBlock = place.slot + 1 == data.runCounts()[place.block];
    RunPlace const next = lastInBlock ? RunPlace{place.block + 1, 0} : RunPlace{place.block, place.slot + 1};
    return GapTarget{column - (start - pos) - len, next};
}

// Adds count gaps at target, clamped to kMaxTotalLength; returns the number added.
unsigned addGaps(boost::shared_ptr<SegData const>& handle, GapTarget const& target, unsigned count)
{
    SegData const& old = dataOf(handle);
    unsigned const total = old.residues + old.gaps;
    count = std::min(count, total >= SeqAlign::kMaxTotalLength ? 0u : SeqAlign::kMaxTotalLength - total);
    if (count == 0)
        return 0;
    RunPlace const place = target.place;
    SegData& edited = writableData(handle);
    if (place.block < edited.blockCount() && edited.blocks[place.block].pos[place.slot] == target.index) {
        edited.blocks[place.block].len[place.slot] += count;
        shiftColumnsFrom(edited, place.block, place.slot + 1, count);
    } else {
        insertRun(edited, place, target.index, count);
    }
    edited.gaps += count;
    edited.leading += target.index == 0 ? count : 0;
    edited.trailing += target.index == edited.residues ? count : 0;
    return count;
}

// Removes up to count gaps from the run in front of target's residue; returns the number removed.
unsigned takeGaps(boost::shared_ptr<SegData const>& handle, GapTarget const& target, unsigned count)
{
    SegData const& old = dataOf(handle);
    RunPlace const place = target.place;
    if (count == 0 || place.block == old.blockCount() || old.blocks[place.block].pos[place.slot] != target.index)
        return 0;
    unsigned const removed = std::min(count, old.blocks[place.block].len[place.slot]);
    SegData& edited = writableData(handle);
    if ((edited.blocks[place.block].len[place.slot] -= removed) == 0)
        eraseRun(edited, place, removed);
    else
        shiftColumnsFrom(edited, place.block, place.slot + 1, 0u - removed);
    edited.gaps -= removed;
    edited.leading -= target.index == 0 ? removed : 0;
    edited.trailing -= target.index == edited.residues ? removed : 0;
    return removed;
}

} // namespace

SeqAlign::Segment::Segment() {}

SeqAlign::Segment::Segment(boost::shared_ptr<SegData const> data) : data_(std::move(data)) {}

SegData const& SeqAlign::Segment::data() const
{
    return dataOf(data_);
}

unsigned SeqAlign::Segment::getResidueCount() const
{
    return dataOf(data_).residues;
}

unsigned SeqAlign::Segment::getTotalLength() const
{
    SegData const& row = dataOf(data_);
    return row.residues + row.gaps;
}

unsigned SeqAlign::Segment::getGapCount() const
{
    return dataOf(data_).gaps;
}

unsigned SeqAlign::Segment::getLeadingGaps() const
{
    return dataOf(data_).leading;
}

unsigned SeqAlign::Segment::getTrailingGaps() const
{
    return dataOf(data_).trailing;
}

std::vector<SeqAlign::GapRun> SeqAlign::Segment::getGapRuns() const
{
    SegData const& row = dataOf(data_);
    std::vector<GapRun> columnRuns;
    columnRuns.reserve(row.runCount());
    row.forEachRun([&columnRuns](detail::GapRun run, unsigned column) { columnRuns.push_back(GapRun{column, run.len}); });
    return columnRuns;
}

bool SeqAlign::Segment::isGapAlign(unsigned column) const
{
    SegData const& row = dataOf(data_);
    RunPlace place;
    if (column >= row.residues + row.gaps || !runAtOrBeforeColumn(row, column, place))
        return false;
    return column - columnOf(row, place) < row.blocks[place.block].len[place.slot];
}

unsigned SeqAlign::Segment::calcIndexAlign(unsigned column) const
{
    unsigned residueColumn = 0;
    return targetOfColumn(dataOf(data_), column, residueColumn).index;
}

unsigned SeqAlign::Segment::calcIndexSeq(unsigned index) const
{
    SegData const& row = dataOf(data_);
    if (index >= row.residues)
        return npos;
    RunPlace place;
    if (!runAtOrBeforeResidue(row, index, place))
        return index;
    unsigned const pos = row.blocks[place.block].pos[place.slot];
    return index + (columnOf(row, place) - pos) + row.blocks[place.block].len[place.slot];
}

unsigned SeqAlign::Segment::insertGap(unsigned index, unsigned count)
{
    return addGaps(data_, targetOfResidue(dataOf(data_), index), count);
}

unsigned SeqAlign::Segment::removeGap(unsigned index, unsigned count)
{
    return takeGaps(data_, targetOfResidue(dataOf(data_), index), count);
}

unsigned SeqAlign::Segment::insertGapAtColumn(unsigned column, unsigned count)
{
    unsigned firstNew = 0;
    return insertGapAtColumn(column, count, firstNew);
}

unsigned SeqAlign::Segment::removeGapAtColumn(unsigned column, unsigned count)
{
    unsigned firstRemoved = 0;
    return removeGapAtColumn(column, count, firstRemoved);
}

unsigned SeqAlign::Segment::insertGapAtColumn(unsigned column, unsigned count, unsigned& firstNew)
{
    return addGaps(data_, targetOfColumn(dataOf(data_), column, firstNew), count);
}

unsigned SeqAlign::Segment::removeGapAtColumn(unsigned column, unsigned count, unsigned& firstRemoved)
{
    unsigned runEnd = 0;
    unsigned const removed = takeGaps(data_, targetOfColumn(dataOf(data_), column, runEnd), count);
    firstRemoved = runEnd - removed;
    return removed;
}

bool SeqAlign::Segment::operator==(Segment const& other) const
{
    return data_ == other.data_ || data().sameRuns(other.data());
}

namespace detail {

const unsigned SegData::kBlockRuns;
const unsigned SegData::kBuiltRuns;
const unsigned SegData::kNoKey;

SegData::Block::Block()
{
    std::fill(pos, pos + kBlockRuns, kNoKey);
    std::fill(len, len + kBlockRuns, 0u);
    std::fill(start, start + kBlockRuns, kNoKey);
}

std::size_t SegData::runCount() const
{
    std::size_t count = 0;
    for (std::size_t block = 0; block < blocks.size(); ++block)
        count += runCounts()[block];
    return count;
}

bool SegData::sameRuns(SegData const& other) const
{
    if (residues != other.residues || gaps != other.gaps || runCount() != other.runCount())
        return false;
    std::size_t otherBlock = 0;
    unsigned otherSlot = 0;
    bool same = true;
    forEachRun([&](GapRun run, unsigned) {
        same = same && run == GapRun{other.blocks[otherBlock].pos[otherSlot], other.blocks[otherBlock].len[otherSlot]};
        if (++otherSlot == other.runCounts()[otherBlock]) {
            ++otherBlock;
            otherSlot = 0;
        }
    });
    return same;
}

void SegData::insertIndexEntry(std::size_t b, unsigned firstColumn, unsigned firstPosition, unsigned runs)
{
    std::size_t const previous = blocks.size() - 1;
    unsigned const added[3] = {firstColumn, firstPosition, runs};
    std::vector<unsigned> entries;
    entries.reserve(3 * blocks.size());
    for (std::size_t part = 0; part < 3; ++part) {
        auto const first = index.begin() + static_cast<std::ptrdiff_t>(part * previous);
        entries.insert(entries.end(), first, first + static_cast<std::ptrdiff_t>(b));
        entries.push_back(added[part]);
        entries.insert(entries.end(), first + static_cast<std::ptrdiff_t>(b),
                       first + static_cast<std::ptrdiff_t>(previous));
    }
    index.swap(entries);
}

void SegData::eraseBlock(std::size_t b)
{
    std::size_t const previous = blocks.size();
    std::vector<unsigned> entries;
    entries.reserve(3 * (previous - 1));
    for (std::size_t part = 0; part < 3; ++part) {
        auto const first = index.begin() + static_cast<std::ptrdiff_t>(part * previous);
        entries.insert(entries.end(), first, first + static_cast<std::ptrdiff_t>(b));
        entries.insert(entries.end(), first + static_cast<std::ptrdiff_t>(b + 1),
                       first + static_cast<std::ptrdiff_t>(previous));
    }
    index.swap(entries);
    blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(b));
}

void SegData::refreshFirstRun(std::size_t b, unsigned gapsBefore)
{
    firstPositions()[b] = blocks[b].pos[0];
    firstColumns()[b] = blocks[b].pos[0] + gapsBefore;
}

void prefetchBlockAtLastColumn(SegData const& row)
{
#if defined(__GNUC__)
    unsigned const column = lastColumnSearched.load(std::memory_order_relaxed);
    std::size_t const blocks =
        countInFront(row.firstColumns(), row.blockCount(), AtMost{static_cast<int>(column)});
    if (blocks == 0)
        return;
    SegData::Block const& block = row.blocks[blocks - 1];
    __builtin_prefetch(block.start);
    __builtin_prefetch(block.pos);
    __builtin_prefetch(block.len);
#else
    (void)row;
#endif
}

void SegmentBuilder::reserve(std::size_t runs)
{
    std::size_t const blocks = (runs + SegData::kBuiltRuns - 1) / SegData::kBuiltRuns;
    data_.blocks.reserve(blocks);
    firstColumns_.reserve(blocks);
    firstPositions_.reserve(blocks);
    runCounts_.reserve(blocks);
}

void SegmentBuilder::addResidues(unsigned count)
{
    data_.residues += count;
    if (count > 0)
        data_.trailing = 0;
}

void SegmentBuilder::addGaps(unsigned count)
{
    if (count == 0)
        return;
    data_.leading += data_.residues == 0 ? count : 0;
    data_.trailing += count;
    if (!data_.blocks.empty()) {
        SegData::Block& last = data_.blocks.back();
        unsigned const slot = runCounts_.back() - 1;
        if (last.pos[slot] == data_.residues) {
            last.len[slot] += count;
            data_.gaps += count;
            return;
        }
    }
    if (data_.blocks.empty() || runCounts_.back() == SegData::kBuiltRuns) {
        data_.blocks.emplace_back();
        firstColumns_.push_back(data_.residues + data_.gaps);
        firstPositions_.push_back(data_.residues);
        runCounts_.push_back(0);
    }
    SegData::Block& block = data_.blocks.back();
    unsigned const slot = runCounts_.back()++;
    block.pos[slot] = data_.residues;
    block.len[slot] = count;
    block.start[slot] = data_.residues + data_.gaps - (firstColumns_.back() - firstPositions_.back());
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
    row.forEachRun([&](GapRun run, unsigned) {
        if (column >= to)
            return;
        addPiece(false, run.pos - residue);
        addPiece(true, run.len);
        residue = run.pos;
    });
    addPiece(false, row.residues - residue);
}

boost::shared_ptr<SegData const> SegmentBuilder::build()
{
    data_.index = std::move(firstColumns_);
    data_.index.insert(data_.index.end(), firstPositions_.begin(), firstPositions_.end());
    data_.index.insert(data_.index.end(), runCounts_.begin(), runCounts_.end());
    return boost::make_shared<SegData>(std::move(data_));
}

boost::shared_ptr<SegData const> withResidueCount(SegData const& row, unsigned residues)
{
    SegmentBuilder resized;
    resized.reserve(row.runCount() + 1);
    unsigned const kept = std::min(residues, row.residues);
    unsigned residue = 0;
    unsigned trailing = 0;
    row.forEachRun([&](GapRun run, unsigned) {
        if (run.pos < kept) {
            resized.addResidues(run.pos - residue);
            resized.addGaps(run.len);
            residue = run.pos;
        } else {
            trailing += run.len;
        }
    });
    resized.addResidues(residues - residue);
    resized.addGaps(trailing);
    return resized.build();
}

} // namespace detail
} // namespace Marl
