// SPDX-License-Identifier: BSD-3-Clause
#include "support/round_trip_harness.h"

#include <marl/marl.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <exception>
#include <sstream>
#include <typeinfo>
#include <utility>

namespace marltest {

using Marl::Command;
using Marl::Feature;
using Marl::FixedBlock;
using Marl::GapChangeData;
using Marl::Reference;
using Marl::Annotation;
namespace Cmd = Marl::Cmd;

// Shared-pointer names for the three table object kinds that the argument builders make and pass
// to commands.
typedef boost::shared_ptr<Feature> FeaturePtr;
typedef boost::shared_ptr<Reference> ReferencePtr;
typedef boost::shared_ptr<Annotation> AnnotationPtr;

namespace {

// Returns a uniformly drawn element of a fixed array. N comes from the array's type, so adding a
// value to a table needs no count updated, and listing a value twice doubles its odds.
template <class T, std::size_t N>
T const& pick(Choices& choices, T const (&values)[N])
{
    return values[choices.below(N)];
}

// Values at the edges of the unsigned range and of the model's row length limit.
unsigned edgeValue(Choices& choices)
{
    // 0x80000000 and 0x7FFFFFFF sit on either side of where a cast to a 32-bit int turns negative;
    // the last two values are the row length limit and one past it.
    static unsigned const values[] = {0xFFFFFFFFu, 0xFFFFFFFEu, 0x80000000u, 0x7FFFFFFFu,
                                      Marl::SeqAlign::kMaxTotalLength, Marl::SeqAlign::kMaxTotalLength + 1};
    return pick(choices, values);
}

// A row, column or count mostly within a little past extent, now and then far beyond it.
unsigned coordinate(Choices& choices, unsigned extent)
{
    // below(extent + 3) gives 0 to extent + 2, so for 5 rows a row of 5, 6 or 7 lies past the end;
    // one draw in 12 is an edge value instead.
    return choices.oneIn(12) ? edgeValue(choices) : choices.below(extent + 3);
}

// A gesture length: mostly small, sometimes 0, huge or negative.
int gestureLength(Choices& choices)
{
    static int const edges[] = {0, -1, -7, INT_MIN, INT_MAX, 1 << 28, (1 << 28) + 5};
    // Seven draws in eight give 1 to 6. The rest pick 0, negatives down to INT_MIN, INT_MAX, or
    // lengths around 2^28.
    return choices.oneIn(8) ? pick(choices, edges) : static_cast<int>(1 + choices.below(6));
}

// Draws each letter uniformly from the alphabet's characters, so a character written several times
// is drawn that much more often; length 0 gives an empty text.
std::string residueText(Choices& choices, char const* alphabet, unsigned length)
{
    std::string const letters(alphabet);
    std::string text;
    for (unsigned i = 0; i < length; ++i)
        text += letters[choices.below(static_cast<unsigned>(letters.size()))];
    return text;
}

// About one residue in four gets attributes, with foreground and background in 0 to 3 and style in
// 0 to 2; the rest keep what they have.
void giveSomeAttributes(Choices& choices, Marl::Sequence& sequence)
{
    for (Marl::Residue& residue : sequence.residues)
        if (choices.oneIn(4))
            residue.setAttributes(Marl::ResidueAttributes{choices.below(4), choices.below(4), choices.below(3)});
}

// A nucleotide or protein sequence; DNA rows may hold a U and RNA rows a T, as imported data do.
boost::shared_ptr<Marl::Sequence> makeSequence(Choices& choices, unsigned length)
{
    // Of seven equal draws, two give a protein, one RNA, one molecule type none and three DNA. A
    // quarter of the DNA draws use the wider alphabet that includes U.
    switch (choices.below(7)) {
    case 0:
    case 1:
        return Marl::AASequence::create(residueText(choices, "ACDEFGHIKLMNPQRSTVWYXacdek*", length));
    case 2:
        return Marl::NASequence::create(residueText(choices, "ACGURYNacgu", length), Marl::kMoleculeRNA);
    case 3:
        return Marl::NASequence::create(residueText(choices, "ACGTNacgt", length), Marl::kMoleculeNone);
    default:
        return Marl::NASequence::create(
            residueText(choices, choices.oneIn(4) ? "ACGTUNRYKMacgtu" : "ACGTNacgt", length), Marl::kMoleculeDNA);
    }
}

// Maps molecule values 0 to 4 onto these names in order, and anything above to "?", for the
// argument logs.
char const* kindName(Marl::Sequence const& sequence)
{
    static char const* const names[] = {"none", "DNA", "RNA", "nucleic", "protein"};
    unsigned const molecule = sequence.getMolecule();
    return molecule < 5 ? names[molecule] : "?";
}

FeaturePtr makeFeature(Choices& choices)
{
    // Makes a feature keyed gene, CDS or misc_feature. It has 0 to 3 location segments, each
    // starting at 0 to 7 and ending 0 to 3 later, marked complement one time in four and between
    // one time in eight. It also gets 0 to 2 qualifiers with values "0" to "2". Zero segments
    // leaves the location empty.
    static char const* const keys[] = {"gene", "CDS", "misc_feature"};
    FeaturePtr const feature = boost::make_shared<Feature>(pick(choices, keys));
    Marl::Location location;
    for (unsigned segments = choices.below(4), i = 0; i < segments; ++i) {
        unsigned const start = choices.below(8);
        location.push_back(Marl::Location::Segment{start, start + choices.below(4), choices.oneIn(4), choices.oneIn(8)});
    }
    feature->setLocation(location);
    static char const* const names[] = {"note", "gene", "product"};
    for (unsigned qualifiers = choices.below(3), i = 0; i < qualifiers; ++i)
        feature->qualifiers.emplace_back(pick(choices, names), std::to_string(choices.below(3)));
    return feature;
}

ReferencePtr makeReference(Choices& choices)
{
    static char const* const titles[] = {"First", "Second", "Third"};
    // Titles come from three choices and pubmedId from 0 to 2, so two references made separately
    // often have equal contents; the journal is left as constructed.
    ReferencePtr const reference = boost::make_shared<Reference>();
    reference->title = pick(choices, titles);
    reference->authors = "Doe J";
    reference->pubmedId = choices.below(3);
    return reference;
}

AnnotationPtr makeAnnotation(Choices& choices)
{
    static char const* const names[] = {"note", "source", "lab"};
    return boost::make_shared<Annotation>(pick(choices, names), std::to_string(choices.below(4)));
}

boost::shared_ptr<Marl::Sequence> makeRecord(Choices& choices)
{
    // Builds the world's separate record. It gets 0 to 12 residues with some attributes, and a
    // name and parsed id four times in five. Description, comment and locus each come from the
    // same three texts, the empty one included. Strand and topology are set only on a nucleotide
    // sequence. A quarter of records set the genetic code, half of those to null. One time in ten
    // a feature or reference is added a second time as the same object.
    boost::shared_ptr<Marl::Sequence> const record = makeSequence(choices, choices.below(13));
    giveSomeAttributes(choices, *record);
    if (!choices.oneIn(5)) {
        record->setName("rec");
        record->seqId.parseDefline(choices.oneIn(2) ? "gb|R1.1|rec" : "rec");
    }
    static char const* const texts[] = {"", "text", "other text"};
    record->setDesc(pick(choices, texts));
    record->setComment(pick(choices, texts));
    record->setLocus(pick(choices, texts));
    if (Marl::NASequence* nucleotides = dynamic_cast<Marl::NASequence*>(record.get())) {
        static Marl::StrandType const strands[] = {Marl::kStrandNotSet, Marl::kStrandSingle, Marl::kStrandDouble,
                                                   Marl::kStrandMixed, Marl::kStrandOther};
        static Marl::TopologyType const topologies[] = {Marl::kTopologyNotSet, Marl::kTopologyLinear,
                                                        Marl::kTopologyCircular, Marl::kTopologyOther};
        nucleotides->strand = pick(choices, strands);
        nucleotides->topology = pick(choices, topologies);
    }
    if (choices.oneIn(4))
        record->setGeneticCode(choices.oneIn(2) ? boost::shared_ptr<Marl::GeneticCode>()
                                                : Marl::GeneticCodeList::instance().getById(2));
    for (unsigned features = choices.below(5), i = 0; i < features; ++i) {
        FeaturePtr const feature = makeFeature(choices);
        record->addFeature(feature, !choices.oneIn(5));
        if (choices.oneIn(10))
            record->addFeature(feature, true);
    }
    for (unsigned references = choices.below(4), i = 0; i < references; ++i) {
        ReferencePtr const reference = makeReference(choices);
        record->addPub(reference);
        if (choices.oneIn(10))
            record->addPub(reference);
    }
    for (unsigned annotations = choices.below(4), i = 0; i < annotations; ++i)
        record->addAnnotation(makeAnnotation(choices));
    return record;
}

unsigned deadDescriptor()
{
    // The temporary alignment is released at the end of this statement, leaving only its
    // descriptor. The static makes every call return that one descriptor.
    static unsigned const descriptor = Marl::Alignment::create()->getDescriptor();
    return descriptor;
}

// Mostly the live target; sometimes 0, a dead object, or an object of the other kind.
unsigned targetDescriptor(Choices& choices, unsigned live, unsigned otherKind, std::ostream& arguments)
{
    // Of 24 draws, one each gives 0, the dead descriptor and the other kind's descriptor; the
    // other 21 keep the live one.
    unsigned descriptor = live;
    switch (choices.below(24)) {
    case 0: descriptor = 0; break;
    case 1: descriptor = deadDescriptor(); break;
    case 2: descriptor = otherKind; break;
    default: break;
    }
    arguments << "descriptor " << (descriptor == live ? "live" : descriptor == 0 ? "0" : descriptor == otherKind ? "of the other kind" : "dead");
    return descriptor;
}

unsigned alignmentTarget(World& world, Choices& choices, std::ostream& arguments)
{
    // For an alignment target, the other kind is the record, a sequence.
    return targetDescriptor(choices, world.alignment->getDescriptor(), world.record->getDescriptor(), arguments);
}

// The record, or now and then a member of the alignment; the sequence is returned for
// arguments taken from it.
Marl::Sequence& sequenceTarget(World& world, Choices& choices, std::ostream& arguments, unsigned& descriptor)
{
    // Starts at the record; when the alignment has rows, one draw in four takes a member instead.
    // The returned sequence is the one chosen even when the drawn descriptor is 0, dead or the
    // alignment's, so arguments read from it need not fit the command's actual target.
    Marl::Sequence* sequence = world.record.get();
    if (world.alignment->size() > 0 && choices.oneIn(4)) {
        unsigned const row = choices.below(world.alignment->size());
        sequence = world.alignment->getSequence(row).get();
        arguments << "member of row " << row << ", ";
    }
    descriptor = targetDescriptor(choices, sequence->getDescriptor(), world.alignment->getDescriptor(), arguments);
    return *sequence;
}

// A feature of the target's table, a foreign one (new, or a copy of a held one), or null.
FeaturePtr featureArgument(Marl::Sequence& sequence, Choices& choices, std::ostream& arguments)
{
    // Of ten draws: 0 gives null, 1 a new feature, 2 a clone of a held one, and 3 to 9 a held one
    // itself. An empty table turns every non-null draw into a new feature, and the index is drawn
    // only when the table has entries.
    std::vector<FeaturePtr> const& held = sequence.features();
    unsigned const kind = choices.below(10);
    if (kind == 0) {
        arguments << " null";
        return FeaturePtr();
    }
    if (kind == 1 || held.empty()) {
        FeaturePtr const feature = makeFeature(choices);
        arguments << " foreign(" << feature->getKey() << " at " << feature->getStart() << ".." << feature->getEnd()
                  << ')';
        return feature;
    }
    unsigned const index = choices.below(static_cast<unsigned>(held.size()));
    if (kind == 2) {
        arguments << " copy of feature " << index;
        // The clone is adopted by a new shared_ptr, so it has the held feature's contents but is a
        // different object.
        return FeaturePtr(held[index]->clone());
    }
    arguments << " feature " << index;
    return held[index];
}

// Draws 0 to 3 features one by one, so the list may be empty, hold null, or name the same held
// feature twice.
std::vector<FeaturePtr> featureList(Marl::Sequence& sequence, Choices& choices, std::ostream& arguments)
{
    std::vector<FeaturePtr> features;
    arguments << " [";
    for (unsigned count = choices.below(4), i = 0; i < count; ++i)
        features.push_back(featureArgument(sequence, choices, arguments));
    arguments << " ]";
    return features;
}

ReferencePtr referenceArgument(Marl::Sequence& sequence, Choices& choices, std::ostream& arguments)
{
    // Works like featureArgument over eight draws: 0 gives null, 1 a new reference, 2 a copy made
    // through Reference's copy constructor, and 3 to 7 a held reference. An empty table again
    // gives a new one.
    std::vector<ReferencePtr> const& held = sequence.pubs();
    unsigned const kind = choices.below(8);
    if (kind == 0) {
        arguments << " null";
        return ReferencePtr();
    }
    if (kind == 1 || held.empty()) {
        ReferencePtr const reference = makeReference(choices);
        arguments << " foreign(" << reference->title << ')';
        return reference;
    }
    unsigned const index = choices.below(static_cast<unsigned>(held.size()));
    if (kind == 2) {
        arguments << " copy of reference " << index;
        return boost::make_shared<Reference>(*held[index]);
    }
    arguments << " reference " << index;
    return held[index];
}

// One gesture in ten stays default-constructed; the rest take row and start from coordinate, a
// length from gestureLength, and three flags. Independently, the selected-sequence flag may be
// flipped and the residue-inserted and gap-from-delete flags may be set. One gesture in three
// carries 1 to 3 residue blocks. Every choice is logged to arguments in the order it is drawn.
GapChangeData gestureArgument(World& world, Choices& choices, std::ostream& arguments)
{
    unsigned const rows = world.alignment->size();
    unsigned const width = world.alignment->layout.getMaxTotalLength();
    GapChangeData gesture;
    if (choices.oneIn(10)) {
        arguments << " default gesture";
    } else {
        unsigned const row = coordinate(choices, rows);
        unsigned const start = coordinate(choices, width);
        int const length = gestureLength(choices);
        bool const rightButton = choices.oneIn(3), altKeyDown = choices.oneIn(3), movingLeft = choices.oneIn(2);
        gesture = GapChangeData(row, start, length, rightButton, altKeyDown, movingLeft);
        arguments << " row " << row << " start " << start << " length " << length << (rightButton ? " right" : "")
                  << (altKeyDown ? " alt" : "") << (movingLeft ? " left" : "");
    }
    if (choices.oneIn(4)) {
        // Flipping the current value, rather than setting one, yields both values whatever the
        // default or the constructor left.
        gesture.SetAreGapsForSelectedSequence(!gesture.GetAreGapsForSelectedSequence());
        arguments << " forSelected=" << gesture.GetAreGapsForSelectedSequence();
    }
    if (choices.oneIn(6)) {
        gesture.SetResidueInserted(true);
        arguments << " residueInserted";
    }
    if (choices.oneIn(6)) {
        gesture.SetGapFromDelete(true);
        arguments << " gapFromDelete";
    }
    if (choices.oneIn(3)) {
        std::vector<Marl::FixedResidue> blocks;
        for (unsigned count = 1 + choices.below(3), i = 0; i < count; ++i) {
            Marl::FixedResidue block;
            block.startColumn = coordinate(choices, width);
            // Mostly start plus 0 to 3; one time in six it is an independent coordinate, which may
            // lie before the start.
            block.endColumn = choices.oneIn(6) ? coordinate(choices, width) : block.startColumn + choices.below(4);
            block.firstRow = coordinate(choices, rows);
            block.lastRow = choices.oneIn(6) ? coordinate(choices, rows) : block.firstRow + choices.below(3);
            blocks.push_back(block);
            arguments << " residues[" << block.startColumn << '-' << block.endColumn << " x " << block.firstRow << '-'
                      << block.lastRow << ']';
        }
        gesture.SetSelectedResidueBlocks(blocks);
    }
    return gesture;
}

// Works like the gesture's residue blocks, but with independent bounds one time in eight. An end
// column before its start, a last row before its first, and bounds far past the alignment all
// occur.
FixedBlock randomBlock(Choices& choices, unsigned rows, unsigned width)
{
    FixedBlock block;
    block.startColumn = coordinate(choices, width);
    block.endColumn = choices.oneIn(8) ? coordinate(choices, width) : block.startColumn + choices.below(5);
    block.firstRow = coordinate(choices, rows);
    block.lastRow = choices.oneIn(8) ? coordinate(choices, rows) : block.firstRow + choices.below(3);
    return block;
}

// Blocks the alignment holds, new ones (valid or not), and repeats.
std::vector<FixedBlock> blockList(World& world, Choices& choices, std::ostream& arguments)
{
    // Each of 0 to 3 entries is chosen in turn. When blocks are held, half the time it copies one
    // of them. Otherwise, a quarter of the time it repeats the previous entry, and else it is a
    // random block. Lists may therefore match held blocks, repeat themselves, or name new ones.
    std::vector<FixedBlock> const& held = world.alignment->fixedBlocks;
    std::vector<FixedBlock> blocks;
    for (unsigned count = choices.below(4), i = 0; i < count; ++i) {
        if (!held.empty() && choices.oneIn(2))
            blocks.push_back(held[choices.below(static_cast<unsigned>(held.size()))]);
        else if (!blocks.empty() && choices.oneIn(4))
            blocks.push_back(blocks.back());
        else
            blocks.push_back(randomBlock(choices, world.alignment->size(), world.alignment->layout.getMaxTotalLength()));
    }
    arguments << ' ' << fixedBlockText(blocks);
    return blocks;
}

std::string textArgument(Choices& choices, std::ostream& arguments)
{
    // The picks include empty text, padded text with a leading '>' and a tab, a lone '>' or space,
    // the record's own name, and a text with a bar.
    static char const* const texts[] = {"", "new text", "text", "  >my  name\t1 ", ">", " ", "rec", "x|y z"};
    std::string const text = pick(choices, texts);
    arguments << " \"" << text << '"';
    return text;
}

template <class C>
CommandClass gestureClass(char const* name, bool insertsGaps = false)
{
    // The class restores all parts on undo and may never refuse. For AlignAddGaps,
    // blocksFollowResidues is set, which makes executeAll run blocksLeftBehind after each first
    // execute.
    CommandClass gestureCommand{name, kAllParts, false, [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
        unsigned const descriptor = alignmentTarget(world, choices, arguments);
        return new C(descriptor, gestureArgument(world, choices, arguments));
    }};
    gestureCommand.blocksFollowResidues = insertsGaps;
    return gestureCommand;
}

template <class C>
CommandClass blockClass(char const* name)
{
    return CommandClass{name, kAllParts, false, [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
        unsigned const descriptor = alignmentTarget(world, choices, arguments);
        return new C(descriptor, blockList(world, choices, arguments));
    }};
}

template <class C>
CommandClass textClass(char const* name, bool undoMayRefuse)
{
    // The undo refusal flag is passed per class; in the table below only ChangeName sets it.
    return CommandClass{name, kAllParts, undoMayRefuse, [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
        unsigned descriptor = 0;
        sequenceTarget(world, choices, arguments, descriptor);
        return new C(descriptor, textArgument(choices, arguments));
    }};
}

template <class C, class Value, unsigned maximum>
CommandClass valueClass(char const* name)
{
    // These classes may refuse undo. The value is masked with maximum, so for the molecule 255
    // becomes 255 & 7 = 7, while the other two keep every listed value, each at most 255.
    return CommandClass{name, kAllParts, true, [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
        unsigned descriptor = 0;
        sequenceTarget(world, choices, arguments, descriptor);
        // Every value the enumeration can hold: 0 to 7 for the molecule, 0 to 255 for the others.
        static unsigned const values[] = {0, 1, 2, 3, 4, 7, 255};
        unsigned const value = pick(choices, values) & maximum;
        arguments << " value " << value;
        return new C(descriptor, static_cast<Value>(value));
    }};
}

template <class C>
CommandClass strandClass(char const* name)
{
    // Start and length are each drawn against the chosen sequence's size, independently, so start
    // plus length may pass the end. The size is that of the chosen sequence even when the
    // descriptor points elsewhere.
    return CommandClass{name, kAllParts, false, [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
        unsigned descriptor = 0;
        Marl::Sequence& sequence = sequenceTarget(world, choices, arguments, descriptor);
        unsigned const start = coordinate(choices, sequence.size());
        unsigned const length = coordinate(choices, sequence.size());
        arguments << " start " << start << " length " << length;
        return new C(descriptor, start, length);
    }};
}

// Rows for AlignChangeMolecule: some rows of the alignment, now and then past its end or twice.
std::vector<unsigned> rowList(World& world, Choices& choices, std::ostream& arguments)
{
    // Draws 0 to 4 rows. Once a row is in, a quarter of later draws repeat the first one, and
    // coordinate puts some rows past the end.
    std::vector<unsigned> rows;
    arguments << " rows [";
    for (unsigned count = choices.below(5), i = 0; i < count; ++i) {
        rows.push_back(choices.oneIn(4) && !rows.empty() ? rows.front() : coordinate(choices, world.alignment->size()));
        arguments << ' ' << rows.back();
    }
    arguments << " ]";
    return rows;
}

// A source for AlignCopyAttributes: null, the alignment itself, or copies of its rows (their
// letters' case now and then flipped) and new sequences, with attributes of their own.
boost::shared_ptr<Marl::Alignment> attributeSource(World& world, Choices& choices, std::ostream& arguments)
{
    // Of eight draws: 0 gives null, 1 the target alignment itself, and 2 to 7 a new alignment of 0
    // to 4 rows. When the target has rows, each new row is, three times in four, a clone of a
    // target row with its letter case flipped half the time. Otherwise it is a new sequence of 0
    // to 15 residues. Every row then gets a random excluded flag and attributes, and is appended
    // without gaps.
    Marl::Alignment const& alignment = *world.alignment;
    switch (choices.below(8)) {
    case 0:
        arguments << " null source";
        return boost::shared_ptr<Marl::Alignment>();
    case 1:
        arguments << " the alignment as its own source";
        return world.alignment;
    default:
        break;
    }
    boost::shared_ptr<Marl::Alignment> const source = Marl::Alignment::create();
    arguments << " source [";
    for (unsigned count = choices.below(5), i = 0; i < count; ++i) {
        boost::shared_ptr<Marl::Sequence> sequence;
        if (alignment.size() > 0 && !choices.oneIn(4)) {
            unsigned const row = choices.below(alignment.size());
            sequence = alignment.getSequence(row)->clone();
            bool const flipCase = choices.oneIn(2);
            for (unsigned position = 0; flipCase && position < sequence->size(); ++position) {
                Marl::Residue* const residue = sequence->getResidue(position);
                // Only letters are flipped. XOR with 0x20 swaps ASCII case, 'A' (0x41) becoming
                // 'a' (0x61), while codes such as '*' are left alone.
                if (std::isalpha(static_cast<unsigned char>(residue->getCode())))
                    residue->setCode(static_cast<char>(residue->getCode() ^ 0x20));
            }
            arguments << " copy of row " << row << (flipCase ? " in flipped case" : "");
        } else {
            sequence = makeSequence(choices, choices.below(16));
            arguments << ' ' << kindName(*sequence) << ' ' << sequence->getSequenceData();
        }
        sequence->excluded = choices.oneIn(6);
        arguments << (sequence->excluded ? " excluded" : "");
        giveSomeAttributes(choices, *sequence);
        source->insertSequence(sequence, source->size(), false);
    }
    arguments << " ]";
    return source;
}

template <class C>
CommandClass columnStrandClass(char const* name)
{
    // These commands take only a descriptor.
    return CommandClass{name, kAllParts, false, [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
        return new C(alignmentTarget(world, choices, arguments));
    }};
}

// A slide of 0 to 3 rows (now and then repeated or outside the alignment), a block of a few
// columns or of random bounds, and a distance that is mostly small, sometimes 0 or huge.
Marl::SlideBlockData slideArgument(World& world, Choices& choices, std::ostream& arguments)
{
    // Draws 0 to 3 rows, each after the first repeating the previous one time in six. The end
    // column is mostly the start plus 0 to 3. The distance is 1 to 6, except one time in eight,
    // when it is 0 or an edge value, half of each.
    unsigned const width = world.alignment->layout.getMaxTotalLength();
    Marl::SlideBlockData data;
    for (unsigned count = choices.below(4), i = 0; i < count; ++i)
        data.rows.push_back(!data.rows.empty() && choices.oneIn(6) ? data.rows.back()
                                                                   : coordinate(choices, world.alignment->size()));
    data.startColumn = coordinate(choices, width);
    data.endColumn = choices.oneIn(8) ? coordinate(choices, width) : data.startColumn + choices.below(4);
    data.distance = choices.oneIn(8) ? (choices.oneIn(2) ? 0u : edgeValue(choices)) : 1 + choices.below(6);
    data.movingLeft = choices.oneIn(2);
    arguments << " rows";
    for (unsigned row : data.rows)
        arguments << ' ' << row;
    arguments << " columns " << data.startColumn << '-' << data.endColumn << " distance " << data.distance
              << (data.movingLeft ? " left" : " right");
    return data;
}

// A sequence to add: mostly a new one of random kind, now and then a consensus, one with the
// link id that some members hold, a member, the record, or null.
boost::shared_ptr<Marl::Sequence> newcomerArgument(World& world, Choices& choices, std::ostream& arguments)
{
    // Of ten draws: 0 gives null, 1 a member of the alignment when it has rows, and 2 the record.
    // The rest, and draw 1 on an empty alignment, give a new sequence named "new" of 0 to 11
    // residues. It is a consensus one time in four, and one time in three it gets link id "link",
    // the same one makeWorld gives some members.
    Marl::Alignment const& alignment = *world.alignment;
    unsigned const kind = choices.below(10);
    if (kind == 0) {
        arguments << " null";
        return boost::shared_ptr<Marl::Sequence>();
    }
    if (kind == 1 && alignment.size() > 0) {
        unsigned const row = choices.below(alignment.size());
        arguments << " member of row " << row;
        return alignment.getSequence(row);
    }
    if (kind == 2) {
        arguments << " the record";
        return world.record;
    }
    boost::shared_ptr<Marl::Sequence> const sequence = makeSequence(choices, choices.below(12));
    sequence->setName("new");
    giveSomeAttributes(choices, *sequence);
    sequence->setConsensus(choices.oneIn(4));
    if (choices.oneIn(3))
        sequence->setLinkId("link");
    arguments << " new " << kindName(*sequence) << (sequence->isConsensus() ? " consensus" : "") << " link \""
              << sequence->linkId << "\" " << sequenceState(*sequence, Identity::kContents);
    return sequence;
}

// A source alignment to merge: a random alignment of mixed kinds, or what attributeSource gives
// (null, the target itself, or copies of its rows and new sequences) with gap runs of its own.
boost::shared_ptr<Marl::Alignment> mergeSource(World& world, Choices& choices, std::ostream& arguments)
{
    // One time in four the source is a whole new world's alignment, with its record dropped.
    // Otherwise it is attributeSource's choice, and each row of a new alignment then gets 0 to 3
    // gap runs of 1 to 4 columns, at a residue index from 0 to its length.
    boost::shared_ptr<Marl::Alignment> source;
    if (choices.oneIn(4)) {
        source = makeWorld(choices).alignment;
        arguments << " random source";
    } else {
        source = attributeSource(world, choices, arguments);
        // Null and the target itself are returned untouched, so building arguments never inserts
        // gaps into the target.
        if (source == nullptr || source == world.alignment)
            return source;
        for (unsigned row = 0; row < source->size(); ++row)
            for (unsigned runs = choices.below(4), run = 0; run < runs; ++run)
                source->insertGap(choices.below(source->getSequence(row)->size() + 1), 1 + choices.below(4), row);
    }
    arguments << " laid out [";
    for (unsigned row = 0; row < source->size(); ++row)
        arguments << ' ' << kindName(*source->getSequence(row)) << ' ' << compactRowText(*source, row) << ';';
    arguments << " ]";
    return source;
}

// The row argument of a row edit: mostly a row or a little past the last, now and then far out.
unsigned rowArgument(World& world, Choices& choices, char const* name, std::ostream& arguments)
{
    // Uses coordinate, so a row up to two past the last, or an edge value, can come out.
    unsigned const row = coordinate(choices, world.alignment->size());
    arguments << ' ' << name << ' ' << row;
    return row;
}

// The cell a residue is typed or pasted at: a column up to a little past the widest row, then a
// row as rowArgument draws it.
std::pair<unsigned, unsigned> cellArgument(World& world, Choices& choices, std::ostream& arguments)
{
    // The column comes from coordinate over the widest row's length, so columns past a shorter
    // row's end occur too.
    unsigned const column = coordinate(choices, world.alignment->layout.getMaxTotalLength());
    arguments << " column " << column;
    return std::make_pair(column, rowArgument(world, choices, "row", arguments));
}

// An insertion position: negative (append) or a row.
int positionArgument(World& world, Choices& choices, std::ostream& arguments)
{
    // One draw in three gives -1. The rest use coordinate over the row count, so positions past
    // the end occur, as do edge values cast to int, some of which come out negative.
    int const position = choices.oneIn(3) ? -1 : static_cast<int>(coordinate(choices, world.alignment->size()));
    arguments << " position " << position;
    return position;
}

// Makes one CommandClass per command type. Each holds the name, the state parts its undo must
// restore, whether its undo may refuse, and a builder. The builder draws a target and arguments
// from the world and logs them. planCommand picks among these entries uniformly, so adding one
// changes how often each class is drawn.
std::vector<CommandClass> makeCommandClasses()
{
    // Undo of the two selection-gap commands puts back the layout and the selection; they keep
    // no copy of the fixed blocks, which their removals never move.
    unsigned const layoutAndSelection = kLayout | kSelection | kRecords;
    return {
        gestureClass<Cmd::AlignAddGaps>("AlignAddGaps", true),
        gestureClass<Cmd::AlignDeleteGaps>("AlignDeleteGaps"),
        gestureClass<Cmd::AlignMoveGaps>("AlignMoveGaps"),
        CommandClass{"AlignDeleteSelectedGaps", layoutAndSelection, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         return new Cmd::AlignDeleteSelectedGaps(alignmentTarget(world, choices, arguments));
                     }},
        CommandClass{"AlignDeleteAlignedGaps", layoutAndSelection, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         return new Cmd::AlignDeleteAlignedGaps(alignmentTarget(world, choices, arguments));
                     }},
        blockClass<Cmd::AlignAddFixedBlock>("AlignAddFixedBlock"),
        blockClass<Cmd::AlignRemoveFixedBlock>("AlignRemoveFixedBlock"),
        textClass<Cmd::ChangeName>("ChangeName", true),
        textClass<Cmd::ChangeComment>("ChangeComment", false),
        textClass<Cmd::ChangeDescription>("ChangeDescription", false),
        textClass<Cmd::ChangeLocus>("ChangeLocus", false),
        valueClass<Cmd::ChangeMolecule, Marl::MoleculeType, 7>("ChangeMolecule"),
        valueClass<Cmd::ChangeStrand, Marl::StrandType, 255>("ChangeStrand"),
        valueClass<Cmd::ChangeTopology, Marl::TopologyType, 255>("ChangeTopology"),
        CommandClass{"ChangeGeneticCode", kAllParts, true,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned descriptor = 0;
                         sequenceTarget(world, choices, arguments, descriptor);
                         // Half the time the code is named by a string from a short list that
                         // includes an empty name; otherwise it is looked up by an id from 0 to 3.
                         if (choices.oneIn(2)) {
                             static char const* const names[] = {"Standard", "2", "sgc0", "no such code", ""};
                             char const* const name = pick(choices, names);
                             arguments << " name \"" << name << '"';
                             return new Cmd::ChangeGeneticCode(descriptor, std::string(name));
                         }
                         int const id = static_cast<int>(choices.below(4));
                         arguments << " code " << id;
                         return new Cmd::ChangeGeneticCode(descriptor, Marl::GeneticCodeList::instance().getById(id));
                     }},
        CommandClass{"AddFeature", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned descriptor = 0;
                         Marl::Sequence& sequence = sequenceTarget(world, choices, arguments, descriptor);
                         return new Cmd::AddFeature(descriptor, featureArgument(sequence, choices, arguments));
                     }},
        CommandClass{"RemoveFeature", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned descriptor = 0;
                         Marl::Sequence& sequence = sequenceTarget(world, choices, arguments, descriptor);
                         return new Cmd::RemoveFeature(descriptor, featureArgument(sequence, choices, arguments));
                     }},
        CommandClass{"RemoveFeatures", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned descriptor = 0;
                         Marl::Sequence& sequence = sequenceTarget(world, choices, arguments, descriptor);
                         return new Cmd::RemoveFeatures(descriptor, featureList(sequence, choices, arguments));
                     }},
        CommandClass{"ChangeFeature", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned descriptor = 0;
                         Marl::Sequence& sequence = sequenceTarget(world, choices, arguments, descriptor);
                         // Both the feature to change and its replacement come from
                         // featureArgument. Either may be null, foreign, a copy, or the same held
                         // feature as the other.
                         FeaturePtr const feature = featureArgument(sequence, choices, arguments);
                         arguments << " with";
                         return new Cmd::ChangeFeature(descriptor, feature, featureArgument(sequence, choices, arguments));
                     }},
        CommandClass{"JoinFeatures", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned descriptor = 0;
                         Marl::Sequence& sequence = sequenceTarget(world, choices, arguments, descriptor);
                         return new Cmd::JoinFeatures(descriptor, featureList(sequence, choices, arguments));
                     }},
        CommandClass{"SplitFeature", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned descriptor = 0;
                         Marl::Sequence& sequence = sequenceTarget(world, choices, arguments, descriptor);
                         return new Cmd::SplitFeature(descriptor, featureArgument(sequence, choices, arguments));
                     }},
        CommandClass{"AddReference", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned descriptor = 0;
                         Marl::Sequence& sequence = sequenceTarget(world, choices, arguments, descriptor);
                         return new Cmd::AddReference(descriptor, referenceArgument(sequence, choices, arguments));
                     }},
        CommandClass{"RemoveReference", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned descriptor = 0;
                         Marl::Sequence& sequence = sequenceTarget(world, choices, arguments, descriptor);
                         return new Cmd::RemoveReference(descriptor, referenceArgument(sequence, choices, arguments));
                     }},
        CommandClass{"ChangeReference", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned descriptor = 0;
                         Marl::Sequence& sequence = sequenceTarget(world, choices, arguments, descriptor);
                         // As for features, both references are drawn independently and may be
                         // null, foreign, copies, or the same held object.
                         ReferencePtr const reference = referenceArgument(sequence, choices, arguments);
                         arguments << " with";
                         return new Cmd::ChangeReference(descriptor, reference, referenceArgument(sequence, choices, arguments));
                     }},
        CommandClass{"ChangeAnnotation", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned descriptor = 0;
                         Marl::Sequence& sequence = sequenceTarget(world, choices, arguments, descriptor);
                         AnnotationPtr annotation;
                         // Of six draws: 0 gives null, 1 a held annotation when there is one, and
                         // every other draw a new one; draw 1 also gives a new one when none is
                         // held.
                         unsigned const kind = choices.below(6);
                         if (kind == 1 && !sequence.annotations().empty())
                             annotation = sequence.annotations()[choices.below(static_cast<unsigned>(sequence.annotations().size()))];
                         else if (kind != 0)
                             annotation = makeAnnotation(choices);
                         if (annotation)
                             arguments << ' ' << (kind == 1 ? "held " : "") << annotation->getName() << '=' << annotation->value;
                         else
                             arguments << " null";
                         return new Cmd::ChangeAnnotation(descriptor, annotation);
                     }},
        strandClass<Cmd::Reverse>("Reverse"),
        strandClass<Cmd::Complement>("Complement"),
        strandClass<Cmd::ReverseComplement>("ReverseComplement"),
        columnStrandClass<Cmd::AlignReverse>("AlignReverse"),
        columnStrandClass<Cmd::AlignComplement>("AlignComplement"),
        columnStrandClass<Cmd::AlignReverseComplement>("AlignReverseComplement"),
        CommandClass{"AlignCopyChainBreaks", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned const descriptor = alignmentTarget(world, choices, arguments);
                         unsigned const source = rowArgument(world, choices, "from", arguments);
                         unsigned const target = rowArgument(world, choices, "to", arguments);
                         return new Cmd::AlignCopyChainBreaks(descriptor, source, target);
                     }},
        CommandClass{"AlignDeleteChainBreaks", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         return new Cmd::AlignDeleteChainBreaks(alignmentTarget(world, choices, arguments));
                     }},
        CommandClass{"AlignSlideBlock", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned const descriptor = alignmentTarget(world, choices, arguments);
                         // One time in ten the command gets a null SlideBlockData pointer instead
                         // of a record.
                         if (choices.oneIn(10)) {
                             arguments << " null record";
                             return new Cmd::AlignSlideBlock(descriptor, boost::shared_ptr<Marl::SlideBlockData>());
                         }
                         return new Cmd::AlignSlideBlock(
                             descriptor, boost::make_shared<Marl::SlideBlockData>(slideArgument(world, choices, arguments)));
                     }},
        CommandClass{"AlignSlideSequences", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned const descriptor = alignmentTarget(world, choices, arguments);
                         return new Cmd::AlignSlideSequences(descriptor, slideArgument(world, choices, arguments));
                     }},
        CommandClass{"AlignChangeMolecule", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned const descriptor = alignmentTarget(world, choices, arguments);
                         // 2 is listed twice, so it is drawn two times in seven; 7 lies beyond the
                         // values kindName names.
                         static unsigned const molecules[] = {0, 1, 2, 2, 3, 4, 7};
                         unsigned const molecule = pick(choices, molecules);
                         arguments << " molecule " << molecule;
                         return new Cmd::AlignChangeMolecule(descriptor, static_cast<Marl::MoleculeType>(molecule),
                                                             rowList(world, choices, arguments));
                     }},
        CommandClass{"AlignCopyAttributes", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         boost::shared_ptr<Marl::Alignment> const source = attributeSource(world, choices, arguments);
                         return new Cmd::AlignCopyAttributes(alignmentTarget(world, choices, arguments), source);
                     }},
        CommandClass{"AlignInsertResidue", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned const descriptor = alignmentTarget(world, choices, arguments);
                         // Letters, a gap, and bytes the model's insert skips.
                         static char const typed[] = {'A', 'c', 'N', 'X', '-', '/', ' ', '\x01'};
                         char const residue = pick(choices, typed);
                         // Logged as a number, since the picks include a space and a control byte.
                         arguments << " residue " << int(residue);
                         std::pair<unsigned, unsigned> const cell = cellArgument(world, choices, arguments);
                         return new Cmd::AlignInsertResidue(descriptor, residue, cell.first, cell.second);
                     }},
        CommandClass{"AlignPasteResidues", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned const descriptor = alignmentTarget(world, choices, arguments);
                         // Makes 0 to 7 characters; '/' appears four times in the alphabet, so it
                         // is drawn most often.
                         std::string const text = residueText(choices, "ACGTNacg-.~//// \t", choices.below(8));
                         arguments << " text \"" << text << "\"";
                         std::pair<unsigned, unsigned> const cell = cellArgument(world, choices, arguments);
                         return new Cmd::AlignPasteResidues(descriptor, text, cell.first, cell.second);
                     },
                     true},
        CommandClass{"AlignDeleteSelected", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         return new Cmd::AlignDeleteSelected(alignmentTarget(world, choices, arguments));
                     }},
        CommandClass{"RemoveSelectedResidues", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned const descriptor = alignmentTarget(world, choices, arguments);
                         // The second argument is looked up from the drawn descriptor, so it
                         // follows a 0, dead or other-kind draw rather than the world's alignment.
                         return new Cmd::RemoveSelectedResidues(descriptor, Marl::Alignment::getInstance(descriptor));
                     }},
        CommandClass{"AlignAddSequence", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned const descriptor = alignmentTarget(world, choices, arguments);
                         boost::shared_ptr<Marl::Sequence> const sequence = newcomerArgument(world, choices, arguments);
                         return new Cmd::AlignAddSequence(descriptor, sequence, positionArgument(world, choices, arguments));
                     }},
        CommandClass{"AlignAddSequences", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned const descriptor = alignmentTarget(world, choices, arguments);
                         std::vector<boost::shared_ptr<Marl::Sequence> > sequences;
                         for (unsigned count = choices.below(4), i = 0; i < count; ++i)
                             sequences.push_back(newcomerArgument(world, choices, arguments));
                         // One time in four the first newcomer is appended again, so the list
                         // holds the same pointer twice.
                         if (!sequences.empty() && choices.oneIn(4))
                             sequences.push_back(sequences.front());
                         return new Cmd::AlignAddSequences(descriptor, sequences);
                     }},
        CommandClass{"AlignRemoveSequence", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned const descriptor = alignmentTarget(world, choices, arguments);
                         return new Cmd::AlignRemoveSequence(descriptor, rowArgument(world, choices, "index", arguments));
                     }},
        CommandClass{"AlignMoveSequence", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned const descriptor = alignmentTarget(world, choices, arguments);
                         unsigned const from = rowArgument(world, choices, "from", arguments);
                         return new Cmd::AlignMoveSequence(descriptor, from, rowArgument(world, choices, "to", arguments));
                     }},
        CommandClass{"AlignAddAlignment", kAllParts, false,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned const descriptor = alignmentTarget(world, choices, arguments);
                         boost::shared_ptr<Marl::Alignment> const source = mergeSource(world, choices, arguments);
                         int const position = positionArgument(world, choices, arguments);
                         bool const replaceLoneSequence = choices.oneIn(2);
                         arguments << (replaceLoneSequence ? " replacing a lone row" : "");
                         return new Cmd::AlignAddAlignment(descriptor, source, position, replaceLoneSequence);
                     }},
        CommandClass{"AlignApplyAlignment", kAllParts, true,
                     [](World& world, Choices& choices, std::ostream& arguments) -> Command* {
                         unsigned const descriptor = alignmentTarget(world, choices, arguments);
                         return new Cmd::AlignApplyAlignment(descriptor, mergeSource(world, choices, arguments));
                     }},
    };
}

