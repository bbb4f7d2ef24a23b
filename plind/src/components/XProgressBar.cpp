/*
 * Stores value and limits in atomics and lets a job in the GUI thread carry them over to the
 * widget. Calls that arrive while a job is pending share it.
 */
#include "vek/plind/XProgressBar.h"

#include "vek/plind/XTools.h"

#include <QPointer>

namespace vek {

XProgressBar::XProgressBar(int minimum, int maximum, int value, Qt::Orientation orientation)
    : XEventPropagation<XProgressBar>(this) {
    set_args(minimum, maximum, value, orientation);
}

XProgressBar::~XProgressBar() = default;

XProgressBar* XProgressBar::set_args(int minimum, int maximum, int value,
                                     Qt::Orientation orientation) {
    // Changes the widget directly, so this belongs in the GUI thread. The atomics follow, or a
    // later job would bring back old values.
    setMinimum(minimum);
    setMaximum(maximum);
    setValue(value);
    _value.store(value);
    _minimum.store(minimum);
    _maximum.store(maximum);
    setOrientation(orientation);
    return this;
}

void XProgressBar::set_the_value(int value) {
    _value.store(value);
    applyLater();
}

void XProgressBar::set_minimum(int minimum) {
    _minimum.store(minimum);
    applyLater();
}

void XProgressBar::set_maximum(int maximum) {
    _maximum.store(maximum);
    applyLater();
}

void XProgressBar::applyLater() {
    // With 10, 11 and 12 set before the job runs, one job shows 12.
    if (_jobPending.exchange(true)) return;
    QPointer<XProgressBar> self(this);
    XTools::run_in_gui_thread(
        [self] {
            // The bar may be destroyed before the job runs.
            if (self) self->applyNow();
        },
        0);
}

void XProgressBar::applyNow() {
    // Cleared first: a value stored from now on posts a job of its own.
    _jobPending.store(false);
    const int minimum = _minimum.load();
    const int maximum = _maximum.load();
    if (minimum != QProgressBar::minimum()) setMinimum(minimum);
    if (maximum != QProgressBar::maximum()) setMaximum(maximum);
    // Comes after the limits, because QProgressBar ignores values outside its range.
    setValue(_value.load());
}

bool XProgressBar::event(QEvent* event) {
    if (propagateEvent(event)) return true;
    return QProgressBar::event(event);
}

}  // namespace vek
