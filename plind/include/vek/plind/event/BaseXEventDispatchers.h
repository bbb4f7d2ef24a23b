#pragma once
// The lightweight dispatchers of one widget, asked in the order they were added. The
// dispatchers are not owned.
#include "vek/plind/PlindExport.h"

#include <vector>

class QEvent;
class QWidget;

namespace vek {

class XEventDispatcher;
class XPainter;

class VEK_PLIND_EXPORT BaseXEventDispatchers {
public:
    BaseXEventDispatchers() = default;
    BaseXEventDispatchers(const BaseXEventDispatchers&) = default;
    BaseXEventDispatchers(BaseXEventDispatchers&&) = default;
    BaseXEventDispatchers& operator=(const BaseXEventDispatchers&) = default;
    BaseXEventDispatchers& operator=(BaseXEventDispatchers&&) = default;
    virtual ~BaseXEventDispatchers();

    // Appends; the same dispatcher added twice is asked twice. Null ends the process.
    void add_event_dispatcher(XEventDispatcher* dispatcher);
    // Empties the list, deleting the dispatchers first when asked.
    void clear_event_dispatcher(bool deleteThem);
    // True as soon as one dispatcher handled the event.
    virtual bool dispatch_event(QWidget* widget, QEvent* event);
    std::vector<XEventDispatcher*>& get_event_dispatcher() { return dispatchers_; }

protected:
    // Draws every lightweight content panel among the dispatchers, in order, leaving the
    // painter's state as it was.
    void draw_lw_content_panels(XPainter& painter);

private:
    std::vector<XEventDispatcher*> dispatchers_;
};

}  // namespace vek
