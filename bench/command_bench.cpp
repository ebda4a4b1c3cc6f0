// What the commands cost a host: construct, execute and undo of each command on generated
// alignments of 10^3, 10^4 and 10^5 rows of 2,000 columns (the gap commands also on 10^4 rows
// of 10^4 columns), and the bytes an undo stack of gap commands keeps alive.
//
// Names are command/mode/shape; tools/bench_ratios.py reports how each grows with the rows.
#include "bench_support.h"

#include <marl/blocks/fixed_block_commands.h>
#include <marl/command/command.h>
#include <marl/gaps/gap_commands.h>
#include <marl/model/alignment.h>
#include <marl/sequence/sequence_property_commands.h>
#include <marl/sequence/sequence_strand_commands.h>

#include <benchmark/benchmark.h>

#include <boost/any.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Marl::Alignment;
using Marl::GapChangeData;
using Marl::SeqAlign;

constexpr unsigned kDistinctRows = 1000;   // bigger alignments repeat these
constexpr unsigned kSelectedColumns = 200;

struct Shape {
    unsigned rows, columns;
    std::string name() const { return std::to_string(rows) + "x" + std::to_string(columns); }
};

// One generated alignment, kept while the benchmarks of its shape run.
struct Generated {
    Shape shape{0, 0};
    boost::shared_ptr<Alignment> alignment;
    long long footprintBytes = 0;
};

Generated& generated(Shape const& shape)
{
    static Generated current;
    if (current.alignment && current.shape.rows == shape.rows && current.shape.columns == shape.columns)
        return current;
    current = Generated();
    long long const before = marlbench::liveBytes();
    std::mt19937 random(shape.rows ^ shape.columns);
    std::vector<std::string> texts(std::min(shape.rows, kDistinctRows));
    for (std::string& text : texts)
        text = marlbench::rowText(random, shape.columns);
    current.alignment = marlbench::makeAlignment(texts);
    marlbench::appendCopies(*current.alignment, shape.rows);
    current.alignment->syncLengths();
    current.shape = shape;
    current.footprintBytes = marlbench::liveBytes() - before;
    return current;
}

// A row and one of its gap columns, at random.
struct GapCell {
    unsigned row, column;
};

std::vector<GapCell> gapCells(Alignment const& alignment, std::size_t count)
{
    std::mt19937 random(3);
    std::uniform_int_distribution<unsigned> row(0, alignment.size() - 1);
    std::vector<GapCell> cells;
    while (cells.size() < count) {
        unsigned const chosen = row(random);
        std::vector<SeqAlign::GapRun> const runs = alignment.layout[chosen].getGapRuns();
        if (runs.empty())
            continue;
        SeqAlign::GapRun const& run = runs[std::uniform_int_distribution<std::size_t>(0, runs.size() - 1)(random)];
        cells.push_back(GapCell{chosen, run.column});
    }
    return cells;
}

void setShape(benchmark::State& state, Shape const& shape)
{
    state.counters["rows"] = shape.rows;
    state.counters["columns"] = shape.columns;
}

[[noreturn]] void fail(std::string const& what)
{
    std::fprintf(stderr, "marl_bench_commands: %s\n", what.c_str());
    std::exit(1);
}

// Construct, execute and undo: one gesture and its undo, as a host runs them.
void executeAndUndo(Marl::Command& command, char const* what)
{
    if (!command.execute() || !command.undo())
        fail(std::string(what) + " refused to execute or undo");
}

enum class GapGesture { kAdd, kDelete, kMove };

// A gap gesture of one row, or with Alt of every row, at a gap column of a random row.
void gapGesture(benchmark::State& state, Shape shape, GapGesture gesture, bool alt)
{
    Alignment& alignment = *generated(shape).alignment;
    unsigned const descriptor = alignment.getDescriptor();
    std::vector<GapCell> const cells = gapCells(alignment, 1024);
    std::size_t next = 0;
    for (auto _ : state) {
        GapCell const& cell = cells[next++ & 1023];
        switch (gesture) {
        case GapGesture::kAdd: {
            Marl::Cmd::AlignAddGaps command(descriptor, GapChangeData(cell.row, cell.column, 3, false, alt, false));
            executeAndUndo(command, "AlignAddGaps");
            break;
        }
        case GapGesture::kDelete: {
            Marl::Cmd::AlignDeleteGaps command(descriptor, GapChangeData(cell.row, cell.column, 1, false, alt, false));
            executeAndUndo(command, "AlignDeleteGaps");
            break;
        }
        case GapGesture::kMove: {
            Marl::Cmd::AlignMoveGaps command(descriptor, GapChangeData(cell.row, cell.column, 2, false, alt, true));
            executeAndUndo(command, "AlignMoveGaps");
            break;
        }
        }
    }
    setShape(state, shape);
}

