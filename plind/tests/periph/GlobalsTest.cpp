// The library's process-wide switches, counters, colours, renderers and names as a fresh
// process sees them, the one-statement members that go with them, and what reads them.
#include "ChildProcess.h"
#include "Screens.h"
#include "TestKernel.h"
#include "vek/XTimeStats.h"
#include "vek/LogMessage.h"
#include "vek/QtConversions.h"
#include "vek/XStringStream.h"
#include "vek/plind/AppenderGui.h"
#include "vek/plind/BasicGLView.h"
#include "vek/plind/BasicScrollChild.h"
#include "vek/plind/Basic_GL_View.h"
#include "vek/plind/Config_XLogWindow.h"
#include "vek/plind/DiaAbout.h"
#include "vek/plind/EditorUserDefined.h"
#include "vek/plind/HexViewColors.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/PanelQEvents.h"
#include "vek/plind/Preview.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XBrowserWindow.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XColors.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLogWindow.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XProperties.h"
#include "vek/plind/XRuler.h"
#include "vek/plind/XSerialPort.h"
#include "vek/plind/XStatsWindow.h"
#include "vek/plind/XSurfHistory.h"
#include "vek/plind/XTableWidget.h"
#include "vek/plind/XThumb.h"
#include "vek/plind/XThumbObject.h"
#include "vek/plind/XTray.h"
#include "vek/plind/helper/XPainter.h"
#include "vek/plind/lwComponents/Component.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QImage>
#include <QSvgRenderer>
#include <QTableWidgetItem>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Depends on running in a process where nothing has used these classes yet. The values are read
// into the table before the code below sets any switch.
TEST(Globals, SwitchesFlagsAndCounterStartCleared) {
    // Nothing has been shown in this process yet.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    const struct {
        const char* name;
        bool value;
    } switches[] = {
        {"XTray", vek::XTray::atomicFlagDebug.get()},
        {"LW::Component", vek::LW::Component::isDebug()},
        {"DiaAbout", vek::DiaAbout::atomicFlagCloseButton.get()},
        {"BasicGLView", vek::BasicGLView::atomicDebugFlag.get()},
        {"Basic_GL_View", vek::Basic_GL_View::atomicDebugFlag.get()},
        {"XSerialPort", vek::XSerialPort::atomicFlagDebug.get()},
        {"AbstractProperties", vek::AbstractProperties::isDebug()},
        {"AbstractProperty", vek::AbstractProperty::atomicFlagDebug.get()},
        {"XBrowserWindow", vek::XBrowserWindow::atomicFlagDebug.get()},
        {"XSurfHistory", vek::XSurfHistory::atomicFlagDebug.get()},
        {"XStatsWindow", vek::XStatsWindow::atomicFlagDebug.get()},
        {"AppenderGui", vek::AppenderGui::atomicFlagReady.get()},
    };
    for (const auto& s : switches) EXPECT_FALSE(s.value) << s.name;
    EXPECT_EQ(vek::Preview::open_counter(), 0);
    // Switches are plain atomic values: set and cleared from here.
    vek::LW::Component::setDebug(true);
    EXPECT_TRUE(vek::LW::Component::isDebug());
    vek::LW::Component::setDebug(false);
    vek::AbstractProperty::atomicFlagDebug = true;
    EXPECT_TRUE(vek::AbstractProperty::atomicFlagDebug.get());
}

TEST(Globals, ColoursAndNames) {
    EXPECT_EQ(vek::XPanel::colFlickerDebug, QColor(255, 0, 0));
    EXPECT_EQ(QString::fromLatin1(vek::XLogWindow::nameLogWindow), "log_window");
    // After a flicker a panel returns to the light background of the standard style.
    vek::XPanel panel(Qt::Vertical);
    panel.resize(80, 40);
    panel.show();
    // The panel has to be on screen before its colours are compared; the pixel read, (40, 20), is
    // the middle of the 80 x 40 panel.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.flickerBackround(vek::XPanel::colFlickerDebug, 50);
    // Read without running the event loop in between, so the flicker colour must be set inside the
    // call itself. The return to the background comes later and needs the event loop, which
    // qWaitFor keeps running.
    EXPECT_EQ(panel.grab().toImage().pixelColor(40, 20), vek::XPanel::colFlickerDebug);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return panel.grab().toImage().pixelColor(40, 20) == QColor("#efefef"); }, 10000))
        << panel.grab().toImage().pixelColor(40, 20).name().toStdString();
}

