// SPDX-License-Identifier: BSD-3-Clause
#include "verbs.h"

#include "alignment_io.h"
#include "edit_session.h"
#include "fasta.h"
#include "record_words.h"
#include "script_arguments.h"

#include <marl/alignment/alignment_attribute_commands.h>
#include <marl/alignment/alignment_merge_commands.h>
#include <marl/alignment/sequence_membership_commands.h>
#include <marl/blocks/block_sliding_commands.h>
#include <marl/blocks/chain_break_commands.h>
#include <marl/blocks/fixed_block_commands.h>
#include <marl/gaps/gap_commands.h>
#include <marl/residues/column_strand_commands.h>
#include <marl/residues/residue_insertion_commands.h>
#include <marl/residues/selection_deletion_commands.h>
#include <marl/sequence/feature_commands.h>
#include <marl/sequence/reference_commands.h>
#include <marl/sequence/sequence_property_commands.h>
#include <marl/sequence/sequence_strand_commands.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <climits>
#include <memory>
#include <type_traits>

namespace marledit {

namespace {

// A gap gesture as the script gives it: row, column, length, then the button and Alt words.
// Opening gaps must leave room in the rows.
template <class GapCommand>
EditAction parseGapDrag(ScriptArguments& arguments)
{
    // Every parser here reads its words from the script line at once and returns an action that
    // runs later against the session. Values are captured by value, and descriptors are fetched
    // only when the action runs, so the action acts on whatever alignment the session holds by
    // then.
    unsigned const row = arguments.row();
    unsigned const column = arguments.number("COL");
    // The reader is picked per command type at compile time: only the AlignAddGaps instantiation
    // reads LEN through gapsToOpen, and AlignDeleteGaps reads it through length.
    int const length = std::is_same<GapCommand, Marl::Cmd::AlignAddGaps>::value ? arguments.gapsToOpen("LEN")
                                                                               : arguments.length("LEN");
    std::set<std::string> const options = arguments.options({"right", "alt"});
    // The sixth argument is the direction flag that parseMoveGaps fills; adding and deleting gaps
    // have no direction, so they pass false.
    Marl::GapChangeData const gesture(row, column, length, options.count("right") != 0, options.count("alt") != 0,
                                      false);
    return [gesture](EditSession& session) {
        session.run(std::make_unique<GapCommand>(session.alignmentDescriptor(), gesture));
    };
}

// Unlike the gap drag, this verb takes an explicit left or right word and only the alt option. The
// "right" flag of the gesture is therefore always false here.
EditAction parseMoveGaps(ScriptArguments& arguments)
{
    unsigned const row = arguments.row();
    unsigned const column = arguments.number("COL");
    int const length = arguments.length("LEN");
    // choice only yields one of the two listed words, so anything other than "left" here means
    // moving right.
    bool const movingLeft = arguments.choice("DIRECTION", {"left", "right"}) == "left";
    bool const alt = arguments.options({"alt"}).count("alt") != 0;
    Marl::GapChangeData const gesture(row, column, length, false, alt, movingLeft);
    return [gesture](EditSession& session) {
        session.run(std::make_unique<Marl::Cmd::AlignMoveGaps>(session.alignmentDescriptor(), gesture));
    };
}

// Serves verbs that take no words: finish is called before the action is built, and the command
// needs nothing but the alignment descriptor.
template <class AlignmentCommand>
EditAction parseAlignmentCommand(ScriptArguments& arguments)
{
    arguments.finish();
    return [](EditSession& session) {
        session.run(std::make_unique<AlignmentCommand>(session.alignmentDescriptor()));
    };
}

template <class BlockCommand>
EditAction parseBlock(ScriptArguments& arguments)
{
    // The braces value-initialise the block, so any field not set below starts at zero. The words
    // are read in the order START END FIRST LAST, with START taken by column and END by number.
    Marl::FixedBlock block{};
    block.startColumn = arguments.column("START");
    block.endColumn = arguments.number("END");
    block.firstRow = arguments.row();
    block.lastRow = arguments.row();
    arguments.finish();
    // Both order checks come after finish, so stray trailing words are reported before a bad
    // range. Equal bounds pass: "fix-block 4 4 0 0" locks one column of one row, while "fix-block
    // 5 3 0 1" fails because START 5 is past END 3.
    if (block.startColumn > block.endColumn)
        arguments.fail("START " + std::to_string(block.startColumn) + " is past END " + std::to_string(block.endColumn));
    if (block.firstRow > block.lastRow)
        arguments.fail("FIRST row " + std::to_string(block.firstRow) + " is below LAST row " +
                       std::to_string(block.lastRow));
    return [block](EditSession& session) {
        // The command takes a list of blocks, so the single parsed block is wrapped in a
        // one-element vector.
        session.run(std::make_unique<BlockCommand>(session.alignmentDescriptor(), std::vector<Marl::FixedBlock>{block}));
    };
}

// Named character arrays with linkage are used because a string literal cannot be a template
// argument. Their text names the argument that parseRowText reads, as it appears in its messages.
constexpr char kName[] = "NAME";
constexpr char kText[] = "TEXT";

// A sequence record command given a row and the rest of the line as its text.
template <class PropertyCommand, char const* what>
EditAction parseRowText(ScriptArguments& arguments)
{
    // No finish call follows, because text consumes the rest of the line. A NAME or TEXT may
    // therefore hold spaces.
    unsigned const row = arguments.row();
    std::string const text = arguments.text(what);
    return [row, text](EditSession& session) {
        session.run(std::make_unique<PropertyCommand>(session.sequenceDescriptor(row), text));
    };
}

// A sequence strand command given a row and a range of residue indexes.
template <class StrandCommand>
EditAction parseResidueRange(ScriptArguments& arguments)
{
    // START and LEN are residue indexes, not alignment columns. They are not checked here and go
    // to the command unchanged.
    unsigned const row = arguments.row();
    unsigned const start = arguments.number("START");
    unsigned const length = arguments.number("LEN");
    arguments.finish();
    return [row, start, length](EditSession& session) {
        session.run(std::make_unique<StrandCommand>(session.sequenceDescriptor(row), start, length));
    };
}

// A column strand command on the selection, or, given rows, on those rows whole.
template <class StrandCommand>
EditAction parseColumnStrand(ScriptArguments& arguments)
{
    // A line with nothing after the verb gives an empty list, which selects the selection path
    // below. Otherwise rows reads the ROWS word, for example 0,2.
    std::vector<unsigned> const rows = arguments.atEnd() ? std::vector<unsigned>() : arguments.rows();
    arguments.finish();
    return [rows](EditSession& session) {
        // The factory captures the session by reference. This is safe because it is only used
        // inside this call of the action. runOnWholeRows is handed the factory rather than a built
        // command, so the session decides when to build it.
        auto const build = [&session]() -> std::unique_ptr<Marl::Command> {
            return std::make_unique<StrandCommand>(session.alignmentDescriptor());
        };
        if (rows.empty())
            session.run(build());
        else
            session.runOnWholeRows(rows, build);
    };
}

EditAction parseCopyBreaks(ScriptArguments& arguments)
{
    // Both rows are read with row and passed in script order: the first is the source of the chain
    // breaks, the second the target.
    unsigned const from = arguments.row();
    unsigned const to = arguments.row();
    arguments.finish();
    return [from, to](EditSession& session) {
        session.run(std::make_unique<Marl::Cmd::AlignCopyChainBreaks>(session.alignmentDescriptor(), from, to));
    };
}

EditAction parseSelect(ScriptArguments& arguments)
{
    // Selecting goes straight to the session instead of through session.run, so no command object
    // is built for it.
    unsigned const row = arguments.row();
    unsigned const start = arguments.number("START");
    unsigned const length = arguments.number("LEN");
    arguments.finish();
    return [row, start, length](EditSession& session) { session.select(row, start, length); };
}

EditAction parseMolecule(ScriptArguments& arguments)
{
    // The word is limited to dna or rna and mapped through kMoleculeWords. ROWS is required here,
    // unlike the optional ROWS of the column strand verbs.
    Marl::MoleculeType const molecule = valueOf(kMoleculeWords, arguments.choice("MOLECULE", {"dna", "rna"}));
    std::vector<unsigned> const rows = arguments.rows();
    arguments.finish();
    return [molecule, rows](EditSession& session) {
        session.run(std::make_unique<Marl::Cmd::AlignChangeMolecule>(session.alignmentDescriptor(), molecule, rows));
    };
}

// The alignment of an aligned FASTA file, its rows of one kind as on loading.
boost::shared_ptr<Marl::Alignment> readAlignment(ScriptArguments& arguments, std::string const& path)
{
    // The file is read while the script is parsed. An unreadable path is therefore reported as a
    // script error before any edit runs, and the message carries the strerror text of the current
    // errno.
    std::ifstream file(path);
    if (!file)
        arguments.fail("cannot read " + path + ": " + std::strerror(errno));
    return buildAlignment(readAlignedFasta(file, path));
}

// Marks the residues written in lower case in the file as highlighted (style 1); the rest keep
// the default attributes. Rows match the alignment's ignoring case, so one file both names the
// rows and says which residues to highlight.
EditAction parseCopyAttributes(ScriptArguments& arguments)
{
    // FILE is read with text, so the rest of the line is the path and may contain spaces. The
    // residues are marked before the action exists, and the shared pointer captured by the action
    // keeps the marked alignment alive until it runs.
    boost::shared_ptr<Marl::Alignment> const source = readAlignment(arguments, arguments.text("FILE"));
    // The cast to unsigned char keeps std::islower defined for residue codes whose char value is
    // negative. Residues that are not lower case are left untouched.
    for (unsigned row = 0; row < source->size(); ++row)
        for (Marl::Residue& residue : source->getSequence(row)->residues)
            if (std::islower(static_cast<unsigned char>(residue.getCode())))
                residue.setAttributes(Marl::ResidueAttributes{0, 0, 1});
    return [source](EditSession& session) {
        session.run(std::make_unique<Marl::Cmd::AlignCopyAttributes>(session.alignmentDescriptor(), source));
    };
}

EditAction parseType(ScriptArguments& arguments)
{
    // Words are read in the order ROW COLUMN RESIDUE, while the command takes the residue, then
    // the column, then the row.
    unsigned const row = arguments.row();
    unsigned const column = arguments.number("COLUMN");
    std::string const residue = arguments.word("RESIDUE");
    arguments.finish();
    // The length check runs after finish. "type 0 4 AC" is refused, and only residue[0] is passed
    // on.
    if (residue.size() != 1)
        arguments.fail("RESIDUE must be one character, not '" + residue + "'");
    return [row, column, residue](EditSession& session) {
        session.run(
            std::make_unique<Marl::Cmd::AlignInsertResidue>(session.alignmentDescriptor(), residue[0], column, row));
    };
}

// Without ROW and COLUMN the text goes over the selection only: a row that never exists makes
// the command refuse when nothing is selected.
EditAction parsePaste(ScriptArguments& arguments)
{
    // TEXT is a single word. Whether a ROW COLUMN pair follows is decided by atEnd right after it.
    std::string const text = arguments.word("TEXT");
    bool const atCell = !arguments.atEnd();
    unsigned const row = atCell ? arguments.row() : UINT_MAX;
    // With no cell given, the column is 0 and the row is UINT_MAX, as the comment above explains.
    // Note that the command takes the column before the row.
    unsigned const column = atCell ? arguments.number("COLUMN") : 0;
    arguments.finish();
    return [text, row, column](EditSession& session) {
        session.run(std::make_unique<Marl::Cmd::AlignPasteResidues>(session.alignmentDescriptor(), text, column, row));
    };
}

// A verb that takes no arguments and calls one session operation.
template <void (EditSession::*operation)()>
EditAction parseSessionStep(ScriptArguments& arguments)
{
    // Each instantiation is a separate plain function bound to one member function, which lets the
    // table store undo, redo, print and clear-selection like any other parser.
    arguments.finish();
    return [](EditSession& session) { (session.*operation)(); };
}

// Shared by slide-block and slide-rows. The words are read in the order ROWS, then START END only
// for the block form, then DISTANCE and a left or right word.
Marl::SlideBlockData parseSlide(ScriptArguments& arguments, bool block)
{
    Marl::SlideBlockData slide;
    slide.rows = arguments.rows();
    if (block) {
        slide.startColumn = arguments.column("START");
        slide.endColumn = arguments.number("END");
    }
    slide.distance = arguments.number("DISTANCE");
    slide.movingLeft = arguments.choice("DIRECTION", {"left", "right"}) == "left";
    arguments.finish();
    // This check runs for both forms, after finish. For a block, "slide-block 0,2 7 3 2 left"
    // fails because START 7 is past END 3.
    if (slide.startColumn > slide.endColumn)
        arguments.fail("START " + std::to_string(slide.startColumn) + " is past END " + std::to_string(slide.endColumn));
    return slide;
}

// The host shares the record with the command, so its view follows the block.
EditAction parseSlideBlock(ScriptArguments& arguments)
{
    // All words are parsed once. The shared record is then made afresh on each run from the parsed
    // copy, so nothing a previous run left in a record carries over.
    Marl::SlideBlockData const slide = parseSlide(arguments, true);
    return [slide](EditSession& session) {
        boost::shared_ptr<Marl::SlideBlockData> const record = boost::make_shared<Marl::SlideBlockData>(slide);
        session.runSlide(std::make_unique<Marl::Cmd::AlignSlideBlock>(session.alignmentDescriptor(), record), record);
    };
}

EditAction parseSlideRows(ScriptArguments& arguments)
{
    // Here the parsed record is passed to the command by value. No shared record and no runSlide
    // are involved.
    Marl::SlideBlockData const slide = parseSlide(arguments, false);
    return [slide](EditSession& session) {
        session.run(std::make_unique<Marl::Cmd::AlignSlideSequences>(session.alignmentDescriptor(), slide));
    };
}

// The command holds the alignment itself rather than naming it.
EditAction parseRemoveSelected(ScriptArguments& arguments)
{
    // The verb takes no words. The alignment instance is looked up from the descriptor only when
    // the action runs, and that same descriptor is also passed to the command.
    arguments.finish();
    return [](EditSession& session) {
        unsigned const descriptor = session.alignmentDescriptor();
        session.run(std::make_unique<Marl::Cmd::RemoveSelectedResidues>(descriptor,
                                                                         Marl::Alignment::getInstance(descriptor)));
    };
}

// Shorthands for the feature pointers and the NAME=VALUE pairs that the feature verbs pass around.
typedef boost::shared_ptr<Marl::Feature> FeaturePtr;
typedef std::vector<std::pair<std::string, std::string> > Qualifiers;

// Dereferences what getInstance returns for the row's descriptor. It is called only inside running
// actions, so it sees the row as it stands after earlier edits.
Marl::Sequence& sequenceOf(EditSession const& session, unsigned row)
{
    return *Marl::Sequence::getInstance(session.sequenceDescriptor(row));
}

// Residue ranges as the view shows them: START-END with END included, joined by commas; a c
// before a range puts it on the minus strand.
Marl::Location parseRanges(ScriptArguments& arguments)
{
    // Trace of "2-5,c8-9": '2' has no c, from_chars reads 2 and stops at '-', then reads 5 and
    // stops at ',', giving {2,5}; the scan resumes after the comma, where c sets complement and
    // 8-9 is read up to the end, giving {8,9}, and the loop returns.
    std::string const word = arguments.word("RANGES");
    Marl::Location location;
    char const* position = word.data();
    char const* const last = word.data() + word.size();
    while (true) {
        // The c is only recognised as the first character of each range. The position != last test
        // keeps it from reading past an empty remainder.
        Marl::Location::Segment segment{0, 0, position != last && *position == 'c', false};
        auto const start = std::from_chars(position + (segment.complement ? 1 : 0), last, segment.start);
        bool const dash = start.ec == std::errc() && start.ptr != last && *start.ptr == '-';
        auto const end = dash ? std::from_chars(start.ptr + 1, last, segment.end) : start;
        // A range with no dash ("2"), a bad END, or anything other than a comma after END ("2-5x")
        // is rejected. A trailing comma ("2-5,") leaves an empty remainder whose start cannot be
        // read, so it fails here too.
        if (!dash || end.ec != std::errc() || (end.ptr != last && *end.ptr != ','))
            arguments.fail("RANGES must be START-END ranges joined by commas, such as 2-5,c8-9, not '" + word + "'");
        // A range like 5-2 is rejected. A single residue is written with equal bounds, as in 4-4.
        if (segment.start > segment.end)
            arguments.fail("the range " + std::to_string(segment.start) + "-" + std::to_string(segment.end) +
                           " ends before it starts");
        location.push_back(segment);
        // Only a range that ends exactly at the end of the word returns, so every character of
        // RANGES must belong to some range.
        if (end.ptr == last)
            return location;
        position = end.ptr + 1;
    }
}

// NAME=VALUE words up to the end of the line.
Qualifiers parseQualifiers(ScriptArguments& arguments)
{
    // Zero qualifiers are allowed, since the loop may not run at all. The word is split at its
    // first '=', so "note=a=b" gives the name note and the value "a=b". An empty value such as
    // "note=" is accepted.
    Qualifiers qualifiers;
    while (!arguments.atEnd()) {
        std::string const word = arguments.word("QUALIFIER");
        std::size_t const equals = word.find('=');
        // equals == 0 means an empty name; npos means there is no '=' at all.
        if (equals == 0 || equals == std::string::npos)
            arguments.fail("a qualifier must be NAME=VALUE, not '" + word + "'");
        // GFF3 as written and read here has no way to carry these.
        if (word.find('"') != std::string::npos || word.find(';') < equals)
            arguments.fail("a qualifier cannot hold a double quote, nor a ';' in its name: '" + word + "'");
        // A ';' after the '=' is allowed: "note=a;b" is kept, while "a;b=c" is refused above.
        qualifiers.emplace_back(word.substr(0, equals), word.substr(equals + 1));
    }
    return qualifiers;
}

// The items at the indexes of a row's list, or none once the session has reported an index
// the list lacks.
template <class Item>
std::vector<boost::shared_ptr<Item> > itemsAt(EditSession& session, std::vector<boost::shared_ptr<Item> > const& items,
                                              std::vector<unsigned> const& indexes, char const* what, unsigned row)
{
    // Indexes are checked against the list as it is when the action runs. For example, index 3 on
    // a row with three features is refused as "row 2 has no feature 3 (it has 3)". A repeated
    // index yields the same item twice. An empty index list also gives an empty result, which
    // every caller treats like a refusal.
    std::vector<boost::shared_ptr<Item> > found;
    for (unsigned index : indexes) {
        if (index >= items.size()) {
            session.refuse("row " + std::to_string(row) + " has no " + what + " " + std::to_string(index) + " (it has " +
                           std::to_string(items.size()) + ")");
            return {};
        }
        found.push_back(items[index]);
    }
    return found;
}

// Features are looked up in the row's features list in its current order, so the indexes match
// that order.
std::vector<FeaturePtr> featuresAt(EditSession& session, unsigned row, std::vector<unsigned> const& indexes)
{
    return itemsAt(session, sequenceOf(session, row).features(), indexes, "feature", row);
}

// Same lookup for the row's pubs list, under the word "reference" in messages.
std::vector<boost::shared_ptr<Marl::Reference> > referencesAt(EditSession& session, unsigned row,
                                                              std::vector<unsigned> const& indexes)
{
    return itemsAt(session, sequenceOf(session, row).pubs(), indexes, "reference", row);
}

// True when the location lies within the row's residues; else the session reports it.
bool fitsRow(EditSession& session, unsigned row, Marl::Location const& location)
{
    // fitsRow compares the location's getEnd against the row's residue count. Since END is
    // included, a row of 10 residues accepts 2-9 and refuses 2-10, because 10 is not below 10.
    unsigned const residues = sequenceOf(session, row).size();
    if (location.getEnd() < residues)
        return true;
    session.refuse("residue " + std::to_string(location.getEnd()) + " is past the " + std::to_string(residues) +
                   " residues of row " + std::to_string(row));
    return false;
}

EditAction parseAddFeature(ScriptArguments& arguments)
{
    // Ranges and qualifiers are parsed now. Whether they fit the row is only checked when the
    // action runs, because earlier edits may change the row's length.
    unsigned const row = arguments.row();
    std::string const key = arguments.word("KEY");
    Marl::Location const location = parseRanges(arguments);
    Qualifiers const qualifiers = parseQualifiers(arguments);
    return [row, key, location, qualifiers](EditSession& session) {
        if (!fitsRow(session, row, location))
            return;
        // The feature is built anew on each run from the captured key, location and qualifiers, in
        // the order given.
        FeaturePtr const feature = boost::make_shared<Marl::Feature>(key);
        feature->setLocation(location);
        feature->qualifiers = qualifiers;
        session.run(std::make_unique<Marl::Cmd::AddFeature>(session.sequenceDescriptor(row), feature));
    };
}

// The replacement keeps the feature's qualifiers and sets the given ones in place, or at the end.
EditAction parseChangeFeature(ScriptArguments& arguments)
{
    unsigned const row = arguments.row();
    unsigned const index = arguments.number("FEATURE");
    std::string const key = arguments.word("KEY");
    Marl::Location const location = parseRanges(arguments);
    Qualifiers const qualifiers = parseQualifiers(arguments);
    return [row, index, key, location, qualifiers](EditSession& session) {
        // A bad index is reported first. Because || short-circuits, fitsRow is not called when the
        // feature is missing, so at most one refusal is reported.
        std::vector<FeaturePtr> const feature = featuresAt(session, row, {index});
        if (feature.empty() || !fitsRow(session, row, location))
            return;
        // The clone carries the old feature's fields, and the original is handed to the command
        // alongside its replacement.
        FeaturePtr const replacement(feature[0]->clone());
        replacement->setKey(key);
        replacement->setLocation(location);
        // Only the first held qualifier of a name is overwritten; new names are appended. For
        // example, held {gene=a, note=x} given note=y and product=z becomes {gene=a, note=y,
        // product=z}.
        for (auto const& qualifier : qualifiers) {
            auto const same = std::find_if(replacement->qualifiers.begin(), replacement->qualifiers.end(),
                                           [&qualifier](auto const& held) { return held.first == qualifier.first; });
            if (same == replacement->qualifiers.end())
                replacement->qualifiers.push_back(qualifier);
            else
                same->second = qualifier.second;
        }
        session.run(
            std::make_unique<Marl::Cmd::ChangeFeature>(session.sequenceDescriptor(row), feature[0], replacement));
    };
}

// A feature command given a row and the place of one feature in its table.
template <class FeatureCommand>
EditAction parseOneFeature(ScriptArguments& arguments)
{
    // FEATURE is the index in the row's feature list as the action sees it, checked through
    // featuresAt before the command is built.
    unsigned const row = arguments.row();
    unsigned const index = arguments.number("FEATURE");
    arguments.finish();
    return [row, index](EditSession& session) {
        std::vector<FeaturePtr> const feature = featuresAt(session, row, {index});
        if (!feature.empty())
            session.run(std::make_unique<FeatureCommand>(session.sequenceDescriptor(row), feature[0]));
    };
}

// A feature command given a row and the places of features in its table, in order.
template <class FeaturesCommand>
EditAction parseFeatureList(ScriptArguments& arguments)
{
    unsigned const row = arguments.row();
    // The indexes keep the order they were written in and are passed on that way. For
    // join-features, that order is the order of the join.
    std::vector<unsigned> const indexes = arguments.numbers("FEATURES");
    arguments.finish();
    return [row, indexes](EditSession& session) {
        std::vector<FeaturePtr> const features = featuresAt(session, row, indexes);
        if (!features.empty())
            session.run(std::make_unique<FeaturesCommand>(session.sequenceDescriptor(row), features));
    };
}

EditAction parseAddReference(ScriptArguments& arguments)
{
    // Only the title is set on the new reference; its other fields stay as default-constructed.
    unsigned const row = arguments.row();
    std::string const title = arguments.text("TITLE");
    return [row, title](EditSession& session) {
        boost::shared_ptr<Marl::Reference> const reference = boost::make_shared<Marl::Reference>();
        reference->title = title;
        session.run(std::make_unique<Marl::Cmd::AddReference>(session.sequenceDescriptor(row), reference));
    };
}

EditAction parseRemoveReference(ScriptArguments& arguments)
{
    // The index is checked against the row's references when the action runs. Nothing is run if it
    // is out of range.
    unsigned const row = arguments.row();
    unsigned const index = arguments.number("REFERENCE");
    arguments.finish();
    return [row, index](EditSession& session) {
        auto const reference = referencesAt(session, row, {index});
        if (!reference.empty())
            session.run(std::make_unique<Marl::Cmd::RemoveReference>(session.sequenceDescriptor(row), reference[0]));
    };
}

// The replacement is a copy of the reference with one field set.
EditAction parseChangeReference(ScriptArguments& arguments)
{
    unsigned const row = arguments.row();
    unsigned const index = arguments.number("REFERENCE");
    // The FIELD word decides what follows it: a PUBMED number for pubmed, otherwise the rest of
    // the line as TEXT.
    std::string const field = arguments.choice("FIELD", {"title", "authors", "journal", "pubmed"});
    unsigned const pubmedId = field == "pubmed" ? arguments.number("PUBMED") : 0;
    std::string const text = field == "pubmed" ? std::string() : arguments.text("TEXT");
    arguments.finish();
    return [row, index, field, pubmedId, text](EditSession& session) {
        auto const reference = referencesAt(session, row, {index});
        if (reference.empty())
            return;
        // The replacement is copy-constructed from the current reference, so the fields that are
        // not chosen keep their values.
        boost::shared_ptr<Marl::Reference> const replacement = boost::make_shared<Marl::Reference>(*reference[0]);
        if (field == "pubmed")
            replacement->pubmedId = pubmedId;
        else
            (field == "title" ? replacement->title : field == "authors" ? replacement->authors : replacement->journal) =
                text;
        session.run(
            std::make_unique<Marl::Cmd::ChangeReference>(session.sequenceDescriptor(row), reference[0], replacement));
    };
}

EditAction parseAnnotate(ScriptArguments& arguments)
{
    // NAME is a single word and VALUE is the rest of the line, so a value may contain spaces but a
    // name cannot.
    unsigned const row = arguments.row();
    std::string const name = arguments.word("NAME");
    std::string const value = arguments.text("VALUE");
    return [row, name, value](EditSession& session) {
        session.run(std::make_unique<Marl::Cmd::ChangeAnnotation>(session.sequenceDescriptor(row),
                                                                  boost::make_shared<Marl::Annotation>(name, value)));
    };
}

// The code is looked up now, so that a name the list does not know is a fault of the script.
EditAction parseGeneticCode(ScriptArguments& arguments)
{
    unsigned const row = arguments.row();
    // CODE is the rest of the line, so a name containing spaces can be given.
    std::string const name = arguments.text("CODE");
    boost::shared_ptr<Marl::GeneticCode> const code = Marl::GeneticCodeList::instance().get(name);
    if (code == nullptr)
        arguments.fail("no genetic code is called '" + name + "' (give its name, id or abbreviation)");
    return [row, code](EditSession& session) {
        session.run(std::make_unique<Marl::Cmd::ChangeGeneticCode>(session.sequenceDescriptor(row), code));
    };
}

// A sequence property command given a row and one of the value's words.
template <class PropertyCommand, class Value>
EditAction parseRowWord(ScriptArguments& arguments, char const* what, std::vector<char const*> const& allowed,
                        std::vector<Word<Value> > const& words)
{
    // allowed lists the words the script may use, and words maps each of them to the value passed
    // on. The row is checked only when the action runs.
    unsigned const row = arguments.row();
    Value const value = valueOf(words, arguments.choice(what, allowed));
    arguments.finish();
    return [row, value](EditSession& session) {
        session.run(std::make_unique<PropertyCommand>(session.sequenceDescriptor(row), value));
    };
}

EditAction parseShowRecord(ScriptArguments& arguments)
{
    // Showing a record goes to the session directly, with no command.
    unsigned const row = arguments.row();
    arguments.finish();
    return [row](EditSession& session) { session.showRecord(row); };
}

// An optional last row where leaving it out means "at the end", as the insertion commands take
// it. Rows are checked when the edit runs, since earlier edits may add or remove some.
int optionalPosition(ScriptArguments& arguments)
{
    // Returning -1 is how "at the end" is passed to the commands. finish is called here, so
    // callers must read this last.
    if (arguments.atEnd())
        return -1;
    // length reads a signed value, which fits the -1 convention used for "at the end".
    int const row = arguments.length("ROW");
    arguments.finish();
    return row;
}

// A new sequence of the kind its residues show, as on loading.
EditAction parseAddSequence(ScriptArguments& arguments)
{
    // NAME and RESIDUES are single words. Any ROW must be the last word, since optionalPosition
    // calls finish.
    std::string const name = arguments.word("NAME");
    std::string const residues = arguments.word("RESIDUES");
    int const position = optionalPosition(arguments);
    // A one-record alignment is built only to obtain a sequence of the right kind, and its row 0
    // is kept.
    boost::shared_ptr<Marl::Sequence> const sequence =
        buildAlignment({FastaRecord{name, "", residues}})->getSequence(0);
    return [sequence, position](EditSession& session) {
        session.run(std::make_unique<Marl::Cmd::AlignAddSequence>(session.alignmentDescriptor(), sequence, position));
    };
}

// New sequences given as NAME=RESIDUES words, inserted in order at the alignment's insertion row.
EditAction parseAddSequences(ScriptArguments& arguments)
{
    std::vector<FastaRecord> records;
    // The do-while requires at least one NAME=RESIDUES word.
    do {
        std::string const word = arguments.word("NAME=RESIDUES");
        std::size_t const equals = word.find('=');
        // Rejects an empty name ("=ACGT"), a word with no '=' ("seqA"), and empty residues
        // ("seqA="). "seqA=ACGT" gives the name seqA and residues ACGT.
        if (equals == 0 || equals == std::string::npos || equals + 1 == word.size())
            arguments.fail("a new sequence must be NAME=RESIDUES, not '" + word + "'");
        records.push_back(FastaRecord{word.substr(0, equals), "", word.substr(equals + 1)});
    } while (!arguments.atEnd());
    boost::shared_ptr<Marl::Alignment> const built = buildAlignment(records);
    std::vector<boost::shared_ptr<Marl::Sequence> > sequences;
    // All records are built into one alignment, and its rows are collected in row order for the
    // command.
    for (unsigned row = 0; row < built->size(); ++row)
        sequences.push_back(built->getSequence(row));
    return [sequences](EditSession& session) {
        session.run(std::make_unique<Marl::Cmd::AlignAddSequences>(session.alignmentDescriptor(), sequences));
    };
}

EditAction parseRemoveRow(ScriptArguments& arguments)
{
    // The row is read with number rather than row, and is passed to the command as given.
    unsigned const row = arguments.number("ROW");
    arguments.finish();
    return [row](EditSession& session) {
        session.run(std::make_unique<Marl::Cmd::AlignRemoveSequence>(session.alignmentDescriptor(), row));
    };
}

EditAction parseMoveRow(ScriptArguments& arguments)
{
    // Both rows are plain numbers passed in script order: the row to move, then where it should
    // end up.
    unsigned const from = arguments.number("FROM");
    unsigned const to = arguments.number("TO");
    arguments.finish();
    return [from, to](EditSession& session) {
        session.run(std::make_unique<Marl::Cmd::AlignMoveSequence>(session.alignmentDescriptor(), from, to));
    };
}

EditAction parseMerge(ScriptArguments& arguments)
{
    // FILE is a single word here, unlike copy-attributes, because an optional ROW may follow it.
    boost::shared_ptr<Marl::Alignment> const source = readAlignment(arguments, arguments.word("FILE"));
    int const position = optionalPosition(arguments);
    return [source, position](EditSession& session) {
        session.run(
            std::make_unique<Marl::Cmd::AlignAddAlignment>(session.alignmentDescriptor(), source, position, false));
    };
}

EditAction parseApply(ScriptArguments& arguments)
{
    // FILE is a single word and must be the last word on the line.
    boost::shared_ptr<Marl::Alignment> const source = readAlignment(arguments, arguments.word("FILE"));
    arguments.finish();
    return [source](EditSession& session) {
        session.run(std::make_unique<Marl::Cmd::AlignApplyAlignment>(session.alignmentDescriptor(), source));
    };
}

} // namespace

// The table is built once, on the first call, as a function-local static. Each entry holds a verb
// name, its argument usage, a description and the parser called with the script's arguments.
std::vector<Verb> const& verbs()
{
    static std::vector<Verb> const table = {
        {"add-gaps", "ROW COL LEN [right] [alt]",
         "open LEN gaps at COL (right: act on the part left of COL; alt: in every row)",
         parseGapDrag<Marl::Cmd::AlignAddGaps>},
        {"delete-gaps", "ROW COL LEN [right] [alt]", "close LEN gaps at COL",
         parseGapDrag<Marl::Cmd::AlignDeleteGaps>},
        {"move-gaps", "ROW COL LEN left|right [alt]", "shift the gaps at COL by LEN columns", parseMoveGaps},
        {"delete-selected-gaps", "", "remove every gap inside the selection",
         parseAlignmentCommand<Marl::Cmd::AlignDeleteSelectedGaps>},
        {"delete-aligned-gaps", "", "remove the columns that are gaps in every row (or every selected row)",
         parseAlignmentCommand<Marl::Cmd::AlignDeleteAlignedGaps>},
        {"fix-block", "START END FIRST LAST", "lock columns START-END of rows FIRST-LAST",
         parseBlock<Marl::Cmd::AlignAddFixedBlock>},
        {"unfix-block", "START END FIRST LAST", "unlock that block", parseBlock<Marl::Cmd::AlignRemoveFixedBlock>},
        {"rename", "ROW NAME", "rename the row's sequence", parseRowText<Marl::Cmd::ChangeName, kName>},
        {"comment", "ROW TEXT", "set the sequence's comment", parseRowText<Marl::Cmd::ChangeComment, kText>},
        {"description", "ROW TEXT", "set the sequence's description",
         parseRowText<Marl::Cmd::ChangeDescription, kText>},
        {"reverse-residues", "ROW START LEN", "reverse residues START to START+LEN-1 (residue indexes, not columns)",
         parseResidueRange<Marl::Cmd::Reverse>},
        {"complement-residues", "ROW START LEN", "complement those residues",
         parseResidueRange<Marl::Cmd::Complement>},
        {"reverse-complement-residues", "ROW START LEN", "reverse and complement those residues",
         parseResidueRange<Marl::Cmd::ReverseComplement>},
        {"select", "ROW START LEN", "add columns START to START+LEN-1 of the row to the selection", parseSelect},
        {"clear-selection", "", "clear the selection", parseSessionStep<&EditSession::clearSelection>},
        {"undo", "", "undo the last edit", parseSessionStep<&EditSession::undo>},
        {"redo", "", "redo the last undone edit", parseSessionStep<&EditSession::redo>},
        {"print", "", "show the alignment", parseSessionStep<&EditSession::print>},
        {"reverse", "[ROWS]",
         "reverse the selected residues of nucleotide rows (no selection, or ROWS such as 0,2 given: whole rows)",
         parseColumnStrand<Marl::Cmd::AlignReverse>},
        {"complement", "[ROWS]", "complement them likewise", parseColumnStrand<Marl::Cmd::AlignComplement>},
        {"reverse-complement", "[ROWS]", "reverse and complement them likewise",
         parseColumnStrand<Marl::Cmd::AlignReverseComplement>},
        {"copy-breaks", "FROM TO", "copy row FROM's chain breaks onto row TO's residues in the same columns",
         parseCopyBreaks},
        {"delete-breaks", "", "delete the chain breaks before the selected residues of protein rows",
         parseAlignmentCommand<Marl::Cmd::AlignDeleteChainBreaks>},
        {"slide-block", "ROWS START END DISTANCE left|right",
         "slide columns START-END of ROWS (e.g. 0,2) through the gaps beside them, up to DISTANCE columns",
         parseSlideBlock},
        {"slide-rows", "ROWS DISTANCE left|right",
         "slide whole rows by DISTANCE columns (left past their leading gaps, the other rows move right)",
         parseSlideRows},
        {"molecule", "dna|rna ROWS", "make the rows' nucleotide sequences DNA or RNA (T and U converted)",
         parseMolecule},
        {"copy-attributes", "FILE",
         "highlight the residues of wholly selected rows that FILE (aligned FASTA) writes in lower case",
         parseCopyAttributes},
        {"type", "ROW COLUMN RESIDUE",
         "type RESIDUE at COLUMN of the row, replacing the selected run there or just left of it", parseType},
        {"paste", "TEXT [ROW COLUMN]",
         "paste TEXT over every selected range, or at ROW COLUMN when nothing is selected ('/' marks a chain break)",
         parsePaste},
        {"delete-selection", "", "delete the selection: rows selected whole go, selected ranges are cut out",
         parseAlignmentCommand<Marl::Cmd::AlignDeleteSelected>},
        {"remove-selected", "", "remove the selected residues: fully selected rows go, ranges are cut out",
         parseRemoveSelected},
        {"add-sequence", "NAME RESIDUES [ROW]", "insert a new sequence at ROW (default: at the end)", parseAddSequence},
        {"add-sequences", "NAME=RESIDUES...", "insert new sequences, in order, at the end", parseAddSequences},
        {"remove-row", "ROW", "take the row's sequence out of the alignment", parseRemoveRow},
        {"move-row", "FROM TO", "move row FROM so that it becomes row TO", parseMoveRow},
        {"merge", "FILE [ROW]", "insert the rows of an aligned FASTA file at ROW (default: at the end)", parseMerge},
        {"apply", "FILE", "give the rows that also stand in an aligned FASTA file (same name and residues) its gaps",
         parseApply},
        {"add-feature", "ROW KEY RANGES [NAME=VALUE]...",
         "add a feature over residue RANGES such as 2-5,c8-9 (END included; c: minus strand), with qualifiers",
         parseAddFeature},
        {"remove-feature", "ROW FEATURE", "remove the row's feature FEATURE (its [N] in the view)",
         parseOneFeature<Marl::Cmd::RemoveFeature>},
        {"remove-features", "ROW FEATURES", "remove those features of the row (e.g. 0,2)",
         parseFeatureList<Marl::Cmd::RemoveFeatures>},
        {"change-feature", "ROW FEATURE KEY RANGES [NAME=VALUE]...",
         "give the feature that key and those ranges, keeping its qualifiers and setting the ones given",
         parseChangeFeature},
        {"join-features", "ROW FEATURES", "join the features, in that order, into one",
         parseFeatureList<Marl::Cmd::JoinFeatures>},
        {"split-feature", "ROW FEATURE", "split the feature into one feature per range",
         parseOneFeature<Marl::Cmd::SplitFeature>},
        {"add-reference", "ROW TITLE", "add a literature reference with that title", parseAddReference},
        {"remove-reference", "ROW REFERENCE", "remove the reference (its [N] in show-record)", parseRemoveReference},
        {"change-reference", "ROW REFERENCE title|authors|journal|pubmed TEXT", "set one field of the reference",
         parseChangeReference},
        {"annotate", "ROW NAME VALUE", "set the annotation NAME, in place of one of that name", parseAnnotate},
        {"locus", "ROW TEXT", "set the sequence's locus", parseRowText<Marl::Cmd::ChangeLocus, kText>},
        {"genetic-code", "ROW CODE", "set the genetic code, given by name, id or abbreviation", parseGeneticCode},
        {"seq-molecule", "ROW dna|rna", "make the nucleotide sequence DNA or RNA, converting T and U",
         [](ScriptArguments& arguments) {
             // parseRowWord takes more than the arguments object, so a captureless lambda adapts
             // it to the one-argument parser slot.
             return parseRowWord<Marl::Cmd::ChangeMolecule>(arguments, "MOLECULE", {"dna", "rna"}, kMoleculeWords);
         }},
        {"strand", "ROW single|double|mixed|other|not-set", "set the nucleotide sequence's strand",
         [](ScriptArguments& arguments) {
             // The allowed words are taken from the same table that maps them, so the two cannot
             // drift apart.
             return parseRowWord<Marl::Cmd::ChangeStrand>(arguments, "STRAND", textsOf(kStrandWords), kStrandWords);
         }},
        {"topology", "ROW linear|circular|tandem|other|not-set", "set the nucleotide sequence's topology",
         [](ScriptArguments& arguments) {
             // Built the same way as strand: the words come from kTopologyWords and map back
             // through it.
             return parseRowWord<Marl::Cmd::ChangeTopology>(arguments, "TOPOLOGY", textsOf(kTopologyWords),
                                                            kTopologyWords);
         }},
        {"show-record", "ROW",
         "show the row's sequence record: properties, references, annotations, features with qualifiers",
         parseShowRecord},
    };
    // The reference is to the static table and stays valid for the rest of the program.
    return table;
}

std::string usageOf(Verb const& verb)
{
    // A verb whose arguments text is empty prints its name alone, for example "undo". Otherwise
    // the name and arguments are joined by a space, as in "move-row FROM TO".
    return *verb.arguments == '\0' ? verb.name : std::string(verb.name) + " " + verb.arguments;
}

Verb const* findVerb(std::string const& name)
{
    // A linear, case-sensitive search that stops at the first exact name match. The returned
    // pointer points into the static table.
    for (Verb const& verb : verbs())
        if (name == verb.name)
            return &verb;
    // Unknown names give a null pointer, which callers must check before using the result.
    return nullptr;
}

} // namespace marledit
