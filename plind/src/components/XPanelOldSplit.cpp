/*
 * Shows two widgets side by side or one above the other, with a divider between them that can be
 * dragged. The layout holds first widget, divider and second widget in this order, and several
 * methods judge the state of the panel by the item count. Mouse events on the divider reach
 * SplitMouse, which changes percentage or orientation in the layout, has the panel laid out again
 * and reports drags through listenerSplit. Panels can be nested: split puts a new panel in the
 * place of a widget, and removeComponent dissolves a panel and lets the other widget take its
 * place.
 */
#include "vek/plind/XPanelOldSplit.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/SplitLayout.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XEnterEvent.h"
#include "vek/plind/event/XMouseEvent.h"
#include "vek/plind/inline/XPanel_inline.h"

#include <QCursor>
#include <QPalette>

namespace vek {

namespace {
const char* const FILE_NAME = "plind/src/components/XPanelOldSplit";
}

// ---- XSplitPanelEvent ----

XSplitPanelEvent::XSplitPanelEvent(XPanelOldSplit*, float percent, LIMITS limits)
    : _percent(percent), _limits(limits) {}

// A percentage of 5 at the lower limit gives "[5 %, type:MIN_REACHED]".
QString XSplitPanelEvent::toString() const {
    QString kind;
    switch (_limits) {
    case MIN_REACHED: kind = QStringLiteral("MIN_REACHED"); break;
    case MAX_REACHED: kind = QStringLiteral("MAX_REACHED"); break;
    default: kind = QStringLiteral("AREA_ NEUTRAL"); break;
    }
    return QStringLiteral("[%1 %, type:%2]").arg(double(_percent)).arg(kind);
}

// ---- SplitMouse ----

void SplitMouse::mousePressLeft(const XMouseEvent&) {
    // Keeps the state at the press. Drag steps are computed from these fixed start values and not
    // from the previous step, so rounding does not add up and a changed layout does not feed back
    // into the result.
    panelSplit->delta.reset();
    percentAtPress = panelSplit->layoutSplit->percentDevider();
    rectAtPress = panelSplit->rect();
}

void SplitMouse::mouseDragLeft(const XMouseEvent& e) {
    XPanelOldSplit* panel = panelSplit;
    SplitLayout* layout = panel->layoutSplit;
    // Screen positions: the divider moves under the pointer while dragging.
    panel->delta.fromPoint(e.posGlobal(), XMouseDelta::DELTA_XY);
    // The percentage refers to the space the two widgets share, so the thickness of the divider is
    // taken off. With flagVert the divider stands upright and moves along the width. Example:
    // width 406 and divider 6 give 400; a displacement of 40 is 10 %, so a drag that began at 50 %
    // leads to 60 %.
    const int extent = layout->flagVert ? rectAtPress.width() - layout->dimDevider
                                        : rectAtPress.height() - layout->dimDevider;
    const int displacement = layout->flagVert ? panel->delta.dx : panel->delta.dy;
    // An empty extent cannot be divided; the divider stays where it was.
    const float p =
        extent > 0 ? float(displacement) / float(extent) * 100.0f + percentAtPress : percentAtPress;
    // Beyond a limit only the listeners are told, with the limit as value. The divider keeps the
    // percentage of the last step that was within the range.
    if (p < percentMin) {
        panel->listenerSplit.fire(
            XSplitPanelEvent(panel, percentMin, XSplitPanelEvent::MIN_REACHED));
    } else if (p > percentMax) {
        panel->listenerSplit.fire(
            XSplitPanelEvent(panel, percentMax, XSplitPanelEvent::MAX_REACHED));
    } else {
        layout->setPercentDevider(qBound(percentMin, p, percentMax));
        panel->relayout();
        panel->listenerSplit.fire(XSplitPanelEvent(panel, p, XSplitPanelEvent::AREA_NEUTRAL));
    }
}

// An upright divider moves left and right, hence the horizontal split cursor. The highlight stays
// until mouseLeave restores cursor and colour.
void SplitMouse::mouseEnter(const XEnterEvent&) {
    Splitter* bar = panelSplit->splitter;
    // The panel has no divider after removeAll or checkSplitterLogic.
    if (bar == nullptr) return;
    bar->setCursor(panelSplit->isFlagVert() ? Qt::SplitHCursor : Qt::SplitVCursor);
    bar->setBackground(panelSplit->colorHighlightSplitter);
    panelSplit->update();
}

void SplitMouse::mouseLeave(const XEnterEvent&) {
    Splitter* bar = panelSplit->splitter;
    if (bar == nullptr) return;
    bar->setCursor(Qt::ArrowCursor);
    bar->setBackground(panelSplit->colorSplitter);
    panelSplit->update();
}

void SplitMouse::mouseDoubleClick(const XMouseEvent&) {
    const bool vert = panelSplit->isFlagVert();
    logDebugF("SplitMouse::mouseDoubleClick, vert:$",
              vert ? QStringLiteral("true") : QStringLiteral("false"));
    panelSplit->setFlagVert(!vert);
}

void SplitMouse::mousePressRight(const XMouseEvent& e) {
    logDebugF("context menu");
    // The menu lives on the stack and exec blocks until it is closed. The actions are created
    // without parent and addAction takes no ownership, so setParent is what gets them deleted with
    // the menu, after a chosen action has run.
    XMenu menu(panelSplit);
    auto* swap = new ActionSwap(panelSplit);
    swap->setParent(&menu);
    auto* orientation = new ActionOrientation(panelSplit);
    orientation->setParent(&menu);
    menu.addAction(swap);
    menu.addSeparator();
    menu.addAction(orientation);
    menu.exec(e.posGlobal());
    logDebugF("MouseSplitContext::~mouseContextMenu");
}

// ---- Splitter ----

Splitter::Splitter(XPanelOldSplit* panel) : XPanel(true), splitMouse(panel) {
    // A click on the divider must not take the keyboard focus from the widgets beside it.
    setFocusPolicy(Qt::NoFocus);
    // Needed for setBackground: Qt fills the widget with the Window colour of the palette only
    // when this is on.
    setAutoFillBackground(true);
    addMouseEventListener(this, &splitMouse);
}

Splitter::~Splitter() = default;

// Changes a copy of the current palette, so the other colour roles keep their values.
void Splitter::setBackground(const QColor& colour) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    update();
}

