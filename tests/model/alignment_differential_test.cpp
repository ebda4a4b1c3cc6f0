// SPDX-License-Identifier: BSD-3-Clause
// Random edits applied both to an alignment and to a plain reference model (each row a string
// with '-' for gaps, the selection a sorted entry list), compared after every step.
#include "support/alignment_target.h"

#include <marl/model/alignment.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace marltest {
namespace {

using Marl::Alignment;
using Entry = Marl::Selection::Entry;

// An empty boost::any, passed as the source of every selection change.
boost::any const kNoSource;

struct ReferenceRow {
    std::string name;
    std::string text;
    // Counts every character except '-'.
    unsigned residues() const { return static_cast<unsigned>(std::count_if(text.begin(), text.end(), [](char c) { return c != '-'; })); }
    // The number of residues left of column; all of them past the end.
    unsigned indexOfColumn(std::size_t column) const
    {
        // The min keeps a column past the end inside the text. For "A-CG", column 2 gives 1 and
        // column 9 gives 3.
        return static_cast<unsigned>(std::count_if(text.begin(), text.begin() + std::min(column, text.size()),
                                                   [](char c) { return c != '-'; }));
    }
    // The column of residue index, or the length past the last residue.
    unsigned columnOfResidue(unsigned index) const
    {
        // The index counts down only on residues. For "A-CG", index 1 returns column 2.
        for (std::size_t column = 0; column < text.size(); ++column)
            if (text[column] != '-' && index-- == 0)
                return static_cast<unsigned>(column);
        return static_cast<unsigned>(text.size());
    }
};

// A token's edit as the reference remembers it.
struct ReferenceToken {
    // kNoOp marks an edit that changed nothing. kColumns covers cut, insert and replace inside one
    // row. kRowCut is one removed row, kMove a moved row, and kRowsCut a cut of several rows.
    enum Kind { kNoOp, kColumns, kRowCut, kMove, kRowsCut };
    explicit ReferenceToken(Kind tokenKind, std::string rowName = std::string(), std::string text = std::string())
        : kind(tokenKind), name(std::move(rowName)), savedText(std::move(text))
    {
    }
    Kind kind;
    std::string name;
    std::string savedText;
    // The row's residue count just after the edit. Undoing a kColumns token is expected to work
    // only while the row still has this count.
    unsigned postEditResidues = 0;
    // The row's own selection entries before the edit, restored on undo.
    std::vector<Entry> savedEntries;
    // The row's index before a row cut or a move; undo puts the row back there, clamped to the
    // current row count.
    unsigned row = 0;
    // The delta the alignment returned for the same edit; undoOne passes it to Alignment::undo.
    boost::shared_ptr<Alignment::Delta> delta;
    std::vector<ReferenceToken> cutRows;   // a cut of many rows: one row cut each, ascending
};

// Entries stay sorted by row, then by start, and each row's entries never overlap, so the
// reference can be printed and compared directly with the alignment.
class ReferenceModel {
public:
    std::vector<ReferenceRow> rows;
    std::vector<Entry> entries;
    unsigned insertionRow = Alignment::kAppend;

    // Copies the row's entries in their stored order, which is ascending start.
    std::vector<Entry> entriesOf(unsigned row) const
    {
        std::vector<Entry> own;
        for (Entry const& entry : entries)
            if (entry.row == row)
                own.push_back(entry);
        return own;
    }