TEST(Globals, BoldLabelKeepsFamilyAndSize) {
    vek::XPanel panel(Qt::Vertical);
    QFont base(QStringLiteral("Monospace"), 15);
    // Set before the labels are created, so that they take over family and size from the panel.
    // Making a label bold must change nothing but the weight.
    panel.setFont(base);
    vek::XLabel* plain = panel.createLabel("plain", false);
    vek::XLabel* bold = panel.createLabel("bold", true);
    vek::XLabel* grow = panel.createLabelGrowable("grow", true);
    for (vek::XLabel* l : {bold, grow}) {
        // 75 is the value of QFont::Bold on the 0 to 99 weight scale of Qt 5.
        EXPECT_EQ(l->font().weight(), 75);
        // Compared with the plain label and not with the literal name, so the check does not
        // depend on which fonts are installed.
        EXPECT_EQ(l->font().family(), plain->font().family());
        EXPECT_EQ(l->font().pointSize(), 15);
    }
    EXPECT_NE(plain->font().weight(), 75);
}

// The least scroll child: a fixed extent, nothing else of its own.
class PlainChild : public vek::BasicScrollChild {
public:
    int getRows() const override { return 10; }
    int getColumns() const override { return 5; }
};

TEST(Globals, OneStatementMembers) {
    PlainChild child;
    EXPECT_EQ(child.getScrollPane(), nullptr);
    // Without a scroll pane there is no visible area to measure, and the answer is 1 rather than
    // 0.
    EXPECT_EQ(child.getLinesPerClientRect(), 1u);

    vek::XPanel panel(Qt::Vertical);
    // Builds two levels: "top" sits directly in the panel and "deep" one level down in the inner
    // panel. The second argument of hasChild decides whether the search goes below the direct
    // children, so "deep" is found just with true.
    vek::XPanel* inner = panel.createPanelVertical(false);
    inner->createLabel("x", false)->setObjectName("deep");
    panel.createLabel("y", false)->setObjectName("top");
    EXPECT_TRUE(panel.hasChild("top", false));
    EXPECT_TRUE(panel.hasChild("top", true));
    EXPECT_FALSE(panel.hasChild("deep", false));
    EXPECT_TRUE(panel.hasChild("deep", true));
    EXPECT_FALSE(panel.hasChild("none", true));

    // The user-defined editor has no limits: they reach neither its callables nor its value.
    vek::EditorUserDefined editor;
    int calls = 0;
    // Counts calls, so a limit passed on to the editor's callable would show up as a number above
    // zero.
    editor.funcSetString = [&calls](QString) { ++calls; };
    // The limits are set through the base type, as code that handles editors in general would do.
    vek::AbstractEditor& anyEditor = editor;
    anyEditor.setStringMin(QStringLiteral("1"));
    anyEditor.setStringMax(QStringLiteral("9"));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(editor.valueCurrentAsString().isEmpty());

    // Each "$" takes the next argument in order, and a QSize is written as "width,height". A null
    // format gives an empty text instead of reading through the pointer.
    EXPECT_EQ(vek::xprintF("$ $", QStringLiteral("a"), QSize(3, 4)), "a 3,4");
    EXPECT_EQ(vek::xprintF(nullptr, QStringLiteral("a"), QSize(3, 4)), "");
    // The message class fills its placeholders by the same rule, here with three arguments.
    const vek::LogMessageString message("button $ at $ of $", QStringLiteral("ok"),
                                        QStringLiteral("3,4"), QStringLiteral("panel"));
    EXPECT_EQ(message.toString(), "button ok at 3,4 of panel");
    EXPECT_EQ(vek::xprintF("<$> size $!", QStringLiteral("btn"), QSize(120, 30)),
              "<btn> size 120,30!");
}

