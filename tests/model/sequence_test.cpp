// SPDX-License-Identifier: BSD-3-Clause
#include <marl/model/sequence.h>

#include "../../standin/model/attribute_table.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Marl;

// Each sequence gets a nonzero descriptor of its own, even across the nucleic and protein kinds.
// Sequence::getInstance finds the object by that number only while the object is alive.
TEST(SequenceRegistry, DescriptorsAreUniqueAndDieWithTheirObject)
{
    boost::shared_ptr<NASequence> dna = NASequence::create("ACGT");
    boost::shared_ptr<AASequence> const protein = AASequence::create("MK");
    unsigned const descriptor = dna->getDescriptor();
    EXPECT_NE(0u, descriptor);
    EXPECT_NE(descriptor, protein->getDescriptor());
    EXPECT_EQ(dna, Sequence::getInstance(descriptor));
    // Descriptor 0 never names a sequence, so the lookup returns null for it.
    EXPECT_EQ(nullptr, Sequence::getInstance(0));
    // Dropping the only owner destroys the sequence, and from then on the registry no longer finds
    // it by its old descriptor.
    dna.reset();
    EXPECT_EQ(nullptr, Sequence::getInstance(descriptor));
    boost::shared_ptr<NASequence> const next = NASequence::create("A");
    // The next sequence gets a larger number rather than the freed one, so an old descriptor can
    // never come to name a different sequence.
    EXPECT_GT(next->getDescriptor(), descriptor) << "descriptors are never reused";
}

TEST(SeqId, ParsesTheFirstTokenAndRoundTripsThroughTheDefline)
{
    struct Case { char const* line; char const* id; };
    // The id is the first whitespace-separated token with a leading '>' dropped; empty fields
    // inside it, as in "a||b|", are kept. A line that starts with a space, or is only '>', gives
    // an empty id.
    Case const cases[] = {
        {">gb|AF1.1|ABC1 some description", "gb|AF1.1|ABC1"},
        {"plain", "plain"},
        {" leading space", ""},
        {"a||b|", "a||b|"},
        {">", ""},
    };
    for (Case const& c : cases) {
        boost::shared_ptr<NASequence> const sequence = NASequence::create("A");
        sequence->seqId.parseDefline(c.line);
        EXPECT_EQ(c.id, sequence->seqId.toString()) << c.line;
        // With a description set, the defline must still parse back to an equal SeqId for every
        // case, including the ones whose id is empty.
        sequence->setDesc("desc");
        SeqId copy;
        copy.parseDefline(sequence->getDefline());
        EXPECT_TRUE(copy == sequence->seqId) << c.line;
    }
}

// getAttributes hands out a copy, so the write through it below leaves the stored set unchanged.
// An unset residue reports default-constructed attributes.
TEST(Residue, AttributesAreCopiesAndDefaultWhenUnset)
{
    Residue residue('A');
    EXPECT_EQ(ResidueAttributes(), *residue.getAttributes());
    ResidueAttributes red;
    red.foreground = 0xFF0000;
    residue.setAttributes(red);
    residue.getAttributes()->foreground = 1;
    EXPECT_EQ(red, *residue.getAttributes());
    Residue other('A');
    other.setAttributes(red);
    // Equality compares attributes as well as the code, so two residues given the same code and
    // the same set compare equal.
    EXPECT_TRUE(other == residue);
    // Pins Residue at four bytes, whatever attribute set it carries.
    EXPECT_EQ(4u, sizeof(Residue));
}

TEST(Residue, CodeAndAttributesChangeIndependently)
{
    // The second field is the background, as the check of getResidue(1) in the molecule test below
    // reads it.
    ResidueAttributes const blue{0, 0xFF, 2};
    // The codes cover zero, the 0x7F boundary and bytes with the high bit set, so the whole code
    // byte must survive apart from the attributes.
    for (char const code : {'\0', 'A', '-', '\x7F', '\x80', '\xFF'}) {
        Residue residue(code);
        residue.setAttributes(blue);
        EXPECT_EQ(code, residue.getCode());
        residue.setCode('g');
        EXPECT_EQ(blue, *residue.getAttributes()) << int(code);
        residue.setCode(code);
        EXPECT_EQ(code, residue.getCode());
        // Residue(code) has default attributes, so it differs from one that carries blue.
        EXPECT_NE(Residue(code), residue) << "same code, other attributes";
        residue.setAttributes(ResidueAttributes());
        // Going back to defaults makes the residue equal to a fresh one, so no trace of the
        // earlier set remains.
        EXPECT_EQ(Residue(code), residue) << int(code);
    }
}

TEST(Residue, AttributeTableRefusesSetsPastItsCapacity)
{
    // With capacity 3, the defaults take index 0, red takes 1 and green takes 2. A fourth distinct
    // set (blue) finds no free slot and throws std::length_error.
    detail::AttributeTable table(3);
    ResidueAttributes const red{1, 0, 0}, green{2, 0, 0}, blue{3, 0, 0};
    EXPECT_EQ(0u, table.intern(ResidueAttributes()));
    EXPECT_EQ(1u, table.intern(red));
    EXPECT_EQ(2u, table.intern(green));
    EXPECT_THROW(table.intern(blue), std::length_error);
    EXPECT_EQ(1u, table.intern(red)) << "known sets are still found when the table is full";
    EXPECT_EQ(green, table.get(2));
    // The second throw shows that the failed intern did not use up a slot.
    EXPECT_THROW(table.intern(blue), std::length_error) << "the refused set was not added";
}