// Selects kSelectedColumns columns of one random row per iteration, or of every row once.
void deleteSelectedGaps(benchmark::State& state, Shape shape, bool allRows)
{
    Alignment& alignment = *generated(shape).alignment;
    unsigned const descriptor = alignment.getDescriptor();
    std::vector<GapCell> const cells = gapCells(alignment, 1024);
    unsigned const start = shape.columns / 2;
    if (allRows) {
        for (unsigned row = 0; row < alignment.size(); ++row)
            alignment.addSelection(start, kSelectedColumns, row, false, boost::any());
        alignment.refreshSequenceSelections();
    }
    std::size_t next = 0;
    for (auto _ : state) {
        if (!allRows) {
            GapCell const& cell = cells[next++ & 1023];
            state.PauseTiming();
            alignment.clearSelection(true, boost::any());
            alignment.addSelection(cell.column, kSelectedColumns, cell.row, true, boost::any());
            state.ResumeTiming();
        }
        Marl::Cmd::AlignDeleteSelectedGaps command(descriptor);
        executeAndUndo(command, "AlignDeleteSelectedGaps");
    }
    alignment.clearSelection(true, boost::any());
    setShape(state, shape);
}

// Three columns of gaps in every row, which the command finds and removes; undo puts them back.
void deleteAlignedGaps(benchmark::State& state, Shape shape)
{
    Alignment& alignment = *generated(shape).alignment;
    unsigned const descriptor = alignment.getDescriptor();
    unsigned const column = shape.columns / 2;
    for (unsigned row = 0; row < alignment.size(); ++row)
        alignment.insertGap(alignment.layout[row].calcIndexAlign(column), 3, row);
    for (auto _ : state) {
        Marl::Cmd::AlignDeleteAlignedGaps command(descriptor);
        executeAndUndo(command, "AlignDeleteAlignedGaps");
    }
    if (alignment.layout.getMaxTotalLength() != shape.columns + 3)
        fail("AlignDeleteAlignedGaps did not give the gap columns back on undo");
    for (unsigned row = 0; row < alignment.size(); ++row)
        alignment.removeGap(alignment.layout[row].calcIndexAlign(column), 3, row);
    setShape(state, shape);
}

// Ten rows by twenty columns at a random row.
std::vector<Marl::FixedBlock> blockAt(GapCell const& cell, Alignment const& alignment)
{
    unsigned const firstRow = std::min(cell.row, alignment.size() - 10);
    return {Marl::FixedBlock{cell.column, cell.column + 19, firstRow, firstRow + 9}};
}

void addFixedBlock(benchmark::State& state, Shape shape)
{
    Alignment& alignment = *generated(shape).alignment;
    std::vector<GapCell> const cells = gapCells(alignment, 1024);
    std::size_t next = 0;
    for (auto _ : state) {
        Marl::Cmd::AlignAddFixedBlock command(alignment.getDescriptor(), blockAt(cells[next++ & 1023], alignment));
        executeAndUndo(command, "AlignAddFixedBlock");
    }
    setShape(state, shape);
}

void removeFixedBlock(benchmark::State& state, Shape shape)
{
    Alignment& alignment = *generated(shape).alignment;
    std::vector<GapCell> const cells = gapCells(alignment, 1024);
    std::size_t next = 0;
    for (auto _ : state) {
        std::vector<Marl::FixedBlock> const blocks = blockAt(cells[next++ & 1023], alignment);
        state.PauseTiming();
        alignment.setFixedBlocks(blocks);
        state.ResumeTiming();
        Marl::Cmd::AlignRemoveFixedBlock command(alignment.getDescriptor(), blocks);
        executeAndUndo(command, "AlignRemoveFixedBlock");
    }
    alignment.clearFixedBlocks();
    setShape(state, shape);
}

