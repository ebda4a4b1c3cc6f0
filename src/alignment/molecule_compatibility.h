// Whether sequences of two molecule types may meet in one alignment.
#ifndef MARL_SRC_ALIGNMENT_MOLECULE_COMPATIBILITY_H
#define MARL_SRC_ALIGNMENT_MOLECULE_COMPATIBILITY_H

#include <marl/model/types.h>

namespace Marl {
namespace Cmd {
namespace detail {

// Any two nucleic types (DNA, RNA, both) go together, protein only with protein, and a type of
// no kind (0) or of mixed kinds with nothing.
inline bool moleculesCompatible(Marl::MoleculeType a, Marl::MoleculeType b)
{
    auto const isNucleic = [](Marl::MoleculeType m) { return (m & kMoleculeNucleic) != 0 && (m & kMoleculeProtein) == 0; };
    return (isNucleic(a) && isNucleic(b)) || (a == kMoleculeProtein && b == kMoleculeProtein);
}

} // namespace detail
} // namespace Cmd
} // namespace Marl

#endif
