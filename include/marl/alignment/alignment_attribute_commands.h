// SPDX-License-Identifier: BSD-3-Clause
// Commands that change properties of several rows of one alignment at once: the molecule of
// nucleic rows (DNA or RNA) and the display attributes of residues copied from a second
// alignment. Neither creates or replaces sequence objects; both change the existing ones.
//
// Undo puts every changed row back exactly: its residue codes, its molecule value (also 0 or 3)
// and the attributes of every residue, from the state captured by the last execute.
#ifndef MARL_ALIGNMENT_ALIGNMENT_ATTRIBUTE_COMMANDS_H
#define MARL_ALIGNMENT_ALIGNMENT_ATTRIBUTE_COMMANDS_H

#include <marl/command/command.h>
#include <marl/export.h>
#include <marl/model/alignment.h>
#include <marl/model/residue.h>
#include <marl/model/selection.h>
#include <marl/model/types.h>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace Marl {
namespace Cmd {

// Makes the listed nucleic rows RNA (newMolecule 2) or DNA (any other value), converting T and U.
// Refused when the alignment is not nucleic; listed rows past the end and rows that do not hold
// a nucleic sequence are passed over, and execute succeeds also when no row changed. Notifies
// moleculeChanged of each changed sequence, then of the alignment.
//
// undo gives each changed row back its saved residue codes and molecule value. It returns false
// when no execute has saved anything yet, also on a command never executed.
// O(R + residues of the changed rows); keeps the codes of the changed rows.
class MARL_EXPORT AlignChangeMolecule : public Command {
public:
    AlignChangeMolecule(unsigned descriptor, MoleculeType newMolecule, std::vector<unsigned> const& rows);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    // A row as execute found it before converting it.
    struct ChangedRow {
        unsigned row;
        std::string codes;
    };

    MoleculeType newMolecule;
    std::vector<unsigned> rows;
    std::vector<MoleculeType> savedMolecules;   // indexed by row, every row of the alignment
    std::vector<ChangedRow> changedRows;        // in the order execute changed them
    unsigned descriptor;
    bool executed;
};

// Copies the residue attributes of matching sequences of a source alignment onto the rows of
// the target that were wholly selected when the command was built. A target row matches a
// source row of the same length whose residues are equal ignoring case; with several matches
// the last source row wins. Null and excluded sequences on either side take no part. Refused
// for a null source, a missing target, and molecule types that do not go together (nucleic
// with nucleic, protein with protein). Notifies alignmentChanged.
//
// undo gives each changed row back its residues as they were before the last execute and puts
// back the selection captured at construction.
// O(source residues + residues of the selected rows); keeps the residues of the changed rows.
class MARL_EXPORT AlignCopyAttributes : public Command {
public:
    // Captures the target's selection and its wholly selected rows now.
    AlignCopyAttributes(unsigned descriptor, boost::shared_ptr<Alignment> const& source);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    // A target row's residues just before its attributes were overwritten.
    struct SavedResidueRow {
        unsigned row;
        std::vector<Residue> residues;
    };

    boost::shared_ptr<Alignment> source;
    Selection savedSelection;
    std::vector<SavedResidueRow> savedResidueRows;
    std::vector<unsigned> selectedRows;
    unsigned descriptor;
    bool executed;
};

} // namespace Cmd
} // namespace Marl

#endif
