// SPDX-License-Identifier: BSD-3-Clause
#include <marl/residues/selection_deletion_commands.h>

#include "command/alignment_command_steps.h"
#include "command/column_range.h"
#include "command/selection_restore.h"
#include "command/update_suspension.h"

#include <boost/any.hpp>

#include <algorithm>
#include <cstdint>

namespace Marl {
namespace Cmd {

using detail::executeOnAlignment;
using detail::rangeEnd;
using detail::restoreSelection;
using detail::undoOnAlignment;
using detail::UpdateSuspension;

namespace {

typedef std::vector<boost::shared_ptr<Alignment::Delta> > Deltas;

// Removes the rows whole in one pass and keeps its undo token in deltas; the token puts back
// each row's sequence object, gaps and selection entries, and the block list. O(R + E + B + k)
void removeRows(Alignment& alignment, std::vector<unsigned> const& rows, Deltas& deltas)
{
    if (!rows.empty())
        deltas.push_back(alignment.cut(rows));
}

// Takes the rows (ascending) that are about to be removed out of the fixed blocks spanning
// them: a block loses one row per removed row it spans, and goes when it loses all of them. The
// model then moves the blocks below each removed row up, so every block keeps its sequences.
void takeRowsOutOfFixedBlocks(Alignment& alignment, std::vector<unsigned> const& rows)
{
    if (rows.empty())
        return;
    std::vector<FixedBlock> blocks;
    blocks.reserve(alignment.fixedBlocks.size());
    for (FixedBlock block : alignment.fixedBlocks) {
        std::size_t const spanned = std::upper_bound(rows.begin(), rows.end(), block.lastRow) -
                                    std::lower_bound(rows.begin(), rows.end(), block.firstRow);
        if (spanned == std::size_t(block.lastRow - block.firstRow) + 1)
            continue;
        block.lastRow -= static_cast<unsigned>(spanned);
        blocks.push_back(block);
    }
    alignment.setFixedBlocks(blocks);
}

// Inserts the "Untitled" row into the emptied alignment: an amino-acid sequence for a protein
// alignment, a nucleotide one otherwise. The placeholder made by an earlier execute is put back
// when it is of the kind needed, so that commands naming it keep working after a redo.
void insertPlaceholder(Alignment& alignment, bool protein, boost::shared_ptr<Sequence>& placeholder)
{
    if (placeholder == nullptr || placeholder->isProtein() != protein) {
        if (protein)
            placeholder = AASequence::create();
        else
            placeholder = NASequence::create(boost::shared_ptr<TraceData>());
        placeholder->setName("Untitled");
        placeholder->seqId.parseDefline(placeholder->name);
    }
    alignment.insertSequence(placeholder, alignment.insertionRow, true);
}

// Takes the placeholder row out again, wherever it now stands.
void removePlaceholder(Alignment& alignment, Sequence const& placeholder)
{
    int const row = alignment.getIndexForDescriptor(placeholder.getDescriptor());
    if (row >= 0)
        alignment.erase(static_cast<unsigned>(row), 1);
}

void undoDeltas(Alignment& alignment, Deltas& deltas)
{
    for (std::size_t i = deltas.size(); i-- > 0;)
        alignment.undo(*deltas[i]);
    deltas.clear();
}

// The selection's entries of the rows keep(row) accepts, in selection order.
template <class Keep>
std::vector<Selection::Entry> selectedRanges(Alignment const& alignment, Keep keep)
{
    std::vector<Selection::Entry> ranges;
    Selection const& selection = alignment.selection;
    ranges.reserve(selection.size());
    for (std::size_t i = 0; i < selection.size(); ++i)
        if (keep(selection[i].row))
            ranges.push_back(selection[i]);
    return ranges;
}

// Cuts the ranges from the last to the first. The entries of a selection are sorted and
// disjoint, so no cut moves a range still to be cut.
void cutRanges(Alignment& alignment, std::vector<Selection::Entry> const& ranges, Deltas& deltas)
{
    for (std::size_t i = ranges.size(); i-- > 0;)
        deltas.push_back(alignment.cut(ranges[i].start, ranges[i].length, ranges[i].row));
}

// AlignDeleteSelected helpers

// Rows removed whole: those whose sequence is excluded, and those whose first entry starts at
// column 0 and spans the row's total length (a row covered by several entries is not whole).
// O(R + E)
std::vector<unsigned> rowsToRemove(Alignment const& alignment)
{
    Selection const& selection = alignment.selection;
    std::vector<unsigned> rows;
    std::size_t first = 0;
    for (unsigned row = 0; row < alignment.size(); ++row) {
        while (first < selection.size() && selection[first].row < row)
            ++first;
        bool const whole = first < selection.size() && selection[first].row == row && selection[first].start == 0 &&
                           selection[first].length == alignment.getTotalLength(row);
        if (whole || alignment.sequenceAt(row).excluded)
            rows.push_back(row);
    }
    return rows;
}

// Moves each block left by the length of the first entry in its rows that starts left of it,
// when that entry ends left of the block; an entry reaching into the block leaves it in place.
void shiftFixedBlocksForCutColumns(Alignment& alignment, std::vector<Selection::Entry> const& cut)
{
    std::vector<FixedBlock> blocks = alignment.fixedBlocks;
    for (FixedBlock& block : blocks) {
        for (Selection::Entry const& entry : cut) {
            if (entry.row < block.firstRow || entry.row > block.lastRow || entry.start >= block.startColumn)
                continue;
            if (rangeEnd(entry.start, entry.length) <= block.startColumn) {
                block.startColumn -= entry.length;
                block.endColumn -= entry.length;
            }
            break;
        }
    }
    alignment.setFixedBlocks(blocks);
}

// RemoveSelectedResidues helpers

// Rows that residue editing leaves alone.
bool isEditable(Alignment const& alignment, unsigned row)
{
    if (row >= alignment.size())
        return false;
    Sequence const& sequence = alignment.sequenceAt(row);
    return !sequence.isConsensus() && !sequence.excluded;
}

// Editable rows every column of which lies in some entry; a row of no columns always counts.
// Only the rows with entries and the rows of no columns are looked at: O(E + R/256).
std::vector<unsigned> fullySelectedRows(Alignment const& alignment)
{
    Selection const& selection = alignment.selection;
    std::vector<unsigned> rows = alignment.layout.rowsShorterThan(1);
    for (std::size_t next = 0; next < selection.size();) {
        unsigned const row = selection[next].row;
        // Entries of a row ascend and are disjoint: once one starts past the covered prefix,
        // so do all later ones.
        std::uint64_t covered = 0;
        for (; next < selection.size() && selection[next].row == row; ++next)
            if (selection[next].start <= covered)
                covered = std::max(covered, rangeEnd(selection[next].start, selection[next].length));
        if (row < alignment.size() && covered >= alignment.getTotalLength(row))
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&alignment](unsigned row) { return !isEditable(alignment, row); }),
               rows.end());
    return rows;
}

bool hasEditableRow(Alignment const& alignment)
{
    for (unsigned row = alignment.size(); row-- > 0;)
        if (isEditable(alignment, row))
            return true;
    return false;
}

// Notifies every member's sequenceChanged, last row first, with batchUpdate set, then the
// alignment's alignmentChanged.
void notifySequencesAndAlignment(Alignment& alignment)
{
    alignment.batchUpdate = true;
    for (unsigned row = alignment.size(); row-- > 0;) {
        Sequence& sequence = alignment.sequenceAt(row);
        sequence.sequenceChanged.notify(sequence);
    }
    alignment.batchUpdate = false;
    alignment.alignmentChanged.notify(alignment);
}

} // namespace

