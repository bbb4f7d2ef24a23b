#pragma once
// Record of a touch begin, update or end.
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XVekEvent.h"

#include <QList>
#include <QString>
#include <QTouchEvent>
#include <QWidget>

namespace vek {

class VEK_PLIND_EXPORT XTouchEvent : public XVekEvent<QWidget, QTouchEvent> {
public:
    XTouchEvent(QWidget* widget, QTouchEvent* event) : XVekEvent(widget, event) {}

    bool is_Begin() const;
    bool is_Update() const;
    bool is_End() const;
    // The state bits combined over all touch points.
    bool isTouchPointPressed() const;
    bool isTouchPointMoved() const;
    bool isTouchPointStationary() const;
    bool isTouchPointReleased() const;
    const QList<QTouchEvent::TouchPoint>& touchPoints() const;
    int modifiers() const;
    bool hasModifiers() const;
    bool isShift() const;
    bool isControl() const;
    bool isAlt() const;
    // Shift, Control or Alt; Meta alone does not count.
    bool isAnyMetaKey() const;

    // The toolkit knows at least one touch device.
    static bool hasTouchDevice();

    QString toString() const;

private:
    const QTouchEvent* checked() const;
    bool hasState(Qt::TouchPointState state) const;
};

}  // namespace vek
