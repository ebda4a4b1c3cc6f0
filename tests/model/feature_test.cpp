// SPDX-License-Identifier: BSD-3-Clause
#include <marl/model/feature.h>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <sstream>

namespace marltest {
namespace {

using namespace Marl;

typedef boost::shared_ptr<Feature> FeaturePtr;

// "key seqRef: 1..2 5..6c^ q=v", the whole contents of a feature.
std::string contents(Feature const& feature)
{
    std::ostringstream out;
    // Prints key, seqRef and a colon, so an empty seqRef gives "CDS :"; then each segment as
    // start..end, with c when complemented and ^ when between; then the qualifiers in stored
    // order.
    out << feature.getKey() << ' ' << feature.getLocation().getSeqRef() << ':';
    for (std::size_t i = 0; i < feature.getLocation().size(); ++i) {
        Location::Segment const& segment = feature.getLocation()[i];
        out << ' ' << segment.start << ".." << segment.end << (segment.complement ? "c" : "")
            << (segment.between ? "^" : "");
    }
    for (auto const& qualifier : feature.qualifiers)
        out << ' ' << qualifier.first << '=' << qualifier.second;
    return out.str();
}

// Segments are {start, end, complement, between}, pushed onto a default Location in the given
// order.
FeaturePtr makeFeature(char const* key, std::vector<Location::Segment> const& segments,
                       std::vector<std::pair<std::string, std::string> > const& qualifiers)
{
    FeaturePtr const feature = boost::make_shared<Feature>(key);
    Location location;
    for (Location::Segment const& segment : segments)
        location.push_back(segment);
    feature->setLocation(location);
    feature->qualifiers = qualifiers;
    return feature;
}

TEST(FeatureJoin, KeepsEveryQualifierTextOfBothFeatures)
{
    FeaturePtr const a = makeFeature("CDS", {{1, 2, false, false}}, {{"gene", "abc"}, {"note", "x"}});
    FeaturePtr const b = makeFeature("exon", {{5, 6, true, false}}, {{"note", "y"}, {"gene", "abc"}, {"note", "x"}});

    // The expected join keeps a's key and puts b's segment after a's. It adds only those of b's
    // qualifiers whose key and value a lacks, so note=y goes in while gene=abc and the repeated
    // note=x do not.
    FeaturePtr const joined = Feature::join(a, b);
    ASSERT_NE(nullptr, joined);
    EXPECT_EQ("CDS : 1..2 5..6c gene=abc note=x note=y", contents(*joined));
    // The joined feature gets a new id.
    EXPECT_NE(a->getId(), joined->getId());
    EXPECT_EQ("CDS : 1..2 gene=abc note=x", contents(*a)) << "the arguments stay as they were";
}

TEST(FeatureJoin, WithANullArgumentClonesTheOther)
{
    FeaturePtr const a = makeFeature("CDS", {{1, 2, false, false}}, {{"gene", "abc"}});
    // A null on either side yields a separate copy of the other feature with equal contents; two
    // nulls yield null.
    for (FeaturePtr const& joined : {Feature::join(a, FeaturePtr()), Feature::join(FeaturePtr(), a)}) {
        ASSERT_NE(nullptr, joined);
        EXPECT_NE(a, joined);
        EXPECT_EQ(contents(*a), contents(*joined));
    }
    EXPECT_EQ(nullptr, Feature::join(FeaturePtr(), FeaturePtr()));
}

TEST(FeatureSplit, GivesOnePartPerSegmentWithItsFlags)
{
    FeaturePtr const f = makeFeature("CDS", {}, {{"product", "p"}});
    // The segment is given as 9, 4 but comes out of split as 4..9; each part keeps the seqRef and
    // every qualifier.
    Location location(9, 4, "other");
    location.push_back(Location::Segment{1, 1, true, true});
    f->setLocation(location);

    std::vector<FeaturePtr> const parts = Feature::split(f);
    ASSERT_EQ(2u, parts.size());
    EXPECT_EQ("CDS other: 4..9 product=p", contents(*parts[0]));
    EXPECT_EQ("CDS other: 1..1c^ product=p", contents(*parts[1]));
    // A feature with no segments, or no feature at all, gives no parts.
    EXPECT_TRUE(Feature::split(boost::make_shared<Feature>("gene")).empty());
    EXPECT_TRUE(Feature::split(FeaturePtr()).empty());
}

TEST(FeatureSwap, ExchangesContentsAndIdsOnlyWhenAsked)
{
    FeaturePtr const a = makeFeature("CDS", {{1, 2, false, false}}, {{"gene", "abc"}});
    FeaturePtr const b = makeFeature("exon", {{5, 6, true, false}}, {});
    unsigned const aId = a->getId();
    unsigned const bId = b->getId();

    // With false, key, location and qualifiers are exchanged but each feature keeps its id.
    a->swap(*b, false);
    EXPECT_EQ("exon : 5..6c", contents(*a));
    EXPECT_EQ("CDS : 1..2 gene=abc", contents(*b));
    EXPECT_EQ(aId, a->getId());

    // With true, the contents are swapped back and the ids are exchanged as well.
    a->swap(*b, true);
    EXPECT_EQ("CDS : 1..2 gene=abc", contents(*a));
    EXPECT_EQ(bId, a->getId());
    EXPECT_EQ(aId, b->getId());
}

} // namespace
} // namespace marltest
