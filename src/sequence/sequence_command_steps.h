// SPDX-License-Identifier: BSD-3-Clause
// The command frame for commands on one sequence, and the restores of its lists that several
// of them share.
#ifndef MARL_SRC_SEQUENCE_SEQUENCE_COMMAND_STEPS_H
#define MARL_SRC_SEQUENCE_SEQUENCE_COMMAND_STEPS_H

#include <marl/model/sequence.h>

#include "command/command_steps.h"

#include <string>
#include <vector>

namespace Marl {
namespace Cmd {
namespace detail {

// Runs change(sequence) when not yet executed and the sequence resolves; change returns
// whether it changed the sequence (and notified). Returns the executed flag.
template <class Change>
bool executeOnSequence(unsigned descriptor, bool& executed, Change change)
{
    return executeOnTarget<Sequence>(descriptor, executed,
                                     [&change](boost::shared_ptr<Sequence>& sequence) { return change(*sequence); });
}

// Runs restore(sequence) when executed and the sequence resolves; restore returns whether it
// put the sequence back (and notified). Returns the negation of the executed flag.
template <class Restore>
bool undoOnSequence(unsigned descriptor, bool& executed, Restore restore)
{
    return undoOnTarget<Sequence>(descriptor, executed, restore);
}

// Puts back a feature table or reference list exactly as saved, in its saved order. The
// model inserts a feature at its sorted place and a reference at the end, and removes the first
// occurrence of an object, so re-adding what one execute took out can land elsewhere when the
// table has ties, is unsorted or holds an object twice. O(F^2) in the table's length
void restoreFeatureTable(Sequence& sequence, std::vector<boost::shared_ptr<Feature> > const& saved);
void restoreReferences(Sequence& sequence, std::vector<boost::shared_ptr<Reference> > const& saved);

// Puts a nucleotide sequence back to a saved molecule value and saved residue codes, leaving
// the attributes alone: the exact undo of setRNA, which rewrites T and U and knows only DNA and
// RNA. Codes of another length than the sequence's are not applied. O(n)
void restoreMolecule(NASequence& sequence, MoleculeType molecule, std::string const& codes);

} // namespace detail
} // namespace Cmd
} // namespace Marl

#endif
