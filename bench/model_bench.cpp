// SPDX-License-Identifier: BSD-3-Clause
// Costs of the alignment model on generated alignments with realistic gapping: index
// conversions, gap edits, row rendering, layout copies, and the memory that copies taken for
// undo keep alive while the alignment is edited.
#include <marl/model/alignment.h>

#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Marl::Alignment;
using Marl::SeqAlign;

// One generated alignment, kept while the benchmarks of its shape run.
struct Generated {
    // rows and columns identify the shape the cached alignment was built for; generated() reuses
    // it only when both match.
    unsigned rows = 0, columns = 0;
    boost::shared_ptr<Alignment> alignment;
    long long footprintBytes = 0;   // the alignment with its sequences
    long long layoutBytes = 0;      // its gap layout alone
    // Average number of gap runs per row over the whole alignment; it is reported as the
    // runs_per_row counter.
    double runsPerRow = 0;
};

// A new alignment of the generated rows; gapRuns counts their gap runs.
boost::shared_ptr<Alignment> buildAlignment(unsigned rows, unsigned columns, long long& gapRuns)
{
    // Seeding from the shape makes every build of the same shape produce the same rows, so
    // generated() and rowEdit start from identical alignments.
    std::mt19937 random(rows ^ columns);
    boost::shared_ptr<Alignment> const alignment = Alignment::create();
    // gapRuns is an out parameter; it is reset here so the caller's earlier value is not added to.
    gapRuns = 0;
    for (unsigned row = 0; row < rows; ++row) {
        std::string const text = marlbench::rowText(random, columns);
        std::string residues;
        // A gap run is counted at its first '-', that is, at column 0 or after a residue:
        // "-AC--G-T" has three runs.
        for (std::size_t column = 0; column < text.size(); ++column) {
            if (text[column] != '-')
                residues += text[column];
            else if (column == 0 || text[column - 1] != '-')
                ++gapRuns;
        }
        // The sequence holds only the residues; parseGaps then lays that row's gaps out from the
        // full text of columns characters.
        alignment->insertSequence(Marl::NASequence::create(residues), row, false);
        alignment->parseGaps(text.data(), columns, row);
    }
    return alignment;
}

// Only one shape is cached at a time. Asking for another releases the previous alignment and
// builds the new one, so the benchmarks of one shape should run together, in the order main
// registers them.
Generated& generated(unsigned rows, unsigned columns)
{
    static Generated current;
    if (current.alignment && current.rows == rows && current.columns == columns)
        return current;
    // Dropping the old alignment before reading liveBytes keeps its release from being counted
    // against the new footprint.
    current = Generated();
    // The footprint is the change in marlbench::liveBytes across the build: the alignment together
    // with its sequences.
    long long const before = marlbench::liveBytes();
    long long gapRuns = 0;
    boost::shared_ptr<Alignment> const alignment = buildAlignment(rows, columns, gapRuns);
    current.rows = rows;
    current.columns = columns;
    current.alignment = alignment;
    current.footprintBytes = marlbench::liveBytes() - before;
    current.runsPerRow = double(gapRuns) / rows;
    // The layout alone: a layout with chunks and segment data of its own, no sequences.
    long long const beforeLayout = marlbench::liveBytes();
    {
        // A layout of rows segments that owns its data. Each row is copied in, then a one-gap
        // insert and remove at 0 leaves its gaps as they were while making the copied segment hold
        // data of its own, as the comment above requires.
        SeqAlign own(rows);
        for (unsigned row = 0; row < rows; ++row) {
            // Reading through a const SeqAlign reference selects the const operator[] of the
            // cached layout.
            own[row] = static_cast<SeqAlign const&>(alignment->layout)[row];
            own[row].insertGap(0, 1);
            own[row].removeGap(0, 1);
        }
        // Measured inside the block, while own is still alive; it is destroyed at the closing
        // brace.
        current.layoutBytes = marlbench::liveBytes() - beforeLayout;
    }
    return current;
}

// Counters every shape benchmark reports, so results from different shapes can be told apart.
void setShape(benchmark::State& state, Generated const& shape)
{
    state.counters["rows"] = shape.rows;
    state.counters["columns"] = shape.columns;
    state.counters["runs_per_row"] = shape.runsPerRow;
}

