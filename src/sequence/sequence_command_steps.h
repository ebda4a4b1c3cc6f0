// The execute/undo frame that every command on one sequence shares: resolve the sequence by
// descriptor at each call, do nothing when the executed flag already says so, and flip the
// flag only when the change (or the restore) went through.
#ifndef MARL_SRC_SEQUENCE_SEQUENCE_COMMAND_STEPS_H
#define MARL_SRC_SEQUENCE_SEQUENCE_COMMAND_STEPS_H

#include <marl/model/sequence.h>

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

} // namespace detail
} // namespace Cmd
} // namespace Marl

#endif
