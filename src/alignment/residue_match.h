// SPDX-License-Identifier: BSD-3-Clause
// Residues compared and hashed ignoring ASCII case, as CompareNoCase folds them, so that a source
// row matching a target's residues is found by hash and confirmed by one full comparison.
#ifndef MARL_SRC_ALIGNMENT_RESIDUE_MATCH_H
#define MARL_SRC_ALIGNMENT_RESIDUE_MATCH_H

#include <marl/model/sequence.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Marl {
namespace Cmd {
namespace detail {

inline char foldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::uint64_t mix(std::uint64_t hash, std::uint64_t value)
{
    hash = (hash ^ value) * 0x9e3779b97f4a7c15ull;
    return hash ^ (hash >> 29);
}

// A hash of the residues that ignores case, eight residues to one mixing step. Setting bit 5
// folds a letter's case; for other bytes it merely joins a few into one hash value, which the
// full comparison that follows every hash match tells apart.
inline std::uint64_t residueHash(Sequence const& sequence)
{
    std::vector<Residue> const& residues = sequence.residues;
    std::uint64_t hash = 0x13198a2e03707344ull;
    std::size_t i = 0;
    for (; i + 8 <= residues.size(); i += 8) {
        std::uint64_t word = 0;
        for (std::size_t k = 0; k < 8; ++k)
            word |= std::uint64_t(static_cast<unsigned char>(residues[i + k].getCode()) | 0x20u) << (8 * k);
        hash = mix(hash, word);
    }
    for (; i < residues.size(); ++i)
        hash = mix(hash, static_cast<unsigned char>(residues[i].getCode()) | 0x20u);
    return hash;
}

// The residues compare exactly in blocks with no exit inside a block, which runs vectorised, and
// only a block that differs is compared again ignoring case: every matched row pays the whole
// comparison of its match.
inline bool sameResiduesIgnoringCase(Sequence const& a, Sequence const& b)
{
    std::vector<Residue> const& x = a.residues;
    std::vector<Residue> const& y = b.residues;
    if (x.size() != y.size())
        return false;
    std::size_t const kBlock = 256;
    for (std::size_t first = 0; first < x.size(); first += kBlock) {
        std::size_t const end = std::min(x.size(), first + kBlock);
        unsigned differing = 0;
        for (std::size_t i = first; i < end; ++i)
            differing |= unsigned(static_cast<unsigned char>(x[i].getCode())) ^
                         unsigned(static_cast<unsigned char>(y[i].getCode()));
        if (differing == 0)
            continue;
        for (std::size_t i = first; i < end; ++i)
            if (foldCase(x[i].getCode()) != foldCase(y[i].getCode()))
                return false;
    }
    return true;
}

} // namespace detail
} // namespace Cmd
} // namespace Marl

#endif
