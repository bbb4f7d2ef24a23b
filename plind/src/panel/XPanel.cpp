/*
 * Wraps a layout, kept in lay, in a QFrame and manages the widgets in it. Adding, removing,
 * replacing and exchanging widgets ends with listenerChanged, fired once the layout has its new
 * state. Indices count layout items, so a spacer takes up a position although it has no widget.
 * lay may be null until a constructor, set_args or a layout setter supplies one, and the queries
 * answer that case with an empty result. Events pass through propagateEvent before QFrame sees
 * them.
 */
#include "vek/plind/XPanel.h"

#include "vek/ExitHandling.h"
#include "vek/LogLevel.h"
#include "vek/QtConversions.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/FlowLayout.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XColors.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XTools.h"

#include <QBoxLayout>
#include <QLayout>
#include <QLayoutItem>
#include <QPointer>
#include <QSpacerItem>
#include <QTimer>

namespace vek {

namespace {
const char* const kSource = "plind/src/panel/XPanel";

QColor standardBackground() {
    return XTools::isVekStyleDark() ? colorPanelBackgroundDark : colorPanelBackgroundLight;
}

bool isVerticalBox(const QLayout* layout) {
    // The cast gives null for a null layout and for one that is not a box, so both count as not
    // vertical.
    auto* box = qobject_cast<const QBoxLayout*>(layout);
    return box != nullptr && (box->direction() == QBoxLayout::TopToBottom ||
                              box->direction() == QBoxLayout::BottomToTop);
}
}  // namespace

// Four times -1 is what set_args compares against to keep the layout's own margins.
const QMargins XPanel::QMARGINS_INVALID(-1, -1, -1, -1);

XPanel::XPanel(Qt::Orientation orientation) : XEventPropagation<XPanel>(this) {
    if (orientation == Qt::Vertical) {
        lay = new QVBoxLayout();
    } else {
        lay = new QHBoxLayout();
    }
    if (XTools::isDebug()) logDebugF("XPanel::XPanel, Layout:$", XTools::toString(lay));
    setLayout(lay);
}

XPanel::XPanel(QLayout* layout) : XEventPropagation<XPanel>(this), lay(layout) {
    // A null layout is allowed: a subclass can then choose its own, set lay and install it, as
    // XPanelStacked does.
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

XPanel::~XPanel() {
    if (XTools::isDebug()) logMessageF(LOG_DESTRUCT, "XPanel::~XPanel");
}

// ---- adding, inserting, removing ----

QWidget* XPanel::add_widget(QWidget* widget) {
    if (widget == nullptr) nullPointerHandling(kSource, 1276, QStringLiteral("widget == NULL"));
    if (lay == nullptr) nullPointerHandling(kSource, 1277, QStringLiteral("lay == NULL"));
    // A widget that is already here keeps its position, and the listeners are not called.
    if (containsWidget(widget)) {
        logErrorF("XPanel::add_widget, w already in container");
        return widget;
    }
    lay->addWidget(widget);
    // A layout installed on this panel already reparents what it is given; the check covers a
    // widget that still has another parent.
    if (widget->parentWidget() != this) widget->setParent(this);
    listenerChanged.fire();
    return widget;
}

QWidget* XPanel::insertAt(QWidget* widget, unsigned int index) {
    if (widget == nullptr) {
        logErrorF("XPanel::insertAt, widget == nullptr");
        return nullptr;
    }
    if (lay == nullptr) nullPointerHandling(kSource, 724, QStringLiteral("lay == NULL"));
    if (containsWidget(widget)) {
        logDebugF("AbstractPanel::insertLabel, w already in container");
        return widget;
    }
    // Only a box layout has positions to insert at; with another layout the index is ignored and
    // the widget is added in that layout's own way.
    if (auto* box = qobject_cast<QBoxLayout*>(lay)) {
        box->insertWidget(static_cast<int>(index), widget, 0, Qt::Alignment());
    } else {
        lay->addWidget(widget);
    }
    if (widget->parentWidget() != this) widget->setParent(this);
    listenerChanged.fire();
    return widget;
}

void XPanel::removeAt(int index, bool deleteWidget) {
    if (lay == nullptr) nullPointerHandling(kSource, 856, QStringLiteral("lay == NULL"));
    logDebugF("XPanel::removeAt:$, elements:$", index, lay->count());
    QWidget* widget = widgetAt(index);
    // widgetAt gives null for an index out of range and also for a spacer, so a spacer cannot be
    // removed this way.
    if (widget == nullptr) {
        logWarningF("XPanel::removeAt:$, w == nullptr", index);
        return;
    }
    // This drops the layout item only. A widget that is not deleted remains a child of the panel,
    // and the caller has to hide, move or delete it.
    lay->removeWidget(widget);
    if (deleteWidget) delete widget;
    listenerChanged.fire();
}

// An empty layout gives index -1, which removeAt logs and ignores.
void XPanel::removeLast(bool deleteWidget) { removeAt(countChildren() - 1, deleteWidget); }

void XPanel::removeAll(bool deleteWidget) {
    if (lay == nullptr) nullPointerHandling(kSource, 885, QStringLiteral("lay == NULL"));
    // The widgets are collected first because each removal shifts the indices of the items behind
    // it.
    std::vector<QWidget*> widgets;
    XTools::widgetsFromLayout(lay, widgets);
    for (QWidget* widget : widgets) {
        lay->removeWidget(widget);
        if (deleteWidget) delete widget;
    }
    // One call covers the whole removal, and it also comes when there was no widget to remove.
    listenerChanged.fire();
}

QWidget* XPanel::replace(QWidget* oldWidget, QWidget* newWidget, bool growable) {
    if (oldWidget == nullptr) nullPointerHandling(kSource, 176, QStringLiteral("w1 == NULL"));
    if (newWidget == nullptr) nullPointerHandling(kSource, 177, QStringLiteral("w2 == NULL"));
    if (lay == nullptr) nullPointerHandling(kSource, 178, QStringLiteral("lay == NULL"));
    // The search includes nested layouts. On success Qt hands back the item that held the old
    // widget, and the caller must delete it.
    QLayoutItem* item = lay->replaceWidget(oldWidget, newWidget, Qt::FindChildrenRecursively);
    if (item == nullptr) {
        // The old widget stays the caller's child of this panel; the new one must not leak.
        logErrorF("XPanel::replace, w1 not in layout");
        if (newWidget->parentWidget() != this) newWidget->setParent(this);
        return newWidget;
    }
    delete item;
    if (growable) setGrowablePolicy(newWidget);
    if (newWidget->parentWidget() != this) newWidget->setParent(this);
    // Without a parent the old widget belongs to the caller, and Qt hides it as part of the
    // change.
    oldWidget->setParent(nullptr);
    listenerChanged.fire();
    return newWidget;
}

void XPanel::removeSpacerLast() {
    auto* box = qobject_cast<QBoxLayout*>(lay);
    if (box == nullptr || box->count() == 0) return;
    // Taking the last item gives access to it and removes it in one step; if it is not a spacer,
    // it goes back to the end, where it was. listenerChanged is not fired in either case.
    QLayoutItem* item = box->takeAt(box->count() - 1);
    if (item->spacerItem() != nullptr) {
        delete item;
    } else {
        box->addItem(item);
    }
}

void XPanel::exchangeIndices(int index1, int index2) {
    if (lay == nullptr) nullPointerHandling(kSource, 783, QStringLiteral("lay == NULL"));
    logDebugF("XPanel::exchangeIndices");
    const int count = lay->count();
    if (index1 == index2) {
        logWarningF("XPanel::exchangeIndices, index1 == index2");
        return;
    }
    if (index1 < 0 || index1 >= count) {
        logErrorF("XPanel::exchangeIndices, index1:$ out of range 0-$", index1, count);
        return;
    }
    if (index2 < 0 || index2 >= count) {
        logErrorF("XPanel::exchangeIndices, index2:$ out of range 0-$", index2, count);
        return;
    }
    QWidget* first = lay->itemAt(index1)->widget();
    QWidget* second = lay->itemAt(index2)->widget();
    if (first == nullptr || second == nullptr) {
        // A spacer has no widget to move; exchanging it would drop the other one.
        logWarningF("XPanel::exchangeIndices, no widget at index1:$ or index2:$", index1, index2);
        return;
    }
    // Each widget with the item index it had; items without widget stay where they are.
    std::vector<std::pair<int, QWidget*>> widgets;
    // For A, spacer, B, C and an exchange of 0 and 3, this collects (0, A), (2, B), (3, C), and
    // the loop below turns it into (0, C), (2, B), (3, A).
    for (int i = 0; i < count; ++i) {
        QLayoutItem* item = lay->itemAt(i);
        if (item != nullptr && item->widget() != nullptr) widgets.emplace_back(i, item->widget());
    }
    logTestF("ar:$", static_cast<unsigned int>(widgets.size()));
    for (auto& entry : widgets) {
        if (entry.first == index1) {
            entry.second = second;
        } else if (entry.first == index2) {
            entry.second = first;
        }
    }
    std::vector<QWidget*> all;
    XTools::widgetsFromLayout(lay, all);
    for (QWidget* widget : all) lay->removeWidget(widget);
    auto* box = qobject_cast<QBoxLayout*>(lay);
    // The entries must be inserted in ascending order. After the removal only the spacer is left:
    // C goes to 0 and pushes it to 1, then B fits at 2 and A at 3. In another order an index could
    // lie beyond the current end.
    for (const auto& entry : widgets) {
        if (box != nullptr) {
            box->insertWidget(entry.first, entry.second);
        } else {
            lay->addWidget(entry.second);
        }
    }
    listenerChanged.fire();
}

void XPanel::exchangeIndicesLast2() {
    const int count = countChildren();
    if (count < 2) {
        logWarningF("XPanel::exchangeIndicesLast2, countChildren() < 2");
        return;
    }
    // If one of the last two items is a spacer, exchangeIndices logs a warning and changes
    // nothing.
    exchangeIndices(count - 2, count - 1);
}

// ---- queries ----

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

// For an empty panel the index is -1, so the result is null and an error is logged.
QWidget* XPanel::widgetLast() const { return widgetAt(countChildren() - 1); }

int XPanel::indexOfWidget(QWidget* widget) const {
    return lay != nullptr ? lay->indexOf(widget) : -1;
}

bool XPanel::containsWidget(QWidget* widget) const {
    if (lay == nullptr || widget == nullptr) return false;
    // Looks at this layout's own items only; a widget inside a sub panel or a nested layout is not
    // found.
    for (int i = 0; i < lay->count(); ++i) {
        QLayoutItem* item = lay->itemAt(i);
        if (item != nullptr && item->widget() == widget) return true;
    }
    return false;
}

bool XPanel::hasChild(const QString& name, bool recursive) const {
    // Searches the child objects rather than the layout, so it also finds a child widget that was
    // never added to lay or was removed from it. containsName looks at the layout items instead.
    return findChild<QWidget*>(name, recursive ? Qt::FindChildrenRecursively
                                               : Qt::FindDirectChildrenOnly) != nullptr;
}

bool XPanel::containsName(const QString& text) const {
    if (lay == nullptr) return false;
    for (int i = 0; i < lay->count(); ++i) {
        QLayoutItem* item = lay->itemAt(i);
        if (item != nullptr && item->widget() != nullptr && item->widget()->objectName() == text)
            return true;
    }
    return false;
}

bool XPanel::isVertical() const { return isVerticalBox(lay); }

// Not the opposite of isVertical: for a grid, a stack or no layout both return false.
bool XPanel::isHorizontal() const {
    auto* box = qobject_cast<const QBoxLayout*>(lay);
    return box != nullptr && (box->direction() == QBoxLayout::LeftToRight ||
                              box->direction() == QBoxLayout::RightToLeft);
}

std::vector<XPanel*> XPanel::subPanels() const {
    std::vector<XPanel*> panels;
    if (lay == nullptr) return panels;
    for (int i = 0; i < lay->count(); ++i) {
        QLayoutItem* item = lay->itemAt(i);
        if (item == nullptr) continue;
        // A spacer has a null widget, which the cast passes on as null. Only panels directly in
        // this layout are listed, not the ones inside them.
        if (auto* panel = qobject_cast<XPanel*>(item->widget())) panels.push_back(panel);
    }
    return panels;
}

// Looks at the direct parent only; a plain widget in between gives null, whereas getContentPanel
// climbs past it.
XPanel* XPanel::parentPanel() const { return qobject_cast<XPanel*>(parentWidget()); }

XMainPanel* XPanel::getContentPanel() {
    // The search starts at the panel itself, so a main panel returns itself.
    for (QWidget* w = this; w != nullptr; w = w->parentWidget()) {
        if (auto* main = qobject_cast<XMainPanel*>(w)) return main;
    }
    return nullptr;
}

const XMainPanel* XPanel::getContentPanel() const {
    // The search changes nothing, and the result becomes const again on return, so dropping const
    // here does not leak out.
    return const_cast<XPanel*>(this)->getContentPanel();
}

QColor XPanel::background() { return XTools::backgroundColor(this); }

QSize XPanel::sizeOfVerticalContents() {
    QLayout* layout = this->layout();
    if (layout == nullptr) {
        logWarningF("XPanel::sizeOfVerticalContents - lay == nullptr");
        return QSize(10, 10);
    }
    if (!isVerticalBox(layout)) {
        logWarningF("XPanel::sizeOfVerticalContents - layOut must be *QVBoxLayout");
        return QSize(10, 10);
    }
    // The width is a lower bound, while the height is a base that the rows are added to. With
    // margins of 9, spacing 6 and two rows of 100x20 and 80x20, the width is 9 + 9 + 100 = 118 and
    // the height 40 + 26 + 26 + 18 = 110.
    QSize size(10, 40);
    const QMargins m = layout->contentsMargins();
    bool any = false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item == nullptr || item->widget() == nullptr) continue;
        const QWidget* widget = item->widget();
        // isHidden is also true for a widget that was not shown yet. The attribute tells the two
        // apart: only a widget hidden by an explicit call is left out.
        if (widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) continue;
        // The widget's own hint: a row added to a shown panel is not shown yet, and its layout
        // item then reports an empty size.
        const QSize hint =
            widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize());
        size.setWidth(std::max(size.width(), m.left() + m.right() + hint.width()));
        size.setHeight(size.height() + hint.height() + layout->spacing());
        any = true;
    }
    // The margins frame the column once, not every row.
    if (any) size.setHeight(size.height() + m.top() + m.bottom());
    return size;
}