    // Replaces the entries of row by own, merging overlaps, then restores the order.
    void setEntriesOf(unsigned row, std::vector<Entry> own)
    {
        // The row's old entries go first, so own replaces them and is not merged with them.
        entries.erase(std::remove_if(entries.begin(), entries.end(), [row](Entry const& e) { return e.row == row; }),
                      entries.end());
        std::sort(own.begin(), own.end(), [](Entry const& a, Entry const& b) { return a.start < b.start; });
        std::vector<Entry> merged;
        for (Entry entry : own) {
            if (entry.length == 0)
                continue;
            entry.row = row;
            // Only a true overlap merges. (r,2,3) and (r,4,3) become (r,2,5), while (r,2,2) and
            // (r,4,1) only touch and stay apart.
            if (!merged.empty() && entry.start < merged.back().start + merged.back().length)
                merged.back().length = std::max(merged.back().start + merged.back().length, entry.start + entry.length) -
                                       merged.back().start;
            else
                merged.push_back(entry);
        }
        // The merged entries sit at the end, so a full re-sort restores the row-then-start order.
        entries.insert(entries.end(), merged.begin(), merged.end());
        std::sort(entries.begin(), entries.end(),
                  [](Entry const& a, Entry const& b) { return a.row != b.row ? a.row < b.row : a.start < b.start; });
    }

    // Adds a selected column range to a row. A missing row or a zero length changes nothing.
    void add(unsigned start, unsigned length, unsigned row)
    {
        if (row >= rows.size() || length == 0)
            return;
        std::vector<Entry> own = entriesOf(row);
        Entry added(row, start, length);
        std::vector<Entry> kept;
        for (Entry const& entry : own) {
            // Each existing entry that overlaps the range is absorbed into it. With (r,2,3)
            // present, adding start 4 length 3 gives one entry (r,2,5).
            if (entry.start < added.start + added.length && added.start < entry.start + entry.length) {
                unsigned const end = std::max(entry.start + entry.length, added.start + added.length);
                added.start = std::min(added.start, entry.start);
                added.length = end - added.start;
            } else {
                kept.push_back(entry);
            }
        }
        kept.push_back(added);
        setEntriesOf(row, kept);
    }

    // Removes a column range from a row's entries, splitting any entry that straddles it.
    void remove(unsigned start, unsigned length, unsigned row)
    {
        if (row >= rows.size())
            return;
        std::vector<Entry> pieces;
        for (Entry const& entry : entriesOf(row)) {
            unsigned const end = entry.start + entry.length;
            // A zero length removes nothing, and entries wholly outside the range stay intact.
            if (length == 0 || end <= start || entry.start >= start + length) {
                pieces.push_back(entry);
                continue;
            }
            // For an entry 1 length 6 and a removal at 3 length 2, this keeps (r,1,2) and the next
            // step keeps (r,5,2).
            if (entry.start < start)
                pieces.push_back(Entry(row, entry.start, start - entry.start));
            if (end > start + length)
                pieces.push_back(Entry(row, start + length, end - start - length));
        }
        setEntriesOf(row, pieces);
    }

    // Keeps the row's entries in step with removing count columns at column. An entry wholly
    // inside the removed columns disappears.
    void adjustForDeletion(unsigned column, unsigned count, unsigned row)
    {
        std::vector<Entry> own;
        for (Entry entry : entriesOf(row)) {
            // Cells inside the deletion go, cells past it move left by count; what is left stays
            // contiguous.
            unsigned kept = 0, first = 0;
            // With the entry (r,2,5) and the columns 3..4 removed, cells 2, 5 and 6 survive as 2,
            // 3 and 4, giving (r,2,3).
            for (unsigned cell = entry.start; cell < entry.start + entry.length; ++cell) {
                if (cell >= column && cell < column + count)
                    continue;
                unsigned const moved = cell >= column + count ? cell - count : cell;
                if (kept++ == 0)
                    first = moved;
            }
            if (kept > 0)
                own.push_back(Entry(row, first, kept));
        }
        setEntriesOf(row, own);
    }

    // Entries starting right of column shift by count. An entry covering column, including one
    // starting exactly there, grows by count. An entry ending at column stays as it was. So
    // (r,3,2) with 2 columns inserted at 3 becomes (r,3,4).
    void adjustForInsertion(unsigned column, unsigned count, unsigned row)
    {
        std::vector<Entry> own = entriesOf(row);
        for (Entry& entry : own) {
            if (entry.start > column)
                entry.start += count;
            else if (column < entry.start + entry.length)
                entry.length += count;
        }
        setEntriesOf(row, own);
    }

