#pragma once
// A painted view with a world whose origin sits at the widget centre and whose y axis points
// up: a dragged mouse pans, the wheel zooms about the mouse, an optional grid lies over the
// contents and the lightweight components come last, in widget coordinates.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XMatrix.h"
#include "vek/plind/XWidget2D.h"
#include "vek/plind/event/XMouseDelta.h"

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QSizeF>
#include <QVector2D>

#include <functional>

class QPaintEvent;

namespace vek {

class XGrid;
class XMouseEvent;
class XPainter;

class VEK_PLIND_EXPORT XView2D : public XWidget2D {
public:
    XView2D();
    ~XView2D() override;
    XView2D(const XView2D&) = delete;
    XView2D& operator=(const XView2D&) = delete;

    // Identity, centred, y up, one unit a pixel: every resize resets zoom and pan.
    void on_resize(const QSizeF& size) override;
    // Back to the centred matrix of the current size, repainted.
    virtual void on_reset();
    // Draws in world coordinates.
    virtual void draw_contents(XPainter& painter) = 0;
    virtual void draw_grid(XPainter& painter);
    // The lightweight content panels, in widget coordinates.
    virtual void paint_components(XPainter& painter);

    // One step of 1.1 in or out; the world point under the mouse (or under the view centre)
    // stays where it is.
    void on_zoom(bool zoomIn, bool atMouse);

    // Takes ownership; null removes the grid.
    void set_grid(XGrid* newGrid);
    XGrid* get_grid() { return grid; }
    void set_standard_grid(double spacing, double extent);

    double get_zoom() const { return matrix.m11(); }
    QVector2D get_translation() const { return matrix.get_translation(); }
    // Widget pixels to world.
    QPointF point_from_cartesian(QPointF p) const;
    QVector2D vector_from_cartesian(QPointF p) const;
    QPointF current_point_from_cartesian() const;
    QVector2D current_vector_from_cartesian() const;
    QPoint mid_point_of_view() const;

    // After every paint and on every move without a held button.
    XEventListener<std::function<void()>> listenerRefresh;
    QColor background;

protected:
    void on_drag(const XMouseEvent& event);
    void paintEvent(QPaintEvent* event) override;

    XGrid* grid = nullptr;
    // World to widget pixels.
    XMatrix matrix;
    XMouseDelta delta;
};

}  // namespace vek
