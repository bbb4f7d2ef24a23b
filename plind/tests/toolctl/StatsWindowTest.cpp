// The statistics window: its texts, sorting, refresh modes from the node, the switch that
// stops the collection in every thread, toggling with its remembered place, and a screenshot.
#include "CtlEnv.h"
#include "Screens.h"

#include "vek/VekTime.h"
#include "vek/XThreadPool.h"
#include "vek/XTimeStats.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XStatsWindow.h"
#include "vek/plind/XTableWidget.h"
#include "vek/plind/XTypedComboBox.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QRegExp>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using vek::XStatsWindow;
using vektest::CtlEnv;

namespace {

// Slots of known lengths, numbered in the order given.
void addSlots(std::initializer_list<int> milliseconds) {
    // The slots are made one after another, not nested, so each length covers its own sleep only.
    // Begin and end text are joined in the message column, as in "sleep 30, done".
    for (int ms : milliseconds) {
        vek::XTimeSlot slot = vek::XTimeStats::start_slot(QStringLiteral("sleep %1").arg(ms));
        vek::xSleep(ms);
        slot->setMessageEnd(QStringLiteral("done"));
    }
}

// Relies on no window being shown: toggling a visible one closes it instead of opening another.
// Null means that no window exists afterwards or that it was not exposed in time.
XStatsWindow* openWindow() {
    XStatsWindow::toggle_show_stats();
    XStatsWindow* w = XStatsWindow::win;
    if (w != nullptr && !QTest::qWaitForWindowExposed(w)) return nullptr;
    return w;
}

// Check boxes and radio buttons are abstract buttons too, so the one search also finds "Enable"
// and "Manual". The text must match exactly, and the first match wins.
QAbstractButton* buttonOf(QWidget* w, const QString& text) {
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// The section's position is taken relative to the viewport, so the click still hits the column
// when the table is scrolled sideways. The event goes to the viewport because that is the widget
// of an item view that receives the mouse.
void clickHeader(XStatsWindow* w, int column) {
    QHeaderView* header = w->table->horizontalHeader();
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(x, header->height() / 2));
}

// A cell without an item gives an empty string instead of being skipped, so an index in the list
// stays equal to the row number.
QStringList column(XStatsWindow* w, int c) {
    QStringList out;
    for (int r = 0; r < w->table->rowCount(); ++r)
        out << (w->table->item(r, c) ? w->table->item(r, c)->text() : QString());
    return out;
}

}  // namespace

TEST(XStatsWindow, NamesAndSortKinds) {
    // Only NUMBER, THREAD, SLOT_TYPE and DELTA have a sort kind of their own. The other columns,
    // and a number beyond the last column such as 9, fall back to the order of creation.
    const struct {
        int column;
        const char* name;
        vek::XTimeStats::SORT::SORT_TYPE sort;
    } rows[] = {
        {0, "NUMBER", vek::XTimeStats::SORT::NUMBER},
        {1, "THREAD", vek::XTimeStats::SORT::THREAD},
        {2, "SLOT_TYPE", vek::XTimeStats::SORT::TYPE_SLOT},
        {3, "TIME", vek::XTimeStats::SORT::NUMBER},
        {4, "DELTA", vek::XTimeStats::SORT::DELTA_TIME},
        {5, "PERCENT", vek::XTimeStats::SORT::NUMBER},
        {6, "MESSAGE", vek::XTimeStats::SORT::NUMBER},
        {9, "COLUMN:9", vek::XTimeStats::SORT::NUMBER},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(XStatsWindow::columnType_toString(row.column), row.name);
        EXPECT_EQ(XStatsWindow::columnType_to_sortType(row.column), row.sort) << row.column;
    }
    EXPECT_EQ(XStatsWindow::refreshToString(0), "AUTOMATIC");
    EXPECT_EQ(XStatsWindow::refreshToString(1), "MANUAL");
    EXPECT_EQ(XStatsWindow::refreshToString(4), "REFRESH:4");

    // As a rate, 20000 microseconds give 1000000 / 20000 = 50.00. As a time the same value reads 0
    // seconds, 020 milliseconds and 000 microseconds. A length of 0 has no rate, so a dash stands
    // in place of a division by zero.
    const struct {
        std::uint64_t micros;
        bool fps;
        const char* text;
    } deltas[] = {
        {20000, true, "50.00"}, {20000, false, "0,020.000"}, {1500000, false, "1,500.000"},
        {3000, true, "333.33"}, {1000000, true, "1.00"},     {0, true, "-"},
    };
    for (const auto& d : deltas) EXPECT_EQ(XStatsWindow::deltaText(d.micros, d.fps), d.text);
}