    // Drops the row's entries and moves later rows' entries up by one. The insertion row is then
    // clamped to the new row count.
    void eraseRow(unsigned row)
    {
        rows.erase(rows.begin() + row);
        std::vector<Entry> renumbered;
        for (Entry entry : entries) {
            if (entry.row == row)
                continue;
            if (entry.row > row)
                --entry.row;
            renumbered.push_back(entry);
        }
        entries = renumbered;
        clampInsertionRow();
    }

    // Later rows' entries shift down first, so the own entries set at row do not merge with the
    // entries of the row that was there.
    void insertRow(unsigned row, ReferenceRow const& inserted, std::vector<Entry> const& own)
    {
        rows.insert(rows.begin() + row, inserted);
        for (Entry& entry : entries)
            if (entry.row >= row)
                ++entry.row;
        setEntriesOf(row, own);
    }

    // kAppend is never clamped; any other value is kept at or below the row count.
    void clampInsertionRow()
    {
        if (insertionRow != Alignment::kAppend && insertionRow > rows.size())
            insertionRow = static_cast<unsigned>(rows.size());
    }

    // Returns -1 when no row has the name. check compares this with getIndexForDescriptor for
    // every sequence ever created, so a cut sequence must be reported missing too.
    int find(std::string const& name) const
    {
        for (std::size_t row = 0; row < rows.size(); ++row)
            if (rows[row].name == name)
                return static_cast<int>(row);
        return -1;
    }

    // Each entry as a residue range; empty ones dropped, overlapping ones merged.
    std::string projection(unsigned row) const
    {
        std::vector<Entry> ranges;
        for (Entry const& entry : entriesOf(row)) {
            unsigned const first = rows[row].indexOfColumn(entry.start);
            unsigned const end = rows[row].indexOfColumn(std::size_t(entry.start) + entry.length);
            if (first >= end)
                continue;
            if (!ranges.empty() && first < ranges.back().start + ranges.back().length)
                ranges.back().length = std::max(ranges.back().start + ranges.back().length, end) - ranges.back().start;
            else
                ranges.push_back(Entry(0, first, end - first));
        }
        std::ostringstream out;
        for (std::size_t i = 0; i < ranges.size(); ++i)
            out << (i ? " " : "") << '(' << ranges[i].row << ',' << ranges[i].start << ',' << ranges[i].length << ')';
        return out.str();
    }

    // Writes the same layout as modelState, so one string comparison checks texts, row selections,
    // the overall selection and the insertion row at once.
    std::string state() const
    {
        std::ostringstream out;
        for (unsigned row = 0; row < rows.size(); ++row)
            out << rows[row].name << ' ' << rows[row].text << " own " << projection(row) << '\n';
        std::ostringstream selection;
        for (std::size_t i = 0; i < entries.size(); ++i)
            selection << (i ? " " : "") << '(' << entries[i].row << ',' << entries[i].start << ',' << entries[i].length << ')';
        out << "selection " << selection.str() << "\ninsertion row " << insertionRow;
        return out.str();
    }
};

// Renders the alignment in the layout that ReferenceModel::state writes, using the support helpers
// rowTexts and selectionText.
std::string modelState(Alignment const& alignment)
{
    std::ostringstream out;
    std::vector<std::string> const texts = rowTexts(alignment);
    for (unsigned row = 0; row < alignment.size(); ++row)
        out << alignment.getSequence(row)->name << ' ' << texts[row] << " own "
            << selectionText(alignment.getSequence(row)->selection) << '\n';
    out << "selection " << selectionText(alignment.selection) << "\ninsertion row " << alignment.insertionRow;
    return out.str();
}

// Drives the alignment and the reference through the same random edits. tokens_ pairs each edit's
// reference record with the alignment's delta for later undo. created_ keeps every sequence ever
// made, so check can test the index lookup of removed ones too.
class Differential {
public:
    // The seed fixes the whole run, and step logs it, so a failure can be reproduced. The run
    // starts with five unpadded rows.
    explicit Differential(unsigned seed) : random_(seed)
    {
        alignment_ = Alignment::create();
        for (int row = 0; row < 5; ++row)
            insertSequence(static_cast<unsigned>(row), false);
    }