// Random (row, column) cells of the alignment.
std::vector<std::pair<unsigned, unsigned> > randomCells(Generated const& shape, std::size_t count)
{
    // The fixed seed gives every benchmark of a shape the same sequence of cells.
    std::mt19937 random(7);
    std::uniform_int_distribution<unsigned> row(0, shape.rows - 1), column(0, shape.columns - 1);
    std::vector<std::pair<unsigned, unsigned> > cells(count);
    for (std::pair<unsigned, unsigned>& cell : cells)
        cell = std::make_pair(row(random), column(random));
    return cells;
}

void conversions(benchmark::State& state, unsigned rows, unsigned columns)
{
    Generated& shape = generated(rows, columns);
    SeqAlign const& layout = shape.alignment->layout;
    // 4096 cells are cycled through with a mask; 4096 is a power of two, so next & 4095 wraps,
    // e.g. next 4096 reads cell 0 again.
    std::vector<std::pair<unsigned, unsigned> > const cells = randomCells(shape, 4096);
    std::size_t next = 0;
    for (auto _ : state) {
        std::pair<unsigned, unsigned> const& cell = cells[next++ & 4095];
        SeqAlign::Segment const& segment = layout[cell.first];
        benchmark::DoNotOptimize(segment.isGapAlign(cell.second));
        // The index calcIndexAlign gives for the column is fed back through calcIndexSeq, so both
        // directions are timed on matching values.
        unsigned const index = segment.calcIndexAlign(cell.second);
        benchmark::DoNotOptimize(segment.calcIndexSeq(index));
    }
    setShape(state, shape);
    state.SetLabel("isGapAlign + calcIndexAlign + calcIndexSeq");
}

// Each iteration inserts three gaps and removes the same three at the same place, leaving the
// cached alignment as it was for the benchmarks after it.
void gapEdits(benchmark::State& state, unsigned rows, unsigned columns)
{
    Generated& shape = generated(rows, columns);
    Alignment& alignment = *shape.alignment;
    std::vector<std::pair<unsigned, unsigned> > const cells = randomCells(shape, 4096);
    std::size_t next = 0;
    for (auto _ : state) {
        std::pair<unsigned, unsigned> const& cell = cells[next++ & 4095];
        // The position given to insertGap and removeGap is what calcIndexAlign returns for the
        // cell's column in that row.
        unsigned const index = alignment.layout[cell.first].calcIndexAlign(cell.second);
        alignment.insertGap(index, 3, cell.first);
        alignment.removeGap(index, 3, cell.first);
    }
    setShape(state, shape);
    state.SetLabel("insertGap + removeGap");
}

void renderRow(benchmark::State& state, unsigned rows, unsigned columns)
{
    Generated& shape = generated(rows, columns);
    std::vector<std::pair<unsigned, unsigned> > const cells = randomCells(shape, 4096);
    // One buffer is reused across iterations; align refills it with the chosen row's text each
    // time.
    std::vector<char> text;
    std::size_t next = 0;
    for (auto _ : state) {
        shape.alignment->align(text, cells[next++ & 4095].first, false);
        benchmark::DoNotOptimize(text.data());
    }
    setShape(state, shape);
}

// The copy is built and destroyed within each iteration, so the timing covers both.
void copyLayout(benchmark::State& state, unsigned rows, unsigned columns)
{
    Generated& shape = generated(rows, columns);
    for (auto _ : state) {
        SeqAlign copy(shape.alignment->layout);
        benchmark::DoNotOptimize(&copy);
    }
    setShape(state, shape);
}

// One iteration renders every row of the shape, which is why main gives it millisecond units and a
// minimum time.
void renderAllRows(benchmark::State& state, unsigned rows, unsigned columns)
{
    Generated& shape = generated(rows, columns);
    std::vector<char> text;
    for (auto _ : state) {
        for (unsigned row = 0; row < rows; ++row) {
            shape.alignment->align(text, row, false);
            benchmark::DoNotOptimize(text.data());
        }
    }
    setShape(state, shape);
}

