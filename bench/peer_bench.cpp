// SPDX-License-Identifier: BSD-3-Clause
// Our row gap layout side by side with the gap models a user would otherwise reach for: SeqAn3's
// gap_decorator, SeqAn2's Gaps with ArrayGaps and with AnchorGaps, and a plain string with '-'
// inline. All run in this one process on the same generated rows, and every design is checked
// against the plain string before anything is timed, so each figure stands for the same result.
//
// Names are operation/design/size; tools/bench_ratios.py divides ours by each peer.
#include "bench_support.h"

#include <marl/model/alignment.h>

#include <benchmark/benchmark.h>

#include <seqan/align.h>
#include <seqan/sequence.h>
#include <seqan3/alignment/decorator/gap_decorator.hpp>
#include <seqan3/alphabet/nucleotide/dna4.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Marl::Alignment;
using Marl::SeqAlign;

using Seqan2Source = seqan::String<seqan::Dna>;
using Seqan3Source = std::vector<seqan3::dna4>;

// Every benchmark row of a given length is one of these 16 patterns, and row r of a whole
// alignment uses pattern r mod kPatterns.
constexpr unsigned kPatterns = 16;          // distinct rows per row length
// Passed to marlbench::rowWithRuns as the number of gap runs in each generated row.
constexpr unsigned kGapRunsPerRow = 300;
// The whole-alignment benchmarks use a square of kAlignmentRows by kAlignmentColumns.
constexpr unsigned kAlignmentRows = 10000;  // whole-alignment operations
constexpr unsigned kAlignmentColumns = 10000;
// Gaps inserted and removed again in each insert_remove_gaps iteration.
constexpr unsigned kInsertedGaps = 3;

// Reports the design and the mismatch and exits with status 1. Because the checks run while
// benchmarks are registered, a failure stops the program before anything is timed.
[[noreturn]] void fail(char const* design, std::string const& what)
{
    std::fprintf(stderr, "marl_bench_peers: %s disagrees with the plain string: %s\n", design, what.c_str());
    std::exit(1);
}

// One generated row and its residues in the form each design reads them from. Patterns live in
// a deque so that the designs that only refer to their residues can keep pointing at them.
struct Pattern {
    // text is the full row with '-' for gaps; residues is the same row with its gaps removed.
    std::string text;
    std::string residues;
    // The residues again as a SeqAn2 string and as a SeqAn3 vector, the sources the SeqAn gap
    // models are built over.
    Seqan2Source seqan2Residues;
    Seqan3Source seqan3Residues;
};

// Only two lengths are kept: 10000 uses one set and any other value uses the set made for 50000.
// Each set is built on first use, seeded with the length.
std::deque<Pattern>& patternsOfLength(unsigned columns)
{
    static std::deque<Pattern> tenThousand, fiftyThousand;
    std::deque<Pattern>& patterns = columns == 10000 ? tenThousand : fiftyThousand;
    if (patterns.empty()) {
        std::mt19937 random(columns);
        for (unsigned index = 0; index < kPatterns; ++index) {
            // emplace_back on a deque leaves earlier elements where they are, so rows already
            // built over their residues stay valid.
            Pattern& pattern = patterns.emplace_back();
            pattern.text = marlbench::rowWithRuns(random, columns, kGapRunsPerRow);
            pattern.residues = marlbench::residuesOf(pattern.text);
            pattern.seqan2Residues = pattern.residues;
            for (char const residue : pattern.residues)
                pattern.seqan3Residues.push_back(seqan3::dna4{}.assign_char(residue));
        }
    }
    return patterns;
}