    void step(std::ostringstream& log)
    {
        unsigned const size = static_cast<unsigned>(reference_.rows.size());
        // pick(size + 1) can return size, one past the last row. With no rows it only returns 0.
        unsigned const row = pick(size + (size == 0 ? 0 : 1));   // now and then a missing row
        // 18 operations. Cases 11 and 12 both undo, which makes undo twice as likely as any other
        // edit.
        switch (pick(18)) {
        case 0: {
            unsigned const index = pick(30), count = pick(5);
            log << "insertGap " << index << ' ' << count << ' ' << row;
            // Both sides must report the same count of inserted gaps. The reference reports 0 for
            // a missing row or a zero count.
            EXPECT_EQ(referenceInsertGap(index, count, row), alignment_->insertGap(index, count, row)) << log.str();
            break;
        }
        case 1: {
            unsigned const column = pick(35), count = pick(5);
            log << "insertGapAtColumn " << column << ' ' << count << ' ' << row;
            // The column is first turned into a residue index, and a missing row maps to 0.
            EXPECT_EQ(referenceInsertGap(referenceIndexOfColumn(column, row), count, row),
                      alignment_->insertGapAtColumn(column, count, row))
                << log.str();
            break;
        }
        case 2: {
            unsigned const index = pick(30), count = pick(5);
            log << "removeGap " << index << ' ' << count << ' ' << row;
            EXPECT_EQ(referenceRemoveGap(index, count, row), alignment_->removeGap(index, count, row)) << log.str();
            break;
        }
        case 3: {
            unsigned const column = pick(35), count = pick(5);
            log << "removeGapAtColumn " << column << ' ' << count << ' ' << row;
            EXPECT_EQ(referenceRemoveGap(referenceIndexOfColumn(column, row), count, row),
                      alignment_->removeGapAtColumn(column, count, row))
                << log.str();
            break;
        }
        case 4: {
            unsigned const start = pick(35), length = pick(8);
            log << "cut " << start << ' ' << length << ' ' << row;
            remember(referenceCut(start, length, row), alignment_->cut(start, length, row));
            break;
        }
        case 5: {
            unsigned const column = pick(35);
            // The alphabet lists '-' twice, so gaps come more often. It also holds ' ' and '/',
            // which the reference insert drops.
            std::string const text = randomText("ACGT-- /", pick(5));
            log << "insert " << column << " '" << text << "' " << row;
            remember(referenceInsert(column, text, row), alignment_->insert(column, text, row));
            break;
        }
        case 6: {
            log << "cut row " << row;
            // Cutting a missing row must throw, and no token is recorded.
            if (row >= size) {
                EXPECT_THROW(alignment_->cut(row), std::out_of_range);
                break;
            }
            // The token keeps the row's name, text, entries and index, so undo can rebuild it at
            // its old place.
            ReferenceToken token{ReferenceToken::kRowCut, reference_.rows[row].name, reference_.rows[row].text};
            token.savedEntries = reference_.entriesOf(row);
            token.row = row;
            reference_.eraseRow(row);
            remember(token, alignment_->cut(row));
            break;
        }
        case 7: {
            // to can equal size, a missing target, which must throw like a missing source.
            unsigned const to = pick(size + 1);
            log << "move " << row << ' ' << to;
            if (row >= size || to >= size) {
                EXPECT_THROW(alignment_->move(row, to), std::out_of_range);
                break;
            }
            // Moving a row onto itself is expected to give a kNoOp delta.
            ReferenceToken token{row == to ? ReferenceToken::kNoOp : ReferenceToken::kMove, reference_.rows[row].name};
            token.row = row;
            referenceMove(row, to);
            remember(token, alignment_->move(row, to));
            break;
        }
        case 8: {
            bool const pad = pick(2) == 1;
            log << "insertSequence " << row << ' ' << pad;
            insertSequence(row, pad);
            break;
        }
        case 9: {
            unsigned const start = pick(25), length = pick(7);
            log << "addSelection " << start << ' ' << length << ' ' << row;
            // The reference changes first; the alignment call returns nothing to compare, so check
            // does the comparison.
            reference_.add(start, length, row);
            alignment_->addSelection(start, length, row, true, kNoSource);
            break;
        }
        case 10: {
            unsigned const start = pick(25), length = pick(7);
            log << "removeSelection " << start << ' ' << length << ' ' << row;
            reference_.remove(start, length, row);
            alignment_->removeSelection(start, length, row, true, kNoSource);
            break;
        }
        case 11:
        case 12:
            undoOne(log);
            break;
        case 13:
            cutRows(log);
            break;
        case 14: {
            log << "syncLengths";
            std::size_t width = 0;
            // syncLengths is expected to pad every row with gaps to the longest text.
            for (ReferenceRow const& existing : reference_.rows)
                width = std::max(width, existing.text.size());
            for (ReferenceRow& existing : reference_.rows)
                existing.text.resize(width, '-');
            alignment_->syncLengths();
            break;
        }
        case 15:
            log << "removeTrailingGaps";
            // Rows longer than the last residue column of any row are trimmed; shorter rows keep
            // their length.
            evenReferenceLengths(false);
            alignment_->layout.removeTrailingGaps();
            break;
        case 16:
            log << "evenLengths";
            // The same trim, and shorter rows are also padded up to that width.
            evenReferenceLengths(true);
            alignment_->evenLengths();
            break;
        case 17: {
            unsigned const start = pick(35), length = pick(8);
            std::string const text = randomText("ACGT-- /", pick(5));
            log << "replace " << start << ' ' << length << " '" << text << "' " << row;
            remember(referenceReplace(start, length, text, row), alignment_->replace(start, length, text, row));
            break;
        }
        }
    }

