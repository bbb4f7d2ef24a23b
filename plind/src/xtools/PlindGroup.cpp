/*
 * Keeps a list of distinct widgets in the order they were added, so that they can be enabled or
 * disabled together. Widgets are compared by pointer, and a null one is reported through
 * nullPointerHandling before the list is searched.
 */
#include "vek/plind/helper/PlindGroup.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"

#include <QWidget>

#include <algorithm>

namespace vek {

// Hands back its argument even for a duplicate, which is logged and not added again, so a call can
// wrap the expression that creates the widget.
QWidget* PlindGroup::append(QWidget* widget) {
    if (widget == nullptr)
        nullPointerHandling("PlindGroup", __LINE__, QStringLiteral("widget == NULL"));
    if (std::find(_widgets.begin(), _widgets.end(), widget) != _widgets.end()) {
        logErrorF("PlindGroup::append, Widget already in group");
        return widget;
    }
    _widgets.push_back(widget);
    return widget;
}

// Takes the widget out of the list without deleting it.
bool PlindGroup::remove(QWidget* widget) {
    if (widget == nullptr)
        nullPointerHandling("PlindGroup", __LINE__, QStringLiteral("widget == NULL"));
    auto it = std::find(_widgets.begin(), _widgets.end(), widget);
    if (it == _widgets.end()) {
        logErrorF("PlindGroup::remove, widget not in group");
        return false;
    }
    _widgets.erase(it);
    return true;
}

void PlindGroup::setEnabled(bool on) {
    for (QWidget* w : _widgets) w->setEnabled(on);
}

void PlindGroup::show(unsigned int indentation) const {
    logDebugF(indentation, "PlindGroup with $", toString());
}

QString PlindGroup::toString() const {
    return QString::number(_widgets.size()) + QStringLiteral(" widgets");
}

}  // namespace vek