// AlignDeleteSelected

AlignDeleteSelected::AlignDeleteSelected(unsigned target)
    : descriptor(target), executed(false), placeholderInserted(false)
{
    boost::shared_ptr<Alignment> const alignment = Alignment::getInstance(descriptor);
    if (alignment == nullptr)
        return;
    savedSelection = alignment->selection;
    savedFixedBlocks = alignment->fixedBlocks;
}

const char* AlignDeleteSelected::getName() const { return "Delete Selection"; }
bool AlignDeleteSelected::canUndo() const { return executed; }
bool AlignDeleteSelected::canExecute() const { return !executed; }
Command* AlignDeleteSelected::clone() const { return new AlignDeleteSelected(descriptor); }

bool AlignDeleteSelected::execute()
{
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment>& alignment) {
        if (savedSelection.empty())
            return false;
        placeholderInserted = false;
        {
            UpdateSuspension suspension(*alignment);
            savedLayout = alignment->layout;
            restoreSelection(*alignment, savedSelection);

            std::vector<unsigned> const rows = rowsToRemove(*alignment);
            bool const protein = rows.size() == alignment->size() && alignment->getMolecule() == kMoleculeProtein;
            takeRowsOutOfFixedBlocks(*alignment, rows);
            removeRows(*alignment, rows, deltas);

            // The whole-row cuts dropped the entries of the removed rows and renumbered the rest.
            std::vector<Selection::Entry> const ranges = selectedRanges(*alignment, [](unsigned) { return true; });
            cutRanges(*alignment, ranges, deltas);
            shiftFixedBlocksForCutColumns(*alignment, ranges);

            if (alignment->empty()) {
                insertPlaceholder(*alignment, protein, placeholder);
                placeholderInserted = true;
            }
        }
        alignment->alignmentChanged.notify(*alignment);
        alignment->clearSelection(true, boost::any());
        alignment->syncLengths();
        return true;
    });
}

