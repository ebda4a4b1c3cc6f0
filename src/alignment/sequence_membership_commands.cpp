// SPDX-License-Identifier: BSD-3-Clause
#include <marl/alignment/sequence_membership_commands.h>

#include "command/alignment_command_steps.h"
#include "command/selection_restore.h"
#include "command/update_suspension.h"

namespace Marl {
namespace Cmd {

using detail::executeOnAlignment;
using detail::restoreSelection;
using detail::undoOnAlignment;
using detail::UpdateSuspension;

namespace {

// Set to "1" when a consensus row joins the alignment and to "0" when one leaves it.
char const kShowConsensus[] = "ShowAlnConsensus";

// A member's share of the alignment's molecule: a nucleic sequence whose molecule is unset
// counts as both nucleic kinds, as Alignment::getMolecule counts it.
unsigned memberMolecule(Sequence const& member)
{
    MoleculeType const own = member.getMolecule();
    // A nucleic sequence with molecule kMoleculeNone reports kMoleculeNucleic; any other sequence
    // reports its own molecule.
    return own == kMoleculeNone && member.isNucleic() ? unsigned(kMoleculeNucleic) : unsigned(own);
}

// Whether some member's molecule has one of the bits. Stops at the first such member, so that
// the usual case (a DNA sequence joining a DNA alignment) costs O(1), not O(R).
bool anyMemberMolecule(Alignment const& alignment, unsigned bits)
{
    // An empty alignment has no member, so the answer is false.
    for (unsigned row = 0; row < alignment.size(); ++row)
        if ((memberMolecule(alignment.sequenceAt(row)) & bits) != 0)
            return true;
    return false;
}

// The molecule rule for a newcomer: not nucleic when the alignment's molecule is protein alone,
// not protein when it has a nucleic bit. An alignment of molecule 0 takes anything.
bool moleculeAllows(Alignment const& alignment, Sequence const& newcomer)
{
    // A nucleic newcomer passes if some member has a bit other than protein, or if no member has
    // the protein bit: an empty alignment passes it, an alignment of protein-only members refuses
    // it.
    if (newcomer.isNucleic())
        return anyMemberMolecule(alignment, ~unsigned(kMoleculeProtein)) ||
               !anyMemberMolecule(alignment, kMoleculeProtein);
    // A protein newcomer is refused as soon as one member has a nucleic bit.
    if (newcomer.isProtein())
        return !anyMemberMolecule(alignment, kMoleculeNucleic);
    // A newcomer that is neither nucleic nor protein passes without a scan.
    return true;
}

bool isMember(Alignment const& alignment, Sequence const& sequence)
{
    // Membership is decided by descriptor, not by object identity.
    return alignment.getIndexForDescriptor(sequence.getDescriptor()) >= 0;
}

bool hasConsensus(Alignment const& alignment)
{
    // AlignAddSequence uses this to refuse a second consensus row.
    for (unsigned row = 0; row < alignment.size(); ++row)
        if (alignment.sequenceAt(row).isConsensus())
            return true;
    return false;
}

// Whether a member already holds this link id. An empty link id needs no scan: clearing it
// would change nothing.
bool linkIdTaken(Alignment const& alignment, std::string const& linkId)
{
    if (linkId.empty())
        return false;
    for (unsigned row = 0; row < alignment.size(); ++row)
        if (alignment.sequenceAt(row).linkId == linkId)
            return true;
    return false;
}

// Inserts a newcomer that passed every test, clearing a link id a member already holds. The
// insert comes first: it is the one step that may throw, and it throws before any change.
void insertNewcomer(Alignment& alignment, boost::shared_ptr<Sequence> const& newcomer, unsigned row,
                    std::string& savedLinkId)
{
    // The clash is tested before the insert, because afterwards the newcomer itself would hold the
    // id and always clash.
    bool const clash = linkIdTaken(alignment, newcomer->linkId);
    alignment.insertSequence(newcomer, row, true);
    // The id is recorded before it may be cleared, so that undo's setLinkId puts back what the
    // sequence had.
    savedLinkId = newcomer->linkId;
    if (clash)
        newcomer->clearLinkId();
}

} // namespace

// AlignAddSequence

AlignAddSequence::AlignAddSequence(unsigned target, boost::shared_ptr<Sequence> const& toAdd, int row)
    : sequence(toAdd), position(row), descriptor(target), executed(false)
{
}

const char* AlignAddSequence::getName() const { return "Add Sequence To Alignment"; }
int AlignAddSequence::getUpdateHint() const { return 2; }
bool AlignAddSequence::canUndo() const { return executed; }
bool AlignAddSequence::canExecute() const { return !executed; }
// The copy is given position -1, so it appends at the end (above a trailing consensus row) instead
// of at the original position.
Command* AlignAddSequence::clone() const { return new AlignAddSequence(descriptor, sequence, -1); }

bool AlignAddSequence::execute()
{
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment>& target) {
        Alignment& alignment = *target;
        // Refuses a null sequence, one the molecule rule forbids, one already a member, and a
        // second consensus row.
        if (sequence == nullptr || !moleculeAllows(alignment, *sequence) || isMember(alignment, *sequence) ||
            (sequence->isConsensus() && hasConsensus(alignment)))
            return false;
        unsigned const rows = alignment.size();
        unsigned row = rows;
        if (position >= 0) {
            // Rows held by fixed blocks stay together: the newcomer goes below them.
            while (static_cast<long long>(position) < rows && alignment.hasFixedBlock(static_cast<unsigned>(position)))
                ++position;
            row = static_cast<unsigned>(position);
        } else if (rows > 0 && alignment.getSequence(rows - 1)->isConsensus()) {
            // With no position the newcomer goes just above a trailing consensus row, else at the
            // end.
            row = rows - 1;
        }
        // Saved before the insert so that undo can put the fixed blocks back as they were.
        savedFixedBlocks = alignment.fixedBlocks;
        {
            // The suspension's scope closes before alignmentChanged is sent, so the notification
            // comes after the insert and the attribute change are both done.
            UpdateSuspension suspension(alignment);
            insertNewcomer(alignment, sequence, row, savedLinkId);
            if (sequence->isConsensus())
                alignment.addAttributeReplace(kShowConsensus, "1");
        }
        alignment.alignmentChanged.notify(alignment);
        return true;
    });
}

