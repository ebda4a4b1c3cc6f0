// SPDX-License-Identifier: BSD-3-Clause
#include <marl/model/sequence.h>

#include "registry.h"
#include "residue_count_clock.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace Marl {

namespace {

typedef detail::InstanceRegistry<Sequence> SequenceRegistry;

// The feature order: start ascending, then end descending, then key.
bool featureBefore(boost::shared_ptr<Feature> const& a, boost::shared_ptr<Feature> const& b)
{
    if (a->getStart() != b->getStart())
        return a->getStart() < b->getStart();
    if (a->getEnd() != b->getEnd())
        return a->getEnd() > b->getEnd();
    return a->getKey() < b->getKey();
}

// Removes the first element that is pointer-equal to item. It returns false for a null item or
// when no element matches.
template <class T>
bool eraseOne(std::vector<boost::shared_ptr<T> >& items, boost::shared_ptr<T> const& item)
{
    typename std::vector<boost::shared_ptr<T> >::iterator const it = std::find(items.begin(), items.end(), item);
    if (item == nullptr || it == items.end())
        return false;
    items.erase(it);
    return true;
}

} // namespace

// Each sequence gets a descriptor from nextDescriptor; registration in the registry is a separate
// step done by registerInstance.
Sequence::Sequence() : descriptor_(detail::nextDescriptor()) {}

Sequence::~Sequence()
{
    // Drops the descriptor from the registry so getInstance no longer finds it.
    SequenceRegistry::remove(descriptor_);
}

boost::shared_ptr<Sequence> Sequence::getInstance(unsigned descriptor)
{
    return SequenceRegistry::find(descriptor);
}

void Sequence::registerInstance(boost::shared_ptr<Sequence> const& sequence)
{
    // Must be given the shared_ptr that owns the sequence; the create functions call this right
    // after construction.
    SequenceRegistry::add(sequence->descriptor_, sequence);
}

// The descriptor is not copied. Features are cloned, and references and annotations are copied
// into new objects, so the target shares none of them; all three are appended to whatever lists
// the target already holds.
void Sequence::copyContentsTo(Sequence& target) const
{
    target.name = name;
    target.comment = comment;
    target.desc = desc;
    target.seqId = seqId;
    target.excluded = excluded;
    target.residues = residues;
    target.consensus_ = consensus_;
    target.locus_ = locus_;
    target.geneticCode_ = geneticCode_;
    for (boost::shared_ptr<Feature> const& feature : features_)
        target.features_.push_back(boost::shared_ptr<Feature>(feature->clone()));
    for (boost::shared_ptr<Reference> const& reference : pubs_)
        target.pubs_.push_back(boost::make_shared<Reference>(*reference));
    for (boost::shared_ptr<Annotation> const& annotation : annotations_)
        target.annotations_.push_back(boost::make_shared<Annotation>(*annotation));
}

std::string Sequence::getDefline() const
{
    // The defline is the seqId text, followed by a space and the description when the description
    // is not empty.
    std::string line = seqId.toString();
    if (!desc.empty())
        line += " " + desc;
    return line;
}

Residue* Sequence::getResidue(unsigned pos)
{
    // Yields nullptr for a position past the end instead of throwing.
    return pos < residues.size() ? &residues[pos] : nullptr;
}

Residue const* Sequence::getResidue(unsigned pos) const
{
    return pos < residues.size() ? &residues[pos] : nullptr;
}

void Sequence::setResidue(unsigned pos, Residue const& residue)
{
    // A position past the end is ignored.
    if (pos < residues.size())
        residues[pos] = residue;
}

std::string Sequence::getSequenceData() const
{
    std::string codes;
    codes.reserve(residues.size());
    for (Residue const& residue : residues)
        codes += residue.getCode();
    return codes;
}

void Sequence::setSequenceData(std::string const& codes)
{
    // Replaces all residues, one per character, and then ticks the residue-count clock.
    residues.clear();
    residues.reserve(codes.size());
    for (char const code : codes)
        residues.emplace_back(code);
    detail::tickResidueCountClock();
}

void Sequence::addFeature(boost::shared_ptr<Feature> const& feature, bool sorted)
{
    if (feature == nullptr)
        return;
    // upper_bound places the feature after any features that compare equal to it. This keeps
    // features_ ordered only if it was already sorted.
    if (sorted)
        features_.insert(std::upper_bound(features_.begin(), features_.end(), feature, featureBefore), feature);
    else
        features_.push_back(feature);
}

void Sequence::addFeatures(std::vector<boost::shared_ptr<Feature> > const& features, bool sorted)
{
    for (boost::shared_ptr<Feature> const& feature : features)
        addFeature(feature, sorted);
}

bool Sequence::removeFeature(boost::shared_ptr<Feature> const& feature)
{
    // Matches by pointer identity, not by equal content.
    return eraseOne(features_, feature);
}

void Sequence::removeFeatures(std::vector<boost::shared_ptr<Feature> > const& features)
{
    for (boost::shared_ptr<Feature> const& feature : features)
        eraseOne(features_, feature);
}

void Sequence::sortFeatures()
{
    // The sort is stable, so features that compare equal keep their current order.
    std::stable_sort(features_.begin(), features_.end(), featureBefore);
}

