// SPDX-License-Identifier: BSD-3-Clause
// Whether the molecules of two alignments may be merged.
#ifndef MARL_SRC_ALIGNMENT_MOLECULE_COMPATIBILITY_H
#define MARL_SRC_ALIGNMENT_MOLECULE_COMPATIBILITY_H

#include <marl/model/types.h>

namespace Marl {
namespace Cmd {
namespace detail {

// Any two nucleic types (DNA, RNA or both) go together, protein only with protein, and a type
// that carries no kind with nothing.
inline bool moleculesCompatible(MoleculeType a, MoleculeType b)
{
    auto isNucleic = [](MoleculeType m) { return (m & kMoleculeNucleic) != 0 && (m & kMoleculeProtein) == 0; };
    return (isNucleic(a) && isNucleic(b)) || (a == kMoleculeProtein && b == kMoleculeProtein);
}

} // namespace detail
} // namespace Cmd
} // namespace Marl

#endif
