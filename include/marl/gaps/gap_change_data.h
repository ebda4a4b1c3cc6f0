// SPDX-License-Identifier: BSD-3-Clause
// The record of one gap gesture in an alignment view: the row and column where a drag opens,
// closes or shifts gaps, how many columns, and the button and modifier it was made with.
//
// The host builds it, may fold successive steps of one drag into it with Merge, and hands it to
// a gap command, which passes it to the GapProcessor. The record only carries data.
#ifndef MARL_GAPS_GAP_CHANGE_DATA_H
#define MARL_GAPS_GAP_CHANGE_DATA_H

#include <marl/export.h>

#include <vector>

namespace Marl {

class GapProcessor;

// A selected block of residues that receives gaps at its startColumn; the first element's
// endColumn, firstRow and lastRow also seed the rows of the whole insertion.
struct FixedResidue {
    unsigned startColumn, endColumn, firstRow, lastRow;
};

class MARL_EXPORT GapChangeData {
public:
    // Row, start and length 0, every flag false except areGapsForSelectedSequence.
    GapChangeData();
    // length is kept bit for bit: a negative int becomes a length above INT_MAX, which the
    // gap operations refuse. areGapsForSelectedSequence is false.
    GapChangeData(unsigned seqIndex, unsigned start, int length, bool rightButton, bool altKeyDown, bool movingLeft);

    unsigned GetSeqIndex() const { return seqIndex; }
    unsigned GetStart() const { return start; }
    unsigned GetLength() const { return length; }
    bool IsMovingLeft() const { return movingLeft; }
    // True when the gesture covers at least one column. The gap operations act on a gesture
    // only when it is valid and its length came from a non-negative int (at most INT_MAX), and
    // refuse an insertion that would push a row past the maximum row length.
    bool IsValid() const { return length > 0; }

    bool GetAreGapsForSelectedSequence() const { return areGapsForSelectedSequence; }
    void SetAreGapsForSelectedSequence(bool value) { areGapsForSelectedSequence = value; }
    // The gesture row already holds its change: insertion leaves that row alone.
    bool GetResidueInserted() const { return residueInserted; }
    void SetResidueInserted(bool value) { residueInserted = value; }
    // Insertion stops after the gesture row: no other row or fixed block takes gaps.
    bool GetGapFromDelete() const { return gapFromDelete; }
    void SetGapFromDelete(bool value) { gapFromDelete = value; }
    std::vector<FixedResidue> const& GetSelectedResidueBlocks() const { return selectedResidueBlocks; }
    void SetSelectedResidueBlocks(std::vector<FixedResidue> const& blocks) { selectedResidueBlocks = blocks; }

    // Folds a gesture on the same row, with the same direction, button and Alt key, whose
    // columns overlap or touch these into one covering their union. False, unchanged, otherwise.
    bool Merge(GapChangeData const& other);

private:
    friend class GapProcessor;
    bool IsRightButton() const { return rightButton; }
    bool IsAltKeyDown() const { return altKeyDown; }

    unsigned seqIndex;
    unsigned start;
    unsigned length;
    bool movingLeft;
    bool rightButton;
    bool altKeyDown;
    bool areGapsForSelectedSequence;
    bool residueInserted;
    bool gapFromDelete;
    std::vector<FixedResidue> selectedResidueBlocks;
};

} // namespace Marl

#endif