bool AlignAddSequence::undo()
{
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        // The row is found by descriptor rather than by a saved number, so undo still works after
        // rows have moved; it refuses once the sequence is no longer a member.
        int const row = alignment.getIndexForDescriptor(sequence->getDescriptor());
        if (row < 0)
            return false;
        {
            UpdateSuspension suspension(alignment);
            if (sequence->isConsensus())
                alignment.addAttributeReplace(kShowConsensus, "0");
            alignment.erase(static_cast<unsigned>(row), 1);
            alignment.setFixedBlocks(savedFixedBlocks);
            // Restores the link id that insertNewcomer may have cleared.
            sequence->setLinkId(savedLinkId);
        }
        alignment.alignmentChanged.notify(alignment);
        return true;
    });
}

// AlignAddSequences

AlignAddSequences::AlignAddSequences(unsigned target, std::vector<boost::shared_ptr<Sequence> > const& toAdd)
    : sequences(toAdd), descriptor(target), executed(false)
{
}

const char* AlignAddSequences::getName() const { return "Add Sequences To Alignment"; }
int AlignAddSequences::getUpdateHint() const { return 2; }
bool AlignAddSequences::canUndo() const { return executed; }
bool AlignAddSequences::canExecute() const { return !executed; }
Command* AlignAddSequences::clone() const { return new AlignAddSequences(descriptor, sequences); }

bool AlignAddSequences::execute()
{
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment>& target) {
        Alignment& alignment = *target;
        // An empty list refuses the command.
        if (sequences.empty())
            return false;
        // The molecule rule judges every entry by the alignment as it was before the first
        // insertion.
        std::vector<bool> allowed(sequences.size());
        // Every entry is judged against the alignment before any insertion: a protein and a DNA
        // sequence added to an empty alignment both pass.
        for (std::size_t i = 0; i < sequences.size(); ++i)
            allowed[i] = sequences[i] != nullptr && moleculeAllows(alignment, *sequences[i]);
        savedLinkIds.assign(sequences.size(), std::string());
        inserted.assign(sequences.size(), false);
        savedFixedBlocks = alignment.fixedBlocks;
        for (std::size_t i = 0; i < sequences.size(); ++i) {
            // Membership is tested against the alignment as it grows, so a sequence listed twice
            // is inserted only once.
            if (!allowed[i] || isMember(alignment, *sequences[i]))
                continue;
            insertNewcomer(alignment, sequences[i], alignment.insertionRow, savedLinkIds[i]);
            // The flags let undo remove only the entries this execute inserted.
            inserted[i] = true;
        }
        return true;
    });
}

