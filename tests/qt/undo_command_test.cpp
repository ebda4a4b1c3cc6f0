// SPDX-License-Identifier: BSD-3-Clause
// The commands on a QUndoStack: push, undo, redo and their labels, refusals, the clean state and
// the stack's signals, and the merging of the steps of one gap drag.
#include "support/alignment_target.h"

#include <marl/gaps/gap_commands.h>
#include <marl/qt/undo_command.h>
#include <marl/sequence/sequence_property_commands.h>

#include <QSignalSpy>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Marl::GapChangeData;
using Marl::Qt::GapGestureCommand;
using marltest::alignmentState;
using marltest::makeAlignment;

// Three rows of eight columns: row 1 has gaps in columns 2-3 and row 2 in columns 6-7; every
// alignment here, the twins included, is built from these rows so that its states can be compared.
std::vector<std::string> const kRows = {"ACGTACGT", "AC--ACGT", "ACGTAC--"};

// What a user of the stack sees: entries, position, Undo/Redo labels, and the alignment.
struct StackState {
    // Entry count and the index QUndoStack reports; the index equals the count when no entry is
    // waiting to be redone.
    int count, index;
    QString undoText, redoText;
    std::string alignment;
    // The defaulted comparison covers all five fields, so one EXPECT_EQ checks the labels, the
    // position and the alignment together.
    bool operator==(StackState const&) const = default;
};

// Lets gtest print a readable StackState when a comparison fails.
std::ostream& operator<<(std::ostream& out, StackState const& state)
{
    return out << state.count << " entries at " << state.index << ", undo '" << state.undoText.toStdString()
               << "', redo '" << state.redoText.toStdString() << "'\n" << state.alignment;
}

// Takes one snapshot of the stack and the alignment's rendered state, so they can be compared
// against an expected StackState in a single step.
StackState stateOf(QUndoStack const& stack, Marl::Alignment const& alignment)
{
    return StackState{stack.count(), stack.index(), stack.undoText(), stack.redoText(), alignmentState(alignment)};
}

// The alignment state after running the commands directly on a twin of kRows.
std::string stateAfter(std::function<void(unsigned, std::vector<unsigned> const&)> const& run)
{
    // The twin is a separate alignment with its own descriptor, so commands are rebuilt for it
    // rather than reused from the stack.
    boost::shared_ptr<Marl::Alignment> const twin = makeAlignment(kRows);
    // The member descriptors are collected in row order, so run can reach a row by index, as in
    // members[1].
    std::vector<unsigned> members;
    for (unsigned row = 0; row < twin->size(); ++row)
        members.push_back(twin->getSequence(row)->getDescriptor());
    // Runs the commands straight on the twin with no stack involved; whatever the twin ends up as
    // is the expected state.
    run(twin->getDescriptor(), members);
    return alignmentState(*twin);
}

TEST(QtUndoStack, PushUndoAndRedoRunTheCommandsUnderTheirLabels)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment(kRows);
    unsigned const member = alignment->getSequence(1)->getDescriptor();
    // The gesture starts at column 2 and spans two columns, by the GetStart and GetLength meaning
    // shown in the last test.
    GapChangeData const gesture(0, 2, 2, false, false, false);
    QUndoStack stack;
    std::string const before = alignmentState(*alignment);

    // push returns true when the command ran and was put on the stack, and false when it was
    // refused.
    ASSERT_TRUE(Marl::Qt::push(stack, std::make_unique<Marl::Cmd::AlignAddGaps>(alignment->getDescriptor(), gesture)));
    std::string const afterGaps = stateAfter([&](unsigned descriptor, std::vector<unsigned> const&) {
        Marl::Cmd::AlignAddGaps(descriptor, gesture).execute();
    });
    // Pushing alone runs the command: the alignment already matches the twin, and the undo label
    // is the command's name.
    EXPECT_EQ(stateOf(stack, *alignment), (StackState{1, 1, "Add Gaps", "", afterGaps}));

    ASSERT_TRUE(Marl::Qt::push(stack, std::make_unique<Marl::Cmd::ChangeName>(member, "renamed")));
    std::string const afterBoth = stateAfter([&](unsigned descriptor, std::vector<unsigned> const& members) {
        Marl::Cmd::AlignAddGaps(descriptor, gesture).execute();
        Marl::Cmd::ChangeName(members[1], "renamed").execute();
    });
    EXPECT_EQ(stateOf(stack, *alignment), (StackState{2, 2, "Change Name", "", afterBoth}));
    // command(1) is the second entry, the one on top.
    EXPECT_EQ(stack.command(1)->text(), "Change Name");

    stack.undo();
    // After one undo the undone command's name moves to the redo label and the index drops to 1
    // while the count stays 2.
    EXPECT_EQ(stateOf(stack, *alignment), (StackState{2, 1, "Add Gaps", "Change Name", afterGaps}));
    stack.undo();
    EXPECT_EQ(stateOf(stack, *alignment), (StackState{2, 0, "", "Add Gaps", before}));
    stack.redo();
    stack.redo();
    EXPECT_EQ(stateOf(stack, *alignment), (StackState{2, 2, "Change Name", "", afterBoth}));

    // A new command after an undo drops the one that could have been redone.
    stack.undo();
    // The undo left the index at 1, so this push replaces the Change Name entry instead of adding
    // a third, and the count stays 2.
    ASSERT_TRUE(Marl::Qt::push(stack, std::make_unique<Marl::Cmd::AlignDeleteAlignedGaps>(alignment->getDescriptor())));
    EXPECT_EQ(stack.count(), 2);
    EXPECT_EQ(stack.undoText(), "Delete Aligned Gaps");
}

