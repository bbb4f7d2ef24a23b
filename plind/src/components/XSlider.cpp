/*
 * Extends QSlider by setters that can stay silent, and maps a real range onto integer positions.
 * XSliderDouble listens to its own position changes and passes them on as real values, so moves by
 * the user and by code take the same path.
 */
#include "vek/plind/XSlider.h"

#include "vek/inline/Logger_inline.h"

#include <cmath>

namespace vek {

XSlider::XSlider(Qt::Orientation orientation) : QSlider(orientation), SliderEvents(this) {}

XSlider::XSlider() : SliderEvents(this) {}

XSlider::~XSlider() = default;

void XSlider::setValue(int value, bool fire) {
    // Values out of range are refused, whereas QSlider would clamp them.
    if (value < minimum() || value > maximum()) {
        logErrorF("XSlider::setValue, val:$ out of bounds $....$", value, minimum(), maximum());
        return;
    }
    // QSlider emits its signal inside setValue, so muting the listener around the call is enough.
    if (!fire) listenerValueChanged.enable(false);
    QSlider::setValue(value);
    listenerValueChanged.enable(true);
}

void XSlider::set_value_revers(int value, bool fire) {
    if (value < minimum() || value > maximum()) {
        logErrorF("XSlider::set_value_revers, val:$ out of bounds $....$", value, minimum(),
                  maximum());
        return;
    }
    setValue(maximum() - value, fire);
}

XSlider* XSlider::set_args(Qt::Orientation orientation, int minimum, int maximum, int value) {
    setOrientation(orientation);
    setMinimum(minimum);
    setMaximum(maximum);
    // The limits must be set before, since setValue checks against them.
    setValue(value, true);
    return this;
}

XSliderDouble::XSliderDouble() {
    setMinimum(0);
    setMaximum(_range - 1);
    listenerValueChanged += [this](int) { listenerValueDouble.fire(val_current()); };
}

XSliderDouble::~XSliderDouble() = default;

XSliderDouble* XSliderDouble::set_args(Qt::Orientation orientation, double min, double max,
                                       double current) {
    setOrientation(orientation);
    _min = min;
    _max = max;
    set_current(current, true);
    return this;
}

void XSliderDouble::set_values(double min, double max, double current, bool fire) {
    // Written as a negation so that NaN is refused too.
    if (!(min < max)) {
        logErrorF("XSliderDouble::set_values, valMin:$, valMax:$, valCurrent:$", min, max, current);
        return;
    }
    logDebugF("XSliderDouble::set_values, valMin:$, valMax:$, valCurrent:$", min, max, current);
    _min = min;
    _max = max;
    // Set silently and then fired once by hand: a new range can change the real value although the
    // position stays the same, and then the slider would emit nothing.
    set_current(current, false);
    if (fire) listenerValueDouble.fire(val_current());
}

void XSliderDouble::set_current(double x, bool fire) {
    if (!(_min <= x && x <= _max)) {
        logErrorF("XSliderDouble::set_current, x:$, range $ .... $", x, _min, _max);
        return;
    }
    // Computed in double and clamped before the conversion: an empty real range or fewer
    // than two positions give position 0 instead of a division by zero.
    int position = 0;
    if (_range >= 2 && _max > _min) {
        // (x - min) * range / (max - min): the same quotient without the rounding of the
        // step width, so 0.5 of 0 ... 1 lands on position 50000, not 49999.
        const double p = std::trunc((x - _min) * _range / (_max - _min));
        // x equal to the maximum gives p equal to _range, one past the last position.
        if (p >= _range)
            position = _range - 1;
        else if (p > 0)
            position = static_cast<int>(p);
    }
    setValue(position, fire);
}

double XSliderDouble::val_current() const {
    const int p = value();
    // Both ends are returned exactly. By the formula the last position would stay one step below
    // the maximum, as a step is the real range divided by _range.
    if (p == 0) return _min;
    if (p == _range - 1) return _max;
    return _min + (_max - _min) / _range * p;
}

}  // namespace vek
