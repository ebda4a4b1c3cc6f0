#include <marl/sequence/feature_commands.h>

#include <marl/model/sequence.h>

#include "sequence/sequence_command_steps.h"

namespace Marl {
namespace Cmd {

using detail::executeOnSequence;
using detail::undoOnSequence;

// AddFeature

AddFeature::AddFeature(unsigned target, boost::shared_ptr<Feature> const& added)
    : feature(added), descriptor(target), executed(false)
{
}

const char* AddFeature::getName() const { return "Add Feature"; }
bool AddFeature::canUndo() const { return executed; }
bool AddFeature::canExecute() const { return !executed; }
Command* AddFeature::clone() const { return new AddFeature(descriptor, feature); }

bool AddFeature::execute()
{
    return executeOnSequence(descriptor, executed, [this](Sequence& sequence) {
        if (feature == nullptr)
            return false;
        sequence.addFeature(feature, true);
        sequence.sequenceChanged.notify(sequence);
        return true;
    });
}

bool AddFeature::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        if (feature == nullptr)
            return false;
        sequence.removeFeature(feature);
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
        return feature != nullptr && sequence.removeFeature(feature);
    });
}

bool RemoveFeature::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        if (feature == nullptr)
            return false;
        sequence.addFeature(feature, true);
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
        // One at a time, so that undo knows which listed features the table really held.
        removed.clear();
        for (boost::shared_ptr<Feature> const& feature : features)
            if (sequence.removeFeature(feature))
                removed.push_back(feature);
        return !removed.empty();
    });
}

bool RemoveFeatures::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        if (removed.empty())
            return false;
        sequence.addFeatures(removed, true);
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

namespace {

// Execute and undo are the same step: the second exchange of contents puts them back. The
// sort follows the feature's new location; the ids stay with their objects.
bool exchangeFeatureContents(Sequence& sequence, boost::shared_ptr<Feature> const& feature,
                             boost::shared_ptr<Feature> const& replacement)
{
    if (feature == nullptr || replacement == nullptr)
        return false;
    feature->swap(*replacement, false);
    sequence.sortFeatures();
    sequence.featureChanged.notify(sequence, feature);
    return true;
}

} // namespace

bool ChangeFeature::execute()
{
    return executeOnSequence(descriptor, executed, [this](Sequence& sequence) {
        return exchangeFeatureContents(sequence, feature, replacement);
    });
}

bool ChangeFeature::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        return exchangeFeatureContents(sequence, feature, replacement);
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
        joined = features.front();
        for (std::size_t i = 1; i < features.size(); ++i)
            joined = Feature::join(joined, features[i]);
        sequence.removeFeatures(features);
        sequence.addFeature(joined, true);
        return true;
    });
}

bool JoinFeatures::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        if (joined == nullptr || features.empty())
            return false;
        sequence.removeFeature(joined);
        sequence.addFeatures(features, true);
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
        if (feature == nullptr)
            return false;
        // Without parts undo could not tell what to take out, and the feature would be lost.
        std::vector<boost::shared_ptr<Feature> > split = Feature::split(feature);
        if (split.empty())
            return false;
        parts.swap(split);
        sequence.removeFeature(feature);
        sequence.addFeatures(parts, true);
        sequence.sortFeatures();
        return true;
    });
}

bool SplitFeature::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        if (parts.empty() || feature == nullptr)
            return false;
        sequence.removeFeatures(parts);
        sequence.addFeature(feature, true);
        sequence.sortFeatures();
        return true;
    });
}

} // namespace Cmd
} // namespace Marl
