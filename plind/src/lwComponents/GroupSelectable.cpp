/*
 * Keeps at most one component of a group selected by clearing the others on each click.
 */
#include "vek/plind/lwComponents/GroupSelectable.h"

#include "vek/ExitHandling.h"
#include "vek/plind/lwComponents/Component.h"

namespace vek {
namespace LW {

Component* GroupSelectable::add(Component* c) {
    if (c == nullptr) {
        nullPointerHandling("plind/src/lwComponents/GroupSelectable", 10,
                            QStringLiteral("c == NULL"));
    }
    members_.push_back(c);
    // The listener captures this, so the group must still exist whenever a member is clicked.
    c->clickedListeners += [this, c]() {
        for (Component* other : members_) {
            if (other != c) other->set_selected(false);
        }
        selectedListeners.fire(c);
    };
    return c;
}

}  // namespace LW
}  // namespace vek
