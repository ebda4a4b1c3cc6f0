// SPDX-License-Identifier: BSD-3-Clause
#include <marl/util/compare_no_case.h>

#include <algorithm>

namespace Brisk {

namespace {
unsigned char foldCase(char c)
{
    unsigned char const byte = static_cast<unsigned char>(c);
    // Only ASCII A to Z are folded; bytes from 0x80 up compare as they are.
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}
} // namespace

// At most n bytes of each string count, so "abc" against "ABD" with n of 2 gives 0.
int CompareNoCase(std::string const& a, std::string const& b, std::string::size_type n)
{
    std::string::size_type const limitA = std::min(a.size(), n);
    std::string::size_type const limitB = std::min(b.size(), n);
    std::string::size_type const common = std::min(limitA, limitB);
    for (std::string::size_type i = 0; i < common; ++i) {
        unsigned char const x = foldCase(a[i]);
        unsigned char const y = foldCase(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When both are equal up to the common length, the shorter limited string orders first.
    if (limitA == limitB)
        return 0;
    return limitA < limitB ? -1 : 1;
}

} // namespace Brisk