// What holding the alignment costs per cell (its sequences with their residues, and the layout),
// against an editor that keeps one byte per cell. Nothing is timed.
void footprint(benchmark::State& state, unsigned rows, unsigned columns)
{
    // The footprint was measured once in generated(); the loop only satisfies the benchmark
    // library and times nothing of interest.
    Generated& shape = generated(rows, columns);
    for (auto _ : state)
        benchmark::DoNotOptimize(shape.footprintBytes);
    setShape(state, shape);
    state.counters["alignment_bytes"] = double(shape.footprintBytes);
    // For example, 1000 rows of 2000 columns with 4,000,000 footprint bytes give 2.0 bytes per
    // cell, against the one byte per cell of the comparison.
    state.counters["bytes_per_cell"] = double(shape.footprintBytes) / (double(rows) * double(columns));
}

// 1,000 layout copies, as gap commands take for undo, each followed by a one-row gap edit. The
// edits stay: this runs last for its shape.
void retainedByCopies(benchmark::State& state, unsigned rows, unsigned columns)
{
    // Unlike gapEdits, the two-gap inserts here are never removed, so the cached alignment leaves
    // this benchmark changed; main registers it after every other benchmark of its shape.
    Generated& shape = generated(rows, columns);
    Alignment& alignment = *shape.alignment;
    std::vector<std::pair<unsigned, unsigned> > const cells = randomCells(shape, 1000);
    long long retained = 0;
    for (auto _ : state) {
        std::vector<SeqAlign> copies;
        // Reserving before reading liveBytes keeps the vector's own buffer out of the retained
        // count, so it covers the copies and the edits.
        copies.reserve(1000);
        long long const before = marlbench::liveBytes();
        for (std::pair<unsigned, unsigned> const& cell : cells) {
            // The copy is taken before the edit, as an undo copy would be, so each of the 1000
            // copies holds the layout of one step.
            copies.push_back(alignment.layout);
            alignment.insertGap(alignment.layout[cell.first].calcIndexAlign(cell.second), 2, cell.first);
        }
        // Read while copies is still in scope; the copies are freed only at the end of the
        // iteration.
        retained = marlbench::liveBytes() - before;
    }
    setShape(state, shape);
    state.counters["retained_bytes"] = double(retained);
    state.counters["layout_bytes"] = double(shape.layoutBytes);
    state.counters["alignment_bytes"] = double(shape.footprintBytes);
    // Retained bytes as a share of the layout alone and, on the next line, of the whole alignment
    // with its sequences.
    state.counters["retained_of_layout_pct"] = 100.0 * double(retained) / double(shape.layoutBytes);
    state.counters["retained_of_alignment_pct"] = 100.0 * double(retained) / double(shape.footprintBytes);
}

enum class RowEdit { kCut, kInsert, kMove };

// One row edit and its undo on random rows. The rows come back after each iteration but their
// chunks may not, so the edits work on an alignment of their own.
void rowEdit(benchmark::State& state, unsigned rows, unsigned columns, RowEdit edit)
{
    // A local Generated, not the cached one, so the row edits never reach the alignment that other
    // benchmarks share; its footprint and layout sizes stay zero.
    Generated shape;
    long long gapRuns = 0;
    shape.rows = rows;
    shape.columns = columns;
    shape.alignment = buildAlignment(rows, columns, gapRuns);
    shape.runsPerRow = double(gapRuns) / rows;
    Alignment& alignment = *shape.alignment;
    std::vector<std::pair<unsigned, unsigned> > const cells = randomCells(shape, 4096);
    // One sequence of columns / 2 residues, made once outside the timed loop and inserted again at
    // each kInsert iteration.
    boost::shared_ptr<Marl::Sequence> const added = Marl::NASequence::create(std::string(columns / 2, 'A'));
    std::size_t next = 0;
    for (auto _ : state) {
        // row and other come from consecutive cells, so at next 4095 row is cell 4095's and other
        // is cell 0's.
        unsigned const row = cells[next & 4095].first, other = cells[(next + 1) & 4095].first;
        ++next;
        switch (edit) {
        case RowEdit::kCut:
            // cut returns what undo takes back by dereference; the row count is the same after
            // each iteration.
            alignment.undo(*alignment.cut(row));
            break;
        case RowEdit::kMove:
            alignment.undo(*alignment.move(row, other));
            break;
        case RowEdit::kInsert:
            // The inserted row at index row is erased again at the same index, so each iteration
            // leaves as many rows as it found.
            alignment.insertSequence(added, row, true);
            alignment.erase(row, 1);
            break;
        }
    }
    setShape(state, shape);
    // The label names the pair of calls each iteration made.
    switch (edit) {
    case RowEdit::kCut:
        state.SetLabel("cut + undo");
        break;
    case RowEdit::kMove:
        state.SetLabel("move + undo");
        break;
    case RowEdit::kInsert:
        state.SetLabel("insertSequence + erase");
        break;
    }
}

