// Screen, mouse, modifier, GUI-thread and layout helpers on the test application.
#include "vek/plind/XTools.h"

#include "vek/plind/XPanel.h"

#include "vek/Environment.h"
#include "vek/LogLevel.h"

#include "CaptureAppender.h"
#include "EventLoop.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using vek::XTools;

namespace {

// Remembers where and how it was pressed and released.
class Target : public QWidget {
public:
    // The size fixes the centre used below: for 100 x 60, QRect::center() gives (49, 29).
    Target() { resize(100, 60); }
    // (-1, -1) stands for no press yet, since (0, 0) is a position the tests expect.
    QPoint pressedAt{-1, -1};
    QPoint releasedAt{-1, -1};
    // Takes buttons(), the buttons held down during the event, not button(), the one that caused
    // it.
    Qt::MouseButtons heldAtPress;
    int updates = 0;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        pressedAt = e->pos();
        heldAtPress = e->buttons();
    }
    void mouseReleaseEvent(QMouseEvent* e) override { releasedAt = e->pos(); }
    void paintEvent(QPaintEvent*) override { ++updates; }
};

}  // namespace

TEST(ScreenInput, RectanglesAreKeptOnTheScreen) {
    const QRect screen = XTools::screenRect();
    // The limits are those of the whole virtual desktop, not of the primary screen alone.
    ASSERT_EQ(screen, QGuiApplication::primaryScreen()->virtualGeometry());
    ASSERT_GT(screen.width(), 200);

    const QRect inside(screen.x() + 10, screen.y() + 10, 100, 100);
    EXPECT_EQ(XTools::adapt_to_screen_limits(inside), inside);
    const QRect edges = screen;  // touching every edge still fits
    EXPECT_EQ(XTools::adapt_to_screen_limits(edges), screen);
    // Reaches 49 pixels past the right edge. It is not pushed back just far enough: it moves to
    // the screen's top left corner, also vertically, and keeps its size.
    const QRect halfOff(screen.right() - 50, screen.y() + 20, 100, 80);
    EXPECT_EQ(XTools::adapt_to_screen_limits(halfOff), QRect(screen.topLeft(), QSize(100, 80)));
    // One pixel too wide is enough to get the screen's rectangle back, with the small height of 10
    // given up as well.
    const QRect tooBig(0, 0, screen.width() + 1, 10);
    EXPECT_EQ(XTools::adapt_to_screen_limits(tooBig), screen);
}

