// The execute/undo frame that every command on one sequence shares: resolve the sequence by
// descriptor at each call, do nothing when the executed flag already says so, and flip the
// flag only when the change (or the restore) went through.
#ifndef MARL_SRC_SEQUENCE_SEQUENCE_COMMAND_STEPS_H
#define MARL_SRC_SEQUENCE_SEQUENCE_COMMAND_STEPS_H

#include <marl/model/sequence.h>

#include <vector>

namespace Marl {
namespace Cmd {
namespace detail {

// Runs change(sequence) when not yet executed and the sequence resolves; change returns
// whether it changed the sequence (and notified). Returns the executed flag.
template <class Change>
bool executeOnSequence(unsigned descriptor, bool& executed, Change change)
{
    if (executed)
        return true;
    boost::shared_ptr<Sequence> const sequence = Sequence::getInstance(descriptor);
    if (sequence != nullptr && change(*sequence))
        executed = true;
    return executed;
}

// Runs restore(sequence) when executed and the sequence resolves; restore returns whether it
// put the sequence back (and notified). Returns the negation of the executed flag.
template <class Restore>
bool undoOnSequence(unsigned descriptor, bool& executed, Restore restore)
{
    if (!executed)
        return true;
    boost::shared_ptr<Sequence> const sequence = Sequence::getInstance(descriptor);
    if (sequence != nullptr && restore(*sequence))
        executed = false;
    return !executed;
}

// Puts back a feature table or reference list exactly as saved, in its saved order. The
// model inserts a feature at its sorted place and a reference at the end, and removes the first
// occurrence of an object, so re-adding what one execute took out can land elsewhere when the
// table has ties, is unsorted or holds an object twice. O(F^2) in the table's length
void restoreFeatureTable(Sequence& sequence, std::vector<boost::shared_ptr<Feature> > const& saved);
void restoreReferences(Sequence& sequence, std::vector<boost::shared_ptr<Reference> > const& saved);

} // namespace detail
} // namespace Cmd
} // namespace Marl

#endif
