// SPDX-License-Identifier: BSD-3-Clause
#include "support/command_contract.h"
#include "support/sequence_target.h"

#include <marl/sequence/feature_commands.h>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>

namespace marltest {
namespace {

using namespace Marl;
using Marl::Cmd::AddFeature;
using Marl::Cmd::ChangeFeature;
using Marl::Cmd::JoinFeatures;
using Marl::Cmd::RemoveFeature;
using Marl::Cmd::RemoveFeatures;
using Marl::Cmd::SplitFeature;

typedef boost::shared_ptr<Feature> FeaturePtr;
// A feature table in its order, compared by pointer, so equality means the same objects.
typedef std::vector<FeaturePtr> Features;

// Builds a feature with one location segment from start to end and, optionally, one qualifier as a
// key and value pair.
FeaturePtr makeFeature(char const* key, unsigned start, unsigned end, char const* qualifier = nullptr,
                       char const* value = nullptr)
{
    FeaturePtr const feature = boost::make_shared<Feature>(key);
    feature->setLocation(Location(start, end, ""));
    if (qualifier != nullptr)
        feature->qualifiers.emplace_back(qualifier, value);
    return feature;
}

// The record's table holds gene, CDS and misc_feature in that order.
FeaturePtr tableEntry(ContractTarget& target, std::size_t index) { return targetSequence(target).features()[index]; }

// Add puts in a repeat_region at 2..3, Change gives the CDS new bounds 3..6 and product p2, Join
// merges the CDS and misc_feature, and Split breaks up the CDS.
INSTANTIATE_TEST_SUITE_P(
    Feature, CommandContract,
    testing::Values(
        contractCase<AddFeature>("Add Feature", 0, recordTarget, [](ContractTarget&, unsigned d) { return new AddFeature(d, makeFeature("repeat_region", 2, 3)); }),
        contractCase<RemoveFeature>("Remove Feature", 0, recordTarget, [](ContractTarget& t, unsigned d) { return new RemoveFeature(d, tableEntry(t, 2)); }),
        contractCase<RemoveFeatures>("Remove Features", 0, recordTarget, [](ContractTarget& t, unsigned d) { return new RemoveFeatures(d, {tableEntry(t, 0), tableEntry(t, 2)}); }),
        contractCase<ChangeFeature>("Change Feature", 0, recordTarget, [](ContractTarget& t, unsigned d) { return new ChangeFeature(d, tableEntry(t, 1), makeFeature("CDS", 3, 6, "product", "p2")); }),
        contractCase<JoinFeatures>("Join Features", 0, recordTarget, [](ContractTarget& t, unsigned d) { return new JoinFeatures(d, {tableEntry(t, 1), tableEntry(t, 2)}); }),
        contractCase<SplitFeature>("Split Feature", 0, recordTarget, [](ContractTarget& t, unsigned d) { return new SplitFeature(d, tableEntry(t, 1)); })));

// One command on a fresh record: whether execute and undo go through, which signals each
// fires, and that a refused execute leaves the record as it was.
struct FeatureCase {
    char const* label;
    // Builds the command against the fresh record the test makes.
    std::function<Command*(Sequence&)> makeCommand;
    bool executes;
    // What SequenceSignals::fired reports after execute, for example "sequence=1" or "feature=1",
    // and empty when nothing fired.
    char const* firedOnExecute;
    char const* firedOnUndo;
};

std::ostream& operator<<(std::ostream& out, FeatureCase const& c) { return out << c.label; }

class FeatureCommand : public testing::TestWithParam<FeatureCase> {};

TEST_P(FeatureCommand, ExecutesUndoesAndNotifiesAsRequired)
{
    FeatureCase const& c = GetParam();
    boost::shared_ptr<Sequence> const sequence = makeRecordSequence();
    std::unique_ptr<Command> command(c.makeCommand(*sequence));
    std::string const before = sequenceState(*sequence);

    // Created after the command and the snapshot, so only what execute fires is counted.
    std::unique_ptr<SequenceSignals> signals(new SequenceSignals(*sequence));
    EXPECT_EQ(c.executes, command->execute());
    EXPECT_EQ(c.firedOnExecute, signals->fired());
    // A refused execute must leave the record as it was and the command still able to execute;
    // there is nothing to undo.
    if (!c.executes) {
        EXPECT_EQ(before, sequenceState(*sequence));
        EXPECT_TRUE(command->canExecute());
        return;
    }
    // A successful execute must change something the snapshot shows.
    EXPECT_NE(before, sequenceState(*sequence));

    // Fresh signals, so that undo is counted alone.
    signals.reset(new SequenceSignals(*sequence));
    EXPECT_TRUE(command->undo());
    EXPECT_EQ(c.firedOnUndo, signals->fired());
    EXPECT_EQ(before, sequenceState(*sequence));
}

FeaturePtr entry(Sequence& sequence, std::size_t index) { return sequence.features()[index]; }
// Same contents as the record's gene entry (gene at 0..7, gene=abc) but a different object, so the
// cases using it show that commands match features by identity.
FeaturePtr foreign() { return makeFeature("gene", 0, 7, "gene", "abc"); }

// Add fires "sequence=1" both ways and change fires "feature=1"; remove, join and split fire
// nothing either way. Null or foreign features, an empty list, or a join of one feature are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeatureCommand,
    testing::Values(
        FeatureCase{"add", [](Sequence& s) { return new AddFeature(s.getDescriptor(), makeFeature("repeat_region", 2, 3)); }, true, "sequence=1", "sequence=1"},
        FeatureCase{"add_null", [](Sequence& s) { return new AddFeature(s.getDescriptor(), FeaturePtr()); }, false, "", ""},
        FeatureCase{"remove", [](Sequence& s) { return new RemoveFeature(s.getDescriptor(), entry(s, 0)); }, true, "", ""},
        FeatureCase{"remove_null", [](Sequence& s) { return new RemoveFeature(s.getDescriptor(), FeaturePtr()); }, false, "", ""},
        FeatureCase{"remove_foreign_equal_contents", [](Sequence& s) { return new RemoveFeature(s.getDescriptor(), foreign()); }, false, "", ""},
        FeatureCase{"remove_several", [](Sequence& s) { return new RemoveFeatures(s.getDescriptor(), {entry(s, 2), entry(s, 0)}); }, true, "", ""},
        FeatureCase{"remove_several_empty", [](Sequence& s) { return new RemoveFeatures(s.getDescriptor(), Features()); }, false, "", ""},
        FeatureCase{"remove_several_all_foreign", [](Sequence& s) { return new RemoveFeatures(s.getDescriptor(), {foreign(), FeaturePtr()}); }, false, "", ""},
        FeatureCase{"change", [](Sequence& s) { return new ChangeFeature(s.getDescriptor(), entry(s, 1), makeFeature("CDS", 3, 6)); }, true, "feature=1", "feature=1"},
        FeatureCase{"change_null_feature", [](Sequence& s) { return new ChangeFeature(s.getDescriptor(), FeaturePtr(), makeFeature("CDS", 3, 6)); }, false, "", ""},
        FeatureCase{"change_null_replacement", [](Sequence& s) { return new ChangeFeature(s.getDescriptor(), entry(s, 1), FeaturePtr()); }, false, "", ""},
        FeatureCase{"join_three", [](Sequence& s) { return new JoinFeatures(s.getDescriptor(), s.features()); }, true, "", ""},
        FeatureCase{"join_one", [](Sequence& s) { return new JoinFeatures(s.getDescriptor(), {entry(s, 0)}); }, false, "", ""},
        FeatureCase{"join_none", [](Sequence& s) { return new JoinFeatures(s.getDescriptor(), Features()); }, false, "", ""},
        FeatureCase{"join_only_null_features", [](Sequence& s) { return new JoinFeatures(s.getDescriptor(), {FeaturePtr(), FeaturePtr()}); }, false, "", ""},
        FeatureCase{"split", [](Sequence& s) { return new SplitFeature(s.getDescriptor(), entry(s, 1)); }, true, "", ""},
        FeatureCase{"split_null", [](Sequence& s) { return new SplitFeature(s.getDescriptor(), FeaturePtr()); }, false, "", ""},
        FeatureCase{"split_without_parts", [](Sequence& s) {
            // A feature with no location segment, put in the table so that the refusal comes from
            // the missing parts, not from a feature the record does not hold.
            FeaturePtr const nowhere = boost::make_shared<Feature>("misc_feature");
            s.addFeature(nowhere, true);
            return new SplitFeature(s.getDescriptor(), nowhere);
        }, false, "", ""}));

// A feature's key, segments and qualifiers, as "key at 1..2 5..6c q=v".
std::string contents(Feature const& feature)
{
    std::ostringstream out;
    out << feature.getKey() << " at";
    for (std::size_t i = 0; i < feature.getLocation().size(); ++i) {
        Location::Segment const& segment = feature.getLocation()[i];
        // A complemented segment prints with a trailing "c".
        out << ' ' << segment.start << ".." << segment.end << (segment.complement ? "c" : "");
    }
    for (auto const& qualifier : feature.qualifiers)
        out << ' ' << qualifier.first << '=' << qualifier.second;
    return out.str();
}

std::string table(Sequence const& sequence)
{
    std::string text;
    for (FeaturePtr const& feature : sequence.features())
        text += (text.empty() ? "" : " | ") + contents(*feature);
    return text;
}

struct JoinCase {
    char const* label;
    std::vector<std::size_t> joinedEntries;
    char const* tableAfterJoin;
};

std::ostream& operator<<(std::ostream& out, JoinCase const& c) { return out << c.label; }

class JoinFeaturesOrder : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinFeaturesOrder, JoinsLeftToRightAndUndoRestoresTheSameObjects)
{
    boost::shared_ptr<Sequence> const sequence = makeRecordSequence();
    // Copied before the join so undo can be checked against the very pointers and order.
    Features const original = sequence->features();
    Features joined;
    for (std::size_t index : GetParam().joinedEntries)
        joined.push_back(original[index]);
    JoinFeatures command(sequence->getDescriptor(), joined);

