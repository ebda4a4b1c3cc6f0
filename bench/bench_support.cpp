// SPDX-License-Identifier: BSD-3-Clause
#include "bench_support.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> liveByteCount{0};

void* allocate(std::size_t size)
{
    // A zero-size request is raised to one byte so that each call still gets its own block;
    // malloc(0) may return null, which would throw bad_alloc here.
    void* const block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    // Counts the usable size of the block rather than the requested size, because that is the
    // figure release can read back from the block alone and subtract.
    liveByteCount.fetch_add(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
    return block;
}

void release(void* block)
{
    // Deleting null does nothing, so it is neither counted nor passed to malloc_usable_size.
    if (block == nullptr)
        return;
    liveByteCount.fetch_sub(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
    std::free(block);
}

} // namespace

// Every new and delete in the executable goes through the counter. The sized forms ignore the size
// passed in, since release reads the usable size again.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }

namespace marlbench {

long long liveBytes()
{
    return liveByteCount.load(std::memory_order_relaxed);
}

std::string rowText(std::mt19937& random, unsigned columns)
{
    std::uniform_int_distribution<int> percent(0, 99), runLength(1, 10), base(0, 3);
    std::string text;
    text.reserve(columns);
    while (text.size() < columns) {
        // A draw under 3 of 0 to 99 starts a gap run, about three runs per hundred symbols. The
        // run is cut to the columns still free, so the text ends exactly at columns.
        if (percent(random) < 3)
            text.append(std::min<std::size_t>(runLength(random), columns - text.size()), '-');
        else
            text += "ACGT"[base(random)];
    }
    return text;
}

std::string rowWithRuns(std::mt19937& random, unsigned columns, unsigned gapRuns)
{
    std::uniform_int_distribution<unsigned> runLength(1, 10);
    std::uniform_int_distribution<int> base(0, 3);
    std::vector<unsigned> lengths(gapRuns);
    unsigned gaps = 0;
    for (unsigned& length : lengths)
        gaps += length = runLength(random);
    // Holds only while the gaps total no more than columns and at least gapRuns residues remain.
    unsigned const residues = columns - gaps;
    // Distinct residues to stand behind the runs, in order.
    std::vector<unsigned> residueIndexes(residues);
    for (unsigned index = 0; index < residues; ++index)
        residueIndexes[index] = index;
    std::shuffle(residueIndexes.begin(), residueIndexes.end(), random);
    // The first gapRuns shuffled indexes are distinct residues. Sorting lets the single pass below
    // meet them in order: with 5 residues and picks {3,1}, runs go before residues 1 and 3.
    residueIndexes.resize(gapRuns);
    std::sort(residueIndexes.begin(), residueIndexes.end());
    std::string text;
    text.reserve(columns);
    std::size_t nextRun = 0;
    for (unsigned index = 0; index < residues; ++index) {
        // Each run goes in front of its residue, so the text never ends in gaps.
        if (nextRun < gapRuns && residueIndexes[nextRun] == index)
            text.append(lengths[nextRun++], '-');
        text += "ACGT"[base(random)];
    }
    return text;
}

std::string residuesOf(std::string const& text)
{
    std::string residues;
    residues.reserve(text.size());
    for (char const symbol : text)
        if (symbol != '-')
            residues += symbol;
    return residues;
}

unsigned gapRunsOf(std::string const& text)
{
    unsigned runs = 0;
    for (std::size_t column = 0; column < text.size(); ++column)
        if (text[column] == '-' && (column == 0 || text[column - 1] != '-'))
            ++runs;
    return runs;
}

boost::shared_ptr<Marl::Alignment> makeAlignment(std::vector<std::string> const& texts)
{
    boost::shared_ptr<Marl::Alignment> const alignment = Marl::Alignment::create();
    for (unsigned row = 0; row < texts.size(); ++row) {
        std::string const& text = texts[row];
        // The sequence holds only residues; parseGaps then lays the text's gaps onto that row.
        boost::shared_ptr<Marl::NASequence> const sequence = Marl::NASequence::create(residuesOf(text));
        sequence->setName("row" + std::to_string(row));
        alignment->insertSequence(sequence, row, false);
        alignment->parseGaps(text.data(), static_cast<unsigned>(text.size()), row);
    }
    return alignment;
}

void appendCopies(Marl::Alignment& alignment, unsigned rows)
{
    // Doubles by inserting the alignment into itself. For example, 1,000 rows toward 2,500 doubles
    // once to 2,000 and stops, since 4,000 would pass 2,500.
    while (alignment.size() > 0 && alignment.size() * 2 <= rows)
        alignment.insert(alignment, alignment.size());
    // An empty alignment cannot grow, so it returns unchanged.
    if (alignment.size() == 0 || alignment.size() >= rows)
        return;
    boost::shared_ptr<Marl::Alignment> const head = Marl::Alignment::create();
    head->insert(alignment, 0);
    // Keeps the first rows minus size copied rows, 500 in the example, and appends them.
    head->erase(rows - alignment.size(), head->size());
    alignment.insert(*head, alignment.size());
}

} // namespace marlbench
