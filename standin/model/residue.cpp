// SPDX-License-Identifier: BSD-3-Clause
#include <marl/model/residue.h>

#include "attribute_table.h"

#include <boost/make_shared.hpp>

namespace Marl {

namespace {

// One table serves every Residue, holding at most kMaxAttributeSets distinct sets.
detail::AttributeTable& attributeTable()
{
    static detail::AttributeTable* const table =
        new detail::AttributeTable(Residue::kMaxAttributeSets);   // outlives static destruction
    return *table;
}

// The bits from kIdShift up hold the attribute id; kCodeMask keeps the bits below.
const unsigned kIdShift = 8;

} // namespace

const unsigned Residue::kMaxAttributeSets;
const std::uint32_t Residue::kCodeMask;

bool ResidueAttributes::operator==(ResidueAttributes const& other) const
{
    return foreground == other.foreground && background == other.background && style == other.style;
}

boost::shared_ptr<ResidueAttributes> Residue::getAttributes() const
{
    unsigned const id = bits_ >> kIdShift;
    // Id 0 marks a residue never given attributes, so it gets the defaults.
    if (id == 0)
        return boost::make_shared<ResidueAttributes>();
    // Each call returns a fresh copy, so editing it leaves the table unchanged.
    return boost::make_shared<ResidueAttributes>(attributeTable().get(id));
}

void Residue::setAttributes(ResidueAttributes const& attributes)
{
    std::uint32_t const id = attributeTable().intern(attributes);
    // Keeps the code bits and replaces the id; id 3, for example, stores 3 << 8 = 768.
    bits_ = (bits_ & kCodeMask) | (id << kIdShift);
}

} // namespace Marl
