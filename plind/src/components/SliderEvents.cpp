/*
 * Passes the value, press and release signals of a QAbstractSlider on to listener lists. A slider
 * given to the constructor is connected at once; with null nothing is connected until
 * setupListener is called.
 */
#include "vek/plind/SliderEvents.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XTools.h"

#include <QAbstractSlider>

namespace vek {

SliderEvents::SliderEvents(QAbstractSlider* target) : slider(target) {
    if (target != nullptr) setupListener(target);
}

SliderEvents::~SliderEvents() = default;

void SliderEvents::setupListener(QAbstractSlider* sl) {
    if (sl == nullptr) nullPointerHandling("SliderEvents", 18, QStringLiteral("sl == NULL"));
    slider = sl;
    // The slider is also the context object, so Qt drops the connection when it dies. A repeated
    // call for one slider adds connections, and listeners would fire twice.
    QObject::connect(sl, &QAbstractSlider::valueChanged, sl, [this](int value) {
        if (XTools::isDebug()) logDebugF("AbstractSlider::AbstractSlider, valueChanged:$", value);
        listenerValueChanged.fire(value);
    });
    QObject::connect(sl, &QAbstractSlider::sliderPressed, sl, [this]() {
        if (XTools::isDebug()) logDebugF("AbstractSlider::AbstractSlider, QSlider::pressed");
        listenerPressed.fire();
    });
    QObject::connect(sl, &QAbstractSlider::sliderReleased, sl, [this]() {
        if (XTools::isDebug()) logDebugF("AbstractSlider::AbstractSlider, QSlider::released");
        listenerReleased.fire();
    });
}

}  // namespace vek
