// SPDX-License-Identifier: BSD-3-Clause
// Loading aligned FASTA through marl-edit's loader: reading the records and building the
// alignment from them. The rows are short, so that what loading costs per row shows; the
// larger file should cost no more than its share of rows.
#include "alignment_io.h"
#include "fasta.h"

#include <benchmark/benchmark.h>

#include <map>
#include <sstream>
#include <string>

namespace {

// Aligned FASTA of rows rows of two columns, made once per size.
std::string const& shortRows(unsigned rows)
{
    static std::map<unsigned, std::string> texts;
    std::string& text = texts[rows];
    if (text.empty())
        for (unsigned row = 0; row < rows; ++row)
            text += ">r" + std::to_string(row) + (row % 2 == 0 ? "\nAC\n" : "\nG-\n");
    return text;
}

void loadShortRows(benchmark::State& state)
{
    unsigned const rows = static_cast<unsigned>(state.range(0));
    std::string const& text = shortRows(rows);
    for (auto _ : state) {
        std::istringstream in(text);
        boost::shared_ptr<Marl::Alignment> alignment =
            marledit::buildAlignment(marledit::readAlignedFasta(in, "bench"));
        benchmark::DoNotOptimize(alignment.get());
        state.PauseTiming();
        alignment.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

BENCHMARK(loadShortRows)
    ->Name("load_short_rows")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
