// SPDX-License-Identifier: BSD-3-Clause
// Features with their locations, literature references and named annotations of a sequence.
#ifndef MARL_MODEL_FEATURE_H
#define MARL_MODEL_FEATURE_H

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Marl {

class Location {
public:
    // complement: on the minus strand. between: the site lies just before residue start (a
    // chain break is such a site).
    struct Segment {
        unsigned start, end;
        bool complement;
        bool between;
        bool operator==(Segment const& other) const
        {
            return start == other.start && end == other.end && complement == other.complement &&
                   between == other.between;
        }
    };

    Location() {}
    // One segment {min, max, false, false}.
    Location(unsigned start, unsigned end, std::string const& seqRef);
    std::size_t size() const { return segments_.size(); }
    bool empty() const { return segments_.empty(); }
    void push_back(Segment const& segment) { segments_.push_back(segment); }
    // Checked access: std::out_of_range past the end.
    Segment& operator[](std::size_t index);
    Segment const& operator[](std::size_t index) const;
    // The smallest start and the largest end; 0 when empty. O(segments).
    unsigned getStart() const;
    unsigned getEnd() const;
    // The sequence the location refers to; "" means the feature's own sequence.
    std::string const& getSeqRef() const { return seqRef_; }
    bool operator==(Location const& other) const
    {
        return segments_ == other.segments_ && seqRef_ == other.seqRef_;
    }

private:
    std::vector<Segment> segments_;
    std::string seqRef_;
};

class Feature {
public:
    explicit Feature(std::string const& key = std::string());
    Feature(Feature const& other);              // same contents, new id
    Feature& operator=(Feature const& other);   // contents only; the id stays
    virtual ~Feature();

    // Same contents under a new id; the caller owns the copy.
    virtual Feature* clone() const;
    // Exchanges key, location and qualifiers; the ids too when swapIds.
    virtual void swap(Feature& other, bool swapIds);

    unsigned getId() const { return id_; }
    std::string const& getKey() const { return key_; }
    void setKey(std::string const& key) { key_ = key; }
    Location const& getLocation() const { return location_; }
    void setLocation(Location const& location) { location_ = location; }
    unsigned getStart() const { return location_.getStart(); }
    unsigned getEnd() const { return location_.getEnd(); }

    std::vector<std::pair<std::string, std::string> > qualifiers;

    // A new feature: a's key, a's qualifiers then those (name and value) of b's that a lacks,
    // a's segments then b's. With one argument null, a clone of the other; with both null, null.
    static boost::shared_ptr<Feature> join(boost::shared_ptr<Feature> const& a, boost::shared_ptr<Feature> const& b);
    // One new feature per segment, each with f's key and qualifiers; [] for null or an empty
    // location.
    static std::vector<boost::shared_ptr<Feature> > split(boost::shared_ptr<Feature> const& f);

private:
    unsigned id_;
    std::string key_;
    Location location_;
};

class Reference {
public:
    std::string title, authors, journal;
    unsigned pubmedId = 0;
    // Exchanges all fields.
    void swap(Reference& other);
};

class Annotation {
public:
    Annotation(std::string const& name, std::string const& value) : value(value), name_(name) {}
    std::string const& getName() const { return name_; }
    std::string value;

private:
    std::string name_;
};

} // namespace Marl

#endif
