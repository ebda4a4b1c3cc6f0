#include "support/sequence_target.h"

#include <sstream>

namespace marltest {

std::string sequenceState(Marl::Sequence const& sequence)
{
    std::ostringstream out;
    out << "name=" << sequence.name << " id=" << sequence.seqId.toString() << " desc=" << sequence.desc
        << " comment=" << sequence.comment << " locus=" << sequence.getLocus()
        << " molecule=" << sequence.getMolecule() << " excluded=" << sequence.excluded;
    if (Marl::NASequence const* na = dynamic_cast<Marl::NASequence const*>(&sequence))
        out << " strand=" << na->getStrand() << " topology=" << na->getTopology();
    out << " code=" << (sequence.getGeneticCode() ? sequence.getGeneticCode()->getId() : 0) << "\nresidues=";
    for (Marl::Residue const& residue : sequence.residues) {
        boost::shared_ptr<Marl::ResidueAttributes> const attributes = residue.getAttributes();
        out << residue.getCode();
        if (*attributes != Marl::ResidueAttributes())
            out << '{' << attributes->foreground << ',' << attributes->background << ',' << attributes->style << '}';
    }
    for (boost::shared_ptr<Marl::Feature> const& feature : sequence.features()) {
        out << "\nfeature@" << feature.get() << " id=" << feature->getId() << " key=" << feature->getKey() << " at";
        for (std::size_t i = 0; i < feature->getLocation().size(); ++i) {
            Marl::Location::Segment const& segment = feature->getLocation()[i];
            out << ' ' << segment.start << ".." << segment.end << (segment.complement ? "c" : "")
                << (segment.between ? "^" : "");
        }
        for (auto const& qualifier : feature->qualifiers)
            out << ' ' << qualifier.first << '=' << qualifier.second;
    }
    for (boost::shared_ptr<Marl::Reference> const& reference : sequence.pubs())
        out << "\nreference@" << reference.get() << ' ' << reference->title << '|' << reference->authors << '|'
            << reference->journal << '|' << reference->pubmedId;
    for (boost::shared_ptr<Marl::Annotation> const& annotation : sequence.annotations())
        out << "\nannotation@" << annotation.get() << ' ' << annotation->getName() << '=' << annotation->value;
    return out.str();
}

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

struct SequenceSignals::ItemCounter : Marl::ItemObserver<Marl::Sequence, Marl::Feature>,
                                      Marl::ItemObserver<Marl::Sequence, Marl::Reference> {
    int count = 0;
    void update(Marl::Sequence&, boost::shared_ptr<Marl::Feature> const&) override { ++count; }
    void update(Marl::Sequence&, boost::shared_ptr<Marl::Reference> const&) override { ++count; }
};

SequenceSignals::SequenceSignals(Marl::Sequence& sequence)
    : sequence_(sequence), features_(new ItemCounter()), references_(new ItemCounter())
{
    sequence_.sequenceChanged.attach(&sequenceChanged_);
    sequence_.nameChanged.attach(&nameChanged_);
    sequence_.propertiesChanged.attach(&propertiesChanged_);
    sequence_.moleculeChanged.attach(&moleculeChanged_);
    sequence_.featureChanged.attach(features_.get());
    sequence_.referenceChanged.attach(references_.get());
}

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
