// Debug frames, hierarchy walks and the printed forms of vek::XPanel.
#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XTools.h"
#include "vek/plind/helper/XPainter.h"

#include <QLayout>
#include <QLayoutItem>

#include <atomic>
#include <limits>

namespace vek {

// One switch for the whole program, read in each paintEvent. A change therefore shows on a panel
// only when that panel is next repainted.
XAtomic<bool> XPanel::atomicFlagDrawDebugRect(false);
QColor XPanel::colFrameDebug(Qt::black);
unsigned int XPanel::widthFrameDebug = 2;
QColor XPanel::colFlickerDebug(Qt::red);

namespace {
// Numbers the dumps over all panels, so that their blocks can be told apart in the log. It is
// raised before use, so the first dump is number 1.
std::atomic<unsigned int> dumpCounter{0};

// Prints the panel itself and then everything below it. With indent 0 the panel stands at 1, its
// direct children at 4 and their children at 8.
void dumpComponentTree(const XPanel* panel, unsigned int indent) {
    if (panel == nullptr) {
        nullPointerHandling("plind/src/panel/XPanel_debug", 160, QStringLiteral("panel == NULL"));
    }
    logDebugF(indent, "#Dump-no:$", ++dumpCounter);
    logDebugF(indent + 1, ">>>$<<<", XTools::widgetInfo(panel));
    // The walk changes nothing; it is not const only because callbacks may.
    const_cast<XPanel*>(panel)->walkWidgetHierarchy(
        0,
        [indent](QWidget* widget, unsigned int depth) {
            logDebugF(indent + 4 * depth + 4, ">>>$<<<", XTools::widgetInfo(widget));
            // False keeps the walk going, so every sibling is printed.
            return false;
        },
        std::numeric_limits<unsigned int>::max());
    logDebugF(indent, "#~Dump");
}
}  // namespace

void XPanel::paintEvent(QPaintEvent* event) {
    // The base class paints first, so the debug frame lies on top of the normal frame.
    QFrame::paintEvent(event);
    if (!atomicFlagDrawDebugRect) return;
    XPainter painter(this);
    // Two pixels smaller than the widget, so a panel of 100 by 50 gets a rectangle of 98 by 48,
    // which leaves room for the pen at the right and bottom edges.
    painter.drawXRect(QRectF(0, 0, width() - 2, height() - 2), widthFrameDebug, colFrameDebug,
                      Qt::SolidLine);
}

bool XPanel::containsPointGlobal(const QPoint& globalPosition) const {
    return rectGlobal().contains(globalPosition);
}

// Only the origin is mapped to the screen; the size is taken over. A panel of width 50 whose
// origin maps to x 100 covers x 100 to 149.
QRect XPanel::rectGlobal() const { return QRect(mapToGlobal(QPoint(0, 0)), size()); }

void XPanel::walkPanelHierarchy(unsigned int depth, std::function<bool(XPanel*, unsigned int)> fn,
                                unsigned int maxDepth) {
    // With a start depth of 0 and maxDepth 2, fn sees depths 0 and 1. The test is for equality, so
    // the start depth must not lie above maxDepth.
    if (depth == maxDepth) {
        logDebugF("XPanel::walkPanelHierarchy, depth == maxDepth, $ == $", depth, maxDepth);
        return;
    }
    for (XPanel* panel : subPanels()) {
        if (fn(panel, depth)) return;
        panel->walkPanelHierarchy(depth + 1, fn, maxDepth);
    }
}

void XPanel::walkWidgetHierarchy(unsigned int depth, std::function<bool(QWidget*, unsigned int)> fn,
                                 unsigned int maxDepth) {
    if (depth == maxDepth) {
        logDebugF("XPanel::walkWidgetHierarchy, depth == maxDepth, $ == $", depth, maxDepth);
        return;
    }
    if (lay == nullptr) return;
    // The count is read again each step: a callback may change the layout.
    for (int i = 0; i < lay->count(); ++i) {
        QLayoutItem* item = lay->itemAt(i);
        // Spacers and nested layouts have no widget, so fn can receive null and has to cope with
        // it. The casts below turn null into null, so such items are not descended into.
        QWidget* w = item != nullptr ? item->widget() : nullptr;
        if (fn(w, depth)) return;
        if (auto* panel = qobject_cast<XPanel*>(w)) {
            panel->walkWidgetHierarchy(depth + 1, fn, maxDepth);
        } else if (auto* splitter = qobject_cast<XSplitter*>(w)) {
            splitter->walkWidgetHierarchy(depth + 1, fn, maxDepth);
        }
    }
}

// The optional parts appear only when set, for example a type followed by "@name,{@objectName},
// children:3".
QString XPanel::toString() const {
    QString text = type_as_string();
    if (hasName()) text += QLatin1Char('@') + name();
    if (!objectName().isEmpty()) text += QStringLiteral(",{@") + objectName() + QLatin1Char('}');
    text += QStringLiteral(", children:") + QString::number(countChildren());
    return text;
}

void XPanel::showPanels(unsigned int indent, bool recursive) const {
    logDebugF(indent, "$", toString());
    for (const XPanel* panel : subPanels()) {
        // Without recursion the list stops at the direct sub-panels, one line each.
        if (recursive) {
            panel->showPanels(indent + 4, true);
        } else {
            logDebugF(indent + 4, "$", panel->toString());
        }
    }
}

void XPanel::showContentPanel(unsigned int indent, bool recursive) const {
    const XMainPanel* content = getContentPanel();
    if (content == nullptr) {
        logErrorF("XPanel::showContentPanel, panContent == nullptr");
        return;
    }
    content->showPanels(indent, recursive);
}

void XPanel::dump_component_tree(unsigned int indent) const { dumpComponentTree(this, indent); }

}  // namespace vek