// The text of one step's failure, or "" when the call returned; exceptions become failures.
template <class Call>
std::string guarded(char const* step, Call call, bool& result)
{
    // Runs the call and stores its bool in result. On an exception, result keeps its prior value,
    // which every caller sets to false first. The returned text names the step and, for standard
    // exceptions, the dynamic type and message.
    try {
        result = call();
        return std::string();
    } catch (std::exception const& error) {
        // typeid names are implementation-defined and are mangled on some compilers.
        return std::string(step) + " threw " + typeid(error).name() + ": " + error.what();
    } catch (...) {
        return std::string(step) + " threw a non-standard exception";
    }
}

// Empty when the invariants hold; otherwise the violations under a heading that names the step.
std::string invariantReport(World const& world, char const* step)
{
    std::string const violations = invariantViolations(*world.alignment);
    return violations.empty() ? violations : std::string("after ") + step + ", the invariants break:\n" + violations;
}

// The fixed blocks and, row by row, the residue codes, as a gap insertion found them.
struct BlockCoverage {
    std::vector<FixedBlock> blocks;
    // A copy of the whole layout, read after the command to find where each residue sat before it.
    Marl::SeqAlign layout;
    std::vector<std::string> residues;
};

// Copies the blocks, the layout and every row's residue letters, so the copy still shows the
// earlier state after the command runs.
BlockCoverage coverBlocks(Marl::Alignment const& alignment)
{
    BlockCoverage coverage{alignment.fixedBlocks, alignment.layout, {}};
    for (unsigned row = 0; row < alignment.size(); ++row)
        coverage.residues.push_back(alignment.getSequence(row)->getSequenceData());
    return coverage;
}

