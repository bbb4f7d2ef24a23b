#pragma once
// The record a widget's listener lists get for one toolkit event: the receiving widget, the
// event itself and a consumed flag that a listener sets through its const reference. Records
// live on the stack of the event propagation; the pointers are valid only during delivery.
#include "vek/XEventListener.h"

namespace vek {

template <typename W, typename E>
class XVekEvent : public XFiredRecord {
public:
    XVekEvent(const W* widget, const E* event) : widget_(widget), event_(event) {}
    XVekEvent(const XVekEvent&) = default;
    XVekEvent(XVekEvent&&) = default;
    XVekEvent& operator=(const XVekEvent&) = default;
    XVekEvent& operator=(XVekEvent&&) = default;

    const W* widget() const { return widget_; }
    const E* event() const { return event_; }
    bool isConsumed() const { return consumed_; }
    // A listener marks the event handled (or clears the mark) on the const record it got.
    void setConsumed(bool consumed) const { consumed_ = consumed; }

private:
    const W* widget_;
    const E* event_;
    mutable bool consumed_ = false;
};

}  // namespace vek
