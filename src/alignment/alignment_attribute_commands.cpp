// SPDX-License-Identifier: BSD-3-Clause
#include <marl/alignment/alignment_attribute_commands.h>

#include <marl/model/sequence.h>

#include "alignment/molecule_compatibility.h"
#include "alignment/residue_match.h"
#include "command/alignment_command_steps.h"
#include "command/editable_rows.h"
#include "command/selection_restore.h"
#include "sequence/sequence_command_steps.h"

#include <cstdint>
#include <unordered_map>

namespace Marl {
namespace Cmd {

using detail::executeOnAlignment;
using detail::isEditableSequence;
using detail::residueHash;
using detail::sameResiduesIgnoringCase;
using detail::undoOnAlignment;

namespace {

// The source rows that take part, grouped by the hash of their residues, each group in
// ascending row order, so that a target finds its last matching source row without comparing
// every pair.
class SourceIndex {
public:
    // Keeps only a reference to source, so an index must not outlive that alignment; execute
    // builds one on the stack and drops it when it returns.
    explicit SourceIndex(Alignment const& source) : source_(source)
    {
        // Rows are visited in ascending order, so each hash group's vector ends up sorted
        // ascending, which lastMatch relies on when it walks a group backwards.
        for (unsigned row = 0; row < source.size(); ++row) {
            boost::shared_ptr<Sequence> const sequence = source.getSequence(row);
            // A row that fails isEditableSequence is never indexed, so it can never become the
            // source of attributes.
            if (isEditableSequence(sequence))
                rowsByHash_[residueHash(*sequence)].push_back(row);
        }
    }

    // The last source row whose residues equal target's ignoring case, or null.
    boost::shared_ptr<Sequence> lastMatch(Sequence const& target) const
    {
        // A missing hash means no source row can match; a hit only narrows the candidates, because
        // unequal residues can share a hash.
        auto const group = rowsByHash_.find(residueHash(target));
        if (group == rowsByHash_.end())
            return boost::shared_ptr<Sequence>();
        // Walking the group from its end returns the highest matching row: with rows 2, 5 and 9 in
        // one group and rows 5 and 9 both matching, row 9 wins.
        for (auto row = group->second.rbegin(); row != group->second.rend(); ++row) {
            boost::shared_ptr<Sequence> const sequence = source_.getSequence(*row);
            if (sameResiduesIgnoringCase(target, *sequence))
                return sequence;
        }
        return boost::shared_ptr<Sequence>();
    }

private:
    Alignment const& source_;
    // Keyed by residueHash; each vector lists the source rows with that hash, lowest row first.
    std::unordered_map<std::uint64_t, std::vector<unsigned> > rowsByHash_;
};

// Gives each residue of target the attributes of the residue at the same position of source,
// keeping target's codes. A copy of the source residue carries its attributes as they are, so
// nothing is allocated or looked up per residue. Both have the same size.
void copyAttributes(Sequence const& source, Sequence& target)
{
    // Reads source at every position of target, which is sound because execute only passes a match
    // from sameResiduesIgnoringCase, and that demands equal sizes.
    for (unsigned position = 0; position < target.size(); ++position) {
        // The copy carries the source residue's attributes; setCode then puts back target's own
        // code, so a target 'a' matched to a source 'A' stays 'a'.
        Residue residue = *source.getResidue(position);
        residue.setCode(target.getResidue(position)->getCode());
        target.setResidue(position, residue);
    }
}

} // namespace

// AlignChangeMolecule

AlignChangeMolecule::AlignChangeMolecule(unsigned target, MoleculeType molecule, std::vector<unsigned> const& rowList)
    : newMolecule(molecule), rows(rowList), descriptor(target), executed(false)
{
}

const char* AlignChangeMolecule::getName() const { return "Change Alignment Molecule"; }
// Both state tests read the executed flag, which is handed to executeOnAlignment and
// undoOnAlignment.
bool AlignChangeMolecule::canUndo() const { return executed; }
bool AlignChangeMolecule::canExecute() const { return !executed; }
// Built from the constructor arguments only, so the copy starts unexecuted with no saved molecules
// or changed rows.
Command* AlignChangeMolecule::clone() const { return new AlignChangeMolecule(descriptor, newMolecule, rows); }

bool AlignChangeMolecule::execute()
{
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment> const& alignment) {
        // Returning false refuses the command before anything is saved or changed.
        if ((alignment->getMolecule() & kMoleculeNucleic) == 0)
            return false;
        unsigned const rowCount = alignment->size();
        // Every row's molecule is saved by row number, kMoleculeNone for a row with no sequence;
        // undo looks rows up here and treats an empty vector as nothing to undo.
        savedMolecules.assign(rowCount, kMoleculeNone);
        for (unsigned row = 0; row < rowCount; ++row)
            if (boost::shared_ptr<Sequence> const sequence = alignment->getSequence(row))
                savedMolecules[row] = sequence->getMolecule();
        changedRows.clear();
        bool const rna = newMolecule == kMoleculeRNA;
        for (unsigned const row : rows) {
            // Row numbers beyond the alignment are skipped rather than refused.
            if (row >= rowCount)
                continue;
            boost::shared_ptr<Sequence> const sequence = alignment->getSequence(row);
            NASequence* const nucleotides = dynamic_cast<NASequence*>(sequence.get());
            if (nucleotides == nullptr || nucleotides->getMolecule() == newMolecule)
                continue;
            // The codes are saved before setRNA changes them, so that restoreMolecule can put them
            // back on undo.
            changedRows.push_back(ChangedRow{row, nucleotides->getSequenceData()});
            nucleotides->setRNA(rna, true);
            sequence->moleculeChanged.notify(*sequence);
        }
        // The alignment is notified even when no listed row was changed.
        alignment->moleculeChanged.notify(*alignment);
        return true;
    });
}

