// SPDX-License-Identifier: BSD-3-Clause
#include <marl/qt/model_signals.h>

#include <functional>

namespace Marl {
namespace Qt {

namespace detail {

// Observers that call a function on notification. Each detaches itself when destroyed, provided
// its subject (found again by descriptor) still lives: a subject that is gone took its list along.
class Relays {
public:
    Relays() = default;
    Relays(Relays const&) = delete;
    Relays& operator=(Relays const&) = delete;

    // Wraps call in an observer for a plain Signal member of S. The observer attaches to that list
    // of the subject found by descriptor as soon as it is built, and it stays owned here until
    // this object is destroyed.
    template <class S>
    void relay(unsigned descriptor, Signal<S> S::*list, std::function<void()> call)
    {
        relays_.push_back(std::make_unique<Plain<S> >(descriptor, list, std::move(call)));
    }
    // The same for an ItemSignal list; the item passed with each notification is ignored, and only
    // call runs.
    template <class S, class I>
    void relay(unsigned descriptor, ItemSignal<S, I> S::*list, std::function<void()> call)
    {
        relays_.push_back(std::make_unique<Item<S, I> >(descriptor, list, std::move(call)));
    }

private:
    struct Base {
        virtual ~Base() = default;
    };
    // Base lets one vector own observers of any subject type; O supplies the update the subject
    // calls. The subject is looked up again by descriptor at attach and at detach, and no pointer
    // to it is kept, so a subject missing at either moment is simply skipped. An observer built
    // while its subject was absent is never attached, yet it stays in the list.
    template <class S, class L, class O>
    struct Attached : Base, O {
        Attached(unsigned descriptor, L S::*list, std::function<void()> call)
            : descriptor(descriptor), list(list), call(std::move(call))
        {
            if (boost::shared_ptr<S> const subject = S::getInstance(descriptor))
                ((*subject).*list).attach(this);
        }
        ~Attached() override
        {
            if (boost::shared_ptr<S> const subject = S::getInstance(descriptor))
                ((*subject).*list).detach(this);
        }
        unsigned descriptor;
        L S::*list;
        std::function<void()> call;
    };
    template <class S>
    struct Plain : Attached<S, Signal<S>, Observer<S> > {
        using Attached<S, Signal<S>, Observer<S> >::Attached;
        void update(S&) override { this->call(); }
    };
    template <class S, class I>
    struct Item : Attached<S, ItemSignal<S, I>, ItemObserver<S, I> > {
        using Attached<S, ItemSignal<S, I>, ItemObserver<S, I> >::Attached;
        void update(S&, boost::shared_ptr<I> const&) override { this->call(); }
    };

    // Destroying Relays destroys each observer, and each one detaches itself from its list on the
    // way out.
    std::vector<std::unique_ptr<Base> > relays_;
};

} // namespace detail

// Forwards each of the sequence's six model signals as the Qt signal of the same name. Only the
// descriptor is kept, so this object may outlive the sequence.
SequenceSignals::SequenceSignals(Marl::Sequence& sequence, QObject* parent)
    : QObject(parent), descriptor_(sequence.getDescriptor()), relays_(std::make_unique<detail::Relays>())
{
    relays_->relay(descriptor_, &Sequence::sequenceChanged, [this] { Q_EMIT sequenceChanged(); });
    relays_->relay(descriptor_, &Sequence::nameChanged, [this] { Q_EMIT nameChanged(); });
    relays_->relay(descriptor_, &Sequence::propertiesChanged, [this] { Q_EMIT propertiesChanged(); });
    relays_->relay(descriptor_, &Sequence::moleculeChanged, [this] { Q_EMIT moleculeChanged(); });
    relays_->relay(descriptor_, &Sequence::featureChanged, [this] { Q_EMIT featureChanged(); });
    relays_->relay(descriptor_, &Sequence::referenceChanged, [this] { Q_EMIT referenceChanged(); });
}

SequenceSignals::~SequenceSignals() = default;

AlignmentSignals::AlignmentSignals(Marl::Alignment& alignment, QObject* parent)
    : QObject(parent), descriptor_(alignment.getDescriptor()), relays_(std::make_unique<detail::Relays>())
{
    // The members are refreshed before the signal goes out, so listeners already see memberChanged
    // wired to the current rows.
    relays_->relay(descriptor_, &Alignment::alignmentChanged, [this] {
        followMembers();
        Q_EMIT alignmentChanged();
    });
    relays_->relay(descriptor_, &Alignment::moleculeChanged, [this] { Q_EMIT moleculeChanged(); });
    followMembers();
}

AlignmentSignals::~AlignmentSignals() = default;

// Compares the descriptors of the alignment's rows, in row order, with those already followed, and
// rebuilds only on a difference. With rows [5, 7] followed as [5, 7], nothing happens; a reorder
// to [7, 5] rebuilds every member. If the alignment is gone, current is empty and any followed
// members are dropped.
void AlignmentSignals::followMembers()
{
    boost::shared_ptr<Alignment> const alignment = Alignment::getInstance(descriptor_);
    std::vector<unsigned> current;
    for (unsigned row = 0; alignment && row < alignment->size(); ++row)
        current.push_back(alignment->getSequence(row)->getDescriptor());
    std::vector<unsigned> followed;
    for (std::unique_ptr<SequenceSignals> const& member : members_)
        followed.push_back(member->descriptor());
    if (current == followed)
        return;
    // Destroying a member detaches its relays, and destroying a QObject drops its connections, so
    // old members stop forwarding.
    members_.clear();
    for (unsigned row = 0; alignment && row < alignment->size(); ++row) {
        auto member = std::make_unique<SequenceSignals>(*alignment->getSequence(row));
        unsigned const descriptor = member->descriptor();
        // The descriptor is captured so each memberChanged names the sequence that changed.
        auto const forward = [this, descriptor] { Q_EMIT memberChanged(descriptor); };
        for (auto signal : {&SequenceSignals::sequenceChanged, &SequenceSignals::nameChanged,
                            &SequenceSignals::propertiesChanged, &SequenceSignals::moleculeChanged,
                            &SequenceSignals::featureChanged, &SequenceSignals::referenceChanged})
            connect(member.get(), signal, this, forward);
        members_.push_back(std::move(member));
    }
}

} // namespace Qt
} // namespace Marl