    // ASSERT stops at the first mismatch, so the log names the step that diverged.
    void check(std::ostringstream const& log)
    {
        ASSERT_EQ(reference_.state(), modelState(*alignment_)) << log.str();
        for (boost::shared_ptr<Marl::Sequence> const& sequence : created_)
            ASSERT_EQ(reference_.find(sequence->name), alignment_->getIndexForDescriptor(sequence->getDescriptor()))
                << log.str() << ' ' << sequence->name;
    }

private:
    // A uniform value in [0, bound), and 0 when bound is 0, so callers need no empty check.
    unsigned pick(unsigned bound) { return bound == 0 ? 0 : std::uniform_int_distribution<unsigned>(0, bound - 1)(random_); }

    std::string randomText(char const* alphabet, unsigned length)
    {
        std::string text;
        std::string const letters(alphabet);
        for (unsigned i = 0; i < length; ++i)
            text += letters[pick(static_cast<unsigned>(letters.size()))];
        return text;
    }

    // Cuts every row back to the largest end of last residue; with padShorter, the shorter rows
    // are padded to it too.
    void evenReferenceLengths(bool padShorter)
    {
        // end is one past the last residue over all rows; an all-gap row counts as 0. For "AC--"
        // and "A---G-", end is 5: the second row is cut to 5, and the first row grows to 5 only
        // with padShorter.
        std::size_t end = 0;
        for (ReferenceRow const& existing : reference_.rows) {
            std::size_t const last = existing.text.find_last_not_of('-');
            end = std::max(end, last == std::string::npos ? 0 : last + 1);
        }
        for (ReferenceRow& existing : reference_.rows)
            if (existing.text.size() > end || padShorter)
                existing.text.resize(end, '-');
    }

