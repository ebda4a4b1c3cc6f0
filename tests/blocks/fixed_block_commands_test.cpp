// SPDX-License-Identifier: BSD-3-Clause
#include "support/alignment_target.h"
#include "support/command_contract.h"

#include <marl/blocks/fixed_block_commands.h>

#include <gtest/gtest.h>

namespace marltest {
namespace {

using Marl::FixedBlock;
using Marl::Cmd::AlignAddFixedBlock;
using Marl::Cmd::AlignRemoveFixedBlock;

// Three rows with one fixed block and a selection.
std::unique_ptr<ContractTarget> lockedTarget()
{
    // Three rows of six columns, so every block and selection used in this file fits inside the
    // alignment.
    std::unique_ptr<ContractTarget> target = alignmentTarget({"ACGTAC", "AC-GTA", "ACGT--"});
    Marl::Alignment& alignment = static_cast<AlignmentTarget&>(*target).alignment();
    // This block prints as "[1-2 x 0-1]", columns 1 to 2 of rows 0 and 1, as the expectations
    // below show.
    alignment.addFixedBlocks({FixedBlock{1, 2, 0, 1}}, false);
    // A selection is set here so that each test can check that executing either command clears it.
    alignment.addSelection(0, 2, 2, true, boost::any());
    return target;
}

INSTANTIATE_TEST_SUITE_P(
    FixedBlocks, CommandContract,
    testing::Values(
        contractCase<AlignAddFixedBlock>("Add Fixed Block", 0, lockedTarget, [](ContractTarget&, unsigned d) {
            // The block is not yet in the target, so executing the command changes the state, as
            // ExecuteUndoRedoCycle requires.
            return new AlignAddFixedBlock(d, {FixedBlock{3, 4, 1, 2}});
        }),
        contractCase<AlignRemoveFixedBlock>("Remove Fixed Block", 0, lockedTarget, [](ContractTarget&, unsigned d) {
            // This removes exactly the block that lockedTarget added, so this command also changes
            // its target.
            return new AlignRemoveFixedBlock(d, {FixedBlock{1, 2, 0, 1}});
        })),
    ContractCaseName());

TEST(AlignAddFixedBlock, SortsAndCollapsesRepeatedBlocks)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment({"ACGTACGTAC", "ACGTACGTAC", "ACGTACGTAC", "ACGTACGTAC"});
    // The input is out of order and repeats {0, 4, 2, 3}. The expected text lists the row-0 block
    // first, then the two blocks on rows 2 to 3 by start column, with the repeat kept once.
    AlignAddFixedBlock command(alignment->getDescriptor(), {FixedBlock{5, 9, 2, 3}, FixedBlock{0, 4, 2, 3},
                                                            FixedBlock{0, 4, 2, 3}, FixedBlock{1, 2, 0, 0}});
    ASSERT_TRUE(command.execute());
    EXPECT_EQ("[1-2 x 0-0] [0-4 x 2-3] [5-9 x 2-3]", fixedBlockText(alignment->fixedBlocks));
}

TEST(AlignAddFixedBlock, CollapsesRepeatsThatTheBlockOrderCannotTellApart)
{
    boost::shared_ptr<Marl::Alignment> const alignment = makeAlignment({"ACGTACGTAC", "ACGTACGTAC"});
    // The two blocks differ only in their end column, so both are kept however they are
    // interleaved, and the size check counts exactly 2.
    FixedBlock const shorter{0, 4, 0, 1}, longer{0, 6, 0, 1};
    AlignAddFixedBlock command(alignment->getDescriptor(), {shorter, longer, shorter, longer, shorter});
    ASSERT_TRUE(command.execute());
    EXPECT_EQ(2u, alignment->fixedBlocks.size()) << fixedBlockText(alignment->fixedBlocks);
}

TEST(FixedBlockCommands, UndoRestoresWhatConstructionFoundAndExecuteClearsTheSelection)
{
    // The same check runs once for the add command and once for the remove command.
    for (bool adding : {true, false}) {
        std::unique_ptr<ContractTarget> target = lockedTarget();
        Marl::Alignment& alignment = static_cast<AlignmentTarget&>(*target).alignment();
        // The state is taken before the command is built. The selection and block added after
        // construction are not in this snapshot.
        std::string const atConstruction = target->state();
        std::unique_ptr<Marl::Command> command;
        if (adding)
            command.reset(new AlignAddFixedBlock(target->descriptor(), {FixedBlock{4, 5, 2, 2}}));
        else
            command.reset(new AlignRemoveFixedBlock(target->descriptor(), {FixedBlock{1, 2, 0, 1}}));
        // These edits come after construction: execute works on them, but undo must drop them
        // again.
        alignment.addSelection(4, 1, 0, true, boost::any());
        alignment.addFixedBlocks({FixedBlock{0, 0, 2, 2}}, false);

        AlignmentSignals signals(alignment);
        ASSERT_TRUE(command->execute());
        EXPECT_EQ("", selectionText(alignment.selection));
        // Execute acts on the current model, so the block added after construction stays in both
        // results.
        EXPECT_EQ(adding ? "[1-2 x 0-1] [0-0 x 2-2] [4-5 x 2-2]" : "[0-0 x 2-2]", fixedBlockText(alignment.fixedBlocks));
        ASSERT_TRUE(command->undo());
        // Undo brings back the state the command saw when it was built, not the state it found at
        // execute.
        EXPECT_EQ(atConstruction, target->state());
        // Two notifications are expected: one from execute and one from undo.
        EXPECT_EQ(2, signals.alignmentChanged());
    }
}

TEST(FixedBlockCommands, AnEmptyListStillExecutesAndUndoes)
{
    std::unique_ptr<ContractTarget> target = lockedTarget();
    Marl::Alignment& alignment = static_cast<AlignmentTarget&>(*target).alignment();
    std::string const before = target->state();
    // An empty block list.
    AlignRemoveFixedBlock command(target->descriptor(), {});
    ASSERT_TRUE(command.execute());
    EXPECT_TRUE(alignment.selection.empty());
    // Nothing is removed, but execute still clears the selection.
    EXPECT_EQ(1u, alignment.fixedBlocks.size());
    ASSERT_TRUE(command.undo());
    EXPECT_EQ(before, target->state());
}

} // namespace
} // namespace marltest