void XPanel::adaptMinimumMaximumSize() {
    QLayout* layout = this->layout();
    if (layout == nullptr) {
        logWarningF("XPanel::adaptMinimumMaximumSize - lay == nullptr");
        return;
    }
    if (!isVerticalBox(layout)) {
        logWarningF("XPanel::adaptMinimumMaximumSize - layOut must be *QVBoxLayout");
        return;
    }
    const QSize size = sizeOfVerticalContents();
    // Equal minimum and maximum fix the size, so the panel no longer follows its contents; call
    // this again after rows were added, removed or hidden.
    setMinimumSize(size);
    setMaximumSize(size);
}

// ---- layout setters ----

void XPanel::set_args(Qt::Orientation orientation, XGrowable growable, const QMargins& margins,
                      int spacing) {
    QBoxLayout* box = nullptr;
    if (orientation == Qt::Vertical) {
        box = new QVBoxLayout();
    } else {
        box = new QHBoxLayout();
    }
    lay = box;
    // One side other than -1 is enough to apply all four values.
    if (margins.left() != -1 || margins.top() != -1 || margins.right() != -1 ||
        margins.bottom() != -1) {
        logDebugF("XPanel::set_args, margins:$", qt::toString(margins));
        box->setContentsMargins(margins);
    }
    // Zero is a valid spacing; a negative value keeps the layout's default.
    if (spacing >= 0) {
        logDebugF("XPanel::set_args, spacing:$", spacing);
        box->setSpacing(spacing);
    }
    if (growable == GROWABLE) setGrowablePolicy(this);
    // The panel must not have a layout yet: Qt refuses a second one, and lay would then name a box
    // that is not installed. Use replaceLayout to change an existing layout.
    setLayout(box);
}

