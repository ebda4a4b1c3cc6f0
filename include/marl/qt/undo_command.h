// SPDX-License-Identifier: BSD-3-Clause
// The library's commands on Qt's undo stack.
//
// A host pushes a command in one line, push(stack, std::make_unique<Marl::Cmd::ChangeName>(...)),
// and gets the stack's labels ("Undo Change Name"), history and clean state for free. The steps
// of one gap drag become one entry, so that one Ctrl+Z takes back the whole drag.
#ifndef MARL_QT_UNDO_COMMAND_H
#define MARL_QT_UNDO_COMMAND_H

#include <marl/command/command.h>
#include <marl/gaps/gap_change_data.h>

#include <QUndoCommand>

#include <memory>
#include <vector>

class QUndoStack;

namespace Marl {
namespace Qt {

// A QUndoCommand that owns a Marl::Command: the stack's first redo() executes it, later ones
// execute it again, undo() undoes it, and text() is its getName(). When the command refuses an
// execute or an undo (its target is gone), the entry marks itself obsolete and the stack drops
// it instead of keeping a step that does nothing.
class UndoCommand : public QUndoCommand {
public:
    explicit UndoCommand(std::unique_ptr<Marl::Command> command);

    void redo() override;
    void undo() override;

protected:
    // Takes over the commands of an entry that ran right after this one's, so that both redo
    // and undo as one step.
    void absorb(UndoCommand& later);

private:
    // In the order they executed; more than one only after absorb.
    std::vector<std::unique_ptr<Marl::Command> > commands_;
};

// One gap gesture of a drag (AlignAddGaps, AlignDeleteGaps or AlignMoveGaps). Pushed right after
// an entry of the same drag and kind whose gesture it merges with (GapChangeData::Merge: same
// row, button, Alt key and direction, columns that overlap or touch), it joins that entry;
// otherwise it starts a new one.
class GapGestureCommand : public UndoCommand {
public:
    enum Kind { kAddGaps, kDeleteGaps, kMoveGaps };
    // The id that every gap gesture entry reports; QUndoStack merges only entries of equal id.
    static int const kId = 0x4D47;

    // dragId tells drags apart: the host gives every press of the mouse a new one.
    GapGestureCommand(unsigned descriptor, Kind kind, GapChangeData const& gesture, int dragId);

    int id() const override { return kId; }
    bool mergeWith(QUndoCommand const* other) override;

    Kind kind() const { return kind_; }
    // The gesture of the entry: the merged union of its steps.
    GapChangeData const& gesture() const { return gesture_; }

private:
    Kind kind_;
    GapChangeData gesture_;
    int dragId_;
};

// Executes the command and, when it executed, pushes it on the stack; false, with the stack as it
// was, when it could not execute. Executing before the push keeps the commands that could be
// redone when a command is refused, which QUndoStack::push alone would drop.
bool push(QUndoStack& stack, std::unique_ptr<UndoCommand> command);
bool push(QUndoStack& stack, std::unique_ptr<Marl::Command> command);

} // namespace Qt
} // namespace Marl

#endif
