// SPDX-License-Identifier: BSD-3-Clause
#include "support/alignment_target.h"
#include "support/command_contract.h"
#include "support/typed_rows.h"

#include <marl/blocks/chain_break_commands.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include <memory>
#include <sstream>

namespace marltest {
namespace {

using Marl::Cmd::AlignCopyChainBreaks;
using Marl::Cmd::AlignDeleteChainBreaks;
typedef boost::shared_ptr<Marl::Feature> FeaturePtr;

// The alignment's state followed by every member's record.
class RecordsTarget : public AlignmentTarget {
public:
    // Keeps only a weak_ptr to the alignment; once it is gone, state and contents fall back to the
    // base text.
    explicit RecordsTarget(boost::shared_ptr<Marl::Alignment> const& alignment)
        : AlignmentTarget(alignment), watched_(alignment)
    {
    }
    // state and contents differ only in the Identity passed to sequenceState for each member.
    std::string state() const override { return withRecords(Identity::kObjects); }
    std::string contents() const override { return withRecords(Identity::kContents); }

private:
    std::string withRecords(Identity identity) const
    {
        std::string text = AlignmentTarget::state();
        if (boost::shared_ptr<Marl::Alignment> const alignment = watched_.lock())
            for (unsigned row = 0; row < alignment->size(); ++row)
                text += "\n" + sequenceState(*alignment->getSequence(row), identity);
        return text;
    }

    boost::weak_ptr<Marl::Alignment> watched_;
};

// A chain break before residue index, marked as that site or not, with a qualifier to show that
// copies keep them.
void addBreak(Marl::Sequence& sequence, unsigned index, bool between = true)
{
    FeaturePtr const feature = boost::make_shared<Marl::Feature>("chain_break");
    // A single-position location at index; between is set on its first part.
    Marl::Location location(index, index, std::string());
    location[0].between = between;
    feature->setLocation(location);
    // The note "b<index>" shows in featuresOf which source break a copy came from.
    feature->qualifiers.emplace_back("note", "b" + std::to_string(index));
    sequence.addFeature(feature, true);
}

// "2^{b2} site:0..1" for the features of the row in table order: the key unless it is a chain
// break, the location, '^' for a site before its start, and the qualifier values.
std::string featuresOf(Marl::Alignment const& alignment, unsigned row)
{
    std::ostringstream out;
    for (FeaturePtr const& feature : alignment.getSequence(row)->features()) {
        // The stream position is zero only before the first feature, so every later feature gets a
        // leading space.
        out << (out.tellp() > 0 ? " " : "") << (feature->getKey() == "chain_break" ? "" : feature->getKey() + ":")
            << feature->getStart();
        if (feature->getEnd() != feature->getStart())
            out << ".." << feature->getEnd();
        if (feature->getLocation()[0].between)
            out << '^';
        for (auto const& qualifier : feature->qualifiers)
            out << '{' << qualifier.second << '}';
    }
    return out.str();
}

// Two protein rows, a break before residue 2 of the first, and the first row selected.
std::unique_ptr<ContractTarget> breakTarget()
{
    // Row 0 is "MKVLA" with a break before its residue 2; the selection covers all five columns of
    // row 0.
    boost::shared_ptr<Marl::Alignment> const alignment = makeTypedAlignment({"P:MKVLA", "P:M-KVL"});
    addBreak(*alignment->getSequence(0), 2);
    alignment->addSelection(0, 5, 0, true, boost::any());
    return std::unique_ptr<ContractTarget>(new RecordsTarget(alignment));
}

INSTANTIATE_TEST_SUITE_P(
    ChainBreaks, CommandContract,
    testing::Values(contractCase<AlignCopyChainBreaks>(
                        "Copy Chain Breaks", 2, breakTarget,
                        [](ContractTarget&, unsigned d) { return new AlignCopyChainBreaks(d, 0, 1); }),
                    contractCase<AlignDeleteChainBreaks>(
                        "Delete Chain Breaks", 0, breakTarget,
                        [](ContractTarget&, unsigned d) { return new AlignDeleteChainBreaks(d); })),
    ContractCaseName());

struct CopyCase {
    char const* label;
    char const* source;                              // row 0
    std::vector<std::pair<unsigned, bool> > breaks;  // of row 0: residue index, site before it
    char const* target;                              // row 1
    char const* copied;                              // row 1's features after execute
};

std::ostream& operator<<(std::ostream& out, CopyCase const& c) { return out << c.label; }

class CopyChainBreaks : public testing::TestWithParam<CopyCase> {};

// Residues count from 0 in each row: in "MKVL-A" residue 2, V, sits in column 2, where "M-KVLA"
// has K, its residue 1, so the copy reads "1^{b2}".
TEST_P(CopyChainBreaks, CopiesOntoTheResidueInTheSameColumnAndUndoRemovesThem)
{
    CopyCase const& c = GetParam();
    boost::shared_ptr<Marl::Alignment> const alignment = makeTypedAlignment({c.source, c.target});
    for (auto const& chainBreak : c.breaks)
        addBreak(*alignment->getSequence(0), chainBreak.first, chainBreak.second);
    RecordsTarget target(alignment);
    std::string const before = target.state();
    AlignCopyChainBreaks command(alignment->getDescriptor(), 0, 1);
    AlignmentSignals signals(*alignment);

    ASSERT_TRUE(command.execute());
    EXPECT_EQ(c.copied, featuresOf(*alignment, 1));
    ASSERT_TRUE(command.undo());
    EXPECT_EQ(before, target.state());
    // Execute and undo each notify once.
    EXPECT_EQ(2, signals.alignmentChanged());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyChainBreaks,
    testing::Values(
        CopyCase{"same_column_keeps_the_site_flag", "P:MKVL-A", {{2, true}}, "P:M-KVLA", "1^{b2}"},
        CopyCase{"a_break_without_the_flag_stays_so", "P:MKVL-A", {{2, false}}, "P:M-KVLA", "1{b2}"},
        CopyCase{"several_in_order", "P:MKVLAG", {{2, true}, {4, true}}, "P:MKVLAG", "2^{b2} 4^{b4}"},
        CopyCase{"onto_a_target_gap_nothing", "P:MKVLA", {{1, true}}, "P:M-KVL", ""},
        CopyCase{"onto_the_first_residue_nothing", "P:MKVLA", {{1, true}}, "P:-MKVL", ""},
        CopyCase{"past_the_source_residues_nothing", "P:MKV", {{7, true}}, "P:MKV", ""},
        CopyCase{"no_breaks_still_executes", "P:MKVLA", {}, "P:MKVLA", ""}));

TEST(AlignCopyChainBreaks, RefusesRowsOutOfRangeOrExcluded)
{
    struct Case {
        unsigned source, target;
    };
    // Row 2 is excluded.
    for (Case const c : {Case{0, 3}, Case{3, 0}, Case{2, 0}, Case{0, 2}}) {
        boost::shared_ptr<Marl::Alignment> const alignment = makeTypedAlignment({"P:MKVLA", "P:MKVLA", "P:MKVLA"});
        alignment->getSequence(2)->excluded = true;
        // Every row has a break, so any partial copy would change the snapshot.
        for (unsigned row = 0; row < 3; ++row)
            addBreak(*alignment->getSequence(row), 2);
        RecordsTarget target(alignment);
        std::string const before = target.state();
        AlignCopyChainBreaks command(alignment->getDescriptor(), c.source, c.target);
        EXPECT_FALSE(command.execute()) << c.source << " to " << c.target;
        EXPECT_TRUE(command.canExecute());
        EXPECT_EQ(before, target.state());
    }
}

TEST(AlignCopyChainBreaks, RedoPutsBackTheCopiesOfTheFirstExecute)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeTypedAlignment({"P:MKVLAG", "P:MKVLAG"});
    addBreak(*alignment->getSequence(0), 2);
    addBreak(*alignment->getSequence(0), 4);
    RecordsTarget target(alignment);
    AlignCopyChainBreaks command(alignment->getDescriptor(), 0, 1);
    ASSERT_TRUE(command.execute());
    std::vector<FeaturePtr> const copies = alignment->getSequence(1)->features();
    std::string const executed = target.state();

