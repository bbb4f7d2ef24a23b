#pragma once
// At most one selected member: a click on a member clears the others and notifies the group.
// The members are not owned.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"

#include <functional>
#include <vector>

namespace vek {
namespace LW {

class Component;

class VEK_PLIND_EXPORT GroupSelectable {
public:
    GroupSelectable() = default;
    GroupSelectable(const GroupSelectable&) = delete;
    GroupSelectable& operator=(const GroupSelectable&) = delete;

    // The group's callback joins the member's clicked listeners: it runs after the member's
    // own toggle, so a selected member clicked again ends unselected and still notifies.
    Component* add(Component* c);
    const std::vector<Component*>& members() const { return members_; }

    XEventListener<std::function<void(Component*)>> selectedListeners;
    // Never fired by the group.
    XEventListener<std::function<void()>> changedListeners;

private:
    std::vector<Component*> members_;
};

}  // namespace LW
}  // namespace vek
