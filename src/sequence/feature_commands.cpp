// SPDX-License-Identifier: BSD-3-Clause
#include <marl/sequence/feature_commands.h>

#include <marl/model/sequence.h>

#include "sequence/sequence_command_steps.h"

namespace Marl {
namespace Cmd {

using detail::executeOnSequence;
using detail::restoreFeatureTable;
using detail::undoOnSequence;

// Every undo puts back the table that execute found, objects and order alike.

// AddFeature

AddFeature::AddFeature(unsigned target, boost::shared_ptr<Feature> const& added)
    : feature(added), descriptor(target), executed(false)
{
}

const char* AddFeature::getName() const { return "Add Feature"; }
bool AddFeature::canUndo() const { return executed; }
bool AddFeature::canExecute() const { return !executed; }
// The clone gets the same feature pointer, not a copy of the feature, and starts out unexecuted,
// so its own execute saves the table again.
Command* AddFeature::clone() const { return new AddFeature(descriptor, feature); }

bool AddFeature::execute()
{
    return executeOnSequence(descriptor, executed, [this](Sequence& sequence) {
        // A null feature is turned down before the table is saved, so savedFeatures and the
        // sequence stay as they were.
        if (feature == nullptr)
            return false;
        savedFeatures = sequence.features();
        sequence.addFeature(feature, true);
        // The notice goes out only after the feature is in the table, so listeners that read the
        // features see it.
        sequence.sequenceChanged.notify(sequence);
        return true;
    });
}

bool AddFeature::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        // A null feature is turned down here too, so a command built with no feature never touches
        // the table on undo.
        if (feature == nullptr)
            return false;
        restoreFeatureTable(sequence, savedFeatures);
        sequence.sequenceChanged.notify(sequence);
        return true;
    });
}

// RemoveFeature

RemoveFeature::RemoveFeature(unsigned target, boost::shared_ptr<Feature> const& removed)
    : feature(removed), descriptor(target), executed(false)
{
}

const char* RemoveFeature::getName() const { return "Remove Feature"; }
bool RemoveFeature::canUndo() const { return executed; }
bool RemoveFeature::canExecute() const { return !executed; }
Command* RemoveFeature::clone() const { return new RemoveFeature(descriptor, feature); }

bool RemoveFeature::execute()
{
    return executeOnSequence(descriptor, executed, [this](Sequence& sequence) {
        // The table is copied before the removal, because once removeFeature succeeds this copy is
        // the only record of where the feature stood.
        std::vector<boost::shared_ptr<Feature> > table = sequence.features();
        // When the feature is null or removeFeature reports failure, false comes back and
        // savedFeatures keeps its earlier contents.
        if (feature == nullptr || !sequence.removeFeature(feature))
            return false;
        // Swapping hands the copy over without copying it a second time; the old contents of
        // savedFeatures go into the local vector and are dropped with it.
        savedFeatures.swap(table);
        return true;
    });
}

bool RemoveFeature::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        if (feature == nullptr)
            return false;
        restoreFeatureTable(sequence, savedFeatures);
        return true;
    });
}

// RemoveFeatures

RemoveFeatures::RemoveFeatures(unsigned target, std::vector<boost::shared_ptr<Feature> > const& listed)
    : features(listed), descriptor(target), executed(false)
{
}

const char* RemoveFeatures::getName() const { return "Remove Features"; }
bool RemoveFeatures::canUndo() const { return executed; }
bool RemoveFeatures::canExecute() const { return !executed; }
Command* RemoveFeatures::clone() const { return new RemoveFeatures(descriptor, features); }

bool RemoveFeatures::execute()
{
    return executeOnSequence(descriptor, executed, [this](Sequence& sequence) {
        std::vector<boost::shared_ptr<Feature> > table = sequence.features();
        bool removedAny = false;
        for (boost::shared_ptr<Feature> const& feature : features)
            removedAny = sequence.removeFeature(feature) || removedAny;
        // If no listed feature was removed, savedFeatures is left untouched and the false result
        // reports that nothing changed.
        if (removedAny)
            savedFeatures.swap(table);
        return removedAny;
    });
}

bool RemoveFeatures::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        // No null check here. A null entry in features only fails its own removal in execute.
        restoreFeatureTable(sequence, savedFeatures);
        return true;
    });
}

// ChangeFeature

ChangeFeature::ChangeFeature(unsigned target, boost::shared_ptr<Feature> const& changed,
                             boost::shared_ptr<Feature> const& newContents)
    : feature(changed), replacement(newContents), descriptor(target), executed(false)
{
}