// A gap insertion keeps every block on the residues it covered: a block the gesture left on its
// columns while all its residues moved right by the same count has slid off what it locked.
// Blocks the gesture moved, or whose residues it moved unevenly, are its own; so are blocks over
// a row whose residues a paste changed, where equal letters leave no way to tell which residue
// is which.
std::string blocksLeftBehind(BlockCoverage const& before, Marl::Alignment const& alignment)
{
    // Blocks are compared by index, so a changed count leaves no pairing and is reported at once.
    if (alignment.fixedBlocks.size() != before.blocks.size())
        return "a gap insertion changed the number of fixed blocks";
    for (std::size_t i = 0; i < before.blocks.size(); ++i) {
        FixedBlock const& block = before.blocks[i];
        // Only blocks the command left equal are checked further.
        if (alignment.fixedBlocks[i] != block)
            continue;
        long long shift = 0;
        bool anyResidue = false, even = true;
        // row is 64-bit so a lastRow of 0xFFFFFFFF cannot make ++row wrap to 0; rows past the
        // alignment are never read.
        for (unsigned long long row = block.firstRow; even && row <= block.lastRow && row < before.residues.size(); ++row) {
            Marl::SeqAlign::Segment const& segment = before.layout[static_cast<unsigned>(row)];
            // A row whose letters changed, as after a paste, ends the check for this block.
            if (alignment.getSequence(static_cast<unsigned>(row))->getSequenceData() != before.residues[row]) {
                even = false;
                break;
            }
            Marl::SeqAlign::Segment const& now = alignment.layout[static_cast<unsigned>(row)];
            // The residues under the block, by index: a block may span millions of gap columns.
            unsigned long long const end = std::min<unsigned long long>(block.endColumn + 1ull, segment.getTotalLength());
            if (block.startColumn >= end)
                continue;
            unsigned const last = segment.calcIndexAlign(static_cast<unsigned>(end));
            // calcIndexAlign maps the block's bounds to residue indices, and calcIndexSeq gives
            // each residue's column before and now. The shift must be the same for every residue
            // on every row of the block. If residues at columns 3, 4 and 5 now sit at 5, 6 and 7,
            // the shift is 2 and the block is reported. Moves of 2 and 0 would be uneven, and the
            // block would be skipped.
            for (unsigned index = segment.calcIndexAlign(block.startColumn); even && index < last; ++index) {
                long long const moved = static_cast<long long>(now.calcIndexSeq(index)) -
                                        static_cast<long long>(segment.calcIndexSeq(index));
                even = !anyResidue || moved == shift;
                shift = moved;
                anyResidue = true;
            }
        }
        // A block reaching the last column cannot move right at all without losing its width.
        bool const canMove = block.endColumn <= 0xFFFFFFFFull - static_cast<unsigned long long>(shift);
        if (even && shift > 0 && canMove)
            return "fixed block " + fixedBlockText({block}) + " stayed on its columns while its residues moved " +
                   std::to_string(shift) + " to the right";
    }
    return std::string();
}

