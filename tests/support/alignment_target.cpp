// SPDX-License-Identifier: BSD-3-Clause
#include "support/alignment_target.h"

#include <sstream>

namespace marltest {

// Each row's residues are its text with gap characters dropped; the sequence is appended and
// parseGaps then lays the full text, gaps included, over that row. For rows {"A--C", "AC"}, row0
// gets residues "AC" with a two-column gap after A, and row1 gets "AC" with none.
boost::shared_ptr<Marl::Alignment> makeAlignment(std::vector<std::string> const& rows)
{
    boost::shared_ptr<Marl::Alignment> const alignment = Marl::Alignment::create();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string residues;
        for (char c : rows[r])
            if (!Marl::isGapChar(c))
                residues += c;
        boost::shared_ptr<Marl::NASequence> const sequence = Marl::NASequence::create(residues);
        sequence->setName("row" + std::to_string(r));
        // Appending at size() makes the new row's index equal r, which is the index parseGaps is
        // given next.
        alignment->insertSequence(sequence, alignment->size(), false);
        alignment->parseGaps(rows[r].data(), static_cast<unsigned>(rows[r].size()), static_cast<unsigned>(r));
    }
    return alignment;
}

// Writes one line per row, then the alignment-wide fields. rowTexts yields one text per row in row
// order, so texts[r] belongs to the sequence of row r.
std::string alignmentState(Marl::Alignment const& alignment)
{
    std::ostringstream out;
    std::vector<std::string> const texts = rowTexts(alignment);
    for (unsigned r = 0; r < alignment.size(); ++r) {
        boost::shared_ptr<Marl::Sequence> const sequence = alignment.getSequence(r);
        out << sequence->name << (sequence->excluded ? " (excluded)" : "") << ' ' << texts[r] << " attributes";
        for (Marl::Residue const& residue : sequence->residues) {
            boost::shared_ptr<Marl::ResidueAttributes> const attributes = residue.getAttributes();
            out << ' ' << attributes->foreground << '/' << attributes->background << '/' << attributes->style;
        }
        out << " own selection " << selectionText(sequence->selection) << '\n';
    }
    out << "selection " << selectionText(alignment.selection) << "\nblocks " << fixedBlockText(alignment.fixedBlocks)
        << "\ntree " << alignment.treeString << " batch " << alignment.batchUpdate << " insertion row "
        << alignment.insertionRow;
    return out.str();
}

std::unique_ptr<ContractTarget> alignmentTarget(std::vector<std::string> const& rows)
{
    return std::unique_ptr<ContractTarget>(new AlignmentTarget(makeAlignment(rows)));
}

// Attaches the two counters by address, and the destructor detaches the same addresses. Copying is
// deleted so those addresses stay this object's own. The alignment must outlive this object, since
// only a reference to it is kept.
AlignmentSignals::AlignmentSignals(Marl::Alignment& alignment) : alignment_(alignment)
{
    alignment_.alignmentChanged.attach(&alignmentChanged_);
    alignment_.moleculeChanged.attach(&moleculeChanged_);
}

AlignmentSignals::~AlignmentSignals()
{
    alignment_.alignmentChanged.detach(&alignmentChanged_);
    alignment_.moleculeChanged.detach(&moleculeChanged_);
}

} // namespace marltest