TEST(Globals, SvgRenderersHoldNoDrawingUntilTheFirstThumbnail) {
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    // The references are taken before anything is loaded. The later checks on the same references
    // therefore show that loading fills the existing renderers and does not replace them.
    QSvgRenderer& symbol = vek::XThumb::renderer_svg_default_symbol();
    QSvgRenderer& fileSymbol = vek::XThumbObject::renderer_svg_file_symbol();
    EXPECT_FALSE(symbol.isValid());
    EXPECT_FALSE(fileSymbol.isValid());
    EXPECT_NE(&symbol, &fileSymbol);
    // Without a parent, no widget or thumbnail deletes the renderer when it is destroyed itself.
    EXPECT_EQ(symbol.parent(), nullptr);
    EXPECT_EQ(fileSymbol.parent(), nullptr);

    // The first widget and the first object load their symbols; the renderers stay the same.
    vek::XThumb thumb;
    EXPECT_TRUE(symbol.isValid());
    // The two symbols load independently: creating a widget fills its own renderer and leaves the
    // file symbol empty until the first object exists.
    EXPECT_FALSE(fileSymbol.isValid());
    // The path need not exist, since it is the symbol that is drawn and checked here.
    vek::XThumbObject object(QStringLiteral("/no/such/file.txt"), QSize(64, 64));
    EXPECT_TRUE(fileSymbol.isValid());
    EXPECT_EQ(&vek::XThumb::renderer_svg_default_symbol(), &symbol);
    EXPECT_EQ(&vek::XThumbObject::renderer_svg_file_symbol(), &fileSymbol);
    // The object draws the loaded symbol, not an empty picture.
    QImage image(64, 64, QImage::Format_ARGB32);
    // A new QImage has undefined content, so it is filled with one colour first. More than one
    // colour afterwards then proves that something was drawn.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read; a QImage should not be
        // examined while a painter is still active on it.
        vek::XPainter painter(&image);
        object.draw(painter, QRect(0, 0, 64, 64));
    }
    EXPECT_GT(vektest::colourCount(image), 1);
}

// The colour of a panel's free area as the user sees it.
QColor shownColour(QWidget* widget, const QPoint& at) {
    return widget->grab().toImage().pixelColor(at);
}

