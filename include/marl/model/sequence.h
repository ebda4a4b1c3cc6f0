// SPDX-License-Identifier: BSD-3-Clause
// Sequence records: residues, names, features, references, annotations and strand edits.
//
// Sequences live in shared pointers and are found again by descriptor through getInstance,
// which gives null once the object is gone. They are not copyable; clone makes a deep copy
// under a new descriptor. No operation here notifies a signal: callers notify.
#ifndef MARL_MODEL_SEQUENCE_H
#define MARL_MODEL_SEQUENCE_H

#include <marl/model/attr_base.h>
#include <marl/model/feature.h>
#include <marl/model/genetic_code.h>
#include <marl/model/residue.h>
#include <marl/model/selection.h>
#include <marl/model/signal.h>
#include <marl/model/types.h>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace Marl {

class Sequence : public SeqEntry {
public:
    class Delta;
    typedef std::vector<boost::shared_ptr<Feature> >::const_iterator FeatureIterator;
    typedef std::vector<boost::shared_ptr<Annotation> >::const_iterator AnnotationIterator;

    Sequence(Sequence const&) = delete;              // a copy would share the descriptor
    Sequence& operator=(Sequence const&) = delete;
    ~Sequence() override;

    // The live sequence of a descriptor, or null (0, unknown, or destroyed). O(1).
    static boost::shared_ptr<Sequence> getInstance(unsigned descriptor);
    unsigned getDescriptor() const { return descriptor_; }
    // Deep copy: residues, strings, id, kind, excluded and consensus flags, cloned features,
    // references and annotations, the shared genetic code. New descriptor, empty link id and
    // selection.
    virtual boost::shared_ptr<Sequence> clone() const = 0;

    // Read directly; written through the setters.
    std::string name, comment, desc;
    SeqId seqId;
    std::string linkId;
    bool excluded = false;          // residue editing leaves an excluded sequence alone
    Selection selection;            // the projection of its alignment's selection: (0, first, count)
    std::vector<Residue> residues;

    Signal<Sequence> sequenceChanged, nameChanged, propertiesChanged, moleculeChanged;
    ItemSignal<Sequence, Feature> featureChanged;
    ItemSignal<Sequence, Reference> referenceChanged;

    // The identifier, then " " and the description when there is one.
    std::string getDefline() const override;
    virtual MoleculeType getMolecule() const { return kMoleculeNone; }
    virtual bool isConsensus() const { return consensus_; }
    virtual bool isNucleic() const { return false; }
    virtual bool isProtein() const { return false; }
    void setConsensus(bool consensus) { consensus_ = consensus; }   // fixture

    unsigned size() const { return static_cast<unsigned>(residues.size()); }
    // Null past the end; valid until the residues next change.
    Residue* getResidue(unsigned pos);
    Residue const* getResidue(unsigned pos) const;
    // Ignored past the end.
    void setResidue(unsigned pos, Residue const& residue);
    std::string getSequenceData() const;
    // Fixture: replaces all residues by codes with default attributes.
    void setSequenceData(std::string const& codes);

    void setName(std::string const& value) { name = value; }
    void setComment(std::string const& value) { comment = value; }
    void setDesc(std::string const& value) { desc = value; }
    void setLocus(std::string const& value) { locus_ = value; }
    std::string const& getLocus() const { return locus_; }
    // Null means no code.
    void setGeneticCode(boost::shared_ptr<GeneticCode> const& code) { geneticCode_ = code; }
    boost::shared_ptr<GeneticCode> getGeneticCode() const { return geneticCode_; }
    void setLinkId(std::string const& value) { linkId = value; }
    void clearLinkId() { linkId.clear(); }

    // The feature table is a multiset ordered by start, then end descending, then key. sorted
    // inserts at the upper bound of that order, otherwise appends; null is ignored. O(F).
    void addFeature(boost::shared_ptr<Feature> const& feature, bool sorted);
    void addFeatures(std::vector<boost::shared_ptr<Feature> > const& features, bool sorted);
    // Removes one occurrence; false when the feature is absent. O(F).
    bool removeFeature(boost::shared_ptr<Feature> const& feature);
    // Removes one occurrence per listed feature; absent ones are ignored.
    void removeFeatures(std::vector<boost::shared_ptr<Feature> > const& features);
    // Stable sort by the feature order.
    void sortFeatures();
    // Extra: true when the table holds this very object.
    bool hasFeature(boost::shared_ptr<Feature> const& feature) const;
    // Extra: the whole feature table in its order.
    std::vector<boost::shared_ptr<Feature> > const& features() const { return features_; }
    // The first feature with exactly this key, or featuresEnd().
    FeatureIterator findFeature(std::string const& key) const;
    // The first match strictly after it; featuresEnd() stays featuresEnd().
    FeatureIterator nextFeature(FeatureIterator it, std::string const& key) const;
    FeatureIterator featuresEnd() const { return features_.end(); }