// One drawn command: its class entry, which points into the vector commandClasses keeps for the
// program's life; the command it owns; and the log of its arguments.
struct PlannedCommand {
    CommandClass const* commandClass;
    std::unique_ptr<Command> command;
    std::string arguments;
};

PlannedCommand planCommand(World& world, Choices& choices)
{
    std::vector<CommandClass> const& classes = commandClasses();
    PlannedCommand planned;
    // Each class is equally likely, whatever its kind.
    planned.commandClass = &classes[choices.below(static_cast<unsigned>(classes.size()))];
    std::ostringstream arguments;
    // The builder draws the target and arguments from choices and writes them to arguments; the
    // raw pointer it returns is owned from here on.
    planned.command.reset(planned.commandClass->build(world, choices, arguments));
    planned.arguments = arguments.str();
    return planned;
}

// Chain breaks, now and then out of sorted order or past the residues, on some members, and
// now and then a protein row whose breaks come from a linked structure.
void giveSomeChainBreaks(Choices& choices, Marl::Alignment& alignment)
{
    // Each row, with odds of one in two, gets 0 to 3 chain_break features at an index from 0 to
    // its size plus 1, so one past the end occurs. Three in four are between-residue locations.
    for (unsigned row = 0; row < alignment.size(); ++row) {
        boost::shared_ptr<Marl::Sequence> const sequence = alignment.getSequence(row);
        if (!choices.oneIn(2))
            continue;
        for (unsigned count = choices.below(4), i = 0; i < count; ++i) {
            FeaturePtr const feature = boost::make_shared<Feature>("chain_break");
            unsigned const index = choices.below(sequence->size() + 2);
            Marl::Location location(index, index, std::string());
            location[0].between = !choices.oneIn(4);
            feature->setLocation(location);
            sequence->addFeature(feature, !choices.oneIn(5));
        }
        // A protein row gets structureId 1 one time in five and 0 otherwise; other kinds of row
        // are left as they are.
        if (Marl::AASequence* protein = dynamic_cast<Marl::AASequence*>(sequence.get()))
            protein->structureId = choices.oneIn(5) ? 1 : 0;
    }
}