const char* ChangeFeature::getName() const { return "Change Feature"; }
bool ChangeFeature::canUndo() const { return executed; }
bool ChangeFeature::canExecute() const { return !executed; }
Command* ChangeFeature::clone() const { return new ChangeFeature(descriptor, feature, replacement); }

bool ChangeFeature::execute()
{
    return executeOnSequence(descriptor, executed, [this](Sequence& sequence) {
        if (feature == nullptr || replacement == nullptr)
            return false;
        // The table is saved before the swap and the sort, so undo can put back the order as it
        // stood.
        savedFeatures = sequence.features();
        // The ids stay with their objects; only the contents move.
        feature->swap(*replacement, false);
        // The table follows the feature's new location.
        sequence.sortFeatures();
        sequence.featureChanged.notify(sequence, feature);
        return true;
    });
}

bool ChangeFeature::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        if (feature == nullptr || replacement == nullptr)
            return false;
        // A second exchange moves the old contents back into feature and the new ones back into
        // replacement, so a redo can swap them forward again.
        feature->swap(*replacement, false);
        // A sort could not tell the features of equal place apart as they stood.
        restoreFeatureTable(sequence, savedFeatures);
        sequence.featureChanged.notify(sequence, feature);
        return true;
    });
}

// JoinFeatures

JoinFeatures::JoinFeatures(unsigned target, std::vector<boost::shared_ptr<Feature> > const& joinedInOrder)
    : features(joinedInOrder), descriptor(target), executed(false)
{
}

const char* JoinFeatures::getName() const { return "Join Features"; }
bool JoinFeatures::canUndo() const { return executed; }
bool JoinFeatures::canExecute() const { return !executed; }
Command* JoinFeatures::clone() const { return new JoinFeatures(descriptor, features); }

bool JoinFeatures::execute()
{
    return executeOnSequence(descriptor, executed, [this](Sequence& sequence) {
        if (features.size() < 2)
            return false;
        // A redo puts back the feature of the first execute, so later commands naming it still work.
        if (joined == nullptr) {
            // The features are folded from left to right: for A, B, C the result is join(join(A,
            // B), C), so the constructor's order decides the outcome.
            boost::shared_ptr<Feature> join = features.front();
            for (std::size_t i = 1; i < features.size(); ++i)
                join = Feature::join(join, features[i]);
            // Only null features: nothing to put in their place, and undo would have nothing to take out.
            if (join == nullptr)
                return false;
            joined = join;
        }
        savedFeatures = sequence.features();
        // Every listed feature leaves the table before the joined one is added, so the table never
        // holds both the parts and their join.
        sequence.removeFeatures(features);
        sequence.addFeature(joined, true);
        return true;
    });
}

bool JoinFeatures::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        // joined stays set after undo, so a redo adds the same object instead of joining again.
        if (joined == nullptr || features.empty())
            return false;
        restoreFeatureTable(sequence, savedFeatures);
        return true;
    });
}

// SplitFeature

SplitFeature::SplitFeature(unsigned target, boost::shared_ptr<Feature> const& split)
    : feature(split), descriptor(target), executed(false)
{
}

const char* SplitFeature::getName() const { return "Split Feature"; }
bool SplitFeature::canUndo() const { return executed; }
bool SplitFeature::canExecute() const { return !executed; }
Command* SplitFeature::clone() const { return new SplitFeature(descriptor, feature); }

bool SplitFeature::execute()
{
    return executeOnSequence(descriptor, executed, [this](Sequence& sequence) {
        if (feature == nullptr || !sequence.hasFeature(feature))
            return false;
        // A redo puts back the parts of the first execute, so later commands naming them still work.
        if (parts.empty()) {
            // Without parts undo could not tell what to take out, and the feature would be lost.
            std::vector<boost::shared_ptr<Feature> > split = Feature::split(feature);
            if (split.empty())
                return false;
            parts.swap(split);
        }
        savedFeatures = sequence.features();
        // The original leaves first and the parts go in after it. sortFeatures then gives the
        // parts their places among the other features.
        sequence.removeFeature(feature);
        sequence.addFeatures(parts, true);
        sequence.sortFeatures();
        return true;
    });
}

bool SplitFeature::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        // parts stays filled after undo, which lets a redo reuse the same objects.
        if (parts.empty() || feature == nullptr)
            return false;
        restoreFeatureTable(sequence, savedFeatures);
        return true;
    });
}

} // namespace Cmd
} // namespace Marl
