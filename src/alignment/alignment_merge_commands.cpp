// SPDX-License-Identifier: BSD-3-Clause
#include <marl/alignment/alignment_merge_commands.h>

#include <marl/util/compare_no_case.h>

#include "alignment/molecule_compatibility.h"
#include "alignment/residue_match.h"
#include "command/alignment_command_steps.h"
#include "gaps/gap_runs.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace Marl {
namespace Cmd {

using detail::executeOnAlignment;
using detail::mix;
using detail::moleculesCompatible;
using detail::residueHash;
using detail::sameResiduesIgnoringCase;
using detail::undoOnAlignment;

namespace {

// A hash of a definition line and a residue count that ignores case: bit 5 folds as in
// residueHash, and the full comparison that follows every hash match tells other bytes apart.
std::uint64_t deflineHash(std::string const& defline, std::size_t residueCount)
{
    std::uint64_t hash = mix(0x243f6a8885a308d3ull, residueCount);
    for (char c : defline)
        hash = mix(hash, static_cast<unsigned char>(c) | 0x20u);
    return hash;
}

// The source's rows that take part (those not excluded), found by a hash of definition
// line and residues instead of a scan of every source row. Rows are keyed by definition line
// and residue count; only where several source rows share a key are their residues hashed too,
// so the usual lookup costs one comparison of the residues.
class SourceRows {
public:
    explicit SourceRows(Alignment const& source) : source_(source)
    {
        for (unsigned row = 0; row < source.size(); ++row) {
            Sequence const& sequence = source.sequenceAt(row);
            if (!sequence.excluded)
                rows_.push_back(Entry{deflineHash(sequence.getDefline(), sequence.size()), row, 0, false});
        }
        std::sort(rows_.begin(), rows_.end(),
                  [](Entry const& a, Entry const& b) { return a.key != b.key ? a.key < b.key : a.row < b.row; });
    }

    // The first source row holding the same sequence, or -1. Rows sharing the hashes are tried
    // in row order, so the first that truly matches wins.
    long long firstMatch(Sequence const& sequence)
    {
        std::string const defline = sequence.getDefline();
        std::uint64_t const key = deflineHash(defline, sequence.size());
        auto candidate = std::lower_bound(rows_.begin(), rows_.end(), key,
                                          [](Entry const& entry, std::uint64_t value) { return entry.key < value; });
        auto const end = std::find_if(candidate, rows_.end(), [key](Entry const& entry) { return entry.key != key; });
        bool const several = end - candidate > 1;
        std::uint64_t const residues = several ? residueHash(sequence) : 0;
        for (; candidate != end; ++candidate) {
            Sequence const& other = source_.sequenceAt(candidate->row);
            if (several && !candidate->residuesHashed) {
                candidate->residues = residueHash(other);
                candidate->residuesHashed = true;
            }
            if ((!several || candidate->residues == residues) &&
                Brisk::CompareNoCase(defline, other.getDefline(), std::string::npos) == 0 &&
                sameResiduesIgnoringCase(sequence, other))
                return candidate->row;
        }
        return -1;
    }

private:
    struct Entry {
        std::uint64_t key;
        unsigned row;
        std::uint64_t residues;
        bool residuesHashed;
    };
    Alignment const& source_;
    std::vector<Entry> rows_;
};

} // namespace

// AlignAddAlignment

AlignAddAlignment::AlignAddAlignment(unsigned target, boost::shared_ptr<Alignment> const& from, int row,
                                     bool replaceLone)
    : source(from), firstInsertedRow(0), position(row), descriptor(target), executed(false),
      replaceLoneSequence(replaceLone)
{
}

const char* AlignAddAlignment::getName() const { return "Add Alignment"; }
int AlignAddAlignment::getUpdateHint() const { return 2; }
bool AlignAddAlignment::canUndo() const { return executed; }
bool AlignAddAlignment::canExecute() const { return !executed; }

Command* AlignAddAlignment::clone() const
{
    return new AlignAddAlignment(descriptor, source, position, replaceLoneSequence);
}

bool AlignAddAlignment::execute()
{
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment>& target) {
        Alignment& alignment = *target;
        if (source == nullptr || !moleculesCompatible(source->getMolecule(), alignment.getMolecule()))
            return false;
        removedLoneRow.reset();
        savedLayout = alignment.layout;
        savedFixedBlocks = alignment.fixedBlocks;
        if (replaceLoneSequence && alignment.size() == 1)
            removedLoneRow = alignment.cut(0);
        unsigned const rows = alignment.size();
        long long row = position < 0 ? rows : position;
        // The block goes above a trailing consensus row.
        if (row != 0 && row == rows && alignment.getSequence(rows - 1)->isConsensus())
            --row;
        firstInsertedRow = static_cast<unsigned>(std::min<long long>(row, rows));
        if (insertedSequences.empty()) {
            // The source may be the target itself, so the copies are counted by what was added.
            alignment.insert(*source, firstInsertedRow);
            unsigned const copies = alignment.size() - rows;
            for (unsigned copy = firstInsertedRow; copy < firstInsertedRow + copies; ++copy) {
                insertedSequences.push_back(alignment.getSequence(copy));
                insertedSegments.push_back(detail::segmentOf(alignment, copy));
            }
        } else {
            reinsertCopies(alignment, firstInsertedRow);
        }
        alignment.syncLengths();
        alignment.alignmentChanged.notify(alignment);
        return true;
    });
}

