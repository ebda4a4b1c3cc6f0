// SPDX-License-Identifier: BSD-3-Clause
// The host's undo stack: the commands executed so far, and how many of them are in effect.
//
// It drives commands the way the library expects: a command is asked canExecute, executed, and
// kept only when it ran; undo calls the command's undo, and redo executes it once more. A new
// command pushed after some undos drops the commands that could have been redone.
#ifndef MARLEDIT_UNDO_STACK_H
#define MARLEDIT_UNDO_STACK_H

#include <marl/command/command.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace marledit {

class UndoStack {
public:
    // Runs the command and keeps it when it executed; false, with the stack unchanged, when it
    // could not execute or its execute refused.
    bool push(std::unique_ptr<Marl::Command> command);

    bool canUndo() const { return index_ > 0; }
    bool canRedo() const { return index_ < commands_.size(); }
    // "Undo NAME" / "Redo NAME" for the command the next undo / redo would run; "" when none.
    std::string undoText() const;
    std::string redoText() const;

    // Undoes the last command in effect. Precondition: canUndo(). False, with the command still
    // in effect, when its undo refused.
    bool undo();
    // Executes the first undone command again. Precondition: canRedo(). False, with the command
    // still undone, when it refused.
    bool redo();

    std::size_t count() const { return commands_.size(); }
    // The number of commands in effect.
    std::size_t index() const { return index_; }

private:
    std::vector<std::unique_ptr<Marl::Command> > commands_;
    std::size_t index_ = 0;
};

} // namespace marledit

#endif
