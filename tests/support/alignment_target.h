// SPDX-License-Identifier: BSD-3-Clause
// Test helpers for alignment commands: alignments built from row texts, a text of an
// alignment's whole observable state, and a contract target holding an alignment.
#ifndef MARL_TESTS_SUPPORT_ALIGNMENT_TARGET_H
#define MARL_TESTS_SUPPORT_ALIGNMENT_TARGET_H

#include "support/command_contract.h"
#include "support/model_state.h"

#include <marl/model/alignment.h>

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

namespace marltest {

// An alignment of DNA rows named row0, row1, ... laid out as the texts say ('-' for a gap).
boost::shared_ptr<Marl::Alignment> makeAlignment(std::vector<std::string> const& rows);
// Row names and texts with residue attributes, the selection, the fixed blocks, each member's
// own selection and excluded flag, the tree string and the update flags.
std::string alignmentState(Marl::Alignment const& alignment);

class AlignmentTarget : public ContractTarget {
public:
    explicit AlignmentTarget(boost::shared_ptr<Marl::Alignment> alignment) : alignment_(std::move(alignment)) {}
    unsigned descriptor() const override { return descriptor_; }
    std::string state() const override { return alignment_ ? alignmentState(*alignment_) : std::string("<gone>"); }
    void destroy() override { alignment_.reset(); }
    Marl::Alignment& alignment() { return *alignment_; }

private:
    boost::shared_ptr<Marl::Alignment> alignment_;
    unsigned descriptor_ = alignment_->getDescriptor();
};

// A contract target holding makeAlignment(rows).
std::unique_ptr<ContractTarget> alignmentTarget(std::vector<std::string> const& rows);

// Counts the notifications of an alignment's signals while it lives.
class AlignmentSignals {
public:
    explicit AlignmentSignals(Marl::Alignment& alignment);
    AlignmentSignals(AlignmentSignals const&) = delete;
    AlignmentSignals& operator=(AlignmentSignals const&) = delete;
    ~AlignmentSignals();
    int alignmentChanged() const { return alignmentChanged_.count; }
    int moleculeChanged() const { return moleculeChanged_.count; }

private:
    struct Counter : Marl::Observer<Marl::Alignment> {
        int count = 0;
        void update(Marl::Alignment&) override { ++count; }
    };
    Marl::Alignment& alignment_;
    Counter alignmentChanged_, moleculeChanged_;
};

} // namespace marltest

#endif