// Our design puts each pattern row in a one-row alignment and works on row 0's segment.
struct Ours {
    static constexpr char const* name = "ours";
    // A row lives in an alignment of its own, which renders it from its sequence.
    using Row = boost::shared_ptr<Alignment>;
    using Copy = SeqAlign::Segment;
    static Row make(Pattern const& pattern) { return marlbench::makeAlignment({pattern.text}); }
    // Reading through a const SeqAlign reference selects the const operator[], so queries go
    // through the const segment.
    static SeqAlign::Segment const& segment(Row const& row) { return static_cast<SeqAlign const&>(row->layout)[0]; }
    // checkRows requires this to equal NaiveString::residueAt, the count of residues left of the
    // column, and columnOf to equal the column of a residue.
    static unsigned residueAt(Row const& row, unsigned column) { return segment(row).calcIndexAlign(column); }
    static unsigned columnOf(Row const& row, unsigned residue) { return segment(row).calcIndexSeq(residue); }
    static bool isGap(Row const& row, unsigned column) { return segment(row).isGapAlign(column); }
    // Edits address the segment by column, through the non-const layout.
    static void insertGaps(Row& row, unsigned column, unsigned count) { row->layout[0].insertGapAtColumn(column, count); }
    static void removeGaps(Row& row, unsigned column, unsigned count) { row->layout[0].removeGapAtColumn(column, count); }
    static void render(Row const& row, std::vector<char>& text) { row->align(text, 0, false); }
    // The copy is a Segment value apart from the alignment; checkRows requires that editing it
    // leaves the row's text unchanged.
    static Copy copy(Row const& row) { return segment(row); }
    static void insertGaps(Copy& copy, unsigned column, unsigned count) { copy.insertGapAtColumn(column, count); }
    static std::size_t length(Copy const& copy) { return copy.getTotalLength(); }
};

// The reference design: every other design's answers are compared with these in checkRows and
// checkAlignment.
struct NaiveString {
    static constexpr char const* name = "naive_string";
    using Row = std::string;
    using Copy = std::string;
    static Row make(Pattern const& pattern) { return pattern.text; }
    static unsigned residueAt(Row const& row, unsigned column)
    {
        // Residues left of a column are the column minus the gaps before it: in "A--C", column 3
        // gives 3 - 2 = 1.
        return static_cast<unsigned>(column - std::count(row.begin(), row.begin() + column, '-'));
    }
    // Scans for the residue-th residue, counting from 0: in "A--C", residue 1 is found at column
    // 3. npos is returned when the row has fewer residues.
    static unsigned columnOf(Row const& row, unsigned residue)
    {
        for (std::size_t column = 0; column < row.size(); ++column)
            if (row[column] != '-' && residue-- == 0)
                return static_cast<unsigned>(column);
        return SeqAlign::npos;
    }
    static bool isGap(Row const& row, unsigned column) { return row[column] == '-'; }
    // removeGaps erases count characters whatever they are; the checks and benchmarks only remove
    // what they just inserted.
    static void insertGaps(Row& row, unsigned column, unsigned count) { row.insert(column, count, '-'); }
    static void removeGaps(Row& row, unsigned column, unsigned count) { row.erase(column, count); }
    static void render(Row const& row, std::vector<char>& text) { text.assign(row.begin(), row.end()); }
    static Copy copy(Row const& row) { return row; }
    static std::size_t length(Copy const& copy) { return copy.size(); }
};

// Both SeqAn2 gap models share one interface; the gaps refer to the pattern's residues.
template <typename GapModel>
struct Seqan2 {
    using Row = seqan::Gaps<Seqan2Source, GapModel>;
    using Copy = Row;
    // Takes a non-const Pattern because the gaps are built over its seqan2Residues. Gaps are
    // inserted run by run from the left, so each run's text column is already its view column:
    // "-AC--G" inserts one gap at 0, then two at 3.
    static Row make(Pattern& pattern)
    {
        Row row(pattern.seqan2Residues);
        for (unsigned column = 0; column < pattern.text.size(); ++column)
            if (pattern.text[column] == '-' && (column == 0 || pattern.text[column - 1] != '-'))
                seqan::insertGaps(row, column, pattern.text.find_first_not_of('-', column) - column);
        return row;
    }
    // The count of residues left of the column. AnchorGaps answers below 0 in leading gaps.
    static unsigned residueAt(Row const& row, unsigned column)
    {
        // The position is made signed before clamping, so an answer below 0 becomes 0 rather than
        // wrapping when cast to unsigned.
        auto const position = seqan::toSourcePosition(row, column, seqan::RightOfViewPos());
        return static_cast<unsigned>(std::max<std::int64_t>(static_cast<std::int64_t>(position), 0));
    }
    static unsigned columnOf(Row const& row, unsigned residue)
    {
        // The view position of a source position, which checkRows compares with
        // NaiveString::columnOf.
        return static_cast<unsigned>(seqan::toViewPosition(row, residue));
    }
    static bool isGap(Row const& row, unsigned column) { return seqan::isGap(row, column); }
    static void insertGaps(Row& row, unsigned column, unsigned count) { seqan::insertGaps(row, column, count); }
    static void removeGaps(Row& row, unsigned column, unsigned count) { seqan::removeGaps(row, column, count); }
    static void render(Row const& row, std::vector<char>& text)
    {
        // The buffer is cleared first so its earlier contents are replaced, matching the other
        // designs' render.
        text.clear();
        auto const last = seqan::end(row);
        for (auto symbol = seqan::begin(row); symbol != last; ++symbol)
            text.push_back(seqan::isGap(symbol) ? '-' : static_cast<char>(seqan::convert<char>(*symbol)));
    }
    // A value copy of the Gaps object; checkRows tests that editing it leaves the row unchanged.
    static Copy copy(Row const& row) { return row; }
    static std::size_t length(Copy const& copy) { return seqan::length(copy); }
};

