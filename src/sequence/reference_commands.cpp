// SPDX-License-Identifier: BSD-3-Clause
#include <marl/sequence/reference_commands.h>

#include <marl/model/sequence.h>

#include "sequence/sequence_command_steps.h"

namespace Marl {
namespace Cmd {

using detail::executeOnSequence;
using detail::restoreReferences;
using detail::undoOnSequence;

// AddReference

AddReference::AddReference(unsigned target, boost::shared_ptr<Reference> const& added)
    : reference(added), descriptor(target), executed(false)
{
}

// getName gives the label for this command; canUndo and canExecute read only the executed flag.
const char* AddReference::getName() const { return "Add Reference"; }
bool AddReference::canUndo() const { return executed; }
bool AddReference::canExecute() const { return !executed; }
Command* AddReference::clone() const { return new AddReference(descriptor, reference); }

bool AddReference::execute()
{
    return executeOnSequence(descriptor, executed, [this](Sequence& sequence) {
        // A null reference is turned down before the list is saved, so a failed execute leaves
        // savedReferences and the sequence unchanged.
        if (reference == nullptr)
            return false;
        // The whole list is saved, not just the new entry, because undo rebuilds the list from
        // this copy.
        savedReferences = sequence.pubs();
        sequence.addPub(reference);
        // The notice names the added reference, so listeners can tell which entry changed.
        sequence.referenceChanged.notify(sequence, reference);
        return true;
    });
}

bool AddReference::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        if (reference == nullptr)
            return false;
        // Removing the first occurrence would take an earlier one when the object was held.
        restoreReferences(sequence, savedReferences);
        sequence.referenceChanged.notify(sequence, reference);
        return true;
    });
}

// RemoveReference

RemoveReference::RemoveReference(unsigned target, boost::shared_ptr<Reference> const& removed)
    : reference(removed), descriptor(target), executed(false)
{
}

const char* RemoveReference::getName() const { return "Remove Reference"; }
bool RemoveReference::canUndo() const { return executed; }
bool RemoveReference::canExecute() const { return !executed; }
Command* RemoveReference::clone() const { return new RemoveReference(descriptor, reference); }

bool RemoveReference::execute()
{
    return executeOnSequence(descriptor, executed, [this](Sequence& sequence) {
        // The list is copied before removePub so that, on success, it records the reference's
        // place. On failure it is dropped and savedReferences keeps its old contents.
        std::vector<boost::shared_ptr<Reference> > references = sequence.pubs();
        if (reference == nullptr || !sequence.removePub(reference))
            return false;
        // The swap moves the copy into savedReferences without copying it again.
        savedReferences.swap(references);
        sequence.referenceChanged.notify(sequence, reference);
        return true;
    });
}

bool RemoveReference::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        // A null reference fails undo just as it fails execute, so the list is left alone.
        if (reference == nullptr)
            return false;
        // Added back at the end, the reference would lose its place.
        restoreReferences(sequence, savedReferences);
        sequence.referenceChanged.notify(sequence, reference);
        return true;
    });
}

// ChangeReference

ChangeReference::ChangeReference(unsigned target, boost::shared_ptr<Reference> const& changed,
                                 boost::shared_ptr<Reference> const& newContents)
    : reference(changed), replacement(newContents), descriptor(target), executed(false)
{
}

const char* ChangeReference::getName() const { return "Change Reference"; }
bool ChangeReference::canUndo() const { return executed; }
bool ChangeReference::canExecute() const { return !executed; }
Command* ChangeReference::clone() const { return new ChangeReference(descriptor, reference, replacement); }

namespace {

// Execute and undo are the same step: the second exchange of contents puts them back.
bool exchangeReferenceContents(Sequence& sequence, boost::shared_ptr<Reference> const& reference,
                               boost::shared_ptr<Reference> const& replacement)
{
    // If either pointer is null, nothing is swapped and false comes back, in execute and undo
    // alike.
    if (reference == nullptr || replacement == nullptr)
        return false;
    // After one call, reference holds the new contents and replacement the old ones; a second call
    // reverses that.
    reference->swap(*replacement);
    sequence.referenceChanged.notify(sequence, reference);
    return true;
}

} // namespace

bool ChangeReference::execute()
{
    return executeOnSequence(descriptor, executed, [this](Sequence& sequence) {
        // The same helper runs here and in undo, so redo after undo exchanges the contents forward
        // again.
        return exchangeReferenceContents(sequence, reference, replacement);
    });
}

bool ChangeReference::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        return exchangeReferenceContents(sequence, reference, replacement);
    });
}

// ChangeAnnotation

ChangeAnnotation::ChangeAnnotation(unsigned target, boost::shared_ptr<Annotation> const& set)
    : annotation(set), descriptor(target), executed(false)
{
}

const char* ChangeAnnotation::getName() const { return "Change Annotation"; }
bool ChangeAnnotation::canUndo() const { return executed; }
bool ChangeAnnotation::canExecute() const { return !executed; }
Command* ChangeAnnotation::clone() const { return new ChangeAnnotation(descriptor, annotation); }

bool ChangeAnnotation::execute()
{
    return executeOnSequence(descriptor, executed, [this](Sequence& sequence) {
        // A null annotation is turned down before previous is touched.
        if (annotation == nullptr)
            return false;
        // previous is cleared first. Otherwise, if the name no longer matches any annotation on a
        // later run, undo would put back one found on an earlier run.
        previous.reset();
        // The lookup is by name, so the earlier annotation is found even when it is a different
        // object from the one being set.
        Sequence::AnnotationIterator const found = sequence.findAnnotation(annotation->getName());
        if (found != sequence.annotationsEnd())
            previous = *found;
        // Takes the place of the one of the same name, so that undo can put it back there.
        sequence.addAnnotation(annotation);
        sequence.propertiesChanged.notify(sequence);
        return true;
    });
}

bool ChangeAnnotation::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        // If an annotation of the same name existed, it is added back in the new one's place.
        // Otherwise the new one is simply removed.
        if (previous != nullptr)
            sequence.addAnnotation(previous);
        else
            sequence.removeAnnotation(annotation);
        // Both branches send the same notice that execute sends.
        sequence.propertiesChanged.notify(sequence);
        return true;
    });
}

} // namespace Cmd
} // namespace Marl
