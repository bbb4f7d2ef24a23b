#include "vek/plind/XPanel.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XTools.h"

#include <QBoxLayout>
#include <QLayout>
#include <QLayoutItem>

namespace vek {

XAtomic<bool> XPanel::atomicFlagDrawDebugRect(false);
QColor XPanel::colFrameDebug(Qt::black);

XPanel::XPanel(Qt::Orientation orientation) : XEventPropagation<XPanel>(this) {
    if (orientation == Qt::Vertical) {
        lay = new QVBoxLayout();
    } else {
        lay = new QHBoxLayout();
    }
    setLayout(lay);
}

XPanel::XPanel(QLayout* layout) : XEventPropagation<XPanel>(this), lay(layout) {
    if (lay != nullptr) {
        setLayout(lay);
        if (XTools::isDebug()) logDebugF("XPanel::XPanel, Layout:$", XTools::toString(lay));
    } else if (XTools::isDebug()) {
        logDebugF("XPanel::XPanel");
    }
}

XPanel::XPanel() : XEventPropagation<XPanel>(this) {
    if (XTools::isDebug()) logDebugF("XPanel::XPanel, Layout: nullptr");
}

XPanel::XPanel(bool vertical) : XPanel(vertical ? Qt::Vertical : Qt::Horizontal) {}

XPanel::~XPanel() = default;

int XPanel::countChildren() const { return lay != nullptr ? lay->count() : 0; }

QWidget* XPanel::widgetAt(int index) const {
    if (lay == nullptr) {
        logErrorF("XPanel::widgetAt - lay == nullptr!");
        return nullptr;
    }
    if (index < 0 || index >= lay->count()) {
        logErrorF("XPanel::widgetAt - index:$ out of range 0-$", index, lay->count());
        return nullptr;
    }
    QLayoutItem* item = lay->itemAt(index);
    return item != nullptr ? item->widget() : nullptr;
}

bool XPanel::containsWidget(QWidget* widget) const {
    if (lay == nullptr || widget == nullptr) return false;
    for (int i = 0; i < lay->count(); ++i) {
        QLayoutItem* item = lay->itemAt(i);
        if (item != nullptr && item->widget() == widget) return true;
    }
    return false;
}

QWidget* XPanel::add_widget(QWidget* widget) {
    if (widget == nullptr) {
        nullPointerHandling("plind/src/panel/XPanel", 1276, QStringLiteral("widget == NULL"));
    }
    if (lay == nullptr) {
        nullPointerHandling("plind/src/panel/XPanel", 1277, QStringLiteral("lay == NULL"));
    }
    if (containsWidget(widget)) {
        logErrorF("XPanel::add_widget, w already in container");
        return widget;
    }
    lay->addWidget(widget);
    if (widget->parentWidget() != this) widget->setParent(this);
    listenerChanged.fire();
    return widget;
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
        QWidget* w = item != nullptr ? item->widget() : nullptr;
        if (fn(w, depth)) return;
        if (auto* panel = qobject_cast<XPanel*>(w)) {
            panel->walkWidgetHierarchy(depth + 1, fn, maxDepth);
        } else if (auto* splitter = qobject_cast<XSplitter*>(w)) {
            splitter->walkWidgetHierarchy(depth + 1, fn, maxDepth);
        }
    }
}

QString XPanel::toString() const {
    QString text = type_as_string();
    if (hasName()) text += QLatin1Char('@') + name();
    if (!objectName().isEmpty()) text += QStringLiteral(",{@") + objectName() + QLatin1Char('}');
    text += QStringLiteral(", children:") + QString::number(countChildren());
    return text;
}

bool XPanel::event(QEvent* event) {
    if (propagateEvent(event)) return true;
    return QFrame::event(event);
}

}  // namespace vek
