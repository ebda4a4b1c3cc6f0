// SPDX-License-Identifier: BSD-3-Clause
#include <marl/util/compare_no_case.h>

#include <gtest/gtest.h>

namespace {

// Reduces any result to -1, 0 or 1, so the cases check only the direction CompareNoCase reports.
int sign(int value) { return (value > 0) - (value < 0); }

TEST(CompareNoCase, FoldsAsciiCaseAndOrdersPrefixesFirst)
{
    struct Case { char const* a; char const* b; std::string::size_type n; int expected; };
    // n bounds the comparison: with n=3, "abcX" against "ABCy" compares "abc" with "ABC" and
    // expects 0, while npos compares whole strings.
    Case const cases[] = {
        {"Standard", "standard", std::string::npos, 0},
        {"abc", "ABD", std::string::npos, -1},
        {"abd", "ABC", std::string::npos, 1},
        {"ab", "abc", std::string::npos, -1},
        {"abc", "ab", std::string::npos, 1},
        {"abcX", "ABCy", 3, 0},
        {"ab", "abc", 2, 0},
        {"", "", std::string::npos, 0},
        {"\xC3\xA9", "\xC3\x89", std::string::npos, 1},   // bytes above 0x7F are not folded
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.expected, sign(Brisk::CompareNoCase(c.a, c.b, c.n))) << c.a << " vs " << c.b << " n=" << c.n;
}

} // namespace
