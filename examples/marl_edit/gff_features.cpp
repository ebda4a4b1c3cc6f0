// SPDX-License-Identifier: BSD-3-Clause
#include "gff_features.h"

#include "gff_line.h"
#include "input_error.h"

#include <marl/model/feature.h>
#include <marl/model/sequence.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <istream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace marledit {

namespace {

typedef boost::shared_ptr<Marl::Feature> FeaturePtr;
typedef std::vector<std::pair<std::string, std::string> > Qualifiers;

char const kIdTag[] = "ID";

// The sequences of the rows by name; null for a name that several rows share.
std::map<std::string, boost::shared_ptr<Marl::Sequence> > sequencesByName(Marl::Alignment const& alignment)
{
    // A name seen a second time has its entry reset to null rather than erased, so a third row of
    // that name also fails to be added and the entry stays null; sequenceNamed tells a missing
    // name from a shared one by this.
    std::map<std::string, boost::shared_ptr<Marl::Sequence> > byName;
    for (unsigned row = 0; row < alignment.size(); ++row) {
        boost::shared_ptr<Marl::Sequence> const sequence = alignment.getSequence(row);
        auto const [place, added] = byName.emplace(sequence->name, sequence);
        if (!added)
            place->second.reset();
    }
    return byName;
}

bool isId(std::pair<std::string, std::string> const& qualifier)
{
    return qualifier.first == kIdTag;
}

// One feature of the file while its lines are read.
struct PendingFeature {
    boost::shared_ptr<Marl::Sequence> sequence;
    FeaturePtr feature;
};

// Gathers every feature of the file before any is added to a row, so a line that fails leaves the
// alignment as it was; features_ keeps file order, and featuresById_ maps an ID to that feature's
// index in features_.
class GffReader {
public:
    GffReader(std::string const& sourceName, Marl::Alignment const& alignment)
        : sourceName_(sourceName), sequences_(sequencesByName(alignment))
    {
    }

    void read(std::string const& text, unsigned lineNumber)
    {
        lineNumber_ = lineNumber;
        GffLine line;
        // fail is called inside the catch so that SeqAn's reason becomes an InputError that
        // carries the source name and this line's number.
        try {
            line = parseGffLine(text);
        } catch (std::exception const& error) {
            fail(std::string("not a GFF3 feature line: ") + error.what());
        }
        // The row is looked up before the range checks, because the upper bound is that sequence's
        // residue count.
        boost::shared_ptr<Marl::Sequence> const sequence = sequenceNamed(line.seqId);
        // GffLine's end is exclusive, so a one-residue feature has end == begin + 1; an equal or
        // smaller end covers no residue.
        if (line.end <= line.begin)
            fail("the feature ends before it starts");
        if (line.end > sequence->size())
            fail("positions " + std::to_string(line.begin + 1) + " to " + std::to_string(line.end) +
                 " reach past the " + std::to_string(sequence->size()) + " residues of '" + line.seqId + "'");
        // The model's segment end is inclusive: a line read as begin 4, end 10 (positions 5 to 10
        // in the file) becomes residues 4 to 9.
        Marl::Location::Segment const segment{line.begin, line.end - 1, line.strand == '-', false};

        auto const id = std::find_if(line.attributes.begin(), line.attributes.end(), isId);
        if (id != line.attributes.end()) {
            auto const known = featuresById_.find(id->second);
            // A repeated ID only adds this line's range as one more segment; its type and other
            // attributes are dropped, so the first line's key and qualifiers stay.
            if (known != featuresById_.end()) {
                PendingFeature& pending = features_[known->second];
                if (pending.sequence != sequence)
                    fail("ID '" + id->second + "' is also given to a feature of '" + pending.sequence->name + "'");
                Marl::Location location = pending.feature->getLocation();
                location.push_back(segment);
                pending.feature->setLocation(location);
                return;
            }
            // The index this feature is about to take at the back of features_.
            featuresById_.emplace(id->second, features_.size());
        }
        FeaturePtr const feature = boost::make_shared<Marl::Feature>(line.type);
        Marl::Location location(segment.start, segment.end, std::string());
        // The first segment is replaced by the whole segment, so that its strand flag also comes
        // from the line.
        location[0] = segment;
        feature->setLocation(location);
        feature->qualifiers = line.attributes;
        features_.push_back(PendingFeature{sequence, feature});
    }

    void addToSequences() const
    {
        for (PendingFeature const& pending : features_)
            pending.sequence->addFeature(pending.feature, true);
    }

private:
    [[noreturn]] void fail(std::string const& message) const { throw InputError(sourceName_, lineNumber_, message); }

    boost::shared_ptr<Marl::Sequence> sequenceNamed(std::string const& name) const
    {
        auto const found = sequences_.find(name);
        if (found == sequences_.end())
            fail("no row is named '" + name + "'");
        if (found->second == nullptr)
            fail("several rows are named '" + name + "'");
        return found->second;
    }

