// SPDX-License-Identifier: BSD-3-Clause
#include "support/command_contract.h"

#include <memory>

namespace marltest {
namespace {

// The cases build commands with plain new; this pointer owns them.
typedef std::unique_ptr<Marl::Command> CommandPtr;

// A descriptor that once named a target of the case's kind and now resolves to nothing.
unsigned deadDescriptor(ContractCase const& c)
{
    // A fresh target of the case's kind is built only for its descriptor, then destroyed, so that
    // descriptor resolves to nothing.
    std::unique_ptr<ContractTarget> gone = c.makeTarget();
    unsigned const descriptor = gone->descriptor();
    gone->destroy();
    return descriptor;
}

TEST_P(CommandContract, NameAndUpdateHint)
{
    std::unique_ptr<ContractTarget> target = GetParam().makeTarget();
    // makeCommand gets the target as well as the descriptor, so a case can read the target while
    // it builds its command.
    CommandPtr command(GetParam().makeCommand(*target, target->descriptor()));
    EXPECT_EQ(GetParam().name, command->getName());
    EXPECT_EQ(GetParam().updateHint, command->getUpdateHint());
}

TEST_P(CommandContract, ExecuteUndoRedoCycle)
{
    std::unique_ptr<ContractTarget> target = GetParam().makeTarget();
    CommandPtr command(GetParam().makeCommand(*target, target->descriptor()));
    std::string const before = target->state();

    EXPECT_TRUE(command->canExecute());
    EXPECT_FALSE(command->canUndo());
    // A never-executed command answers undo with true unless the case sets
    // undoRefusedBeforeExecute. Either way the state must not move.
    EXPECT_EQ(!GetParam().undoRefusedBeforeExecute, command->undo()) << "undo of a new command is a no-op";
    EXPECT_EQ(before, target->state());

    ASSERT_TRUE(command->execute());
    std::string const executed = target->state();
    // Without a real change, the undo checks below would pass even if undo did nothing.
    EXPECT_NE(before, executed) << "the case's command must change its target";
    EXPECT_FALSE(command->canExecute());
    EXPECT_TRUE(command->canUndo());
    // A repeated execute returns true and leaves the target as it is.
    EXPECT_TRUE(command->execute()) << "a second execute changes nothing";
    EXPECT_EQ(executed, target->state());

    ASSERT_TRUE(command->undo());
    EXPECT_EQ(before, target->state());
    EXPECT_TRUE(command->canExecute());
    EXPECT_FALSE(command->canUndo());

    // Executing after an undo acts as redo and must reach the same state again.
    ASSERT_TRUE(command->execute()) << "redo";
    EXPECT_EQ(executed, target->state());
    ASSERT_TRUE(command->undo());
    EXPECT_EQ(before, target->state());
}

TEST_P(CommandContract, DeadDescriptorChangesNothing)
{
    std::unique_ptr<ContractTarget> target = GetParam().makeTarget();
    // The command names another, destroyed target, so execute fails, changes nothing and leaves
    // the command executable.
    CommandPtr command(GetParam().makeCommand(*target, deadDescriptor(GetParam())));
    std::string const before = target->state();
    EXPECT_FALSE(command->execute());
    EXPECT_TRUE(command->canExecute());
    EXPECT_EQ(before, target->state());
}

TEST_P(CommandContract, TargetDestroyedAfterExecute)
{
    std::unique_ptr<ContractTarget> target = GetParam().makeTarget();
    CommandPtr command(GetParam().makeCommand(*target, target->descriptor()));
    ASSERT_TRUE(command->execute());
    target->destroy();
    // A case that holds its target can still undo on it after destroy, and is then done. Any other
    // case refuses the undo and stays undoable.
    if (GetParam().holdsTarget) {
        EXPECT_TRUE(command->undo()) << "the held target is still there to undo on";
        EXPECT_FALSE(command->canUndo());
        return;
    }
    EXPECT_FALSE(command->undo());
    EXPECT_TRUE(command->canUndo());
}

TEST_P(CommandContract, CloneOfExecutedCommandIsFresh)
{
    std::unique_ptr<ContractTarget> target = GetParam().makeTarget();
    CommandPtr command(GetParam().makeCommand(*target, target->descriptor()));
    std::string const before = target->state();
    ASSERT_TRUE(command->execute());
    std::string const executed = target->state();
    // The final check after re-execution compares contents rather than the whole state.
    std::string const executedContents = target->contents();

    CommandPtr clone(command->clone());
    ASSERT_NE(nullptr, clone);
    EXPECT_TRUE(clone->canExecute());
    EXPECT_FALSE(clone->canUndo());
    // A clone starts unexecuted, so its undo takes the same fresh-command path and must leave the
    // executed state untouched.
    EXPECT_EQ(!GetParam().undoRefusedBeforeExecute, clone->undo());
    EXPECT_EQ(executed, target->state()) << "undo of the clone must not touch the target";
    EXPECT_EQ(GetParam().name, clone->getName());

    // A clone reads the model again as its constructor does, so one made in the state the
    // original was built in repeats the original's change.
    ASSERT_TRUE(command->undo());
    ASSERT_EQ(before, target->state());
    // The clone is made with the model back in its starting state, so executing it must give the
    // same contents the original produced.
    CommandPtr again(command->clone());
    ASSERT_TRUE(again->execute());
    EXPECT_EQ(executedContents, target->contents());
}

TEST_P(CommandContract, CopiesOfExecutedCommandUndo)
{
    std::unique_ptr<ContractTarget> target = GetParam().makeTarget();
    std::string const before = target->state();

    CommandPtr command(GetParam().makeCommand(*target, target->descriptor()));
    ASSERT_TRUE(command->execute());
    // A copy-constructed command carries the executed original's undo data and can undo by itself.
    CommandPtr copy(GetParam().copyConstruct(*command));
    EXPECT_TRUE(copy->canUndo());
    ASSERT_TRUE(copy->undo());
    EXPECT_EQ(before, target->state());

    CommandPtr executed(GetParam().makeCommand(*target, target->descriptor()));
    CommandPtr assigned(GetParam().makeCommand(*target, target->descriptor()));
    ASSERT_TRUE(executed->execute());
    // Both commands were built on the same state. After assignment, assigned holds executed's undo
    // record and undoes that change.
    GetParam().copyAssign(*assigned, *executed);
    EXPECT_TRUE(assigned->canUndo());
    ASSERT_TRUE(assigned->undo());
    EXPECT_EQ(before, target->state());
}

} // namespace
} // namespace marltest
