// SPDX-License-Identifier: BSD-3-Clause
#include "support/sequence_target.h"

#include <boost/make_shared.hpp>

#include <sstream>

namespace marltest {

boost::shared_ptr<Marl::NASequence> makeDnaSequence()
{
    boost::shared_ptr<Marl::NASequence> const sequence = Marl::NASequence::create("ACGTACGT");
    sequence->setName("seq1");
    sequence->seqId.parseDefline("gb|X1|seq1");
    sequence->setDesc("a test sequence");
    sequence->setComment("first comment");
    sequence->setLocus("LOCUS1");
    sequence->strand = Marl::kStrandSingle;
    return sequence;
}

std::unique_ptr<ContractTarget> dnaTarget()
{
    return std::unique_ptr<ContractTarget>(new SequenceTarget(makeDnaSequence()));
}

Marl::Sequence& targetSequence(ContractTarget& target)
{
    // A reference dynamic_cast throws std::bad_cast when the target is not a SequenceTarget, so a
    // mismatched target fails loudly rather than yielding a bad reference.
    return dynamic_cast<SequenceTarget&>(target).sequence();
}

boost::shared_ptr<Marl::NASequence> makeRecordSequence()
{
    boost::shared_ptr<Marl::NASequence> const sequence = makeDnaSequence();
    boost::shared_ptr<Marl::Feature> const gene = boost::make_shared<Marl::Feature>("gene");
    gene->setLocation(Marl::Location(0, 7, ""));
    gene->qualifiers.emplace_back("gene", "abc");
    boost::shared_ptr<Marl::Feature> const cds = boost::make_shared<Marl::Feature>("CDS");
    // Location(1, 2, "") gives the first segment and push_back appends 5..6, making the two-part
    // 1..2,5..6 location the header lists.
    Marl::Location exons(1, 2, "");
    exons.push_back(Marl::Location::Segment{5, 6, false, false});
    cds->setLocation(exons);
    cds->qualifiers.emplace_back("product", "p1");
    boost::shared_ptr<Marl::Feature> const misc = boost::make_shared<Marl::Feature>("misc_feature");
    misc->setLocation(Marl::Location(4, 5, ""));
    // Added as misc, CDS, gene; the header gives the resulting table order as gene, CDS,
    // misc_feature, so that order comes from addFeatures with true, not from this list.
    sequence->addFeatures({misc, cds, gene}, true);

    // The two references differ only in title, so a command acting on one is told apart from the
    // other by its title alone.
    for (char const* title : {"First", "Second"}) {
        boost::shared_ptr<Marl::Reference> const reference = boost::make_shared<Marl::Reference>();
        reference->title = title;
        reference->authors = "Doe J";
        reference->journal = "J Seq";
        reference->pubmedId = 100;
        sequence->addPub(reference);
    }
    sequence->addAnnotation(boost::make_shared<Marl::Annotation>("source", "lab"));
    sequence->addAnnotation(boost::make_shared<Marl::Annotation>("note", "n1"));
    return sequence;
}

std::unique_ptr<ContractTarget> recordTarget()
{
    return std::unique_ptr<ContractTarget>(new SequenceTarget(makeRecordSequence()));
}

// One type observes both item signals; SequenceSignals gives features and references separate
// instances, so each count reflects only the signal it was attached to.
struct SequenceSignals::ItemCounter : Marl::ItemObserver<Marl::Sequence, Marl::Feature>,
                                      Marl::ItemObserver<Marl::Sequence, Marl::Reference> {
    int count = 0;
    void update(Marl::Sequence&, boost::shared_ptr<Marl::Feature> const&) override { ++count; }
    void update(Marl::Sequence&, boost::shared_ptr<Marl::Reference> const&) override { ++count; }
};

SequenceSignals::SequenceSignals(Marl::Sequence& sequence)
    : sequence_(sequence), features_(new ItemCounter()), references_(new ItemCounter())
{
    // Every attach here is matched by a detach of the same pointer in the destructor, whose body
    // runs before the member counters are destroyed.
    sequence_.sequenceChanged.attach(&sequenceChanged_);
    sequence_.nameChanged.attach(&nameChanged_);
    sequence_.propertiesChanged.attach(&propertiesChanged_);
    sequence_.moleculeChanged.attach(&moleculeChanged_);
    sequence_.featureChanged.attach(features_.get());
    sequence_.referenceChanged.attach(references_.get());
}

// The sequence must outlive this object, since detaching goes through the stored reference.
SequenceSignals::~SequenceSignals()
{
    sequence_.sequenceChanged.detach(&sequenceChanged_);
    sequence_.nameChanged.detach(&nameChanged_);
    sequence_.propertiesChanged.detach(&propertiesChanged_);
    sequence_.moleculeChanged.detach(&moleculeChanged_);
    sequence_.featureChanged.detach(features_.get());
    sequence_.referenceChanged.detach(references_.get());
}

std::string SequenceSignals::fired() const
{
    std::ostringstream out;
    auto add = [&out](char const* label, int count) {
        // Zero counts are skipped, and tellp shows whether text is already written, so a space
        // goes only between entries; name 1 and feature 2 give "name=1 feature=2".
        if (count != 0)
            out << (out.tellp() > 0 ? " " : "") << label << '=' << count;
    };
    add("sequence", sequenceChanged_.count);
    add("name", nameChanged_.count);
    add("properties", propertiesChanged_.count);
    add("molecule", moleculeChanged_.count);
    add("feature", features_->count);
    add("reference", references_->count);
    return out.str();
}

} // namespace marltest
