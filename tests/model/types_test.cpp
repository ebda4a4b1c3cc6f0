// SPDX-License-Identifier: BSD-3-Clause
#include <marl/model/types.h>

#include <gtest/gtest.h>

namespace {

using Marl::CharType;

// Leading whitespace and '>' are stripped repeatedly ("> >name" becomes "name"), while a '>'
// inside the name is kept. Each run of whitespace, including CR and LF, becomes one underscore,
// trailing separators go, and control bytes such as 0x01 and 0x7F are dropped.
TEST(CleanName, SeparatorsBecomeOneUnderscoreAndEdgesAreStripped)
{
    struct Case { std::string raw, cleaned; };
    Case const cases[] = {
        {"  >my  seq\t1 ", "my_seq_1"},
        {"  ", ""},
        {">", ""},
        {"> >name", "name"},
        {"a>b", "a>b"},
        {std::string("a\x01" "b\x7f" "c", 5), "abc"},
        {"line\nbreak\r\n", "line_break"},
        {"plain", "plain"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.cleaned, Marl::cleanName(c.raw)) << '"' << c.raw << '"';
}

TEST(GetSStringFromId, OnlyTheChainBreakIdHasAKey)
{
    // Only this exact id has a key; the next value and zero both give an empty string.
    EXPECT_EQ("chain_break", Marl::GetSStringFromId(0x11E0000));
    EXPECT_EQ("", Marl::GetSStringFromId(0x11E0001));
    EXPECT_EQ("", Marl::GetSStringFromId(0));
}

TEST(CharTable, ClassesOfRepresentativeBytes)
{
    // Indexes through unsigned char so that bytes above 0x7F do not become negative indexes.
    auto bits = [](char c) { return CharType::s_cmpTab[static_cast<unsigned char>(c)]; };
    EXPECT_EQ(unsigned(CharType::kLetter | CharType::kUpper | CharType::kNucleotide | CharType::kAminoAcid), bits('A'));
    EXPECT_EQ(unsigned(CharType::kLetter | CharType::kLower | CharType::kAminoAcid), bits('e'));
    EXPECT_EQ(unsigned(CharType::kLetter | CharType::kUpper | CharType::kNucleotide | CharType::kAminoAcid), bits('U'));
    // The amino-acid bit is masked off because the test leaves it open for 'Z'.
    EXPECT_EQ(unsigned(CharType::kLetter | CharType::kUpper), bits('Z') & ~unsigned(CharType::kAminoAcid));
    EXPECT_EQ(unsigned(CharType::kAminoAcid), bits('*'));
    EXPECT_EQ(unsigned(CharType::kDigit), bits('7'));
    EXPECT_EQ(unsigned(CharType::kSpace), bits('\v'));
    EXPECT_EQ(unsigned(CharType::kChainBreak), bits('/'));
    // A byte above 0x7F such as 0xE9 belongs to no class.
    EXPECT_EQ(0u, bits('\xE9'));
    for (char gap : {'-', '.', '~'})
        EXPECT_EQ(unsigned(CharType::kGap), bits(gap)) << gap;
    // Scans all 256 entries to show that '/' is the only byte with the chain-break bit.
    for (unsigned c = 0; c < 256; ++c) {
        if (c != '/') {
            EXPECT_EQ(0u, CharType::s_cmpTab[c] & CharType::kChainBreak) << c;
        }
    }
}

} // namespace