TEST(Globals, PanelBackgroundsAndTheirUsersInTheStandardStyle) {
    EXPECT_EQ(vek::colorPanelBackgroundDark, QColor(45, 51, 57));
    // The text form is checked as well because the style sheets further down contain it: 45, 51,
    // 57 is 2d, 33, 39 in hexadecimal.
    EXPECT_EQ(vek::colorPanelBackgroundDark.name(), "#2d3339");
    EXPECT_EQ(vek::colorPanelBackgroundLight, QColor(239, 239, 239));
    EXPECT_EQ(vek::colorPanelBackgroundLight.name(), "#efefef");
    // The light colours expected below hold for the standard style alone, so the run stops here if
    // the dark one is active.
    ASSERT_FALSE(vek::KernelGUI::isVekStyleDark());

    // The dark hex colours frame offsets and text in the dark panel colour.
    const vek::HexViewColors hex = vek::HexViewColors::dark();
    EXPECT_EQ(hex.offsetBackground, vek::colorPanelBackgroundDark);
    EXPECT_EQ(hex.asciiBackground, vek::colorPanelBackgroundDark);
    // The log window's dark palette: message rows and the view.
    vek::Config_XLogWindow log;
    // Called directly because the standard style is active; the colours are filled without
    // switching the whole program to dark.
    log.setup_colors_dark();
    for (int slot : {14, 15, 16, 20, 21, 22, int(vek::Config_XLogWindow::SLOT_VIEW)})
        EXPECT_EQ(log.colors[slot], vek::colorPanelBackgroundDark) << slot;

    // The line ruler without rows shows its light background.
    vek::XRuler ruler;
    ruler.resize(60, 120);
    ruler.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ruler));
    // The viewport is grabbed, not the ruler itself, because a scroll area paints its content
    // there. The point is the middle of the 60 x 120 ruler.
    EXPECT_EQ(shownColour(ruler.viewport(), QPoint(30, 60)), vek::colorPanelBackgroundLight);

    // A row of the event-debugging panel: light gray under the pointer, back to light after.
    // The rule names the exact toolkit class, so it is read from the row's style sheet.
    vek::PE row;
    row.setup(2, QStringLiteral("MouseButtonPress"));
    QEvent enter(QEvent::Enter);
    // sendEvent returns after the event has been handled, so the style sheet can be read at once
    // and no real pointer has to move.
    QCoreApplication::sendEvent(&row, &enter);
    EXPECT_EQ(row.styleSheet(), ".QFrame{background-color:#c0c0c0;}");
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&row, &leave);
    EXPECT_EQ(row.styleSheet(), ".QFrame{background-color:#efefef;}");

    // A panel's flicker ends on the light panel colour.
    vek::XPanel panel(Qt::Vertical);
    // This panel is not shown, so its style sheet is compared instead of pixels. The first
    // comparison runs before the event loop does; the second keeps it running until the 20 ms have
    // passed.
    panel.flickerBackround(vek::XPanel::colFlickerDebug, 20);
    EXPECT_EQ(panel.styleSheet(), ".QFrame{background-color:#ff0000;}");
    QTRY_COMPARE_WITH_TIMEOUT(panel.styleSheet(), QString(".QFrame{background-color:#efefef;}"),
                              2000);
}

// A panel in the dark style returns to the dark panel colour after a flicker.
VEK_TEST_CHILD_NOAPP(panelReturnDark) {
    // Has to be set before setupVekStyle() runs, since the style is chosen there.
    qputenv("VEKSTYLE", "dark");
    vektest::ProgramArgs args({"plind_periph_tests"});
    vek::KernelGUI kernel(args.argc, args.pointers.data(), nullptr, false);
    vek::Vekron root;
    root.setName(vek::Vekron::strConfigName);
    // The kernel gets its settings node before the style is set up, so that setup has a node to
    // work with.
    kernel.setNodeApp(root.createNode("App", ""));
    kernel.setupVekStyle();
    if (!vek::KernelGUI::isVekStyleDark()) return 2;
    // Failures are stored and not returned at once, so the panel and the palette are destroyed and
    // the style sheet is cleared on the way out in these cases too.
    int result = 0;
    {
        vek::XPanel panel(Qt::Vertical);
        panel.flickerBackround(vek::XPanel::colFlickerDebug, 20);
        // Waits for red to disappear and compares the final colour afterwards. A return to the
        // wrong colour is thus reported as 4 at once, not as a timeout with 3.
        if (!QTest::qWaitFor([&panel] { return !panel.styleSheet().contains("#ff0000"); }, 2000))
            result = 3;
        else if (panel.styleSheet() != ".QFrame{background-color:#2d3339;}")
            result = 4;
        // The log window's palette follows the style it is built in.
        vek::Config_XLogWindow log;
        if (log.colors[vek::Config_XLogWindow::SLOT_VIEW] != vek::colorPanelBackgroundDark)
            result = 5;
    }
    // Takes the style sheet off while the kernel still exists, after the widgets of the inner
    // block are gone.
    kernel.setStyleSheet(QString());
    return result;
}

// The style applies to the whole process, so the dark one is tried in a child and the tests here
// keep the standard style. The child's output is shown if it fails.
TEST(Globals, PanelReturnsToTheDarkBackgroundInTheDarkStyle) {
    const vektest::ChildResult r = vektest::runChild("panelReturnDark");
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
}

