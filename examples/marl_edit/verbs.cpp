#include "verbs.h"

#include "alignment_io.h"
#include "edit_session.h"
#include "fasta.h"
#include "script_arguments.h"

#include <marl/alignment/alignment_attribute_commands.h>
#include <marl/blocks/chain_break_commands.h>
#include <marl/blocks/block_sliding_commands.h>
#include <marl/blocks/fixed_block_commands.h>
#include <marl/gaps/gap_commands.h>
#include <marl/residues/column_strand_commands.h>
#include <marl/sequence/sequence_property_commands.h>
#include <marl/sequence/sequence_strand_commands.h>

#include <boost/make_shared.hpp>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

namespace marledit {

namespace {

// A gap gesture as the script gives it: row, column, length, then the button and Alt words.
template <class GapCommand>
EditAction parseGapDrag(ScriptArguments& arguments)
{
    unsigned const row = arguments.row();
    unsigned const column = arguments.number("COL");
    int const length = arguments.length("LEN");
    std::set<std::string> const options = arguments.options({"right", "alt"});
    Marl::GapChangeData const gesture(row, column, length, options.count("right") != 0, options.count("alt") != 0,
                                      false);
    return [gesture](EditSession& session) {
        session.run(std::make_unique<GapCommand>(session.alignmentDescriptor(), gesture));
    };
}

EditAction parseMoveGaps(ScriptArguments& arguments)
{
    unsigned const row = arguments.row();
    unsigned const column = arguments.number("COL");
    int const length = arguments.length("LEN");
    bool const movingLeft = arguments.choice("DIRECTION", {"left", "right"}) == "left";
    bool const alt = arguments.options({"alt"}).count("alt") != 0;
    Marl::GapChangeData const gesture(row, column, length, false, alt, movingLeft);
    return [gesture](EditSession& session) {
        session.run(std::make_unique<Marl::Cmd::AlignMoveGaps>(session.alignmentDescriptor(), gesture));
    };
}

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
    Marl::FixedBlock block{};
    block.startColumn = arguments.number("START");
    block.endColumn = arguments.number("END");
    block.firstRow = arguments.row();
    block.lastRow = arguments.row();
    arguments.finish();
    if (block.startColumn > block.endColumn)
        arguments.fail("START " + std::to_string(block.startColumn) + " is past END " + std::to_string(block.endColumn));
    if (block.firstRow > block.lastRow)
        arguments.fail("FIRST row " + std::to_string(block.firstRow) + " is below LAST row " +
                       std::to_string(block.lastRow));
    return [block](EditSession& session) {
        session.run(std::make_unique<BlockCommand>(session.alignmentDescriptor(), std::vector<Marl::FixedBlock>{block}));
    };
}

constexpr char kName[] = "NAME";
constexpr char kText[] = "TEXT";

// A sequence record command given a row and the rest of the line as its text.
template <class PropertyCommand, char const* what>
EditAction parseRowText(ScriptArguments& arguments)
{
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
    std::vector<unsigned> const rows = arguments.atEnd() ? std::vector<unsigned>() : arguments.rows();
    arguments.finish();
    return [rows](EditSession& session) {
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
    unsigned const from = arguments.row();
    unsigned const to = arguments.row();
    arguments.finish();
    return [from, to](EditSession& session) {
        session.run(std::make_unique<Marl::Cmd::AlignCopyChainBreaks>(session.alignmentDescriptor(), from, to));
    };
}

EditAction parseSelect(ScriptArguments& arguments)
{
    unsigned const row = arguments.row();
    unsigned const start = arguments.number("START");
    unsigned const length = arguments.number("LEN");
    arguments.finish();
    return [row, start, length](EditSession& session) { session.select(row, start, length); };
}

EditAction parseMolecule(ScriptArguments& arguments)
{
    Marl::MoleculeType const molecule =
        arguments.choice("MOLECULE", {"dna", "rna"}) == "rna" ? Marl::kMoleculeRNA : Marl::kMoleculeDNA;
    std::vector<unsigned> rows{arguments.row()};
    for (unsigned const row : arguments.rows())
        rows.push_back(row);
    return [molecule, rows](EditSession& session) {
        session.run(std::make_unique<Marl::Cmd::AlignChangeMolecule>(session.alignmentDescriptor(), molecule, rows));
    };
}

// Marks the residues written in lower case in the file as highlighted (style 1); the rest keep
// the default attributes. Rows match the alignment's ignoring case, so one file both names the
// rows and says which residues to highlight.
EditAction parseCopyAttributes(ScriptArguments& arguments)
{
    std::string const path = arguments.text("FILE");
    std::ifstream file(path);
    if (!file)
        arguments.fail("cannot read " + path + ": " + std::strerror(errno));
    std::vector<FastaRecord> const records = readAlignedFasta(file, path);
    boost::shared_ptr<Marl::Alignment> const source = buildAlignment(records);
    for (unsigned row = 0; row < source->size(); ++row)
        for (Marl::Residue& residue : source->getSequence(row)->residues)
            if (std::islower(static_cast<unsigned char>(residue.getCode())))
                residue.setAttributes(Marl::ResidueAttributes{0, 0, 1});
    return [source](EditSession& session) {
        session.run(std::make_unique<Marl::Cmd::AlignCopyAttributes>(session.alignmentDescriptor(), source));
    };
}

// A verb that takes no arguments and calls one session operation.
template <void (EditSession::*operation)()>
EditAction parseSessionStep(ScriptArguments& arguments)
{
    arguments.finish();
    return [](EditSession& session) { (session.*operation)(); };
}

Marl::SlideBlockData parseSlide(ScriptArguments& arguments, bool block)
{
    Marl::SlideBlockData slide;
    slide.rows = arguments.rows();
    if (block) {
        slide.startColumn = arguments.number("START");
        slide.endColumn = arguments.number("END");
    }
    slide.distance = arguments.number("DISTANCE");
    slide.movingLeft = arguments.choice("DIRECTION", {"left", "right"}) == "left";
    arguments.finish();
    if (slide.startColumn > slide.endColumn)
        arguments.fail("START " + std::to_string(slide.startColumn) + " is past END " + std::to_string(slide.endColumn));
    return slide;
}

// The host shares the record with the command, so its view follows the block.
EditAction parseSlideBlock(ScriptArguments& arguments)
{
    Marl::SlideBlockData const slide = parseSlide(arguments, true);
    return [slide](EditSession& session) {
        boost::shared_ptr<Marl::SlideBlockData> const record = boost::make_shared<Marl::SlideBlockData>(slide);
        session.runSlide(std::make_unique<Marl::Cmd::AlignSlideBlock>(session.alignmentDescriptor(), record), record);
    };
}

EditAction parseSlideRows(ScriptArguments& arguments)
{
    Marl::SlideBlockData const slide = parseSlide(arguments, false);
    return [slide](EditSession& session) {
        session.run(std::make_unique<Marl::Cmd::AlignSlideSequences>(session.alignmentDescriptor(), slide));
    };
}

} // namespace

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
        {"molecule", "dna|rna ROWS...", "make the rows' nucleotide sequences DNA or RNA (T and U converted)",
         parseMolecule},
        {"copy-attributes", "FILE",
         "highlight the residues of wholly selected rows that FILE (aligned FASTA) writes in lower case",
         parseCopyAttributes},
    };
    return table;
}

std::string usageOf(Verb const& verb)
{
    return *verb.arguments == '\0' ? verb.name : std::string(verb.name) + " " + verb.arguments;
}

Verb const* findVerb(std::string const& name)
{
    for (Verb const& verb : verbs())
        if (name == verb.name)
            return &verb;
    return nullptr;
}

} // namespace marledit
