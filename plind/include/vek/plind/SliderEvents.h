#pragma once
// Slider mix-in: value, press and release of a slider reach three listener lists.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"

#include <functional>

class QAbstractSlider;

namespace vek {

class VEK_PLIND_EXPORT SliderEvents {
public:
    explicit SliderEvents(QAbstractSlider* slider = nullptr);
    virtual ~SliderEvents();
    SliderEvents(const SliderEvents&) = delete;
    SliderEvents& operator=(const SliderEvents&) = delete;

    // A null slider ends the process.
    void setupListener(QAbstractSlider* slider);
    QAbstractSlider* getSlider() const { return slider; }

protected:
    QAbstractSlider* slider;

public:
    XEventListener<std::function<void(int)>> listenerValueChanged;
    XEventListener<std::function<void()>> listenerPressed;
    XEventListener<std::function<void()>> listenerReleased;
};

}  // namespace vek
