// SPDX-License-Identifier: BSD-3-Clause
// Enumerations, the character class table and small helpers of the sequence model.
#ifndef MARL_MODEL_TYPES_H
#define MARL_MODEL_TYPES_H

#include <string>

namespace Marl {

// Bit flags: a type is nucleic when (type & 3) != 0; 2 is RNA, 4 protein, 0 carries no kind.
enum MoleculeType { kMoleculeNone = 0, kMoleculeDNA = 1, kMoleculeRNA = 2, kMoleculeNucleic = 3, kMoleculeProtein = 4 };
enum StrandType { kStrandNotSet = 0, kStrandSingle = 1, kStrandDouble = 2, kStrandMixed = 3, kStrandOther = 255 };
enum TopologyType { kTopologyNotSet = 0, kTopologyLinear = 1, kTopologyCircular = 2, kTopologyTandem = 3, kTopologyOther = 255 };

// Character classes, indexed by (unsigned char)c. Only '/' carries kChainBreak.
struct CharType {
    enum {
        kLetter = 0x1, kUpper = 0x2, kLower = 0x4, kNucleotide = 0x8, kGap = 0x10,
        kAminoAcid = 0x20, kDigit = 0x40, kSpace = 0x80, kChainBreak = 0x100
    };
    static const unsigned s_cmpTab[256];
};

// True when c is a gap character ('-', '.', '~').
inline bool isGapChar(char c)
{
    return (CharType::s_cmpTab[static_cast<unsigned char>(c)] & CharType::kGap) != 0;
}

// A sequence name made safe: whitespace runs inside become one '_', control bytes go, and
// leading whitespace and '>' and trailing whitespace are stripped. O(n).
std::string cleanName(std::string const& name);

// The feature key of a string id: "chain_break" for 0x11E0000, "" for any other id.
std::string GetSStringFromId(unsigned id);

} // namespace Marl

#endif