    // Inserts a fresh sequence into both models, or now and then gives the alignment a sequence it
    // already holds.
    void insertSequence(unsigned row, bool pad)
    {
        unsigned const size = static_cast<unsigned>(reference_.rows.size());
        if (size > 0 && pick(8) == 0) {   // a member again: ignored
            // The reference stays as it was, since the alignment is expected to leave the row list
            // unchanged.
            alignment_->insertSequence(alignment_->getSequence(pick(size)), row, pad);
            return;
        }
        // Between 1 and 12 residues, without gaps.
        std::string const residues = randomText("ACGTRYKM", 1 + pick(12));
        boost::shared_ptr<Marl::NASequence> const sequence = Marl::NASequence::create(residues);
        // The names s0, s1, … are unique, so find and undo can track a row by name across moves
        // and cuts.
        sequence->setName("s" + std::to_string(nextName_++));
        created_.push_back(sequence);
        ReferenceRow added{sequence->name, residues};
        if (pad) {
            std::size_t width = 0;
            for (ReferenceRow const& existing : reference_.rows)
                width = std::max(width, existing.text.size());
            if (width > added.text.size())
                added.text.append(width - added.text.size(), '-');
        }
        // A row past the end appends.
        unsigned const at = std::min(row, size);
        reference_.insertRow(at, added, std::vector<Entry>());
        // The reference expects an insertion row at or after the new row to end up just after it.
        // For example, insertion row 3 with an insert at 1 becomes 2.
        if (reference_.insertionRow != Alignment::kAppend && reference_.insertionRow >= at)
            reference_.insertionRow = at + 1;
        alignment_->insertSequence(sequence, row, pad);
    }

    // The residue a column names in a row, as calcIndexAlign gives it; 0 for a missing row.
    unsigned referenceIndexOfColumn(unsigned column, unsigned row) const
    {
        return row < reference_.rows.size() ? reference_.rows[row].indexOfColumn(column) : 0;
    }

    // The gap goes directly before residue index, or at the end of the text when index is past the
    // last residue. For "AC-G", index 2 and count 2 give "AC---G".
    unsigned referenceInsertGap(unsigned index, unsigned count, unsigned row)
    {
        if (row >= reference_.rows.size() || count == 0)
            return 0;
        ReferenceRow& target = reference_.rows[row];
        unsigned const column = target.columnOfResidue(index);
        target.text.insert(column, count, '-');
        reference_.adjustForInsertion(column, count, row);
        return count;
    }

    // Only the gap run directly left of the residue counts, and at most count gaps are taken from
    // its right end. For "A---C", index 1 and count 2 give "A-C" and return 2. A residue right
    // after another residue, or at column 0, gives 0.
    unsigned referenceRemoveGap(unsigned index, unsigned count, unsigned row)
    {
        if (row >= reference_.rows.size())
            return 0;
        ReferenceRow& target = reference_.rows[row];
        unsigned const column = target.columnOfResidue(index);
        unsigned run = 0;
        while (run < column && target.text[column - run - 1] == '-')
            ++run;
        unsigned const removed = std::min(run, count);
        if (removed == 0)
            return 0;
        target.text.erase(column - removed, removed);
        reference_.adjustForDeletion(column - removed, removed, row);
        return removed;
    }

    // Snapshots the row's text and entries before an in-row edit.
    ReferenceToken columnToken(unsigned row)
    {
        ReferenceToken token{ReferenceToken::kColumns, reference_.rows[row].name, reference_.rows[row].text};
        token.savedEntries = reference_.entriesOf(row);
        return token;
    }

