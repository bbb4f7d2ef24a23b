/*
 * Adds styling, touch, mouse tracking and delayed focus to a widget it points to. The constructor
 * tolerates null, but the setters use the pointer untested, so they need a real widget.
 */
#pragma once
// Members of vek::XEventPropagation; included by "vek/plind/event/XEventPropagation.h".
#include "vek/plind/event/XEventPropagation.h"

#include "vek/ExitHandling.h"
#include "vek/Platform.h"
#include "vek/XStringStream.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <typeinfo>

namespace vek {

template <class T>
XEventPropagation<T>::XEventPropagation(T* widget) : owner(widget) {
    // With tracking on, Qt sends move events even while no mouse button is held.
    if (widget != nullptr) widget->setAttribute(Qt::WA_MouseTracking, true);
}

template <class T>
void XEventPropagation<T>::enableTouchEvents(bool on) {
    owner->setAttribute(Qt::WA_AcceptTouchEvents, on);
}

template <class T>
void XEventPropagation<T>::setXStyle(const char* styleSheet) {
    if (styleSheet == nullptr) {
        // The place the fatal message names.
        nullPointerHandling("plind/include/vek/plind/event/XEventPropagation", 172,
                            QStringLiteral("pFormat == NULL"));
    }
    owner->setStyleSheet(QString::fromUtf8(styleSheet));
}

template <class T>
void XEventPropagation<T>::setBorder(const QColor& background, const QColor& border,
                                     unsigned int width, const QString&) {
    // A widget has one style sheet, so this replaces what setXStyle set, and the reverse.
    owner->setStyleSheet(
        xprintF("background-color:$; border-color:$; border-width:$; border-style:solid;",
                background.name(), border.name(), width));
}

template <class T>
void XEventPropagation<T>::setFocusMS(std::uint64_t milliseconds) {
    // The lambda copies the widget pointer and not this, so it does not depend on this object.
    // With the widget as context, Qt drops the call if the widget dies first.
    T* target = owner;
    // The timer takes an int: 3000000000 ms is cut to 2147483647 and does not turn negative.
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    QTimer::singleShot(static_cast<int>(std::min(milliseconds, limit)), target,
                       [target] { target->setFocus(Qt::OtherFocusReason); });
}

template <class T>
QString XEventPropagation<T>::toString() const {
    return QStringLiteral("XEventPropagation<") + deMangle(typeid(T).name()) + QLatin1Char('>');
}

}  // namespace vek
