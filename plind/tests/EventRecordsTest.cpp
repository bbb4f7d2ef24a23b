// Event records (keys, resize, enter/leave, mouse, wheel, touch), the drag tracker and the
// per-button mouse listener.
#include "CaptureAppender.h"
#include "QtPrint.h"
#include "ChildProcess.h"
#include "vek/LineSegment2.h"
#include "vek/Vector2.h"
#include "vek/plind/event/XEnterEvent.h"
#include "vek/plind/event/XEventPropagation.h"
#include "vek/plind/event/XFocusChanged.h"
#include "vek/plind/event/XMouseDelta.h"
#include "vek/plind/event/XMouseEvent.h"
#include "vek/plind/event/XMouseEventListener.h"
#include "vek/plind/event/XResizeEvent.h"
#include "vek/plind/event/XTouchEvent.h"
#include "vek/plind/event/XVekKeyEvent.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace vek;

namespace {

TEST(KeyRecord, KeyTestsTable) {
    QWidget w;
    struct Row {
        const char* name;
        int key;
        // Goes into the Qt event. It can differ from what the record reports, so the expected
        // value has its own field.
        Qt::KeyboardModifiers mods;
        int mods_read;  // what the record reports
        bool ret, shiftKey, escape, space;
    };
    const Row rows[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, 0, true, false, false, false},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, Qt::KeypadModifier, false, false, false,
         false},
        // The toolkit reports the Shift key's own press without the Shift modifier.
        {"Shift pressed", Qt::Key_Shift, Qt::ShiftModifier, 0, false, true, false, false},
        {"A typed with Shift", Qt::Key_A, Qt::ShiftModifier, Qt::ShiftModifier, false, false, false,
         false},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, 0, false, false, true, false},
        {"Space with Ctrl", Qt::Key_Space, Qt::ControlModifier, Qt::ControlModifier, false, false,
         false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QKeyEvent e(QEvent::KeyPress, row.key, row.mods);
        const XVekKeyEvent record(&w, &e);
        EXPECT_EQ(record.key(), row.key);
        EXPECT_TRUE(record.isKey(row.key));
        // True for the main Return key only. The keypad Enter row has another key code and expects
        // false.
        EXPECT_EQ(record.isKeyReturn(), row.ret);
        EXPECT_EQ(record.isKeyShift(), row.shiftKey);
        // Follows the reported modifiers, so the row with the Shift key's own press expects none
        // although Shift was passed in.
        EXPECT_EQ(record.hasModifiers(), row.mods_read != 0);
        EXPECT_EQ(record.modifiers(), row.mods_read);
        EXPECT_EQ(record.isKeyEscape(), row.escape);
        EXPECT_EQ(record.isKeySpace(), row.space);
        EXPECT_FALSE(record.isControlKeyRight());  // no native scan code offscreen
        EXPECT_EQ(record.toString(), QStringLiteral("key:") + QString::number(row.key));
        EXPECT_FALSE(record.isConsumed());
        EXPECT_EQ(record.widget(), &w);
    }
    // The fourth argument is the native scan code. Qt::Key_Control is the same for both Ctrl keys,
    // so the record needs this number to recognise the right one.
    QKeyEvent rightCtrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, 105, 0, 0);
    EXPECT_TRUE(XVekKeyEvent(&w, &rightCtrl).isControlKeyRight());
    // This test accepts a record without an event and answers false, whereas isKeyReturn ends the
    // process in that case, as the next test shows.
    EXPECT_FALSE(XVekKeyEvent(&w, nullptr).isControlKeyRight());
}

// Runs in a child process, found by its name. If isKeyReturn came back, the child would exit with
// 0 or 3, so the exit code 1 expected by the parent can only mean that the process ended inside
// the call.
VEK_TEST_CHILD(keyRecordWithoutEvent) {
    QWidget w;
    return XVekKeyEvent(&w, nullptr).isKeyReturn() ? 0 : 3;
}

TEST(KeyRecord, KeyTestWithoutEventEndsTheProcess) {
    // The string must match the name of the child body above. A separate process is needed because
    // the call would otherwise take the whole test program down.
    const vektest::ChildResult r = vektest::runChild("keyRecordWithoutEvent");
    EXPECT_EQ(r.exitCode, 1) << r.all().toStdString();
    // The message has to reach the child's standard output before it exits.
    EXPECT_TRUE(r.out.contains("nullptr:event() == NULL\nplind/src/event/keyBoard/XVekKeyEvent"))
        << r.all().toStdString();
}

