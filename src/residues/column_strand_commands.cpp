// SPDX-License-Identifier: BSD-3-Clause
#include <marl/residues/column_strand_commands.h>

#include <marl/model/alignment.h>

#include "command/alignment_command_steps.h"

namespace Marl {
namespace Cmd {

using detail::executeOnAlignment;
using detail::undoOnAlignment;

namespace {

// The nucleotide sequence at the row when strand commands may touch it, else null.
boost::shared_ptr<NASequence> usableRow(Alignment const& alignment, unsigned row)
{
    // A row whose sequence is not a nucleotide sequence gives null here.
    boost::shared_ptr<NASequence> sequence = boost::dynamic_pointer_cast<NASequence>(alignment.getSequence(row));
    if (sequence != nullptr && sequence->excluded)
        sequence.reset();
    return sequence;
}

} // namespace

// AlignStrandBase

AlignStrandBase::AlignStrandBase(unsigned target) : descriptor(target), executed(false)
{
    // The plan is made at construction, from the selection as it stands now. With no alignment the
    // plan stays empty.
    boost::shared_ptr<Alignment> const alignment = Alignment::getInstance(descriptor);
    if (alignment == nullptr)
        return;
    savedSelection = alignment->selection;
    // An empty selection means whole rows. Each usable row of more than one residue gets the range
    // (0, size); a row of 5 residues gets (0, 5). Ranges are (start, length) pairs.
    bool const wholeRows = savedSelection.empty();
    for (unsigned row = 0; row < alignment->size(); ++row) {
        boost::shared_ptr<NASequence> const sequence = usableRow(*alignment, row);
        if (sequence == nullptr)
            continue;
        RowRanges record{row, {}};
        if (wholeRows && sequence->size() > 1) {
            record.ranges.emplace_back(0, sequence->size());
        } else {
            // A row of one residue with nothing selected falls here too: its own selection is
            // then empty, so it is left alone.
            for (std::size_t i = 0; i < sequence->selection.size(); ++i)
                record.ranges.emplace_back(sequence->selection[i].start, sequence->selection[i].length);
        }
        // Rows left with no range take no part in execute.
        if (!record.ranges.empty())
            rowRanges.push_back(std::move(record));
    }
}

bool AlignStrandBase::canUndo() const { return executed; }
bool AlignStrandBase::canExecute() const { return !executed; }
unsigned AlignStrandBase::getDescriptor() const { return descriptor; }

bool AlignStrandBase::execute()
{
    // Applies each planned range through executeImpl and keeps each token with its row in the same
    // order, so undo can hand them back from the last. Rows that are no longer usable are skipped.
    // Views are told once, after all rows.
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment>& alignment) {
        for (RowRanges const& record : rowRanges) {
            boost::shared_ptr<NASequence> const sequence = usableRow(*alignment, record.row);
            if (sequence == nullptr)
                continue;
            for (Range const& range : record.ranges)
                strandDeltas.emplace_back(record.row, executeImpl(*sequence, range.first, range.second));
        }
        alignment->alignmentChanged.notify(*alignment);
        return true;
    });
}

bool AlignStrandBase::undo()
{
    // Hands tokens back from the last one taken. It fails as soon as the row of the next token no
    // longer holds a usable nucleotide sequence.
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        bool restoredAny = false;
        // Each token leaves the list as it is handed back, so an undo that stops part-way never
        // hands one back twice when it is called again.
        while (!strandDeltas.empty()) {
            boost::shared_ptr<NASequence> const sequence = usableRow(alignment, strandDeltas.back().first);
            if (sequence == nullptr) {
                // The residues already restored have changed, so the views hear of them.
                if (restoredAny)
                    alignment.alignmentChanged.notify(alignment);
                return false;
            }
            // The token is applied before it leaves the list, so a token is never lost without
            // being applied.
            sequence->undo(*strandDeltas.back().second);
            strandDeltas.pop_back();
            restoredAny = true;
        }
        alignment.alignmentChanged.notify(alignment);
        return true;
    });
}

// AlignReverse

AlignReverse::AlignReverse(unsigned target) : AlignStrandBase(target) {}
const char* AlignReverse::getName() const { return "Reverse"; }
// A clone carries only the descriptor, so it plans its ranges from the selection as it stands when
// the clone is built.
Command* AlignReverse::clone() const { return new AlignReverse(getDescriptor()); }

// Reverses the residues in [start, start + length) and returns the token that undo hands back.
boost::shared_ptr<Sequence::Delta> AlignReverse::executeImpl(NASequence& sequence, unsigned start, unsigned length)
{
    return sequence.reverse(start, length);
}

// AlignComplement

AlignComplement::AlignComplement(unsigned target) : AlignStrandBase(target) {}
const char* AlignComplement::getName() const { return "Complement"; }
Command* AlignComplement::clone() const { return new AlignComplement(getDescriptor()); }

boost::shared_ptr<Sequence::Delta> AlignComplement::executeImpl(NASequence& sequence, unsigned start,
                                                                unsigned length)
{
    // Complements the residues in the range and returns the model's undo token.
    return sequence.complement(start, length);
}

// AlignReverseComplement

AlignReverseComplement::AlignReverseComplement(unsigned target) : AlignStrandBase(target) {}
const char* AlignReverseComplement::getName() const { return "Reverse Complement"; }
Command* AlignReverseComplement::clone() const { return new AlignReverseComplement(getDescriptor()); }

boost::shared_ptr<Sequence::Delta> AlignReverseComplement::executeImpl(NASequence& sequence, unsigned start,
                                                                       unsigned length)
{
    // Reverse-complements the range in one model call and returns its undo token.
    return sequence.reverseComplement(start, length);
}

} // namespace Cmd
} // namespace Marl