struct SessionEntry {
    // Points into Session::commands_; before and after are the world states around the first
    // execute.
    PlannedCommand* planned;
    WorldState before;
    WorldState after;
};

} // namespace

// Builds 0 to 6 rows named row0 upward. Each is empty one time in six and otherwise has 0 to 15
// residues. Rows get attributes, excluded and consensus flags, an optional link id, and 0 to 3 gap
// runs. Half the time the lengths are then synced. Selection entries, fixed blocks and chain
// breaks follow, all drawn from bounds that may fall outside the alignment. The record is built
// last.
World makeWorld(Choices& choices)
{
    World world;
    world.alignment = Marl::Alignment::create();
    Marl::Alignment& alignment = *world.alignment;
    for (unsigned rows = choices.below(7), row = 0; row < rows; ++row) {
        boost::shared_ptr<Marl::Sequence> const sequence =
            makeSequence(choices, choices.oneIn(6) ? 0 : choices.below(16));
        sequence->setName("row" + std::to_string(row));
        giveSomeAttributes(choices, *sequence);
        sequence->excluded = choices.oneIn(6);
        sequence->setConsensus(choices.oneIn(8));
        if (choices.oneIn(4))
            sequence->setLinkId("link");
        // Inserting at index row appends, since earlier rows fill 0 to row - 1; the gap insertions
        // below then address that row.
        alignment.insertSequence(sequence, row, false);
        for (unsigned runs = choices.below(4), i = 0; i < runs; ++i)
            alignment.insertGap(choices.below(sequence->size() + 1), 1 + choices.below(4), row);
    }
    if (choices.oneIn(2))
        alignment.syncLengths();
    // Read after any sync, so selections and blocks draw against the widest row as it now stands.
    unsigned const width = alignment.layout.getMaxTotalLength();
    for (unsigned entries = choices.below(4), i = 0; i < entries; ++i) {
        unsigned const start = coordinate(choices, width);
        // Lengths run up to width + 1, and one time in ten are an edge value, so entries may run
        // past every row.
        unsigned const length = choices.oneIn(10) ? edgeValue(choices) : choices.below(width + 2);
        alignment.addSelection(start, length, coordinate(choices, alignment.size()), true, boost::any());
    }
    // Commands on wholly selected rows need some.
    if (alignment.size() > 0 && choices.oneIn(3))
        alignment.addSelection(0, width + 1, choices.below(alignment.size()), true, boost::any());
    std::vector<FixedBlock> blocks;
    for (unsigned count = choices.below(3), i = 0; i < count; ++i)
        blocks.push_back(randomBlock(choices, alignment.size(), width));
    alignment.addFixedBlocks(blocks, false);
    giveSomeChainBreaks(choices, alignment);
    world.record = makeRecord(choices);
    return world;
}

