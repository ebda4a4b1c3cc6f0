// SPDX-License-Identifier: BSD-3-Clause
// The model's observer lists as Qt signals, so that views connect to them like to any QObject.
//
// The model notifies its observers after every change that a command makes; these bridges attach
// to those lists and re-emit each notification. They name their subject by descriptor and detach
// when destroyed, whichever of the two goes first.
#ifndef MARL_QT_MODEL_SIGNALS_H
#define MARL_QT_MODEL_SIGNALS_H

#include <marl/model/alignment.h>
#include <marl/model/sequence.h>

#include <QObject>

#include <memory>
#include <vector>

namespace Marl {
namespace Qt {

namespace detail {
class Relays;
}

// Re-emits the six observer lists of one sequence.
class SequenceSignals : public QObject {
    Q_OBJECT
public:
    explicit SequenceSignals(Marl::Sequence& sequence, QObject* parent = nullptr);
    ~SequenceSignals() override;

    unsigned descriptor() const { return descriptor_; }

Q_SIGNALS:
    void sequenceChanged();
    void nameChanged();
    void propertiesChanged();
    void moleculeChanged();
    void featureChanged();
    void referenceChanged();

private:
    unsigned descriptor_;
    std::unique_ptr<detail::Relays> relays_;
};

// Re-emits the observer lists of an alignment, and those of its member sequences as
// memberChanged. The members are looked up again at every alignmentChanged, so rows that
// commands add or remove are followed.
class AlignmentSignals : public QObject {
    Q_OBJECT
public:
    explicit AlignmentSignals(Marl::Alignment& alignment, QObject* parent = nullptr);
    ~AlignmentSignals() override;

Q_SIGNALS:
    void alignmentChanged();
    void moleculeChanged();
    // A member notified any of its lists (residues, name, properties, molecule, features,
    // references).
    void memberChanged(unsigned sequenceDescriptor);

private:
    void followMembers();

    unsigned descriptor_;
    std::unique_ptr<detail::Relays> relays_;
    std::vector<std::unique_ptr<SequenceSignals> > members_;
};

} // namespace Qt
} // namespace Marl

#endif
