// SPDX-License-Identifier: BSD-3-Clause
#include <marl/model/types.h>

#include "registry.h"

#include <atomic>

namespace Marl {

namespace {

// The table is built by constant evaluation, so it is ready before any static initializer runs.
constexpr unsigned kUpperLetter = CharType::kLetter | CharType::kUpper;
constexpr unsigned kLowerLetter = CharType::kLetter | CharType::kLower;

// Linear scan of a NUL-terminated set; being constexpr it can run while the table below is built.
constexpr bool isIn(char const* set, unsigned char c)
{
    for (; *set != '\0'; ++set)
        if (static_cast<unsigned char>(*set) == c)
            return true;
    return false;
}

// One byte may gain several bits: 'A' is letter, upper case, nucleotide and amino acid, while 'j'
// is letter, lower case and amino acid only.
constexpr unsigned classify(unsigned char c)
{
    unsigned bits = 0;
    // The folded form is used only for the set lookups, so both cases of a code get the same
    // nucleotide and amino-acid bits.
    unsigned char const upper = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
    if (c >= 'A' && c <= 'Z')
        bits |= kUpperLetter;
    if (c >= 'a' && c <= 'z')
        bits |= kLowerLetter;
    if ((bits & CharType::kLetter) != 0 && isIn("ACGTURYKMSWBDHVN", upper))
        bits |= CharType::kNucleotide;
    if ((bits & CharType::kLetter) != 0 && isIn("ACDEFGHIKLMNPQRSTVWYBZXJUO", upper))
        bits |= CharType::kAminoAcid;
    // '*' counts as an amino acid although it is not a letter.
    if (c == '*')
        bits |= CharType::kAminoAcid;
    if (c == '-' || c == '.' || c == '~')
        bits |= CharType::kGap;
    if (c >= '0' && c <= '9')
        bits |= CharType::kDigit;
    // Space covers ' ' and the controls from tab through carriage return (0x09 to 0x0D).
    if (c == ' ' || (c >= '\t' && c <= '\r'))
        bits |= CharType::kSpace;
    if (c == '/')
        bits |= CharType::kChainBreak;
    return bits;
}

bool isSeparator(unsigned char c) { return (CharType::s_cmpTab[c] & CharType::kSpace) != 0; }
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

} // namespace

// Sixteen classify calls per row and sixteen rows fill all 256 entries, indexed by unsigned byte;
// bytes from 0x80 up match no test and get 0.
#define MARL_CHAR_ROW(base)                                                                        \
    classify(base + 0), classify(base + 1), classify(base + 2), classify(base + 3),                \
    classify(base + 4), classify(base + 5), classify(base + 6), classify(base + 7),                \
    classify(base + 8), classify(base + 9), classify(base + 10), classify(base + 11),              \
    classify(base + 12), classify(base + 13), classify(base + 14), classify(base + 15)

const unsigned CharType::s_cmpTab[256] = {
    MARL_CHAR_ROW(0x00), MARL_CHAR_ROW(0x10), MARL_CHAR_ROW(0x20), MARL_CHAR_ROW(0x30),
    MARL_CHAR_ROW(0x40), MARL_CHAR_ROW(0x50), MARL_CHAR_ROW(0x60), MARL_CHAR_ROW(0x70),
    MARL_CHAR_ROW(0x80), MARL_CHAR_ROW(0x90), MARL_CHAR_ROW(0xA0), MARL_CHAR_ROW(0xB0),
    MARL_CHAR_ROW(0xC0), MARL_CHAR_ROW(0xD0), MARL_CHAR_ROW(0xE0), MARL_CHAR_ROW(0xF0),
};

#undef MARL_CHAR_ROW

// Example: "  >ab  c\t" gives "ab_c": the leading spaces and the first '>' go, the inner run of
// spaces becomes one '_', and the trailing tab is dropped.
std::string cleanName(std::string const& name)
{
    std::string cleaned;
    bool pendingSeparator = false;
    bool started = false;
    for (char const ch : name) {
        unsigned char const c = static_cast<unsigned char>(ch);
        if (isSeparator(c)) {
            // A separator only counts once something has been kept, which drops leading
            // whitespace; a run of separators still yields a single '_'.
            pendingSeparator = started;
            continue;
        }
        // Control bytes are dropped without clearing a pending separator, so "a \x01b" becomes
        // "a_b".
        if (isControl(c))
            continue;
        // Any number of leading '>' are dropped; a '>' after the first kept character stays.
        if (!started && c == '>')
            continue;
        if (pendingSeparator)
            cleaned += '_';
        pendingSeparator = false;
        started = true;
        cleaned += ch;
    }
    return cleaned;
}

std::string GetSStringFromId(unsigned id)
{
    return id == 0x11E0000u ? std::string("chain_break") : std::string();
}

namespace detail {
unsigned nextDescriptor()
{
    // The counter starts at 1 and is atomic, so concurrent callers get distinct values, the first
    // of them being 1.
    static std::atomic<unsigned> counter(1);
    return counter++;
}
} // namespace detail

} // namespace Marl