TEST(QtUndoStack, ARefusedCommandLeavesNoEntry)
{
    boost::shared_ptr<Marl::Alignment> alignment = makeAlignment(kRows);
    unsigned const descriptor = alignment->getDescriptor();
    // The temporary alignment is released at the end of this statement, so this descriptor names
    // an alignment that no longer exists.
    unsigned const gone = makeAlignment(kRows)->getDescriptor();
    GapChangeData const gesture(0, 2, 1, false, false, false);
    QUndoStack stack;
    ASSERT_TRUE(Marl::Qt::push(stack, std::make_unique<Marl::Cmd::AlignAddGaps>(descriptor, gesture)));
    // The undo leaves an entry waiting for redo, which the refused push below must not discard.
    stack.undo();
    StackState const undone = stateOf(stack, *alignment);

    // Through push, a refusal keeps the stack as it was, the command that can be redone included.
    EXPECT_FALSE(Marl::Qt::push(stack, std::make_unique<Marl::Cmd::AlignAddGaps>(gone, gesture)));
    EXPECT_EQ(stateOf(stack, *alignment), undone);

    // Pushed on the stack directly, the refused entry marks itself obsolete and the stack drops it.
    QUndoStack direct;
    // QUndoStack takes ownership of the raw pointer it is given.
    direct.push(new Marl::Qt::UndoCommand(std::make_unique<Marl::Cmd::AlignAddGaps>(gone, gesture)));
    EXPECT_EQ(direct.count(), 0);
    EXPECT_FALSE(direct.canUndo());

    // An entry whose target went away refuses its undo and leaves the stack.
    stack.redo();
    // Drops the test's own pointer to the alignment, so the entry's undo has no target left.
    alignment.reset();
    stack.undo();
    EXPECT_EQ(stack.count(), 0);
    EXPECT_FALSE(stack.canRedo());
}

TEST(QtUndoStack, CleanStateAndIndexSignalsFollowUndoAndRedo)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment(kRows);
    unsigned const descriptor = alignment->getDescriptor();
    unsigned const gone = makeAlignment(kRows)->getDescriptor();
    QUndoStack stack;
    // Each spy records the arguments of every emission of its signal, in order.
    QSignalSpy indexes(&stack, &QUndoStack::indexChanged);
    QSignalSpy cleanness(&stack, &QUndoStack::cleanChanged);
    // Returns the first argument of each recorded emission and clears the spy, so each check sees
    // only what happened since the previous check.
    auto const values = [](QSignalSpy& spy) {
        QList<QVariant> seen;
        for (QList<QVariant> const& arguments : spy)
            seen.append(arguments.at(0));
        spy.clear();
        return seen;
    };

    ASSERT_TRUE(Marl::Qt::push(stack, std::make_unique<Marl::Cmd::AlignDeleteAlignedGaps>(descriptor)));
    EXPECT_EQ(values(indexes), QList<QVariant>{1});
    EXPECT_EQ(values(cleanness), QList<QVariant>{false});

    // Marks index 1 as the clean state, which emits cleanChanged(true).
    stack.setClean();                      // saved here
    EXPECT_EQ(values(cleanness), QList<QVariant>{true});
    // A refused push neither moves the index nor leaves the clean state, so neither signal fires.
    EXPECT_FALSE(Marl::Qt::push(stack, std::make_unique<Marl::Cmd::AlignDeleteAlignedGaps>(gone)));
    EXPECT_TRUE(stack.isClean());
    EXPECT_TRUE(values(indexes).isEmpty());

    // Leaving index 1 leaves the clean state and returning to it restores it, each change giving
    // one indexChanged and one cleanChanged.
    stack.undo();
    EXPECT_FALSE(stack.isClean());
    EXPECT_EQ(values(indexes), QList<QVariant>{0});
    EXPECT_EQ(values(cleanness), QList<QVariant>{false});
    stack.redo();
    EXPECT_TRUE(stack.isClean());
    EXPECT_EQ(values(indexes), QList<QVariant>{1});
    EXPECT_EQ(values(cleanness), QList<QVariant>{true});
}

