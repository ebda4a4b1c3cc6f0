// SPDX-License-Identifier: BSD-3-Clause
// A multiple sequence alignment: member sequences, their gap layout, the selection and the
// fixed blocks. No operation here notifies a signal: callers notify.
//
// Invariants kept by every operation: each row holds a distinct non-null sequence; the layout
// has one segment per row whose residue count equals the sequence's size; selection entries are
// sorted, in range and non-overlapping; each member's own selection is the projection of the
// alignment's; stored fixed blocks are valid; no row is longer than SeqAlign::kMaxTotalLength.
// Every check runs before the first change.
#ifndef MARL_MODEL_ALIGNMENT_H
#define MARL_MODEL_ALIGNMENT_H

#include <marl/model/attr_base.h>
#include <marl/model/fixed_block.h>
#include <marl/model/selection.h>
#include <marl/model/seq_align.h>
#include <marl/model/sequence.h>
#include <marl/model/signal.h>
#include <marl/model/types.h>

#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Marl {

class Alignment : public AttrBase {
public:
    class Delta;
    static const unsigned kAppend = 0xFFFFFFFFu;

    Alignment(Alignment const&) = delete;              // a copy would share the descriptor
    Alignment& operator=(Alignment const&) = delete;
    ~Alignment() override;

    static boost::shared_ptr<Alignment> create();
    // The live alignment of a descriptor, or null. O(1)
    static boost::shared_ptr<Alignment> getInstance(unsigned descriptor);
    unsigned getDescriptor() const { return descriptor_; }

    // Read directly; written through the operations below (batchUpdate and insertionRow
    // directly).
    Selection selection;
    std::vector<FixedBlock> fixedBlocks;
    SeqAlign layout;
    std::string treeString;
    bool batchUpdate = false;
    unsigned insertionRow = kAppend;

    Signal<Alignment> alignmentChanged, moleculeChanged;

    unsigned size() const;   // O(1)
    bool empty() const;      // O(1)
    // Null past the end. O(1)
    boost::shared_ptr<Sequence> getSequence(unsigned row) const;
    // Sets out as above and tells whether it is non-null. O(1)
    bool getSequence(boost::shared_ptr<Sequence>& out, unsigned row) const;
    // Extra: the sequence of a row that exists (row < size()), without the reference count that
    // getSequence pays; for loops that must visit every member. O(1)
    Sequence& sequenceAt(unsigned row) const { return *rows_[row]; }
    // The row of the sequence with this descriptor, or -1. A hash index leads to the row's
    // chunk: O(R/256 + 256)
    int getIndexForDescriptor(unsigned descriptor) const;
    // The OR of the rows' molecules (3 for a nucleic row whose molecule is unset); 0 when empty.
    // O(R)
    MoleculeType getMolecule() const;
    // Residues plus gaps of a row; 0 for a missing row. O(1)
    unsigned getTotalLength(unsigned row) const;
    // The residue in a cell; null for a gap, past the end, or a missing row. O(log g)
    Residue const* getResidue(unsigned row, unsigned column) const;
    // Writes the row text: residue codes and '-' for gaps, to the total length (or to the last
    // residue with stopAtLastResidue). False and empty text for a missing row. O(L)
    bool align(std::vector<char>& text, unsigned row, bool stopAtLastResidue) const;

