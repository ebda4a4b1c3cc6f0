// SPDX-License-Identifier: BSD-3-Clause
#include "alignment_io.h"
#include "renderer.h"

#include <marl/model/feature.h>
#include <marl/model/sequence.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <sstream>

namespace {

// Renders the whole alignment in the plain style into a string, so each test compares the ruler,
// rows, marker lines and legends in one expectation.
std::string plainView(Marl::Alignment const& alignment)
{
    std::ostringstream out;
    marledit::renderAlignment(out, alignment, marledit::RenderStyle::kPlain);
    return out.str();
}

// Attaches a chain break before residue index: a one-segment location from index to index with the
// between flag set on that segment, which the renderer draws as a '/' under that residue.
void addChainBreak(Marl::Sequence& sequence, unsigned index)
{
    boost::shared_ptr<Marl::Feature> const feature = boost::make_shared<Marl::Feature>("chain_break");
    Marl::Location location(index, index, std::string());
    location[0].between = true;
    feature->setLocation(location);
    sequence.addFeature(feature, true);
}

TEST(Renderer, MarksTheResidueEachChainBreakStandsBefore)
{
    // Residue indices count only letters, so in p1 "MKV-LA" residue 1 is K in column 1 and residue
    // 3 is L in column 4, past the gap; the marker line puts '/' under those two columns.
    auto const alignment = marledit::buildAlignment({{"p1", "", "MKV-LA"}, {"p2", "", "M-KVLA"}, {"p3", "", "MKVLA-"}});
    addChainBreak(*alignment->getSequence(0), 3);
    // Added after the break at 3, yet both marks are drawn on the one marker line under p1.
    addChainBreak(*alignment->getSequence(0), 1);
    addChainBreak(*alignment->getSequence(1), 0);
    addChainBreak(*alignment->getSequence(2), 9);   // past the residues: nothing to mark
    // p3 gets no marker line at all, and the chain-break legend is printed once, after the last
    // row.
    EXPECT_EQ(plainView(*alignment), "      0\n      |....:\n"
                         "p1    MKV-LA\n       /  /\n"
                         "p2    M-KVLA\n      /\n"
                         "p3    MKVLA-\n"
                         "(/ chain break before the residue above)\n");
}

TEST(Renderer, ListsEveryFeatureButChainBreaksUnderItsRowWithItsPlaceInTheTable)
{
    auto const alignment = marledit::buildAlignment({{"p1", "", "MKV-LA"}, {"p2", "", "M-KVLA"}});
    Marl::Sequence& p1 = *alignment->getSequence(0);
    // The chain break holds a place in the feature table but is not listed, and the listed
    // features keep their table numbers, so the list reads [0] and [2] with no renumbering.
    addChainBreak(p1, 1);
    boost::shared_ptr<Marl::Feature> const domain = boost::make_shared<Marl::Feature>("domain");
    Marl::Location location(2, 3, std::string());
    // A second segment of the same feature; the listing joins it to 2-3 with a comma and prints it
    // with a c prefix, which the legend ties to the minus strand.
    location.push_back(Marl::Location::Segment{0, 0, true, false});
    domain->setLocation(location);
    p1.addFeature(domain, true);
    boost::shared_ptr<Marl::Feature> const site = boost::make_shared<Marl::Feature>("site");
    site->setLocation(Marl::Location(4, 4, std::string()));
    p1.addFeature(site, true);
    // p2 has no features and gets no list; the [N] legend is printed here but not in the first
    // test, where only chain breaks exist.
    EXPECT_EQ(plainView(*alignment), "      0\n      |....:\n"
                         "p1    MKV-LA\n       /\n      [0] domain 2-3,c0-0\n      [2] site 4-4\n"
                         "p2    M-KVLA\n"
                         "(/ chain break before the residue above)\n"
                         "([N] feature N of the row above: key and residue ranges, c on the minus strand)\n");
}

} // namespace