// Lists each row's kind, flags and compact layout. Then come the features of rows that have any,
// marking between locations with '^' and proteins with a structure id. The selection, the blocks
// and the record's contents close the text. Session keeps this text from before any command for
// its report.
std::string describeWorld(World const& world)
{
    std::ostringstream out;
    Marl::Alignment const& alignment = *world.alignment;
    for (unsigned row = 0; row < alignment.size(); ++row) {
        boost::shared_ptr<Marl::Sequence> const sequence = alignment.getSequence(row);
        out << "  row " << row << ' ' << kindName(*sequence) << (sequence->excluded ? " excluded" : "")
            << (sequence->isConsensus() ? " consensus" : "") << ": " << compactRowText(alignment, row) << '\n';
    }
    for (unsigned row = 0; row < alignment.size(); ++row) {
        boost::shared_ptr<Marl::Sequence> const sequence = alignment.getSequence(row);
        if (sequence->features().empty())
            continue;
        Marl::AASequence const* protein = dynamic_cast<Marl::AASequence const*>(sequence.get());
        out << "  row " << row << (protein && protein->structureId ? " (linked structure)" : "") << " features:";
        for (FeaturePtr const& feature : sequence->features())
            out << ' ' << feature->getKey() << ' ' << feature->getStart() << ".." << feature->getEnd()
                << (!feature->getLocation().empty() && feature->getLocation()[0].between ? "^" : "");
        out << '\n';
    }
    out << "  selection " << selectionText(alignment.selection) << "\n  blocks " << fixedBlockText(alignment.fixedBlocks)
        << "\n  record (" << kindName(*world.record) << ") " << sequenceState(*world.record, Identity::kContents) << '\n';
    return out.str();
}