    ASSERT_TRUE(command.execute());
    EXPECT_EQ(GetParam().tableAfterJoin, table(*sequence));
    // The joined features leave the table; a single new feature stands for them.
    for (FeaturePtr const& feature : joined)
        EXPECT_FALSE(sequence->hasFeature(feature));

    ASSERT_TRUE(command.undo());
    // The same objects come back in the same order, not copies.
    EXPECT_EQ(original, sequence->features());
}

// The joined feature takes the first listed feature's key, the segments in list order and the
// qualifiers of all, for example gene 0..7, then CDS 1..2 5..6, then misc_feature 4..5, with
// gene=abc and product=p1. Joining misc_feature and then gene puts the joined feature before the
// CDS.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinFeaturesOrder,
    testing::Values(
        JoinCase{"three_in_table_order", {0, 1, 2}, "gene at 0..7 1..2 5..6 4..5 gene=abc product=p1"},
        JoinCase{"last_first", {2, 0}, "misc_feature at 4..5 0..7 gene=abc | CDS at 1..2 5..6 product=p1"},
        JoinCase{"two_of_three", {1, 2}, "gene at 0..7 gene=abc | CDS at 1..2 5..6 4..5 product=p1"}));

TEST(SplitFeature, PartsTakeTheFeaturesPlaceAndLeaveOnUndo)
{
    boost::shared_ptr<Sequence> const sequence = makeRecordSequence();
    FeaturePtr const exons = makeFeature("CDS", 6, 7, "product", "p9");
    Location location = exons->getLocation();
    // The third field marks the segment as complement, printed with "c".
    location.push_back(Location::Segment{0, 1, true, false});
    location.push_back(Location::Segment{3, 3, false, false});
    exons->setLocation(location);
    sequence->addFeature(exons, true);
    Features const before = sequence->features();
    SplitFeature command(sequence->getDescriptor(), exons);

    // Each segment becomes its own CDS carrying product=p9. The three parts fall among the
    // record's entries in order of start: 0..1c, 3..3, 6..7.
    ASSERT_TRUE(command.execute());
    EXPECT_FALSE(sequence->hasFeature(exons));
    EXPECT_EQ("gene at 0..7 gene=abc | CDS at 0..1c product=p9 | CDS at 1..2 5..6 product=p1 | CDS at 3..3 product=p9"
              " | misc_feature at 4..5 | CDS at 6..7 product=p9",
              table(*sequence));
    Features const firstParts = sequence->features();

    ASSERT_TRUE(command.undo());
    EXPECT_EQ(before, sequence->features());
    // Undo leaves the original feature's segments and qualifiers as they were.
    EXPECT_EQ("CDS at 6..7 0..1c 3..3 product=p9", contents(*exons));

    ASSERT_TRUE(command.execute()) << "redo";
    EXPECT_EQ(firstParts, sequence->features()) << "redo puts back the same part objects";
    ASSERT_TRUE(command.undo());
    EXPECT_EQ(before, sequence->features());
}