bool AlignAddSequences::undo()
{
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        for (std::size_t i = 0; i < sequences.size(); ++i) {
            if (!inserted[i])
                continue;
            int const row = alignment.getIndexForDescriptor(sequences[i]->getDescriptor());
            // An entry no longer present is skipped, and undo still succeeds.
            if (row < 0)
                continue;
            alignment.erase(static_cast<unsigned>(row), 1);
            sequences[i]->setLinkId(savedLinkIds[i]);
        }
        // Fixed blocks are restored once, after all removals.
        alignment.setFixedBlocks(savedFixedBlocks);
        return true;
    });
}

// AlignRemoveSequence

AlignRemoveSequence::AlignRemoveSequence(unsigned target, unsigned row)
    : index(row), descriptor(target), executed(false)
{
}

const char* AlignRemoveSequence::getName() const { return "Remove Sequence From Alignment"; }
int AlignRemoveSequence::getUpdateHint() const { return 2; }
bool AlignRemoveSequence::canUndo() const { return executed; }
bool AlignRemoveSequence::canExecute() const { return !executed; }
Command* AlignRemoveSequence::clone() const { return new AlignRemoveSequence(descriptor, index); }

bool AlignRemoveSequence::execute()
{
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment>& target) {
        Alignment& alignment = *target;
        // A row index beyond the alignment refuses the command.
        if (index >= alignment.size())
            return false;
        // Read before the cut, because the row is gone afterwards.
        bool const consensus = alignment.getSequence(index)->isConsensus();
        // The token from cut is kept until undo hands it back to alignment.undo.
        delta = alignment.cut(index);
        if (consensus)
            alignment.addAttributeReplace(kShowConsensus, "0");
        alignment.alignmentChanged.notify(alignment);
        return true;
    });
}

bool AlignRemoveSequence::undo()
{
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        alignment.undo(*delta);
        delta.reset();
        // Reads the row at the original index to decide whether to show the consensus again.
        boost::shared_ptr<Sequence> const restored = alignment.getSequence(index);
        if (restored != nullptr && restored->isConsensus())
            alignment.addAttributeReplace(kShowConsensus, "1");
        alignment.alignmentChanged.notify(alignment);
        return true;
    });
}

// AlignMoveSequence

AlignMoveSequence::AlignMoveSequence(unsigned target, unsigned fromRow, unsigned toRow)
    : savedSelection(detail::currentSelection(target)), descriptor(target), from(fromRow), to(toRow), executed(false)
{
}

const char* AlignMoveSequence::getName() const { return "Move Sequence"; }
bool AlignMoveSequence::canUndo() const { return executed; }
bool AlignMoveSequence::canExecute() const { return !executed; }
// Cloning reruns the constructor, so the copy saves the selection as it is when cloned.
Command* AlignMoveSequence::clone() const { return new AlignMoveSequence(descriptor, from, to); }

bool AlignMoveSequence::execute()
{
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment>& target) {
        Alignment& alignment = *target;
        // The model throws for a missing row; a command refuses instead.
        if (from >= alignment.size() || to >= alignment.size())
            return false;
        {
            UpdateSuspension suspension(alignment);
            // The token from move is what undo passes back to alignment.undo.
            delta = alignment.move(from, to);
        }
        alignment.alignmentChanged.notify(alignment);
        return true;
    });
}

bool AlignMoveSequence::undo()
{
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        {
            UpdateSuspension suspension(alignment);
            alignment.undo(*delta);
            // Restores the selection captured when the command was built, inside the same
            // suspension as the undo.
            restoreSelection(alignment, savedSelection);
        }
        alignment.alignmentChanged.notify(alignment);
        return true;
    });
}

} // namespace Cmd
} // namespace Marl
