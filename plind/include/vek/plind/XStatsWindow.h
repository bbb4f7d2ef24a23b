#pragma once
// The time-statistics window, a tool window over the process's timing slots: a seven-column
// table with the sum of the durations, refreshed on a timer or on demand, sortable by some
// columns, durations or frames per second, and the switch that turns the collection on and
// off for every thread. At most one exists; closing deletes it. Its settings live in the node
// "XStatsWindow" below "XTools".
#include "vek/XAtomic.h"
#include "vek/XTimeStats.h"
#include "vek/XTimer.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XToolWindow.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace vek {

class XButton;
class XLabel;
class XNode;
class XPanel;
class XTableWidget;
template <typename T>
class XButtonGroupTyped;
template <typename T>
class XTypedComboBox;

class VEK_PLIND_EXPORT XStatsWindow : public XToolWindow {
public:
    struct REFRESH {
        enum REFRESH_TYPE : int { AUTOMATIC = 0, MANUAL = 1 };
    };
    struct COLUMN {
        enum COLUM_TYPE : int {
            NUMBER = 0,
            THREAD = 1,
            SLOT_TYPE = 2,
            TIME = 3,
            DELTA = 4,
            PERCENT = 5,
            MESSAGE = 6
        };
    };

    XStatsWindow();
    ~XStatsWindow() override;
    QString vekType() const override { return genType(); }
    QString genType() const { return QStringLiteral("XStatsWindow"); }

    // Builds the window on the child "XStatsWindow" of the "XTools" node; a null node ends
    // the process.
    void setup(XNode* tools);
    void fillTable(const std::vector<XTimeSlot_Impl>& records);
    // Reads the slots again (sorted as chosen) into the table and the sum.
    void refresh();

    // Without window: create, set up, place and show it; a visible one is closed (and
    // deleted), a hidden one shown.
    static void toggle_show_stats();
    static void set_show(bool show);
    static void hideWin();
    static bool isShown();
    // "visible" false in the node "XStatsWindow" below "XTools", when both exist.
    static void setNodeVisibleFalse();

    static QString columnType_toString(int column);
    static QString refreshToString(int mode);
    static XTimeStats::SORT::SORT_TYPE columnType_to_sortType(int column);
    // Column 4's text for a finished slot: seconds, or with fps the frames per second.
    static QString deltaText(std::uint64_t elapsedMicros, bool fps);

    static XStatsWindow* win;
    static XAtomic<bool> atomicFlagDebug;

    XTableWidget* table = nullptr;
    QStringList headerLabels;
    XTimer timerRefresh;
    bool autoScroll = true;
    bool fps = false;
    bool ascending = true;
    int sortColumn = 0;

    XLabel* labelSum = nullptr;
    XPanel* panelControls = nullptr;
    XPanel* panelAutomatic = nullptr;
    XPanel* panelManual = nullptr;
    XButton* buttonRefresh = nullptr;
    XButtonGroupTyped<REFRESH::REFRESH_TYPE>* groupRefresh = nullptr;
    XTypedComboBox<unsigned>* comboInterval = nullptr;

private:
    void applyRefreshMode(REFRESH::REFRESH_TYPE mode);
    void sortBy(int column);
    static XStatsWindow* createShown();
};

}  // namespace vek
