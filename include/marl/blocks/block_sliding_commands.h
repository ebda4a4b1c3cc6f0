// SPDX-License-Identifier: BSD-3-Clause
// Undoable slides of residues through the gaps beside them: a block (some rows, a range of
// columns) slides left or right inside its rows, or whole rows slide by gaps at their start.
// Where the slide cannot go further left, every other row moves right instead, which gives the
// same relative placement.
//
// Both undo by putting back the gap layout and fixed block list execute copied, and the selection
// construction found. Both notify alignmentChanged at execute and undo. A slide that finds no
// room still counts as executed.
#ifndef MARL_BLOCKS_BLOCK_SLIDING_COMMANDS_H
#define MARL_BLOCKS_BLOCK_SLIDING_COMMANDS_H

#include <marl/blocks/slide_block_data.h>
#include <marl/command/command.h>
#include <marl/export.h>
#include <marl/model/fixed_block.h>
#include <marl/model/selection.h>
#include <marl/model/seq_align.h>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Marl {

class Alignment;

namespace Cmd {

// Slides the block of the record's rows and columns by up to distance columns: as far as the
// gaps beside it in every listed row allow. After execute the shared record holds the block's
// new columns, after undo its columns from construction time. A null record never executes.
// Reads the room beside the block from the segments: O(k log g) for k listed rows, plus
// O(R log g) when the other rows are pushed and the model's O(R) evening of the row lengths.
class MARL_EXPORT AlignSlideBlock : public Command {
public:
    AlignSlideBlock(unsigned descriptor, boost::shared_ptr<SlideBlockData> const& blockData);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    // Move the block right, or left (pushing the other rows when it reaches column 0), and
    // leave its new first and last column in start and end.
    void slideLeft(Alignment& alignment, SlideBlockData const& data, unsigned& start, unsigned& end);
    void slideRight(Alignment& alignment, SlideBlockData const& data, unsigned& start, unsigned& end);

    Selection savedSelection;
    SeqAlign savedLayout;
    std::vector<FixedBlock> savedFixedBlocks;
    boost::shared_ptr<SlideBlockData> blockData;
    SlideBlockData savedBlockData;
    unsigned descriptor;
    bool executed;
};

// Slides whole rows by distance columns: right by gaps added at their start, left by their
// leading gaps taken away, and past those by pushing every other row right. A row of those
// others that was selected whole stays selected whole. Reads rows, distance and movingLeft.
// O(k log g) for k listed rows, plus O(R log g) for a push and the O(R) evening of the lengths.
class MARL_EXPORT AlignSlideSequences : public Command {
public:
    AlignSlideSequences(unsigned descriptor, SlideBlockData const& slideData);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    void slide(Alignment& alignment);

    Selection savedSelection;
    SeqAlign savedLayout;
    std::vector<FixedBlock> savedFixedBlocks;
    SlideBlockData slideData;
    unsigned descriptor;
    bool executed;
};

} // namespace Cmd
} // namespace Marl

#endif
