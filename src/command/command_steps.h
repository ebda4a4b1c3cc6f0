// SPDX-License-Identifier: BSD-3-Clause
// The execute/undo frame every command shares: resolve the target by descriptor at each call,
// do nothing when the executed flag already says so, and flip the flag only when the change (or
// the restore) went through. Target is Sequence or Alignment.
#ifndef MARL_SRC_COMMAND_COMMAND_STEPS_H
#define MARL_SRC_COMMAND_COMMAND_STEPS_H

#include <boost/shared_ptr.hpp>

namespace Marl {
namespace Cmd {
namespace detail {

// Runs change(target) when not yet executed and the target resolves; change gets the shared
// pointer (the gap processor shares it) and returns whether it changed the target. Returns the
// executed flag.
template <class Target, class Change>
bool executeOnTarget(unsigned descriptor, bool& executed, Change change)
{
    if (executed)
        return true;
    boost::shared_ptr<Target> target = Target::getInstance(descriptor);
    if (target != nullptr && change(target))
        executed = true;
    return executed;
}

// Runs restore(target) when executed and the target resolves; restore returns whether it put
// the target back. Returns the negation of the executed flag.
template <class Target, class Restore>
bool undoOnTarget(unsigned descriptor, bool& executed, Restore restore)
{
    if (!executed)
        return true;
    boost::shared_ptr<Target> const target = Target::getInstance(descriptor);
    if (target != nullptr && restore(*target))
        executed = false;
    return !executed;
}

} // namespace detail
} // namespace Cmd
} // namespace Marl

#endif
