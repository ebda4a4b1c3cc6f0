// SPDX-License-Identifier: BSD-3-Clause
// Test helpers for commands on one sequence: a text of a sequence's whole observable state, a
// contract target holding a sequence, and an observer that counts notifications.
#ifndef MARL_TESTS_SUPPORT_SEQUENCE_TARGET_H
#define MARL_TESTS_SUPPORT_SEQUENCE_TARGET_H

#include "support/command_contract.h"
#include "support/model_state.h"

#include <marl/model/sequence.h>

#include <boost/shared_ptr.hpp>

#include <functional>
#include <memory>
#include <string>

namespace marltest {

class SequenceTarget : public ContractTarget {
public:
    explicit SequenceTarget(boost::shared_ptr<Marl::Sequence> sequence) : sequence_(std::move(sequence)) {}
    unsigned descriptor() const override { return descriptor_; }
    std::string state() const override
    {
        return sequence_ ? sequenceState(*sequence_) : std::string("<gone>");
    }
    std::string contents() const override
    {
        return sequence_ ? sequenceState(*sequence_, Identity::kContents) : std::string("<gone>");
    }
    void destroy() override { sequence_.reset(); }
    Marl::Sequence& sequence() { return *sequence_; }

private:
    boost::shared_ptr<Marl::Sequence> sequence_;
    unsigned descriptor_ = sequence_->getDescriptor();
};

// The sequence a SequenceTarget holds.
Marl::Sequence& targetSequence(ContractTarget& target);

// A DNA sequence "ACGTACGT" named "seq1" with id "gb|X1|seq1", description, comment and locus.
boost::shared_ptr<Marl::NASequence> makeDnaSequence();
// A contract target holding makeDnaSequence().
std::unique_ptr<ContractTarget> dnaTarget();

// makeDnaSequence() with a record: features, in table order, gene 0..7 (gene=abc), CDS
// 1..2,5..6 (product=p1) and misc_feature 4..5; references "First" and "Second"; annotations
// source=lab and note=n1.
boost::shared_ptr<Marl::NASequence> makeRecordSequence();
// A contract target holding makeRecordSequence().
std::unique_ptr<ContractTarget> recordTarget();

// Counts notifications of any signal of a sequence it is attached to.
struct SequenceCounter : Marl::Observer<Marl::Sequence> {
    int count = 0;
    void update(Marl::Sequence&) override { ++count; }
};

// Counters attached to each signal of one sequence for as long as the object lives.
class SequenceSignals {
public:
    explicit SequenceSignals(Marl::Sequence& sequence);
    SequenceSignals(SequenceSignals const&) = delete;
    SequenceSignals& operator=(SequenceSignals const&) = delete;
    ~SequenceSignals();
    // "name=1 properties=0 ..." for the signals that fired, in a fixed order; "" when none.
    std::string fired() const;

private:
    struct ItemCounter;
    Marl::Sequence& sequence_;
    SequenceCounter sequenceChanged_, nameChanged_, propertiesChanged_, moleculeChanged_;
    std::unique_ptr<ItemCounter> features_;
    std::unique_ptr<ItemCounter> references_;
};

} // namespace marltest

#endif