// A host's stack [create, remove what was created], undone and redone: the removal still finds
// the feature the first execute created.
TEST(FeatureRedo, ALaterCommandStillNamesTheCreatedFeature)
{
    struct Case {
        char const* label;
        std::function<Command*(Sequence&)> create;
    };
    // Join merges entries 0 and 2; split breaks up entry 1. Each case creates new feature objects
    // that the later removal names.
    for (Case const& c : {Case{"join", [](Sequence& s) -> Command* {
                                   return new JoinFeatures(s.getDescriptor(), {s.features()[0], s.features()[2]});
                               }},
                          Case{"split", [](Sequence& s) -> Command* {
                                   return new SplitFeature(s.getDescriptor(), s.features()[1]);
                               }}}) {
        SCOPED_TRACE(c.label);
        boost::shared_ptr<Sequence> const sequence = makeRecordSequence();
        Features const before = sequence->features();
        std::unique_ptr<Command> create(c.create(*sequence));
        ASSERT_TRUE(create->execute());
        // The features that are not among the earlier pointers are the ones execute created.
        Features const created = [&] {
            Features added;
            for (FeaturePtr const& feature : sequence->features())
                if (std::find(before.begin(), before.end(), feature) == before.end())
                    added.push_back(feature);
            return added;
        }();
        ASSERT_FALSE(created.empty());
        RemoveFeature remove(sequence->getDescriptor(), created.front());
        ASSERT_TRUE(remove.execute());
        std::string const done = table(*sequence);

        // Undoes in reverse order, as a host's stack does, then redoes the creating command.
        ASSERT_TRUE(remove.undo());
        ASSERT_TRUE(create->undo());
        ASSERT_TRUE(create->execute());
        // RemoveFeature matches by identity, so this succeeds only if the redo brings back the
        // same object the first execute created.
        EXPECT_TRUE(remove.execute()) << "the removal names the feature the first execute created";
        EXPECT_EQ(done, table(*sequence));
    }
}

