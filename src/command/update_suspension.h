// Holds back the host's views while a command makes several model edits in a row.
#ifndef MARL_SRC_COMMAND_UPDATE_SUSPENSION_H
#define MARL_SRC_COMMAND_UPDATE_SUSPENSION_H

#include <marl/model/alignment.h>

#include <string>

namespace Marl {
namespace Cmd {
namespace detail {

// Sets batchUpdate and the tree string "IgnoreUpdates" for its lifetime; the destructor puts the
// tree string back and clears batchUpdate, also when an edit throws. Notifying is the caller's.
class UpdateSuspension {
public:
    explicit UpdateSuspension(Alignment& alignment) : alignment_(alignment), savedTreeString_(alignment.treeString)
    {
        alignment_.batchUpdate = true;
        alignment_.setTreeString("IgnoreUpdates");
    }
    UpdateSuspension(UpdateSuspension const&) = delete;
    UpdateSuspension& operator=(UpdateSuspension const&) = delete;
    ~UpdateSuspension()
    {
        alignment_.setTreeString(savedTreeString_);
        alignment_.batchUpdate = false;
    }

private:
    Alignment& alignment_;
    std::string savedTreeString_;
};

} // namespace detail
} // namespace Cmd
} // namespace Marl

#endif