bool AlignDeleteSelected::undo()
{
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        {
            UpdateSuspension suspension(alignment);
            if (placeholderInserted)
                removePlaceholder(alignment, *placeholder);
            undoDeltas(alignment, deltas);
            alignment.assign(savedLayout);
            alignment.setFixedBlocks(savedFixedBlocks);
            restoreSelection(alignment, savedSelection);
        }
        alignment.alignmentChanged.notify(alignment);
        placeholderInserted = false;
        return true;
    });
}

// RemoveSelectedResidues

RemoveSelectedResidues::RemoveSelectedResidues(unsigned target, boost::shared_ptr<Alignment> const& held)
    : alignment(held), descriptor(target), placeholderInserted(false), executed(false)
{
}

const char* RemoveSelectedResidues::getName() const { return "Remove Selected Residues"; }
bool RemoveSelectedResidues::canUndo() const { return executed; }
bool RemoveSelectedResidues::canExecute() const { return !executed; }
Command* RemoveSelectedResidues::clone() const { return new RemoveSelectedResidues(descriptor, alignment); }

bool RemoveSelectedResidues::execute()
{
    if (executed || alignment == nullptr)
        return executed;
    deltas.clear();
    placeholderInserted = false;
    savedFixedBlocks = alignment->fixedBlocks;

    std::vector<unsigned> const rows = fullySelectedRows(*alignment);
    bool const protein = rows.size() == alignment->size() && alignment->getMolecule() == kMoleculeProtein;
    if (!rows.empty()) {
        removeRows(*alignment, rows, deltas);
        executed = true;
    }

    if (!alignment->selection.empty() && hasEditableRow(*alignment)) {
        alignment->clearFixedBlocks();
        executed = true;
        Alignment const& target = *alignment;
        cutRanges(*alignment, selectedRanges(target, [&target](unsigned row) { return isEditable(target, row); }),
                  deltas);
    }

    if (executed && alignment->empty()) {
        insertPlaceholder(*alignment, protein, placeholder);
        placeholderInserted = true;
    }
    if (executed)
        notifySequencesAndAlignment(*alignment);
    return executed;
}

bool RemoveSelectedResidues::undo()
{
    if (!executed)
        return true;
    if (alignment != nullptr) {
        if (placeholderInserted)
            removePlaceholder(*alignment, *placeholder);
        undoDeltas(*alignment, deltas);
        alignment->setFixedBlocks(savedFixedBlocks);
        notifySequencesAndAlignment(*alignment);
    }
    placeholderInserted = false;
    executed = false;
    return true;
}

} // namespace Cmd
} // namespace Marl
