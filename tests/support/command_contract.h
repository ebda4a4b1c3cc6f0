// SPDX-License-Identifier: BSD-3-Clause
// The contract every command keeps, checked once for all classes.
//
// A family joins by instantiating the CommandContract suite with one ContractCase per class:
//
//   INSTANTIATE_TEST_SUITE_P(SequenceProperty, CommandContract, testing::Values(
//       contractCase<Cmd::ChangeComment>("Change Comment", 0, sequenceTarget,
//           [](ContractTarget&, unsigned d) { return new Cmd::ChangeComment(d, "c"); })),
//       ContractCaseName());
//
// The command built for a case must change its target when executed.
#ifndef MARL_TESTS_SUPPORT_COMMAND_CONTRACT_H
#define MARL_TESTS_SUPPORT_COMMAND_CONTRACT_H

#include <marl/command/command.h>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace marltest {

// A live model object for a command to act on.
class ContractTarget {
public:
    virtual ~ContractTarget() {}
    virtual unsigned descriptor() const = 0;
    // A text of everything observable about the target; equal texts mean equal states.
    virtual std::string state() const = 0;
    // state() with objects told apart by contents only: a fresh command, such as a clone,
    // creates objects of its own.
    virtual std::string contents() const { return state(); }
    // Lets the object go, so its descriptor resolves to nothing.
    virtual void destroy() = 0;
};

struct ContractCase {
    std::string label;
    std::string name;   // expected getName
    int updateHint;     // expected getUpdateHint
    std::function<std::unique_ptr<ContractTarget>()> makeTarget;
    // Builds the command for a descriptor; the live target is there for arguments read from it.
    std::function<Marl::Command*(ContractTarget&, unsigned)> makeCommand;
    std::function<Marl::Command*(Marl::Command const&)> copyConstruct;
    std::function<void(Marl::Command&, Marl::Command const&)> copyAssign;
    // The class refuses undo until an execute has saved something, also on a clone.
    bool undoRefusedBeforeExecute = false;
    // The command holds its target alive rather than resolving the descriptor at each call.
    bool holdsTarget = false;
};

inline std::ostream& operator<<(std::ostream& out, ContractCase const& c) { return out << c.label; }

// A case for class C, whose copy operations the contract also checks.
template <class C>
ContractCase contractCase(std::string const& name, int updateHint,
                          std::function<std::unique_ptr<ContractTarget>()> makeTarget,
                          std::function<Marl::Command*(ContractTarget&, unsigned)> makeCommand,
                          std::string label = std::string())
{
    ContractCase result;
    result.label = label.empty() ? name : label;
    for (char& c : result.label)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    result.name = name;
    result.updateHint = updateHint;
    result.makeTarget = std::move(makeTarget);
    result.makeCommand = std::move(makeCommand);
    result.copyConstruct = [](Marl::Command const& source) -> Marl::Command* {
        return new C(dynamic_cast<C const&>(source));
    };
    result.copyAssign = [](Marl::Command& target, Marl::Command const& source) {
        dynamic_cast<C&>(target) = dynamic_cast<C const&>(source);
    };
    return result;
}

// The case, for a class whose undo refuses until an execute has changed something.
inline ContractCase withUndoRefusedBeforeExecute(ContractCase c)
{
    c.undoRefusedBeforeExecute = true;
    return c;
}

// The case of a command that holds its target: the target cannot vanish under it.
inline ContractCase holdingTarget(ContractCase c)
{
    c.holdsTarget = true;
    return c;
}

// Names each instantiated test after its case, for readable failures.
struct ContractCaseName {
    std::string operator()(testing::TestParamInfo<ContractCase> const& info) const { return info.param.label; }
};

class CommandContract : public testing::TestWithParam<ContractCase> {};

} // namespace marltest

#endif
