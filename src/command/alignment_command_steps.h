// The execute/undo frame of every command on an alignment: resolve the alignment by descriptor
// at each call, do nothing when the executed flag already says so, and flip the flag only when
// the change (or the restore) went through.
#ifndef MARL_SRC_COMMAND_ALIGNMENT_COMMAND_STEPS_H
#define MARL_SRC_COMMAND_ALIGNMENT_COMMAND_STEPS_H

#include <marl/model/alignment.h>

namespace Marl {
namespace Cmd {
namespace detail {

// Runs change(alignment) when not yet executed and the alignment resolves; change gets the
// shared pointer (the gap processor shares it) and returns whether it changed the alignment.
// Returns the executed flag.
template <class Change>
bool executeOnAlignment(unsigned descriptor, bool& executed, Change change)
{
    if (executed)
        return true;
    boost::shared_ptr<Alignment> alignment = Alignment::getInstance(descriptor);
    if (alignment != nullptr && change(alignment))
        executed = true;
    return executed;
}

// Runs restore(alignment) when executed and the alignment resolves; restore returns whether
// it put the alignment back. Returns the negation of the executed flag.
template <class Restore>
bool undoOnAlignment(unsigned descriptor, bool& executed, Restore restore)
{
    if (!executed)
        return true;
    boost::shared_ptr<Alignment> const alignment = Alignment::getInstance(descriptor);
    if (alignment != nullptr && restore(*alignment))
        executed = false;
    return !executed;
}

// The alignment's current selection, or an empty one when the descriptor resolves to nothing.
inline Selection currentSelection(unsigned descriptor)
{
    boost::shared_ptr<Alignment> const alignment = Alignment::getInstance(descriptor);
    return alignment != nullptr ? alignment->selection : Selection();
}

} // namespace detail
} // namespace Cmd
} // namespace Marl

#endif
