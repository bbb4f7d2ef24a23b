#pragma once
// Root of a tree of lightweight painted components inside one host widget. Registered as a
// dispatcher of the host (add_event_dispatcher), it sees the host's events before the host's
// listener lists, and the host's painting draws it.
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XEventDispatcher.h"

#include <QPoint>

class QEvent;
class QWidget;

namespace vek {

class XPainter;

namespace LW {

class VEK_PLIND_EXPORT ContentPanel : public XEventDispatcher {
public:
    // A null owner ends the process.
    explicit ContentPanel(QWidget* widgetOwner);
    ~ContentPanel() override;
    ContentPanel(const ContentPanel&) = delete;
    ContentPanel& operator=(const ContentPanel&) = delete;

    bool dispatchEvent(QWidget* widget, QEvent* event) override;
    // True when the tree consumed the event.
    bool handle_event(QEvent* event);
    virtual void draw(XPainter& painter);

    QWidget* owner() const { return owner_; }
    bool is_visible() const { return visible_; }
    void set_visible(bool on) { visible_ = on; }

private:
    QWidget* owner_;
    bool visible_ = true;
    QPoint offset;  // top-left of the tree in the host
};

}  // namespace LW
}  // namespace vek
