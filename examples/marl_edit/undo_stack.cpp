// SPDX-License-Identifier: BSD-3-Clause
#include "undo_stack.h"

namespace marledit {

// The command runs before the redo tail is erased, so a refused command leaves the undone commands
// still redoable.
bool UndoStack::push(std::unique_ptr<Marl::Command> command)
{
    if (!command->canExecute() || !command->execute())
        return false;
    commands_.erase(commands_.begin() + static_cast<std::ptrdiff_t>(index_), commands_.end());
    commands_.push_back(std::move(command));
    ++index_;
    return true;
}

std::string UndoStack::undoText() const
{
    return canUndo() ? std::string("Undo ") + commands_[index_ - 1]->getName() : std::string();
}

std::string UndoStack::redoText() const
{
    return canRedo() ? std::string("Redo ") + commands_[index_]->getName() : std::string();
}

// Neither undo nor redo checks its precondition. index_ moves only when the command succeeds.
bool UndoStack::undo()
{
    if (!commands_[index_ - 1]->undo())
        return false;
    --index_;
    return true;
}

// Redo asks canExecute again before executing, just as push does.
bool UndoStack::redo()
{
    Marl::Command& command = *commands_[index_];
    if (!command.canExecute() || !command.execute())
        return false;
    ++index_;
    return true;
}

} // namespace marledit