    // References form a multiset; null is ignored.
    void addPub(boost::shared_ptr<Reference> const& reference);
    bool removePub(boost::shared_ptr<Reference> const& reference);
    bool hasPub(boost::shared_ptr<Reference> const& reference) const;
    // Extra: the whole reference list in its order.
    std::vector<boost::shared_ptr<Reference> > const& pubs() const { return pubs_; }

    // At most one annotation per name, in insertion order; adding a present name replaces that
    // entry in place; null is ignored.
    void addAnnotation(boost::shared_ptr<Annotation> const& annotation);
    bool removeAnnotation(boost::shared_ptr<Annotation> const& annotation);
    AnnotationIterator findAnnotation(std::string const& name) const;
    AnnotationIterator annotationsEnd() const { return annotations_.end(); }
    std::vector<boost::shared_ptr<Annotation> > const& annotations() const { return annotations_; }

    // Strand edits of [start, start+length), clamped to the residues. Each returns a token,
    // never null, that undo puts back exactly once. O(length).
    boost::shared_ptr<Delta> reverse(unsigned start, unsigned length);
    // IUPAC complement, case kept, U for T on RNA; nothing on a sequence that is not nucleic.
    boost::shared_ptr<Delta> complement(unsigned start, unsigned length);
    boost::shared_ptr<Delta> reverseComplement(unsigned start, unsigned length);
    // Restores the range a token changed. A token already undone does nothing; one of another
    // sequence, or whose range no longer fits, throws std::invalid_argument with no change.
    void undo(Delta const& delta);

protected:
    Sequence();
    // Copies what clone copies into a freshly created sequence.
    void copyContentsTo(Sequence& target) const;
    // Enters a new sequence in the registry under its descriptor.
    static void registerInstance(boost::shared_ptr<Sequence> const& sequence);

private:
    // complement and reverseComplement: the range's codes are saved in the token, then
    // complemented, after reversing the range when reverseFirst.
    boost::shared_ptr<Delta> complementRange(unsigned start, unsigned length, bool reverseFirst);

    unsigned descriptor_;
    bool consensus_ = false;
    std::string locus_;
    boost::shared_ptr<GeneticCode> geneticCode_;
    std::vector<boost::shared_ptr<Feature> > features_;
    std::vector<boost::shared_ptr<Reference> > pubs_;
    std::vector<boost::shared_ptr<Annotation> > annotations_;
};

class TraceData;   // opaque; commands pass a null pointer

class NASequence : public Sequence {
public:
    // An empty DNA sequence.
    static boost::shared_ptr<NASequence> create(boost::shared_ptr<TraceData> const& trace);
    // Fixture: a sequence of these residues; kMoleculeNone makes the molecule unset.
    static boost::shared_ptr<NASequence> create(std::string const& residues, MoleculeType molecule = kMoleculeDNA);
    boost::shared_ptr<Sequence> clone() const override;

    StrandType strand = kStrandNotSet;             // assigned directly
    TopologyType topology = kTopologyLinear;       // assigned directly

    MoleculeType getMolecule() const override { return molecule_; }   // 0, 1, 2 or 3
    virtual StrandType getStrand() const { return strand; }
    virtual TopologyType getTopology() const { return topology; }
    bool isNucleic() const override { return true; }
    // Makes the molecule RNA or DNA; with convertResidues rewrites T<->U keeping case. Nothing
    // happens when it already is that molecule.
    void setRNA(bool rna, bool convertResidues);
    // Stores the molecule as given (0, 1, 2 or 3) and leaves the residues alone, so that an undo
    // can put back a saved molecule together with its saved residue codes exactly. O(1)
    void setMolecule(MoleculeType molecule) { molecule_ = molecule; }

private:
    NASequence();
    MoleculeType molecule_ = kMoleculeDNA;
};

class AASequence : public Sequence {
public:
    static boost::shared_ptr<AASequence> create();
    static boost::shared_ptr<AASequence> create(std::string const& residues);   // fixture
    boost::shared_ptr<Sequence> clone() const override;

    unsigned structureId = 0;   // not 0: chain breaks come from a linked 3-D structure

    MoleculeType getMolecule() const override { return kMoleculeProtein; }
    bool isProtein() const override { return true; }

private:
    AASequence() {}
};

// The undo token of a strand edit. It names its sequence by descriptor and never owns it.
class Sequence::Delta {
public:
    enum Kind { kReverse, kComplement, kReverseComplement };
    Delta(unsigned descriptor, unsigned start, unsigned length, Kind kind, std::string savedCodes);
    Delta(Delta const&) = delete;               // a copy could be applied a second time
    Delta& operator=(Delta const&) = delete;

    unsigned getDescriptor() const { return descriptor_; }
    unsigned getStart() const { return start_; }
    unsigned getLength() const { return length_; }
    Kind getKind() const { return kind_; }
    bool isUndone() const { return undone_; }

private:
    friend class Sequence;
    unsigned descriptor_;
    unsigned start_, length_;
    Kind kind_;
    std::string savedCodes_;       // the codes before a complementing edit
    mutable bool undone_ = false;
};

} // namespace Marl

#endif