    // Refers to the caller's string, which readGffFeatures keeps alive for as long as the reader
    // is used.
    std::string const& sourceName_;
    std::map<std::string, boost::shared_ptr<Marl::Sequence> > const sequences_;
    std::vector<PendingFeature> features_;
    std::map<std::string, std::size_t> featuresById_;
    unsigned lineNumber_ = 0;
};

// Gives each feature that needs one an ID that no other feature of the output has.
class IdAssigner {
public:
    // Collects the IDs of every feature in the alignment before anything is written, so that a
    // generated name never takes an ID that a later feature carries.
    explicit IdAssigner(Marl::Alignment const& alignment)
    {
        for (unsigned row = 0; row < alignment.size(); ++row)
            for (FeaturePtr const& feature : alignment.getSequence(row)->features()) {
                auto const id = std::find_if(feature->qualifiers.begin(), feature->qualifiers.end(), isId);
                if (id != feature->qualifiers.end())
                    given_.insert(id->second);
            }
    }

    // The feature's qualifiers with the ID it is written with.
    Qualifiers attributesOf(Marl::Feature const& feature)
    {
        Qualifiers attributes = feature.qualifiers;
        auto const id = std::find_if(attributes.begin(), attributes.end(), isId);
        bool const hasId = id != attributes.end();
        // A feature of one segment with no ID is written with its qualifiers unchanged; a feature
        // of several segments needs an ID so that its lines are read back as one feature.
        if (!hasId && feature.getLocation().size() < 2)
            return attributes;
        auto const isFree = [this](std::string const& candidate) {
            return given_.count(candidate) == 0 && assigned_.count(candidate) == 0;
        };
        std::string const own = hasId ? id->second : std::string("feature");
        std::string unique = own;
        // The first feature to carry an ID keeps it; the others get the first free "ID.N".
        bool const keepsOwn = hasId && assigned_.count(own) == 0;
        // For a second feature with ID "g", unique starts equal to own, so n = 1 gives "g.1"; if
        // "g.1" is carried or already written, n = 2 gives "g.2". A feature without an ID starts
        // from "feature" and so never gets plain "feature".
        for (unsigned n = 1; !keepsOwn && (unique == own || !isFree(unique)); ++n)
            unique = own + "." + std::to_string(n);
        assigned_.insert(unique);
        if (hasId)
            id->second = unique;
        else
            attributes.insert(attributes.begin(), {kIdTag, unique});
        return attributes;
    }

private:
    std::set<std::string> given_;      // every ID the features carry
    std::set<std::string> assigned_;   // the IDs written so far
};

} // namespace

void readGffFeatures(std::istream& in, std::string const& sourceName, Marl::Alignment& alignment)
{
    GffReader reader(sourceName, alignment);
    std::string text;
    // Line numbers count from 1, as in the error messages.
    for (unsigned lineNumber = 1; std::getline(in, text); ++lineNumber) {
        // Drops the carriage return that ends each line of a file with CRLF line endings.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        // A byte-order mark is looked for only at the start of the first line.
        if (lineNumber == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0)
            text.erase(0, 3);
        if (text.rfind("##FASTA", 0) == 0)
            break;
        // Blank lines, whitespace-only lines, comments and directives are all skipped, even when
        // they are indented.
        if (text.find_first_not_of(" \t") == std::string::npos || text[text.find_first_not_of(" \t")] == '#')
            continue;
        reader.read(text, lineNumber);
    }
    // Runs only after every line has been read without a failure.
    reader.addToSequences();
}

void writeGffFeatures(std::ostream& out, Marl::Alignment const& alignment)
{
    // The whole output is built in text and written only at the end, so a feature that cannot be
    // formatted leaves out untouched.
    std::string text = "##gff-version 3\n";
    IdAssigner ids(alignment);
    for (unsigned row = 0; row < alignment.size(); ++row) {
        Marl::Sequence const& sequence = *alignment.getSequence(row);
        std::vector<FeaturePtr> const& features = sequence.features();
        for (std::size_t index = 0; index < features.size(); ++index) {
            Marl::Feature const& feature = *features[index];
            std::string const which = "feature " + std::to_string(index) + " of row " + std::to_string(row);
            if (feature.getLocation().empty())
                throw std::runtime_error(which + " has no location to write");
            GffLine line;
            line.seqId = sequence.name;
            line.type = feature.getKey();
            line.attributes = ids.attributesOf(feature);
            // Each segment is written as its own line with the same attributes, ID included, which
            // is how readGffFeatures joins them back into one feature.
            for (std::size_t i = 0; i < feature.getLocation().size(); ++i) {
                Marl::Location::Segment const& segment = feature.getLocation()[i];
                line.begin = segment.start;
                // Turns the inclusive end into GffLine's exclusive end: residues 4 to 9 give begin
                // 4, end 10.
                line.end = segment.end + 1;
                line.strand = !sequence.isNucleic() ? '.' : segment.complement ? '-' : '+';
                try {
                    text += formatGffLine(line);
                } catch (std::exception const& error) {
                    throw std::runtime_error(which + ": " + error.what());
                }
            }
        }
    }
    out << text;
}

} // namespace marledit
