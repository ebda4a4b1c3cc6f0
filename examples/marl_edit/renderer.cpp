// SPDX-License-Identifier: BSD-3-Clause
#include "renderer.h"

#include "alignment_io.h"
#include "record_words.h"

#include <marl/model/residue.h>
#include <marl/model/sequence.h>
#include <marl/model/types.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace marledit {

namespace {

// Every coloured cell ends with this, so its colour, reverse, underline, bold or italic code never
// carries into the next cell or the newline.
char const kReset[] = "\033[0m";

// Nucleotides in the customary four colours, other letters in one; gaps dimmed.
char const* residueColour(char residue)
{
    // Upper and lower case share a colour, and U shares T's. Only '-' is dimmed as a gap; any
    // other character, including other gap marks, falls to the default colour.
    switch (residue) {
    case 'A': case 'a': return "\033[32m";
    case 'C': case 'c': return "\033[34m";
    case 'G': case 'g': return "\033[33m";
    case 'T': case 't': case 'U': case 'u': return "\033[31m";
    case '-': return "\033[2m";
    default: return "\033[36m";
    }
}

// Builds two lines that each begin with indent spaces, so column 0 stands over the first residue.
// For width 25 and indent 6, labels 0, 10 and 20 sit over "|....:....|....:....|....".
std::string ruler(std::size_t width, std::size_t indent)
{
    std::string numbers(indent, ' ');
    std::string ticks(indent, ' ');
    for (std::size_t column = 0; column < width; ++column) {
        // The size test keeps the subtraction in append from wrapping around. A label is only
        // written when the previous label has not run past this column, which holds while labels
        // are shorter than ten characters.
        if (column % 10 == 0 && numbers.size() <= indent + column)
            numbers.append(indent + column - numbers.size(), ' ').append(std::to_string(column));
        // A '|' marks every tenth column, a ':' every fifth, and a '.' each of the others.
        ticks += column % 10 == 0 ? '|' : column % 5 == 0 ? ':' : '.';
    }
    return numbers + "\n" + ticks + "\n";
}

// '/' under the residue before which each chain break of the row stands; "" when none shows.
std::string chainBreakLine(Marl::Alignment const& alignment, unsigned row)
{
    Marl::Sequence const& sequence = *alignment.getSequence(row);
    std::string const key = Marl::GetSStringFromId(0x11E0000);
    std::string line;
    // Visits only the features whose key matches, through findFeature and nextFeature.
    for (auto it = sequence.findFeature(key); it != sequence.featuresEnd(); it = sequence.nextFeature(it, key)) {
        // Maps the break's start residue to its column in this row's layout. A residue with no
        // column gives npos and is skipped.
        unsigned const column = alignment.layout[row].calcIndexSeq((*it)->getStart());
        if (column == Marl::SeqAlign::npos)
            continue;
        // The line grows only as far as the rightmost break, so it has no trailing spaces, and
        // breaks may come in any order.
        if (line.size() <= column)
            line.resize(column + 1, ' ');
        line[column] = '/';
    }
    return line;
}

// A location with no ranges gives the key alone, without a trailing space.
std::string featureText(Marl::Feature const& feature)
{
    std::string const ranges = rangesText(feature.getLocation());
    return ranges.empty() ? feature.getKey() : feature.getKey() + " " + ranges;
}

// One "[N] KEY RANGES" line per feature of the row that is not a chain break.
std::vector<std::string> featureLines(Marl::Sequence const& sequence)
{
    // index counts every feature, chain breaks included, so each [N] is the feature's place in the
    // full table, the same number renderRecord shows.
    std::string const chainBreak = Marl::GetSStringFromId(0x11E0000);
    std::vector<std::string> lines;
    std::vector<boost::shared_ptr<Marl::Feature> > const& features = sequence.features();
    for (std::size_t index = 0; index < features.size(); ++index)
        if (features[index]->getKey() != chainBreak)
            lines.push_back("[" + std::to_string(index) + "] " + featureText(*features[index]));
    return lines;
}

// A cell that is both selected and fixed shows '*'. Otherwise selected wins over fixed, and fixed
// wins over highlighted, so '+' appears only where no other mark is.
char markOf(bool selected, bool fixed, bool highlighted)
{
    return selected && fixed ? '*' : selected ? '^' : fixed ? '=' : highlighted ? '+' : ' ';
}

// A cell without a residue is never highlighted. A residue counts as highlighted when its
// attributes differ from default-constructed ones.
bool isHighlighted(Marl::Alignment const& alignment, unsigned row, unsigned column)
{
    Marl::Residue const* const residue = alignment.getResidue(row, column);
    return residue != nullptr && *residue->getAttributes() != Marl::ResidueAttributes();
}

// A null block means no slide is shown. Both column bounds are inclusive, and the row must be
// listed in the block.
bool inSlidBlock(Marl::SlideBlockData const* block, unsigned row, unsigned column)
{
    return block != nullptr && column >= block->startColumn && column <= block->endColumn &&
           std::find(block->rows.begin(), block->rows.end(), row) != block->rows.end();
}

} // namespace

