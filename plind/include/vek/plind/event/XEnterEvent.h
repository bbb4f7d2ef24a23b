#pragma once
// Record of the pointer entering or leaving a widget.
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XVekEvent.h"

#include <QEvent>
#include <QString>
#include <QWidget>

namespace vek {

class VEK_PLIND_EXPORT XEnterEvent : public XVekEvent<QWidget, QEvent> {
public:
    XEnterEvent(QWidget* widget, QEvent* event, bool entered)
        : XVekEvent(widget, event), entered_(entered) {}

    bool isEnteredComponent() const { return entered_; }
    bool isExitedComponent() const { return !entered_; }
    // "ENTER" or "LEAVE"
    QString toString() const;

private:
    bool entered_;
};

}  // namespace vek
