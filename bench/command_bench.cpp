// SPDX-License-Identifier: BSD-3-Clause
// What the commands cost a host: construct, execute and undo of each command on generated
// alignments of 10^3, 10^4 and 10^5 rows of 2,000 columns (the gap commands also on 10^4 rows
// of 10^4 columns, the apply of a realigned copy on 10^4 rows), and the bytes an undo stack of
// gap commands keeps alive.
//
// Names are command/mode/shape; tools/bench_ratios.py reports how each grows with the rows.
#include "bench_support.h"

#include <marl/alignment/alignment_attribute_commands.h>
#include <marl/alignment/alignment_merge_commands.h>
#include <marl/alignment/sequence_membership_commands.h>
#include <marl/blocks/block_sliding_commands.h>
#include <marl/blocks/fixed_block_commands.h>
#include <marl/command/command.h>
#include <marl/gaps/gap_commands.h>
#include <marl/model/alignment.h>
#include <marl/residues/column_strand_commands.h>
#include <marl/residues/residue_insertion_commands.h>
#include <marl/residues/selection_deletion_commands.h>
#include <marl/sequence/sequence_property_commands.h>
#include <marl/sequence/sequence_strand_commands.h>

#include <benchmark/benchmark.h>

#include <boost/any.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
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

std::vector<GapCell> gapCells(Alignment const& alignment, std::size_t count, bool shortRowsOnly = false)
{
    std::mt19937 random(3);
    std::uniform_int_distribution<unsigned> row(0, alignment.size() - 1);
    std::vector<GapCell> cells;
    while (cells.size() < count) {
        unsigned const chosen = row(random);
        SeqAlign::Segment const& segment = static_cast<SeqAlign const&>(alignment.layout)[chosen];
        if (shortRowsOnly && segment.getTrailingGaps() == 0)
            continue;
        std::vector<SeqAlign::GapRun> const runs = segment.getGapRuns();
        if (runs.empty())
            continue;
        SeqAlign::GapRun const& run = runs[std::uniform_int_distribution<std::size_t>(0, runs.size() - 1)(random)];
        cells.push_back(GapCell{chosen, run.column});
    }
    return cells;
}

// 1,024 gap cells of random rows, handed out in turn and over again from the first, so that every
// run visits the same cells in the same order.
class CellCycle {
public:
    explicit CellCycle(Alignment const& alignment, bool shortRowsOnly = false)
        : cells_(gapCells(alignment, 1024, shortRowsOnly))
    {
    }

    GapCell const& operator()() { return cells_[next_++ & 1023]; }

private:
    std::vector<GapCell> cells_;
    std::size_t next_ = 0;
};