TEST(Records, ResizeEnterLeaveAndFocusPair) {
    QWidget w;
    // QResizeEvent takes the new size first and the old one second. The record reports the new
    // one, 640 by 480.
    QResizeEvent resize(QSize(640, 480), QSize(10, 10));
    const XResizeEvent r(&w, &resize);
    EXPECT_EQ(r.toString(), QStringLiteral("RESIZE: 640,480, "));
    EXPECT_EQ(r.getSize(), QSize(640, 480));

    QEvent leave(QEvent::Leave);
    // The third argument decides between enter and leave, not the type of the event: the same
    // Leave event with true gives "ENTER" below.
    const XEnterEvent left(&w, &leave, false);
    EXPECT_EQ(left.toString(), QStringLiteral("LEAVE"));
    EXPECT_TRUE(left.isExitedComponent());
    EXPECT_FALSE(left.isEnteredComponent());
    EXPECT_EQ(XEnterEvent(&w, &leave, true).toString(), QStringLiteral("ENTER"));

    // A listener marks a const record; a copy carries the mark.
    left.setConsumed(true);
    XEnterEvent copy = left;
    EXPECT_TRUE(copy.isConsumed());
    // The mark belongs to each record separately, so clearing it on the copy leaves the original
    // consumed.
    copy.setConsumed(false);
    EXPECT_TRUE(left.isConsumed());

    QWidget other;
    XFocusChanged change(&w, &other);
    EXPECT_EQ(change.old_widget(), &w);
    EXPECT_EQ(change.current_widget(), &other);
    // Assigning an empty record clears both widgets, so no pointer of the old pair stays behind.
    change = XFocusChanged();
    EXPECT_EQ(change.old_widget(), nullptr);
    EXPECT_EQ(change.current_widget(), nullptr);
}

// Builds a mouse event whose global position is the local one plus (100, 200), so a mix-up of the
// two would show: (3, 4) becomes (103, 204). As in Qt, button is the one that caused the event and
// held is the state after it, so a press includes its own button in held and a release does not.
QMouseEvent mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return QMouseEvent(type, QPointF(at), QPointF(at + QPoint(100, 200)), button, held, mods);
}

TEST(MouseRecord, ButtonsModifiersAndText) {
    QWidget w;
    QMouseEvent e = mouse(QEvent::MouseButtonPress, QPoint(3, 4), Qt::LeftButton, Qt::LeftButton,
                          Qt::ShiftModifier);
    const XMouseEvent r(&w, &e);
    EXPECT_EQ(r.toString(), QStringLiteral("Mouse {POS: 3,4, META ( , SHIFT )BUTTON (, LEFT)}"));
    EXPECT_EQ(r.pos(), QPoint(3, 4));
    EXPECT_EQ(r.posGlobal(), QPoint(103, 204));
    EXPECT_EQ(r.getVPos(), Vector2(3.0f, 4.0f));
    EXPECT_TRUE(r.isLeftButton(true));
    EXPECT_FALSE(r.isRightButton(false));

    // The right button held while the middle one is pressed.
    QMouseEvent both =
        mouse(QEvent::MouseButtonPress, QPoint(0, 0), Qt::MiddleButton,
              Qt::RightButton | Qt::MiddleButton, Qt::AltModifier | Qt::ControlModifier);
    const XMouseEvent b(&w, &both);
    // With true the question is which button caused the event, with false which buttons are held.
    // The middle button was pressed while the right one was down, so the right button gives false
    // for the first question and true for the second.
    EXPECT_TRUE(b.isMiddleButton(true));
    EXPECT_FALSE(b.isRightButton(true));
    EXPECT_TRUE(b.isRightButton(false));
    // The button part of the text lists the held buttons, not just the one that was pressed.
    EXPECT_EQ(b.toString(),
              QStringLiteral("Mouse {POS: 0,0, META ( , ALT, CONTROL )BUTTON (, RIGHT, MIDDLE)}"));

    QMouseEvent meta =
        mouse(QEvent::MouseMove, QPoint(1, 1), Qt::NoButton, Qt::BackButton, Qt::MetaModifier);
    const XMouseEvent m(&w, &meta);
    // The Meta modifier is reported by hasModifiers and modifiers, but isAnyMetaKey does not count
    // it. The text leaves it out as well, and with no counted button either, both the META and the
    // BUTTON part are missing.
    EXPECT_FALSE(m.isAnyMetaKey());
    EXPECT_TRUE(m.hasModifiers());
    EXPECT_EQ(m.modifiers(), int(Qt::MetaModifier));
    EXPECT_FALSE(m.isAnyButton());  // only left, right and middle count
    EXPECT_EQ(m.toString(), QStringLiteral("Mouse {POS: 1,1, }"));
}