// The two SeqAn2 designs differ only in gap model and name, except that AnchorGaps overrides
// removeGaps.
struct Seqan2ArrayGaps : Seqan2<seqan::ArrayGaps> {
    static constexpr char const* name = "seqan2_array_gaps";
};

struct Seqan2AnchorGaps : Seqan2<seqan::AnchorGaps<> > {
    static constexpr char const* name = "seqan2_anchor_gaps";
    // Removing gaps behind the last anchor also clips as many residues off the row's end (it
    // raises data_cutEnd); these rows are never clipped, so the clip is taken back.
    static void removeGaps(Row& row, unsigned column, unsigned count)
    {
        seqan::removeGaps(row, column, count);
        row.data_cutEnd = 0;
    }
};

// A Row holds a const reference to a pattern's seqan3Residues, so the pattern must outlive every
// row made from it.
struct Seqan3GapDecorator {
    static constexpr char const* name = "seqan3_gap_decorator";
    using Row = seqan3::gap_decorator<Seqan3Source const&>;
    using Copy = Row;

    // gap_decorator offers no position conversions. Its iterator knows both positions after
    // its O(log k) jump to a column; this probe reads them.
    using Iterator = decltype(std::declval<Row const&>().begin());
    // Deriving from the iterator gives access to its position members, which the gap_decorator
    // interface itself does not expose.
    struct ColumnProbe : Iterator {
        ColumnProbe(Row const& row, unsigned column) : Iterator(row, column) {}
        // In a gap the iterator stands on the last residue before the gap's end.
        unsigned residuesLeft() const
        {
            // Outside a gap ungapped_view_pos is used as it stands; inside one, the columns still
            // left before left_gap_end are added. checkRows compares the result with the plain
            // string's count on 512 sampled columns per pattern.
            bool const insideGap = this->is_at_gap && this->pos < this->left_gap_end;
            return static_cast<unsigned>(this->ungapped_view_pos +
                                         (insideGap ? std::int64_t(this->left_gap_end - this->pos) : 0));
        }
    };

    // Gaps are inserted run by run from the left, as in the SeqAn2 make, so each run's text column
    // is also its column in the decorator.
    static Row make(Pattern const& pattern)
    {
        Row row(pattern.seqan3Residues);
        for (unsigned column = 0; column < pattern.text.size(); ++column)
            if (pattern.text[column] == '-' && (column == 0 || pattern.text[column - 1] != '-'))
                row.insert_gap(row.begin() + column, pattern.text.find_first_not_of('-', column) - column);
        return row;
    }
    static unsigned residueAt(Row const& row, unsigned column) { return ColumnProbe(row, column).residuesLeft(); }
    // No residue-to-column mapping either: binary search over columns with the probe, the last
    // column with that many residues to its left.
    static unsigned columnOf(Row const& row, unsigned residue)
    {
        // Finds the first column with more than residue residues to its left and steps back one.
        // In "A--C", residue 1: columns 0 to 3 give 0, 1, 1, 1, so low ends at 4 and column 3 is
        // returned. Column 0 always gives 0, so low is at least 1 before the subtraction.
        unsigned low = 0, high = static_cast<unsigned>(row.size());
        while (low < high) {
            unsigned const middle = low + (high - low) / 2;
            if (residueAt(row, middle) <= residue)
                low = middle + 1;
            else
                high = middle;
        }
        return low - 1;
    }
    static bool isGap(Row const& row, unsigned column) { return row[column] == seqan3::gap{}; }
    static void insertGaps(Row& row, unsigned column, unsigned count) { row.insert_gap(row.begin() + column, count); }
    static void removeGaps(Row& row, unsigned column, unsigned count)
    {
        // Erases the gaps in the half-open column range [column, column + count).
        row.erase_gap(row.begin() + column, row.begin() + column + count);
    }
    static void render(Row const& row, std::vector<char>& text)
    {
        text.clear();
        // Each symbol, gap or residue, renders as its own character.
        for (auto const symbol : row)
            text.push_back(symbol.to_char());
    }
    static Copy copy(Row const& row) { return row; }
    static std::size_t length(Copy const& copy) { return copy.size(); }
};