// One push of a GapGestureCommand; the cases show that steps with different dragId values stay
// separate entries.
struct Step {
    GapGestureCommand::Kind kind;
    GapChangeData gesture;
    int dragId;
};

struct MergeCase {
    char const* what;
    std::vector<Step> steps;
    // The number of stack entries expected once all steps are pushed.
    int entries;
};

TEST(QtUndoStack, TheStepsOfOneDragMergeIntoOneEntry)
{
    // One added column at start; alt sets the fifth GapChangeData argument, which the last case
    // uses to keep two steps apart.
    auto const add = [](unsigned start, int drag, bool alt = false) {
        return Step{GapGestureCommand::kAddGaps, GapChangeData(0, start, 1, false, alt, false), drag};
    };
    // One deleted column at start; the case with remove(3) and then remove(2) expects a step that
    // moves left to merge as well.
    auto const remove = [](unsigned start, int drag) {
        return Step{GapGestureCommand::kDeleteGaps, GapChangeData(1, start, 1, false, false, false), drag};
    };
    std::vector<MergeCase> const cases = {
        {"touching steps of one drag", {add(2, 1), add(3, 1), add(4, 1)}, 1},
        {"closing gaps leftwards", {remove(3, 1), remove(2, 1)}, 1},
        {"columns that neither overlap nor touch", {add(2, 1), add(6, 1)}, 2},
        {"two drags", {add(2, 1), add(3, 2)}, 2},
        {"a different gesture", {add(2, 1), Step{GapGestureCommand::kDeleteGaps, GapChangeData(0, 2, 1, false, false, false), 1}}, 2},
        {"Alt pressed during the drag", {add(2, 1), add(3, 1, true)}, 2},
    };
    for (MergeCase const& c : cases) {
        SCOPED_TRACE(c.what);
        boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment(kRows);
        std::string const before = alignmentState(*alignment);
        QUndoStack stack;
        // Each step is pushed on its own, so any merging is done by the stack.
        for (Step const& step : c.steps)
            ASSERT_TRUE(Marl::Qt::push(stack, std::make_unique<GapGestureCommand>(alignment->getDescriptor(), step.kind,
                                                                                 step.gesture, step.dragId)));
        // The expected state comes from running each step's redo unmerged on a twin, so a merge
        // must not change what the steps do.
        std::string const after = stateAfter([&](unsigned descriptor, std::vector<unsigned> const&) {
            for (Step const& step : c.steps)
                GapGestureCommand(descriptor, step.kind, step.gesture, step.dragId).redo();
        });
        EXPECT_EQ(alignmentState(*alignment), after);
        EXPECT_EQ(stack.count(), c.entries);

        // Undoing every entry and then redoing every entry must give exactly the before and after
        // states, so a merged entry undoes all its steps together.
        while (stack.canUndo())
            stack.undo();
        EXPECT_EQ(alignmentState(*alignment), before);
        while (stack.canRedo())
            stack.redo();
        EXPECT_EQ(alignmentState(*alignment), after);
    }
}

TEST(QtUndoStack, AMergedEntryCoversTheUnionOfItsSteps)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment(kRows);
    QUndoStack stack;
    // Starts 4, 3 and 5, one column each, all in drag 7: 3 touches 4 on the left and 5 touches it
    // on the right, so the union runs from column 3 for three columns.
    for (unsigned start : {4u, 3u, 5u})
        Marl::Qt::push(stack, std::make_unique<GapGestureCommand>(alignment->getDescriptor(), GapGestureCommand::kAddGaps,
                                                                  GapChangeData(0, start, 1, false, false, false), 7));
    ASSERT_EQ(stack.count(), 1);
    // The merged entry is still a GapGestureCommand, which exposes the gesture it now covers.
    auto const* entry = dynamic_cast<GapGestureCommand const*>(stack.command(0));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->gesture().GetStart(), 3u);
    EXPECT_EQ(entry->gesture().GetLength(), 3u);
    EXPECT_EQ(entry->text(), "Add Gaps");
}

} // namespace