// Fills the four parts in the order stateDifference names them: layout, selection, fixed blocks,
// records. Layout lines carry each member's address, so replacing a member with an equal copy
// counts as a layout change. Records use object identity, so replaced features, references or
// annotations count as changes too.
WorldState captureState(World const& world)
{
    WorldState state;
    Marl::Alignment const& alignment = *world.alignment;
    std::ostringstream layout, selection, records;
    for (unsigned row = 0; row < alignment.size(); ++row) {
        boost::shared_ptr<Marl::Sequence> const sequence = alignment.getSequence(row);
        layout << '@' << sequence.get() << ' ' << compactRowText(alignment, row) << '\n';
        selection << "own " << row << ": " << selectionText(sequence->selection) << '\n';
        records << sequenceState(*sequence) << '\n';
    }
    // The tree string and both update fields join the layout part, so restoring the layout means
    // restoring them as well.
    layout << "tree " << alignment.treeString << " batch " << alignment.batchUpdate << " insertion row "
           << alignment.insertionRow;
    selection << "selection " << selectionText(alignment.selection);
    records << sequenceState(*world.record);
    state.parts[0] = layout.str();
    state.parts[1] = selection.str();
    state.parts[2] = fixedBlockText(alignment.fixedBlocks);
    state.parts[3] = records.str();
    return state;
}