    ReferenceToken referenceCut(unsigned start, unsigned length, unsigned row)
    {
        if (row >= reference_.rows.size())
            return ReferenceToken{ReferenceToken::kNoOp};
        ReferenceRow& target = reference_.rows[row];
        // The cut stops at the end of the text. For a 6-character row, start 4 and length 8 remove
        // columns 4..5. A start at or past the end changes nothing.
        unsigned const end = std::min<unsigned>(start + length, static_cast<unsigned>(target.text.size()));
        if (start >= end)
            return ReferenceToken{ReferenceToken::kNoOp};
        // The snapshot is taken before the erase; the residue count is taken after it.
        ReferenceToken token = columnToken(row);
        target.text.erase(start, end - start);
        token.postEditResidues = target.residues();
        reference_.adjustForDeletion(start, end - start, row);
        return token;
    }

    // ' ' and '/' are dropped, while '-' stays as a gap column. Text with nothing left is a no-op,
    // and a column past the end appends.
    ReferenceToken referenceInsert(unsigned column, std::string const& text, unsigned row)
    {
        std::string columns;
        for (char c : text)
            if (c != ' ' && c != '/')
                columns += c;
        if (row >= reference_.rows.size() || columns.empty())
            return ReferenceToken{ReferenceToken::kNoOp};
        ReferenceRow& target = reference_.rows[row];
        column = std::min<unsigned>(column, static_cast<unsigned>(target.text.size()));
        ReferenceToken token = columnToken(row);
        target.text.insert(column, columns);
        token.postEditResidues = target.residues();
        reference_.adjustForInsertion(column, static_cast<unsigned>(columns.size()), row);
        return token;
    }

    // A cut followed by an insertion at the cut's start, as one token.
    ReferenceToken referenceReplace(unsigned start, unsigned length, std::string const& text, unsigned row)
    {
        if (row >= reference_.rows.size())
            return ReferenceToken{ReferenceToken::kNoOp};
        ReferenceToken token = columnToken(row);
        bool const cut = referenceCut(start, length, row).kind != ReferenceToken::kNoOp;
        bool const inserted = referenceInsert(start, text, row).kind != ReferenceToken::kNoOp;
        if (!cut && !inserted)
            return ReferenceToken{ReferenceToken::kNoOp};
        token.postEditResidues = reference_.rows[row].residues();
        return token;
    }

    // to counts rows after the removal. With rows a b c d, moving 0 to 2 gives b c a d, and the
    // row's entries travel with it.
    void referenceMove(unsigned from, unsigned to)
    {
        if (from == to)
            return;
        ReferenceRow const moved = reference_.rows[from];
        std::vector<Entry> const own = reference_.entriesOf(from);
        reference_.eraseRow(from);
        reference_.insertRow(to, moved, own);
    }

    // A few rows, some twice, some missing, in any order.
    void cutRows(std::ostringstream& log)
    {
        unsigned const size = static_cast<unsigned>(reference_.rows.size());
        std::vector<unsigned> rows(pick(5));
        log << "cut rows";
        for (unsigned& row : rows) {
            row = pick(size + 2);
            log << ' ' << row;
        }
        std::vector<unsigned> removed;
        for (unsigned row = 0; row < size; ++row)
            if (std::find(rows.begin(), rows.end(), row) != rows.end())
                removed.push_back(row);
        ReferenceToken token{removed.empty() ? ReferenceToken::kNoOp : ReferenceToken::kRowsCut};
        for (unsigned const row : removed) {
            token.cutRows.push_back(ReferenceToken{ReferenceToken::kRowCut, reference_.rows[row].name, reference_.rows[row].text});
            token.cutRows.back().savedEntries = reference_.entriesOf(row);
            token.cutRows.back().row = row;
        }
        // Rows are erased from the highest index down, so the indices still to be erased stay
        // valid.
        for (auto row = removed.rbegin(); row != removed.rend(); ++row)
            reference_.eraseRow(*row);
        remember(token, alignment_->cut(rows));
    }

    // The alignment must always return a delta. That delta is kNoOp exactly when the reference saw
    // no change. A null delta ends only this call, so no token is recorded.
    void remember(ReferenceToken token, boost::shared_ptr<Alignment::Delta> const& delta)
    {
        ASSERT_NE(nullptr, delta);
        EXPECT_EQ(token.kind == ReferenceToken::kNoOp, delta->getKind() == Alignment::Delta::kNoOp);
        token.delta = delta;
        tokens_.push_back(token);
    }

