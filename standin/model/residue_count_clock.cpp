// SPDX-License-Identifier: BSD-3-Clause
#include "residue_count_clock.h"

#include <atomic>

namespace Marl {
namespace detail {
namespace {

std::atomic<std::uint64_t>& clock()
{
    static std::atomic<std::uint64_t> ticks(0);
    return ticks;
}

} // namespace

std::uint64_t residueCountClock()
{
    return clock().load(std::memory_order_relaxed);
}

std::uint64_t tickResidueCountClock()
{
    // Relaxed order suffices because the clock orders no other memory; only its count is compared.
    return clock().fetch_add(1, std::memory_order_relaxed);
}

} // namespace detail
} // namespace Marl
