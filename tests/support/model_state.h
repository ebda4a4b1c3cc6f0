// SPDX-License-Identifier: BSD-3-Clause
// Texts of the model's observable state and a check of the alignment's invariants, shared by
// the command tests, the randomized round-trip test and the command fuzzer (so nothing here
// depends on the test framework).
#ifndef MARL_TESTS_SUPPORT_MODEL_STATE_H
#define MARL_TESTS_SUPPORT_MODEL_STATE_H

#include <marl/model/alignment.h>
#include <marl/model/sequence.h>

#include <string>
#include <vector>

namespace marltest {

// Whether a state text tells the feature, reference and annotation objects apart, or shows
// only their contents. Contents suit commands whose redo builds new objects (a join, a split).
enum class Identity { kObjects, kContents };

// Name, id, strings, kind, link id, code, residues with attributes, features, references,
// annotations.
std::string sequenceState(Marl::Sequence const& sequence, Identity identity = Identity::kObjects);

// The row texts, as align writes them.
std::vector<std::string> rowTexts(Marl::Alignment const& alignment);
// "(row,start,length) ..." of the selection.
std::string selectionText(Marl::Selection const& selection);
// "[startColumn-endColumn x firstRow-lastRow] ..." of the fixed block list, in list order.
std::string fixedBlockText(std::vector<Marl::FixedBlock> const& blocks);

// A row's layout as residue codes with each gap run written "-k" in braces, e.g. "AC{-2}GT",
// so rows of 2^28 columns stay short. O(n + g)
std::string compactRowText(Marl::Alignment const& alignment, unsigned row);

// The member's own selection that the alignment's selection projects to: each entry [s,e) of
// the row maps to residues [calcIndexAlign(s), calcIndexAlign(e)), empty ranges dropped,
// overlapping ones merged, touching ones kept apart, as entries (0, first, count).
std::string expectedProjection(Marl::Alignment const& alignment, unsigned row);

// "" when the alignment keeps its invariants, else one line per broken one: a non-null member
// per row, the layout's rows and residue counts matching the members, row texts whose letters
// are the residues, a sorted selection of non-empty, non-overlapping entries on existing rows,
// own selections equal to their projections, valid fixed blocks, rows within the length limit.
std::string invariantViolations(Marl::Alignment const& alignment);

} // namespace marltest

#endif
