#pragma once
// A mouse event on its way through a tree of lightweight components: the host's event, the
// position in the receiving component's coordinates and the trace indentation.
#include "vek/plind/PlindExport.h"

#include <QPoint>
#include <QString>

#include <deque>
#include <stack>

namespace vek {

class XMouseEvent;

namespace LW {

class Component;

struct VEK_PLIND_EXPORT LWMouseEvent {
    // Local point (0, 0), depth 0.
    explicit LWMouseEvent(const XMouseEvent* mouseEvent);
    LWMouseEvent(const LWMouseEvent&) = default;
    LWMouseEvent& operator=(const LWMouseEvent&) = default;

    QString toString() const;

    const XMouseEvent* event;  // not owned; the content panel writes its consumed flag
    QPoint localPos;
    int depth = 0;
};

// A component and the event as it reached it; the pair on top after a hit test names the
// component the event is for.
struct Component_Event_Pair {
    Component* component;
    LWMouseEvent event;
};

using ComponentEventStack = std::stack<Component_Event_Pair, std::deque<Component_Event_Pair>>;

}  // namespace LW
}  // namespace vek
