// SPDX-License-Identifier: BSD-3-Clause
#include <marl/residues/residue_insertion_commands.h>

#include <marl/gaps/gap_change_data.h>
#include <marl/gaps/gap_processor.h>
#include <marl/model/sequence.h>
#include <marl/model/types.h>

#include "command/alignment_command_steps.h"
#include "command/column_range.h"
#include "command/editable_rows.h"
#include "command/selection_restore.h"

#include <boost/any.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>

namespace Marl {
namespace Cmd {

using detail::executeOnAlignment;
using detail::isEditableRow;
using detail::rangeEnd;
using detail::restoreSelection;
using detail::undoOnAlignment;

namespace {

typedef boost::shared_ptr<Feature> FeaturePtr;
typedef boost::shared_ptr<Alignment::Delta> DeltaPtr;

char const kChainBreakKey[] = "chain_break";

// A typed or pasted position: an editable row and a column no further than its end.
bool isEditableCell(Alignment const& alignment, unsigned row, unsigned column)
{
    return isEditableRow(alignment, row) && column <= alignment.getTotalLength(row);
}

unsigned saturatingAdd(unsigned value, unsigned count)
{
    return static_cast<unsigned>(std::min<std::uint64_t>(std::uint64_t(value) + count, UINT_MAX));
}

// Whether the model's insert makes a residue of this byte: gap characters become gap columns,
// and whitespace, control bytes and chain breaks are skipped.
bool insertsResidue(char byte)
{
    unsigned char const code = static_cast<unsigned char>(byte);
    unsigned const classes = CharType::s_cmpTab[code];
    return code >= 0x20 && code != 0x7F &&
           (classes & (CharType::kGap | CharType::kSpace | CharType::kChainBreak)) == 0;
}

// Columns [start, start + length) of a row.
struct ColumnRange {
    unsigned start;
    unsigned length;
};

// The run of selected columns of row that holds column, or that ends just left of it: the
// columns selected without a break from column rightward (within the row) and from column - 1
// leftward, touching entries counting as one run. Empty when neither column is selected.
// O(e_row)
ColumnRange selectedRun(Alignment const& alignment, unsigned row, unsigned column)
{
    std::vector<unsigned> indexes;
    alignment.getSelectionIndexes(row, indexes);
    std::uint64_t const total = alignment.getTotalLength(row);
    std::uint64_t end = column;
    for (unsigned index : indexes) {
        Selection::Entry const& entry = alignment.selection[index];
        std::uint64_t const entryEnd = rangeEnd(entry.start, entry.length);
        if (entry.start <= end && end < entryEnd && end < total)
            end = std::min(entryEnd, total);
    }
    unsigned begin = column;
    for (std::size_t i = indexes.size(); i-- > 0;) {
        Selection::Entry const& entry = alignment.selection[indexes[i]];
        if (entry.start < begin && begin <= rangeEnd(entry.start, entry.length))
            begin = entry.start;
    }
    return ColumnRange{begin, static_cast<unsigned>(end - begin)};
}

// Keeps the fixed blocks of row on their columns after replaced columns at column were replaced
// by inserted ones (at most one). A pure insertion moves the row's blocks at or right of the
// column one step right, and the other rows they span take a gap there. A longer run replaced
// gives its lost columns back as gaps right after the new residue when a block lies beyond it.
void keepBlocksAfterTyping(Alignment& alignment, unsigned row, unsigned column, unsigned replaced, unsigned inserted)
{
    if (replaced == inserted)
        return;
    if (replaced == 0) {
        std::vector<FixedBlock> blocks = alignment.fixedBlocks;
        unsigned first = row, last = row;
        for (FixedBlock& block : blocks) {
            if (block.firstRow <= row && row <= block.lastRow && column <= block.startColumn) {
                first = std::min(first, block.firstRow);
                last = std::max(last, block.lastRow);
                block.startColumn = saturatingAdd(block.startColumn, inserted);
                block.endColumn = saturatingAdd(block.endColumn, inserted);
            }
        }
        std::uint64_t const end = std::min<std::uint64_t>(std::uint64_t(last) + 1, alignment.size());
        for (std::uint64_t other = first; other < end; ++other)
            if (other != row)
                alignment.insertGapAtColumn(column, inserted, static_cast<unsigned>(other));
        alignment.setFixedBlocks(blocks);
        return;
    }
    if (replaced < inserted)
        return;
    for (FixedBlock const& block : alignment.fixedBlocks) {
        if (block.firstRow <= row && row <= block.lastRow && block.startColumn > column) {
            alignment.insertGapAtColumn(column + inserted, replaced - inserted, row);
            return;
        }
    }
}

// Whether pasting text of width columns at most could take a row past the longest length the
// model allows: into row at a cell when ranges is empty, else into each range's row once per
// range. The model would refuse such a paste half-way, after other ranges went in, so the paste
// is refused whole. An upper bound: a replaced range gives its columns back. O(E)
bool mayOutgrowARow(Alignment const& alignment, Selection const& ranges, unsigned row, std::size_t width)
{
    auto const outgrows = [&alignment](unsigned target, std::uint64_t growth) {
        return target < alignment.size() &&
               alignment.getTotalLength(target) + growth > SeqAlign::kMaxTotalLength &&
               isEditableRow(alignment, target);
    };
    if (ranges.empty())
        return outgrows(row, width);
    // The ranges are sorted by row, so each row's ranges are one stretch of them.
    for (std::size_t first = 0, next = 0; first < ranges.size(); first = next) {
        while (next < ranges.size() && ranges[next].row == ranges[first].row)
            ++next;
        if (outgrows(ranges[first].row, (next - first) * width))
            return true;
    }
    return false;
}

// What replacing some cells of a row by the pasted text did to the row.
struct CellReplacement {
    unsigned column;            // where the text went
    unsigned insertedColumns;   // columns the text took
    long long columnGrowth;     // the row's total length after, less before
    long long residueGrowth;    // the sequence's residue count after, less before
};

// Replaces columns [start, start + length) of row by text (inserts it when length is 0),
// appending the undo tokens.
CellReplacement replaceCells(Alignment& alignment, unsigned row, unsigned start, unsigned length,
                             std::string const& text, std::vector<DeltaPtr>& deltas)
{
    Sequence const& sequence = *alignment.getSequence(row);
    long long const residuesBefore = sequence.size();
    unsigned const totalBefore = alignment.getTotalLength(row);
    unsigned const cutColumns =
        start < totalBefore ? static_cast<unsigned>(std::min<std::uint64_t>(length, totalBefore - start)) : 0;
    unsigned const totalAfterCut = totalBefore - cutColumns;
    if (length > 0)
        alignment.removeSelection(start, length, row, true, boost::any());
    // One model edit for the cut and the insertion, so the residues after them move once.
    deltas.push_back(alignment.replace(start, length, text, row));
    unsigned const totalAfter = alignment.getTotalLength(row);
    return CellReplacement{std::min(start, totalAfterCut), totalAfter - totalAfterCut,
                           static_cast<long long>(totalAfter) - totalBefore,
                           static_cast<long long>(sequence.size()) - residuesBefore};
}

// Moves the pending ranges of the rows that grew since lengthsBefore was taken: the processor
// opened the gaps at column, so a range from there on moves right and one across it grows.
void followOpenedGaps(Alignment const& alignment, std::vector<Selection::Entry>& pending,
                      std::vector<unsigned> const& lengthsBefore, std::size_t first, unsigned column)
{
    for (std::size_t i = first; i < first + lengthsBefore.size(); ++i) {
        Selection::Entry& range = pending[i];
        unsigned const opened = alignment.getTotalLength(range.row) - lengthsBefore[i - first];
        if (opened == 0)
            continue;
        if (range.start >= column)
            range.start = saturatingAdd(range.start, opened);
        else if (rangeEnd(range.start, range.length) > column)
            range.length = saturatingAdd(range.length, opened);
    }
}

// Keeps the fixed blocks of a row rectangular after a paste changed its length: a longer row
// gives the other rows of its blocks as many gaps at the paste column (the gap processor, told
// that the row already holds its change), a shorter one takes the lost columns back as gaps
// right after the pasted text. The first endPending ranges of pending are still to be pasted;
// those in rows that took gaps follow them.
void keepBlocksAfterPaste(boost::shared_ptr<Alignment>& alignment, unsigned row, CellReplacement const& pasted,
                          std::vector<Selection::Entry>& pending, std::size_t endPending)
{
    unsigned lastFixed = 0;
    if (pasted.columnGrowth == 0 || !alignment->getLastFixedPos(row, lastFixed))
        return;
    if (pasted.columnGrowth < 0) {
        alignment->insertGapAtColumn(pasted.column + pasted.insertedColumns,
                                     static_cast<unsigned>(-pasted.columnGrowth), row);
        return;
    }
    int first = static_cast<int>(row), last = first;
    alignment->getDimForDisturbedAlignment(first, last, pasted.column);
    std::size_t const firstPending =
        std::lower_bound(pending.begin(), pending.begin() + endPending, static_cast<unsigned>(std::max(first, 0)),
                         [](Selection::Entry const& range, unsigned r) { return range.row < r; }) -
        pending.begin();
    std::vector<unsigned> lengthsBefore;
    for (std::size_t i = firstPending; i < endPending; ++i)
        lengthsBefore.push_back(alignment->getTotalLength(pending[i].row));

    GapChangeData gesture(row, pasted.column, static_cast<int>(pasted.columnGrowth), false, false, false);
    gesture.SetResidueInserted(true);
    GapProcessor(alignment).InsertGaps(gesture);
    followOpenedGaps(*alignment, pending, lengthsBefore, firstPending, pasted.column);
}

} // namespace

// AlignInsertResidue

AlignInsertResidue::AlignInsertResidue(unsigned target, char typed, unsigned typedColumn, unsigned typedRow)
    : layoutBefore(0), layoutAfterInsert(0), column(typedColumn), row(typedRow), descriptor(target), residue(typed),
      executed(false)
{
    boost::shared_ptr<Alignment> const alignment = Alignment::getInstance(descriptor);
    if (alignment == nullptr)
        return;
    savedSelection = alignment->selection;
    savedFixedBlocks = alignment->fixedBlocks;
    layoutBefore = alignment->layout;
}

const char* AlignInsertResidue::getName() const { return "Insert Residue"; }
bool AlignInsertResidue::canUndo() const { return executed; }
bool AlignInsertResidue::canExecute() const { return !executed; }
Command* AlignInsertResidue::clone() const { return new AlignInsertResidue(descriptor, residue, column, row); }

bool AlignInsertResidue::execute()
{
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment>& alignment) {
        if (!isEditableCell(*alignment, row, column))
            return false;
        // A row of the longest length takes the residue only in place of a selected run: the
        // model would refuse the insertion after the run was cut. Refused with the selection kept.
        bool const rowIsFull = alignment->getTotalLength(row) >= SeqAlign::kMaxTotalLength;
        Selection const selectionBefore = rowIsFull ? alignment->selection : Selection();
        restoreSelection(*alignment, savedSelection);
        ColumnRange const run = selectedRun(*alignment, row, column);
        if (rowIsFull && run.length == 0) {
            restoreSelection(*alignment, selectionBefore);
            return false;
        }
        cutDelta.reset();
        if (run.length > 0) {
            alignment->removeSelection(run.start, run.length, row, true, boost::any());
            cutDelta = alignment->cut(run.start, run.length, row);
        }
        unsigned const totalAfterCut = alignment->getTotalLength(row);
        insertDelta = alignment->insert(run.start, std::string(1, residue), row);
        unsigned const inserted = alignment->getTotalLength(row) - totalAfterCut;
        layoutAfterInsert = alignment->layout;
        if (alignment->hasFixedBlock(row))
            keepBlocksAfterTyping(*alignment, row, run.start, run.length, inserted);
        alignment->evenLengths();
        return true;
    });
}

