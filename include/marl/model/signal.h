// SPDX-License-Identifier: BSD-3-Clause
// Observer lists of model objects. No model operation notifies; callers call notify.
//
// notify locks the list, calls each observer in order, and unlocks even when an observer
// throws. While locked, detach only marks an entry (erased at the last unlock) and observers
// attached meanwhile are not called by the running notification. Observers are not owned.
#ifndef MARL_MODEL_SIGNAL_H
#define MARL_MODEL_SIGNAL_H

#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Marl {

template <class S>
struct Observer {
    virtual ~Observer() {}
    virtual void update(S& subject) = 0;
};

template <class S, class I>
struct ItemObserver {
    virtual ~ItemObserver() {}
    virtual void update(S& subject, boost::shared_ptr<I> const& item) = 0;
};

namespace detail {

// The list and lock depth shared by Signal and ItemSignal.
template <class O>
class ObserverList {
public:
    ObserverList() {}
    ObserverList(ObserverList const&) = delete;            // a copy would share observers by accident
    ObserverList& operator=(ObserverList const&) = delete;

    void attach(O* observer)
    {
        if (observer == nullptr || findLive(observer) != entries_.end())
            return;
        entries_.push_back(Entry{observer, false});
    }
    void detach(O* observer)
    {
        typename std::vector<Entry>::iterator const it = findLive(observer);
        if (it == entries_.end())
            return;
        if (depth_ > 0)
            it->detached = true;
        else
            entries_.erase(it);
    }
    std::size_t size() const
    {
        return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                      [](Entry const& e) { return !e.detached; }));
    }

protected:
    void enter() { ++depth_; }
    void leave()
    {
        if (depth_ > 0 && --depth_ == 0)
            entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                          [](Entry const& e) { return e.detached; }),
                           entries_.end());
    }
    // Calls visit for each live observer present when the walk started.
    template <class Visit>
    void walk(Visit visit)
    {
        std::size_t const count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry const entry = entries_[i];     // read before the call: the call may attach
            if (!entry.detached)
                visit(*entry.observer);
        }
    }

private:
    struct Entry {
        O* observer;
        bool detached;
    };
    typename std::vector<Entry>::iterator findLive(O* observer)
    {
        return std::find_if(entries_.begin(), entries_.end(),
                            [observer](Entry const& e) { return e.observer == observer && !e.detached; });
    }

    std::vector<Entry> entries_;
    int depth_ = 0;
};

// Calls unlock on scope exit, so a throwing observer still unlocks the signal.
template <class Lockable>
class UnlockGuard {
public:
    explicit UnlockGuard(Lockable& signal) : signal_(signal) {}
    UnlockGuard(UnlockGuard const&) = delete;
    UnlockGuard& operator=(UnlockGuard const&) = delete;
    ~UnlockGuard() { signal_.unlock(); }

private:
    Lockable& signal_;
};

} // namespace detail

template <class S>
class Signal : public detail::ObserverList<Observer<S> > {
public:
    virtual ~Signal() {}
    virtual void lock() { this->enter(); }
    virtual void unlock() { this->leave(); }
    void notify(S& subject)
    {
        lock();
        detail::UnlockGuard<Signal> const guard(*this);
        this->walk([&subject](Observer<S>& observer) { observer.update(subject); });
    }
};

template <class S, class I>
class ItemSignal : public detail::ObserverList<ItemObserver<S, I> > {
public:
    virtual ~ItemSignal() {}
    virtual void lock() { this->enter(); }
    virtual void unlock() { this->leave(); }
    void notify(S& subject, boost::shared_ptr<I> const& item)
    {
        lock();
        detail::UnlockGuard<ItemSignal> const guard(*this);
        this->walk([&subject, &item](ItemObserver<S, I>& observer) { observer.update(subject, item); });
    }
};

} // namespace Marl

#endif
