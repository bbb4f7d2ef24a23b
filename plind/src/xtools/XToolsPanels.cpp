/*
 * Tells which of the library's own widget kinds a QWidget is and describes it as text. The tests
 * are casts without shared state, so derived classes count too, and a null pointer simply gives
 * false. widgetInfo tries the kinds one after another and lets the first match describe itself
 * through its toString(); anything else, such as a plain Qt widget, yields the word "widget".
 */
#include "vek/plind/XButton.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XPanelOldSplit.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XTools.h"

namespace vek {

bool XTools::isPanel(const QWidget* widget) {
    return qobject_cast<const XPanel*>(widget) != nullptr;
}

bool XTools::isContentPanel(const QWidget* widget) {
    return qobject_cast<const XMainPanel*>(widget) != nullptr;
}

bool XTools::isPanelSplit(const QWidget* widget) {
    return qobject_cast<const XPanelOldSplit*>(widget) != nullptr;
}

bool XTools::isSplitter(const QWidget* widget) {
    return qobject_cast<const XSplitter*>(widget) != nullptr;
}

QString XTools::widgetInfo(const QWidget* widget) {
    if (widget == nullptr) return QStringLiteral("widget==nullptr");
    if (auto* panel = qobject_cast<const XPanel*>(widget)) return panel->toString();
    if (auto* splitter = qobject_cast<const XSplitter*>(widget)) return splitter->toString();
    // Buttons and labels carry no meta-object of their own.
    if (auto* button = dynamic_cast<const XButton*>(widget)) return button->toString();
    if (auto* label = dynamic_cast<const XLabel*>(widget)) return label->toString();
    return QStringLiteral("widget");
}

}  // namespace vek