// The text of a row as the design renders it, the form in which checkRows and checkAlignment
// compare rows.
template <typename Design>
std::string textOf(typename Design::Row const& row)
{
    std::vector<char> text;
    Design::render(row, text);
    return std::string(text.begin(), text.end());
}

// The pattern rows as each benchmark starts from them: built afresh from the patterns at every
// call, outside the timed loop, so that what one benchmark's edits leave behind (AnchorGaps, for
// one, keeps the anchors an edit adds) never reaches the next.
template <typename Design>
std::vector<typename Design::Row> freshRows(unsigned columns)
{
    // Design::make runs once per pattern, so rows[i] is built from pattern i.
    std::vector<typename Design::Row> rows;
    for (Pattern& pattern : patternsOfLength(columns))
        rows.push_back(Design::make(pattern));
    return rows;
}

// Conversions, gap test, edits, rendering and copies of each pattern row, against the plain
// string's answers.
template <typename Design>
void checkRows(unsigned columns)
{
    // A fixed seed makes every design face the same sampled columns and edits.
    std::mt19937 random(11);
    std::vector<typename Design::Row> rows = freshRows<Design>(columns);
    std::deque<Pattern> const& patterns = patternsOfLength(columns);
    for (unsigned index = 0; index < kPatterns; ++index) {
        typename Design::Row& row = rows[index];
        std::string const& original = patterns[index].text;
        std::string const where = " in a row of " + std::to_string(columns) + " columns";
        // The rendered row must reproduce the pattern text before any other check is made.
        if (textOf<Design>(row) != original)
            fail(Design::name, "row text" + where);
        // Columns are drawn from 0 to columns - 1, the length of every pattern text.
        std::uniform_int_distribution<unsigned> column(0, columns - 1);
        for (int sample = 0; sample < 512; ++sample) {
            unsigned const at = column(random);
            if (Design::isGap(row, at) != NaiveString::isGap(original, at))
                fail(Design::name, "gap test of column " + std::to_string(at) + where);
            if (Design::residueAt(row, at) != NaiveString::residueAt(original, at))
                fail(Design::name, "residue index of column " + std::to_string(at) + where);
            // Taken modulo the residue count so that a column in trailing gaps, whose residue
            // count equals the total, wraps to residue 0 rather than asking for a residue that
            // does not exist.
            unsigned const residue = NaiveString::residueAt(original, at) % patterns[index].residues.size();
            if (Design::columnOf(row, residue) != NaiveString::columnOf(original, residue))
                fail(Design::name, "column of residue " + std::to_string(residue) + where);
        }
        // Nested edits, undone in reverse, with the text checked after each.
        std::string expected = original;
        // The stack of (column, count) edits made, undone later from the top.
        std::vector<std::pair<unsigned, unsigned> > edits;
        for (int edit = 0; edit < 16; ++edit) {
            // Counts cycle 1 to 5 over the 16 edits: edit 0 inserts 1, edit 4 inserts 5, edit 5
            // inserts 1 again.
            unsigned const at = column(random), count = 1 + edit % 5;
            Design::insertGaps(row, at, count);
            NaiveString::insertGaps(expected, at, count);
            edits.emplace_back(at, count);
            if (textOf<Design>(row) != expected)
                fail(Design::name, "text after inserting gaps at column " + std::to_string(at) + where);
        }
        // Undoing in reverse makes each removal take out exactly the gaps its insertion added, so
        // after the last one the row must read as the pattern again.
        for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
            Design::removeGaps(row, edit->first, edit->second);
            NaiveString::removeGaps(expected, edit->first, edit->second);
            if (textOf<Design>(row) != expected)
                fail(Design::name, "text after removing gaps at column " + std::to_string(edit->first) + where);
        }
        // The row is back to the pattern here, so the copy with two leading gaps must be two
        // longer while the row stays the pattern.
        typename Design::Copy copy = Design::copy(row);
        Design::insertGaps(copy, 0, 2);
        if (Design::length(copy) != original.size() + 2 || textOf<Design>(row) != original)
            fail(Design::name, "a copy is not independent of its row" + where);
    }
}

