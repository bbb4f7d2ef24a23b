/*
 * Shows a zoomable, draggable plane with its origin in the middle of the widget and y pointing up.
 * One matrix maps scene coordinates to widget pixels; resizing resets it, while wheel and drag
 * events change it and ask for a repaint. paintEvent() draws contents and grid through that matrix
 * and the panels without it. Positions from the mouse go the other way, through the inverted
 * matrix.
 */
#include "vek/plind/XView2D.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/XGrid.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XMouseEvent.h"
#include "vek/plind/helper/XPainter.h"

#include <QPaintEvent>

namespace vek {

namespace {
constexpr double kZoomStep = 1.1;
}  // namespace

XView2D::XView2D()
    : background(XTools::isVekStyleDark() ? QColor(QStringLiteral("#31363b")) : QColor(Qt::white)) {
    listenerWheelForward += [this](bool forward) { on_zoom(forward, true); };
    listenerMousePress += [this](const XMouseEvent&) { delta.reset(); };
    listenerMouseDrag += [this](const XMouseEvent& event) { on_drag(event); };
    listenerMouseRelease += [this](const XMouseEvent& event) {
        delta.fromMouse(event, XMouseDelta::DELTA_XY);
        delta.reset();
        update();
    };
    // A plain move changes no pixels here, so listeners are told without a repaint.
    listenerMouseMove += [this](const XMouseEvent&) { listenerRefresh.fire(); };
}

XView2D::~XView2D() { delete grid; }

// Any earlier zoom and drag are dropped. In a 400x300 widget the scene point (100, 100) maps to
// pixel (300, 50).
void XView2D::on_resize(const QSizeF& size) {
    matrix.setToIdentity();
    matrix.translate(size.width() * 0.5, size.height() * 0.5);
    matrix.scale(1, -1);
}

void XView2D::on_reset() {
    logDebugF("XView2D::on_reset");
    on_resize(QSizeF(size()));
    update();
}

void XView2D::on_zoom(bool zoomIn, bool atMouse) {
    const double f = zoomIn ? kZoomStep : 1.0 / kZoomStep;
    const QPoint anchor = atMouse ? getCurrentMousePos() : mid_point_of_view();
    const QPointF p = matrix.inverted().map(QPointF(anchor));
    const float ff = float(f);
    const float px = float(p.x());
    const float py = float(p.y());
    // Keeps the point under the anchor in place. With p = (100, 50) and f = 1.1 the shift is (-10,
    // -5), and 1.1 * 100 - 10 is 100 again. The translation must come before the scale for this
    // sum to hold.
    matrix.translate(QVector2D(px - ff * px, py - ff * py));
    matrix.scale(f);
    update();
}

void XView2D::on_drag(const XMouseEvent& event) {
    delta.fromMouse(event, XMouseDelta::DELTA_XY);
    // The first event after a press only records the start point.
    const float zoom = float(matrix.m11());
    // Pixels become scene units by dividing by the zoom, and y is negated because the scene's y
    // points up. At zoom 2, dxLast = 10 and dyLast = 6 give (5, -3).
    const QVector2D v(float(delta.dxLast) / zoom, float(-delta.dyLast) / zoom);
    matrix.translate(v);
    update();
}

// Takes ownership of the grid and deletes the former one. Passing the current grid again must do
// nothing, or it would be deleted while still in use; null removes the grid.
void XView2D::set_grid(XGrid* newGrid) {
    if (newGrid == grid) return;
    delete grid;
    grid = newGrid;
}

void XView2D::set_standard_grid(double spacing, double extent) {
    set_grid(new XBasicGrid(spacing, extent));
}

// Takes a widget position in pixels and returns the scene point shown there.
QPointF XView2D::point_from_cartesian(QPointF p) const { return matrix.inverted().map(p); }

QVector2D XView2D::vector_from_cartesian(QPointF p) const {
    return QVector2D(point_from_cartesian(p));
}

QPointF XView2D::current_point_from_cartesian() const {
    return point_from_cartesian(QPointF(getCurrentMousePos()));
}

QVector2D XView2D::current_vector_from_cartesian() const {
    return vector_from_cartesian(QPointF(getCurrentMousePos()));
}

QPoint XView2D::mid_point_of_view() const { return QPoint(width() / 2, height() / 2); }

void XView2D::draw_grid(XPainter& painter) {
    if (grid != nullptr) grid->draw(painter);
}

void XView2D::paint_components(XPainter& painter) { draw_lw_content_panels(painter); }

void XView2D::paintEvent(QPaintEvent*) {
    {
        XPainter painter(this);
        painter.setAntiAlias(true);
        // The whole widget: a strip left unfilled would show whatever lay there before.
        painter.fillRect(rect(), background);
        painter.save();
        painter.setTransform(matrix.transform(), false);
        // The inner save and restore pairs keep pen or transform changes made by the contents from
        // reaching the grid.
        painter.save();
        draw_contents(painter);
        painter.restore();
        painter.save();
        draw_grid(painter);
        painter.restore();
        painter.restore();
        paint_components(painter);
    }
    // Fired after the block has ended the painter, so listeners do not run while this widget is
    // being painted.
    listenerRefresh.fire();
}

}  // namespace vek
