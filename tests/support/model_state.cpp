// SPDX-License-Identifier: BSD-3-Clause
#include "support/model_state.h"

#include <algorithm>
#include <sstream>

namespace marltest {

// Builds one text of the sequence. The header fields come first, with strand and topology only for
// nucleotide sequences and the genetic code's id, or 0 when there is none. Each residue code
// follows, then one line per feature, reference and annotation. With kObjects each of those
// objects also shows its address, and features show their id, so an equal-content replacement
// counts as a change; kContents drops both.
std::string sequenceState(Marl::Sequence const& sequence, Identity identity)
{
    // Yields '@' and the address under kObjects and an empty string under kContents; the two modes
    // differ only where this and the feature id are written.
    auto object = [identity](void const* address) {
        std::ostringstream text;
        if (identity == Identity::kObjects)
            text << '@' << address;
        return text.str();
    };
    std::ostringstream out;
    out << "name=" << sequence.name << " id=" << sequence.seqId.toString() << " desc=" << sequence.desc
        << " comment=" << sequence.comment << " locus=" << sequence.getLocus()
        << " molecule=" << sequence.getMolecule() << " excluded=" << sequence.excluded << " link=" << sequence.linkId;
    if (Marl::NASequence const* na = dynamic_cast<Marl::NASequence const*>(&sequence))
        out << " strand=" << na->getStrand() << " topology=" << na->getTopology();
    out << " code=" << (sequence.getGeneticCode() ? sequence.getGeneticCode()->getId() : 0) << "\nresidues=";
    for (Marl::Residue const& residue : sequence.residues) {
        boost::shared_ptr<Marl::ResidueAttributes> const attributes = residue.getAttributes();
        out << residue.getCode();
        // Only attributes that differ from a default-constructed ResidueAttributes are written, as
        // {foreground,background,style} after the code, so "AC{1,0,2}G" marks C alone.
        if (*attributes != Marl::ResidueAttributes())
            out << '{' << attributes->foreground << ',' << attributes->background << ',' << attributes->style << '}';
    }
    for (boost::shared_ptr<Marl::Feature> const& feature : sequence.features()) {
        out << "\nfeature" << object(feature.get());
        if (identity == Identity::kObjects)
            out << " id=" << feature->getId();
        out << " key=" << feature->getKey() << " at";
        for (std::size_t i = 0; i < feature->getLocation().size(); ++i) {
            Marl::Location::Segment const& segment = feature->getLocation()[i];
            // Each segment reads start..end, with c for complement and ^ for between; a complement
            // segment from 3 to 5 gives " 3..5c".
            out << ' ' << segment.start << ".." << segment.end << (segment.complement ? "c" : "")
                << (segment.between ? "^" : "");
        }
        for (auto const& qualifier : feature->qualifiers)
            out << ' ' << qualifier.first << '=' << qualifier.second;
    }
    for (boost::shared_ptr<Marl::Reference> const& reference : sequence.pubs())
        out << "\nreference" << object(reference.get()) << ' ' << reference->title << '|' << reference->authors << '|'
            << reference->journal << '|' << reference->pubmedId;
    for (boost::shared_ptr<Marl::Annotation> const& annotation : sequence.annotations())
        out << "\nannotation" << object(annotation.get()) << ' ' << annotation->getName() << '=' << annotation->value;
    return out.str();
}

// Asks align for each row in turn and copies the characters, so the result holds one string per
// row, in row order. The buffer is reused across rows.
std::vector<std::string> rowTexts(Marl::Alignment const& alignment)
{
    std::vector<std::string> texts;
    std::vector<char> text;
    for (unsigned r = 0; r < alignment.size(); ++r) {
        alignment.align(text, r, false);
        texts.emplace_back(text.begin(), text.end());
    }
    return texts;
}

std::string selectionText(Marl::Selection const& selection)
{
    std::ostringstream out;
    for (std::size_t i = 0; i < selection.size(); ++i) {
        Marl::Selection::Entry const& entry = selection[i];
        out << (i ? " " : "") << '(' << entry.row << ',' << entry.start << ',' << entry.length << ')';
    }
    return out.str();
}

std::string fixedBlockText(std::vector<Marl::FixedBlock> const& blocks)
{
    std::ostringstream out;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        out << (i ? " " : "") << '[' << blocks[i].startColumn << '-' << blocks[i].endColumn << " x "
            << blocks[i].firstRow << '-' << blocks[i].lastRow << ']';
    return out.str();
}

// Walks residue indices while tracking the column. Before each residue, and once more after the
// last, every gap run starting at the current column is written and the column advances by its
// length. For a run of 2 at column 2 over "ACGT": A sits at 0 and C at 1; the run at 2 gives {-2}
// and moves the column to 4; then G and T follow, giving "AC{-2}GT". A missing residue or sequence
// shows as '?'.
std::string compactRowText(Marl::Alignment const& alignment, unsigned row)
{
    std::ostringstream out;
    boost::shared_ptr<Marl::Sequence> const sequence = alignment.getSequence(row);
    Marl::SeqAlign::Segment const& segment = alignment.layout[row];
    std::vector<Marl::SeqAlign::GapRun> const runs = segment.getGapRuns();
    std::size_t run = 0;
    unsigned column = 0;
    // The bound is inclusive so runs after the last residue are still written; the break below
    // then ends the walk without reading a residue past the end.
    for (unsigned index = 0; index <= segment.getResidueCount(); ++index) {
        // A while rather than an if, so that several runs starting at the same column are all
        // written there.
        while (run < runs.size() && runs[run].column == column) {
            out << "{-" << runs[run].length << '}';
            column += runs[run].length;
            ++run;
        }
        if (index == segment.getResidueCount())
            break;
        Marl::Residue const* residue = sequence ? sequence->getResidue(index) : nullptr;
        out << (residue ? residue->getCode() : '?');
        ++column;
    }
    // Runs whose column the walk never reached are listed with their column, so runs out of order
    // or past the row's end still show in the text.
    for (; run < runs.size(); ++run)
        out << "{-" << runs[run].length << " misplaced at " << runs[run].column << '}';
    return out.str();
}

// Collects this row's entries of the alignment selection as residue ranges, sorts them by start,
// and merges only ranges that overlap. [2,5) and [4,8) become (0,2,6), while [2,5) and [5,7) stay
// (0,2,3) (0,5,2).
std::string expectedProjection(Marl::Alignment const& alignment, unsigned row)
{
    Marl::SeqAlign::Segment const& segment = alignment.layout[row];
    std::vector<std::pair<unsigned, unsigned>> ranges;
    for (std::size_t i = 0; i < alignment.selection.size(); ++i) {
        Marl::Selection::Entry const& entry = alignment.selection[i];
        if (entry.row != row)
            continue;
        // The end is taken in 64 bits so start plus length cannot wrap. An end past 0xFFFFFFFF,
        // such as start 0xFFFFFFF0 with length 0x20, maps to the residue count, covering every
        // residue from the start's index on.
        unsigned long long const end = static_cast<unsigned long long>(entry.start) + entry.length;
        unsigned const first = segment.calcIndexAlign(entry.start);
        unsigned const last = end > 0xFFFFFFFFull ? segment.getResidueCount()
                                                  : segment.calcIndexAlign(static_cast<unsigned>(end));
        // Ranges that map to no residues, with first equal to last, are dropped.
        if (first < last)
            ranges.emplace_back(first, last);
    }
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<unsigned, unsigned>> merged;
    for (auto const& range : ranges) {
        // Strict < keeps a range that starts exactly at the previous end separate; max keeps the
        // previous end when the new range lies inside it.
        if (!merged.empty() && range.first < merged.back().second)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    std::ostringstream out;
    for (std::size_t i = 0; i < merged.size(); ++i)
        out << (i ? " " : "") << "(0," << merged[i].first << ',' << merged[i].second - merged[i].first << ')';
    return out.str();
}

namespace {

// Rows up to this many columns are also checked through align, the row text the host sees.
const unsigned kCheckedTextLength = 1u << 16;

// Compares the text align writes with the layout: its length, each column's gap state against
// isGapAlign, and its letters against the sequence's residues. Rows longer than kCheckedTextLength
// are skipped, since align writes out every column of the row.
void checkRowText(Marl::Alignment const& alignment, unsigned row, Marl::Sequence const& sequence,
                  std::ostringstream& out)
{
    Marl::SeqAlign::Segment const& segment = alignment.layout[row];
    if (segment.getTotalLength() > kCheckedTextLength)
        return;
    std::vector<char> text;
    alignment.align(text, row, false);
    if (text.size() != segment.getTotalLength())
        out << "row " << row << ": text of " << text.size() << " columns, layout of " << segment.getTotalLength()
            << '\n';
    std::string letters;
    for (unsigned column = 0; column < text.size(); ++column) {
        bool const gap = text[column] == '-';
        if (gap != segment.isGapAlign(column)) {
            out << "row " << row << ": column " << column << " reads '" << text[column]
                << "' but the layout disagrees\n";
            // Stops at the first column that disagrees, so a row out of step gives one line rather
            // than one line per column.
            return;
        }
        if (!gap)
            letters += text[column];
    }
    if (letters != sequence.getSequenceData())
        out << "row " << row << ": text letters " << letters << " differ from residues " << sequence.getSequenceData()
            << '\n';
}

} // namespace

// Appends one line per broken rule in a fixed order: the row count; then, per row, its member,
// duplicates, residue count, length limit, text and own selection; then the selection's entries;
// then the fixed blocks. A row without a sequence skips its other checks, since each of them reads
// the sequence.
std::string invariantViolations(Marl::Alignment const& alignment)
{
    std::ostringstream out;
    if (alignment.layout.size() != alignment.size())
        out << "layout has " << alignment.layout.size() << " rows, alignment " << alignment.size() << '\n';
    for (unsigned row = 0; row < alignment.size(); ++row) {
        boost::shared_ptr<Marl::Sequence> const sequence = alignment.getSequence(row);
        if (!sequence) {
            out << "row " << row << " has no sequence\n";
            continue;
        }
        // Each row is compared with every earlier row, which costs quadratic time in the row
        // count; a pair is reported once, at the later row.
        for (unsigned other = 0; other < row; ++other)
            if (alignment.getSequence(other) == sequence)
                out << "rows " << other << " and " << row << " hold the same sequence\n";
        Marl::SeqAlign::Segment const& segment = alignment.layout[row];
        if (segment.getResidueCount() != sequence->size())
            out << "row " << row << ": layout counts " << segment.getResidueCount() << " residues, sequence has "
                << sequence->size() << '\n';
        if (segment.getTotalLength() > Marl::SeqAlign::kMaxTotalLength)
            out << "row " << row << " is " << segment.getTotalLength() << " columns long\n";
        checkRowText(alignment, row, *sequence, out);
        std::string const projection = expectedProjection(alignment, row);
        if (selectionText(sequence->selection) != projection)
            out << "row " << row << ": own selection " << selectionText(sequence->selection) << ", projection "
                << projection << '\n';
    }
    Marl::Selection const& selection = alignment.selection;
    for (std::size_t i = 0; i < selection.size(); ++i) {
        Marl::Selection::Entry const& entry = selection[i];
        if (entry.row >= alignment.size() || entry.length == 0)
            out << "selection entry " << i << " (" << entry.row << ',' << entry.start << ',' << entry.length
                << ") is empty or off the rows\n";
        if (i == 0)
            continue;
        Marl::Selection::Entry const& previous = selection[i - 1];
        // Entries must ascend by row, then by start. Equal rows and starts count as out of order,
        // so a duplicate entry is reported.
        bool const ordered = previous.row < entry.row || (previous.row == entry.row && previous.start < entry.start);
        // The previous entry's end is taken in 64 bits. (1,2,3) ends at 5, so (1,4,1) overlaps it,
        // while (1,5,1) only touches it and passes.
        bool const overlapping = previous.row == entry.row &&
                                 static_cast<unsigned long long>(previous.start) + previous.length > entry.start;
        if (!ordered || overlapping)
            out << "selection entries " << i - 1 << " and " << i << " are out of order or overlap\n";
    }
    for (Marl::FixedBlock const& block : alignment.fixedBlocks)
        if (!block.isValid())
            out << "invalid fixed block " << fixedBlockText({block}) << '\n';
    return out.str();
}

} // namespace marltest
