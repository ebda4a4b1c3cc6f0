// SPDX-License-Identifier: BSD-3-Clause
// The end of a column range in 64 bits: a start and a length that each fit in 32 bits may sum
// past 2^32 - 1, where a 32-bit sum would wrap to a small column.
#ifndef MARL_SRC_COMMAND_COLUMN_RANGE_H
#define MARL_SRC_COMMAND_COLUMN_RANGE_H

#include <cstdint>

namespace Marl {
namespace Cmd {
namespace detail {

// The first column after the length columns from start.
inline std::uint64_t rangeEnd(unsigned start, unsigned length)
{
    return std::uint64_t(start) + length;
}

} // namespace detail
} // namespace Cmd
} // namespace Marl

#endif