TEST(Sequence, EdgesOfResidueAccess)
{
    boost::shared_ptr<NASequence> const sequence = NASequence::create("ACG");
    // Index 3 is one past the end of "ACG", so getResidue returns null and setResidue there
    // changes nothing. Index 1 turns C into T, giving "ATG".
    EXPECT_EQ(nullptr, sequence->getResidue(3));
    sequence->setResidue(3, Residue('T'));
    sequence->setResidue(1, Residue('T'));
    EXPECT_EQ("ATG", sequence->getSequenceData());
}

TEST(Sequence, NewSequencesAndTheirKinds)
{
    // A nucleic sequence created from null trace data defaults to DNA, strand not set, linear
    // topology and genetic code id 1. A protein has no genetic code.
    boost::shared_ptr<NASequence> const dna = NASequence::create(boost::shared_ptr<TraceData>());
    boost::shared_ptr<AASequence> const protein = AASequence::create();
    EXPECT_EQ(kMoleculeDNA, dna->getMolecule());
    EXPECT_EQ(kStrandNotSet, dna->getStrand());
    EXPECT_EQ(kTopologyLinear, dna->getTopology());
    EXPECT_EQ(1, dna->getGeneticCode()->getId());
    EXPECT_TRUE(dna->isNucleic());
    EXPECT_EQ(kMoleculeProtein, protein->getMolecule());
    EXPECT_EQ(nullptr, protein->getGeneticCode());
    EXPECT_TRUE(protein->isProtein());
    EXPECT_TRUE(dna->name.empty() && dna->seqId.empty() && !dna->excluded && !dna->isConsensus());
}

TEST(NASequence, SetRnaConvertsOnlyOnAChange)
{
    boost::shared_ptr<NASequence> const sequence = NASequence::create("ATtU");
    // The first argument picks RNA or DNA and the second asks for residue conversion. Nothing
    // converts unless the molecule actually changes.
    sequence->setRNA(false, true);
    EXPECT_EQ("ATtU", sequence->getSequenceData()) << "already DNA: nothing happens";
    // Switching to RNA without conversion only changes the molecule.
    sequence->setRNA(true, false);
    EXPECT_EQ("ATtU", sequence->getSequenceData());
    EXPECT_EQ(kMoleculeRNA, sequence->getMolecule());
    sequence->setRNA(false, true);
    // Going back to DNA with conversion turns the U into T, giving "ATtT"; A, T and the lowercase
    // t stay as they were.
    EXPECT_EQ("ATtT", sequence->getSequenceData());
}

TEST(NASequence, SetMoleculeStoresAnyNucleicValueAndLeavesResiduesAlone)
{
    boost::shared_ptr<NASequence> const sequence = NASequence::create("ATtU", kMoleculeRNA);
    sequence->getResidue(1)->setAttributes(ResidueAttributes{1, 2, 3});
    // Even kMoleculeNone and kMoleculeNucleic are stored as given, and neither the codes nor the
    // attributes of residue 1 change.
    for (MoleculeType const molecule : {kMoleculeNone, kMoleculeNucleic, kMoleculeDNA, kMoleculeRNA}) {
        sequence->setMolecule(molecule);
        EXPECT_EQ(molecule, sequence->getMolecule());
        EXPECT_EQ("ATtU", sequence->getSequenceData());
        EXPECT_EQ(2u, sequence->getResidue(1)->getAttributes()->background);
    }
}

TEST(Sequence, CloneIsDeepAndGetsANewIdentity)
{
    boost::shared_ptr<NASequence> const original = NASequence::create("ACGT", kMoleculeRNA);
    original->setName("orig");
    original->seqId.parseDefline("gb|X|orig");
    original->setLinkId("link");
    original->excluded = true;
    original->setConsensus(true);
    original->strand = kStrandDouble;
    boost::shared_ptr<Feature> const feature = boost::shared_ptr<Feature>(new Feature("gene"));
    feature->setLocation(Location(1, 2, ""));
    original->addFeature(feature, true);
    original->addPub(boost::shared_ptr<Reference>(new Reference()));
    original->addAnnotation(boost::shared_ptr<Annotation>(new Annotation("note", "x")));

    // clone returns a base Sequence pointer; the cast checks that the copy is still an NASequence.
    boost::shared_ptr<Sequence> const copy = original->clone();
    boost::shared_ptr<NASequence> const na = boost::dynamic_pointer_cast<NASequence>(copy);
    ASSERT_NE(nullptr, na);
    // The copy gets a new descriptor and is registered under it.
    EXPECT_NE(original->getDescriptor(), copy->getDescriptor());
    EXPECT_EQ(copy, Sequence::getInstance(copy->getDescriptor()));
    EXPECT_EQ("orig", copy->name);
    EXPECT_EQ("gb|X|orig", copy->seqId.toString());
    // The link id is the one field that is not carried over.
    EXPECT_EQ("", copy->linkId);
    EXPECT_TRUE(copy->excluded && copy->isConsensus());
    EXPECT_EQ(kMoleculeRNA, copy->getMolecule());
    EXPECT_EQ(kStrandDouble, na->getStrand());
    ASSERT_EQ(1u, copy->features().size());
    // Features, pubs and annotations are new objects, and the feature also gets a new id.
    EXPECT_NE(feature, copy->features()[0]);
    EXPECT_NE(feature->getId(), copy->features()[0]->getId());
    EXPECT_EQ("gene", copy->features()[0]->getKey());
    EXPECT_NE(original->pubs()[0], copy->pubs()[0]);
    EXPECT_NE(original->annotations()[0], copy->annotations()[0]);
    // The genetic code is the same pointer in both, while the residues are separate: changing the
    // copy leaves the original as "ACGT".
    EXPECT_EQ(original->getGeneticCode(), copy->getGeneticCode());
    copy->residues[0].setCode('U');
    EXPECT_EQ("ACGT", original->getSequenceData());
}

} // namespace
