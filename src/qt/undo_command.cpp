// SPDX-License-Identifier: BSD-3-Clause
#include <marl/qt/undo_command.h>

#include <marl/gaps/gap_commands.h>

#include <QUndoStack>

#include <iterator>

namespace Marl {
namespace Qt {

namespace {

// Any kind other than adding or deleting gaps makes a move command.
std::unique_ptr<Marl::Command> makeGapCommand(unsigned descriptor, GapGestureCommand::Kind kind,
                                              GapChangeData const& gesture)
{
    if (kind == GapGestureCommand::kAddGaps)
        return std::make_unique<Cmd::AlignAddGaps>(descriptor, gesture);
    if (kind == GapGestureCommand::kDeleteGaps)
        return std::make_unique<Cmd::AlignDeleteGaps>(descriptor, gesture);
    return std::make_unique<Cmd::AlignMoveGaps>(descriptor, gesture);
}

} // namespace

UndoCommand::UndoCommand(std::unique_ptr<Marl::Command> command)
{
    setText(QString::fromUtf8(command->getName()));
    commands_.push_back(std::move(command));
}

void UndoCommand::redo()
{
    // An executed command answers execute with true and changes nothing, so the stack's redo
    // after push() executed the entry is harmless.
    for (std::unique_ptr<Marl::Command> const& command : commands_)
        if (!command->execute()) {
            setObsolete(true);
            return;
        }
}

// Undoes the commands in reverse order. The first failure marks the entry obsolete and stops, and
// the stack then discards it.
void UndoCommand::undo()
{
    for (auto it = commands_.rbegin(); it != commands_.rend(); ++it)
        if (!(*it)->undo()) {
            setObsolete(true);
            return;
        }
}

// Appends the later entry's commands after this entry's own, so redo runs them in gesture order
// and undo reverses them. The later entry is left with no commands.
void UndoCommand::absorb(UndoCommand& later)
{
    commands_.insert(commands_.end(), std::make_move_iterator(later.commands_.begin()),
                     std::make_move_iterator(later.commands_.end()));
    later.commands_.clear();
}

GapGestureCommand::GapGestureCommand(unsigned descriptor, Kind kind, GapChangeData const& gesture, int dragId)
    : UndoCommand(makeGapCommand(descriptor, kind, gesture)), kind_(kind), gesture_(gesture), dragId_(dragId)
{
}

bool GapGestureCommand::mergeWith(QUndoCommand const* other)
{
    auto const* later = dynamic_cast<GapGestureCommand const*>(other);
    // Merge is tried last, only once the drag and the kind both match.
    if (later == nullptr || later->dragId_ != dragId_ || later->kind_ != kind_ || !gesture_.Merge(later->gesture_))
        return false;
    // The stack deletes the later entry once it merged, so its executed commands move here.
    absorb(*const_cast<GapGestureCommand*>(later));
    return true;
}

// Executes before pushing, so a command that fails is freed here and never reaches the stack.
// After release the stack owns the entry.
bool push(QUndoStack& stack, std::unique_ptr<UndoCommand> command)
{
    command->redo();
    if (command->isObsolete())
        return false;
    stack.push(command.release());
    return true;
}

bool push(QUndoStack& stack, std::unique_ptr<Marl::Command> command)
{
    return push(stack, std::make_unique<UndoCommand>(std::move(command)));
}

} // namespace Qt
} // namespace Marl
