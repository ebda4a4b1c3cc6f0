// SPDX-License-Identifier: BSD-3-Clause
// The model's observer lists as Qt signals: what commands notify arrives as signals, members that
// join later are followed, and either side may go first.
#include "support/alignment_target.h"

#include <marl/gaps/gap_commands.h>
#include <marl/qt/model_signals.h>
#include <marl/qt/undo_command.h>
#include <marl/sequence/sequence_property_commands.h>

#include <QSignalSpy>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

using marltest::makeAlignment;

// Pushing runs the gap command and undo notifies again, so alignmentChanged fires twice while no
// member reports a change. Renaming member 1 fires its nameChanged and the bridge's memberChanged
// with that member's descriptor, and it does not fire alignmentChanged.
TEST(QtModelSignals, CommandNotificationsArriveAsSignals)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment({"ACGT", "A-GT"});
    Marl::Qt::AlignmentSignals bridge(*alignment);
    Marl::Qt::SequenceSignals memberBridge(*alignment->getSequence(1));
    QSignalSpy changed(&bridge, &Marl::Qt::AlignmentSignals::alignmentChanged);
    QSignalSpy members(&bridge, &Marl::Qt::AlignmentSignals::memberChanged);
    QSignalSpy renamed(&memberBridge, &Marl::Qt::SequenceSignals::nameChanged);
    QUndoStack stack;

    Marl::Qt::push(stack, std::make_unique<Marl::Cmd::AlignAddGaps>(alignment->getDescriptor(),
                                                                   Marl::GapChangeData(0, 1, 1, false, false, false)));
    stack.undo();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(members.count(), 0);

    unsigned const member = alignment->getSequence(1)->getDescriptor();
    Marl::Qt::push(stack, std::make_unique<Marl::Cmd::ChangeName>(member, "renamed"));
    EXPECT_EQ(renamed.count(), 1);
    ASSERT_EQ(members.count(), 1);
    EXPECT_EQ(members.at(0).at(0).toUInt(), member);
    EXPECT_EQ(changed.count(), 2);
}

TEST(QtModelSignals, MembersThatJoinLaterAreFollowed)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment({"ACGT"});
    Marl::Qt::AlignmentSignals bridge(*alignment);
    QSignalSpy members(&bridge, &Marl::Qt::AlignmentSignals::memberChanged);
    boost::shared_ptr<Marl::Sequence> const joined = Marl::NASequence::create("GGCC");
    // The sequence joins after the bridge was made. The alignmentChanged notification that follows
    // lets the bridge start following it.
    alignment->insertSequence(joined, 1, false);
    alignment->alignmentChanged.notify(*alignment);

    joined->nameChanged.notify(*joined);
    ASSERT_EQ(members.count(), 1);
    // memberChanged carries the descriptor of the sequence that changed.
    EXPECT_EQ(members.at(0).at(0).toUInt(), joined->getDescriptor());
}

TEST(QtModelSignals, EitherTheBridgeOrTheModelMayGoFirst)
{
    boost::shared_ptr<Marl::Alignment> alignment = makeAlignment({"ACGT", "A-GT"});
    boost::shared_ptr<Marl::Sequence> const member = alignment->getSequence(0);
    {
        // Destroying the bridge first detaches it from the alignment and from every member, so the
        // sizes below are 0.
        Marl::Qt::AlignmentSignals bridge(*alignment);
    }
    // The bridge detached: notifying reaches nobody that is gone.
    alignment->alignmentChanged.notify(*alignment);
    member->nameChanged.notify(*member);
    EXPECT_EQ(alignment->alignmentChanged.size(), 0u);
    EXPECT_EQ(member->nameChanged.size(), 0u);

    auto bridge = std::make_unique<Marl::Qt::AlignmentSignals>(*alignment);
    // A new bridge attaches itself to the member's name signal.
    EXPECT_EQ(member->nameChanged.size(), 1u);
    // The member stays alive through its own pointer while the alignment goes before the bridge;
    // the bridge still detaches from the member when it is destroyed.
    alignment.reset();
    bridge.reset();   // must not reach for the alignment that is gone
    EXPECT_EQ(member->nameChanged.size(), 0u);
}

} // namespace
