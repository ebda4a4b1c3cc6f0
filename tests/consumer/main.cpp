// SPDX-License-Identifier: BSD-3-Clause
// Renames a sequence, undoes and redoes it, and checks that nameChanged is heard each time.
#include <marl/marl.h>

#include <cstdio>
#include <memory>

namespace {

// Counts each nameChanged notification so that the checks can tell execute, undo and redo apart.
struct NameWatcher : Marl::Observer<Marl::Sequence> {
    int heard = 0;
    // Each call is one notification.
    void update(Marl::Sequence&) override { ++heard; }
};

bool check(bool condition, char const* what)
{
    // Prints what failed but returns the condition, so the caller keeps running the remaining
    // checks.
    if (!condition)
        std::fprintf(stderr, "consumer: %s\n", what);
    return condition;
}

} // namespace

int main()
{
    boost::shared_ptr<Marl::NASequence> const sequence = Marl::NASequence::create("ACGT");
    sequence->setName("old");
    NameWatcher watcher;
    sequence->nameChanged.attach(&watcher);

    // The new name contains a space. The checks below expect it stored as "new_name".
    std::unique_ptr<Marl::Command> rename(new Marl::Cmd::ChangeName(sequence->getDescriptor(), "new name"));
    bool ok = check(rename->canExecute() && rename->execute(), "execute");
    // check is called before "&& ok", so every check runs and prints its failure even after an
    // earlier one failed.
    ok = check(sequence->name == "new_name" && watcher.heard == 1, "renamed once") && ok;
    ok = check(rename->undo() && sequence->name == "old" && watcher.heard == 2, "undo") && ok;
    ok = check(rename->execute() && sequence->name == "new_name" && watcher.heard == 3, "redo") && ok;
    ok = check(std::string(rename->getName()) == "Change Name", "label") && ok;
    // The watcher is a local declared after sequence. It is detached here so the sequence keeps no
    // pointer to it.
    sequence->nameChanged.detach(&watcher);
    std::puts(ok ? "consumer: ok" : "consumer: FAILED");
    // The exit status is 0 only when every check passed.
    return ok ? 0 : 1;
}
