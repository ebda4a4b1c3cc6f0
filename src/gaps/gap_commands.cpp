// SPDX-License-Identifier: BSD-3-Clause
#include <marl/gaps/gap_commands.h>

#include <marl/gaps/gap_processor.h>
#include <marl/model/alignment.h>

#include "command/alignment_command_steps.h"
#include "command/selection_restore.h"
#include "gaps/gap_removal.h"

#include <algorithm>

namespace Marl {
namespace Cmd {

using detail::currentSelection;
using detail::executeOnAlignment;
using detail::removeAlignedGaps;
using detail::removeSelectedGaps;
using detail::restoreSelection;
using detail::undoOnAlignment;

namespace {

// Puts back what a gesture command saved at execute.
void restoreGesture(Alignment& alignment, SeqAlign const& layout, std::vector<FixedBlock> const& blocks,
                    Selection const& selection)
{
    // The saved layout goes back first, then the fixed blocks and the selection, whose columns are
    // those of the saved layout.
    alignment.assign(layout);
    alignment.setFixedBlocks(blocks);
    restoreSelection(alignment, selection);
}

} // namespace

// AlignAddGaps

AlignAddGaps::AlignAddGaps(unsigned target, GapChangeData const& gesture)
    : savedLayout(0), savedSelection(currentSelection(target)), gapData(gesture), descriptor(target), executed(false)
{
}

// executed decides both queries: canExecute is true only before execute, and canUndo only after
// it.
const char* AlignAddGaps::getName() const { return "Add Gaps"; }
bool AlignAddGaps::canUndo() const { return executed; }
bool AlignAddGaps::canExecute() const { return !executed; }
// The clone copies only the target and the gesture, so it starts unexecuted, and its saved
// selection is the one current when it is cloned, not this command's.
Command* AlignAddGaps::clone() const { return new AlignAddGaps(descriptor, gapData); }

// Layout and fixed blocks are saved at each execute, before the edit, so undo can put back every
// row and block the gesture touched; the selection was saved when the command was built.
bool AlignAddGaps::execute()
{
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment>& alignment) {
        savedLayout = alignment->layout;
        savedFixedBlocks = alignment->fixedBlocks;
        // A refused gesture still executes, as a step that changes nothing: the command never
        // refuses, so a host can push every drag it hands over.
        GapProcessor(alignment).InsertGaps(gapData);
        alignment->alignmentChanged.notify(*alignment);
        return true;
    });
}

bool AlignAddGaps::undo()
{
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        // Undo restores the saved state whole instead of reversing the gesture, so it holds
        // whether InsertGaps opened gaps, moved blocks or did nothing.
        restoreGesture(alignment, savedLayout, savedFixedBlocks, savedSelection);
        alignment.alignmentChanged.notify(alignment);
        return true;
    });
}

// AlignDeleteGaps

AlignDeleteGaps::AlignDeleteGaps(unsigned target, GapChangeData const& gesture)
    : savedLayout(0), gapData(gesture), descriptor(target), executed(false)
{
}

const char* AlignDeleteGaps::getName() const { return "Delete Gaps"; }
bool AlignDeleteGaps::canUndo() const { return executed; }
bool AlignDeleteGaps::canExecute() const { return !executed; }
Command* AlignDeleteGaps::clone() const { return new AlignDeleteGaps(descriptor, gapData); }

bool AlignDeleteGaps::execute()
{
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment>& alignment) {
        savedLayout = alignment->layout;
        savedFixedBlocks = alignment->fixedBlocks;
        // Unlike AlignAddGaps, this command saves the selection at execute, so undo brings back
        // the selection as it stood just before the delete.
        savedSelection = alignment->selection;
        // With Alt the same gaps go from every row, and with the right button column 0 of this or
        // the other rows may change too; saving the whole layout covers all of them.
        GapProcessor(alignment).DeleteGaps(gapData);
        return true;
    });
}

bool AlignDeleteGaps::undo()
{
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        restoreGesture(alignment, savedLayout, savedFixedBlocks, savedSelection);
        return true;
    });
}

// AlignMoveGaps

AlignMoveGaps::AlignMoveGaps(unsigned target, GapChangeData const& gesture)
    : savedLayout(0), gapData(gesture), descriptor(target), executed(false)
{
}