void XPanel::replaceLayout(QLayout* layout) {
    // The old layout must go before setLayout, because Qt does not replace an installed one. The
    // widgets are not carried over, so each has to be added again to appear in the new layout.
    delete lay;  // its widgets stay children of the panel
    lay = layout;
    setLayout(lay);
}

void XPanel::set_vertical_layout() { replaceLayout(new QVBoxLayout()); }

void XPanel::set_horizontal_layout() { replaceLayout(new QHBoxLayout()); }

// Negative values leave both the margins and the gaps to the widget style.
void XPanel::set_flow_layout() { replaceLayout(new FlowLayout(-1, -1, -1)); }

void XPanel::set_orientation(Qt::Orientation orientation) {
    if (orientation == Qt::Vertical) {
        set_vertical_layout();
    } else {
        set_horizontal_layout();
    }
}

XPanel* XPanel::setMargins(int left, int top, int right, int bottom) {
    if (lay != nullptr) lay->setContentsMargins(left, top, right, bottom);
    return this;
}

XPanel* XPanel::setMargins(const QMargins& margins) {
    if (lay != nullptr) lay->setContentsMargins(margins);
    return this;
}

XPanel* XPanel::setSpacing(int spacing) {
    if (lay != nullptr) lay->setSpacing(spacing);
    return this;
}

