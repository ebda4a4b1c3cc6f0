// SPDX-License-Identifier: BSD-3-Clause
// Commands that edit the literature references and the annotations of one sequence record:
// add a reference, remove one, change one in place, and set an annotation in place of any of
// the same name.
//
// References and annotations are shared with the caller and the sequence, never copied. The
// reference commands notify referenceChanged with the reference, ChangeAnnotation notifies
// propertiesChanged, each in both directions.
#ifndef MARL_SEQUENCE_REFERENCE_COMMANDS_H
#define MARL_SEQUENCE_REFERENCE_COMMANDS_H

#include <marl/command/command.h>
#include <marl/export.h>
#include <marl/model/feature.h>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Marl {
namespace Cmd {

// Adds a reference; undo removes it.
class MARL_EXPORT AddReference : public Command {
public:
    AddReference(unsigned descriptor, boost::shared_ptr<Reference> const& reference);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    boost::shared_ptr<Reference> reference;
    // The references as the last execute found them, which undo puts back in their order.
    std::vector<boost::shared_ptr<Reference> > savedReferences;
    unsigned descriptor;
    bool executed;
};

// Removes a reference the sequence holds; refused for one it does not hold, so undo never brings
// a foreign reference in.
class MARL_EXPORT RemoveReference : public Command {
public:
    RemoveReference(unsigned descriptor, boost::shared_ptr<Reference> const& reference);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    boost::shared_ptr<Reference> reference;
    // The references as the last execute found them, which undo puts back in their order.
    std::vector<boost::shared_ptr<Reference> > savedReferences;
    unsigned descriptor;
    bool executed;
};

// Gives a reference the contents of replacement, which takes the old contents; undo exchanges
// them back. The object in the sequence stays the same.
class MARL_EXPORT ChangeReference : public Command {
public:
    ChangeReference(unsigned descriptor, boost::shared_ptr<Reference> const& reference,
                    boost::shared_ptr<Reference> const& replacement);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    boost::shared_ptr<Reference> reference;
    boost::shared_ptr<Reference> replacement;
    unsigned descriptor;
    bool executed;
};

// Sets an annotation in the place of the sequence's annotation of the same name, or at the end
// when there is none; undo puts the replaced object back in its place, or removes the new one.
class MARL_EXPORT ChangeAnnotation : public Command {
public:
    ChangeAnnotation(unsigned descriptor, boost::shared_ptr<Annotation> const& annotation);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    boost::shared_ptr<Annotation> annotation;
    // The annotation the last execute replaced; null when there was none, so that undo never
    // restores one found by an earlier execute.
    boost::shared_ptr<Annotation> previous;
    unsigned descriptor;
    bool executed;
};

} // namespace Cmd
} // namespace Marl

#endif