TEST(XStatsWindow, SortingByHeaderClicksFromTheNextRefresh) {
    CtlEnv env;
    // The statistics are shared by the whole process. Slots left by an earlier case would add rows
    // and shift the indexes used below.
    vek::XTimeStats::getInstance()->clear();
    addSlots({30, 2, 120});
    XStatsWindow* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column(w, 6), (QStringList{"sleep 30, done", "sleep 2, done", "sleep 120, done"}));
    // The lengths as measured: a loaded machine may stretch a short sleep past a longer one.
    const std::vector<vek::XTimeSlot_Impl> measured =
        vek::XTimeStats::getInstance()->getSortedSlotsCopy(vek::XTimeStats::SORT::NUMBER, true);
    ASSERT_EQ(measured.size(), 3u);
    EXPECT_EQ(column(w, 4)[2], XStatsWindow::deltaText(measured[2].delta(), false));
    // The expected order is taken from the recorded slots and not from the arguments of addSlots,
    // so the comparison holds whatever the real lengths were.
    QStringList shortestFirst;
    for (const vek::XTimeSlot_Impl& slot : vek::XTimeStats::getInstance()->getSortedSlotsCopy(
             vek::XTimeStats::SORT::DELTA_TIME, true))
        shortestFirst << slot.messageBegin() + ", " + slot.messageEnd();
    QStringList longestFirst = shortestFirst;
    std::reverse(longestFirst.begin(), longestFirst.end());

    // The first click on a new column sorts ascending and the second one turns the direction. The
    // rows are compared only after refresh(), which fills the table in the new order.
    clickHeader(w, XStatsWindow::COLUMN::DELTA);
    EXPECT_EQ(w->sortColumn, XStatsWindow::COLUMN::DELTA);
    EXPECT_TRUE(w->ascending);
    w->refresh();
    EXPECT_EQ(column(w, 6), shortestFirst);
    clickHeader(w, XStatsWindow::COLUMN::DELTA);
    EXPECT_FALSE(w->ascending);
    w->refresh();
    EXPECT_EQ(column(w, 6), longestFirst);

    // This column cannot be sorted by: the click leaves a log line, and the former sort column
    // stays in force.
    clickHeader(w, XStatsWindow::COLUMN::TIME);
    EXPECT_EQ(env.count("SORTING TIME not implemented"), 1);
    EXPECT_EQ(w->sortColumn, XStatsWindow::COLUMN::DELTA);

    // Frames per second instead of seconds.
    QAbstractButton* fps = buttonOf(w, "FPS");
    ASSERT_NE(fps, nullptr);
    fps->click();
    EXPECT_EQ(w->table->getHeader(4), "FPS");
    w->refresh();
    // The table is still sorted longest first, so row 0 holds the longest slot. Its rate is the
    // lowest of the three: exactly 120 milliseconds would read 8.33.
    std::uint64_t longest = 0;
    for (const vek::XTimeSlot_Impl& slot : measured) longest = std::max(longest, slot.delta());
    EXPECT_EQ(column(w, 4)[0], XStatsWindow::deltaText(longest, true));
    EXPECT_TRUE(QRegExp("\\d+\\.\\d\\d").exactMatch(column(w, 4)[0]))
        << column(w, 4)[0].toStdString();
    fps->click();
    EXPECT_EQ(w->table->getHeader(4), "Delta (sec)");
    w->close();
    vek::XTimeStats::getInstance()->clear();
}

