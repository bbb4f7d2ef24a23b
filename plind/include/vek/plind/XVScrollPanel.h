#pragma once
// A panel holding a scroll area around an inner vertical panel: it reports when the visible
// part of its contents may have changed and lists the widgets that are visible now.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XGrowable.h"
#include "vek/plind/XPanel.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace vek {

class XScrollArea;

class VEK_PLIND_EXPORT XVScrollPanel : public XPanel {
public:
    // The inner panel is the given one, or a new vertical panel; either way the scroll
    // area's widget.
    explicit XVScrollPanel(XPanel* panel = nullptr);
    ~XVScrollPanel() override;

    // Where the owner adds its widgets.
    XPanel* panelChildren() { return panChildren; }
    const XPanel* panelChildren() const { return panChildren; }

    void setBetweenEvents(unsigned int ms);
    unsigned int betweenEvents() const;
    // One-shot requests, consumed by the next change of the vertical range.
    void setFirstElementVisible() { firstElementVisible = true; }
    void setLastElementVisible() { lastElementVisible = true; }

    // Every widget below the scroll area (viewport, bars and inner panel included) whose
    // visible region is not empty.
    std::vector<QWidget*> get_visible_components();
    // GROWABLE gives the panel the growable size policy.
    XVScrollPanel* set_args(XGrowable growable);
    void set_no_frame_scroll_area();

    // "XVScrollPanel"
    QString toString() const override;

    // After scrolling (paced) and 50 ms after each resize.
    XEventListener<std::function<void()>> listenerViewChanged;

private:
    XScrollArea* scrollArea = nullptr;
    bool lastElementVisible = false;
    bool firstElementVisible = false;
    XPanel* panChildren = nullptr;
};

}  // namespace vek
