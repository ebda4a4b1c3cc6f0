// SPDX-License-Identifier: BSD-3-Clause
// Alignments whose rows are of different kinds, for commands that treat nucleotide, protein and
// excluded rows differently.
#ifndef MARL_TESTS_SUPPORT_TYPED_ROWS_H
#define MARL_TESTS_SUPPORT_TYPED_ROWS_H

#include <marl/model/alignment.h>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace marltest {

// An alignment with one row per text, named row0, row1, ..., laid out as the text after its
// two-letter prefix says ('-' for a gap). The prefix gives the kind: "D:" DNA, "R:" RNA, "P:"
// protein, "X:" DNA marked excluded.
boost::shared_ptr<Marl::Alignment> makeTypedAlignment(std::vector<std::string> const& rows);

} // namespace marltest

#endif
