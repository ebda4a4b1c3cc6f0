// SPDX-License-Identifier: BSD-3-Clause
// Undoable merges of a second alignment, the source, into the target alignment: insert all of
// its rows as one block, or lay its gapping over the target rows that hold the same sequences.
//
// Both hold the source by shared pointer and undo by putting back the target's gap layout as
// execute found it, so rows that the merge padded or trimmed come back exactly too.
#ifndef MARL_ALIGNMENT_ALIGNMENT_MERGE_COMMANDS_H
#define MARL_ALIGNMENT_ALIGNMENT_MERGE_COMMANDS_H

#include <marl/command/command.h>
#include <marl/export.h>
#include <marl/model/alignment.h>
#include <marl/model/fixed_block.h>
#include <marl/model/seq_align.h>
#include <marl/model/sequence.h>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Marl {
namespace Cmd {

// Inserts copies of the source's rows at a row, or with a negative position at the end (above a
// trailing consensus row). Molecules must be compatible: any two nucleic kinds, or protein with
// protein. With replaceLoneSequence, a target of one row loses that row while the block is in,
// and undo puts it back with its gaps. The first execute makes the copies; a redo puts those
// same sequence objects back.
class MARL_EXPORT AlignAddAlignment : public Command {
public:
    AlignAddAlignment(unsigned descriptor, boost::shared_ptr<Alignment> const& source, int position,
                      bool replaceLoneSequence);
    const char* getName() const override;
    int getUpdateHint() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    // Puts the copies made by the first execute back at row, with the gaps they came with.
    void reinsertCopies(Alignment& alignment, unsigned row) const;

    boost::shared_ptr<Alignment> source;
    std::vector<boost::shared_ptr<Sequence> > insertedSequences;
    std::vector<SeqAlign::Segment> insertedSegments;
    boost::shared_ptr<Alignment::Delta> removedLoneRow;   // the token of the lone row's cut
    SeqAlign savedLayout;
    std::vector<FixedBlock> savedFixedBlocks;
    unsigned firstInsertedRow;
    int position;
    unsigned descriptor;
    bool executed;
    bool replaceLoneSequence;
};

// Gives every target row whose sequence also stands in the source (same definition line and
// residues, ignoring case; excluded rows of either side never match) the gapping of the first
// such source row, then syncs the target. An execute that matched no row still succeeds but
// cannot be undone.
class MARL_EXPORT AlignApplyAlignment : public Command {
public:
    AlignApplyAlignment(unsigned descriptor, boost::shared_ptr<Alignment> const& source);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    boost::shared_ptr<Alignment> source;
    std::vector<unsigned> overlaidRows;   // target rows that took a source row's gapping
    SeqAlign savedLayout;
    unsigned descriptor;
    bool executed;
};

} // namespace Cmd
} // namespace Marl

#endif