TEST(XStatsWindow, NodeValuesOutsideWhatTheWindowOffers) {
    CtlEnv env;
    // The node is filled before the window opens, because the values are read while it is set up.
    // 7 is a number but not an offered interval, whereas "abc" is no number at all, so the two
    // take different fallbacks.
    vek::XNode* node = env.gui.kernel->getCreateNodeXTools("")->createNode("XStatsWindow", "");
    node->setString("interValSec", "7");
    node->setString("modeRefresh", "abc");
    XStatsWindow* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(env.count("XTypedComboBox<uint32>::select, value '7' not found"), 1);
    // The interval falls back to one second, 1000 for the timer, and the unreadable mode is
    // replaced in the node by "0", which is automatic.
    EXPECT_EQ(w->timerRefresh.interval(), 1000);
    EXPECT_EQ(node->getString("modeRefresh", ""), "0");
    EXPECT_TRUE(w->timerRefresh.isActive());
    EXPECT_TRUE(w->panelAutomatic->isVisible());
    EXPECT_FALSE(w->panelManual->isVisible());
    EXPECT_EQ(env.count("XStatsWindow::setup, node XStatsWindow: modeRefresh 'abc' is no number"),
              1);

    // Manual mode from the radio button, then an interval picked by the user.
    auto* manual = buttonOf(w, "Manual");
    ASSERT_NE(manual, nullptr);
    // One click has to do three things together: stop the timer, make the refresh button usable
    // and store mode 1 in the node.
    manual->click();
    EXPECT_FALSE(w->timerRefresh.isActive());
    EXPECT_TRUE(w->buttonRefresh->isEnabled());
    EXPECT_EQ(node->getInt("modeRefresh", -1), 1);
    // The interval can be changed in manual mode too. The timer takes 5 seconds as 5000
    // milliseconds, while the node keeps the plain 5.
    w->comboInterval->select(5);
    EXPECT_EQ(w->timerRefresh.interval(), 5000);
    EXPECT_EQ(node->getInt("interValSec", -1), 5);
    w->close();
}

TEST(XStatsWindow, DamagedNodeValuesFallBackWithOneLineEach) {
    CtlEnv env;
    vek::XNode* node = env.gui.kernel->getCreateNodeXTools("")->createNode("XStatsWindow", "");
    // One damaged value stands beside two good ones. The interval must fall back to 1 while the
    // manual mode and the scroll setting are still taken from the node.
    node->setString("interValSec", "soon");
    node->setString("modeRefresh", "1");
    node->setString("autoScroll", "false");
    XStatsWindow* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(env.count("node XStatsWindow: interValSec 'soon' is no number"), 1);
    EXPECT_EQ(w->comboInterval->selected(), 1u);
    EXPECT_EQ(w->timerRefresh.interval(), 1000);
    EXPECT_FALSE(w->timerRefresh.isActive());  // manual mode from the node
    EXPECT_TRUE(w->panelManual->isVisible());
    EXPECT_FALSE(w->autoScroll);
    w->close();
}

TEST(XStatsWindow, TheEnableSwitchStopsCollectingInEveryThread) {
    CtlEnv env;
    vek::XTimeStats::getInstance()->clear();
    // The switch is static, so it is set explicitly; otherwise the first click could turn
    // collecting on instead of off.
    vek::XTimeStats::atomicFlagEnabled = true;
    XStatsWindow* w = openWindow();
    ASSERT_NE(w, nullptr);
    auto* enable = buttonOf(w, "Enable");
    ASSERT_NE(enable, nullptr);
    EXPECT_TRUE(enable->isChecked());
    enable->click();
    EXPECT_FALSE(vek::XTimeStats::atomicFlagEnabled.load());
    EXPECT_FALSE(w->panelControls->isVisible());

    // The slot is started on a pool thread, not on the one that pressed the switch. The flag is
    // atomic because the pool thread sets it while this one reads it.
    std::atomic<bool> done{false};
    vek::XThreadPool::start_function_global([&done] {
        vek::XTimeSlot slot = vek::XTimeStats::start_slot(QStringLiteral("pool"));
        done = true;
    });
    // Waits at most 500 times 10 milliseconds, about five seconds, and keeps the event loop
    // running meanwhile.
    for (int i = 0; i < 500 && !done; ++i) QTest::qWait(10);
    ASSERT_TRUE(done.load());
    // The list was cleared at the start, so a single recorded slot would show that the pool thread
    // had ignored the switch.
    EXPECT_FALSE(vek::XTimeStats::getInstance()->hasTimeSlots());

    // Switching on again brings the controls back and also leaves the static flag on for the next
    // case.
    enable->click();
    EXPECT_TRUE(vek::XTimeStats::atomicFlagEnabled.load());
    EXPECT_TRUE(w->panelControls->isVisible());
    w->close();
}