XPanel* XPanel::setGrowable() {
    setGrowablePolicy(this);
    return this;
}

void XPanel::re_Layout(bool recursive) {
    if (lay == nullptr) return;
    for (int i = 0; i < lay->count(); ++i) {
        QLayoutItem* item = lay->itemAt(i);
        if (recursive && item != nullptr) {
            // Sub panels are adjusted first, so that this panel's own size is computed from their
            // new sizes.
            if (auto* panel = qobject_cast<XPanel*>(item->widget())) panel->re_Layout(true);
        }
        updateGeometry();
        adjustSize();
    }
}

// ---- appearance ----

XPanel* XPanel::setBackground(const QColor& colour) {
    XTools::setBackgroundColor(this, colour);
    return this;
}

void XPanel::set_transparent() {
    // The selector also matches frames inside this panel, including labels, since QLabel is a
    // QFrame.
    setStyleSheet(QStringLiteral("QFrame{background-color:transparent;}"));
}

void XPanel::setSunken() {
    if (!XTools::isVekStyleDark()) XTools::setSunken(this);
}

void XPanel::setRollOverStyle(const QColor& first, const QColor& second, bool recursive) {
    // The dark style keeps its own look, so the colours are not applied there.
    if (XTools::isVekStyleDark() || lay == nullptr) return;
    for (int i = 0; i < lay->count(); ++i) {
        QLayoutItem* item = lay->itemAt(i);
        QWidget* widget = item != nullptr ? item->widget() : nullptr;
        if (widget == nullptr) continue;
        if (auto* button = dynamic_cast<XButton*>(widget)) {
            button->setRollOverStyle(first, second, QColor(Qt::red));
        } else if (recursive) {
            if (auto* panel = qobject_cast<XPanel*>(widget))
                panel->setRollOverStyle(first, second, false);
        }
    }
}

void XPanel::flash_alert(unsigned int milliseconds) {
    XTools::flash_widget(this, colFlash, standardBackground(), milliseconds);
}

void XPanel::flickerBackround(const QColor& colour, unsigned long long milliseconds) {
    XTools::setBackgroundColor(this, colour);
    // The colour to return to is the standard one of the current style, not the one the panel had
    // before, so a background set with setBackground is lost after a flicker.
    const QColor restore = standardBackground();
    // With the panel as context, Qt drops the timer call if the panel is destroyed first. Calls
    // are not merged: after two calls of 1000 ms, 600 ms apart, the first timer ends the second
    // flicker after 400 ms.
    QTimer::singleShot(static_cast<int>(milliseconds), this,
                       [this, restore] { XTools::setBackgroundColor(this, restore); });
}

bool XPanel::updateInGuiThread() {
    // Must run on the GUI thread, since nothing here switches to it. The repaint is only
    // scheduled.
    update();
    return true;
}

bool XPanel::event(QEvent* event) {
    // Returning true here also skips QFrame's default handling of the event.
    if (propagateEvent(event)) return true;
    return QFrame::event(event);
}

}  // namespace vek