// parts is a bit mask in which bit i selects part i, so a mask of 0b1011 compares everything but
// the fixed blocks. Only the first differing part, in that order, is reported, with both texts in
// full.
std::string stateDifference(WorldState const& expected, WorldState const& actual, unsigned parts)
{
    static char const* const names[] = {"layout", "selection", "fixed blocks", "records"};
    for (unsigned part = 0; part < 4; ++part)
        if ((parts & (1u << part)) != 0 && expected.parts[part] != actual.parts[part])
            return std::string(names[part]) + " differ; expected:\n" + expected.parts[part] + "\nactual:\n" +
                   actual.parts[part];
    return std::string();
}

std::vector<CommandClass> const& commandClasses()
{
    // Built on the first call and kept for the program's life; C++11 makes that first
    // initialization run once even with concurrent callers.
    static std::vector<CommandClass> const classes = makeCommandClasses();
    return classes;
}

namespace {

// One run of runSession: the commands it planned, the executed ones with their states, and the
// first broken promise with where it broke. Each step returns false when a promise broke.
class Session {
public:
    // Describes the world before any command runs, for the report.
    Session(World& world, unsigned commandCount) : world_(world), startingWorld_(describeWorld(world))
    {
        // done_ points into commands_, which therefore never grows past this.
        commands_.reserve(commandCount);
    }

    // Checks the alignment's invariants after step.
    bool check(char const* step)
    {
        failure_ = invariantReport(world_, step);
        return failure_.empty();
    }

    // Plans and first-executes commandCount commands, each on the world as it stands; a refused
    // one must change nothing and is dropped.
    bool executeAll(Choices& choices, unsigned commandCount)
    {
        for (unsigned i = 0; i < commandCount; ++i) {
            // Each command is drawn against the world as earlier commands left it, so its
            // arguments may name objects those commands made.
            commands_.push_back(planCommand(world_, choices));
            PlannedCommand& planned = commands_.back();
            where_ = std::string("first execute of ") + planned.commandClass->name;
            WorldState const before = captureState(world_);
            BlockCoverage const blocksBefore =
                planned.commandClass->blocksFollowResidues ? coverBlocks(*world_.alignment) : BlockCoverage();
            bool executed = false;
            failure_ = guarded("execute", [&] { return planned.command->execute(); }, executed);
            // A throw or a broken invariant ends the session here; blocksLeftBehind and the
            // refusal checks below run only after both pass.
            if (!failure_.empty() || !check("execute"))
                return false;
            if (planned.commandClass->blocksFollowResidues) {
                failure_ = blocksLeftBehind(blocksBefore, *world_.alignment);
                if (!failure_.empty())
                    return false;
            }
            // A refused command must leave all four parts equal and still report canExecute. It is
            // left out of done_, so undo and redo never touch it, but it stays in commands_ for
            // the report.
            if (!executed) {
                failure_ = stateDifference(before, captureState(world_), kAllParts);
                if (failure_.empty() && !planned.command->canExecute())
                    failure_ = "a refused execute left canExecute false";
                if (!failure_.empty())
                    return false;
                continue;
            }
            // After a successful execute canUndo must be true; the after state is captured only
            // once every check has passed.
            if (!planned.command->canUndo()) {
                failure_ = "executed but canUndo is false";
                return false;
            }
            done_.push_back(SessionEntry{&planned, before, captureState(world_)});
        }
        return true;
    }

    // Undoes the executed commands from the last to the first; each restores what its class
    // promises. Sets stop when a documented refusal, or a part an undo leaves as execute made
    // it, means the earlier commands' states no longer apply.
    bool undoAll(bool& stop)
    {
        // i-- > 0 visits done_.size() - 1 down to 0, and does nothing on an empty list without any
        // unsigned wrap.
        for (std::size_t i = done_.size(); i-- > 0;) {
            SessionEntry const& entry = done_[i];
            where_ = std::string("undo of ") + entry.planned->commandClass->name;
            bool undone = false;
            failure_ = guarded("undo", [&] { return entry.planned->command->undo(); }, undone);
            if (!failure_.empty() || !check("undo"))
                return false;
            // A refusal is allowed only for classes flagged undoMayRefuse, and it must leave the
            // execute's state and a true canUndo. The earlier commands' states were recorded with
            // this one undone, so they no longer apply and stop is set.
            if (!undone) {
                if (!entry.planned->commandClass->undoMayRefuse) {
                    failure_ = "undo refused";
                    return false;
                }
                failure_ = stateDifference(entry.after, captureState(world_), kAllParts);
                if (failure_.empty() && !entry.planned->command->canUndo())
                    failure_ = "a refused undo left the command unexecuted";
                stop = true;
                return failure_.empty();
            }
            WorldState const now = captureState(world_);
            // The parts the class restores must equal the before state exactly. A difference in
            // the other parts only passes, but sets stop, since the earlier commands' recorded
            // states include those parts.
            failure_ = stateDifference(entry.before, now, entry.planned->commandClass->restores);
            if (!failure_.empty())
                return false;
            if (!stateDifference(entry.before, now, kAllParts).empty()) {
                stop = true;
                return true;
            }
            // A full undo must clear canUndo.
            if (entry.planned->command->canUndo()) {
                failure_ = "canUndo still true after undo";
                return false;
            }
        }
        return true;
    }

    // Redoes the executed commands in order; each gives the state of its first execute.
    bool redoAll()
    {
        // Runs in first-execute order, so each redo meets the world its own first execute saw.
        // Every redo must therefore succeed and give that execute's after state in all four parts.
        for (SessionEntry& entry : done_) {
            where_ = std::string("redo of ") + entry.planned->commandClass->name;
            bool executed = false;
            failure_ = guarded("redo", [&] { return entry.planned->command->execute(); }, executed);
            if (!failure_.empty() || !check("redo"))
                return false;
            if (!executed) {
                failure_ = "redo refused after a successful execute and undo";
                return false;
            }
            // Redo puts back the very objects of the first execute, so the later commands, which
            // name them, act again as they did.
            failure_ = stateDifference(entry.after, captureState(world_), kAllParts);
            if (!failure_.empty())
                return false;
        }
        return true;
    }

    // The broken promise, the world before the session and the commands, for a replay.
    std::string report() const
    {
        // Lists every planned command, refused ones included, with its number and logged
        // arguments, after the failure and the starting world.
        std::ostringstream out;
        out << where_ << ": " << failure_ << "\nworld before the session:\n" << startingWorld_ << "commands:\n";
        for (std::size_t i = 0; i < commands_.size(); ++i)
            out << "  " << i << ' ' << commands_[i].commandClass->name << ": " << commands_[i].arguments << '\n';
        return out.str();
    }

private:
    // The caller's world, changed in place by every step.
    World& world_;
    std::string const startingWorld_;
    std::vector<PlannedCommand> commands_;
    // Only the executed commands, in execute order; undoAll walks it backwards and redoAll
    // forwards.
    std::vector<SessionEntry> done_;
    // Empty while every promise holds; each step overwrites it.
    std::string failure_;
    std::string where_;
};

} // namespace

// Checks the built world, executes every command and undoes them all. Unless an undo set stop, it
// then redoes them and undoes them again; && stops at the first false. Returns an empty string
// when every promise held and the report otherwise. The world is left as the last step made it.
std::string runSession(World& world, Choices& choices, unsigned commandCount)
{
    Session session(world, commandCount);
    bool stop = false;
    bool const kept = session.check("building the world") && session.executeAll(choices, commandCount) &&
                      session.undoAll(stop) && (stop || (session.redoAll() && session.undoAll(stop)));
    return kept ? std::string() : session.report();
}

} // namespace marltest