bool AlignInsertResidue::undo()
{
    if (insertDelta == nullptr)
        return false;
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        alignment.assign(layoutAfterInsert);
        alignment.undo(*insertDelta);
        if (cutDelta != nullptr)
            alignment.undo(*cutDelta);
        alignment.setFixedBlocks(savedFixedBlocks);
        // The layout as construction found it, exactly: lengths are not evened again, so an
        // alignment whose rows were ragged comes back ragged.
        alignment.assign(layoutBefore);
        restoreSelection(alignment, savedSelection);
        cutDelta.reset();
        insertDelta.reset();
        alignment.alignmentChanged.notify(alignment);
        return true;
    });
}

// AlignPasteResidues

AlignPasteResidues::AlignPasteResidues(unsigned target, std::string const& pasted, unsigned pasteColumn,
                                       unsigned pasteRow)
    : layoutSnapshot(0), givenText(pasted), chainBreaksUsed(0), column(pasteColumn), row(pasteRow),
      descriptor(target), executed(false)
{
    boost::shared_ptr<Alignment> const alignment = Alignment::getInstance(descriptor);
    if (alignment != nullptr)
        savedSelection = alignment->selection;
    unsigned residues = 0;
    for (char c : pasted) {
        if ((CharType::s_cmpTab[static_cast<unsigned char>(c)] & CharType::kChainBreak) != 0)
            chainBreakOffsets.push_back(residues);
        else if (insertsResidue(c))
            ++residues;
    }
    std::remove_copy(pasted.begin(), pasted.end(), std::back_inserter(text), '/');
}