// The same length columns from start selected in every row.
void selectBand(Alignment& alignment, unsigned start, unsigned length)
{
    for (unsigned row = 0; row < alignment.size(); ++row)
        alignment.addSelection(start, length, row, false, boost::any());
    alignment.refreshSequenceSelections();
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
    CellCycle nextCell(alignment);
    for (auto _ : state) {
        GapCell const& cell = nextCell();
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

// Runs one command per iteration on a selection of length columns: of one random row, chosen
// outside the timing at each iteration, or of every row from the middle column for the whole run.
template <class Run>
void overSelection(benchmark::State& state, Shape shape, bool allRows, unsigned length, Run run)
{
    Alignment& alignment = *generated(shape).alignment;
    CellCycle nextCell(alignment);
    if (allRows)
        selectBand(alignment, shape.columns / 2, length);
    for (auto _ : state) {
        if (!allRows) {
            GapCell const& cell = nextCell();
            state.PauseTiming();
            alignment.clearSelection(true, boost::any());
            alignment.addSelection(cell.column, length, cell.row, true, boost::any());
            state.ResumeTiming();
        }
        run(alignment);
    }
    alignment.clearSelection(true, boost::any());
    setShape(state, shape);
}

void deleteSelectedGaps(benchmark::State& state, Shape shape, bool allRows)
{
    overSelection(state, shape, allRows, kSelectedColumns, [](Alignment& alignment) {
        Marl::Cmd::AlignDeleteSelectedGaps command(alignment.getDescriptor());
        executeAndUndo(command, "AlignDeleteSelectedGaps");
    });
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
    CellCycle nextCell(alignment);
    for (auto _ : state) {
        Marl::Cmd::AlignAddFixedBlock command(alignment.getDescriptor(), blockAt(nextCell(), alignment));
        executeAndUndo(command, "AlignAddFixedBlock");
    }
    setShape(state, shape);
}

void removeFixedBlock(benchmark::State& state, Shape shape)
{
    Alignment& alignment = *generated(shape).alignment;
    CellCycle nextCell(alignment);
    for (auto _ : state) {
        std::vector<Marl::FixedBlock> const blocks = blockAt(nextCell(), alignment);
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
    CellCycle nextCell(alignment);
    for (auto _ : state) {
        Marl::Cmd::ChangeName command(alignment.getSequence(nextCell().row)->getDescriptor(), "renamed");
        executeAndUndo(command, "ChangeName");
    }
    setShape(state, shape);
}

void reverseComplement(benchmark::State& state, Shape shape)
{
    Alignment& alignment = *generated(shape).alignment;
    CellCycle nextCell(alignment);
    for (auto _ : state) {
        unsigned const sequence = alignment.getSequence(nextCell().row)->getDescriptor();
        Marl::Cmd::ReverseComplement command(sequence, 0, 1000);
        executeAndUndo(command, "ReverseComplement");
    }
    setShape(state, shape);
}

// A band of kSelectedColumns columns selected in every row, reverse-complemented in place.
void alignReverseComplementBand(benchmark::State& state, Shape shape)
{
    Alignment& alignment = *generated(shape).alignment;
    unsigned const start = shape.columns / 2;
    selectBand(alignment, start, kSelectedColumns);
    for (auto _ : state) {
        Marl::Cmd::AlignReverseComplement command(alignment.getDescriptor());
        executeAndUndo(command, "AlignReverseComplement");
    }
    alignment.clearSelection(true, boost::any());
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

// Ten rows from the middle of the alignment, each given three more gap columns at column, so that
// a block starting right after them, or the rows themselves when column is 0, can slide 3 left.
// The layout is put back when the benchmark ends.
class SlideRoom {
public:
    SlideRoom(Alignment& alignment, unsigned column) : alignment_(alignment), original_(alignment.layout)
    {
        for (unsigned row = alignment.size() / 2; rows_.size() < 10; ++row) {
            rows_.push_back(row);
            alignment.insertGap(static_cast<SeqAlign const&>(alignment.layout)[row].calcIndexAlign(column), 3, row);
        }
        alignment.syncLengths();
    }
    SlideRoom(SlideRoom const&) = delete;
    SlideRoom& operator=(SlideRoom const&) = delete;
    ~SlideRoom() { alignment_.assign(original_); }
    std::vector<unsigned> const& rows() const { return rows_; }

private:
    Alignment& alignment_;
    SeqAlign const original_;
    std::vector<unsigned> rows_;
};

// Slides 20 columns of ten rows left: by the three gap columns beside them, or, with a push, from
// column 3 by six, so that the block reaches column 0 and every other row moves right by three.
void slideBlock(benchmark::State& state, Shape shape, bool push)
{
    Alignment& alignment = *generated(shape).alignment;
    unsigned const column = push ? 0 : shape.columns / 2;
    SlideRoom const room(alignment, column);
    Marl::SlideBlockData data;
    data.rows = room.rows();
    data.startColumn = column + 3;
    data.endColumn = column + 22;
    data.distance = push ? 6 : 3;
    data.movingLeft = true;
    for (auto _ : state) {
        Marl::Cmd::AlignSlideBlock command(alignment.getDescriptor(), boost::make_shared<Marl::SlideBlockData>(data));
        executeAndUndo(command, "AlignSlideBlock");
    }
    setShape(state, shape);
}

// Slides ten rows left: by three of their leading gaps, or, with a push, by three more than the
// fewest they have, so that every other row moves right by three.
void slideSequences(benchmark::State& state, Shape shape, bool push)
{
    Alignment& alignment = *generated(shape).alignment;
    SlideRoom const room(alignment, 0);
    Marl::SlideBlockData data;
    data.rows = room.rows();
    unsigned lead = SeqAlign::npos;
    for (unsigned row : data.rows)
        lead = std::min(lead, static_cast<SeqAlign const&>(alignment.layout)[row].getLeadingGaps());
    data.distance = push ? lead + 3 : 3;
    data.movingLeft = true;
    for (auto _ : state) {
        Marl::Cmd::AlignSlideSequences command(alignment.getDescriptor(), data);
        executeAndUndo(command, "AlignSlideSequences");
    }
    setShape(state, shape);
}

// Every row to RNA and back: T and U rewritten in every row, and every row's codes restored.
void changeMolecule(benchmark::State& state, Shape shape)
{
    Alignment& alignment = *generated(shape).alignment;
    std::vector<unsigned> rows(alignment.size());
    std::iota(rows.begin(), rows.end(), 0u);
    for (auto _ : state) {
        Marl::Cmd::AlignChangeMolecule command(alignment.getDescriptor(), Marl::kMoleculeRNA, rows);
        executeAndUndo(command, "AlignChangeMolecule");
    }
    setShape(state, shape);
}

// Every row selected whole and matched in a source of deep copies of the same rows, where every
// seventh residue has attributes. The generated rows repeat, so each row matches several source
// rows and takes the last one's attributes. Construction captures the selection.
void copyAttributes(benchmark::State& state, Shape shape)
{
    Alignment& alignment = *generated(shape).alignment;
    boost::shared_ptr<Alignment> const source = Alignment::create();
    source->insert(alignment, 0);
    for (unsigned row = 0; row < source->size(); ++row) {
        Marl::Sequence& sequence = *source->getSequence(row);
        for (unsigned position = row % 7; position < sequence.size(); position += 7)
            sequence.getResidue(position)->setAttributes(Marl::ResidueAttributes{row % 5 + 1, 0, 0});
    }
    selectBand(alignment, 0, shape.columns);
    for (auto _ : state) {
        Marl::Cmd::AlignCopyAttributes command(alignment.getDescriptor(), source);
        executeAndUndo(command, "AlignCopyAttributes");
    }
    alignment.clearSelection(true, boost::any());
    setShape(state, shape);
}

// One residue typed at a gap cell of a random row, nothing selected; with shortRows, of a row
// that ends in gaps, so that the row grows into its own trailing gaps and the other rows keep
// their length.
void typeResidue(benchmark::State& state, Shape shape, bool shortRows)
{
    Alignment& alignment = *generated(shape).alignment;
    CellCycle nextCell(alignment, shortRows);
    for (auto _ : state) {
        GapCell const& cell = nextCell();
        Marl::Cmd::AlignInsertResidue command(alignment.getDescriptor(), 'A', cell.column, cell.row);
        executeAndUndo(command, "AlignInsertResidue");
    }
    setShape(state, shape);
}

constexpr unsigned kPastedResidues = 100;

std::string pastedText()
{
    std::string text;
    for (unsigned i = 0; i < kPastedResidues; ++i)
        text += "ACGT"[i % 4];
    return text;
}

// 100 residues pasted over 100 selected columns of one random row per iteration, or of every
// row once.
void pasteResidues(benchmark::State& state, Shape shape, bool allRows)
{
    std::string const text = pastedText();
    overSelection(state, shape, allRows, kPastedResidues, [&text](Alignment& alignment) {
        Marl::Cmd::AlignPasteResidues command(alignment.getDescriptor(), text, 0, 0);
        executeAndUndo(command, "AlignPasteResidues");
    });
}

// What the selection deletion commands delete: kSelectedColumns columns of one random row
// (chosen anew each iteration), the same columns of every row, or every tenth row whole.
enum class DeletedSelection { kOneRange, kBand, kTenthOfRowsWhole };

enum class DeletionCommand { kDeleteSelected, kRemoveSelectedResidues };

void selectionDeletion(benchmark::State& state, Shape shape, DeletionCommand which, DeletedSelection selection)
{
    boost::shared_ptr<Alignment> const& held = generated(shape).alignment;
    Alignment& alignment = *held;
    unsigned const descriptor = alignment.getDescriptor();
    unsigned const start = shape.columns / 2;
    alignment.clearSelection(true, boost::any());
    if (selection == DeletedSelection::kBand)
        selectBand(alignment, start, kSelectedColumns);
    else if (selection == DeletedSelection::kTenthOfRowsWhole) {
        for (unsigned row = 0; row < alignment.size(); row += 10)
            alignment.addSelection(0, alignment.getTotalLength(row), row, false, boost::any());
        alignment.refreshSequenceSelections();
    }
    CellCycle nextCell(alignment);
    for (auto _ : state) {
        if (selection == DeletedSelection::kOneRange) {
            state.PauseTiming();
            alignment.clearSelection(true, boost::any());
            alignment.addSelection(start, kSelectedColumns, nextCell().row, true, boost::any());
            state.ResumeTiming();
        }
        if (which == DeletionCommand::kDeleteSelected) {
            Marl::Cmd::AlignDeleteSelected command(descriptor);
            executeAndUndo(command, "AlignDeleteSelected");
        } else {
            Marl::Cmd::RemoveSelectedResidues command(descriptor, held);
            executeAndUndo(command, "RemoveSelectedResidues");
        }
    }
    if (alignment.size() != shape.rows || alignment.layout.getMaxTotalLength() != shape.columns)
        fail("a selection deletion did not give the rows back on undo");
    alignment.clearSelection(true, boost::any());
    setShape(state, shape);
}

// A new DNA sequence of a row's worth of residues, added at a random row (or 10 at the insertion
// row, appended), then taken out again by undo.
void addSequence(benchmark::State& state, Shape shape, bool list)
{
    Alignment& alignment = *generated(shape).alignment;
    std::mt19937 random(5);
    std::vector<boost::shared_ptr<Marl::Sequence> > newcomers;
    for (unsigned i = 0; i < (list ? 10u : 1u); ++i)
        newcomers.push_back(Marl::NASequence::create(marlbench::residuesOf(marlbench::rowText(random, shape.columns))));
    CellCycle nextCell(alignment);
    for (auto _ : state) {
        if (list) {
            Marl::Cmd::AlignAddSequences command(alignment.getDescriptor(), newcomers);
            executeAndUndo(command, "AlignAddSequences");
        } else {
            Marl::Cmd::AlignAddSequence command(alignment.getDescriptor(), newcomers.front(),
                                                static_cast<int>(nextCell().row));
            executeAndUndo(command, "AlignAddSequence");
        }
    }
    if (alignment.size() != shape.rows)
        fail("undo did not take the added sequences out again");
    setShape(state, shape);
}

void removeSequence(benchmark::State& state, Shape shape)
{
    Alignment& alignment = *generated(shape).alignment;
    CellCycle nextCell(alignment);
    for (auto _ : state) {
        Marl::Cmd::AlignRemoveSequence command(alignment.getDescriptor(), nextCell().row);
        executeAndUndo(command, "AlignRemoveSequence");
    }
    setShape(state, shape);
}

// A random row to another random row.
void moveSequence(benchmark::State& state, Shape shape)
{
    Alignment& alignment = *generated(shape).alignment;
    CellCycle nextCell(alignment);
    for (auto _ : state) {
        unsigned const from = nextCell().row, to = nextCell().row;
        Marl::Cmd::AlignMoveSequence command(alignment.getDescriptor(), from, to);
        executeAndUndo(command, "AlignMoveSequence");
    }
    setShape(state, shape);
}

// A source of 100 rows of the same width pasted at a random row.
void addAlignment(benchmark::State& state, Shape shape)
{
    Alignment& alignment = *generated(shape).alignment;
    std::mt19937 random(9);
    std::vector<std::string> texts(100);
    for (std::string& text : texts)
        text = marlbench::rowText(random, shape.columns);
    boost::shared_ptr<Alignment> const source = marlbench::makeAlignment(texts);
    source->syncLengths();
    CellCycle nextCell(alignment);
    for (auto _ : state) {
        int const row = static_cast<int>(nextCell().row);
        Marl::Cmd::AlignAddAlignment command(alignment.getDescriptor(), source, row, false);
        executeAndUndo(command, "AlignAddAlignment");
    }
    if (alignment.size() != shape.rows)
        fail("undo did not take the pasted rows out again");
    setShape(state, shape);
}

// A target of distinct rows named seq0, seq1, ..., and a realigned copy: the same sequences in
// shuffled order, each with gap runs of its own.
struct ApplyPair {
    boost::shared_ptr<Alignment> target, source;
};

ApplyPair const& applyPair(Shape const& shape)
{
    static Shape built{0, 0};
    static ApplyPair pair;
    if (built.rows == shape.rows && built.columns == shape.columns)
        return pair;
    std::mt19937 random(shape.rows + 11);
    std::vector<std::string> texts(shape.rows);
    for (std::string& text : texts)
        text = marlbench::rowText(random, shape.columns);
    pair.target = marlbench::makeAlignment(texts);
    pair.target->syncLengths();
    std::vector<unsigned> order(shape.rows);
    for (unsigned row = 0; row < shape.rows; ++row) {
        pair.target->getSequence(row)->seqId.parseDefline("seq" + std::to_string(row));
        order[row] = row;
    }
    std::shuffle(order.begin(), order.end(), random);
    pair.source = Alignment::create();
    std::uniform_int_distribution<int> percent(0, 99), runLength(1, 10);
    for (unsigned row : order) {
        boost::shared_ptr<Marl::Sequence> const copy = pair.target->getSequence(row)->clone();
        std::string text;
        for (Marl::Residue const& residue : copy->residues) {
            if (percent(random) < 3)
                text.append(static_cast<std::size_t>(runLength(random)), '-');
            text += residue.getCode();
        }
        unsigned const at = pair.source->size();
        pair.source->insertSequence(copy, at, false);
        pair.source->parseGaps(text.data(), static_cast<unsigned>(text.size()), at);
    }
    pair.source->syncLengths();
    built = shape;
    return pair;
}

// Every row of the target takes the gapping of its realigned copy; undo puts the layout back.
void applyAlignment(benchmark::State& state, Shape shape)
{
    ApplyPair const& pair = applyPair(shape);
    SeqAlign const before(pair.target->layout);
    for (auto _ : state) {
        Marl::Cmd::AlignApplyAlignment command(pair.target->getDescriptor(), pair.source);
        executeAndUndo(command, "AlignApplyAlignment");
    }
    if (pair.target->layout != before)
        fail("undo of AlignApplyAlignment did not give the layout back");
    setShape(state, shape);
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

void registerResidueInsertion(Shape const& shape)
{
    add("insert_residue/single_row", shape, typeResidue, false);
    add("insert_residue/short_row", shape, typeResidue, true);
    add("paste_residues/single_range", shape, pasteResidues, false);
    add("paste_residues/every_row", shape, pasteResidues, true);
}

void registerSelectionDeletion(Shape const& shape)
{
    struct Mode {
        char const* name;
        DeletedSelection selection;
    };
    for (Mode const mode : {Mode{"one_range", DeletedSelection::kOneRange}, Mode{"band_of_every_row", DeletedSelection::kBand},
                            Mode{"tenth_of_rows_whole", DeletedSelection::kTenthOfRowsWhole}}) {
        add(std::string("delete_selected/") + mode.name, shape, selectionDeletion, DeletionCommand::kDeleteSelected,
            mode.selection);
        add(std::string("remove_selected_residues/") + mode.name, shape, selectionDeletion,
            DeletionCommand::kRemoveSelectedResidues, mode.selection);
    }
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
        if (shape.rows != 1000)
            add("render_all_rows/yardstick", shape, renderAllRows)->Unit(benchmark::kMillisecond);
        if (shape.rows == 10000) {
            add("change_molecule/all_rows", shape, changeMolecule)->Unit(benchmark::kMillisecond);
            add("copy_attributes/all_rows", shape, copyAttributes)->Unit(benchmark::kMillisecond);
        }
        registerSelectionDeletion(shape);
        if (shape.rows == 100000)
            benchmark::RegisterBenchmark(("undo_stack_1000_add_gaps/retained/" + shape.name()).c_str(),
                                         undoStackRetained, shape)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        add("slide_block/10_rows", shape, slideBlock, false);
        add("slide_block/10_rows_push", shape, slideBlock, true);
        add("slide_sequences/10_rows", shape, slideSequences, false);
        add("slide_sequences/10_rows_push", shape, slideSequences, true);
        add("add_sequence/row", shape, addSequence, false);
        add("add_sequences/ten", shape, addSequence, true);
        add("remove_sequence/row", shape, removeSequence);
        add("move_sequence/row", shape, moveSequence);
        add("add_alignment/hundred_rows", shape, addAlignment);
        if (shape.rows == 10000)
            add("apply_alignment/all_rows", shape, applyAlignment)->Unit(benchmark::kMillisecond);
    }
    for (Shape const shape : {Shape{1000, 2000}, Shape{10000, 2000}, Shape{100000, 2000}})
        registerResidueInsertion(shape);
    for (char const* kind : {"add_gaps", "delete_gaps", "move_gaps", "delete_selected_gaps", "delete_aligned_gaps"})
        benchmark::RegisterBenchmark((std::string("retained_bytes/") + kind + "/one_row/100000x2000").c_str(),
                                     retainedByGapCommand, Shape{100000, 2000}, std::string(kind))
            ->Iterations(1);
    Shape const wide{10000, 10000};
    registerGapCommands(wide);
    add("paste_residues/every_row", wide, pasteResidues, true)->Unit(benchmark::kMillisecond);
    add("copy_layout/yardstick", wide, copyLayout);
    add("render_all_rows/yardstick", wide, renderAllRows)->Unit(benchmark::kMillisecond);
    add("align_reverse_complement/band_all_rows", wide, alignReverseComplementBand)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
