// SPDX-License-Identifier: BSD-3-Clause
// Feature tables as GFF3: reading a file's features into the rows of an alignment, and writing
// every row's features back.
//
// A line's sequence id is the name of a row's sequence, its type the feature key, its range the
// residues (1-based in the file, residue indexes from 0 in the model), '-' as strand puts the
// range on the minus strand, and its attributes are the feature's qualifiers in order. Lines
// that share an ID attribute are one feature whose segments follow in file order, with the key
// and qualifiers of the first. The source, score and phase columns have no place in a feature
// table: they are not kept, and are written as '.'. A site between two residues is written as the
// residue after it, and read back as that residue.
#ifndef MARLEDIT_GFF_FEATURES_H
#define MARLEDIT_GFF_FEATURES_H

#include <marl/model/alignment.h>

#include <iosfwd>
#include <string>

namespace marledit {

// Adds every feature of the text to its row, in the table's sorted place; comments, directives
// and a leading byte-order mark are skipped, and a ##FASTA line ends the features. Throws
// InputError naming sourceName and the line for a line that is not a feature line, names no row
// or more than one, reaches past its sequence's residues, or takes an ID that another sequence's
// feature has.
void readGffFeatures(std::istream& in, std::string const& sourceName, Marl::Alignment& alignment);

// Writes every row's features, row by row in table order: one line per segment, strand '+' or '-'
// on a nucleotide row and '.' on a protein row. A feature of several segments, or one with an ID,
// carries an ID found on no other feature of the output: its own first ID when no earlier feature
// took it, else that ID (or "feature") with ".N" added. Nothing is written when a feature cannot
// be (no location, a row without a name, a value with a double quote): std::runtime_error says
// which.
void writeGffFeatures(std::ostream& out, Marl::Alignment const& alignment);

} // namespace marledit

#endif