    // Undoes the latest token, or now and then an older one, which may no longer apply.
    void undoOne(std::ostringstream& log)
    {
        if (tokens_.empty())
            return;
        // One time in four, a random older token is chosen instead of the latest.
        std::size_t const index = pick(4) == 0 ? pick(static_cast<unsigned>(tokens_.size())) : tokens_.size() - 1;
        ReferenceToken const token = tokens_[index];
        // The token leaves the list whether or not its undo applies.
        tokens_.erase(tokens_.begin() + static_cast<std::ptrdiff_t>(index));
        log << "undo token " << index << " kind " << token.kind;
        int const found = reference_.find(token.name);
        bool applies = true;
        switch (token.kind) {
        case ReferenceToken::kNoOp:
            break;
        case ReferenceToken::kColumns:
            // Undo is expected only while the named row exists and still has the residue count
            // left by the edit.
            applies = found >= 0 && reference_.rows[found].residues() == token.postEditResidues;
            if (applies) {
                reference_.rows[found].text = token.savedText;
                reference_.setEntriesOf(static_cast<unsigned>(found), token.savedEntries);
            }
            break;
        case ReferenceToken::kRowCut:
            // A cut row can come back only while no row has its name.
            applies = found < 0;
            if (applies)
                reference_.insertRow(std::min<unsigned>(token.row, static_cast<unsigned>(reference_.rows.size())),
                                     ReferenceRow{token.name, token.savedText}, token.savedEntries);
            break;
        case ReferenceToken::kRowsCut:
            // All rows or none: each restored row goes back in ascending order of its old index,
            // clamped to the row count.
            applies = std::none_of(token.cutRows.begin(), token.cutRows.end(),
                                   [this](ReferenceToken const& cut) { return reference_.find(cut.name) >= 0; });
            for (ReferenceToken const& cut : applies ? token.cutRows : std::vector<ReferenceToken>())
                reference_.insertRow(std::min<unsigned>(cut.row, static_cast<unsigned>(reference_.rows.size())),
                                     ReferenceRow{cut.name, cut.savedText}, cut.savedEntries);
            break;
        case ReferenceToken::kMove:
            // found >= 0 means at least one row exists, so size - 1 cannot wrap below zero.
            applies = found >= 0;
            if (applies)
                referenceMove(static_cast<unsigned>(found),
                              std::min<unsigned>(token.row, static_cast<unsigned>(reference_.rows.size()) - 1));
            break;
        }
        // An undo that no longer applies must throw invalid_argument and leave both models as they
        // were.
        if (!applies) {
            EXPECT_THROW(alignment_->undo(*token.delta), std::invalid_argument) << log.str();
            return;
        }
        // Keeps the reference's insertion row within the row count before the alignment is
        // compared again.
        reference_.clampInsertionRow();
        alignment_->undo(*token.delta);
        alignment_->undo(*token.delta);   // a second undo does nothing
    }

    std::mt19937 random_;
    boost::shared_ptr<Alignment> alignment_;
    ReferenceModel reference_;
    std::vector<ReferenceToken> tokens_;
    std::vector<boost::shared_ptr<Marl::Sequence> > created_;
    unsigned nextName_ = 0;
};

TEST(AlignmentDifferential, RandomEditsMatchThePlainReference)
{
    // Four seeds of 800 steps each, with both models compared after every step.
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        Differential differential(seed);
        for (int step = 0; step < 800; ++step) {
            std::ostringstream log;
            log << "seed " << seed << " step " << step << ": ";
            differential.step(log);
            differential.check(log);
            // The first failure ends the whole test, so the log names the earliest step that
            // diverged.
            if (testing::Test::HasFatalFailure() || testing::Test::HasNonfatalFailure())
                return;
        }
    }
}

} // namespace
} // namespace marltest