// Random (pattern, column) cells, and residue indexes that exist in their pattern.
struct Cell {
    unsigned pattern, column, residue;
};

// Built on first use for each length, with its own seed. Each residue is a random number reduced
// modulo its pattern's residue count, so every query asks for a residue that exists.
std::vector<Cell> const& cellsOfLength(unsigned columns)
{
    static std::vector<Cell> tenThousand, fiftyThousand;
    std::vector<Cell>& cells = columns == 10000 ? tenThousand : fiftyThousand;
    if (cells.empty()) {
        std::mt19937 random(5);
        std::deque<Pattern> const& patterns = patternsOfLength(columns);
        std::uniform_int_distribution<unsigned> pattern(0, kPatterns - 1), column(0, columns - 1);
        cells.resize(4096);
        for (Cell& cell : cells) {
            cell.pattern = pattern(random);
            cell.column = column(random);
            cell.residue = column(random) % patterns[cell.pattern].residues.size();
        }
    }
    return cells;
}

// One query per iteration, on the sampled cells in turn.
template <typename Design, typename Query>
void queryCells(benchmark::State& state, unsigned columns, Query query)
{
    // Queries never change the rows, so one fresh set serves the whole run.
    std::vector<typename Design::Row> const rows = freshRows<Design>(columns);
    std::vector<Cell> const& cells = cellsOfLength(columns);
    std::size_t next = 0;
    for (auto _ : state) {
        // The same mask as elsewhere cycles the 4096 cells.
        Cell const& cell = cells[next++ & 4095];
        // The query's result is kept from being optimized away, so the call is really made.
        benchmark::DoNotOptimize(query(rows[cell.pattern], cell));
    }
}

// Times residueAt on the sampled cells' columns.
template <typename Design>
void columnToResidue(benchmark::State& state, unsigned columns)
{
    queryCells<Design>(state, columns,
                       [](typename Design::Row const& row, Cell const& cell) { return Design::residueAt(row, cell.column); });
}

// Times columnOf on the sampled cells' residues.
template <typename Design>
void residueToColumn(benchmark::State& state, unsigned columns)
{
    queryCells<Design>(state, columns,
                       [](typename Design::Row const& row, Cell const& cell) { return Design::columnOf(row, cell.residue); });
}

// Times isGap on the sampled cells' columns.
template <typename Design>
void gapTest(benchmark::State& state, unsigned columns)
{
    queryCells<Design>(state, columns,
                       [](typename Design::Row const& row, Cell const& cell) { return Design::isGap(row, cell.column); });
}

// kInsertedGaps gaps in front of the residue at or after a column, then taken out again.
template <typename Design>
void insertRemoveGaps(benchmark::State& state, unsigned columns)
{
    // Rows are built once and reused across iterations, so what an edit leaves behind, such as the
    // anchors AnchorGaps keeps, carries into the iterations after it.
    std::vector<typename Design::Row> rows = freshRows<Design>(columns);
    std::vector<Cell> const& cells = cellsOfLength(columns);
    std::size_t next = 0;
    for (auto _ : state) {
        Cell const& cell = cells[next++ & 4095];
        Design::insertGaps(rows[cell.pattern], cell.column, kInsertedGaps);
        Design::removeGaps(rows[cell.pattern], cell.column, kInsertedGaps);
    }
}

template <typename Design>
void renderRow(benchmark::State& state, unsigned columns)
{
    std::vector<typename Design::Row> const rows = freshRows<Design>(columns);
    std::vector<char> text;
    // Reserving one row's length up front keeps the first renders from reallocating the reused
    // buffer.
    text.reserve(columns);
    unsigned next = 0;
    for (auto _ : state) {
        // Cycles through the 16 patterns one per iteration.
        Design::render(rows[next++ % kPatterns], text);
        benchmark::DoNotOptimize(text.data());
    }
}

template <typename Design>
void copyRow(benchmark::State& state, unsigned columns)
{
    std::vector<typename Design::Row> const rows = freshRows<Design>(columns);
    unsigned next = 0;
    for (auto _ : state) {
        // The copy is destroyed at the end of each iteration, so the timing covers both making and
        // freeing it.
        typename Design::Copy copy = Design::copy(rows[next++ % kPatterns]);
        benchmark::DoNotOptimize(&copy);
    }
}

