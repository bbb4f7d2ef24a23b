/*
 * Paints an image at a zoom factor inside a scroll pane, which supplies the scroll positions. Ctrl
 * with the wheel, the context menu and a resize all end in a new zoomFactor. getColumns() and
 * getRows() derive the scrollable pixels from that factor, so the pane's ranges have to be
 * refreshed after it changes.
 */
#include "vek/plind/XScrollImage.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XScrollPane.h"
#include "vek/plind/event/XMouseEvent.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace vek {

namespace {
const char* const FILE_NAME = "plind/src/components/d2/XScrollImage";
}

XAtomic<bool> XScrollImage::flagDebug(true);

XScrollImage::XScrollImage() {
    listenerWheel += [this](const XWheelEvent& e) {
        if (e.isControl()) zoom(e.isPositive());
    };
    listenerMousePressRight += [this](const XMouseEvent& e) { onContextMenu(e); };
    listenerResize += [this](const XResizeEvent&) { onResize(); };
}

XScrollImage::~XScrollImage() = default;

// Each step multiplies or divides by 1.2, so two steps in from 1.0 give 1.44. The result is
// clamped to ZOOM_MIN..ZOOM_MAX and returned.
float XScrollImage::zoom(bool in) {
    double factor = zoomFactor;
    if (in) {
        factor *= 1.2;
        if (factor > double(ZOOM_MAX)) factor = double(ZOOM_MAX);
    } else {
        factor /= 1.2;
        if (factor < double(ZOOM_MIN)) factor = double(ZOOM_MIN);
    }
    zoomFactor = float(factor);
    if (flagDebug) logDebugF("XScrollImage::XScrollImage, zoom:$", zoomFactor);
    update();
    updateScrollDimension();
    return zoomFactor;
}

void XScrollImage::updateScrollDimension() { getScrollPane()->updateScrollDimension(); }

void XScrollImage::resetView() {
    zoomFactor = 1.0f;
    XScrollPane* pane = getScrollPane();
    if (pane == nullptr) nullPointerHandling(FILE_NAME, 139, QStringLiteral("scrollPane == NULL"));
    pane->updateScrollDimension();
    // Each axis alone: the pair form moves nothing when one axis has no range.
    pane->scrollToPosH(0);
    pane->scrollToPosV(0);
}

void XScrollImage::onFitInFrame() {
    logDebugF("");
    logDebugF("XScrollImage::onFitInFrame");
    // Leaves before the division by the image width below.
    if (!hasValidImage()) return;
    resetView();
    // A 400x200 image in an 800x600 widget scales to 800x400, so the factor is 800 / 400 = 2. The
    // aspect ratio is kept, so the width alone is enough to derive it.
    const QSize scaled = image.size().scaled(width(), height(), Qt::KeepAspectRatio);
    zoomFactor = float(scaled.width()) / float(image.width());
    // The ranges follow the fitted factor, not the 1:1 one the reset left.
    updateScrollDimension();
    update();
}

// Every resize fits the image again, which discards a zoom chosen by the user.
void XScrollImage::onResize() {
    logDebugF("XScrollImage::onResize");
    onFitInFrame();
}

// How many pixels the zoomed image is wider than the widget. At zoom 1.2 a 1000 pixel image in an
// 800 pixel widget gives 400; a 500 pixel image at 1.0 gives -300, meaning nothing to scroll.
// getRows() does the same for the height.
int XScrollImage::getColumns() const {
    if (const_cast<XScrollImage*>(this)->getScrollPane() == nullptr)
        nullPointerHandling(FILE_NAME, 23, QStringLiteral("scrollPane == NULL"));
    const int columns = int(double(image.width()) * double(zoomFactor) - double(width()));
    logDebugF("XScrollImage::getColumns, columns:$, img.width:$, width:$, zoom:$", columns,
              image.width(), width(), zoomFactor);
    return columns;
}

int XScrollImage::getRows() const {
    if (const_cast<XScrollImage*>(this)->getScrollPane() == nullptr)
        nullPointerHandling(FILE_NAME, 12, QStringLiteral("scrollPane == NULL"));
    const int rows = int(double(image.height()) * double(zoomFactor) - double(height()));
    logDebugF("XScrollImage::getRows, rows:$, img.height:$, height:$, zoom:$", rows, image.height(),
              height(), zoomFactor);
    return rows;
}

void XScrollImage::onContextMenu(const XMouseEvent& e) {
    XMenu menu(this);
    XAction* reset = menu.createAction(QStringLiteral("reset view"), false, false, true, 0);
    XAction* fit = menu.createAction(QStringLiteral("fit in view"), false, false, true, 0);
    reset->setID(200);
    fit->setID(200);
    *reset += [this] { resetView(); };
    *fit += [this] { onFitInFrame(); };
    menu.exec(e.posGlobal());
}

void XScrollImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Filled before the painter is moved and scaled, because the event's rectangle is in widget
    // coordinates.
    painter.fillRect(event->rect(), Qt::black);
    // A bar whose extent is negative holds a negative value: nothing to scroll, so the image
    // stays at the origin instead of being pushed off the far edge.
    painter.translate(-std::max(getPosH(), 0), -std::max(getPosV(), 0));
    // Scaling after the translation keeps the scroll offset in screen pixels. At position 100 and
    // zoom 2, image column 50 lands on the left edge.
    painter.scale(double(zoomFactor), double(zoomFactor));
    painter.drawImage(0, 0, image);
}

}  // namespace vek
