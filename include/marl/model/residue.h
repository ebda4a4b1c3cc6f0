// SPDX-License-Identifier: BSD-3-Clause
// One residue: its code and display attributes, packed into 32 bits. Attributes are interned
// process-wide and a residue keeps only their id, so it takes 4 bytes whatever its attributes.
#ifndef MARL_MODEL_RESIDUE_H
#define MARL_MODEL_RESIDUE_H

#include <boost/shared_ptr.hpp>

#include <cstdint>

namespace Marl {

struct ResidueAttributes {
    unsigned foreground = 0;
    unsigned background = 0;
    unsigned style = 0;
    bool operator==(ResidueAttributes const& other) const;
    bool operator!=(ResidueAttributes const& other) const { return !(*this == other); }
};

class Residue {
public:
    // Distinct attribute sets the process can hold, the default one included: the id takes the
    // 24 bits the code leaves.
    static const unsigned kMaxAttributeSets = 1u << 24;

    explicit Residue(char code = '\0') : bits_(static_cast<unsigned char>(code)) {}
    char getCode() const { return static_cast<char>(bits_ & kCodeMask); }
    void setCode(char code) { bits_ = (bits_ & ~kCodeMask) | static_cast<unsigned char>(code); }
    // A new copy of the attributes, never null; a default object when the residue has none.
    boost::shared_ptr<ResidueAttributes> getAttributes() const;
    // Stores a copy of attributes. O(log a) in the number of distinct attributes in use. Throws
    // std::length_error, leaving the residue as it was, when attributes would be distinct set
    // number kMaxAttributeSets + 1 of the process.
    void setAttributes(ResidueAttributes const& attributes);
    // Same code and same attributes.
    bool operator==(Residue const& other) const { return bits_ == other.bits_; }
    bool operator!=(Residue const& other) const { return !(*this == other); }

private:
    static const std::uint32_t kCodeMask = 0xFFu;
    // The code in the low 8 bits, the attribute id (0 = default) in the high 24.
    std::uint32_t bits_;
};

} // namespace Marl

#endif
