#pragma once
// A widget that paints an animation frame on every repaint, optionally with the measured
// frame rate on top. Whoever drives the animation requests the repaints.
#include "vek/FPS.h"
#include "vek/XAtomic.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XWidget2D.h"

class QPaintEvent;

namespace vek {

class XPainter;

class VEK_PLIND_EXPORT XAnimWidget : public XWidget2D {
public:
    XAnimWidget();
    ~XAnimWidget() override;

    // Switched from any thread; read while painting.
    XAtomic<bool> flagPaintAnim{false};
    XAtomic<bool> flagPaintFPS{false};
    // False shows "FPS: 0.0".
    XAtomic<bool> flagFPSValue{false};
    FPS fps;

    // The default frame: white.
    virtual void paintAnim(XPainter& painter);
    virtual void paintFPS(XPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vek
