// SPDX-License-Identifier: BSD-3-Clause
// Undoable gap edits of one alignment: the three drag gestures (add, delete and move gaps),
// and the removal of the gaps inside the selected cells or of the columns that are gaps in every
// row taking part.
//
// Each undoes by putting back the copy of the gap layout it took at execute (and the fixed
// blocks and selection it saved), never by replaying the edit in reverse.
#ifndef MARL_GAPS_GAP_COMMANDS_H
#define MARL_GAPS_GAP_COMMANDS_H

#include <marl/command/command.h>
#include <marl/export.h>
#include <marl/gaps/gap_change_data.h>
#include <marl/model/fixed_block.h>
#include <marl/model/selection.h>
#include <marl/model/seq_align.h>

#include <vector>

namespace Marl {
namespace Cmd {

// Opens gaps as the gesture says (GapProcessor::InsertGaps). The selection to restore on undo is
// the one found at construction. Notifies alignmentChanged at execute and undo. A gesture the
// processor refuses still counts as executed.
class MARL_EXPORT AlignAddGaps : public Command {
public:
    AlignAddGaps(unsigned descriptor, GapChangeData const& gesture);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    SeqAlign savedLayout;
    Selection savedSelection;
    std::vector<FixedBlock> savedFixedBlocks;
    GapChangeData gapData;
    unsigned descriptor;
    bool executed;
};

// Closes gaps as the gesture says (GapProcessor::DeleteGaps). Notifies nobody.
class MARL_EXPORT AlignDeleteGaps : public Command {
public:
    AlignDeleteGaps(unsigned descriptor, GapChangeData const& gesture);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    SeqAlign savedLayout;
    Selection savedSelection;
    std::vector<FixedBlock> savedFixedBlocks;
    GapChangeData gapData;
    unsigned descriptor;
    bool executed;
};

// Shifts a gap run as the gesture says (GapProcessor::MoveGap). Its label is "Delete Gaps".
// Notifies nobody.
class MARL_EXPORT AlignMoveGaps : public Command {
public:
    AlignMoveGaps(unsigned descriptor, GapChangeData const& gesture);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    SeqAlign savedLayout;
    Selection savedSelection;
    std::vector<FixedBlock> savedFixedBlocks;
    GapChangeData gapData;
    unsigned descriptor;
    bool executed;
};

// Removes every gap inside the cells selected at construction, then evens the row lengths.
// Rows whose sequence is excluded keep their gaps. Notifies alignmentChanged.
class MARL_EXPORT AlignDeleteSelectedGaps : public Command {
public:
    explicit AlignDeleteSelectedGaps(unsigned descriptor);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    SeqAlign savedLayout;
    Selection savedSelection;
    Selection targetSelection;
    unsigned descriptor;
    bool executed;
};

// Removes the columns that are gaps in every row taking part: the rows with selected cells
// (only in their selected cells), or every row when nothing is selected; then evens the row
// lengths. Rows whose sequence is excluded never take part. Notifies alignmentChanged.
class MARL_EXPORT AlignDeleteAlignedGaps : public Command {
public:
    explicit AlignDeleteAlignedGaps(unsigned descriptor);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    SeqAlign savedLayout;
    Selection savedSelection;
    Selection targetSelection;
    unsigned descriptor;
    bool executed;
};

} // namespace Cmd
} // namespace Marl

#endif
