// SPDX-License-Identifier: BSD-3-Clause
#include "undo_stack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A command that counts into a shared value, and can be told to refuse execute or undo.
class CountingCommand : public Marl::Command {
public:
    // The command keeps a reference to the caller's int, so that int must outlive every stack the
    // command is pushed onto. The two refuse flags make execute or undo fail without touching the
    // total.
    CountingCommand(int& total, int amount, bool refuseExecute = false, bool refuseUndo = false)
        : total_(total), amount_(amount), refuseExecute_(refuseExecute), refuseUndo_(refuseUndo)
    {
    }
    const char* getName() const override { return amount_ > 0 ? "Add" : "Subtract"; }
    // Undo is possible only after a successful execute, and execute only before one. So a command
    // executed by hand outside the stack reports canExecute() false, which the last test relies
    // on.
    bool canUndo() const override { return executed_; }
    bool canExecute() const override { return !executed_; }
    bool execute() override
    {
        if (!executed_ && !refuseExecute_) {
            total_ += amount_;
            executed_ = true;
        }
        // Returns the executed flag rather than a fixed true. A refused or repeated execute
        // returns true only if the command already ran, and false if it never ran.
        return executed_;
    }
    bool undo() override
    {
        if (executed_ && !refuseUndo_) {
            total_ -= amount_;
            executed_ = false;
        }
        // Succeeds whenever the command ends up not in effect, so a refused undo of an executed
        // command returns false.
        return !executed_;
    }

private:
    int& total_;
    int amount_;
    bool refuseExecute_, refuseUndo_;
    bool executed_ = false;
};

// A snapshot of the stack's visible state plus the shared total. The defaulted == lets each
// expectation compare all five fields at once.
struct StackState {
    std::size_t count, index;
    std::string undoText, redoText;
    int total;
    bool operator==(StackState const&) const = default;
};

StackState stateOf(marledit::UndoStack const& stack, int total)
{
    return {stack.count(), stack.index(), stack.undoText(), stack.redoText(), total};
}

TEST(UndoStack, UndoesAndRedoesThroughTheCommandsWithTheirLabels)
{
    int total = 0;
    marledit::UndoStack stack;
    EXPECT_EQ(stateOf(stack, total), (StackState{0, 0, "", "", 0}));
    ASSERT_TRUE(stack.push(std::make_unique<CountingCommand>(total, 5)));
    ASSERT_TRUE(stack.push(std::make_unique<CountingCommand>(total, -2)));
    // Total is 0 + 5 - 2 = 3. Index 2 means both commands are in effect, and the undo label names
    // the top command.
    EXPECT_EQ(stateOf(stack, total), (StackState{2, 2, "Undo Subtract", "", 3}));
    ASSERT_TRUE(stack.undo());
    EXPECT_EQ(stateOf(stack, total), (StackState{2, 1, "Undo Add", "Redo Subtract", 5}));
    ASSERT_TRUE(stack.undo());
    EXPECT_EQ(stateOf(stack, total), (StackState{2, 0, "", "Redo Add", 0}));
    ASSERT_TRUE(stack.redo());
    EXPECT_EQ(stateOf(stack, total), (StackState{2, 1, "Undo Add", "Redo Subtract", 5}));
}

TEST(UndoStack, ANewCommandAfterUndoDropsTheRedoTail)
{
    int total = 0;
    marledit::UndoStack stack;
    stack.push(std::make_unique<CountingCommand>(total, 5));
    stack.push(std::make_unique<CountingCommand>(total, -2));
    stack.undo();
    ASSERT_TRUE(stack.push(std::make_unique<CountingCommand>(total, 10)));
    // Undo took the total back to 5, and the new +10 gives 15. The count stays 2 because pushing
    // after undo dropped the Subtract entry.
    EXPECT_EQ(stateOf(stack, total), (StackState{2, 2, "Undo Add", "", 15}));
    EXPECT_FALSE(stack.canRedo());
}

TEST(UndoStack, RefusalsLeaveTheStackAsItWas)
{
    int total = 0;
    marledit::UndoStack stack;
    stack.push(std::make_unique<CountingCommand>(total, 5, false, true));
    stack.push(std::make_unique<CountingCommand>(total, 1));
    stack.undo();
    // Here total is 6 - 1 = 5, index is 1, and both labels read "Add". The first command refuses
    // undo, and the later checks compare against this snapshot.
    StackState const before = stateOf(stack, total);

    EXPECT_FALSE(stack.push(std::make_unique<CountingCommand>(total, 7, true)));
    EXPECT_EQ(stateOf(stack, total), before) << "a refused command is not pushed and keeps the redo tail";

    EXPECT_FALSE(stack.undo());
    EXPECT_EQ(stateOf(stack, total), before) << "a refused undo leaves the command in effect";

    auto executed = std::make_unique<CountingCommand>(total, 3);
    executed->execute();
    EXPECT_FALSE(stack.push(std::move(executed)));
    // Total is 8 because the hand-run execute added 3 to 5, even though the stack rejected the
    // command.
    EXPECT_EQ(stateOf(stack, total), (StackState{before.count, before.index, before.undoText, before.redoText, 8}))
        << "a command that cannot execute is not pushed";
}

} // namespace