bool AlignChangeMolecule::undo()
{
    // Empty when execute never got past the molecule test, or when the alignment had no rows.
    if (savedMolecules.empty())
        return false;
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        unsigned const rowCount = alignment.size();
        for (ChangedRow const& changed : changedRows) {
            // Skips rows that no longer exist because the alignment shrank since execute.
            if (changed.row >= rowCount || changed.row >= savedMolecules.size())
                continue;
            boost::shared_ptr<Sequence> const sequence = alignment.getSequence(changed.row);
            NASequence* const nucleotides = dynamic_cast<NASequence*>(sequence.get());
            MoleculeType const saved = savedMolecules[changed.row];
            // A row already at its saved molecule is left alone and not notified.
            if (nucleotides == nullptr || nucleotides->getMolecule() == saved)
                continue;
            detail::restoreMolecule(*nucleotides, saved, changed.codes);
            sequence->moleculeChanged.notify(*sequence);
        }
        alignment.moleculeChanged.notify(alignment);
        return true;
    });
}

// AlignCopyAttributes

AlignCopyAttributes::AlignCopyAttributes(unsigned target, boost::shared_ptr<Alignment> const& sourceAlignment)
    : source(sourceAlignment), descriptor(target), executed(false)
{
    // The selection and the selected rows are taken when the command is built, not when it runs;
    // with no alignment for descriptor both stay empty.
    boost::shared_ptr<Alignment> const alignment = Alignment::getInstance(descriptor);
    if (alignment == nullptr)
        return;
    savedSelection = alignment->selection;
    for (unsigned row = 0; row < alignment->size(); ++row) {
        boost::shared_ptr<Sequence> const sequence = alignment->getSequence(row);
        // A row counts only when its first selection range spans the whole sequence: a 120-residue
        // row whose first range has length 120 is taken, one with length 60 is not.
        if (isEditableSequence(sequence) && !sequence->selection.empty() && sequence->selection[0].length == sequence->size())
            selectedRows.push_back(row);
    }
}

const char* AlignCopyAttributes::getName() const { return "Copy Attributes"; }
bool AlignCopyAttributes::canUndo() const { return executed; }
bool AlignCopyAttributes::canExecute() const { return !executed; }
// Cloning reruns the constructor, so the copy captures the selection as it is at cloning time.
Command* AlignCopyAttributes::clone() const { return new AlignCopyAttributes(descriptor, source); }

bool AlignCopyAttributes::execute()
{
    if (source == nullptr)
        return false;
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment> const& alignment) {
        if (!detail::moleculesCompatible(source->getMolecule(), alignment->getMolecule()))
            return false;
        // Built once per execute, so each selected row costs one hash lookup plus comparisons
        // within its group, not a scan of every source row.
        SourceIndex const index(*source);
        savedResidueRows.clear();
        for (unsigned const row : selectedRows) {
            boost::shared_ptr<Sequence> const target = alignment->getSequence(row);
            if (!isEditableSequence(target))
                continue;
            boost::shared_ptr<Sequence> const match = index.lastMatch(*target);
            if (match == nullptr)
                continue;
            // The whole residue vector is saved before it is overwritten, so undo restores codes
            // and attributes together.
            savedResidueRows.push_back(SavedResidueRow{row, target->residues});
            copyAttributes(*match, *target);
        }
        alignment->alignmentChanged.notify(*alignment);
        return true;
    });
}

bool AlignCopyAttributes::undo()
{
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        // Rows are restored in the reverse order of saving; a row whose length changed since
        // execute is skipped.
        for (auto saved = savedResidueRows.rbegin(); saved != savedResidueRows.rend(); ++saved) {
            boost::shared_ptr<Sequence> const sequence = alignment.getSequence(saved->row);
            if (!isEditableSequence(sequence) || saved->residues.size() != sequence->size())
                continue;
            sequence->residues = saved->residues;
        }
        // Puts back the selection captured by the constructor.
        detail::restoreSelection(alignment, savedSelection);
        alignment.alignmentChanged.notify(alignment);
        return true;
    });
}

} // namespace Cmd
} // namespace Marl