void renderAlignment(std::ostream& out, Marl::Alignment const& alignment, RenderStyle style,
                     Marl::SlideBlockData const* slidBlock)
{
    // Returns before writing anything, so no ruler or legend appears either.
    if (style == RenderStyle::kHidden)
        return;
    std::vector<std::string> names, texts;
    // nameWidth starts at 4, so the indent is at least 6 even when every name is shorter. width is
    // the longest row text, which the ruler must cover.
    std::size_t nameWidth = 4, width = 0;
    for (unsigned row = 0; row < alignment.size(); ++row) {
        names.push_back(alignment.getSequence(row)->name);
        texts.push_back(rowText(alignment, row));
        nameWidth = std::max(nameWidth, names.back().size());
        width = std::max(width, texts.back().size());
    }
    // The two extra spaces mean the padding below never underflows. For example, a longest name of
    // 9 characters gives an indent of 11.
    std::size_t const indent = nameWidth + 2;
    out << ruler(width, indent);
    bool anyMarks = false, anySlid = false;
    bool anyBreaks = false, anyFeatures = false;
    bool anyHighlights = false;
    for (unsigned row = 0; row < alignment.size(); ++row) {
        std::string const& text = texts[row];
        out << names[row] << std::string(indent - names[row].size(), ' ');
        std::string marks;
        for (unsigned column = 0; column < text.size(); ++column) {
            bool const selected = alignment.isSelected(column, 1, row);
            bool const fixed = alignment.isInFixedBlock(row, column);
            bool const slid = inSlidBlock(slidBlock, row, column);
            bool const highlighted = isHighlighted(alignment, row, column);
            // A slid cell counts toward the selection legend as well as the slid clause.
            // Highlights get a legend of their own.
            anyMarks = anyMarks || selected || fixed || slid;
            anySlid = anySlid || slid;
            anyHighlights = anyHighlights || highlighted;
            // Colour mode stacks one escape code per state on the cell and leaves marks empty, so
            // it never prints a marker line.
            if (style == RenderStyle::kColour) {
                out << residueColour(text[column]) << (selected ? "\033[7m" : "") << (fixed ? "\033[4m" : "")
                    << (slid ? "\033[1m" : "") << (highlighted ? "\033[3m" : "") << text[column] << kReset;
            } else {
                out << text[column];
                // Inside the slid block, '#' replaces any other plain mark.
                marks += slid ? '#' : markOf(selected, fixed, highlighted);
            }
        }
        out << '\n';
        // A marker line is printed only when some cell is marked, with its trailing blanks
        // trimmed.
        if (marks.find_first_not_of(' ') != std::string::npos) {
            marks.erase(marks.find_last_not_of(' ') + 1);
            out << std::string(indent, ' ') << marks << '\n';
        }
        std::string const breaks = chainBreakLine(alignment, row);
        if (!breaks.empty()) {
            anyBreaks = true;
            out << std::string(indent, ' ') << breaks << '\n';
        }
        for (std::string const& line : featureLines(*alignment.getSequence(row))) {
            anyFeatures = true;
            out << std::string(indent, ' ') << line << '\n';
        }
    }
    // Legends come once, after all rows, and only for the kinds of mark that appeared. The slid
    // clause is added only when a slid cell was drawn.
    if (anyMarks)
        out << (style == RenderStyle::kColour ? "(selection in reverse video, fixed blocks underlined"
                                              : "(^ selected, = fixed block, * both")
            << (!anySlid ? "" : style == RenderStyle::kColour ? ", slid block in bold" : ", # slid block") << ")\n";
    if (anyHighlights)
        out << (style == RenderStyle::kColour ? "(highlighted residues in italics)\n" : "(+ highlighted)\n");
    if (anyBreaks)
        out << "(/ chain break before the residue above)\n";
    if (anyFeatures)
        out << "([N] feature N of the row above: key and residue ranges, c on the minus strand)\n";
}

