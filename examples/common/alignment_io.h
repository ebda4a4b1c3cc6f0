// SPDX-License-Identifier: BSD-3-Clause
// Moves an alignment between FASTA records and the model: loading builds the member sequences
// and lays their gaps out, storing reads the names and row texts back.
#ifndef MARLEDIT_ALIGNMENT_IO_H
#define MARLEDIT_ALIGNMENT_IO_H

#include "fasta.h"

#include <marl/model/alignment.h>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace marledit {

// A new alignment holding one sequence per record, in order, with the record's gaps. All rows
// are of one kind: protein when some residue can only be an amino acid (E, F, I, L, P, Q, J, O,
// X, Z or '*'), RNA when the residues hold U and no T, DNA otherwise.
boost::shared_ptr<Marl::Alignment> buildAlignment(std::vector<FastaRecord> const& records);

// The rows padded with gaps to the widest row, so that the output stays aligned.
std::vector<FastaRecord> alignmentRecords(Marl::Alignment const& alignment);

// The row text of one row, '-' for gaps.
std::string rowText(Marl::Alignment const& alignment, unsigned row);

} // namespace marledit

#endif
