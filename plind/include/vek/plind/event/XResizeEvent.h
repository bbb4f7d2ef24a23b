/*
 * Pairs a widget with its resize event and reads the new size from that event on demand, keeping
 * no copy.
 */
#pragma once
// Record of a resize.
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XVekEvent.h"

#include <QResizeEvent>
#include <QSize>
#include <QString>
#include <QWidget>

namespace vek {

class VEK_PLIND_EXPORT XResizeEvent : public XVekEvent<QWidget, QResizeEvent> {
public:
    XResizeEvent(QWidget* widget, QResizeEvent* event) : XVekEvent(widget, event) {}

    // Needs a non-null event that is still being delivered.
    QSize getSize() const { return event()->size(); }
    // "RESIZE: w,h, "
    QString toString() const;
};

}  // namespace vek