// Deliberately the label of AlignDeleteGaps, which hosts show for both gap drags; the contract
// test holds the text.
const char* AlignMoveGaps::getName() const { return "Delete Gaps"; }
bool AlignMoveGaps::canUndo() const { return executed; }
bool AlignMoveGaps::canExecute() const { return !executed; }
Command* AlignMoveGaps::clone() const { return new AlignMoveGaps(descriptor, gapData); }

bool AlignMoveGaps::execute()
{
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment>& alignment) {
        savedLayout = alignment->layout;
        savedFixedBlocks = alignment->fixedBlocks;
        savedSelection = alignment->selection;
        // The gap run around the gesture's start moves by the gesture's length, stopping at the
        // row's ends; with Alt, the gap runs at that column in the other rows move the same way.
        GapProcessor(alignment).MoveGap(gapData);
        return true;
    });
}

bool AlignMoveGaps::undo()
{
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        restoreGesture(alignment, savedLayout, savedFixedBlocks, savedSelection);
        return true;
    });
}

// AlignDeleteSelectedGaps

AlignDeleteSelectedGaps::AlignDeleteSelectedGaps(unsigned target)
    : savedLayout(0), targetSelection(currentSelection(target)), descriptor(target), executed(false)
{
}

const char* AlignDeleteSelectedGaps::getName() const { return "Delete Selected Gaps"; }
bool AlignDeleteSelectedGaps::canUndo() const { return executed; }
bool AlignDeleteSelectedGaps::canExecute() const { return !executed; }
// The clone reads the target's selection again when it is built, so it acts on the selection
// current at cloning.
Command* AlignDeleteSelectedGaps::clone() const { return new AlignDeleteSelectedGaps(descriptor); }

bool AlignDeleteSelectedGaps::execute()
{
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment>& alignment) {
        savedLayout = alignment->layout;
        // Saving targetSelection lets undo restore it, and working is only a copy, so an execute
        // after undo starts from the same selection.
        savedSelection = targetSelection;
        Selection working = targetSelection;
        // working shrinks along with each removed gap, and the shrunken selection is what the
        // alignment shows afterwards.
        removeSelectedGaps(*alignment, working);
        restoreSelection(*alignment, working);
        alignment->syncLengths();
        alignment->alignmentChanged.notify(*alignment);
        return true;
    });
}

bool AlignDeleteSelectedGaps::undo()
{
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        // Only layout and selection come back: this command saved no fixed blocks.
        alignment.assign(savedLayout);
        restoreSelection(alignment, savedSelection);
        alignment.alignmentChanged.notify(alignment);
        return true;
    });
}

// AlignDeleteAlignedGaps

AlignDeleteAlignedGaps::AlignDeleteAlignedGaps(unsigned target)
    : savedLayout(0), targetSelection(currentSelection(target)), descriptor(target), executed(false)
{
}

const char* AlignDeleteAlignedGaps::getName() const { return "Delete Aligned Gaps"; }
bool AlignDeleteAlignedGaps::canUndo() const { return executed; }
bool AlignDeleteAlignedGaps::canExecute() const { return !executed; }
Command* AlignDeleteAlignedGaps::clone() const { return new AlignDeleteAlignedGaps(descriptor); }

bool AlignDeleteAlignedGaps::execute()
{
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment>& alignment) {
        savedLayout = alignment->layout;
        savedSelection = targetSelection;
        Selection working = targetSelection;
        // With no row selected over its whole length, the columns that are gaps in every editable
        // row go; otherwise only the fully selected rows lose gaps, and only where selected. Rows
        // "A--C-G" and "A-GC--" become "A-CG" and "AGC-".
        removeAlignedGaps(*alignment, working);
        restoreSelection(*alignment, working);
        alignment->syncLengths();
        alignment->alignmentChanged.notify(*alignment);
        return true;
    });
}

bool AlignDeleteAlignedGaps::undo()
{
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        // As with selected gaps, undo restores the layout and the selection saved before the
        // removal.
        alignment.assign(savedLayout);
        restoreSelection(alignment, savedSelection);
        alignment.alignmentChanged.notify(alignment);
        return true;
    });
}

} // namespace Cmd
} // namespace Marl
