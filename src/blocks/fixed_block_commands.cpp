// SPDX-License-Identifier: BSD-3-Clause
#include <marl/blocks/fixed_block_commands.h>

#include <marl/model/alignment.h>

#include "command/alignment_command_steps.h"
#include "command/selection_restore.h"

#include <algorithm>

namespace Marl {
namespace Cmd {

using detail::executeOnAlignment;
using detail::restoreSelection;
using detail::undoOnAlignment;

namespace {

// The blocks in block order with repeats collapsed to one. Ties of the block order are broken
// by the remaining fields, so that equal blocks always end up side by side.
std::vector<FixedBlock> sortedUnique(std::vector<FixedBlock> blocks)
{
    // FixedBlock's operator< decides whenever it separates the two blocks. Otherwise endColumn and
    // then lastRow order them, which keeps the sort a strict weak ordering.
    std::sort(blocks.begin(), blocks.end(), [](FixedBlock const& a, FixedBlock const& b) {
        if (a < b || b < a)
            return a < b;
        return a.endColumn != b.endColumn ? a.endColumn < b.endColumn : a.lastRow < b.lastRow;
    });
    // std::unique drops only neighbours that compare equal, which is why the sort must come first.
    // For example, blocks A, B, A sort to A, A, B and leave A, B.
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    return blocks;
}

// Captures the alignment's block list and selection as construction finds them.
void captureAtConstruction(unsigned descriptor, std::vector<FixedBlock>& blocks, Selection& selection)
{
    // When the descriptor does not resolve at construction, the saved list and selection keep
    // their default values, and undo will restore those.
    boost::shared_ptr<Alignment> const alignment = Alignment::getInstance(descriptor);
    if (alignment == nullptr)
        return;
    blocks = alignment->fixedBlocks;
    selection = alignment->selection;
}

// Puts the construction-time block list and selection back.
bool restoreBlocksAndSelection(Alignment& alignment, std::vector<FixedBlock> const& blocks, Selection const& selection)
{
    // The whole saved list replaces the current one. Undo therefore does not depend on how
    // addFixedBlocks, sortFixedBlocks or unfixBlock reshaped the list.
    alignment.setFixedBlocks(blocks);
    restoreSelection(alignment, selection);
    alignment.alignmentChanged.notify(alignment);
    return true;
}

} // namespace

// AlignAddFixedBlock

AlignAddFixedBlock::AlignAddFixedBlock(unsigned target, std::vector<FixedBlock> const& toAdd)
    : blocks(sortedUnique(toAdd)), descriptor(target), executed(false)
{
    // The state is captured at construction, not at execute. Undo therefore also discards any
    // block changes made between construction and execute.
    captureAtConstruction(descriptor, savedFixedBlocks, savedSelection);
}

const char* AlignAddFixedBlock::getName() const { return "Add Fixed Block"; }
bool AlignAddFixedBlock::canUndo() const { return executed; }
bool AlignAddFixedBlock::canExecute() const { return !executed; }
// The clone receives the already sorted, deduplicated list and captures the alignment's state
// again at its own construction.
Command* AlignAddFixedBlock::clone() const { return new AlignAddFixedBlock(descriptor, blocks); }

bool AlignAddFixedBlock::execute()
{
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment>& alignment) {
        // After the new blocks are added, the whole list is sorted again, and the selection is
        // cleared.
        alignment->addFixedBlocks(blocks, false);
        alignment->sortFixedBlocks();
        alignment->clearSelection(true, boost::any());
        alignment->alignmentChanged.notify(*alignment);
        return true;
    });
}

bool AlignAddFixedBlock::undo()
{
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        return restoreBlocksAndSelection(alignment, savedFixedBlocks, savedSelection);
    });
}

// AlignRemoveFixedBlock

AlignRemoveFixedBlock::AlignRemoveFixedBlock(unsigned target, std::vector<FixedBlock> const& toRemove)
    : blocks(sortedUnique(toRemove)), descriptor(target), executed(false)
{
    captureAtConstruction(descriptor, savedFixedBlocks, savedSelection);
}

const char* AlignRemoveFixedBlock::getName() const { return "Remove Fixed Block"; }
bool AlignRemoveFixedBlock::canUndo() const { return executed; }
bool AlignRemoveFixedBlock::canExecute() const { return !executed; }
Command* AlignRemoveFixedBlock::clone() const { return new AlignRemoveFixedBlock(descriptor, blocks); }

bool AlignRemoveFixedBlock::execute()
{
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment>& alignment) {
        // Each block of the sorted, deduplicated list is unfixed in turn, and the selection is
        // cleared afterwards.
        for (FixedBlock const& block : blocks)
            alignment->unfixBlock(block);
        alignment->clearSelection(true, boost::any());
        alignment->alignmentChanged.notify(*alignment);
        return true;
    });
}

bool AlignRemoveFixedBlock::undo()
{
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        // Once the alignment resolves, this restore always reports success, so undo only fails
        // when the descriptor no longer resolves.
        return restoreBlocksAndSelection(alignment, savedFixedBlocks, savedSelection);
    });
}

} // namespace Cmd
} // namespace Marl
