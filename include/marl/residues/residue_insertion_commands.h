// SPDX-License-Identifier: BSD-3-Clause
// Undoable typing and pasting of residues into alignment rows.
//
// AlignInsertResidue types one residue into a row; when the row has a selected run under or just
// left of the column, the residue replaces that run. AlignPasteResidues pastes a text over every
// range of the selection, or at one row and column when nothing is selected; each '/' of the
// text becomes a "chain_break" feature before the residue that follows it. Both keep the fixed
// blocks of the edited rows rectangular, and undo gives back the row texts, the selection, the
// fixed blocks and the features as they were.
#ifndef MARL_RESIDUES_RESIDUE_INSERTION_COMMANDS_H
#define MARL_RESIDUES_RESIDUE_INSERTION_COMMANDS_H

#include <marl/command/command.h>
#include <marl/export.h>
#include <marl/model/alignment.h>
#include <marl/model/feature.h>
#include <marl/model/fixed_block.h>
#include <marl/model/selection.h>
#include <marl/model/seq_align.h>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace Marl {
namespace Cmd {

// Inserts residue at column of row, replacing the selected run of that row that holds the column
// or ends just left of it. Captures the selection, fixed blocks and layout at construction and
// re-applies the captured selection at every execute, so a redo replaces the same run. A column
// equal to the row's total length appends; a row out of range, a missing or excluded sequence,
// a column beyond the row, or a row of SeqAlign::kMaxTotalLength columns with no selected run to
// replace is refused, with nothing changed. Execute notifies nothing; undo notifies
// alignmentChanged. Undo before any insertion returns false.
class MARL_EXPORT AlignInsertResidue : public Command {
public:
    AlignInsertResidue(unsigned descriptor, char residue, unsigned column, unsigned row);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    boost::shared_ptr<Alignment::Delta> cutDelta;
    boost::shared_ptr<Alignment::Delta> insertDelta;
    SeqAlign layoutBefore;
    SeqAlign layoutAfterInsert;
    Selection savedSelection;
    std::vector<FixedBlock> savedFixedBlocks;
    unsigned column;
    unsigned row;
    unsigned descriptor;
    char residue;
    bool executed;
};

// Pastes text over every range of the selection captured at construction, from the last range to
// the first, or, with none, at column of row (refused like AlignInsertResidue). Rows out of
// range and missing or excluded sequences are skipped. A row with fixed blocks takes gaps so
// that its blocks keep their columns, and the gap processor gives the other rows of the blocks
// the same gaps. Every captured range replaces the cells it selected, whatever the other ranges'
// edits did. Refused, with nothing changed, when a row it pastes into could outgrow
// SeqAlign::kMaxTotalLength (each range counted as adding the whole text). Notifies
// alignmentChanged at execute and undo. A redo puts back the same
// chain-break feature objects that the first execute created.
class MARL_EXPORT AlignPasteResidues : public Command {
public:
    AlignPasteResidues(unsigned descriptor, std::string const& text, unsigned column, unsigned row);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    // The chain-break features an execute added to one row's sequence.
    struct ChainBreakRecord {
        unsigned row;
        std::vector<boost::shared_ptr<Feature> > features;
    };

    void pasteOverSelection(boost::shared_ptr<Alignment>& alignment);
    void pasteAtCell(boost::shared_ptr<Alignment>& alignment);
    // Adds the breaks of a text pasted at residue index base of row's sequence.
    void addChainBreaks(Alignment& alignment, unsigned row, unsigned base);

    std::vector<boost::shared_ptr<Alignment::Delta> > deltas;
    SeqAlign layoutSnapshot;
    std::vector<FixedBlock> savedFixedBlocks;
    Selection savedSelection;
    std::string text;
    // The text as given, '/' included, from which a clone is built.
    std::string givenText;
    std::vector<unsigned> chainBreakOffsets;
    std::vector<ChainBreakRecord> chainBreaks;
    // Every chain-break feature created so far, in the order of creation: a redo takes them
    // again in that order instead of creating new ones.
    std::vector<boost::shared_ptr<Feature> > createdChainBreaks;
    std::size_t chainBreaksUsed;
    unsigned column;
    unsigned row;
    unsigned descriptor;
    bool executed;
};

} // namespace Cmd
} // namespace Marl

#endif
