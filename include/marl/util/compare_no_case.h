// SPDX-License-Identifier: BSD-3-Clause
// Case-insensitive string comparison of the utility library.
#ifndef MARL_UTIL_COMPARE_NO_CASE_H
#define MARL_UTIL_COMPARE_NO_CASE_H

#include <string>

namespace Brisk {

// Compares at most n bytes of a and b with ASCII case folding (npos: all) and returns <0, 0 or
// >0. A string that is a prefix of the other is the lesser. O(n).
int CompareNoCase(std::string const& a, std::string const& b,
                  std::string::size_type n = std::string::npos);

} // namespace Brisk

#endif
