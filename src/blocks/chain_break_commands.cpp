// SPDX-License-Identifier: BSD-3-Clause
#include <marl/blocks/chain_break_commands.h>

#include <marl/model/alignment.h>
#include <marl/model/sequence.h>
#include <marl/model/types.h>

#include "command/alignment_command_steps.h"
#include "command/editable_rows.h"
#include "command/selection_restore.h"
#include "sequence/sequence_command_steps.h"

namespace Marl {
namespace Cmd {

using detail::currentSelection;
using detail::executeOnAlignment;
using detail::isEditableSequence;
using detail::restoreFeatureTable;
using detail::restoreSelection;
using detail::undoOnAlignment;

namespace {

typedef boost::shared_ptr<Feature> FeaturePtr;

// The model's identifier of the chain break key.
const unsigned kChainBreakKeyId = 0x11E0000;

// A copy of the break placed at residue index, as one position, still marking the site before
// that residue when the original did.
FeaturePtr copyAt(Feature const& original, unsigned index)
{
    // The copy keeps every field of the original except its location. That location is replaced by
    // a one-position location at the given residue index. Only the first part's between flag is
    // carried over, and it is false when the original location is empty.
    FeaturePtr const copy(original.clone());
    Location location(index, index, std::string());
    Location const& from = original.getLocation();
    location[0].between = !from.empty() && from[0].between;
    copy->setLocation(location);
    return copy;
}

// Copies of the source row's chain breaks for the target row's residues in the same columns.
std::vector<FeaturePtr> copiesForTarget(Alignment const& alignment, Sequence const& source, unsigned sourceRow,
                                        unsigned targetRow)
{
    // Only features stored under this key are visited. The findFeature and nextFeature pair walks
    // them until featuresEnd.
    std::string const key = GetSStringFromId(kChainBreakKeyId);
    SeqAlign::Segment const& sourceSegment = alignment.layout[sourceRow];
    SeqAlign::Segment const& targetSegment = alignment.layout[targetRow];
    std::vector<FeaturePtr> copies;
    for (Sequence::FeatureIterator it = source.findFeature(key); it != source.featuresEnd();
         it = source.nextFeature(it, key)) {
        // The break's start residue is mapped to an alignment column through the source row's
        // layout. That column then identifies the matching residue in the target row.
        unsigned const column = sourceSegment.calcIndexSeq((*it)->getStart());
        // Where the target row has no residue in that column, getResidue gives null and the break
        // is not copied.
        if (alignment.getResidue(targetRow, column) == nullptr)
            continue;
        // A break before the first residue marks nothing.
        unsigned const index = targetSegment.calcIndexAlign(column);
        if (index != 0)
            copies.push_back(copyAt(**it, index));
    }
    // The copies are new objects that are not yet attached to any sequence. execute attaches them.
    return copies;
}

} // namespace

// AlignCopyChainBreaks

AlignCopyChainBreaks::AlignCopyChainBreaks(unsigned target, unsigned source, unsigned receiver)
    : sourceRow(source), targetRow(receiver), descriptor(target), executed(false), copiesMade(false)
{
}

const char* AlignCopyChainBreaks::getName() const { return "Copy Chain Breaks"; }
int AlignCopyChainBreaks::getUpdateHint() const { return 2; }
bool AlignCopyChainBreaks::canUndo() const { return executed; }
bool AlignCopyChainBreaks::canExecute() const { return !executed; }
// The clone starts with copiesMade false and an empty list, so it builds its own copies when it
// first executes.
Command* AlignCopyChainBreaks::clone() const { return new AlignCopyChainBreaks(descriptor, sourceRow, targetRow); }

bool AlignCopyChainBreaks::execute()
{
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment>& alignment) {
        // When a row is out of range, the lambda returns false and executed stays false, so the
        // command can be tried again.
        if (sourceRow >= alignment->size() || targetRow >= alignment->size())
            return false;
        boost::shared_ptr<Sequence> const source = alignment->getSequence(sourceRow);
        boost::shared_ptr<Sequence> const target = alignment->getSequence(targetRow);
        if (!isEditableSequence(source) || !isEditableSequence(target))
            return false;
        // Copies are built only on the first successful execute. A redo after undo then re-adds
        // the same feature objects, and undo removes exactly those objects.
        if (!copiesMade) {
            addedFeatures = copiesForTarget(*alignment, *source, sourceRow, targetRow);
            copiesMade = true;
        }
        if (!addedFeatures.empty())
            target->addFeatures(addedFeatures, true);
        alignment->alignmentChanged.notify(*alignment);
        return true;
    });
}

bool AlignCopyChainBreaks::undo()
{
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        boost::shared_ptr<Sequence> const target = alignment.getSequence(targetRow);
        // When the target row cannot be resolved, undo fails and executed stays true.
        if (target == nullptr)
            return false;
        if (!addedFeatures.empty())
            target->removeFeatures(addedFeatures);
        alignment.alignmentChanged.notify(alignment);
        return true;
    });
}

// AlignDeleteChainBreaks

AlignDeleteChainBreaks::AlignDeleteChainBreaks(unsigned target)
    : savedSelection(currentSelection(target)), descriptor(target), executed(false)
{
}

const char* AlignDeleteChainBreaks::getName() const { return "Delete Chain Breaks"; }
bool AlignDeleteChainBreaks::canUndo() const { return executed; }
bool AlignDeleteChainBreaks::canExecute() const { return !executed; }
Command* AlignDeleteChainBreaks::clone() const { return new AlignDeleteChainBreaks(descriptor); }

bool AlignDeleteChainBreaks::execute()
{
    return executeOnAlignment(descriptor, executed, [this](boost::shared_ptr<Alignment>& alignment) {
        std::string const key = GetSStringFromId(kChainBreakKeyId);
        // The saved tables are cleared first, so executing again after an undo does not keep stale
        // entries.
        savedFeatureTables.clear();
        for (unsigned row = 0; row < alignment->size(); ++row) {
            boost::shared_ptr<AASequence> const sequence =
                boost::dynamic_pointer_cast<AASequence>(alignment->getSequence(row));
            // The cast gives null for sequences that are not AASequence. Only editable sequences
            // whose structureId is 0 are changed.
            if (!isEditableSequence(sequence) || sequence->structureId != 0)
                continue;
            std::vector<FeaturePtr> selected;
            for (Sequence::FeatureIterator it = sequence->findFeature(key); it != sequence->featuresEnd();
                 it = sequence->nextFeature(it, key))
                if (sequence->selection.isSelected((*it)->getStart(), 1, 0))
                    selected.push_back(*it);
            if (selected.empty())
                continue;
            // The whole feature table is saved before removal, and only for rows that actually
            // change. Undo uses the row number to find the sequence again.
            savedFeatureTables.emplace_back(row, sequence->features());
            sequence->removeFeatures(selected);
        }
        alignment->alignmentChanged.notify(*alignment);
        return true;
    });
}

bool AlignDeleteChainBreaks::undo()
{
    return undoOnAlignment(descriptor, executed, [this](Alignment& alignment) {
        for (auto const& saved : savedFeatureTables) {
            boost::shared_ptr<Sequence> const sequence = alignment.getSequence(saved.first);
            if (isEditableSequence(sequence))
                restoreFeatureTable(*sequence, saved.second);
        }
        // The selection goes back to the one captured at construction, after every saved feature
        // table has been restored.
        restoreSelection(alignment, savedSelection);
        savedFeatureTables.clear();
        alignment.alignmentChanged.notify(alignment);
        return true;
    });
}

} // namespace Cmd
} // namespace Marl
