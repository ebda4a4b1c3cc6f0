// SPDX-License-Identifier: BSD-3-Clause
#include <marl/model/signal.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

// Carries no data; it only gives update a type to receive.
struct Subject {};

// Records its calls and runs an optional action inside update.
struct Recorder : Marl::Observer<Subject> {
    // Holds the log by reference so that every recorder appends to the same string, in call order.
    Recorder(std::string& log, char tag) : log(log), tag(tag) {}
    void update(Subject&) override
    {
        log += tag;
        if (action)
            action();
    }
    std::string& log;
    char tag;
    // Runs after the tag is logged, so a test can act from inside a notification.
    std::function<void()> action;
};

// A signal whose lock and unlock are counted.
struct CountingSignal : Marl::Signal<Subject> {
    // The counts show that notify locks once and unlocks once, including when an observer throws.
    int locks = 0, unlocks = 0;
    void lock() override { ++locks; Marl::Signal<Subject>::lock(); }
    void unlock() override { ++unlocks; Marl::Signal<Subject>::unlock(); }
};

// Observers run in attach order. Attaching a twice keeps one entry (size 2, log "ab"), and
// detaching null does nothing.
TEST(Signal, NotifiesInOrderAndIgnoresDuplicatesAndAbsentObservers)
{
    std::string log;
    Recorder a(log, 'a'), b(log, 'b');
    CountingSignal signal;
    Subject subject;
    signal.attach(&a);
    signal.attach(&b);
    signal.attach(&a);
    signal.detach(nullptr);
    signal.notify(subject);
    EXPECT_EQ("ab", log);
    EXPECT_EQ(2u, signal.size());
    EXPECT_EQ(1, signal.locks);
    EXPECT_EQ(1, signal.unlocks);
}

TEST(Signal, UnlocksWhenAnObserverThrows)
{
    std::string log;
    Recorder thrower(log, 't');
    // The throw leaves notify partway through, and the unlock count shows the lock was still
    // released.
    thrower.action = [] { throw std::runtime_error("observer failed"); };
    CountingSignal signal;
    Subject subject;
    signal.attach(&thrower);
    EXPECT_THROW(signal.notify(subject), std::runtime_error);
    EXPECT_EQ(1, signal.unlocks);
    signal.detach(&thrower);
    EXPECT_EQ(0u, signal.size()) << "the signal is unlocked, so detach erases at once";
}

TEST(Signal, DetachAndAttachDuringNotification)
{
    std::string log;
    Marl::Signal<Subject> signal;
    Subject subject;
    Recorder a(log, 'a'), b(log, 'b'), c(log, 'c'), late(log, 'l');
    // b is removed and late is added while the list is being walked. b is skipped at once, and
    // late runs only from the next notify, after c.
    a.action = [&] { signal.detach(&b); signal.attach(&late); };
    signal.attach(&a);
    signal.attach(&b);
    signal.attach(&c);
    signal.notify(subject);
    EXPECT_EQ("ac", log) << "a detached observer is skipped, a new one waits for the next notification";
    a.action = nullptr;
    log.clear();
    signal.notify(subject);
    EXPECT_EQ("acl", log);
    EXPECT_EQ(3u, signal.size());
}

TEST(Signal, NestedNotificationIsAllowed)
{
    std::string log;
    Marl::Signal<Subject> signal;
    Subject subject;
    Recorder a(log, 'a');
    bool nested = false;
    // The flag limits the recursion to one level, so a is called twice: "aa".
    a.action = [&] {
        if (!nested) {
            nested = true;
            signal.notify(subject);
        }
    };
    signal.attach(&a);
    signal.notify(subject);
    EXPECT_EQ("aa", log);
}

} // namespace
