// SPDX-License-Identifier: BSD-3-Clause
// Commands that edit the feature table of one sequence record: add a feature, remove one or
// several, change one in place, join several into one and split one into its parts.
//
// Features are shared with the caller and the sequence, never copied. The model computes joins
// and splits; these commands decide which features leave and enter the table and keep what undo
// needs. Only AddFeature (sequenceChanged) and ChangeFeature (featureChanged) notify, in both
// directions.
#ifndef MARL_SEQUENCE_FEATURE_COMMANDS_H
#define MARL_SEQUENCE_FEATURE_COMMANDS_H

#include <marl/command/command.h>
#include <marl/export.h>
#include <marl/model/feature.h>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Marl {
namespace Cmd {

// Adds a feature at its sorted place; undo removes it. Notifies sequenceChanged.
class MARL_EXPORT AddFeature : public Command {
public:
    AddFeature(unsigned descriptor, boost::shared_ptr<Feature> const& feature);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    boost::shared_ptr<Feature> feature;
    // The feature table as the last execute found it, which undo puts back in its order.
    std::vector<boost::shared_ptr<Feature> > savedFeatures;
    unsigned descriptor;
    bool executed;
};

// Removes a feature the sequence holds; refused for one it does not hold, so undo never brings
// a foreign feature in. Notifies nothing.
class MARL_EXPORT RemoveFeature : public Command {
public:
    RemoveFeature(unsigned descriptor, boost::shared_ptr<Feature> const& feature);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    boost::shared_ptr<Feature> feature;
    // The feature table as the last execute found it, which undo puts back in its order.
    std::vector<boost::shared_ptr<Feature> > savedFeatures;
    unsigned descriptor;
    bool executed;
};

// Removes those of the listed features that the sequence holds, and undo puts exactly those
// back; refused when it holds none of them. Notifies nothing.
class MARL_EXPORT RemoveFeatures : public Command {
public:
    RemoveFeatures(unsigned descriptor, std::vector<boost::shared_ptr<Feature> > const& features);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    std::vector<boost::shared_ptr<Feature> > features;
    // The feature table as the last execute found it, which undo puts back in its order.
    std::vector<boost::shared_ptr<Feature> > savedFeatures;
    unsigned descriptor;
    bool executed;
};

// Gives a feature of the sequence the contents of replacement, which takes the old contents;
// undo exchanges them back. The object in the table stays the same. Notifies featureChanged.
class MARL_EXPORT ChangeFeature : public Command {
public:
    ChangeFeature(unsigned descriptor, boost::shared_ptr<Feature> const& feature,
                  boost::shared_ptr<Feature> const& replacement);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    boost::shared_ptr<Feature> feature;
    boost::shared_ptr<Feature> replacement;
    // The feature table as the last execute found it, which undo puts back in its order.
    std::vector<boost::shared_ptr<Feature> > savedFeatures;
    unsigned descriptor;
    bool executed;
};

// Replaces two or more features by their join, built left to right in the listed order; undo
// puts the listed features back. Refused when every listed feature is null. A redo puts back
// the joined feature of the first execute, so commands that name it keep working. Notifies
// nothing.
class MARL_EXPORT JoinFeatures : public Command {
public:
    JoinFeatures(unsigned descriptor, std::vector<boost::shared_ptr<Feature> > const& features);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    std::vector<boost::shared_ptr<Feature> > features;
    boost::shared_ptr<Feature> joined;
    // The feature table as the last execute found it, which undo puts back in its order.
    std::vector<boost::shared_ptr<Feature> > savedFeatures;
    unsigned descriptor;
    bool executed;
};

// Replaces a feature of the sequence by one part per location segment; refused for a feature
// it does not hold, and, keeping the feature, when the split yields no parts. A redo puts back
// the parts of the first execute, so commands that name them keep working. Notifies nothing.
class MARL_EXPORT SplitFeature : public Command {
public:
    SplitFeature(unsigned descriptor, boost::shared_ptr<Feature> const& feature);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    boost::shared_ptr<Feature> feature;
    std::vector<boost::shared_ptr<Feature> > parts;
    // The feature table as the last execute found it, which undo puts back in its order.
    std::vector<boost::shared_ptr<Feature> > savedFeatures;
    unsigned descriptor;
    bool executed;
};

} // namespace Cmd
} // namespace Marl

#endif
