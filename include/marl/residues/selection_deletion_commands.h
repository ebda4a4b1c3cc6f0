// SPDX-License-Identifier: BSD-3-Clause
// Undoable deletion of an alignment's selected residues: the Delete key of an alignment editor.
//
// Both commands remove the rows selected whole, cut the other selected column ranges out of
// their rows, and put a placeholder row "Untitled" into an alignment the deletion left with no
// rows. The placeholder is created once, at the first execute that needs it, and the same
// object comes back at every redo. Undo puts back every removed row (the same sequence object,
// with its gaps and selection entries), every cut residue and gap, and the fixed block list.
#ifndef MARL_RESIDUES_SELECTION_DELETION_COMMANDS_H
#define MARL_RESIDUES_SELECTION_DELETION_COMMANDS_H

#include <marl/command/command.h>
#include <marl/export.h>
#include <marl/model/alignment.h>
#include <marl/model/fixed_block.h>
#include <marl/model/selection.h>
#include <marl/model/seq_align.h>
#include <marl/model/sequence.h>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Marl {
namespace Cmd {

// Deletes the selection the alignment had at construction, which every execute deletes again.
// Rows whose sequence is excluded are removed whole whether selected or not; a row counts as
// selected whole when its first entry covers it. Rows removed whole leave the fixed blocks that
// span them; blocks right of a cut range move left by its length. Execute ends with the
// selection cleared and the rows evened in length; undo puts back the gap layout from before
// execute and the selection and fixed blocks found at construction. Both run inside the
// update-suspension bracket and notify alignmentChanged.
class MARL_EXPORT AlignDeleteSelected : public Command {
public:
    explicit AlignDeleteSelected(unsigned descriptor);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    std::vector<boost::shared_ptr<Alignment::Delta> > deltas;
    Selection savedSelection;
    std::vector<FixedBlock> savedFixedBlocks;
    unsigned descriptor;
    bool executed;
    bool placeholderInserted;
    boost::shared_ptr<Sequence> placeholder;
    // The layout before execute evened the row lengths, so that undo gives ragged rows back.
    SeqAlign savedLayout;
};

// Deletes the selection the held alignment has when execute runs. Rows whose sequence is a
// consensus or excluded are left alone; a row counts as fully selected when its entries cover
// every column (a row of no columns always does). Execute clears the fixed block list when it
// cuts columns; undo puts it back. Both notify every member's sequenceChanged, then
// alignmentChanged.
class MARL_EXPORT RemoveSelectedResidues : public Command {
public:
    RemoveSelectedResidues(unsigned descriptor, boost::shared_ptr<Alignment> const& alignment);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    boost::shared_ptr<Alignment> alignment;
    unsigned descriptor;
    // The row removal first, then the column cuts, in the order made.
    std::vector<boost::shared_ptr<Alignment::Delta> > deltas;
    std::vector<FixedBlock> savedFixedBlocks;
    bool placeholderInserted;
    bool executed;
    boost::shared_ptr<Sequence> placeholder;
};

} // namespace Cmd
} // namespace Marl

#endif