const char* AlignPasteResidues::getName() const { return "Paste Residues"; }
bool AlignPasteResidues::canUndo() const { return executed; }
bool AlignPasteResidues::canExecute() const { return !executed; }
Command* AlignPasteResidues::clone() const { return new AlignPasteResidues(descriptor, givenText, column, row); }

bool AlignPasteResidues::execute()
{
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment>& alignment) {
        if (savedSelection.empty() && !isEditableCell(*alignment, row, column))
            return false;
        if (mayOutgrowARow(*alignment, savedSelection, row, text.size()))
            return false;
        layoutSnapshot = alignment->layout;
        savedFixedBlocks = alignment->fixedBlocks;
        deltas.clear();
        chainBreaks.clear();
        chainBreaksUsed = 0;
        if (savedSelection.empty())
            pasteAtCell(alignment);
        else
            pasteOverSelection(alignment);
        alignment->evenLengths();
        alignment->alignmentChanged.notify(*alignment);
        return true;
    });
}

void AlignPasteResidues::pasteAtCell(boost::shared_ptr<Alignment>& alignment)
{
    CellReplacement const pasted = replaceCells(*alignment, row, column, 0, text, deltas);
    SeqAlign const& snapshot = layoutSnapshot;
    addChainBreaks(*alignment, row, snapshot[row].calcIndexAlign(column));
    std::vector<Selection::Entry> none;
    keepBlocksAfterPaste(alignment, row, pasted, none, 0);
}

