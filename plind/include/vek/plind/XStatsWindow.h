#pragma once
// The time-statistics window, a tool window. So far its registry and its configuration node:
// the toggle writes one INFO line until the window exists.
#include "vek/plind/PlindExport.h"
#include "vek/plind/XMainWindow.h"

namespace vek {

class VEK_PLIND_EXPORT XStatsWindow : public XMainWindow {
public:
    ~XStatsWindow() override;
    QString vekType() const override;
    bool isToolWindow() const override { return true; }

    // Opens or closes the statistics window; until it exists, one INFO line says so.
    static void toggle_show_stats();
    // Closes the window when one exists.
    static void hideWin();
    // "visible" false in the node "XStatsWindow" below "XTools", when both exist.
    static void setNodeVisibleFalse();

protected:
    explicit XStatsWindow(QWidget* parent = nullptr);

private:
    static XStatsWindow* statsWindow;
};

}  // namespace vek
