// SPDX-License-Identifier: BSD-3-Clause
// The update-suspension bracket: while a command makes a run of model edits, the alignment's
// views are told to hold still (batchUpdate set, tree string "IgnoreUpdates"); both are put
// back when the bracket closes, also when an edit throws.
#ifndef MARL_SRC_COMMAND_UPDATE_SUSPENSION_H
#define MARL_SRC_COMMAND_UPDATE_SUSPENSION_H

#include <marl/model/alignment.h>

#include <string>

namespace Marl {
namespace Cmd {
namespace detail {

class UpdateSuspension {
public:
    explicit UpdateSuspension(Alignment& alignment) : alignment_(alignment), savedTreeString_(alignment.treeString)
    {
        alignment_.batchUpdate = true;
        alignment_.setTreeString("IgnoreUpdates");
    }
    ~UpdateSuspension()
    {
        alignment_.setTreeString(savedTreeString_);
        alignment_.batchUpdate = false;
    }
    UpdateSuspension(UpdateSuspension const&) = delete;
    UpdateSuspension& operator=(UpdateSuspension const&) = delete;

private:
    Alignment& alignment_;
    std::string savedTreeString_;
};

} // namespace detail
} // namespace Cmd
} // namespace Marl

#endif