bool Sequence::hasFeature(boost::shared_ptr<Feature> const& feature) const
{
    return feature != nullptr && std::find(features_.begin(), features_.end(), feature) != features_.end();
}

Sequence::FeatureIterator Sequence::findFeature(std::string const& key) const
{
    // Returns features_.end() when no feature has the key; nextFeature resumes the search just
    // after a found feature.
    return std::find_if(features_.begin(), features_.end(),
                        [&key](boost::shared_ptr<Feature> const& f) { return f->getKey() == key; });
}

Sequence::FeatureIterator Sequence::nextFeature(FeatureIterator it, std::string const& key) const
{
    if (it == features_.end())
        return it;
    return std::find_if(it + 1, features_.end(),
                        [&key](boost::shared_ptr<Feature> const& f) { return f->getKey() == key; });
}

void Sequence::addPub(boost::shared_ptr<Reference> const& reference)
{
    // A null reference is ignored; adding the same reference twice keeps both copies.
    if (reference != nullptr)
        pubs_.push_back(reference);
}

bool Sequence::removePub(boost::shared_ptr<Reference> const& reference)
{
    return eraseOne(pubs_, reference);
}

bool Sequence::hasPub(boost::shared_ptr<Reference> const& reference) const
{
    return reference != nullptr && std::find(pubs_.begin(), pubs_.end(), reference) != pubs_.end();
}

void Sequence::addAnnotation(boost::shared_ptr<Annotation> const& annotation)
{
    if (annotation == nullptr)
        return;
    // An annotation with the same name is replaced in place; otherwise the new one is appended.
    // This method therefore never adds a second annotation under a name already present.
    std::vector<boost::shared_ptr<Annotation> >::iterator const it =
        std::find_if(annotations_.begin(), annotations_.end(),
                     [&annotation](boost::shared_ptr<Annotation> const& a) { return a->getName() == annotation->getName(); });
    if (it != annotations_.end())
        *it = annotation;
    else
        annotations_.push_back(annotation);
}

bool Sequence::removeAnnotation(boost::shared_ptr<Annotation> const& annotation)
{
    return eraseOne(annotations_, annotation);
}

Sequence::AnnotationIterator Sequence::findAnnotation(std::string const& name) const
{
    return std::find_if(annotations_.begin(), annotations_.end(),
                        [&name](boost::shared_ptr<Annotation> const& a) { return a->getName() == name; });
}

NASequence::NASequence() : Sequence()
{
    // A new nucleic-acid sequence starts with the genetic code whose id is 1.
    setGeneticCode(GeneticCodeList::instance().getById(1));
}

boost::shared_ptr<NASequence> NASequence::create(boost::shared_ptr<TraceData> const&)
{
    // The TraceData argument is not used. The sequence is registered so that getInstance can find
    // it by descriptor.
    boost::shared_ptr<NASequence> const sequence(new NASequence());
    registerInstance(sequence);
    return sequence;
}

boost::shared_ptr<NASequence> NASequence::create(std::string const& residues, MoleculeType molecule)
{
    boost::shared_ptr<NASequence> const sequence = create(boost::shared_ptr<TraceData>());
    sequence->setSequenceData(residues);
    sequence->molecule_ = molecule;
    return sequence;
}

boost::shared_ptr<Sequence> NASequence::clone() const
{
    // The copy is a newly registered sequence with its own descriptor.
    boost::shared_ptr<NASequence> const copy = create(boost::shared_ptr<TraceData>());
    copyContentsTo(*copy);
    copy->strand = strand;
    copy->topology = topology;
    copy->molecule_ = molecule_;
    return copy;
}

void NASequence::setRNA(bool rna, bool convertResidues)
{
    MoleculeType const target = rna ? kMoleculeRNA : kMoleculeDNA;
    // If the molecule type already matches, the call returns before convertResidues is looked at.
    if (molecule_ == target)
        return;
    molecule_ = target;
    if (!convertResidues)
        return;
    // Only T and U are swapped, and case is kept: converting "ATtg" to RNA gives "AUug".
    for (Residue& residue : residues) {
        char const code = residue.getCode();
        if (rna && (code == 'T' || code == 't'))
            residue.setCode(code == 'T' ? 'U' : 'u');
        else if (!rna && (code == 'U' || code == 'u'))
            residue.setCode(code == 'U' ? 'T' : 't');
    }
}

boost::shared_ptr<AASequence> AASequence::create()
{
    boost::shared_ptr<AASequence> const sequence(new AASequence());
    // Registered so that getInstance can find the new sequence by descriptor.
    registerInstance(sequence);
    return sequence;
}

boost::shared_ptr<AASequence> AASequence::create(std::string const& residues)
{
    boost::shared_ptr<AASequence> const sequence = create();
    sequence->setSequenceData(residues);
    return sequence;
}

boost::shared_ptr<Sequence> AASequence::clone() const
{
    // As with the nucleic-acid clone, the copy gets its own descriptor and its own registry entry.
    boost::shared_ptr<AASequence> const copy = create();
    copyContentsTo(*copy);
    copy->structureId = structureId;
    return copy;
}

} // namespace Marl