TEST(SplitFeature, RefusesWithoutPartsAndKeepsTheFeature)
{
    boost::shared_ptr<Sequence> const sequence = makeRecordSequence();
    FeaturePtr const nowhere = boost::make_shared<Feature>("misc_feature");
    sequence->addFeature(nowhere, true);
    SplitFeature command(sequence->getDescriptor(), nowhere);

    EXPECT_FALSE(command.execute());
    EXPECT_TRUE(sequence->hasFeature(nowhere));
    EXPECT_TRUE(command.canExecute());
    EXPECT_TRUE(command.undo()) << "nothing to undo";
    EXPECT_TRUE(sequence->hasFeature(nowhere));
}

TEST(ChangeFeature, TheSameObjectStaysAndGetsItsFirstContentsBack)
{
    boost::shared_ptr<Sequence> const sequence = makeRecordSequence();
    FeaturePtr const cds = sequence->features()[1];
    unsigned const cdsId = cds->getId();
    std::string const cdsContents = contents(*cds);
    FeaturePtr const replacement = makeFeature("mRNA", 5, 7, "note", "moved");
    unsigned const replacementId = replacement->getId();
    ChangeFeature command(sequence->getDescriptor(), cds, replacement);

    ASSERT_TRUE(command.execute());
    // The CDS object now holds mRNA 5..7, which sorts after misc_feature 4..5, so it moves from
    // index 1 to index 2.
    EXPECT_EQ("gene at 0..7 gene=abc | misc_feature at 4..5 | mRNA at 5..7 note=moved", table(*sequence))
        << "the table is sorted after the change";
    EXPECT_EQ(cds, sequence->features()[2]);
    EXPECT_EQ(cdsId, cds->getId());
    // The two features swap contents: the replacement gets the old CDS contents, and neither
    // identifier changes.
    EXPECT_EQ(cdsContents, contents(*replacement));
    EXPECT_EQ(replacementId, replacement->getId());

    ASSERT_TRUE(command.undo());
    EXPECT_EQ(cds, sequence->features()[1]);
    EXPECT_EQ(cdsContents, contents(*cds));
    EXPECT_EQ("mRNA at 5..7 note=moved", contents(*replacement));
    EXPECT_EQ(cdsId, cds->getId());
}

TEST(RemoveFeatures, RemovesAndRestoresOnlyTheFeaturesTheSequenceHolds)
{
    boost::shared_ptr<Sequence> const sequence = makeRecordSequence();
    Features const original = sequence->features();
    FeaturePtr const stranger = foreign();
    // Lists entry 2 twice and includes a feature the record does not hold; the stranger is skipped
    // and the duplicate is removed once.
    RemoveFeatures command(sequence->getDescriptor(), {original[2], stranger, original[0], original[2]});

    ASSERT_TRUE(command.execute());
    EXPECT_EQ(Features{original[1]}, sequence->features());
    ASSERT_TRUE(command.undo());
    EXPECT_EQ(original, sequence->features()) << "each held feature once, the stranger never";
    EXPECT_FALSE(sequence->hasFeature(stranger));
}

