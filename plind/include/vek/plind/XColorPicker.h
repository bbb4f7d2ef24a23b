#pragma once
// A colour chooser drawn into an image: a hue and saturation wheel, a value slider, the
// marker dot, the slider bar and a swatch of the current colour. Shift or Control with a drag
// takes the colour of the screen under the mouse.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XWidget2D.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRegion>

#include <functional>

class QPainter;
class QPaintEvent;

namespace vek {

class VEK_PLIND_EXPORT XColorPicker : public XWidget2D {
public:
    XColorPicker();
    ~XColorPicker() override;

    // Fired by every setColor, also with the colour already set.
    XEventListener<std::function<void(QColor)>> listenerColor;

    void setColor(const QColor& color);
    QColor color() const { return colour; }
    // The colour the widget point stands for; invalid when it stands for none.
    QColor colorForPoint(const QPoint& point);
    // True while the slider is selected and the point's value lies in 0 to 1.
    bool checkIfSaturationForPointIsGood(const QPoint& point) const;
    // min(width, height) - 20.
    int wheelSize() const;

    void drawWheel();
    void drawSlider();
    void drawWheelDot(QPainter& painter);
    void drawSliderBar(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int sliderWidth() const;
    double valueForPoint(const QPoint& point) const;

    QImage canvas;
    QPoint pressPoint;
    int margin = 5;
    int sliderBaseWidth = 100;
    QRegion regionWheel;
    QRegion regionSlider;
    QColor colour = Qt::white;
    bool wheelSelected = false;
    bool sliderSelected = false;
};

}  // namespace vek
