// SPDX-License-Identifier: BSD-3-Clause
// Undoable locking and unlocking of fixed blocks: rectangles of an alignment that gap edits
// keep rectangular.
//
// Both commands sort their blocks and collapse repeats at construction, and capture the
// alignment's block list and selection there; execute clears the selection, and undo puts back
// the block list and selection as construction found them. Both notify alignmentChanged.
#ifndef MARL_BLOCKS_FIXED_BLOCK_COMMANDS_H
#define MARL_BLOCKS_FIXED_BLOCK_COMMANDS_H

#include <marl/command/command.h>
#include <marl/export.h>
#include <marl/model/fixed_block.h>
#include <marl/model/selection.h>

#include <vector>

namespace Marl {
namespace Cmd {

// Adds the blocks to the alignment's list (repeats of listed blocks are not added) and sorts
// the list.
class MARL_EXPORT AlignAddFixedBlock : public Command {
public:
    AlignAddFixedBlock(unsigned descriptor, std::vector<FixedBlock> const& blocks);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    std::vector<FixedBlock> blocks;
    std::vector<FixedBlock> savedFixedBlocks;
    Selection savedSelection;
    unsigned descriptor;
    bool executed;
};

// Takes the blocks out of the alignment's list; blocks it does not hold are ignored.
class MARL_EXPORT AlignRemoveFixedBlock : public Command {
public:
    AlignRemoveFixedBlock(unsigned descriptor, std::vector<FixedBlock> const& blocks);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    std::vector<FixedBlock> blocks;
    std::vector<FixedBlock> savedFixedBlocks;
    Selection savedSelection;
    unsigned descriptor;
    bool executed;
};

} // namespace Cmd
} // namespace Marl

#endif