TEST(WheelRecord, DeltaDirectionAndText) {
    QWidget w;
    struct Row {
        QPoint angle;
        int delta;
        bool positive;
    };
    // Angles are in Qt's unit of an eighth of a degree, 120 for a usual wheel notch. The vertical
    // part gives the delta. In the sideways row it is 0 and the horizontal part, -120, is used
    // instead.
    const Row rows[] = {{QPoint(0, 120), 120, true},
                        {QPoint(0, -240), -240, false},
                        {QPoint(-120, 0), -120, false},  // sideways wheel
                        {QPoint(0, 0), 0, true}};        // no turn counts as forward
    for (const Row& row : rows) {
        // The third argument is the pixel delta, left empty here, so the result can come only from
        // the angle.
        QWheelEvent e(QPointF(5, 6), QPointF(5, 6), QPoint(), row.angle, Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
        const XWheelEvent r(&w, &e);
        EXPECT_EQ(r.delta(), row.delta);
        EXPECT_EQ(r.isPositive(), row.positive);
        // Exactly the opposite of isPositive, so a delta of 0 is not negative.
        EXPECT_EQ(r.isNegative(), !row.positive);
        EXPECT_EQ(r.pos(), QPoint(5, 6));
        EXPECT_EQ(r.toString(),
                  QStringLiteral("DELTA: %1, POS: 5,6, META ( , CONTROL )").arg(row.delta));
    }
}

TEST(TouchRecord, StatesPointsAndText) {
    QWidget w;
    QTouchEvent::TouchPoint p(7);
    // The fractions are chosen to show that the text cuts coordinates and does not round them:
    // 10.7 prints as 10 and 4.9 as 4.
    p.setPos(QPointF(10.7, 20.2));
    p.setLastPos(QPointF(4.9, 5.1));
    p.setState(Qt::TouchPointMoved);
    QTouchEvent::TouchPoint q(8);
    q.setPos(QPointF(1, 2));
    q.setLastPos(QPointF(1, 2));
    q.setState(Qt::TouchPointStationary);
    // The event carries the combined states of its points, here moved and stationary. The record
    // answers from them, so "moved" is true although one point rests.
    QTouchEvent update(QEvent::TouchUpdate, nullptr, Qt::ShiftModifier,
                       Qt::TouchPointMoved | Qt::TouchPointStationary, {p, q});
    const XTouchEvent r(&w, &update);
    EXPECT_TRUE(r.is_Update());
    EXPECT_FALSE(r.is_Begin());
    EXPECT_TRUE(r.isTouchPointMoved());
    EXPECT_FALSE(r.isTouchPointPressed());
    EXPECT_EQ(r.touchPoints().size(), 2);
    EXPECT_TRUE(r.isShift());
    // Each point prints as its id, then its last position, then its present one: <7> went from
    // (4,5) to (10,20).
    EXPECT_EQ(
        r.toString(),
        QStringLiteral(
            "META { SHIFT }UPDATE: Stationary |Moved TP[2] {<7>(4,5, 10,20),<8>(1,2, 1,2),}"));

    // With no points the list is empty but still printed, and without modifiers the META part
    // disappears.
    QTouchEvent end(QEvent::TouchEnd, nullptr, Qt::NoModifier, Qt::TouchPointReleased, {});
    EXPECT_EQ(XTouchEvent(&w, &end).toString(), QStringLiteral("END: Released TP[0] {}"));
}

TEST(MouseDelta, StepsFromAReset) {
    XMouseDelta d;
    // Gives the tracker a point first, so that the reset has something to clear.
    d.fromPoint(QPoint(1, 1), XMouseDelta::DELTA_XY);
    d.reset();
    EXPECT_FALSE(d.started);
    // The first point after a reset only sets the start. There is no step yet, so the tracker has
    // no data and its line segment is undefined.
    d.fromPoint(QPoint(5, 5), XMouseDelta::DELTA_XY);
    EXPECT_FALSE(d.hasData());
    EXPECT_FALSE(d.getLineSegment().isDefined());
    d.fromPoint(QPoint(8, 9), XMouseDelta::DELTA_XY);
    // From (5,5) to (8,9) is 3 and 4. The previous point is still the start, so the total offsets
    // and the last step are equal.
    EXPECT_EQ(d.dx, 3);
    EXPECT_EQ(d.dy, 4);
    EXPECT_EQ(d.dxLast, 3);
    EXPECT_EQ(d.dyLast, 4);
    EXPECT_EQ(d.getPointLast(), Vector2(5.0f, 5.0f));
    EXPECT_TRUE(d.hasDragData());
    const LineSegment2 seg = d.getLineSegment();
    EXPECT_TRUE(seg.isDefined());
    EXPECT_EQ(seg.getPoint1(), Vector2(5.0f, 5.0f));
    EXPECT_EQ(seg.getPoint2(), Vector2(8.0f, 9.0f));
    EXPECT_EQ(
        d.toString(),
        QStringLiteral("XMouseDelta, ptStart (5,5), pt (8,9) dx:3, dy:4, dxLast:3, dyLast:4"));

    // Only x: the point moves, y keeps its offsets.
    d.fromPoint(QPoint(10, 20), XMouseDelta::DELTA_X);
    EXPECT_EQ(d.pt, QPoint(10, 20));
    // The total is counted from the start, 10 - 5 = 5, and the last step from the previous point,
    // 10 - 8 = 2. In y both offsets stay 4 although the point itself has moved from 9 to 20.
    EXPECT_EQ(d.dx, 5);
    EXPECT_EQ(d.dxLast, 2);
    EXPECT_EQ(d.dy, 4);
    EXPECT_EQ(d.dyLast, 4);
    EXPECT_TRUE(d.hasDataX());
    // Made of the offsets dx and dy and not of the points, so y is 4 and not 15.
    EXPECT_EQ(d.pointDelta(), QPoint(5, 4));
}

// Records every callback by name.
struct RecordingListener : XMouseEventListener {
    // Holds the names in call order, so a test checks the sequence and also that nothing else was
    // called. The callbacks only record; the remembered button is kept by the base class around
    // them, so overriding them does not disturb it.
    std::vector<QString> calls;
    void mousePressLeft(const XMouseEvent&) override { calls.push_back("pressLeft"); }
    void mousePressRight(const XMouseEvent&) override { calls.push_back("pressRight"); }
    void mousePressMiddle(const XMouseEvent&) override { calls.push_back("pressMiddle"); }
    void mouseReleaseLeft(const XMouseEvent&) override { calls.push_back("releaseLeft"); }
    void mouseReleaseRight(const XMouseEvent&) override { calls.push_back("releaseRight"); }
    void mouseReleaseMiddle(const XMouseEvent&) override { calls.push_back("releaseMiddle"); }
    void mouseMove(const XMouseEvent&) override { calls.push_back("move"); }
    void mouseDragLeft(const XMouseEvent&) override { calls.push_back("dragLeft"); }
    void mouseDragRight(const XMouseEvent&) override { calls.push_back("dragRight"); }
    void mouseDragMiddle(const XMouseEvent&) override { calls.push_back("dragMiddle"); }
    void mouseEnter(const XEnterEvent&) override { calls.push_back("enter"); }
    void mouseLeave(const XEnterEvent&) override { calls.push_back("leave"); }
    void mouseWheelForward(const XWheelEvent&) override { calls.push_back("wheelForward"); }
    void mouseWheelBackward(const XWheelEvent&) override { calls.push_back("wheelBackward"); }
    void mouseDoubleClick(const XMouseEvent&) override { calls.push_back("double"); }
};

class Target : public QWidget, public XEventPropagation<Target> {
public:
    // The widget base is listed first and is therefore already built when the propagation base
    // receives the pointer.
    Target() : XEventPropagation<Target>(this) {}
    // Listeners come first. Only if propagateEvent returns false does the event go on to the
    // normal widget handling.
    bool event(QEvent* e) override { return propagateEvent(e) || QWidget::event(e); }
};

TEST(MouseEventListener, RealClicksOnAWidgetBecomeButtonCalls) {
    Target target;
    target.resize(100, 100);
    target.show();
    // The widget must be on the screen before events are simulated, so the test stops here if it
    // is not.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    RecordingListener listener;
    addMouseEventListener(&target, &listener);

    // Press, release, double click, release: the last release finds no remembered button.
    QTest::mousePress(&target, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(&target, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QMouseEvent dclick =
        mouse(QEvent::MouseButtonDblClick, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    QApplication::sendEvent(&target, &dclick);
    QTest::mouseRelease(&target, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(listener.calls, std::vector<QString>({"pressLeft", "releaseLeft", "double"}));
    // 0 means that no button is remembered. The double click did not set one, which is why the
    // release after it made no call.
    EXPECT_EQ(listener.pressedButton, 0);

    listener.calls.clear();
    QMouseEvent move = mouse(QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    QApplication::sendEvent(&target, &move);
    // A move names no causing button. The held buttons decide: none gives a plain move, the right
    // one a right drag.
    QMouseEvent drag = mouse(QEvent::MouseMove, QPoint(6, 6), Qt::NoButton, Qt::RightButton);
    QApplication::sendEvent(&target, &drag);
    // A wheel event without any turn is passed on as forward, in line with isPositive for a delta
    // of 0.
    QWheelEvent still(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 0), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &still);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&target, &enter);
    EXPECT_EQ(listener.calls, std::vector<QString>({"move", "dragRight", "wheelForward", "enter"}));
}

TEST(MouseEventListener, SeveralHeldButtonsAndTheRememberedRelease) {
    QWidget w;
    RecordingListener listener;
    // The right button goes down while the left one is already held. The press callbacks follow
    // the held buttons, so both are called, left before right.
    QMouseEvent press = mouse(QEvent::MouseButtonPress, QPoint(), Qt::RightButton,
                              Qt::LeftButton | Qt::RightButton);
    listener.doActionMouseEvent(XMouseEvent(&w, &press));
    // The value is that of Qt::RightButton, the button whose press caused the event.
    EXPECT_EQ(listener.pressedButton, 2);
    // The toolkit reports the left button released; the remembered right one is called.
    QMouseEvent release =
        mouse(QEvent::MouseButtonRelease, QPoint(), Qt::LeftButton, Qt::RightButton);
    listener.doActionMouseEvent(XMouseEvent(&w, &release));
    // The same release a second time: the first one used up the remembered button, so this one
    // adds no call.
    listener.doActionMouseEvent(XMouseEvent(&w, &release));
    // Two held buttons give one drag call each, left before middle, and no plain move.
    QMouseEvent drag =
        mouse(QEvent::MouseMove, QPoint(), Qt::NoButton, Qt::LeftButton | Qt::MiddleButton);
    listener.doActionMouseEvent(XMouseEvent(&w, &drag));
    EXPECT_EQ(listener.calls, std::vector<QString>({"pressLeft", "pressRight", "releaseRight",
                                                    "dragLeft", "dragMiddle"}));
}

TEST(MouseEventListener, DefaultCallbacksLogOnlyUnderTheSwitch) {
    vektest::CaptureLogger log;
    QWidget w;
    XMouseEventListener plain;
    QMouseEvent press =
        mouse(QEvent::MouseButtonPress, QPoint(2, 3), Qt::LeftButton, Qt::LeftButton);
    // The switch is still off, so this press must log nothing. The count of 1 below then belongs
    // to the second, identical press.
    plain.doActionMouseEvent(XMouseEvent(&w, &press));
    XMouseEventListener::atomicDebugFlag = true;
    plain.doActionMouseEvent(XMouseEvent(&w, &press));
    QWheelEvent back(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    plain.doActionWheelEvent(XWheelEvent(&w, &back));
    // The switch is static and shared by all listeners. Left on, it would make the default
    // callbacks log in later tests too.
    XMouseEventListener::atomicDebugFlag = false;
    log.flush();
    EXPECT_EQ(
        log->count("XMouseEventListener::mousePressLeft, e:Mouse {POS: 2,3, BUTTON (, LEFT)}"), 1);
    // One backward turn logs two lines, a general one for the wheel and one from the callback for
    // its direction.
    EXPECT_EQ(log->count("XMouseEventListener::mouseWheel => ..."), 1);
    EXPECT_EQ(log->count("XMouseEventListener::mouseWheelBackward, e:DELTA: -120, POS: 1,1, "), 1);
}

}  // namespace
