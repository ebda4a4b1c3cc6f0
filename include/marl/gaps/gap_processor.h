// SPDX-License-Identifier: BSD-3-Clause
// Applies one gap gesture to one alignment: InsertGaps opens gaps, DeleteGaps closes them and
// MoveGap shifts a run of gaps along its row.
//
// It decides which rows take part (the gesture row, every row with Alt, the rows tied to it by
// fixed blocks) and at which column each is edited, and edits through the model's per-row gap
// operations. It saves nothing for undo: callers copy the layout and fixed blocks first. Rows
// whose sequence is excluded neither take nor lose gaps.
//
// Columns are read from the rows' gap layout around one column at a time, O(log g) each, so a
// gesture over R rows costs O(R (log g + g)) and never renders whole rows.
#ifndef MARL_GAPS_GAP_PROCESSOR_H
#define MARL_GAPS_GAP_PROCESSOR_H

#include <marl/export.h>
#include <marl/gaps/gap_change_data.h>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Marl {

class Alignment;

class MARL_EXPORT GapProcessor {
public:
    // alignment must not be null; the processor shares it while it lives.
    explicit GapProcessor(boost::shared_ptr<Alignment>& alignment);
    virtual ~GapProcessor();

    // Opens data.length gaps: at the selected residue blocks, in front of a fixed block the
    // gesture cell lies in, or at the gesture column (start, or start + 1 with the right
    // button) with Alt and the right button deciding what the other rows take. False with no
    // change for an empty or oversized gesture, a missing row, or gaps that could push a row it
    // reaches past SeqAlign::kMaxTotalLength; false after the edits when the gesture cell has
    // come to lie in a fixed block. A fixed block whose rows all took the same gaps in front of
    // its residues moves right with them, so it keeps covering those residues.
    bool InsertGaps(GapChangeData const& data);
    // Closes up to data.length gaps of the run at the gesture column, in every row with Alt;
    // with the right button the other rows keep their relative placement. True when a gap went.
    // No row gets longer: gaps put back at column 0 are those just closed in the same row.
    bool DeleteGaps(GapChangeData const& data);
    // Moves the gap run at data.start by data.length columns toward movingLeft's side, in
    // every row that has a gap there with Alt. False for a run that cannot move that way. Rows
    // keep their length.
    bool MoveGap(GapChangeData const& data);

protected:
    // Inserts count gaps into row at column, unless the row has no sequence or is excluded.
    void Insert(unsigned row, unsigned column, unsigned count, bool unused);
    // Removes up to count gaps of the run that begins at column; count becomes the number
    // removed. True when it is not 0.
    bool Delete(unsigned row, unsigned column, unsigned& count, bool unused);
    // Removes up to count gaps at from and inserts as many at to; count becomes that number.
    void Move(unsigned row, unsigned from, unsigned& count, unsigned to);
    // MoveRange over every row except row.
    void MoveAligned(unsigned row, unsigned column, unsigned shift, bool left);
    // Moves, in rows [firstRow, endRow) with a gap at column, the run containing column by shift.
    void MoveRange(unsigned column, unsigned shift, unsigned firstRow, unsigned endRow, bool left);
    // The leftmost column of the '-' stretch just left of column (0 for column 0). O(run)
    unsigned GetGapStart(unsigned column, std::vector<char> const& text) const;
    // The rightmost column of the '-' stretch just right of column. O(run)
    unsigned GetGapEnd(unsigned column, std::vector<char> const& text) const;
    // True when every row except skipRow that reaches column has a gap there. O(R log g)
    bool HasAllGapsInColumn(unsigned column, unsigned skipRow) const;

private:
    // InsertGaps' choice of path, before the blocks left behind follow their residues.
    bool insertGesture(GapChangeData const& data);
    // The gesture rows' insertion paths.
    bool insertAtSelectedBlocks(GapChangeData const& data);
    bool insertAtFixedBlock(GapChangeData const& data, unsigned column);
    bool insertFree(GapChangeData const& data, unsigned column);
    // Inserts count gaps at column into rows [first, last] that exist.
    void insertIntoRows(int first, int last, unsigned column, unsigned count);
    // The row's sequence exists and is not excluded.
    bool isEditable(unsigned row) const;
    // GetGapStart and GetGapEnd read from the row's gap layout instead of its text.
    unsigned gapStartBefore(unsigned row, unsigned column) const;
    unsigned gapEndAfter(unsigned row, unsigned column) const;

    boost::shared_ptr<Alignment> alignment;
};

} // namespace Marl

#endif