    // Inserts a sequence at min(row, size()) with no gaps, padded with trailing gaps to the
    // widest row when padToWidth. A null or member sequence is ignored. std::length_error for
    // a sequence longer than SeqAlign::kMaxTotalLength. O(256 + R/256 + E), padding as
    // SeqAlign::getMaxTotalLength
    void insertSequence(boost::shared_ptr<Sequence> const& sequence, unsigned row, bool padToWidth);
    // Removes rows [row, min(row+count, size())). O(256 + R/256 + count + E)
    void erase(unsigned row, unsigned count);
    // Removes one row; std::out_of_range for a missing row. O(256 + R/256 + E + B)
    boost::shared_ptr<Delta> cut(unsigned row);
    // Extra: removes the listed rows in one pass: any order, duplicates and missing rows ignored; a
    // no-op token when none is a row. Blocks move as if the rows went one at a time. The undo
    // puts each row back at its place with its sequence, segment and entries, and the block
    // list as it was. O(R + E + B + k) for k listed rows
    boost::shared_ptr<Delta> cut(std::vector<unsigned> const& rows);
    // Removes the residues and gap columns of [start, start+length) of a row; a no-op token for
    // a missing row or an empty range. O(n + g + e_row)
    boost::shared_ptr<Delta> cut(unsigned start, unsigned length, unsigned row);
    // Inserts text at a column (clamped to the row's length): gap bytes become gap columns,
    // other bytes residues; spaces, control bytes and chain breaks are skipped.
    // std::length_error when the row would exceed SeqAlign::kMaxTotalLength.
    // O(n + g + text + e_row)
    boost::shared_ptr<Delta> insert(unsigned column, std::string const& text, unsigned row);
    // Extra: cut(start, length, row), then insert(start, text, row), as one token with the same
    // row text, residues and entries. The residues after the range move once, and not at all
    // when as many come in as go. A row that would grow too long throws std::length_error with
    // nothing changed. A no-op token when neither removes nor adds a column.
    // O(n + g + text + e_row)
    boost::shared_ptr<Delta> replace(unsigned start, unsigned length, std::string const& text, unsigned row);
    // Inserts deep copies of the source's rows at min(row, size()); source may be *this.
    // O(256 + R/256 + E + B) plus the rows and residues copied
    boost::shared_ptr<Delta> insert(Alignment const& source, unsigned row);
    // Moves a row so that it ends at to; std::out_of_range when either row is missing.
    // O(256 + R/256 + E + B)
    boost::shared_ptr<Delta> move(unsigned from, unsigned to);
    // Puts back what a token's edit changed; a token already undone does nothing, one that no
    // longer applies throws std::invalid_argument with no change. Costs as the edit.
    void undo(Delta const& delta);

    // Gap edits of one row in front of residue index, with the row's selection adjusted.
    // O(log g + g + e_row)
    unsigned insertGap(unsigned index, unsigned count, unsigned row);
    unsigned removeGap(unsigned index, unsigned count, unsigned row);
    // Extra: the same in front of the residue at or after column (calcIndexAlign): one search of
    // the row where the index forms, given a column, take three. Same costs.
    unsigned insertGapAtColumn(unsigned column, unsigned count, unsigned row);
    unsigned removeGapAtColumn(unsigned column, unsigned count, unsigned row);

    // Row r takes layout[r] when its residue count fits; other rows keep theirs. Rows whose
    // segment already is layout[r]'s shared data are left as they are. Never throws but
    // std::bad_alloc. O(R/256) plus O(g + e_row) per row whose segment differs.
    void assign(SeqAlign const& layout);
    // Lays a row text's gaps over a row whose residue count matches its non-gap bytes; false
    // with no change otherwise. O(length + e_row)
    bool parseGaps(char const* text, unsigned length, unsigned row);
    // Reconciles every row with its sequence, then evenLengths, then refreshes every projection.
    // O(R + E) plus O(g) per row changed
    void sync();
    // Pads every row with trailing gaps to the widest row. O(R) to reconcile the rows with their
    // sequences when a residue count changed elsewhere since they last matched (a count written
    // into residues directly is left to sync), then O(R/256) plus O(256) per chunk written since
    // the last call, plus O(g + e_row log g) per row changed; O(R + E log g) when a selection
    // call deferred the projections
    void syncLengths();
    // Extra: syncLengths, then layout.removeTrailingGaps(), in one pass with the same result:
    // every row ends at the largest end of last residue. Only the rows of another length are
    // padded or cut, where syncLengths would first pad every row whenever an edited row became
    // the longest by a trailing gap: O(R/256) plus O(256) per chunk written since, plus
    // O(g + e_row log g) per row changed, and the reconciliation as syncLengths.
    void evenLengths();

    // Selection edits of an existing row; refresh true recomputes the projections now, false
    // defers that to the next call that refreshes. O(E + e_row log g)
    void addSelection(unsigned start, unsigned length, unsigned row, bool refresh, boost::any const&);
    void removeSelection(unsigned start, unsigned length, unsigned row, bool refresh, boost::any const&);
    void clearSelection(bool refresh, boost::any const&);
    // Some entry of the row shares a column with the range; false for a missing row.
    // O(log E)
    bool isSelected(unsigned start, unsigned length, unsigned row) const;
    // Replaces indexes by the positions of the row's entries. O(log E + e_row)
    void getSelectionIndexes(unsigned row, std::vector<unsigned>& indexes) const;
    // Reconciles every row and recomputes every member's projection. O(R + E log g)
    void refreshSequenceSelections();
    void setTreeString(std::string const& tree) { treeString = tree; }

