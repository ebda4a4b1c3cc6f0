// SPDX-License-Identifier: BSD-3-Clause
// Aligned FASTA as text: reading it into records and writing records back. Knows nothing of the
// alignment model, so that the format rules can be checked on their own.
//
// A record starts at a '>' line: the first word is the row's name, the rest its description.
// The lines up to the next '>' hold the row's columns, wrapped or not: letters and '*' are
// residues, '-' and '.' are gaps, and whitespace is ignored. Every row must have as many columns
// as the first one, and no more than the alignment model's maximum row length. A UTF-8
// byte-order mark at the start, as some editors write, is skipped.
#ifndef MARLEDIT_FASTA_H
#define MARLEDIT_FASTA_H

#include <iosfwd>
#include <string>
#include <vector>

namespace marledit {

// Removes a UTF-8 byte-order mark from the start of the first line of a text.
void skipByteOrderMark(std::string& firstLine);

struct FastaRecord {
    std::string name;
    std::string description;
    std::string rowText;   // one character per column, gaps as read
};

// Reads every record; throws InputError naming sourceName and the offending line.
std::vector<FastaRecord> readAlignedFasta(std::istream& in, std::string const& sourceName);

// Writes the records with '-' for every gap, wrapping the rows at lineWidth columns.
void writeAlignedFasta(std::ostream& out, std::vector<FastaRecord> const& records, unsigned lineWidth = 60);

} // namespace marledit

#endif
