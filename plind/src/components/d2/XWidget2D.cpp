/*
 * Base widget that turns Qt events into listener calls. event() offers each event to
 * propagateEvent() first, and QWidget sees just those it did not consume. Resizes reach the
 * on_resize() hook through a listener, and file drops go to the dropper base.
 */
#include "vek/plind/XWidget2D.h"

#include "vek/plind/XTools.h"
#include "vek/plind/event/XResizeEvent.h"

#include <QCursor>

namespace vek {

XWidget2D::XWidget2D()
    : XDropperFiles<XWidget2D>(nullptr), QWidget(), XEventPropagation<XWidget2D>(this) {
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    setAcceptDrops(true);
    listenerResize += [this](const XResizeEvent& resize) { on_resize(QSizeF(resize.getSize())); };
}

XWidget2D::~XWidget2D() = default;

void XWidget2D::updateWidget2D() { XTools::run_update_in_gui_thread(this, 0); }

void XWidget2D::on_resize(const QSizeF&) {}

QPoint XWidget2D::getCurrentMousePos() const { return mapFromGlobal(QCursor::pos()); }

// Origin in the middle, y upwards: in a 400x300 widget the pixel (300, 50) becomes (100, 100).
QPoint XWidget2D::current_mouse_pos_from_center() const {
    const QPoint p = getCurrentMousePos();
    return QPoint(p.x() - width() / 2, height() / 2 - p.y());
}

QString XWidget2D::toString() const { return QStringLiteral("XWidget2D"); }

bool XWidget2D::event(QEvent* event) {
    if (propagateEvent(event)) return true;
    return QWidget::event(event);
}

void XWidget2D::dragEnterEvent(QDragEnterEvent* event) { x_dragEnterEvent(event); }

void XWidget2D::dropEvent(QDropEvent* event) { x_dropEvent(event); }

}  // namespace vek