// Rows from the last to the first, and the ranges of a row from the right, so that a paste never
// moves a range of its own row still to come. The gap processor may still open gaps in rows
// above; their ranges follow them. A row's chain breaks are placed once all its ranges are
// pasted, since feature positions do not follow later edits of the residues before them.
void AlignPasteResidues::pasteOverSelection(boost::shared_ptr<Alignment>& alignment)
{
    SeqAlign const& snapshot = layoutSnapshot;
    std::vector<Selection::Entry> ranges;
    for (std::size_t i = 0; i < savedSelection.size(); ++i)
        ranges.push_back(savedSelection[i]);
    for (std::size_t end = ranges.size(); end > 0;) {
        unsigned const pasteRow = ranges[end - 1].row;
        std::size_t begin = end - 1;
        while (begin > 0 && ranges[begin - 1].row == pasteRow)
            --begin;
        if (isEditableRow(*alignment, pasteRow)) {
            std::vector<long long> residueGrowth(end - begin);
            for (std::size_t k = end; k-- > begin;) {
                CellReplacement const pasted =
                    replaceCells(*alignment, pasteRow, ranges[k].start, ranges[k].length, text, deltas);
                residueGrowth[k - begin] = pasted.residueGrowth;
                keepBlocksAfterPaste(alignment, pasteRow, pasted, ranges, begin);
            }
            // A range's text starts after the residues before it in the row as it was, plus what
            // the pastes of the ranges left of it added.
            long long grownBefore = 0;
            for (long long growth : residueGrowth)
                grownBefore += growth;
            for (std::size_t k = end; k-- > begin;) {
                grownBefore -= residueGrowth[k - begin];
                unsigned const residuesBefore = snapshot[pasteRow].calcIndexAlign(savedSelection[k].start);
                addChainBreaks(*alignment, pasteRow, static_cast<unsigned>(residuesBefore + grownBefore));
            }
        }
        end = begin;
    }
}

void AlignPasteResidues::addChainBreaks(Alignment& alignment, unsigned pasteRow, unsigned base)
{
    if (chainBreakOffsets.empty())
        return;
    Sequence& sequence = *alignment.getSequence(pasteRow);
    ChainBreakRecord record{pasteRow, std::vector<FeaturePtr>()};
    for (unsigned offset : chainBreakOffsets) {
        if (chainBreaksUsed == createdChainBreaks.size())
            createdChainBreaks.push_back(boost::make_shared<Feature>(kChainBreakKey));
        FeaturePtr const feature = createdChainBreaks[chainBreaksUsed++];
        Location location(base + offset, base + offset, std::string());
        location[0].between = true;
        feature->setLocation(location);
        sequence.addFeature(feature, true);
        record.features.push_back(feature);
    }
    chainBreaks.push_back(record);
}

bool AlignPasteResidues::undo()
{
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        // Each token puts back its row's selection entries. With the selection cleared first they
        // come back in row order at its end, instead of each moving every entry after it: undo of
        // a paste over every row stays O(R log E), not O(R E).
        alignment.clearSelection(true, boost::any());
        for (std::size_t i = deltas.size(); i-- > 0;)
            alignment.undo(*deltas[i]);
        for (ChainBreakRecord const& record : chainBreaks) {
            boost::shared_ptr<Sequence> const sequence = alignment.getSequence(record.row);
            if (sequence != nullptr)
                sequence->removeFeatures(record.features);
        }
        restoreSelection(alignment, savedSelection);
        alignment.setFixedBlocks(savedFixedBlocks);
        // The layout as execute found it, exactly: lengths are not evened again.
        alignment.assign(layoutSnapshot);
        deltas.clear();
        chainBreaks.clear();
        alignment.alignmentChanged.notify(alignment);
        return true;
    });
}

} // namespace Cmd
} // namespace Marl
