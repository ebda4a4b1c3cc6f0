// SPDX-License-Identifier: BSD-3-Clause
// A process-wide count of the model operations that changed a sequence's residue count.
#ifndef MARL_STANDIN_MODEL_RESIDUE_COUNT_CLOCK_H
#define MARL_STANDIN_MODEL_RESIDUE_COUNT_CLOCK_H

#include <cstdint>

namespace Marl {
namespace detail {

// An alignment whose rows all matched their sequences when the clock read t knows they still
// do while it reads t: only the operations that tick it change a residue count behind an
// alignment's back. So syncLengths skips the check of every row when nothing ticked.
std::uint64_t residueCountClock();
// Ticks the clock; returns the reading before the tick.
std::uint64_t tickResidueCountClock();

} // namespace detail
} // namespace Marl

#endif