// Appends rows sequences one by one to an empty alignment.
void appendRows(benchmark::State& state, unsigned rows)
{
    // The sequences are made once outside the timing; every iteration appends all of them to a
    // new, empty alignment.
    std::vector<boost::shared_ptr<Marl::Sequence> > sequences;
    for (unsigned row = 0; row < rows; ++row)
        sequences.push_back(Marl::NASequence::create("ACGTACGTAC"));
    for (auto _ : state) {
        boost::shared_ptr<Alignment> const alignment = Alignment::create();
        for (boost::shared_ptr<Marl::Sequence> const& sequence : sequences)
            alignment->insertSequence(sequence, Alignment::kAppend, false);
        benchmark::DoNotOptimize(alignment.get());
    }
    state.counters["rows"] = rows;
}

} // namespace

// Registers every model benchmark shape by shape, then hands control to the benchmark library.
int main(int argc, char** argv)
{
    struct Shape {
        unsigned rows, columns;
    } const shapes[] = {{1000, 2000}, {10000, 2000}, {100000, 2000}, {10000, 10000}};
    struct RowEditName {
        char const* name;
        RowEdit edit;
    } const rowEditNames[] = {{"cut", RowEdit::kCut}, {"insert", RowEdit::kInsert}, {"move", RowEdit::kMove}};
    // Per shape, footprint and retained_by_1000_copies are registered last, since the latter
    // leaves its gap edits in the cached alignment.
    for (Shape const& shape : shapes) {
        std::string suffix("/");
        suffix.append(std::to_string(shape.rows)).append("x").append(std::to_string(shape.columns));
        unsigned const rows = shape.rows, columns = shape.columns;
        benchmark::RegisterBenchmark(("conversions" + suffix).c_str(), conversions, rows, columns);
        benchmark::RegisterBenchmark(("gap_edits" + suffix).c_str(), gapEdits, rows, columns);
        benchmark::RegisterBenchmark(("render_row" + suffix).c_str(), renderRow, rows, columns);
        benchmark::RegisterBenchmark(("copy_layout" + suffix).c_str(), copyLayout, rows, columns);
        benchmark::RegisterBenchmark(("render_all_rows" + suffix).c_str(), renderAllRows, rows, columns)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.2);
        // Row edits are registered only for the 2000-column shapes.
        if (columns == 2000)
            for (RowEditName const& edit : rowEditNames)
                benchmark::RegisterBenchmark((std::string("row_edit/") + edit.name + suffix).c_str(), rowEdit, rows,
                                             columns, edit.edit);
        // One iteration is enough: the footprint was measured when the shape was generated.
        benchmark::RegisterBenchmark(("footprint" + suffix).c_str(), footprint, rows, columns)->Iterations(1);
        benchmark::RegisterBenchmark(("retained_by_1000_copies" + suffix).c_str(), retainedByCopies, rows, columns)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    // Append benchmarks take only a row count, so they sit outside the shape loop.
    for (unsigned rows : {10000u, 100000u})
        benchmark::RegisterBenchmark(("append_rows/" + std::to_string(rows)).c_str(), appendRows, rows)
            ->Unit(benchmark::kMillisecond);
    // Initialize comes after every registration and parses the benchmark flags before anything
    // runs.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
