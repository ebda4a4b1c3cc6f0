// One residue: its code and display attributes. Attributes are interned process-wide, so a
// residue takes 8 bytes whatever its attributes.
#ifndef MARL_MODEL_RESIDUE_H
#define MARL_MODEL_RESIDUE_H

#include <boost/shared_ptr.hpp>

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
    explicit Residue(char code = '\0') : code_(code) {}
    char getCode() const { return code_; }
    void setCode(char code) { code_ = code; }
    // A new copy of the attributes, never null; a default object when the residue has none.
    boost::shared_ptr<ResidueAttributes> getAttributes() const;
    // Stores a copy of attributes. O(log a) in the number of distinct attributes in use.
    void setAttributes(ResidueAttributes const& attributes);
    // Same code and same attributes.
    bool operator==(Residue const& other) const { return code_ == other.code_ && attributeId_ == other.attributeId_; }
    bool operator!=(Residue const& other) const { return !(*this == other); }

private:
    char code_;
    unsigned attributeId_ = 0;   // 0 = default attributes
};

} // namespace Marl

#endif