// The whole-alignment operations work on 10^4 rows of 10^4 columns, row r laid out as pattern
// r mod kPatterns, built afresh for every benchmark outside the timed loop. Ours is a real
// alignment with a sequence per row; the peers' rows refer to the patterns' residues; the plain
// strings hold theirs inline. A Copy is what a whole-layout copy gives.
struct OurAlignment {
    static constexpr char const* name = "ours";
    using Rows = boost::shared_ptr<Marl::Alignment>;
    using Copy = SeqAlign;
    // checkAlignment requires the result to have kAlignmentRows rows, row r reading as pattern r
    // mod kPatterns.
    static Rows build()
    {
        std::vector<std::string> texts;
        for (Pattern const& pattern : patternsOfLength(kAlignmentColumns))
            texts.push_back(pattern.text);
        Rows alignment = marlbench::makeAlignment(texts);
        marlbench::appendCopies(*alignment, kAlignmentRows);
        return alignment;
    }
    // One gap column is one gap inserted at the same column in every row.
    static void insertGapColumn(Rows& alignment, unsigned column)
    {
        SeqAlign& layout = alignment->layout;
        for (unsigned row = 0; row < layout.size(); ++row)
            layout[row].insertGapAtColumn(column, 1);
    }
    static void removeGapColumn(Rows& alignment, unsigned column)
    {
        SeqAlign& layout = alignment->layout;
        for (unsigned row = 0; row < layout.size(); ++row)
            layout[row].removeGapAtColumn(column, 1);
    }
    static std::string rowText(Rows const& alignment, unsigned row)
    {
        std::vector<char> text;
        alignment->align(text, row, false);
        return std::string(text.begin(), text.end());
    }
    // The copy is the layout alone, a SeqAlign value, without the sequences.
    static Copy copy(Rows const& alignment) { return alignment->layout; }
    static void editFirstRow(Copy& layout) { layout[0].insertGap(0, 2); }
    static std::size_t firstRowLength(Copy const& layout) { return layout[0].getTotalLength(); }
};

template <typename Design>
struct PeerAlignment {
    static constexpr char const* name = Design::name;
    using Rows = std::vector<typename Design::Row>;
    using Copy = Rows;
    static Rows build()
    {
        // The 16 pattern rows are built fresh, then copied by value into each of the
        // kAlignmentRows rows.
        Rows const patterns = freshRows<Design>(kAlignmentColumns);
        Rows alignment;
        alignment.reserve(kAlignmentRows);
        for (unsigned row = 0; row < kAlignmentRows; ++row)
            alignment.push_back(patterns[row % kPatterns]);
        return alignment;
    }
    static void insertGapColumn(Rows& alignment, unsigned column)
    {
        for (typename Design::Row& row : alignment)
            Design::insertGaps(row, column, 1);
    }
    static void removeGapColumn(Rows& alignment, unsigned column)
    {
        for (typename Design::Row& row : alignment)
            Design::removeGaps(row, column, 1);
    }
    static std::string rowText(Rows const& alignment, unsigned row) { return textOf<Design>(alignment[row]); }
    static Copy copy(Rows const& alignment) { return alignment; }
    static void editFirstRow(Copy& alignment) { Design::insertGaps(alignment[0], 0, 2); }
    // Peers have no common length call, so the row is rendered and its text measured.
    static std::size_t firstRowLength(Copy const& alignment) { return textOf<Design>(alignment[0]).size(); }
};

template <typename Whole>
void checkAlignment()
{
    typename Whole::Rows alignment = Whole::build();
    std::deque<Pattern> const& patterns = patternsOfLength(kAlignmentColumns);
    // Column 3333, the column of the gap-column round trip.
    unsigned const column = kAlignmentColumns / 3;
    // Checks every row against its pattern text, with one '-' at the test column when
    // withGapColumn is set.
    auto expectRows = [&](bool withGapColumn, char const* when) {
        for (unsigned row = 0; row < kAlignmentRows; ++row) {
            std::string expected = patterns[row % kPatterns].text;
            if (withGapColumn)
                expected.insert(column, 1, '-');
            if (Whole::rowText(alignment, row) != expected)
                fail(Whole::name, std::string("alignment row ") + std::to_string(row) + " " + when);
        }
    };
    expectRows(false, "as built");
    Whole::insertGapColumn(alignment, column);
    expectRows(true, "after inserting a gap column");
    Whole::removeGapColumn(alignment, column);
    expectRows(false, "after removing the gap column");
    typename Whole::Copy copy = Whole::copy(alignment);
    Whole::editFirstRow(copy);
    // After two leading gaps the copy's first row must be 10002 long, while the original's first
    // row still reads as pattern 0.
    if (Whole::firstRowLength(copy) != kAlignmentColumns + 2 || Whole::rowText(alignment, 0) != patterns[0].text)
        fail(Whole::name, "a copy of the alignment is not independent of it");
}