// Searches all levels below the window for an exact text match and returns the first hit, or null
// if there is none. The button still belongs to the window, so the pointer is good as long as the
// window lives.
QAbstractButton* buttonWithText(QWidget* window, const QString& text) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Both texts must match in the same row. An empty delta accepts whatever the column shows, but the
// cell must still exist: item() returns null for a cell that was not filled, and such a row is
// skipped.
bool tableHasRow(vek::XStatsWindow* w, const QString& message, const QString& delta) {
    for (int r = 0; r < w->table->rowCount(); ++r) {
        const QTableWidgetItem* m = w->table->item(r, vek::XStatsWindow::COLUMN::MESSAGE);
        const QTableWidgetItem* d = w->table->item(r, vek::XStatsWindow::COLUMN::DELTA);
        if (m != nullptr && d != nullptr && m->text() == message &&
            (delta.isEmpty() || d->text() == delta))
            return true;
    }
    return false;
}

TEST(Globals, StatsWindowTestButtonsOnlyWhileTheSwitchIsSet) {
    vek::XTimeStats::getInstance()->clear();
    vek::Vekron root;
    vek::XNode* tools = root.createNode("XTools", "");
    // Runs without the buttons first and then with them, each time on a new window.
    for (bool on : {false, true}) {
        vek::XStatsWindow::atomicFlagDebug = on;
        auto* w = new vek::XStatsWindow();
        // The buttons depend on the switch as it stands up to this point. Flipping it afterwards
        // shows that the window does not look at it again.
        w->setup(tools);
        EXPECT_EQ(buttonWithText(w, "task") != nullptr, on);
        EXPECT_EQ(buttonWithText(w, "threaded/task") != nullptr, on);
        // Setting the switch later changes no window already set up.
        vek::XStatsWindow::atomicFlagDebug = !on;
        EXPECT_EQ(buttonWithText(w, "task") != nullptr, on);
        delete w;
    }
    vek::XStatsWindow::atomicFlagDebug = false;
}