void AlignAddAlignment::reinsertCopies(Alignment& alignment, unsigned row) const
{
    for (std::size_t i = 0; i < insertedSequences.size(); ++i)
        alignment.insertSequence(insertedSequences[i], row + static_cast<unsigned>(i), false);
    SeqAlign layout(alignment.layout);
    for (std::size_t i = 0; i < insertedSegments.size(); ++i)
        layout[row + static_cast<unsigned>(i)] = insertedSegments[i];
    alignment.assign(layout);
}

bool AlignAddAlignment::undo()
{
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        for (std::size_t i = 0; i < insertedSequences.size(); ++i)
            if (alignment.getSequence(firstInsertedRow + static_cast<unsigned>(i)) != insertedSequences[i])
                return false;
        alignment.erase(firstInsertedRow, static_cast<unsigned>(insertedSequences.size()));
        if (removedLoneRow != nullptr)
            alignment.undo(*removedLoneRow);
        alignment.setFixedBlocks(savedFixedBlocks);
        alignment.assign(savedLayout);
        alignment.alignmentChanged.notify(alignment);
        return true;
    });
}

// AlignApplyAlignment

AlignApplyAlignment::AlignApplyAlignment(unsigned target, boost::shared_ptr<Alignment> const& from)
    : source(from), descriptor(target), executed(false)
{
}

const char* AlignApplyAlignment::getName() const { return "Apply Alignment"; }
bool AlignApplyAlignment::canUndo() const { return executed; }
bool AlignApplyAlignment::canExecute() const { return !executed; }
Command* AlignApplyAlignment::clone() const { return new AlignApplyAlignment(descriptor, source); }

bool AlignApplyAlignment::execute()
{
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment>& target) {
        Alignment& alignment = *target;
        if (source == nullptr)
            return false;
        SourceRows sourceRows(*source);
        savedLayout = alignment.layout;
        overlaidRows.clear();
        // The source rows' gapping is copied segment by segment, not through row texts: a row
        // with no residues and no gaps needs no special case, and a row costs O(1).
        SeqAlign layout(alignment.layout);
        for (unsigned row = 0; row < alignment.size(); ++row) {
            Sequence const& sequence = alignment.sequenceAt(row);
            if (sequence.excluded)
                continue;
            long long const match = sourceRows.firstMatch(sequence);
            if (match < 0)
                continue;
            SeqAlign::Segment const& gapping = detail::segmentOf(*source, static_cast<unsigned>(match));
            // A source row whose layout lags behind its sequence (edited elsewhere) has no
            // gapping that fits.
            if (gapping.getResidueCount() != sequence.size())
                continue;
            layout[row] = gapping;
            overlaidRows.push_back(row);
        }
        alignment.assign(layout);
        alignment.sync();
        alignment.alignmentChanged.notify(alignment);
        return true;
    });
}

bool AlignApplyAlignment::undo()
{
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        if (overlaidRows.empty())
            return false;
        alignment.assign(savedLayout);
        overlaidRows.clear();
        alignment.alignmentChanged.notify(alignment);
        return true;
    });
}

} // namespace Cmd
} // namespace Marl
