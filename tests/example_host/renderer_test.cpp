#include "alignment_io.h"
#include "renderer.h"

#include <marl/model/feature.h>
#include <marl/model/sequence.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <sstream>

namespace {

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
    auto const alignment = marledit::buildAlignment({{"p1", "", "MKV-LA"}, {"p2", "", "M-KVLA"}, {"p3", "", "MKVLA-"}});
    addChainBreak(*alignment->getSequence(0), 3);
    addChainBreak(*alignment->getSequence(0), 1);
    addChainBreak(*alignment->getSequence(1), 0);
    addChainBreak(*alignment->getSequence(2), 9);   // past the residues: nothing to mark
    std::ostringstream out;
    marledit::renderAlignment(out, *alignment, marledit::RenderStyle::kPlain);
    EXPECT_EQ(out.str(), "      0\n      |....:\n"
                         "p1    MKV-LA\n       /  /\n"
                         "p2    M-KVLA\n      /\n"
                         "p3    MKVLA-\n"
                         "(/ chain break before the residue above)\n");
}

} // namespace