// The name, and the reverse complement of the first 1,000 residues, of a random member.
void changeName(benchmark::State& state, Shape shape)
{
    Alignment& alignment = *generated(shape).alignment;
    std::vector<GapCell> const cells = gapCells(alignment, 1024);
    std::size_t next = 0;
    for (auto _ : state) {
        Marl::Cmd::ChangeName command(alignment.getSequence(cells[next++ & 1023].row)->getDescriptor(), "renamed");
        executeAndUndo(command, "ChangeName");
    }
    setShape(state, shape);
}

void reverseComplement(benchmark::State& state, Shape shape)
{
    Alignment& alignment = *generated(shape).alignment;
    std::vector<GapCell> const cells = gapCells(alignment, 1024);
    std::size_t next = 0;
    for (auto _ : state) {
        unsigned const sequence = alignment.getSequence(cells[next++ & 1023].row)->getDescriptor();
        Marl::Cmd::ReverseComplement command(sequence, 0, 1000);
        executeAndUndo(command, "ReverseComplement");
    }
    setShape(state, shape);
}

// The yardsticks: every row text once, and one copy of the layout.
void renderAllRows(benchmark::State& state, Shape shape)
{
    Alignment& alignment = *generated(shape).alignment;
    std::vector<char> text;
    for (auto _ : state)
        for (unsigned row = 0; row < alignment.size(); ++row) {
            alignment.align(text, row, false);
            benchmark::DoNotOptimize(text.data());
        }
    setShape(state, shape);
}

void copyLayout(benchmark::State& state, Shape shape)
{
    Alignment& alignment = *generated(shape).alignment;
    long long bytes = 0;
    for (auto _ : state) {
        long long const before = marlbench::liveBytes();
        SeqAlign copy(alignment.layout);
        bytes = marlbench::liveBytes() - before;
        benchmark::DoNotOptimize(&copy);
    }
    state.counters["bytes"] = double(bytes);
    setShape(state, shape);
}

// 1,000 single-row AlignAddGaps executed and kept, as on a host's undo stack; then undone, last
// first, which must give the alignment back as it was.
void undoStackRetained(benchmark::State& state, Shape shape)
{
    Generated& generatedShape = generated(shape);
    Alignment& alignment = *generatedShape.alignment;
    std::vector<GapCell> const cells = gapCells(alignment, 1000);
    long long retained = 0;
    for (auto _ : state) {
        SeqAlign const before(alignment.layout);
        long long const bytesBefore = marlbench::liveBytes();
        std::vector<std::unique_ptr<Marl::Command> > stack;
        stack.reserve(cells.size());
        for (GapCell const& cell : cells) {
            stack.emplace_back(new Marl::Cmd::AlignAddGaps(alignment.getDescriptor(),
                                                           GapChangeData(cell.row, cell.column, 2, false, false, false)));
            if (!stack.back()->execute())
                fail("AlignAddGaps refused to execute");
        }
        retained = marlbench::liveBytes() - bytesBefore;
        for (auto command = stack.rbegin(); command != stack.rend(); ++command)
            if (!(*command)->undo())
                fail("AlignAddGaps refused to undo");
        if (alignment.layout != before)
            fail("undoing the stack did not give the layout back");
    }
    setShape(state, shape);
    state.counters["retained_bytes"] = double(retained);
    state.counters["alignment_bytes"] = double(generatedShape.footprintBytes);
    state.counters["retained_of_alignment_pct"] = 100.0 * double(retained) / double(generatedShape.footprintBytes);
}