// Two intervals, 5 to 9 and 20 to 30 on the minus strand, give "5-9,c20-30". An empty location
// gives "", which featureText then drops.
std::string rangesText(Marl::Location const& location)
{
    std::string text;
    for (std::size_t i = 0; i < location.size(); ++i)
        text += (i == 0 ? "" : ",") + std::string(location[i].complement ? "c" : "") +
                std::to_string(location[i].start) + "-" + std::to_string(location[i].end);
    return text;
}

void renderRecord(std::ostream& out, Marl::Sequence const& sequence)
{
    // Strand and topology are shown only when the sequence is nucleic. Any other sequence shows
    // molecule and genetic code alone.
    Marl::NASequence const* const nucleic = dynamic_cast<Marl::NASequence const*>(&sequence);
    boost::shared_ptr<Marl::GeneticCode> const code = sequence.getGeneticCode();
    out << sequence.getDefline() << "\n  molecule " << textOf(kMoleculeWords, sequence.getMolecule());
    if (nucleic != nullptr)
        out << ", strand " << textOf(kStrandWords, nucleic->getStrand()) << ", topology "
            << textOf(kTopologyWords, nucleic->getTopology());
    out << ", genetic code " << (code == nullptr ? std::string("none") : code->getName()) << '\n';
    // The locus and comment lines are left out when they are empty.
    if (!sequence.getLocus().empty())
        out << "  locus " << sequence.getLocus() << '\n';
    if (!sequence.comment.empty())
        out << "  comment " << sequence.comment << '\n';
    std::vector<boost::shared_ptr<Marl::Reference> > const& references = sequence.pubs();
    // Each reference's number is its place in pubs(), the index that edits take.
    for (std::size_t index = 0; index < references.size(); ++index) {
        Marl::Reference const& reference = *references[index];
        out << "  reference [" << index << "] title " << reference.title << "; authors " << reference.authors
            << "; journal " << reference.journal << "; pubmed " << reference.pubmedId << '\n';
    }
    for (boost::shared_ptr<Marl::Annotation> const& annotation : sequence.annotations())
        out << "  annotation " << annotation->getName() << " " << annotation->value << '\n';
    std::vector<boost::shared_ptr<Marl::Feature> > const& features = sequence.features();
    // Unlike featureLines, this lists chain breaks too, with the same index numbering.
    for (std::size_t index = 0; index < features.size(); ++index) {
        out << "  feature [" << index << "] " << featureText(*features[index]);
        for (std::pair<std::string, std::string> const& qualifier : features[index]->qualifiers)
            out << " " << qualifier.first << "=" << qualifier.second;
        out << '\n';
    }
}

} // namespace marledit