    // Fixed blocks. Overlaps are allowed; queries take the first match in list order. Invalid
    // blocks are never stored.
    // Appends the valid blocks not yet present, after clearing the list with replace. O(B·v)
    void addFixedBlocks(std::vector<FixedBlock> const& blocks, bool replace);
    // The list becomes the valid blocks, in order. O(v)
    void setFixedBlocks(std::vector<FixedBlock> const& blocks);
    void clearFixedBlocks();   // O(1)
    // Stable sort by first row, then start column. O(B log B)
    void sortFixedBlocks();
    // Removes the first block equal to block, if any. O(B)
    void unfixBlock(FixedBlock const& block);
    // The first block containing the cell; std::out_of_range when there is none. O(B)
    FixedBlock getFixedBlock(unsigned row, unsigned column) const;
    bool hasFixedBlock(unsigned row) const;                      // O(B)
    bool isInFixedBlock(unsigned row, unsigned column) const;    // O(B)
    // The largest endColumn among the blocks spanning row; false when none does. O(B)
    bool getLastFixedPos(unsigned row, unsigned& column) const;
    // Moves by count the blocks meeting rows [first, last] that start right of column (signed);
    // a block keeps its width and stops at column 0. O(B)
    void adjustFixedBlocks(int column, int count, int first, int last);
    // Grows [first, last] by the rows of every block meeting it that is not wholly left of
    // column, until stable; (-1, -1) for a refused range. O(B^2)
    void getDimForDisturbedAlignment(int& first, int& last, unsigned column) const;

private:
    Alignment();
    // A row's segment read through the layout's const operator[]: the non-const one copies the
    // row's chunk when an undo snapshot shares it, so a mere read would cost the snapshot its
    // sharing. Every read that writes nothing goes through here. O(1)
    SeqAlign::Segment const& segmentOf(unsigned row) const { return layout[row]; }
    // Repairs a row's segment to its sequence's residue count; true when it changed. O(1) when
    // they match.
    bool reconcileRow(unsigned row);
    // Repairs the layout's row count, then every row; returns the rows whose segment changed.
    // O(R)
    std::vector<unsigned> reconcileAll();
    // reconcileAll when a direct write left the layout with another number of rows than the
    // members. O(1) otherwise
    void reconcileIfRowCountDiffers();
    // reconcileAll when a residue count may have changed behind this alignment's back since its
    // rows last all matched; no row otherwise. O(1) then
    std::vector<unsigned> reconcileIfCountsMoved();
    // Records that this alignment changed a member's residue count and kept the row's segment
    // in step, so the rows still match when they did before. O(1)
    void noteOwnResidueCountChange();
    // Recomputes the member's own selection of a row from the row's entries. O(e_row log g)
    void refreshProjection(unsigned row);
    void refreshAllProjections();
    // evenLengths without the projections: returns the rows whose projections it owes. O(R/256)
    // plus O(256) per chunk written since, plus O(g) per row changed
    std::vector<unsigned> evenRowLengths();
    // Refreshes the projections of rows, or every projection when a selection call deferred them.
    void refreshProjections(std::vector<unsigned> const& rows);
    // Refreshes the row's projection, or every projection when a selection call deferred it.
    void refreshAfterEdit(unsigned row);
    // A gap edit of row: edit(segment, column) changes a copy of the row's segment and returns
    // the gaps it added (adding) or removed, setting column to their first column before the
    // edit. A change is kept, with the row's entries moved by it. O(e_row) besides the edit
    template <typename Edit>
    unsigned editGaps(unsigned row, bool adding, Edit edit);
    // Keeps a row-number insertionRow within size().
    void clampInsertionRow();
    bool isMember(Sequence const* sequence) const;   // O(256)
    // Replaces count rows at first by inserted, keeping the member index. O(256 + R/256 +
    // count + inserted); the caller erases the removed members from the index.
    void replaceMembers(unsigned first, unsigned count, std::vector<boost::shared_ptr<Sequence> > const& inserted);
    // Inserts the sequences with their segments at row; later entries and blocks move down.
    void insertRows(unsigned row, std::vector<boost::shared_ptr<Sequence> > const& sequences,
                    std::vector<SeqAlign::Segment> const& segments);
    // Removes rows [first, first+count) with their entries and clears their sequences' own
    // selections; later entries and the blocks wholly below move up.
    void removeRows(unsigned first, unsigned count);
    // Moves a row with its segment and entries so that it ends at to; blocks are the caller's.
    void relocateRow(unsigned from, unsigned to);
    // Moves a row-number insertionRow past rows inserted at or above it.
    void advanceInsertionRow(unsigned row, unsigned count);
    boost::shared_ptr<Delta> noOpDelta() const;
    // Text to insert, read as the model's insert reads it: its columns and its residues.
    struct ParsedColumns {
        SeqAlign::Segment columns;
        std::vector<Residue> residues;
        unsigned width() const { return columns.getTotalLength(); }
    };
    static ParsedColumns parseColumns(std::string const& text);
    // Replaces columns [start, start + length) of row, clamped to the row, by inserted, as a
    // token of the kind given (a Delta::Kind; Delta is not complete here), and adjusts the row's
    // entries as a cut of the range and an insertion at its start would. A no-op token for a
    // missing row or when nothing goes and nothing comes. O(n + g + text + e_row)
    boost::shared_ptr<Delta> editColumns(unsigned kind, unsigned row, unsigned start, unsigned length,
                                         ParsedColumns const& inserted);
    // Replaces count residues at index by replacement, moving the residues after them at most
    // once.
    static void spliceResidues(std::vector<Residue>& residues, unsigned index, unsigned count,
                               std::vector<Residue> const& replacement);
    // A saved segment fitted to its sequence, whose residues may have changed since the cut.
    static SeqAlign::Segment fittedSegment(SeqAlign::Segment const& saved, Sequence const& sequence);
    void undoColumnEdit(Delta const& delta);
    void undoRowCut(Delta const& delta);
    void undoRowsCut(Delta const& delta);
    void undoRowMove(Delta const& delta);
    void undoRowsInsert(Delta const& delta);

