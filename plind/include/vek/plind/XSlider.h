#pragma once
// An integer slider with range-checked and reversed setting, and a slider over a real range.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/SliderEvents.h"

#include <QSlider>

#include <functional>

namespace vek {

class VEK_PLIND_EXPORT XSlider : public QSlider, public SliderEvents {
    Q_OBJECT
public:
    explicit XSlider(Qt::Orientation orientation);
    XSlider();
    ~XSlider() override;

    // Refused (ERROR) outside minimum ... maximum; without fire no list hears of it.
    void setValue(int value, bool fire);
    // Sets maximum - value.
    void set_value_revers(int value, bool fire);
    XSlider* set_args(Qt::Orientation orientation, int minimum, int maximum, int value);
};

// Positions 0 ... range - 1 stand for min ... max; the top position is max exactly.
class VEK_PLIND_EXPORT XSliderDouble : public XSlider {
    Q_OBJECT
public:
    XSliderDouble();
    ~XSliderDouble() override;

    XSliderDouble* set_args(Qt::Orientation orientation, double min, double max, double current);
    // min >= max is refused (ERROR).
    void set_values(double min, double max, double current, bool fire);
    // Refused (ERROR) outside min ... max.
    void set_current(double x, bool fire);
    double val_current() const;
    double get_min() const { return _min; }
    double get_max() const { return _max; }
    int get_range() const { return _range; }
    // The fields only: neither the position nor the toolkit range follows.
    void set_min(double min) { _min = min; }
    void set_max(double max) { _max = max; }
    void set_range(int range) { _range = range; }

    XEventListener<std::function<void(double)>> listenerValueDouble;

protected:
    double factor() const { return (_max - _min) / _range; }
    double range_pixel() const { return _range; }
    double range_real() const { return _max - _min; }

private:
    double _min = 0.0;
    double _max = 100.0;
    int _range = 100000;
};

}  // namespace vek