// A gap command that changes one row: a one-row gesture, or a selected range of one row.
std::unique_ptr<Marl::Command> oneRowGapCommand(std::string const& kind, Alignment& alignment, GapCell const& cell)
{
    unsigned const descriptor = alignment.getDescriptor();
    if (kind == "add_gaps")
        return std::unique_ptr<Marl::Command>(
            new Marl::Cmd::AlignAddGaps(descriptor, GapChangeData(cell.row, cell.column, 3, false, false, false)));
    if (kind == "delete_gaps")
        return std::unique_ptr<Marl::Command>(
            new Marl::Cmd::AlignDeleteGaps(descriptor, GapChangeData(cell.row, cell.column, 1, false, false, false)));
    if (kind == "move_gaps")
        return std::unique_ptr<Marl::Command>(
            new Marl::Cmd::AlignMoveGaps(descriptor, GapChangeData(cell.row, cell.column, 2, false, false, true)));
    alignment.addSelection(cell.column, kSelectedColumns, cell.row, true, boost::any());
    if (kind == "delete_selected_gaps")
        return std::unique_ptr<Marl::Command>(new Marl::Cmd::AlignDeleteSelectedGaps(descriptor));
    return std::unique_ptr<Marl::Command>(new Marl::Cmd::AlignDeleteAlignedGaps(descriptor));
}

// The bytes an executed gap command keeps alive while it waits on the undo stack, on average
// over 64 one-row executions, each undone before the next.
void retainedByGapCommand(benchmark::State& state, Shape shape, std::string kind)
{
    Alignment& alignment = *generated(shape).alignment;
    std::vector<GapCell> const cells = gapCells(alignment, 64);
    long long retained = 0;
    for (auto _ : state) {
        retained = 0;
        for (GapCell const& cell : cells) {
            long long const before = marlbench::liveBytes();
            std::unique_ptr<Marl::Command> const command = oneRowGapCommand(kind, alignment, cell);
            bool const executed = command->execute();
            retained += marlbench::liveBytes() - before;
            if (executed && !command->undo())
                fail(kind + " refused to undo");
            alignment.clearSelection(true, boost::any());
        }
    }
    setShape(state, shape);
    state.counters["retained_bytes"] = double(retained) / double(cells.size());
}

template <typename Function, typename... Arguments>
benchmark::internal::Benchmark* add(std::string const& name, Shape const& shape, Function function,
                                    Arguments... arguments)
{
    return benchmark::RegisterBenchmark((name + "/" + shape.name()).c_str(), function, shape, arguments...)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(0.1);
}

void registerGapCommands(Shape const& shape)
{
    add("add_gaps/single_row", shape, gapGesture, GapGesture::kAdd, false);
    add("add_gaps/alt", shape, gapGesture, GapGesture::kAdd, true);
    add("delete_gaps/single_row", shape, gapGesture, GapGesture::kDelete, false);
    add("delete_gaps/alt", shape, gapGesture, GapGesture::kDelete, true);
    add("move_gaps/single_row", shape, gapGesture, GapGesture::kMove, false);
    add("move_gaps/alt", shape, gapGesture, GapGesture::kMove, true);
    add("delete_selected_gaps/single_row", shape, deleteSelectedGaps, false);
    add("delete_selected_gaps/all_rows", shape, deleteSelectedGaps, true);
    add("delete_aligned_gaps/all_rows", shape, deleteAlignedGaps);
}

} // namespace

int main(int argc, char** argv)
{
    for (Shape const shape : {Shape{1000, 2000}, Shape{10000, 2000}, Shape{100000, 2000}}) {
        registerGapCommands(shape);
        add("add_fixed_block/block", shape, addFixedBlock);
        add("remove_fixed_block/block", shape, removeFixedBlock);
        add("change_name/sequence", shape, changeName);
        add("reverse_complement/sequence", shape, reverseComplement);
        add("copy_layout/yardstick", shape, copyLayout);
        if (shape.rows == 100000)
            benchmark::RegisterBenchmark(("undo_stack_1000_add_gaps/retained/" + shape.name()).c_str(),
                                         undoStackRetained, shape)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    }
    for (char const* kind : {"add_gaps", "delete_gaps", "move_gaps", "delete_selected_gaps", "delete_aligned_gaps"})
        benchmark::RegisterBenchmark((std::string("retained_bytes/") + kind + "/one_row/100000x2000").c_str(),
                                     retainedByGapCommand, Shape{100000, 2000}, std::string(kind))
            ->Iterations(1);
    Shape const wide{10000, 10000};
    registerGapCommands(wide);
    add("copy_layout/yardstick", wide, copyLayout);
    add("render_all_rows/yardstick", wide, renderAllRows)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