    unsigned descriptor_;
    struct RowChunk {
        std::vector<boost::shared_ptr<Sequence> > items;
    };
    detail::ChunkList<RowChunk> rows_;
    std::unordered_map<unsigned, RowChunk const*> chunkOfMember_;   // by sequence descriptor
    bool projectionsStale_ = false;   // a selection call deferred the refresh
    // The residue count clock's reading when every row last matched its sequence. Rows come in
    // with segments fitted to their sequences, so only a count change can make them differ.
    std::uint64_t countsCheckedAt_;
};

// The undo token of an alignment edit. It names its alignment by descriptor and never owns it;
// the token of a row cut owns the removed sequence so that undo can bring it back.
class Alignment::Delta {
public:
    enum Kind { kNoOp, kCutColumns, kInsertColumns, kCutRow, kMoveRow, kInsertRows, kCutRows, kReplaceColumns };
    Delta(Delta const&) = delete;               // a copy could be applied a second time
    Delta& operator=(Delta const&) = delete;

    unsigned getDescriptor() const { return descriptor_; }
    Kind getKind() const { return kind_; }
    bool isUndone() const { return undone_; }

private:
    friend class Alignment;
    Delta(unsigned descriptor, Kind kind) : descriptor_(descriptor), kind_(kind) {}

    unsigned descriptor_;
    Kind kind_;
    mutable bool undone_ = false;
    unsigned sequenceDescriptor_ = 0;              // column edits and row moves
    SeqAlign::Segment savedSegment_;               // column edits and row cuts: the row before
    unsigned residueIndex_ = 0;                    // column edits: first residue removed or added
    std::vector<Residue> removedResidues_;         // column cuts and replacements
    unsigned insertedResidues_ = 0;                // column inserts and replacements
    unsigned postEditResidues_ = 0;                // column edits: the residue count after
    std::vector<Selection::Entry> savedEntries_;   // column edits and row cuts: the rows' entries
    boost::shared_ptr<Sequence> removedSequence_;  // row cuts
    // cuts of many rows: the rows in ascending order, their sequences and segments
    std::vector<unsigned> removedRows_;
    std::vector<boost::shared_ptr<Sequence> > removedSequences_;
    std::vector<SeqAlign::Segment> savedSegments_;
    unsigned row_ = 0, targetRow_ = 0;             // row cuts and column edits: the row; moves: from and to
    std::vector<unsigned> insertedDescriptors_;    // row inserts: the copies
    std::vector<FixedBlock> savedBlocks_;          // row edits: the block list before
};

} // namespace Marl

#endif
