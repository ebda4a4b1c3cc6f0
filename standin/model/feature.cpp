// SPDX-License-Identifier: BSD-3-Clause
#include <marl/model/feature.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace Marl {

namespace {
unsigned nextFeatureId()
{
    static std::atomic<unsigned> counter(1);
    // Ids start at 1, and the atomic increment gives concurrent constructions distinct ids.
    return counter++;
}
} // namespace

Location::Location(unsigned start, unsigned end, std::string const& seqRef) : seqRef_(seqRef)
{
    // Reversed bounds are swapped: (9, 4) gives a segment covering 4..9.
    segments_.push_back(Segment{std::min(start, end), std::max(start, end), false, false});
}

Location::Segment& Location::operator[](std::size_t index)
{
    // at() throws std::out_of_range for a bad index.
    return segments_.at(index);
}

Location::Segment const& Location::operator[](std::size_t index) const
{
    return segments_.at(index);
}

unsigned Location::getStart() const
{
    // The smallest start across segments, or 0 with no segments. getEnd likewise returns 0 for an
    // empty location.
    if (segments_.empty())
        return 0;
    unsigned start = segments_.front().start;
    for (Segment const& segment : segments_)
        start = std::min(start, segment.start);
    return start;
}

unsigned Location::getEnd() const
{
    unsigned end = 0;
    for (Segment const& segment : segments_)
        end = std::max(end, segment.end);
    return end;
}

Feature::Feature(std::string const& key) : id_(nextFeatureId()), key_(key) {}

// A copy takes a fresh id instead of the original's, so each Feature object holds its own id.
Feature::Feature(Feature const& other)
    : qualifiers(other.qualifiers), id_(nextFeatureId()), key_(other.key_), location_(other.location_)
{
}

// Assignment copies the contents but keeps this feature's id.
Feature& Feature::operator=(Feature const& other)
{
    qualifiers = other.qualifiers;
    key_ = other.key_;
    location_ = other.location_;
    return *this;
}

Feature::~Feature() {}

Feature* Feature::clone() const
{
    return new Feature(*this);
}

void Feature::swap(Feature& other, bool swapIds)
{
    std::swap(key_, other.key_);
    std::swap(location_, other.location_);
    std::swap(qualifiers, other.qualifiers);
    // Ids are exchanged only when swapIds is set; otherwise each object keeps its own id.
    if (swapIds)
        std::swap(id_, other.id_);
}

boost::shared_ptr<Feature> Feature::join(boost::shared_ptr<Feature> const& a, boost::shared_ptr<Feature> const& b)
{
    // With one side null, the result is a clone of the other, which has a fresh id.
    if (a == nullptr && b == nullptr)
        return boost::shared_ptr<Feature>();
    if (a == nullptr || b == nullptr)
        return boost::shared_ptr<Feature>((a != nullptr ? a : b)->clone());
    // The result is a clone of a, so it has a fresh id and keeps a's key and a's sequence
    // reference.
    boost::shared_ptr<Feature> const joined(a->clone());
    // A qualifier is a name with its value: b's /note="y" is kept beside a's /note="x".
    for (std::pair<std::string, std::string> const& qualifier : b->qualifiers)
        if (std::find(a->qualifiers.begin(), a->qualifiers.end(), qualifier) == a->qualifiers.end())
            joined->qualifiers.push_back(qualifier);
    Location location = a->getLocation();
    // b's segments are appended after a's in their own order.
    for (std::size_t i = 0; i < b->getLocation().size(); ++i)
        location.push_back(b->getLocation()[i]);
    joined->setLocation(location);
    return joined;
}

std::vector<boost::shared_ptr<Feature> > Feature::split(boost::shared_ptr<Feature> const& f)
{
    std::vector<boost::shared_ptr<Feature> > parts;
    if (f == nullptr)
        return parts;
    Location const& location = f->getLocation();
    for (std::size_t i = 0; i < location.size(); ++i) {
        // Each part is a new feature with a fresh id and the original's key and qualifiers.
        boost::shared_ptr<Feature> const part = boost::make_shared<Feature>(f->getKey());
        part->qualifiers = f->qualifiers;
        Location single(location[i].start, location[i].end, location.getSeqRef());
        // Copies the whole segment, including the two flags the constructor sets to false.
        single[0] = location[i];
        part->setLocation(single);
        parts.push_back(part);
    }
    return parts;
}

void Reference::swap(Reference& other)
{
    // Swaps the four reference fields.
    std::swap(title, other.title);
    std::swap(authors, other.authors);
    std::swap(journal, other.journal);
    std::swap(pubmedId, other.pubmedId);
}

} // namespace Marl
