#pragma once
// Root of a tree of lightweight painted components inside one host widget. Registered as a
// dispatcher of the host (add_event_dispatcher), it sees the host's events before the host's
// listener lists, and the host's painting draws it.
#include "vek/plind/event/XEventDispatcher.h"
#include "vek/plind/lwComponents/Panel.h"

#include <QPoint>
#include <QSize>

#include <functional>

class QEvent;
class QWidget;

namespace vek {
namespace LW {

class VEK_PLIND_EXPORT ContentPanel : public Panel, public XEventDispatcher {
public:
    using ResizeHandler = std::function<void(ContentPanel*, const QSize&)>;

    // A null owner ends the process.
    explicit ContentPanel(QWidget* widgetOwner);
    ~ContentPanel() override;

    QString toString() const override;
    QString type() const override;
    void draw(XPainter& painter) override;

    bool dispatchEvent(QWidget* widget, QEvent* event) override;
    // True when the tree consumed the event.
    bool handle_event(QEvent* event);
    void lw_mouse_press(const LWMouseEvent& event);
    void lw_mouse_release(const LWMouseEvent& event);
    void lw_mouse_double_click(const LWMouseEvent& event);
    void lw_mouse_move(const LWMouseEvent& event);
    // Without a resize handler the tree sits at its preferred size in the bottom-right
    // corner, 10 pixels from both edges.
    void on_resize(const QSize& newSize);
    void do_layout();
    using Panel::do_layout;

    QWidget* owner() const { return widgetOwner; }
    Component* hovered() const { return hover; }
    Component* pressedComponent() const { return pressed; }

    // When set it decides size and placement of the tree.
    ResizeHandler resizeHandler;
    QPoint offset;     // top-left of the tree in the host
    QSize layoutSize;  // the size the tree is laid out to

private:
    // The component the event is for, or null when the tree was not hit.
    Component* hit(const LWMouseEvent& event);
    void moveHover(Component* target);

    QWidget* widgetOwner;
    Component* hover = nullptr;
    Component* pressed = nullptr;
};

}  // namespace LW
}  // namespace vek