// ---- actions ----

ActionSwap::ActionSwap(XPanelOldSplit* panel)
    : XAction(nullptr, QStringLiteral("swap views")), panelSplit(panel) {
    setObjectName(QStringLiteral("vek.swap"));
}

// Has no effect unless the panel holds both widgets and the divider, see swapWidgets.
void ActionSwap::doAction() {
    logDebugF("ActionSwap::doAction");
    panelSplit->swapWidgets();
}

ActionOrientation::ActionOrientation(XPanelOldSplit* panel)
    : XAction(nullptr, QStringLiteral("swap vert/horz")), panelSplit(panel) {
    setObjectName(QStringLiteral("vek.split.orientation"));
}

void ActionOrientation::doAction() {
    logDebugF("ActionOrientation::doAction");
    panelSplit->setFlagVert(!panelSplit->isFlagVert());
}

// ---- XPanelOldSplit ----

XPanelOldSplit::XPanelOldSplit(bool flagVert) : XPanel(new SplitLayout()) {
    // The cast relies on the constructor call above, which hands a SplitLayout to the base class.
    // layoutSplit is a typed view of the panel's own layout.
    layoutSplit = static_cast<SplitLayout*>(layout());
    layoutSplit->flagVert = flagVert;
    setAutoFillBackground(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    setSizePolicy(policy);
    // The style is asked once, at construction. Both colours are stored, and the divider takes
    // them from there when it is created, entered and left.
    const bool dark = KernelGUI::isVekStyleDark();
    colorSplitter = dark ? QColor(QStringLiteral("yellow")) : QColor(QStringLiteral("#d3d1cf"));
    colorHighlightSplitter = dark ? QColor(QStringLiteral("blue")) : QColor(QStringLiteral("gray"));
}

XPanelOldSplit::~XPanelOldSplit() = default;

// Applies a changed percentage, orientation or item list at once. Such changes leave the size of
// the panel as it is, so no resize event would trigger the layout; the cached geometry is dropped
// first.
void XPanelOldSplit::relayout() {
    layoutSplit->invalidate();
    layoutSplit->setGeometry(contentsRect());
    update();
}

// Only creates the divider and remembers it; the caller has to add it to the layout between the
// two widgets. The drag limits belong to its mouse handler, so a new divider starts with fresh
// ones.
Splitter* XPanelOldSplit::createSplitter() {
    splitter = new Splitter(this);
    splitter->setBackground(colorSplitter);
    return splitter;
}

// Fills the panel in one go. The percentage goes straight to the layout, without the limits that
// setPercentDevider of the panel applies.
void XPanelOldSplit::setWidgets(QWidget* w1, QWidget* w2, float percent) {
    if (layoutSplit == nullptr)
        nullPointerHandling(FILE_NAME, 571, QStringLiteral("layoutSplit == NULL"));
    // A panel cannot contain itself. Both checks come before the first addWidget, so a refused
    // call leaves the panel unchanged.
    if (w1 == this) {
        logErrorF("XPanelSplit::setWidgets, qw1 == this");
        return;
    }
    if (w2 == this) {
        logErrorF("XPanelSplit::setWidgets, qw2 == this");
        return;
    }
    // The order of these three calls sets the positions: first widget 0, divider 1, second widget
    // 2.
    layoutSplit->addWidget(w1);
    layoutSplit->addWidget(createSplitter());
    layoutSplit->addWidget(w2);
    layoutSplit->setPercentDevider(percent);
    relayout();
}

// Accepted only by an empty panel. No divider is created yet; setWidget2 brings it along.
void XPanelOldSplit::setWidget1(QWidget* widget) {
    if (layoutSplit->count() != 0) {
        logDebugF("XPanelSplit::setWidget1 - more than 0 widgets");
        return;
    }
    layoutSplit->addWidget(widget);
    relayout();
}

// Needs a first widget, because otherwise the divider would land at position 0. After setWidget1
// this call raises the count from one to three.
void XPanelOldSplit::setWidget2(QWidget* widget) {
    if (layoutSplit->count() == 0) {
        logDebugF("XPanelSplit::setWidget2 - 0 widgets!");
        return;
    }
    layoutSplit->addWidget(createSplitter());
    layoutSplit->addWidget(widget);
    relayout();
}

QWidget* XPanelOldSplit::getWidget1() { return layoutSplit->firstWidget(); }
const QWidget* XPanelOldSplit::getWidget1() const { return layoutSplit->firstWidget(); }
QWidget* XPanelOldSplit::getWidget2() { return layoutSplit->secondWidget(); }
const QWidget* XPanelOldSplit::getWidget2() const { return layoutSplit->secondWidget(); }

// Expects one of the two widgets of this panel. Membership is not checked: whatever is not the
// first widget is answered with the first.
QWidget* XPanelOldSplit::getWidgetOpposite(QWidget* widget) {
    if (widget == nullptr) nullPointerHandling(FILE_NAME, 491, QStringLiteral("qw == NULL"));
    return widget == getWidget1() ? getWidget2() : getWidget1();
}

const QWidget* XPanelOldSplit::getWidgetOpposite(const QWidget* widget) const {
    if (widget == nullptr) nullPointerHandling(FILE_NAME, 501, QStringLiteral("qw == NULL"));
    return widget == getWidget1() ? getWidget2() : getWidget1();
}

bool XPanelOldSplit::isWidget1(const QWidget* widget) const {
    if (widget == nullptr || layoutSplit->count() == 0) return false;
    return widget == getWidget1();
}

// A second widget exists only with three items, as the divider counts as one of them.
bool XPanelOldSplit::isWidget2(const QWidget* widget) const {
    if (widget == nullptr || layoutSplit->count() < 3) return false;
    return widget == getWidget2();
}

int XPanelOldSplit::countComponents() const { return layoutSplit->count(); }

int XPanelOldSplit::widgetsFromLayout(std::vector<QWidget*>& widgets) {
    return XTools::widgetsFromLayout(layoutSplit, widgets);
}

// Mind the argument order: the new widget comes first here, while widgetReplace takes the old one
// first.
bool XPanelOldSplit::replaceWidget(QWidget* newWidget, QWidget* oldWidget) {
    return XTools::widgetReplace(layoutSplit, oldWidget, newWidget);
}

bool XPanelOldSplit::widgetReplace(QWidget* oldWidget, QWidget* newWidget) {
    return replaceWidget(newWidget, oldWidget);
}

// Exchanges the outer items and leaves the divider in the middle. With fewer than three items
// there is nothing to exchange.
void XPanelOldSplit::swapWidgets() {
    if (layoutSplit->count() != 3) return;
    layoutSplit->exchangeOuterItems();
    relayout();
}

void XPanelOldSplit::setFlagVert(bool flagVert) {
    layoutSplit->flagVert = flagVert;
    relayout();
}

bool XPanelOldSplit::isFlagVert() const { return layoutSplit->flagVert; }

float XPanelOldSplit::getPercentDevider() const { return layoutSplit->percentDevider(); }

// Clamps to the limits in force: with 5 and 95, a percent of 98 becomes 95 and 2 becomes 5.
void XPanelOldSplit::setPercentDevider(float percent) {
    const float low = getPercentMin();
    const float high = getPercentMax();
    layoutSplit->setPercentDevider(percent > high ? high : std::max(percent, low));
    relayout();
}

// The limits are stored in the divider's mouse handler. Without a divider 5 and 95 apply.
float XPanelOldSplit::getPercentMin() const {
    return splitter != nullptr ? splitter->splitMouse.percentMin : 5.0f;
}

float XPanelOldSplit::getPercentMax() const {
    return splitter != nullptr ? splitter->splitMouse.percentMax : 95.0f;
}

// Takes effect only while a divider exists, so call it after setWidgets or setWidget2. The same
// holds for setPercentMax.
void XPanelOldSplit::setPercentMin(float percent) {
    if (splitter != nullptr) splitter->splitMouse.percentMin = percent;
}

void XPanelOldSplit::setPercentMax(float percent) {
    if (splitter != nullptr) splitter->splitMouse.percentMax = percent;
}

int XPanelOldSplit::getDimDevider() const { return layoutSplit->dimDevider; }

void XPanelOldSplit::removeAll() {
    layoutSplit->clear();
    // The pointer is reset with the layout, so the mouse handlers and the limit getters see that
    // there is no divider.
    splitter = nullptr;
}

// Brings the panel back to the state after setWidget1 when one of the two widgets has gone. Two
// items mean the divider and one widget; with other counts nothing is changed.
void XPanelOldSplit::checkSplitterLogic() {
    logDebugF("XPanelSplit::checkSplitterLogic");
    const int count = layoutSplit->count();
    if (count != 2) {
        logDebugF("XPanelSplit::checkSplitterLogic - $ compos", count);
        return;
    }
    logDebugF("XPanelSplit::checkSplitterLogic -2 compos");
    if (splitter == nullptr) {
        logErrorF("XPanelSplit::checkSplitterLogic - splitter == nullptr");
        return;
    }
    QWidget* remaining = layoutSplit->firstWidget();
    if (remaining == nullptr) {
        logWarningF("XPanelSplit::checkSplitterLogic - w1 == nullptr");
        logWarningF("XPanelSplit::checkSplitterLogic - w2 == nullptr");
        return;
    }
    // The one widget left may sit before or after the divider.
    if (remaining == splitter) remaining = layoutSplit->itemAt(1)->widget();
    // Both items must be out before setWidget1 is called, as it refuses a layout that is not
    // empty.
    layoutSplit->removeWidget(remaining);
    layoutSplit->removeWidget(splitter);
    delete splitter;
    splitter = nullptr;
    setWidget1(remaining);
}

// Puts a new panel in the place of current and moves current and added into it, half each. Returns
// the panel, or null when an argument is null, current has no parent with a layout, or the
// replacement fails.
XPanelOldSplit* XPanelOldSplit::split(QWidget* current, QWidget* added, bool flagVert) {
    if (current == nullptr) {
        logWarningF("XPanelSplit::split, componentCurrent == nullptr !");
        return nullptr;
    }
    if (added == nullptr) {
        logWarningF("XPanelSplit::split, componentNew == nullptr !");
        return nullptr;
    }
    QWidget* parent = current->parentWidget();
    if (parent == nullptr) {
        logWarningF("XPanelSplit::split, componentCurrent has no parent !");
        return nullptr;
    }
    if (parent->layout() == nullptr) {
        logWarningF("XPanelSplit::split, parent has no layout !");
        return nullptr;
    }
    auto* panel = new XPanelOldSplit(flagVert);
    // The replacement comes first, while current still sits in the parent's layout. Once
    // setWidgets has moved it into the panel, its old position could no longer be found.
    if (!XTools::widgetReplace(parent->layout(), current, panel)) {
        delete panel;
        return nullptr;
    }
    panel->setWidgets(current, added, 50.0f);
    parent->updateGeometry();
    parent->layout()->invalidate();
    return panel;
}

// Takes component out of its parent. In a split panel the panel is dissolved and the widget that
// took its place is returned. Null does not always mean failure: removal from a plain XPanel
// answers null too.
QWidget* XPanelOldSplit::removeComponent(QWidget* component, bool deleteWidget) {
    if (component == nullptr)
        nullPointerHandling(FILE_NAME, 422, QStringLiteral("component == NULL"));
    QWidget* parent = component->parentWidget();
    if (parent == nullptr) {
        logWarningF("XPanelSplit::removeComponent - parent == nullptr");
        return nullptr;
    }
    auto* panelSplit = qobject_cast<XPanelOldSplit*>(parent);
    if (panelSplit == nullptr) {
        auto* panel = qobject_cast<XPanel*>(parent);
        if (panel != nullptr) {
            panel->remove(component, deleteWidget);
            // Without a parent the widget is no longer deleted with the panel; it now belongs to
            // the caller.
            if (!deleteWidget) component->setParent(nullptr);
            panel->re_Layout(true);
        }
        return nullptr;
    }
    QWidget* grand = panelSplit->parentWidget();
    // The remaining widget needs a layout to move into, so a panel without one above it is left as
    // it is.
    if (grand == nullptr || grand->layout() == nullptr) return nullptr;
    QWidget* opposite = panelSplit->getWidgetOpposite(component);
    if (opposite == nullptr || opposite == component) {
        logErrorF("XPanelSplit::removeComponent - opposite not found");
        return nullptr;
    }
    // The remaining widget leaves the panel before it gets the panel's position in the outer
    // layout.
    panelSplit->layoutSplit->removeWidget(opposite);
    if (!XTools::widgetReplace(grand->layout(), panelSplit, opposite)) {
        panelSplit->layoutSplit->addWidget(opposite);
        return nullptr;
    }
    // Has to happen before the panel is deleted, because a QWidget deletes its children. With
    // deleteWidget set, component stays a child and goes with the panel.
    if (!deleteWidget) {
        panelSplit->layoutSplit->removeWidget(component);
        component->setParent(nullptr);
    }
    delete panelSplit;
    grand->updateGeometry();
    grand->layout()->invalidate();
    XTools::syncEvents();
    return opposite;
}

}  // namespace vek
