// SPDX-License-Identifier: BSD-3-Clause
// Undoable changes of which sequences an alignment holds and in which order: add one sequence,
// add a list, remove the sequence of a row, move a row.
//
// The commands keep three rules of the alignment: at most one consensus sequence, followed by
// the attribute "ShowAlnConsensus"; no two members sharing a link id (a newcomer's clashing link
// id is cleared, and undo gives it back); and no nucleic sequence in a protein alignment or
// protein sequence in a nucleic one. A refused command changes nothing.
#ifndef MARL_ALIGNMENT_SEQUENCE_MEMBERSHIP_COMMANDS_H
#define MARL_ALIGNMENT_SEQUENCE_MEMBERSHIP_COMMANDS_H

#include <marl/command/command.h>
#include <marl/export.h>
#include <marl/model/alignment.h>
#include <marl/model/fixed_block.h>
#include <marl/model/selection.h>
#include <marl/model/sequence.h>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace Marl {
namespace Cmd {

// Inserts a sequence at a row, or with a negative position at the end (above a trailing
// consensus row). A row held by a fixed block pushes the insertion down to the first free row,
// and the command keeps that raised position for redo. Refuses a null sequence, a member, a
// second consensus sequence and a molecule mismatch. Its clone always appends.
class MARL_EXPORT AlignAddSequence : public Command {
public:
    AlignAddSequence(unsigned descriptor, boost::shared_ptr<Sequence> const& sequence, int position);
    const char* getName() const override;
    int getUpdateHint() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    boost::shared_ptr<Sequence> sequence;
    std::string savedLinkId;
    std::vector<FixedBlock> savedFixedBlocks;
    int position;
    unsigned descriptor;
    bool executed;
};

// Inserts each listed sequence at the alignment's insertionRow, skipping null entries, members
// and molecule mismatches; succeeds even when it skips them all. Notifies nobody: hosts refresh
// on update hint 2.
class MARL_EXPORT AlignAddSequences : public Command {
public:
    AlignAddSequences(unsigned descriptor, std::vector<boost::shared_ptr<Sequence> > const& sequences);
    const char* getName() const override;
    int getUpdateHint() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    std::vector<boost::shared_ptr<Sequence> > sequences;
    std::vector<std::string> savedLinkIds;
    std::vector<bool> inserted;
    std::vector<FixedBlock> savedFixedBlocks;
    unsigned descriptor;
    bool executed;
};

// Takes the sequence of a row out of the alignment; undo puts the same object back with its
// gaps and selection.
class MARL_EXPORT AlignRemoveSequence : public Command {
public:
    AlignRemoveSequence(unsigned descriptor, unsigned index);
    const char* getName() const override;
    int getUpdateHint() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    boost::shared_ptr<Alignment::Delta> delta;
    unsigned index;
    unsigned descriptor;
    bool executed;
};

// Moves the sequence of row from so that it ends at row to. Refuses rows the alignment does not
// have. Undo restores the selection found at construction.
class MARL_EXPORT AlignMoveSequence : public Command {
public:
    AlignMoveSequence(unsigned descriptor, unsigned from, unsigned to);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    boost::shared_ptr<Alignment::Delta> delta;
    Selection savedSelection;
    unsigned descriptor;
    unsigned from;
    unsigned to;
    bool executed;
};

} // namespace Cmd
} // namespace Marl

#endif
