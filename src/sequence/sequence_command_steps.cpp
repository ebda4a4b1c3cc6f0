// SPDX-License-Identifier: BSD-3-Clause
#include "sequence/sequence_command_steps.h"

namespace Marl {
namespace Cmd {
namespace detail {

// Empties the table, then adds the saved features back in one call, so the result does not depend
// on where single removes and inserts would land.
void restoreFeatureTable(Sequence& sequence, std::vector<boost::shared_ptr<Feature> > const& saved)
{
    std::vector<boost::shared_ptr<Feature> > const current = sequence.features();
    sequence.removeFeatures(current);
    sequence.addFeatures(saved, false);
}

void restoreReferences(Sequence& sequence, std::vector<boost::shared_ptr<Reference> > const& saved)
{
    std::vector<boost::shared_ptr<Reference> > const current = sequence.pubs();
    for (boost::shared_ptr<Reference> const& reference : current)
        sequence.removePub(reference);
    for (boost::shared_ptr<Reference> const& reference : saved)
        sequence.addPub(reference);
}

void restoreMolecule(NASequence& sequence, MoleculeType molecule, std::string const& codes)
{
    sequence.setMolecule(molecule);
    // With lengths that differ, say 10 saved codes against 12 residues, only the molecule value
    // comes back and the residues keep their current codes.
    if (codes.size() != sequence.size())
        return;
    for (unsigned position = 0; position < sequence.size(); ++position)
        sequence.getResidue(position)->setCode(codes[position]);
}

} // namespace detail
} // namespace Cmd
} // namespace Marl