TEST(Globals, StatsWindowTestButtonsAddSlotsInTheGuiThreadAndOnThePool) {
    // The statistics are shared by the process. They must start empty, because the exact counts of
    // 1 and 5 records below include whatever is already there.
    vek::XTimeStats::getInstance()->clear();
    vek::Vekron root;
    vek::XNode* tools = root.createNode("XTools", "");
    vek::XStatsWindow::atomicFlagDebug = true;
    vek::XStatsWindow w;
    w.setup(tools);
    // Cleared as soon as setup is done: the buttons exist by now, and an early return from a
    // failed ASSERT leaves no switch set for other tests.
    vek::XStatsWindow::atomicFlagDebug = false;
    // The window is a local variable, so Qt must not delete it on close; it would be destroyed a
    // second time at the end of the scope.
    w.setDeleteOnClose(false);
    w.resize(960, 400);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QAbstractButton* task = buttonWithText(&w, "task");
    QAbstractButton* threaded = buttonWithText(&w, "threaded/task");
    ASSERT_NE(task, nullptr);
    ASSERT_NE(threaded, nullptr);
    for (QAbstractButton* b : {task, threaded}) EXPECT_EQ(b->font().pointSize(), 8);

    const QImage shot = vektest::grabScreen(&w, "stats_window_test_buttons");
    for (QAbstractButton* b : {task, threaded}) {
        // Most of the button's face is yellow around its small text.
        const QRect area(b->mapTo(&w, QPoint(0, 0)), b->size());
        int yellow = 0;
        // Runs up to and including bottom() and right(), since for a QRect these are the last row
        // and column inside it.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Yellow is taken as strong red and green with little blue, which leaves room for
                // shading and smoothed text edges.
                if (c.red() > 200 && c.green() > 200 && c.blue() < 120) ++yellow;
            }
        // Doubling the count asks for more than half of the area without a division: a 60 x 20
        // button has 1200 pixels and needs at least 601 yellow ones.
        EXPECT_GT(yellow * 2, area.width() * area.height()) << b->text().toStdString();
    }

    // "task" runs in the GUI thread for 200 ms before the click returns.
    QTest::mouseClick(task, Qt::LeftButton);
    std::vector<vek::XTimeSlot_Impl> records =
        vek::XTimeStats::getInstance()->getSortedSlotsCopy(vek::XTimeStats::SORT::NUMBER, true);
    // The record is complete right after the click, which shows that the work ran inside the click
    // handler.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].messageBegin(), "littleCalc");
    EXPECT_EQ(records[0].getSlotType(), vek::XTimeSlot_Impl::SLOT::CALC);
    EXPECT_FALSE(records[0].isStartedButNotStopped());
    // Deltas are in microseconds, so 200000 stands for the 200 ms. It is a lower bound because a
    // busy machine can take longer.
    EXPECT_GE(records[0].delta(), 200000u);
    // Kept to show later that the pool tasks ran in other threads.
    const auto guiThread = records[0].getThreadID();

    // "threaded/task" returns at once; the longest pool task shows as running meanwhile.
    QTest::mouseClick(threaded, Qt::LeftButton);
    const auto showsRunning = [&w]() {
        // The table shows the state of the last refresh, so it is renewed at each poll before the
        // row is looked up.
        w.refresh();
        return tableHasRow(&w, QStringLiteral("Write Big File"), QStringLiteral("RUNNING"));
    };
    // The task takes at least 2.5 seconds, so the 2 second wait ends while it should still be
    // running.
    QTRY_VERIFY_WITH_TIMEOUT(showsRunning(), 2000);
    const auto allDone = []() {
        const auto all =
            vek::XTimeStats::getInstance()->getSortedSlotsCopy(vek::XTimeStats::SORT::NUMBER, true);
        // Five are the "littleCalc" record plus four pool tasks. The count comes first: if a task
        // had not started yet, the slots present could all be finished and the wait would end too
        // early.
        if (all.size() != 5u) return false;
        for (const auto& slot : all)
            if (slot.isStartedButNotStopped()) return false;
        return true;
    };
    // Far more than the longest task's 2.5 seconds, to allow for a loaded machine or a pool with
    // few threads.
    QTRY_VERIFY_WITH_TIMEOUT(allDone(), 15000);
    records =
        vek::XTimeStats::getInstance()->getSortedSlotsCopy(vek::XTimeStats::SORT::NUMBER, true);
    // The expected type and the shortest duration of each pool task in microseconds, from 12 ms
    // for "Rendering" to 2.5 s for "Write Big File".
    const struct {
        const char* message;
        vek::XTimeSlot_Impl::SLOT::SLOT_TYPE type;
        std::uint64_t micros;
    } pool[] = {{"MemgCalc", vek::XTimeSlot_Impl::SLOT::CALC, 1200000},
                {"BMP => JPG", vek::XTimeSlot_Impl::SLOT::CONVERT, 200000},
                {"Rendering", vek::XTimeSlot_Impl::SLOT::OPENGL, 12000},
                {"Write Big File", vek::XTimeSlot_Impl::SLOT::WRITE, 2500000}};
    for (const auto& p : pool) {
        // Looked up by message, because the order in which pool threads start their slots is not
        // fixed.
        const auto it = std::find_if(records.begin(), records.end(), [&p](const auto& slot) {
            return slot.messageBegin() == QLatin1String(p.message);
        });
        // Has to stop the test, since the checks after it read through the iterator.
        ASSERT_NE(it, records.end()) << p.message;
        EXPECT_EQ(it->getSlotType(), p.type) << p.message;
        EXPECT_GE(it->delta(), p.micros) << p.message;
        EXPECT_NE(it->getThreadID(), guiThread) << p.message;
    }
    w.refresh();
    // The finished row is still listed. The empty text accepts any delta, and the next check makes
    // sure that it is no longer "RUNNING".
    EXPECT_TRUE(tableHasRow(&w, QStringLiteral("Write Big File"), QString()));
    EXPECT_FALSE(tableHasRow(&w, QStringLiteral("Write Big File"), QStringLiteral("RUNNING")));
    // Leaves the shared statistics empty for whatever runs next in this process.
    vek::XTimeStats::getInstance()->clear();
}

}  // namespace
