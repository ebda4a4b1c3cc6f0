// SPDX-License-Identifier: BSD-3-Clause
#include "support/typed_rows.h"

#include <marl/model/types.h>

#include <stdexcept>

namespace marltest {

boost::shared_ptr<Marl::Alignment> makeTypedAlignment(std::vector<std::string> const& rows)
{
    boost::shared_ptr<Marl::Alignment> const alignment = Marl::Alignment::create();
    for (std::string const& row : rows) {
        // substr(2) drops the prefix such as "D:", and throws std::out_of_range for a row shorter
        // than two characters.
        std::string const text = row.substr(2);
        std::string residues;
        // Only non-gap characters become residues; the full text goes to parseGaps below to lay
        // them out.
        for (char c : text)
            if (!Marl::isGapChar(c))
                residues += c;
        boost::shared_ptr<Marl::Sequence> sequence;
        switch (row.at(0)) {
        case 'D': case 'X': sequence = Marl::NASequence::create(residues, Marl::kMoleculeDNA); break;
        case 'R': sequence = Marl::NASequence::create(residues, Marl::kMoleculeRNA); break;
        case 'P': sequence = Marl::AASequence::create(residues); break;
        default: throw std::invalid_argument("unknown row kind in " + row);
        }
        // 'X' rows are built as DNA like 'D' and differ only by this flag.
        sequence->excluded = row[0] == 'X';
        // Taken before insertion, the size is the new row's index; the third row gets 2 and the
        // name "row2".
        unsigned const index = alignment->size();
        sequence->setName("row" + std::to_string(index));
        alignment->insertSequence(sequence, index, false);
        alignment->parseGaps(text.data(), static_cast<unsigned>(text.size()), index);
    }
    return alignment;
}

} // namespace marltest
