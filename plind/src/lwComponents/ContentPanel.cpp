/*
 * Connects a tree of lightweight components to one real widget. Mouse events from the widget are
 * turned into local positions, hit() finds the component below, and the handlers update hover and
 * pressed before they report whether the event was consumed. A resize sets the panel's size and
 * place, then lays out the tree. The offset places the panel in the widget, and both drawing and
 * hit testing must apply it.
 */
#include "vek/plind/lwComponents/ContentPanel.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/event/XMouseEvent.h"
#include "vek/plind/helper/XPainter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWidget>

namespace vek {
namespace LW {

ContentPanel::ContentPanel(QWidget* owner) : widgetOwner(owner) {
    if (owner == nullptr) {
        // The place the fatal message names.
        nullPointerHandling("plind/src/lwComponents/ContentPanel", 301,
                            QStringLiteral("widgetOwner == NULL"));
    }
}

ContentPanel::~ContentPanel() = default;

QString ContentPanel::toString() const {
    return hasName() ? QStringLiteral("ContentPanel@") + getName() : QStringLiteral("ContentPanel");
}

QString ContentPanel::type() const { return QStringLiteral("ContentPanel"); }

bool ContentPanel::dispatchEvent(QWidget*, QEvent* event) { return handle_event(event); }

bool ContentPanel::handle_event(QEvent* event) {
    // A hidden panel ignores resizes as well as mouse events.
    if (!is_visible()) return false;
    switch (event->type()) {
    case QEvent::Resize: on_resize(static_cast<QResizeEvent*>(event)->size()); return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const XMouseEvent mouse(widgetOwner, static_cast<QMouseEvent*>(event));
        const LWMouseEvent lw(&mouse);
        switch (event->type()) {
        case QEvent::MouseButtonPress: lw_mouse_press(lw); break;
        case QEvent::MouseButtonRelease: lw_mouse_release(lw); break;
        case QEvent::MouseButtonDblClick: lw_mouse_double_click(lw); break;
        default: lw_mouse_move(lw); break;
        }
        // Hover or selection may have changed, so the widget is repainted after each mouse event
        // handled here.
        widgetOwner->update();
        return mouse.isConsumed();
    }
    default: return false;
    }
}

Component* ContentPanel::hit(const LWMouseEvent& event) {
    LWMouseEvent local(event);
    // Moves the position from widget to panel coordinates, the reverse of the translate in draw().
    // The work is done on a copy, so the caller's event keeps its values.
    local.localPos = event.event->pos() - offset;
    local.depth = 4;
    if (!rect.contains(local.localPos)) return nullptr;
    ComponentEventStack stack;
    lw_mouse_action(stack, local);
    // Panels push themselves before their children, so the top entry is the innermost component
    // hit. Where siblings overlap, the one added later wins.
    return stack.empty() ? nullptr : stack.top().component;
}

// Clears the old mark before setting the new one, so at most one component is marked through this
// path. A null target only clears.
void ContentPanel::moveHover(Component* target) {
    if (hover != nullptr) hover->set_hoover(false);
    hover = target;
    if (hover != nullptr) hover->set_hoover(true);
}

void ContentPanel::lw_mouse_press(const LWMouseEvent& event) {
    Component* target = hit(event);
    if (target == nullptr) return;
    moveHover(target);
    pressed = target;
    logDebugF("ContentPanel::lw_mouse_press, component:$", target->toString());
    event.event->setConsumed(target->eatsMouseEvents());
}

void ContentPanel::lw_mouse_release(const LWMouseEvent& event) {
    Component* target = hit(event);
    if (target != nullptr) {
        if (hover != nullptr) hover->set_hoover(false);
        // A click needs press and release over the same component.
        if (target == pressed) target->clicked();
        moveHover(target);
        logDebugF("ContentPanel::lw_mouse_release, component:$", target->toString());
        event.event->setConsumed(target->eatsMouseEvents());
    }
    // Cleared even when the release hits nothing, so an old press cannot pair with a later
    // release.
    pressed = nullptr;
}

// Leaves pressed alone. Qt sends another release after a double click, and with pressed already
// null that release does not count as a second click.
void ContentPanel::lw_mouse_double_click(const LWMouseEvent& event) {
    Component* target = hit(event);
    if (target == nullptr) return;
    moveHover(target);
    logDebugF("ContentPanel::lw_mouse_double_click, component:$", target->toString());
    event.event->setConsumed(target->eatsMouseEvents());
}

void ContentPanel::lw_mouse_move(const LWMouseEvent& event) {
    Component* target = hit(event);
    if (target == nullptr) {
        moveHover(nullptr);
        return;
    }
    moveHover(target);
    event.event->setConsumed(target->eatsMouseEvents());
}

void ContentPanel::on_resize(const QSize& newSize) {
    logDebugF("ContentPanel::on_resize, sz_new:$", newSize);
    if (resizeHandler) {
        logDebugF("resize handler set");
        resizeHandler(this, newSize);
    } else {
        // Without a handler the panel takes its preferred size and sits 10 pixels from the right
        // and bottom edges. A 400x300 widget and a 120x40 panel give the offset (270, 250).
        layoutSize = prefSize();
        offset = QPoint(newSize.width() - layoutSize.width() - 10,
                        newSize.height() - layoutSize.height() - 10);
    }
    do_layout();
}

void ContentPanel::do_layout() {
    if (resizeHandler && widgetOwner != nullptr) resizeHandler(this, widgetOwner->size());
    const QSize preferred = prefSize();
    const int freeWidth = layoutSize.width() - preferred.width();
    const int freeHeight = layoutSize.height() - preferred.height();
    const int growWidth = count_can_grow_width();
    const int growHeight = count_can_grow_height();
    // Free room is shared equally among the growable components, nested ones included. With 100
    // free pixels and 3 of them each gets 33, and the last pixel stays unused. Less than 2 free
    // pixels, or nothing that can grow, gives 0.
    const int extraWidth = (freeWidth >= 2 && growWidth > 0) ? freeWidth / growWidth : 0;
    const int extraHeight = (freeHeight >= 2 && growHeight > 0) ? freeHeight / growHeight : 0;
    if (layoutSize.width() >= 2 && layoutSize.height() >= 2) {
        rect = QRect(QPoint(0, 0), layoutSize);
    } else {
        // Used while layoutSize is not yet meaningful in both directions.
        rect = QRect(QPoint(0, 0), preferred);
    }
    Panel::do_layout(QSize(extraWidth, extraHeight));
}

void ContentPanel::draw(XPainter& painter) {
    if (!is_visible()) return;
    painter.save();
    painter.translate(offset);
    painter.fillRect(rect, colorBackground);
    // Panel::draw() draws borders for nested panels only, so the outermost panel draws its own.
    drawBorder(painter);
    Panel::draw(painter);
    painter.restore();
}

}  // namespace LW
}  // namespace vek
