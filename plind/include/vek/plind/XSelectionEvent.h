#pragma once
// A mouse event (or none, when a call changed the selection) with the items it selected.
#include "vek/plind/event/XVekEvent.h"

#include <QMouseEvent>
#include <QWidget>

#include <vector>

namespace vek {

template <typename T>
class XSelectionEvent : public XVekEvent<QWidget, QMouseEvent> {
public:
    XSelectionEvent(const QWidget* widget, const QMouseEvent* event, std::vector<T> items,
                    bool ownsEventArg = false)
        : XVekEvent(widget, event), nodes(std::move(items)), ownsEvent(ownsEventArg) {}
    ~XSelectionEvent() {
        if (ownsEvent) delete event();
    }
    XSelectionEvent(const XSelectionEvent&) = delete;
    XSelectionEvent& operator=(const XSelectionEvent&) = delete;

    std::vector<T> nodes;

private:
    bool ownsEvent;
};

}  // namespace vek