TEST(ScreenInput, SyntheticPressesHitTheCentreAndClicksTheCorner) {
    Target target;
    target.show();
    // For sendMousePress the point (0, 0) means no position given, and the press goes to the
    // centre. Any code that wants the corner has to use simulateMouseClickLeft, which takes (0, 0)
    // literally.
    XTools::sendMousePress(&target, QPoint(0, 0), Qt::RightButton);
    EXPECT_EQ(target.pressedAt, target.rect().center());
    // The event names no held button, although the right one was passed.
    EXPECT_EQ(target.heldAtPress, Qt::NoButton);
    XTools::sendMouseRelease(&target, QPoint(7, 8), Qt::RightButton);
    EXPECT_EQ(target.releasedAt, QPoint(7, 8));

    XTools::simulateMouseClickLeft(&target, QPoint(0, 0));
    // Read right after the call without running the event loop, so press and release must be
    // delivered before it returns.
    EXPECT_EQ(target.pressedAt, QPoint(0, 0));
    EXPECT_EQ(target.heldAtPress, Qt::LeftButton);
    EXPECT_EQ(target.releasedAt, QPoint(0, 0));

    const QRect global = XTools::rect_widget_global(&target);
    EXPECT_EQ(global.topLeft(), target.mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(global.size(), target.size());
    // Moves the cursor over the widget first, as the check below depends on where the cursor is.
    XTools::sendMouseMove(&target, QPoint(0, 0));
    EXPECT_TRUE(XTools::is_cursor_inside_widget(&target));
    target.hide();
    // A hidden widget has no place on the screen: its rectangle is empty and the cursor is not
    // inside it, though it has not moved.
    EXPECT_EQ(XTools::rect_widget_global(&target), QRect());
    EXPECT_FALSE(XTools::is_cursor_inside_widget(&target));
}

TEST(ScreenInput, ModifiersAsRecordedByTheKernel) {
    const unsigned shiftAlt = unsigned(Qt::ShiftModifier | Qt::AltModifier);
    const struct {
        unsigned held;
        QString text;
    } cases[] = {
        {shiftAlt, "SHIFT | ALT"},
        {0, ""},
        {unsigned(Qt::ControlModifier), "CONTROL"},
        {unsigned(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier),
         "SHIFT | CONTROL | ALT | META"},
    };
    // The names come in the fixed order SHIFT, CONTROL, ALT, META, joined by " | "; no modifier
    // gives an empty text.
    for (const auto& c : cases) {
        XTools::set_modifier(c.held);
        EXPECT_EQ(XTools::modifiers_as_string(), c.text) << c.held;
    }
    XTools::set_modifier(unsigned(Qt::ShiftModifier | Qt::ControlModifier));
    // is_modifier compares the whole recorded set, so Shift alone does not match Shift with
    // Control. is_modifier_shift and its siblings ask for one key, whatever else is held.
    EXPECT_FALSE(XTools::is_modifier(unsigned(Qt::ShiftModifier)));
    EXPECT_TRUE(XTools::is_modifier(unsigned(Qt::ShiftModifier | Qt::ControlModifier)));
    EXPECT_TRUE(XTools::is_modifier_shift());
    EXPECT_TRUE(XTools::is_modifier_control());
    EXPECT_FALSE(XTools::is_modifier_alt());
    EXPECT_FALSE(XTools::is_modifier_meta());

    EXPECT_TRUE(XTools::isValidKeySequence(QKeySequence("Ctrl+Shift+D")));
    EXPECT_FALSE(XTools::isValidKeySequence(QKeySequence()));
}

TEST(ScreenInput, RunStateModeFromTheEnvironment) {
    // Only "1" and "2" select another mode. A number out of range, a negative one, plain text and
    // an empty value all fall back to showing the state in case of error.
    const struct {
        const char* value;
        vek::VEK_SHOW_VEKSTATE mode;
    } cases[] = {{"7", vek::VEK_SHOW_VEKSTATE_IN_CASE_OF_ERROR},
                 {"text", vek::VEK_SHOW_VEKSTATE_IN_CASE_OF_ERROR},
                 {"-1", vek::VEK_SHOW_VEKSTATE_IN_CASE_OF_ERROR},
                 {"", vek::VEK_SHOW_VEKSTATE_IN_CASE_OF_ERROR},
                 {"1", vek::VEK_SHOW_VEKSTATE_ALWAYS},
                 {"2", vek::VEK_SHOW_VEKSTATE_NEVER}};
    for (const auto& c : cases) {
        qputenv("vekShowState", c.value);
        EXPECT_EQ(XTools::getVekShowState(), c.mode) << c.value;
    }
    qunsetenv("vekShowState");
    // An unset variable gives the same fallback as an unreadable value.
    EXPECT_TRUE(XTools::isShowVekStateInCaseOfError());
    XTools::hideVekShowState();
    // The mode is kept in the process's environment, so hiding writes the variable and the getter
    // reads it back.
    EXPECT_EQ(qgetenv("vekShowState"), "2");
    EXPECT_EQ(XTools::getVekShowState(), vek::VEK_SHOW_VEKSTATE_NEVER);
    EXPECT_TRUE(XTools::isShowVekStateNever());
    XTools::setVekShowState(vek::VEK_SHOW_VEKSTATE_ALWAYS);
    EXPECT_TRUE(XTools::isShowVekStateAlways());
}

TEST(ScreenInput, WidgetReplaceFindsNestedWidgetsAndRefusesStrangers) {
    vektest::CaptureLogger log;
    QWidget window;
    auto* outer = new QVBoxLayout(&window);
    auto* top = new QLabel("top");
    outer->addWidget(top);
    auto* inner = new QHBoxLayout;
    outer->addLayout(inner);
    auto* nested = new QLabel("nested");
    inner->addWidget(nested);
    window.show();

    // Found at the top level: the new widget takes the place, the old one is detached.
    QPointer<QLabel> fresh = new QLabel("fresh");
    EXPECT_TRUE(XTools::widgetReplace(outer, top, fresh));
    EXPECT_EQ(outer->itemAt(0)->widget(), fresh.data());
    EXPECT_EQ(top->parent(), nullptr);
    EXPECT_FALSE(top->isVisible());
    // The replaced widget is left without a parent, so nothing else deletes it and the caller has
    // to.
    delete top;

    // Found in a nested layout.
    auto* deeper = new QLabel("deeper");
    // The call gets the outer layout although the label sits in the inner one: the search goes
    // down into nested layouts.
    EXPECT_TRUE(XTools::widgetReplace(outer, nested, deeper));
    EXPECT_EQ(inner->itemAt(0)->widget(), deeper);
    EXPECT_EQ(nested->parent(), nullptr);
    delete nested;

    // Not in the layout: refused, and the stranger stays where it was.
    QWidget elsewhere;
    auto* stranger = new QLabel("stranger", &elsewhere);
    // On the stack, because a refused replacement is not taken into the layout and stays with its
    // caller.
    QLabel unused("unused");
    EXPECT_FALSE(XTools::widgetReplace(outer, stranger, &unused));
    EXPECT_EQ(stranger->parent(), &elsewhere);
    log.flush();
    EXPECT_EQ(log->count("XTools::::widgetReplace, NOT replaced !"), 1);
    EXPECT_EQ(log->count("XTools::::widgetReplace, replaced !"), 2);

    // The vector already holds one widget to show that found ones are appended: fresh lands at
    // index 1, behind elsewhere.
    std::vector<QWidget*> widgets{&elsewhere};
    EXPECT_EQ(XTools::widgetsFromLayout(outer, widgets), 2);  // the inner layout has no widget
    EXPECT_EQ(widgets[1], fresh.data());
}

TEST(ScreenInput, WidgetReplaceInsideAPanel) {
    // Panels nest panels: the replacement is found in the inner panel's layout.
    vek::XPanel outer(true);
    auto* inner = new vek::XPanel(false);
    outer.layout()->addWidget(new QLabel("first"));
    outer.layout()->addWidget(inner);
    auto* left = new QLabel("left");
    inner->layout()->addWidget(left);
    inner->layout()->addWidget(new QLabel("right"));
    outer.show();

    auto* replacement = new QLabel("replacement");
    EXPECT_TRUE(XTools::widgetReplace(inner->layout(), left, replacement));
    EXPECT_EQ(inner->widgetAt(0), replacement);
    // The replacement takes over the old label's slot, so the count stays at 2.
    EXPECT_EQ(inner->countChildren(), 2);
    EXPECT_EQ(left->parentWidget(), nullptr);
    delete left;
    // The outer panel's layout does not hold the inner panel's widgets.
    QLabel other("other");
    // The inner panel is a widget in the outer layout, not a nested layout, and the search does
    // not enter a widget's own layout. The panel's own layout has to be passed, as above.
    EXPECT_FALSE(XTools::widgetReplace(outer.layout(), replacement, &other));
    EXPECT_EQ(inner->widgetAt(0), replacement);
}

TEST(ScreenInput, WorkHandedOverRunsInTheGuiThread) {
    std::atomic<bool> ran{false};
    QThread* ranIn = nullptr;
    std::thread worker([&] {
        XTools::run_in_gui_thread(
            [&] {
                // Stored before ran is set, so whoever sees ran as true also sees the thread.
                ranIn = QThread::currentThread();
                ran = true;
            },
            0);
    });
    // The GUI thread is blocked here and handles no events, so run_in_gui_thread must return
    // without waiting for the work; otherwise the join would not end.
    worker.join();
    ASSERT_TRUE(vektest::processUntil([&] { return ran.load(); }));
    EXPECT_EQ(ranIn, qApp->thread());

    // A delayed repaint of a widget deleted meanwhile touches nothing (ASan watches).
    auto* gone = new Target;
    gone->show();
    XTools::run_update_in_gui_thread(gone, 20);
    // Deleted before the delay is over, so the request comes due during the event processing
    // below, when its widget no longer exists.
    delete gone;
    Target kept;
    kept.show();
    // Waits for the first paint caused by show(), so that it is not mistaken for the requested
    // repaint.
    vektest::processUntil([&] { return kept.updates > 0; });
    const int before = kept.updates;
    XTools::run_update_in_gui_thread(&kept, 20);
    EXPECT_TRUE(vektest::processUntil([&] { return kept.updates > before; }));
}

TEST(ScreenInput, DebugSwitchIsLogged) {
    vektest::CaptureLogger log;
    XTools::setDebug(true);
    EXPECT_TRUE(XTools::isDebug());
    XTools::setDebug(false);
    EXPECT_FALSE(XTools::isDebug());
    XTools::setGuiHint(1);
    EXPECT_EQ(XTools::guiHint(), 1u);
    // Called after the hint is set to 1; this single call accounts for both "syncEvents (windows)"
    // lines counted below.
    XTools::syncEvents();
    log.flush();
    EXPECT_EQ(log->count("XTools::set_debug, true"), 1);
    EXPECT_EQ(log->count("XTools::set_debug, false"), 1);
    EXPECT_EQ(log->count("syncEvents (windows)"), 2);
}