    ASSERT_TRUE(command.undo());
    ASSERT_TRUE(command.execute());
    // Redo puts back the very feature objects of the first execute; vector equality here compares
    // the shared pointers themselves.
    EXPECT_EQ(copies, alignment->getSequence(1)->features());
    EXPECT_EQ(executed, target.state());
}

TEST(AlignCopyChainBreaks, UndoRefusesWhenTheTargetRowIsGone)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeTypedAlignment({"P:MKVLA", "P:MKVLA"});
    addBreak(*alignment->getSequence(0), 2);
    AlignCopyChainBreaks command(alignment->getDescriptor(), 0, 1);
    ASSERT_TRUE(command.execute());
    // The target row leaves from outside the command, so undo returns false while canUndo stays
    // true.
    alignment->erase(1, 1);
    EXPECT_FALSE(command.undo());
    EXPECT_TRUE(command.canUndo());
}

TEST(AlignDeleteChainBreaks, RemovesTheSelectedBreaksOfProteinRowsAndUndoPutsTheTablesBack)
{
    boost::shared_ptr<Marl::Alignment> const alignment =
        makeTypedAlignment({"P:MKVLAG", "P:MKVLAG", "P:MKVLAG", "X:ACGTAC", "D:ACGTAC"});
    Marl::Sequence& first = *alignment->getSequence(0);
    // Two adjacent breaks, one outside the selection, and a feature out of sorted order.
    addBreak(first, 1);
    addBreak(first, 2);
    addBreak(first, 5);
    FeaturePtr const site = boost::make_shared<Marl::Feature>("site");
    site->setLocation(Marl::Location(0, 1, std::string()));
    // Added with false, unlike the breaks, which leaves the site after them in table order; undo
    // must restore that order exactly.
    first.addFeature(site, false);
    // Chain breaks of a linked structure, of an excluded row and of a nucleotide row stay.
    boost::static_pointer_cast<Marl::AASequence>(alignment->getSequence(1))->structureId = 7;
    for (unsigned row = 1; row < 5; ++row)
        addBreak(*alignment->getSequence(row), 2);
    alignment->getSequence(2)->excluded = true;
    for (unsigned row = 0; row < 5; ++row)
        alignment->addSelection(0, 4, row, true, boost::any());
    RecordsTarget target(alignment);
    std::string const before = target.state();

    AlignDeleteChainBreaks command(alignment->getDescriptor());
    // A selection added after construction; undo must put back the selection found at
    // construction.
    alignment->addSelection(5, 1, 4, true, boost::any());
    AlignmentSignals signals(*alignment);
    ASSERT_TRUE(command.execute());
    // Only row 0's breaks at 1 and 2 go, since they lie inside the selection and the row is
    // protein, not excluded, and has no structure id; every other row keeps its break.
    std::vector<std::string> const expected = {"5^{b5} site:0..1", "2^{b2}", "2^{b2}", "2^{b2}", "2^{b2}"};
    for (unsigned row = 0; row < 5; ++row)
        EXPECT_EQ(expected[row], featuresOf(*alignment, row)) << "row " << row;

    ASSERT_TRUE(command.undo());
    EXPECT_EQ(before, target.state()) << "tables in their order, and the selection construction found";
    EXPECT_EQ(2, signals.alignmentChanged());
}

} // namespace
} // namespace marltest
