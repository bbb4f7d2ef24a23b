// The log window: its node, rows selected with the mouse and the time between them, copying,
// the context menu, pause, the options, the level boxes, the single instance and the log
// actions; the GUI appender's repaint requests.
#include "LogSupport.h"
#include "ToolsEnv.h"

#include "ChildProcess.h"
#include "EventLoop.h"
#include "QtPrint.h"
#include "Screens.h"

#include "vek/LogFilter.h"
#include "vek/LogFilterList.h"
#include "vek/LogLevel.h"
#include "vek/QtConversions.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/LogActions.h"
#include "vek/plind/RendererModelLogMessages.h"
#include "vek/plind/WindowMessage.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XLogWindow.h"
#include "vek/plind/XScrollPane.h"

#include <QClipboard>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>

#include <thread>

#include <gtest/gtest.h>

using vek::XLogWindow;
using vektest::LogEnv;
using vektest::makeMessage;

namespace {

// A log window from an "AppenderGUI" node below "XTools", shown; the rows hold only what the
// test delivers (the appender leaves the logger once the window is there).
struct LogWindowFixture {
    // The filter goes into the node before fromNode uses it. Then the order counts: the logger is
    // flushed while the appender is still attached, the appender is taken off, posted events run,
    // and only then are the rows cleared.
    explicit LogWindowFixture(bool show = true) {
        tools = log.env.gui.kernel->getCreateNodeXTools(QString());
        node = tools->getCreateNode("AppenderGUI", "");
        node->setUInt("logFilter", vek::ModelLogMessageGui::DEFAULT_MASK);
        window = XLogWindow::fromNode(node);
        EXPECT_NE(window, nullptr);
        if (show) {
            window->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        log.env.log.flush();
        vek::Logger::getLogger()->removeAppender(&log.appender());
        QCoreApplication::processEvents();
        window->onClearMessages();
        view = window->getLoggerComponent()->getScrollLogger();
    }
    // Runs before the member log is destroyed, so the window goes first. A test that deletes the
    // window itself must set the pointer to null, which makes this delete do nothing.
    ~LogWindowFixture() { delete window; }
    // n rows, 2 ms apart.
    void rows(int n, unsigned int level = vek::LOG_INFO) {
        for (int i = 0; i < n; ++i) {
            log.deliver(makeMessage(level, QStringLiteral("row %1").arg(i), unsigned(i)));
            vek::xSleep(2);
        }
        QCoreApplication::processEvents();
        // rowPoint() counts from the top of the pane, so the view goes back to row 0.
        view->getScrollPane()->scrollToPosV(0);
    }
    // Rows start 10 px down and are 18 px high; the 9 hits the middle, so row 2 gives y = 10 + 36
    // + 9 = 55. An index past the last row yields a point on empty space.
    QPoint rowPoint(int row) const { return QPoint(150, 10 + row * 18 + 9); }
    void press(Qt::MouseButton button, const QPoint& at) {
        QTest::mousePress(view, button, {}, at);
        QTest::mouseRelease(view, button, {}, at);
    }
    // Works downwards only: with toRow smaller than fromRow the loop sends no move. The events are
    // built by hand to name the left button as held; the button that caused a move is NoButton in
    // Qt.
    void drag(int fromRow, int toRow) {
        QTest::mousePress(view, Qt::LeftButton, {}, rowPoint(fromRow));
        for (int r = fromRow; r <= toRow; ++r) {
            QMouseEvent move(QEvent::MouseMove, rowPoint(r), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(view, &move);
        }
        QTest::mouseRelease(view, Qt::LeftButton, {}, rowPoint(toRow));
        QCoreApplication::processEvents();
    }
    QStringList selectedTexts() {
        QStringList out;
        for (const vek::LogMessage* m : log.model().getSelected()) out << m->toString();
        return out;
    }
    // row counts the rows that pass the filter, not the messages delivered.
    qint64 micros(int row) { return qint64(log.model().at(row)->getTimeStamp().getMicroseconds()); }
    vek::ContentLogPanel* content() { return window->getContent(); }

    LogEnv log;
    vek::XNode* tools = nullptr;
    vek::XNode* node = nullptr;
    XLogWindow* window = nullptr;
    vek::RendererModelLogMessages* view = nullptr;
};

// Bounds are x, y, width, height. Text without numbers and a size of zero fall back to 800 x 600.
// A usable size off the screen is kept and only moved, so 5000,5000,780,300 stays 780 x 300, while
// 3000 x 2000 shrinks to the screen.
TEST(XLogWindow, NodeWithoutBoundsGivesTheDefaultSizeAndDamagedBoundsAreFitted) {
    struct Case {
        const char* bounds;  // null: no attribute
        QSize size;
    };
    const Case cases[] = {{nullptr, QSize(800, 600)},
                          {"a,b,c,d", QSize(800, 600)},
                          {"10,10,0,0", QSize(800, 600)},
                          {"10,30,780,300", QSize(780, 300)},
                          {"5000,5000,780,300", QSize(780, 300)},
                          {"-50,-50,3000,2000", QSize(800, 600)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bounds ? c.bounds : "none");
        // A fresh environment for each case; w is declared after it and so destroyed first. The
        // window must be gone before the next case, because a second one from a node ends the
        // process.
        LogEnv log;
        vek::XNode* node =
            log.env.gui.kernel->getCreateNodeXTools(QString())->getCreateNode("AppenderGUI", "");
        if (c.bounds) node->getCreateNode("LogWindow", "")->setString("bounds", c.bounds);
        std::unique_ptr<XLogWindow> w(XLogWindow::fromNode(node));
        ASSERT_NE(w, nullptr);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        EXPECT_EQ(w->size(), c.size);
        // On the offscreen screen of 800 x 600.
        EXPECT_TRUE(QRect(0, 0, 800, 600).contains(w->getBounds()))
            << vek::qt::toString(w->getBounds()).toStdString();
        EXPECT_EQ(w->windowTitle(), "Vek Logger");
        EXPECT_EQ(w->objectName(), "log_window");
    }
}

// The filter is stored in the AppenderGUI node itself, but bounds, alwaysOnTop and visible in its
// LogWindow child, and they are set before fromNode. The stored visible flag brings the window up,
// as nothing has called show() by then.
TEST(XLogWindow, BoundsAlwaysOnTopAndFilterRoundTripThroughTheNode) {
    LogEnv log;
    vek::XNode* tools = log.env.gui.kernel->getCreateNodeXTools(QString());
    vek::XNode* node = tools->getCreateNode("AppenderGUI", "");
    node->setUInt("logFilter", vek::LOG_ERROR | vek::LOG_WARN);
    vek::XNode* win = node->getCreateNode("LogWindow", "");
    win->setString("bounds", "10,40,780,350");
    win->setBool("alwaysOnTop", true);
    win->setBool("visible", true);
    XLogWindow* w = XLogWindow::fromNode(node);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(node->getString("enabled", ""), "true");
    EXPECT_TRUE(w->getContent()->buttonAlwaysOnTop->isChecked());
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(w->logLevelFromGui(), unsigned(vek::LOG_ERROR | vek::LOG_WARN));
    EXPECT_EQ(log.model().getLogLevelMask(), unsigned(vek::LOG_ERROR | vek::LOG_WARN));
    EXPECT_EQ(w->getBounds(), QRect(10, 40, 780, 350));

    // Clicking the button clears the flag; the next save stores both.
    QTest::mouseClick(w->getContent()->buttonAlwaysOnTop, Qt::LeftButton);
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    w->setBounds(5, 70, 790, 320);
    w->saveStateIntoXNode();
    EXPECT_EQ(win->getString("alwaysOnTop", ""), "false");
    EXPECT_EQ(win->getString("bounds", ""), "5,70,790,320");
    EXPECT_EQ(node->getUInt("logFilter", 0), unsigned(vek::LOG_ERROR | vek::LOG_WARN));
    EXPECT_NE(win->query("FormatTime"), nullptr);

    // Hidden through showLog: the remembered bounds come back on the next show.
    XLogWindow::showLog(false, false);
    EXPECT_FALSE(w->isVisible());
    // A move while hidden must not replace the remembered place: the window goes to 0,0, yet
    // showing it gives 5,70 again.
    w->move(0, 0);
    XLogWindow::showLog(true, false);
    EXPECT_EQ(w->getBounds(), QRect(5, 70, 790, 320));
    delete w;
}

// Selecting rows 2 to 5 spans three gaps of about 2 ms. dtAll is the time from the first to the
// last selected row, dtOne the time from the last but one to the last.
TEST(XLogWindow, PressAndDragSelectRowsAndShowTheTimesBetweenThem) {
    LogWindowFixture f;
    f.rows(8);
    f.press(Qt::LeftButton, f.rowPoint(2));
    EXPECT_EQ(f.selectedTexts(), QStringList{"row 2"});
    f.drag(2, 5);
    EXPECT_EQ(f.selectedTexts(), (QStringList{"row 2", "row 3", "row 4", "row 5"}));
    ASSERT_TRUE(vektest::processUntil([&f] { return !f.content()->dtAll->text().isEmpty(); }));
    // Microseconds are divided by 1e6 and shown as seconds with six decimals: 6150 becomes
    // 0.006150.
    EXPECT_EQ(f.content()->dtAll->text(),
              QString::asprintf("%.6f", double(f.micros(5) - f.micros(2)) / 1e6));
    EXPECT_EQ(f.content()->dtOne->text(),
              QString::asprintf("%.6f", double(f.micros(5) - f.micros(4)) / 1e6));
    // The first digit after the point must be 0, so the three gaps together must stay under 100
    // ms.
    EXPECT_TRUE(f.content()->dtAll->text().contains(QRegularExpression(R"(^0\.0\d{5}$)")))
        << f.content()->dtAll->text().toStdString();
    // The Δt fields are found by their names.
    EXPECT_EQ(f.window->findChild<vek::XLineEdit*>("dtOne"), f.content()->dtOne);

    // Below the last row: nothing changes.
    f.press(Qt::LeftButton, f.rowPoint(10));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.selectedTexts().size(), 4);
    EXPECT_FALSE(f.content()->dtAll->text().isEmpty());

    // The middle button empties the selection and the fields.
    f.press(Qt::MiddleButton, f.rowPoint(1));
    ASSERT_TRUE(vektest::processUntil([&f] { return f.content()->dtAll->text().isEmpty(); }));
    EXPECT_TRUE(f.selectedTexts().isEmpty());
}

TEST(XLogWindow, CopyAllAndSelectedRows) {
    LogWindowFixture f;
    f.rows(3);
    // A known text first, so that a click that copies nothing can be told from one that copies.
    QApplication::clipboard()->setText("before");
    f.press(Qt::LeftButton, f.rowPoint(1));
    QTest::mouseClick(f.content()->buttonSel, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");  // one message: nothing copied
    f.drag(1, 2);
    QTest::mouseClick(f.content()->buttonSel, Qt::LeftButton);
    const QStringList lines = QApplication::clipboard()->text().split('\n');
    ASSERT_EQ(lines.size(), 3);  // two lines, each ended
    // A copied line holds the sequence number padded to six digits, the level, the time, two
    // spaces and the text. rows() uses the row index as the number, hence 000001.
    EXPECT_TRUE(lines[0].startsWith("[000001] [INFO#] [")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("]  row 1")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith("]  row 2"));
    EXPECT_EQ(lines[2], "");
    QTest::mouseClick(f.content()->buttonAll, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text().count('\n'), 3);
}

TEST(XLogWindow, ContextMenuOnlyWithASelection) {
    LogWindowFixture f;
    f.rows(3);
    const QPoint at = f.rowPoint(1);
    // Right-clicks row 1, keeps the entries of the menu that opens and hands choose back as the
    // entry to pick. The text "no menu" keeps a missing menu apart from one without entries.
    auto menuAt = [&](const QString& choose) {
        QStringList entries;
        const bool seen = vektest::withPopupMenu(
            [&]() {
                QTest::mousePress(f.view, Qt::RightButton, {}, at);
                QTest::mouseRelease(f.view, Qt::RightButton, {}, at);
            },
            [&](QMenu* menu) {
                entries = vektest::menuEntries(menu);
                return choose;
            });
        return seen ? entries : QStringList{"no menu"};
    };
    // The right click lands on an existing row but does not select it, so no menu opens before the
    // left press.
    EXPECT_EQ(menuAt(""), QStringList{"no menu"});
    f.press(Qt::LeftButton, f.rowPoint(1));
    EXPECT_EQ(menuAt(""),
              (QStringList{"showInfo message", "|", "copy message", "copy whole message"}));
    menuAt("copy message");
    EXPECT_EQ(QApplication::clipboard()->text(), "row 1");
    f.drag(0, 2);
    EXPECT_EQ(menuAt(""), (QStringList{"copy 3 messages", "copy 3 messages (whole)"}));
    menuAt("copy 3 messages");
    EXPECT_EQ(QApplication::clipboard()->text(), "row 0\nrow 1\nrow 2");
    menuAt("copy 3 messages (whole)");
    const QStringList whole = QApplication::clipboard()->text().split('\n');
    // The menu puts newlines between the rows and none at the end, so three rows split into three
    // parts; the copy buttons end the last line too.
    ASSERT_EQ(whole.size(), 3);
    EXPECT_TRUE(whole[2].startsWith("[000002] [INFO#] ["));
}

TEST(XLogWindow, DoubleClickOpensADetailWindowThatOutlivesAClear) {
    LogWindowFixture f;
    f.rows(2);
    vek::LogMessage* m = makeMessage(vek::LOG_WARN, "with a body", 5);
    // Attached before deliver(), which lets the appender copy the message and then deletes the
    // original; m must not be used after that.
    m->attach(vektest::makeAttachment("line one\nline two\n", "text/plain", "body.txt"));
    f.log.deliver(m);
    QCoreApplication::processEvents();
    QTest::mouseDClick(f.view, Qt::LeftButton, {}, f.rowPoint(2));
    const auto details = f.window->findChildren<vek::WindowMessage*>();
    ASSERT_EQ(details.size(), 1);
    QPointer<vek::WindowMessage> detail = details.first();
    EXPECT_TRUE(detail->isVisible());
    EXPECT_TRUE(detail->windowTitle().startsWith("LogMessage [5], #"));
    EXPECT_EQ(detail->getNodeWin(), f.node->query("LogWindow/WindowMessage"));
    // Below the rows: no window.
    QTest::mouseDClick(f.view, Qt::LeftButton, {}, f.rowPoint(9));
    EXPECT_EQ(f.window->findChildren<vek::WindowMessage*>().size(), 1);

    // Clearing deletes the message and its attachment; the open window keeps its own copy.
    f.window->onClearMessages();
    // grab() paints the window at once, after the original message is gone, so a detail window
    // that still read from it would be caught here.
    EXPECT_FALSE(detail->grab().isNull());
    detail->resize(500, 400);
    QCoreApplication::processEvents();
    detail->close();
    // Closing only schedules the deletion. processEvents() does not run deferred deletes posted at
    // this loop level, so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(detail.isNull());
}

TEST(XLogWindow, UncheckingPauseShowsWhatArrivedScrolledToTheEnd) {
    LogWindowFixture f;
    f.rows(3);
    QTest::mouseClick(f.content()->buttonPause, Qt::LeftButton);
    EXPECT_TRUE(f.log.model().isPaused());
    // Enough messages to overfill the view, so the scroll to the end has an effect. While paused
    // they stay out of the rows but are kept: 3 + 60 = 63.
    for (int i = 0; i < 60; ++i) f.log.deliver(makeMessage(vek::LOG_INFO, "while paused", 100));
    EXPECT_EQ(f.log.model().countFiltered(), 3);
    QTest::mouseClick(f.content()->buttonPause, Qt::LeftButton);
    EXPECT_FALSE(f.log.model().isPaused());
    EXPECT_EQ(f.log.model().countFiltered(), 63);
    vek::XScrollPane* pane = f.view->getScrollPane();
    // The scroll range counts one line more than there are rows: with 25 lines in view the
    // position would be 63 + 1 - 25 = 39.
    EXPECT_EQ(pane->getPosV(), 63 + 1 - int(f.view->getLinesPerClientRect()));
    f.view->repaint();
    EXPECT_EQ(f.view->getLastVisibleRow(), 62);
}

TEST(XLogWindow, ApplyTakesTheTimeFormatAndStoresIt) {
    LogWindowFixture f;
    f.rows(1);
    QTest::mouseClick(f.content()->buttonOptions, Qt::LeftButton);
    EXPECT_TRUE(f.window->getOptionsPanel()->isVisible());
    f.content()->comboFormat->setCurrentText("%M:%S");
    f.content()->comboSecond->setCurrentIndex(2, true);
    QTest::mouseClick(f.content()->buttonApply, Qt::LeftButton);
    EXPECT_FALSE(f.window->getOptionsPanel()->isVisible());
    EXPECT_STREQ(f.window->getConfig().timeFormat, "%M:%S");
    EXPECT_EQ(f.window->getConfig().afterComma, 2u);
    const QString row = vek::RendererLine::rowText(f.log.model().at(0), f.window->getConfig(), 0);
    EXPECT_TRUE(
        QRegularExpression(R"(^\[000000\] \[INFO#\] \[\d\d:\d\d,\d{6}\] )").match(row).hasMatch())
        << row.toStdString();
    vek::XNode* format = f.node->query("LogWindow/FormatTime");
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->getString("format", ""), "%M:%S");
    EXPECT_EQ(format->getString("afterComma", ""), "2");
}

TEST(XLogWindow, LevelBoxesFollowTheLoggerAndTheFilter) {
    LogWindowFixture f;
    // The logger's level is shared by the whole process, so it is kept here and put back below.
    const unsigned int before = vek::Logger::getLogLevel();
    vek::Logger::setLogLevel(before & ~unsigned(vek::LOG_DEBUG));
    // The boxes take over the logger's levels when the window is shown, hence a hide and a show
    // after the change.
    f.window->hide();
    f.window->show();
    vek::XCheckBox* debug = f.content()->levelBoxes[4];
    EXPECT_EQ(debug->text(), "DEBUG");
    EXPECT_FALSE(debug->isEnabled());
    EXPECT_TRUE(f.content()->levelBoxes[1]->isEnabled());
    vek::Logger::setLogLevel(before);
    f.window->hide();
    f.window->show();
    EXPECT_TRUE(debug->isEnabled());

    // Unchecking ERROR hides the error rows; checking DEBUG shows the debug ones.
    f.log.deliver(makeMessage(vek::LOG_ERROR, "an error", 1));
    f.log.deliver(makeMessage(vek::LOG_DEBUG, "a debug line", 2));
    EXPECT_EQ(f.log.model().countFiltered(), 1);  // DEBUG is not in the default mask
    debug->setChecked(true);
    // A message outside the mask is kept, only not shown: checking DEBUG brings back the row that
    // arrived earlier.
    EXPECT_EQ(f.log.model().countFiltered(), 2);
    f.content()->levelBoxes[1]->setChecked(false);
    ASSERT_EQ(f.log.model().countFiltered(), 1);
    EXPECT_EQ(f.log.model().at(0)->toString(), "a debug line");
}

// A stored 0 is a real choice and gives no level, unlike a missing value. The value wider than 32
// bits must not be cut to its low half, which would read as ERROR alone. The bits 0xE000 are
// dropped and INFO stays.
TEST(XLogWindow, LevelsFromANodeTakeTheDefaultForAMissingOrUnusableFilter) {
    LogWindowFixture f;
    const unsigned int all = vek::LOG_ALL;
    struct Case {
        const char* what;
        bool stored;
        qint64 value;
        unsigned int expect;
    } cases[] = {
        {"missing", false, 0, all},
        {"error and warn", true, vek::LOG_ERROR | vek::LOG_WARN, vek::LOG_ERROR | vek::LOG_WARN},
        {"none", true, 0, 0},
        {"negative", true, -1, all},
        {"wider than 32 bits", true, qint64(1) << 32 | vek::LOG_ERROR, all},
        {"unknown bits dropped", true, 0xE000 | vek::LOG_INFO, vek::LOG_INFO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The start mask differs from every expected one, so a call that changed nothing would
        // fail.
        f.window->setLogFilter(vek::LOG_DEBUG);  // something else first
        vek::XNode* node = f.tools->getCreateNode("Levels", c.what);
        if (c.stored) node->setLong("logFilter", c.value);
        f.window->logLevelFromXNode(node);
        EXPECT_EQ(f.window->logLevelFromGui(), c.expect);
        EXPECT_EQ(f.log.model().getLogLevelMask(), c.expect);
        EXPECT_EQ(f.content()->levelBoxes[1]->isChecked(), (c.expect & vek::LOG_ERROR) != 0);
    }
    // The window has no text filters of its own.
    EXPECT_EQ(f.window->filterListFromGui(), nullptr);
}

TEST(AppenderGui, RepaintsOnlyForShownRowsAndNeverIntoADeletedView) {
    LogWindowFixture f;
    const unsigned long long start = vek::AppenderGui::handOversPosted();
    f.log.deliver(makeMessage(vek::LOG_DEBUG, "hidden", 1));  // not in the mask
    // A message outside the mask changes no row, so no repaint is posted; the counter is static,
    // hence the comparison with its starting value.
    EXPECT_EQ(vek::AppenderGui::handOversPosted(), start);
    EXPECT_EQ(f.log.model().countFiltered(), 0);
    f.log.deliver(makeMessage(vek::LOG_INFO, "shown", 2));
    EXPECT_EQ(vek::AppenderGui::handOversPosted(), start + 1);
    f.content()->levelBoxes[4]->setChecked(true);
    EXPECT_EQ(f.log.model().countFiltered(), 2);
    EXPECT_EQ(f.log.model().at(0)->toString(), "hidden");

    // A repaint handed over from the logger's thread after the window is gone does nothing.
    std::thread logger([&f]() {
        std::unique_ptr<vek::LogMessage> m(makeMessage(vek::LOG_INFO, "late", 3));
        f.log.appender().append(m.get());
    });
    // Joined before the window is deleted and with no events run in between, so the repaint is
    // still waiting when its view goes away.
    logger.join();
    delete f.window;
    f.window = nullptr;
    EXPECT_EQ(f.log.model().getView(), nullptr);
    QCoreApplication::processEvents();  // the hand-over runs and finds no view
    // The messages belong to the appender's model and outlive the window: hidden, shown and late
    // make three, as DEBUG is still in the mask.
    EXPECT_EQ(f.log.model().countFiltered(), 3);
}

TEST(AppenderGui, AFilterListNarrowsTheRowsUntilTheLevelsChange) {
    LogWindowFixture f;
    for (const char* text : {"disk full", "user login", "disk ok", "net down"})
        f.log.deliver(makeMessage(vek::LOG_ERROR, text, 1));
    auto filters = std::make_shared<vek::LogFilterList>();
    filters->addFilter(std::make_shared<vek::LogFilterString>("DISK", true));
    f.log.model().setLogFilterList(filters);
    // Sets the mask to the value it already has: the levels stay, and what narrows the rows is the
    // list alone.
    f.log.model().setLogLevelMask(f.log.model().getLogLevelMask());
    QStringList shown;
    for (const vek::LogMessage* m : f.log.model().getFiltered()) shown << m->toString();
    EXPECT_EQ(shown, (QStringList{"disk full", "disk ok"}));
    f.log.deliver(makeMessage(vek::LOG_ERROR, "disk again", 2));
    f.log.deliver(makeMessage(vek::LOG_ERROR, "other", 3));
    EXPECT_EQ(f.log.model().countFiltered(), 3);
    // A change of the level boxes gives the model an empty filter list again.
    f.content()->levelBoxes[4]->setChecked(true);
    // None of the six messages is DEBUG, so the three rows that return owe it to the emptied list,
    // not to the new level.
    EXPECT_EQ(f.log.model().countFiltered(), 6);
}

TEST(AppenderGui, MessagesLoggedBeforeTheWindowAppearOldestFirst) {
    LogEnv log;
    log.env.log.flush();
    for (int i = 0; i < 130; ++i) vek::logInfoF("early $", i);
    log.env.log.flush();
    vek::XNode* node =
        log.env.gui.kernel->getCreateNodeXTools(QString())->getCreateNode("AppenderGUI", "");
    std::unique_ptr<XLogWindow> w(XLogWindow::fromNode(node));
    ASSERT_NE(w, nullptr);
    // Serves as an end mark: once it is the last row, the messages logged earlier have been
    // handled and the rows can be examined.
    vek::logInfoF("after the window");
    ASSERT_TRUE(vektest::processUntil([&log] {
        const int n = log.model().countFiltered();
        return n > 0 && log.model().at(n - 1)->toString() == "after the window";
    }));
    QStringList early;
    // Other messages may be among the rows, so only those of the loop are taken. Their number
    // starts at position 6 and is compared as an integer, since as text 10 would come before 9.
    for (const vek::LogMessage* m : log.model().getFiltered())
        if (m->toString().startsWith("early ")) early << m->toString();
    // Without this the order check below would pass on an empty list.
    ASSERT_FALSE(early.isEmpty());
    // Oldest first and never beyond the buffer's hundred.
    for (int i = 1; i < early.size(); ++i)
        EXPECT_LT(early[i - 1].mid(6).toInt(), early[i].mid(6).toInt());
    EXPECT_LE(early.size(), 100);
    EXPECT_FALSE(early.contains("early 129"));
}

// Two windows from nodes in one process: the second ends it with 130 after five seconds.
VEK_TEST_CHILD_NOAPP(secondLogWindow) {
    // The codes tell the parent where the child stopped: 3 for the logger, 4 for the first window,
    // 0 if the second call returned.
    if (!vektest::startConsoleLogger()) return 3;
    vektest::GuiKernel gui({"plind_tools_tests", "a.b"});
    gui.withAppNode();
    vek::Logger::getLogger()->addAppender(vek::createAppenderGui());
    vek::XNode* node = gui.kernel->getCreateNodeXTools(QString())->getCreateNode("AppenderGUI", "");
    if (XLogWindow::fromNode(node) == nullptr) return 4;
    XLogWindow::fromNode(node);
    return 0;
}

TEST(XLogWindow, ASecondWindowFromANodeEndsTheProcess) {
    LogEnv log;
    // Runs in a child process, because the exit would otherwise take the whole test program with
    // it.
    const vektest::ChildResult r = vektest::runChild("secondLogWindow");
    EXPECT_EQ(r.exitCode, 130) << r.all().toStdString();
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(
        "XLogWindow::from_node, ERROR - logWin already exist - exit in 5 sec"));
}

TEST(LogActions, PauseAndClearReachTheWindow) {
    LogWindowFixture f;
    // The fixture took the appender off the logger; it goes back on for this test and comes off
    // again at the end.
    vek::Logger::getLogger()->addAppender(&f.log.appender());
    f.rows(4);
    // Qt gives shortcuts to the active window, so it must be active before the keys are pressed.
    ASSERT_TRUE(vektest::WindowEnv::showActive(f.window));
    vektest::WindowEnv::press(f.window, "Ctrl+Space");
    EXPECT_TRUE(XLogWindow::isPause());
    EXPECT_TRUE(f.content()->buttonPause->isChecked());
    vektest::WindowEnv::press(f.window, "Ctrl+Space");
    EXPECT_FALSE(XLogWindow::isPause());
    f.window->actionByName("vek.tools.log.clear")->trigger();
    EXPECT_EQ(f.log.model().countFiltered(), 0);
    // Ctrl+L hides and shows the window.
    vektest::WindowEnv::press(f.window, "Ctrl+L");
    EXPECT_FALSE(f.window->isVisible());
    vek::Logger::getLogger()->removeAppender(&f.log.appender());
}

TEST(XLogWindow, Screenshots) {
    LogWindowFixture f;
    // The order fixes the rows sampled below: these six levels are rows 0 to 5, the worker's
    // message is row 6 and the selected one row 7. Their sequence numbers run from 40 to 47.
    const unsigned int levels[] = {vek::LOG_FATAL, vek::LOG_ERROR, vek::LOG_WARN,
                                   vek::LOG_INFO,  vek::LOG_CMD,   vek::LOG_STATE};
    unsigned int n = 40;
    for (unsigned int level : levels)
        f.log.deliver(makeMessage(
            level, QStringLiteral("a %1 message").arg(vek::logLevelToString(level).trimmed()),
            n++));
    f.log.deliver(vektest::makeWorkerMessage(vek::LOG_INFO, "logged on a worker thread", n++));
    f.log.deliver(makeMessage(vek::LOG_INFO, "the selected row", n++));
    QCoreApplication::processEvents();
    f.press(Qt::LeftButton, f.rowPoint(7));
    // Moves the pointer into the lower right corner, away from the sampled rows, so that a
    // highlight under the mouse cannot change their colours.
    QTest::mouseMove(f.view, QPoint(f.view->width() - 5, f.view->height() - 5));
    const QImage image = vektest::grabScreen(f.window, "log_window");
    EXPECT_FALSE(vektest::isBlank(image));
    EXPECT_EQ(f.window->windowTitle(), "Vek Logger");
    const QPoint origin = f.view->mapTo(f.window, QPoint());
    // Samples a row 30 px from the right edge, to keep clear of the short texts, at the height
    // rowPoint() uses: row 3 is 10 + 54 + 9 = 73 px below the origin.
    auto rowColour = [&](int row) {
        return image.pixelColor(origin.x() + f.view->width() - 30, origin.y() + 10 + row * 18 + 9);
    };
    const vek::Config_XLogWindow& look = f.window->getConfig();
    EXPECT_EQ(rowColour(0).name(), look.colors[12].name());  // FATAL
    EXPECT_EQ(rowColour(1).name(), look.colors[13].name());  // ERROR
    EXPECT_EQ(rowColour(2).name(), look.colors[16].name());  // WARN
    EXPECT_EQ(rowColour(3).name(), look.colors[14].name());  // INFO
    EXPECT_EQ(rowColour(4).name(), look.colors[17].name());  // CMD
    EXPECT_EQ(rowColour(5).name(), look.colors[21].name());  // STATE
    EXPECT_EQ(rowColour(7).name(), look.colors[vek::Config_XLogWindow::SLOT_SELECTED].name());
    // The marker sits at the left edge of row 6, the message from the worker thread: y = 10 + 108
    // + 9 = 127 below the origin.
    EXPECT_EQ(image.pixelColor(origin.x() + 10 + 9, origin.y() + 10 + 6 * 18 + 9).name(),
              look.colors[vek::Config_XLogWindow::SLOT_MARKER].name());

    QTest::mouseClick(f.content()->buttonOptions, Qt::LeftButton);
    const QImage options = vektest::grabScreen(f.window, "log_window_options");
    EXPECT_TRUE(f.window->getOptionsPanel()->isVisible());
    EXPECT_NE(options, image);
    for (vek::XCheckBox* box : f.content()->levelBoxes) {
        ASSERT_TRUE(box->isVisible());
        EXPECT_GE(box->width(), box->sizeHint().width())
            << box->text().toStdString();  // not clipped
    }
}

}  // namespace
