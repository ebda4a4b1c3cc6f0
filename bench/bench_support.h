// SPDX-License-Identifier: BSD-3-Clause
// Pieces shared by the benchmarks: a count of the bytes live through operator new (the
// executable linking bench_support.cpp replaces the global operator new), generators of
// realistically gapped row texts, and alignments built from them.
#ifndef MARL_BENCH_BENCH_SUPPORT_H
#define MARL_BENCH_BENCH_SUPPORT_H

#include <marl/model/alignment.h>

#include <boost/shared_ptr.hpp>

#include <random>
#include <string>
#include <vector>

namespace marlbench {

// Bytes currently allocated through operator new, by usable block size.
long long liveBytes();

// A row of about three gap runs per hundred columns, each 1 to 10 long; residues ACGT.
std::string rowText(std::mt19937& random, unsigned columns);

// A row of exactly gapRuns runs, each 1 to 10 long, in front of distinct residues: no trailing
// gaps, so that every gap model can hold it. Residues ACGT.
std::string rowWithRuns(std::mt19937& random, unsigned columns, unsigned gapRuns);

// The residues of a row text.
std::string residuesOf(std::string const& text);

// Number of gap runs in a row text.
unsigned gapRunsOf(std::string const& text);

// An alignment of DNA rows named row0, row1, ... laid out as the texts say. O(R^2) in the membership check of
// insertSequence: keep it to a few thousand rows and grow bigger ones with appendCopies.
boost::shared_ptr<Marl::Alignment> makeAlignment(std::vector<std::string> const& texts);

// Appends deep copies of the alignment's own rows until it has rows rows: O(R) per doubling.
void appendCopies(Marl::Alignment& alignment, unsigned rows);

} // namespace marlbench

#endif