TEST(XStatsWindow, ToggleClosesDeletesAndReopensWhereItWas) {
    CtlEnv env;
    XStatsWindow* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(XStatsWindow::isShown());
    // The test has not created this node; opening the window did, and it stores the visible state
    // there.
    vek::XNode* node = env.gui.kernel->getNodeXTools("")->query("XStatsWindow");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->getBool("visible", false));
    w->setBounds(120, 90, 700, 300);
    // The place is read back after it is set, and the reopened window is compared with that, not
    // with the numbers asked for.
    const QRect placed = w->getBounds();

    // A QPointer turns null when its object is destroyed, so it tells a deleted window from one
    // that is only hidden. The wait after the toggle lets the event loop carry out the deletion.
    QPointer<XStatsWindow> guard(w);
    XStatsWindow::toggle_show_stats();
    QTest::qWait(50);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(XStatsWindow::win, nullptr);
    EXPECT_FALSE(XStatsWindow::isShown());
    EXPECT_EQ(env.count("XStatsWindow::~XStatsWindow"), 1);

    XStatsWindow* again = openWindow();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getBounds(), placed);
    // The third state, existing but hidden: toggling must show the same object again and neither
    // close it nor build a second one.
    again->hide();
    XStatsWindow::toggle_show_stats();  // a hidden window is shown
    EXPECT_EQ(XStatsWindow::win, again);
    EXPECT_TRUE(again->isVisible());
    XStatsWindow::set_show(false);
    QTest::qWait(50);
    EXPECT_EQ(XStatsWindow::win, nullptr);
}

TEST(XStatsWindow, ScreenshotWithSlots) {
    CtlEnv env;
    vek::XTimeStats::getInstance()->clear();
    // Set before the window is opened, since the "threaded/task" button is expected in a window
    // built with this flag on.
    XStatsWindow::atomicFlagDebug = true;
    addSlots({3, 12});
    // Started last and held until the end of the test, so it is the third row and is still open
    // when the table is filled. That is why its delta reads RUNNING and not a time.
    vek::XTimeSlot running = vek::XTimeStats::start_slot(QStringLiteral("still going"));
    XStatsWindow* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_NE(buttonOf(w, "threaded/task"), nullptr);
    EXPECT_EQ(column(w, 4)[2], "RUNNING");
    EXPECT_EQ(column(w, 2)[0], "STANDARD");
    // The time of day with its microseconds fits its column.
    const QString time = column(w, 3)[0];
    EXPECT_TRUE(QRegExp("\\d\\d:\\d\\d:\\d\\d,\\d{6}").exactMatch(time)) << time.toStdString();
    // The text width is measured with the table's own font, and 8 pixels are added as room for the
    // cell's margins.
    EXPECT_GE(w->table->columnWidth(3), w->table->fontMetrics().horizontalAdvance(time) + 8);
    const QImage image = vektest::grabScreen(w, "stats_window");
    EXPECT_FALSE(vektest::isBlank(image));
    EXPECT_GT(vektest::colourCount(image), 8);
    w->close();
    // The debug flag and the slots outlive the window, so both are reset here.
    XStatsWindow::atomicFlagDebug = false;
    vek::XTimeStats::getInstance()->clear();
}
