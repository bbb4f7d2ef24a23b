/*
 * Splits the place of a widget in two and undoes such a split. Splitting puts a new `XSplitter`
 * where the widget was and moves the widget into it, next to one made by `_widgetCreator`.
 * Removing does the reverse: the remaining neighbour takes the splitter's place and the splitter
 * is deleted. Both work on a parent that is an `XPanel` or an `XSplitter`, so splits can be
 * nested.
 */
#include "vek/plind/XSplitTool.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XTools.h"

#include <QWidget>

namespace vek {

namespace {
constexpr const char* kSource = "plind/src/tools/XSplitTool";
}

QWidget* XSplitTool::createWidget() {
    if (!_widgetCreator) nullPointerHandling(kSource, 78, QStringLiteral("_widgetCreator == NULL"));
    return _widgetCreator(*this);
}

QWidget* XSplitTool::splitWidget(QWidget* widget, bool flagVertical) {
    if (XTools::isDebug())
        logDebugF("XSplitTool::splitWidget, widget:$, flagVertical:$", XTools::widgetInfo(widget),
                  flagVertical);
    QWidget* parent = widget != nullptr ? widget->parentWidget() : nullptr;
    if (parent == nullptr) {
        logErrorF("parent == nullptr");
        return nullptr;
    }
    // Asked before the parent's kind is known; a widget that finds no place is deleted below.
    QWidget* widgetNew = _widgetCreator ? _widgetCreator(*this) : nullptr;
    if (widgetNew == nullptr) nullPointerHandling(kSource, 99, QStringLiteral("widgetNew == NULL"));

    if (auto* panel = qobject_cast<XPanel*>(parent)) {
        auto* splitter = new XSplitter(flagVertical);
        panel->replace(widget, splitter, true);
        splitter->add_widget(widget);
        splitter->add_widget(widgetNew);
        panel->re_Layout(true);
        return widgetNew;
    }
    if (auto* outer = qobject_cast<XSplitter*>(parent)) {
        const int index = outer->indexOf(widget);
        if (index >= 0) {
            auto* splitter = new XSplitter(flagVertical);
            // The new splitter takes the slot while `index` still points at `widget`. Adding
            // `widget` to it first would pull it out of `outer`, and the index would then mean
            // another child or none.
            outer->replaceWidget(index, splitter);
            splitter->add_widget(widget);
            splitter->add_widget(widgetNew);
            return widgetNew;
        }
        logErrorF("XSplitTool::splitWidget, index < 0");
    }
    // Reached when the parent is neither kind or does not list the widget. The new widget has no
    // place in a layout and no other owner here.
    delete widgetNew;
    return nullptr;
}

void XSplitTool::removeWidget(QWidget* widget) {
    if (widget == nullptr) nullPointerHandling(kSource, 17, QStringLiteral("widget == NULL"));
    if (XTools::isDebug()) logDebugF("XSplitTool::removeWidget:$", XTools::widgetInfo(widget));
    QWidget* parent = widget->parentWidget();
    if (auto* panel = qobject_cast<XPanel*>(parent)) {
        panel->remove(widget, true);
        panel->re_Layout(true);
        return;
    }
    auto* splitter = qobject_cast<XSplitter*>(parent);
    // A widget without a parent, or with another kind of parent, is left alone, since both casts
    // give null.
    if (splitter == nullptr) return;
    // Dissolving works only with exactly two children: one goes, and the other inherits the place.
    if (splitter->count() != 2) {
        logErrorF("XSplitTool::removeWidget, strange, size_range widgets in splitter:$",
                  splitter->count());
        return;
    }
    QWidget* remaining = splitter->widget_the_other(widget);
    QWidget* grandParent = splitter->parentWidget();
    if (auto* panel = qobject_cast<XPanel*>(grandParent)) {
        // `remaining` has to leave the splitter before the delete, because a Qt parent destroys
        // its children.
        panel->replace(splitter, remaining, false);
        delete splitter;  // and with it the removed widget
    } else if (auto* outer = qobject_cast<XSplitter*>(grandParent)) {
        // The dissolved splitter leaves the outer one without parent: it goes with the widget.
        if (outer->replace(splitter, remaining)) delete splitter;
    }
}

}  // namespace vek