TEST(RemoveFeature, UndoNeverBringsInAFeatureRemovedElsewhere)
{
    boost::shared_ptr<Sequence> const sequence = makeRecordSequence();
    FeaturePtr const gene = sequence->features()[0];
    RemoveFeature first(sequence->getDescriptor(), gene);
    RemoveFeature second(sequence->getDescriptor(), gene);

    ASSERT_TRUE(first.execute());
    // Once the first command has removed the gene, a second removal of the same object is refused.
    // Undoing the first then puts it back exactly once.
    EXPECT_FALSE(second.execute()) << "the feature is gone already";
    ASSERT_TRUE(first.undo());
    EXPECT_EQ(1, std::count(sequence->features().begin(), sequence->features().end(), gene));
}

// Undo puts back the very table execute found, in its order, also where re-adding a feature
// at its sorted place or removing its first occurrence would land elsewhere: ties of place,
// an unsorted table, a feature held twice.
struct TableOrderCase {
    char const* label;
    std::function<Command*(Sequence&)> makeCommand;
};

std::ostream& operator<<(std::ostream& out, TableOrderCase const& c) { return out << c.label; }

class FeatureTableOrder : public testing::TestWithParam<TableOrderCase> {};

TEST_P(FeatureTableOrder, UndoPutsTheTableBackInItsOrder)
{
    boost::shared_ptr<Sequence> const sequence = makeDnaSequence();
    // Two genes at the same place, a tie that sorting alone cannot order.
    FeaturePtr const twin1 = makeFeature("gene", 0, 7, "gene", "a");
    FeaturePtr const twin2 = makeFeature("gene", 0, 7, "gene", "b");
    FeaturePtr const late = makeFeature("CDS", 5, 6);
    sequence->addFeatures({twin1, twin2}, true);
    sequence->addFeature(late, true);
    sequence->addFeature(makeFeature("misc_feature", 2, 3), false);   // after a later start
    // Built before the snapshot below, so whatever the factory changes, such as the split case's
    // new location, is part of the state undo must restore.
    std::unique_ptr<Command> command(GetParam().makeCommand(*sequence));
    std::string const before = sequenceState(*sequence);

    ASSERT_TRUE(command->execute());
    ASSERT_TRUE(command->undo());
    EXPECT_EQ(before, sequenceState(*sequence));
}

// Covers removing the first of two tied features, removing two features from a table out of start
// order, adding a feature the table holds already, changing and splitting one of the twins, and
// joining across them or with a feature the table does not hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeatureTableOrder,
    testing::Values(
        TableOrderCase{"remove_first_of_a_tie", [](Sequence& s) { return new RemoveFeature(s.getDescriptor(), entry(s, 0)); }},
        TableOrderCase{"remove_several_from_an_unsorted_table", [](Sequence& s) { return new RemoveFeatures(s.getDescriptor(), {entry(s, 0), entry(s, 3)}); }},
        TableOrderCase{"add_a_feature_held_already", [](Sequence& s) { return new AddFeature(s.getDescriptor(), entry(s, 0)); }},
        TableOrderCase{"change_the_first_of_a_tie", [](Sequence& s) { return new ChangeFeature(s.getDescriptor(), entry(s, 0), makeFeature("gene", 4, 4)); }},
        TableOrderCase{"join_across_a_tie", [](Sequence& s) { return new JoinFeatures(s.getDescriptor(), {entry(s, 2), entry(s, 0)}); }},
        TableOrderCase{"join_with_a_foreign_feature", [](Sequence& s) { return new JoinFeatures(s.getDescriptor(), {entry(s, 1), foreign()}); }},
        TableOrderCase{"split_the_second_of_a_tie", [](Sequence& s) {
            FeaturePtr const second = entry(s, 1);
            Location twoPieces(0, 1, "");
            // Gives the second twin two segments, 0..1 and 4..7, so the split yields two parts.
            twoPieces.push_back(Location::Segment{4, 7, false, false});
            second->setLocation(twoPieces);
            return new SplitFeature(s.getDescriptor(), second);
        }}),
    [](testing::TestParamInfo<TableOrderCase> const& info) { return std::string(info.param.label); });

TEST(SplitFeature, RefusesAFeatureTheSequenceDoesNotHold)
{
    boost::shared_ptr<Sequence> const sequence = makeRecordSequence();
    std::string const before = sequenceState(*sequence);
    // The foreign gene matches the record's gene in contents only, so the split must be refused
    // and the record left unchanged.
    SplitFeature command(sequence->getDescriptor(), foreign());
    EXPECT_FALSE(command.execute());
    EXPECT_EQ(before, sequenceState(*sequence));
}

} // namespace
} // namespace marltest