template <typename Whole>
void copyAlignment(benchmark::State& state)
{
    // The alignment is built once, outside the timed loop.
    typename Whole::Rows const alignment = Whole::build();
    long long bytes = 0;
    for (auto _ : state) {
        // The bytes of one copy, measured while it is alive; the value from the last iteration is
        // reported.
        long long const before = marlbench::liveBytes();
        typename Whole::Copy copy = Whole::copy(alignment);
        bytes = marlbench::liveBytes() - before;
        benchmark::DoNotOptimize(&copy);
    }
    state.counters["bytes"] = double(bytes);
}

// One gap column into every row, then out again, in the middle of the rows.
template <typename Whole>
void gapColumnAllRows(benchmark::State& state)
{
    // Inserting and then removing the gap column at column 5000 leaves every row as built, so
    // iterations repeat the same work.
    typename Whole::Rows alignment = Whole::build();
    for (auto _ : state) {
        Whole::insertGapColumn(alignment, kAlignmentColumns / 2);
        Whole::removeGapColumn(alignment, kAlignmentColumns / 2);
    }
}

template <typename Design>
void registerRowBenchmarks(unsigned columns)
{
    // The checks run before registration, so a design that disagrees stops the program before any
    // benchmark is registered or run.
    checkRows<Design>(columns);
    // Names take the form operation/design/columns, e.g. column_to_residue/ours/10000.
    std::string const suffix = std::string("/") + Design::name + "/" + std::to_string(columns);
    benchmark::RegisterBenchmark(("column_to_residue" + suffix).c_str(), columnToResidue<Design>, columns);
    benchmark::RegisterBenchmark(("residue_to_column" + suffix).c_str(), residueToColumn<Design>, columns);
    benchmark::RegisterBenchmark(("gap_test" + suffix).c_str(), gapTest<Design>, columns);
    benchmark::RegisterBenchmark(("insert_remove_gaps" + suffix).c_str(), insertRemoveGaps<Design>, columns);
    benchmark::RegisterBenchmark(("render_row" + suffix).c_str(), renderRow<Design>, columns);
    benchmark::RegisterBenchmark(("copy_row" + suffix).c_str(), copyRow<Design>, columns);
}

template <typename Whole>
void registerAlignmentBenchmarks()
{
    checkAlignment<Whole>();
    // The suffix is the design name and the alignment size, e.g. /ours/10000x10000.
    std::string const suffix = std::string("/") + Whole::name + "/" + std::to_string(kAlignmentRows) + "x" +
                               std::to_string(kAlignmentColumns);
    benchmark::RegisterBenchmark(("copy_alignment" + suffix).c_str(), copyAlignment<Whole>)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("gap_column_all_rows" + suffix).c_str(), gapColumnAllRows<Whole>)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.2);
}

} // namespace

int main(int argc, char** argv)
{
    // Row benchmarks are registered for both row lengths, design after design, with the plain
    // string last.
    for (unsigned const columns : {10000u, 50000u}) {
        registerRowBenchmarks<Ours>(columns);
        registerRowBenchmarks<Seqan3GapDecorator>(columns);
        registerRowBenchmarks<Seqan2ArrayGaps>(columns);
        registerRowBenchmarks<Seqan2AnchorGaps>(columns);
        registerRowBenchmarks<NaiveString>(columns);
    }
    registerAlignmentBenchmarks<OurAlignment>();
    registerAlignmentBenchmarks<PeerAlignment<Seqan3GapDecorator> >();
    registerAlignmentBenchmarks<PeerAlignment<Seqan2ArrayGaps> >();
    registerAlignmentBenchmarks<PeerAlignment<Seqan2AnchorGaps> >();
    registerAlignmentBenchmarks<PeerAlignment<NaiveString> >();
    // This line is reached only when every check passed, since fail exits the program.
    std::fprintf(stderr, "marl_bench_peers: every design agrees with the plain string\n");
    // Initialize parses the benchmark flags after every registration, and only then do the
    // benchmarks run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
