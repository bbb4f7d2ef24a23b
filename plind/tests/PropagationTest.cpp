// The road of toolkit events through a widget's propagation: dispatchers, typed lists, the
// catch-all, and what reaches the toolkit's own handling. Driven by real events on a shown
// probe widget.
#include "CaptureAppender.h"
#include "QtPrint.h"
#include "ChildProcess.h"
#include "Screens.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/event/XEnterEvent.h"
#include "vek/plind/event/XEventDispatcher.h"
#include "vek/plind/event/XEventPropagation.h"
#include "vek/plind/event/XMouseEvent.h"
#include "vek/plind/event/XResizeEvent.h"
#include "vek/plind/event/XTouchEvent.h"
#include "vek/plind/event/XVekKeyEvent.h"
#include "vek/plind/helper/XPainter.h"
#include "vek/plind/lwComponents/ContentPanel.h"
#include "SameAddress.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTouchDevice>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace vek;

namespace {

// The probe's records, in a base built before the propagation: the propagation's constructor
// turns mouse tracking on, which already sends the probe an event.
struct ProbeRecords {
    // One entry for each event that went through event(), with the propagation's answer, oldest
    // first.
    std::vector<std::pair<QEvent::Type, bool>> results;
};

// A plain widget with the propagation over itself, wired as every framework widget is.
class Probe : public QWidget, public ProbeRecords, public XEventPropagation<Probe> {
public:
    // QWidget is the first base, so it is complete when the propagation receives the pointer; the
    // order of the bases has to stay that way.
    Probe() : XEventPropagation<Probe>(this) { resize(200, 100); }

    // The propagation sees each event first. A consumed event ends here, so QWidget::event() does
    // not run and the handlers below stay silent. The result is stored after the propagation
    // returns, so events it sends itself, such as the click made from a tap, are recorded before
    // the event that caused them.
    bool event(QEvent* e) override {
        const bool consumed = propagateEvent(e);
        results.push_back({e->type(), consumed});
        if (consumed) return true;
        return QWidget::event(e);
    }
    // The result the propagation gave for the last event of that type.
    bool lastResult(QEvent::Type type) const {
        for (auto it = results.rbegin(); it != results.rend(); ++it)
            if (it->first == type) return it->second;
        // Without this failure, an EXPECT_FALSE on an event that did not arrive would pass
        // unnoticed.
        ADD_FAILURE() << "no event of type " << int(type);
        return false;
    }
    using BaseXEventDispatchers::draw_lw_content_panels;

    // This counter and the next rise just for events that were not consumed, since their handlers
    // are called from QWidget::event().
    int toolkitPresses = 0;
    int toolkitKeys = 0;
    int paints = 0;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        ++toolkitPresses;
        QWidget::mousePressEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        ++toolkitKeys;
        QWidget::keyPressEvent(e);
    }
    // Turns the painter's state into a colour that a screenshot can show. The background is
    // painted white, the panels are drawn, and then a 10x10 square in the corner becomes green if
    // the painter still has no brush, or red if a panel left its own behind.
    void paintEvent(QPaintEvent*) override {
        ++paints;
        XPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        draw_lw_content_panels(painter);
        // Whatever the panels did to the painter is undone.
        painter.fillRect(QRect(0, 0, 10, 10),
                         painter.brush().style() == Qt::NoBrush ? Qt::green : Qt::red);
    }
};

// Records which lists fired, in order.
struct Journal {
    std::vector<QString> entries;
    // SetUp wires the journal before a test adds its own listeners, and lists run in the order of
    // adding. An entry is therefore written before the test's listener consumes the event, which
    // is why the expected entries carry no "consumed".
    void wire(Probe& p) {
        p.listenerMousePress += [this](const XMouseEvent& e) { add("press", e); };
        p.listenerMousePressRight += [this](const XMouseEvent& e) { add("pressRight", e); };
        p.listenerMouseRelease += [this](const XMouseEvent& e) { add("release", e); };
        p.listenerMouseDoubleClick += [this](const XMouseEvent& e) { add("double", e); };
        p.listenerMouseMove += [this](const XMouseEvent& e) { add("move", e); };
        p.listenerMouseDrag += [this](const XMouseEvent& e) { add("drag", e); };
        p.listenerKeyPress += [this](const XVekKeyEvent&) { entries.push_back("keyPress"); };
        p.listenerKeyRelease += [this](const XVekKeyEvent&) { entries.push_back("keyRelease"); };
        p.listenerFocus += [this](bool in) { entries.push_back(in ? "focusIn" : "focusOut"); };
        p.listenerEntered += [this](bool in) { entries.push_back(in ? "entered" : "left"); };
        p.listenerEnterLeave += [this](const XEnterEvent& e) { entries.push_back(e.toString()); };
        p.listenerSize += [this](const QSize& s) {
            entries.push_back(QStringLiteral("size %1x%2").arg(s.width()).arg(s.height()));
        };
        p.listenerResize += [this](const XResizeEvent& e) { entries.push_back(e.toString()); };
        p.listenerWheel += [this](const XWheelEvent& e) {
            entries.push_back("wheel " + QString::number(e.delta()));
        };
        p.listenerWheelForward += [this](bool f) { entries.push_back(f ? "forward" : "back"); };
        // Whatever is neither a begin nor an update is written down as the end.
        p.listenerTouch += [this](const XTouchEvent& e) {
            entries.push_back(e.is_Begin()    ? "touchBegin"
                              : e.is_Update() ? "touchUpdate"
                                              : "touchEnd");
        };
        p.listenerAnyEvent += [this] { entries.push_back("any"); };
    }
    // Writes the list's name and the position, such as "press 5,6". A record that arrives already
    // consumed gets " consumed" after it, so an expected entry without it also checks that the
    // record came in clean.
    void add(const char* name, const XMouseEvent& e) {
        entries.push_back(QStringLiteral("%1 %2,%3%4")
                              .arg(name)
                              .arg(e.pos().x())
                              .arg(e.pos().y())
                              .arg(e.isConsumed() ? " consumed" : ""));
    }
    // The name has to match whole or be followed by a space, so "press" counts "press 5,6" but not
    // "pressRight 7,8".
    int count(const QString& prefix) const {
        int n = 0;
        for (const QString& e : entries)
            if (e == prefix || e.startsWith(prefix + ' ')) ++n;
        return n;
    }
    // Entries other than the focus changes a press causes.
    std::vector<QString> withoutFocus() const {
        std::vector<QString> out;
        for (const QString& e : entries)
            if (e != "focusIn" && e != "focusOut") out.push_back(e);
        return out;
    }
};

// Takes events of one type and lets the others pass, counting each time it is asked, also for
// those it lets pass. With QEvent::None it takes no real event.
class CountingDispatcher : public XEventDispatcher {
public:
    explicit CountingDispatcher(QEvent::Type eats, int* deleted = nullptr)
        : eats_(eats), deleted_(deleted) {}
    // The count of deletions lives outside the object, because a test reads it after the
    // dispatcher is gone. The pointer may be null.
    ~CountingDispatcher() override {
        if (deleted_) ++*deleted_;
    }
    bool dispatchEvent(QWidget*, QEvent* e) override {
        ++asked;
        return e->type() == eats_;
    }
    int asked = 0;

private:
    QEvent::Type eats_;
    int* deleted_;
};

class PropagationTest : public ::testing::Test {
protected:
    void SetUp() override {
        probe.move(50, 50);
        probe.show();
        // Focus can be checked only in an active window, so SetUp activates the probe and waits
        // for it.
        QApplication::setActiveWindow(&probe);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&probe));
        probe.clearFocus();
        // Wired last, so that the events of showing, activating and losing the focus do not enter
        // the journal.
        journal.wire(probe);
    }
    // Sends one wheel event straight to the probe, without the event loop, so the journal can be
    // read on return. The angle goes into y, or into x for a sideways wheel; in Qt's units 120 is
    // one usual notch.
    void sendWheel(int angle, bool horizontal = false) {
        const QPoint at(20, 30);
        const QPoint delta = horizontal ? QPoint(angle, 0) : QPoint(0, angle);
        QWheelEvent wheel(QPointF(at), QPointF(probe.mapToGlobal(at)), QPoint(), delta,
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&probe, &wheel);
    }

    Probe probe;
    Journal journal;
};

TEST_F(PropagationTest, DispatcherThatTakesThePressStopsEveryListAndTheFocus) {
    int deleted = 0;
    // Both dispatchers would take the press, so the counts show which one was asked: the one added
    // first.
    auto* eatsPress = new CountingDispatcher(QEvent::MouseButtonPress, &deleted);
    auto* second = new CountingDispatcher(QEvent::MouseButtonPress, &deleted);
    probe.add_event_dispatcher(eatsPress);
    probe.add_event_dispatcher(second);
    QTest::mousePress(&probe, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    EXPECT_TRUE(probe.lastResult(QEvent::MouseButtonPress));
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_FALSE(probe.hasFocus());
    EXPECT_EQ(probe.toolkitPresses, 0);
    EXPECT_EQ(eatsPress->asked, 1);
    EXPECT_EQ(second->asked, 0);  // the first that handles it ends the walk

    // Events it does not take go on to the lists, after every dispatcher was asked.
    QTest::mouseRelease(&probe, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    // The release is the first event to reach the second dispatcher, because the press ended at
    // the first.
    EXPECT_EQ(second->asked, 1);
    EXPECT_EQ(journal.entries, std::vector<QString>({"release 5,6", "any"}));

    vektest::CaptureLogger log;
    // With true the dispatchers are deleted as well as taken off the list, so both pointers above
    // are dead from here on. The log capture starts just before, to hold this call alone.
    probe.clear_event_dispatcher(true);
    log.flush();
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(probe.get_event_dispatcher().empty());
    EXPECT_EQ(log->count("BaseXEventDispatchers::clear_event_dispatcher"), 1);
    EXPECT_EQ(log->count("XEventDispatcher::~XEventDispatcher"), 2);
}

TEST_F(PropagationTest, LeftPressWithoutListenersTakesTheFocusAndReachesTheToolkit) {
    // The fixture's probe already has the journal's listeners, so this case needs a separate one.
    Probe bare;  // no listener at all
    bare.show();
    QApplication::setActiveWindow(&bare);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bare));
    bare.clearFocus();
    QTest::mousePress(&bare, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    // Taking the focus does not count as consuming: the answer is false and the toolkit still gets
    // its press.
    EXPECT_FALSE(bare.lastResult(QEvent::MouseButtonPress));
    EXPECT_TRUE(bare.hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), &bare);
    EXPECT_EQ(bare.toolkitPresses, 1);
    EXPECT_TRUE(bare.testAttribute(Qt::WA_MouseTracking));  // set by the propagation
}

TEST_F(PropagationTest, RightPressConsumedOnTheRightListSkipsThePlainPressList) {
    // Consuming on the right-button list keeps the event from the plain press list and from the
    // toolkit. The catch-all still fires, so the journal ends in "any".
    probe.listenerMousePressRight += [](const XMouseEvent& e) { e.setConsumed(true); };
    QTest::mousePress(&probe, Qt::RightButton, Qt::NoModifier, QPoint(7, 8));
    EXPECT_TRUE(probe.lastResult(QEvent::MouseButtonPress));
    EXPECT_EQ(journal.withoutFocus(), std::vector<QString>({"pressRight 7,8", "any"}));
    EXPECT_EQ(probe.toolkitPresses, 0);
    QTest::mouseRelease(&probe, Qt::RightButton, Qt::NoModifier, QPoint(7, 8));
}

TEST_F(PropagationTest, RightPressNotConsumedFiresBothListsEachWithItsOwnRecord) {
    // What each list's record said while it was alive: the records are temporaries, so their
    // addresses say nothing once the lists have run (a compiler may reuse one slot for both).
    struct Seen {
        QPoint pos;
        // The starting values are the wrong answers on purpose, so a list that did not run fails
        // the checks below.
        bool right = false;
        bool consumedOnArrival = true;
    };
    Seen first;
    Seen second;
    probe.listenerMousePressRight += [&](const XMouseEvent& e) {
        first = {e.pos(), e.isRightButton(true), e.isConsumed()};
        e.setConsumed(true);  // taken back below: the plain list must start on a clean record
    };
    // Runs after the listener above on the same record. The flag can be changed through a const
    // reference, and the last value written decides, so the press ends as not consumed.
    probe.listenerMousePressRight += [](const XMouseEvent& e) { e.setConsumed(false); };
    probe.listenerMousePress += [&](const XMouseEvent& e) {
        second = {e.pos(), e.isRightButton(true), e.isConsumed()};
    };
    QTest::mousePress(&probe, Qt::RightButton, Qt::NoModifier, QPoint(7, 8));
    // Not consumed means that the press goes on to the plain list, the toolkit and the focus.
    EXPECT_FALSE(probe.lastResult(QEvent::MouseButtonPress));
    EXPECT_EQ(journal.withoutFocus(), std::vector<QString>({"pressRight 7,8", "press 7,8", "any"}));
    for (const Seen* seen : {&first, &second}) {
        EXPECT_EQ(seen->pos, QPoint(7, 8));
        EXPECT_TRUE(seen->right);
        EXPECT_FALSE(seen->consumedOnArrival);
    }
    EXPECT_EQ(probe.toolkitPresses, 1);
    EXPECT_TRUE(probe.hasFocus());
    QTest::mouseRelease(&probe, Qt::RightButton, Qt::NoModifier, QPoint(7, 8));
}

TEST_F(PropagationTest, ConsumedKeyPressStaysFromTheToolkitAndSkipsTheCatchAll) {
    // Keys go to the widget with the focus. The focus entry this causes is cleared so that just
    // the key entries remain.
    probe.setFocus();
    journal.entries.clear();
    // Return is consumed and any other key is explicitly not, so one listener covers both cases.
    probe.listenerKeyPress += [](const XVekKeyEvent& e) { e.setConsumed(e.isKeyReturn()); };
    QTest::keyClick(&probe, Qt::Key_Return);
    EXPECT_TRUE(probe.lastResult(QEvent::KeyPress));
    EXPECT_FALSE(probe.lastResult(QEvent::KeyRelease));
    EXPECT_EQ(probe.toolkitKeys, 0);
    QTest::keyClick(&probe, Qt::Key_A);  // not consumed: the toolkit sees it
    EXPECT_FALSE(probe.lastResult(QEvent::KeyPress));
    EXPECT_EQ(probe.toolkitKeys, 1);
    // No "any" appears, whether the key was consumed or not, so a listener on the catch-all does
    // not hear of keys.
    EXPECT_EQ(journal.entries,
              std::vector<QString>({"keyPress", "keyRelease", "keyPress", "keyRelease"}));
}

TEST_F(PropagationTest, MoveWithAHeldButtonIsADrag) {
    QMouseEvent move(QEvent::MouseMove, QPointF(11, 12), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&probe, &move);
    // Both events carry NoButton as the button that changed. What makes this one a drag is the
    // left button in the set of buttons held down.
    QMouseEvent drag(QEvent::MouseMove, QPointF(13, 14), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&probe, &drag);
    EXPECT_EQ(journal.entries, std::vector<QString>({"move 11,12", "any", "drag 13,14", "any"}));
    EXPECT_FALSE(probe.lastResult(QEvent::MouseMove));
}

TEST_F(PropagationTest, EnterAndLeaveFollowTheClassWideSwitch) {
    // The probe stands at (50, 50), so its local point (1, 1) is (51, 51) on the screen.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(51, 51));
    QEvent leave(QEvent::Leave);
    // The switch is static and acts on every widget, so it is turned on again before the checks; a
    // failure then cannot leave it off for other tests.
    BaseEventPropagation::enableEnterEvent(false);
    EXPECT_FALSE(BaseEventPropagation::isEnterEventEnabled());
    QApplication::sendEvent(&probe, &enter);
    QApplication::sendEvent(&probe, &leave);
    BaseEventPropagation::enableEnterEvent(true);
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_FALSE(probe.lastResult(QEvent::Enter));
    EXPECT_FALSE(probe.lastResult(QEvent::Leave));

    vektest::CaptureLogger log;
    // Consumes the leave but not the enter, so the two results and the two log counts have to
    // differ.
    probe.listenerEnterLeave += [](const XEnterEvent& e) { e.setConsumed(e.isExitedComponent()); };
    QApplication::sendEvent(&probe, &enter);
    QApplication::sendEvent(&probe, &leave);
    EXPECT_EQ(journal.entries,
              std::vector<QString>({"entered", "ENTER", "any", "left", "LEAVE", "any"}));
    EXPECT_FALSE(probe.lastResult(QEvent::Enter));
    EXPECT_TRUE(probe.lastResult(QEvent::Leave));
    log.flush();
    EXPECT_EQ(log->count("BaseEventPropagation::_propagateUpdateEvent, Leave, CONSUMED"), 1);
    EXPECT_EQ(log->count("Enter, CONSUMED"), 0);
}

TEST_F(PropagationTest, ConsumedWheelStillTellsTheDirection) {
    probe.listenerWheel += [](const XWheelEvent& e) { e.setConsumed(true); };
    // The listener consumes the event, yet the direction list and the catch-all follow. Each of
    // the four turns gives three entries in the same order.
    sendWheel(120);
    EXPECT_TRUE(probe.lastResult(QEvent::Wheel));
    sendWheel(-240);
    // The angle lies in x here, and the record's delta() still reports it as -120.
    sendWheel(-120, true);  // sideways wheel
    sendWheel(0);  // no turn: not forward for this list, though the record calls it positive
    EXPECT_EQ(journal.entries,
              std::vector<QString>({"wheel 120", "forward", "any", "wheel -240", "back", "any",
                                    "wheel -120", "back", "any", "wheel 0", "back", "any"}));
}

TEST_F(PropagationTest, ResizeFiresTheSizeBeforeTheRecordAndNoCatchAll) {
    // A shown widget gets its resize event before resize() returns, so the journal is read without
    // waiting.
    probe.resize(640, 480);
    // The comma and space at the end belong to the record's text.
    EXPECT_EQ(journal.entries, std::vector<QString>({"size 640x480", "RESIZE: 640,480, "}));
    EXPECT_FALSE(probe.lastResult(QEvent::Resize));
}

TEST_F(PropagationTest, FocusChangesAlwaysReachTheToolkit) {
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    probe.listenerFocus += [](bool) {};
    // Called directly instead of through event(), so the answer is the return value itself and the
    // real focus stays where it is.
    EXPECT_FALSE(probe.propagateEvent(&in));
    EXPECT_FALSE(probe.propagateEvent(&out));
    EXPECT_EQ(journal.entries, std::vector<QString>({"focusIn", "focusOut"}));
}

TEST_F(PropagationTest, TapBecomesALeftClickAtThePointer) {
    // Touches come only to a widget that asks for them and takes the touch begin.
    QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, false);
    probe.enableTouchEvents(true);
    EXPECT_TRUE(probe.testAttribute(Qt::WA_AcceptTouchEvents));
    // Qt sends the updates and the end of a touch to a widget that accepted its begin, so the
    // begin has to be consumed here.
    probe.listenerTouch += [](const XTouchEvent& e) { e.setConsumed(e.is_Begin()); };
    QTouchDevice* device = QTest::createTouchDevice();
    EXPECT_TRUE(XTouchEvent::hasTouchDevice());
    // The pointer is put away from the touch, which lands at (10, 10). The expected click at (30,
    // 40) shows that the pointer's position is used and not the finger's.
    QCursor::setPos(probe.mapToGlobal(QPoint(30, 40)));
    QCoreApplication::processEvents();  // the pointer's own enter and move
    journal.entries.clear();

    // The sequence returned by touchEvent() is a temporary that sends its event when it is
    // destroyed, so each statement sends one touch event.
    QTest::touchEvent(&probe, device).press(0, QPoint(10, 10), &probe);
    QTest::touchEvent(&probe, device).release(0, QPoint(10, 10), &probe);
    // The end of the tap produces a press and a release, and each runs through the lists with its
    // own "any". The touch end itself is consumed and gets none.
    EXPECT_EQ(journal.withoutFocus(),
              std::vector<QString>(
                  {"touchBegin", "any", "touchEnd", "press 30,40", "any", "release 30,40", "any"}));
    EXPECT_TRUE(probe.lastResult(QEvent::TouchEnd));
    EXPECT_EQ(probe.toolkitPresses, 1);  // the synthetic press went the whole way

    journal.entries.clear();
    QTest::touchEvent(&probe, device).press(0, QPoint(10, 10), &probe);
    // The finger moves from x = 10 to x = 20, so this is no tap and no click follows. The end is
    // still consumed.
    QTest::touchEvent(&probe, device).move(0, QPoint(20, 10), &probe);
    QTest::touchEvent(&probe, device).release(0, QPoint(20, 10), &probe);
    EXPECT_EQ(journal.withoutFocus(),
              std::vector<QString>({"touchBegin", "any", "touchUpdate", "any", "touchEnd"}));
    EXPECT_TRUE(probe.lastResult(QEvent::TouchEnd));
}

TEST_F(PropagationTest, PaintingDrawsTheContentPanelsAmongTheDispatchers) {
    // Counts how often it is drawn and leaves a blue brush set, which the probe's paint handler
    // would turn into a red square.
    struct CountingPanel : LW::ContentPanel {
        using ContentPanel::ContentPanel;
        void draw(XPainter& painter) override {
            ++draws;
            painter.setBrush(Qt::blue);  // must not leak out of the drawing
            ContentPanel::draw(painter);
        }
        int draws = 0;
    };
    auto* panel = new CountingPanel(&probe);
    panel->setLayoutHorz(0, QMargins());  // an empty tree still lays itself out on resize
    // Not a content panel, and added first, so the drawing has to get past it to reach the panel.
    auto* other = new CountingDispatcher(QEvent::None);
    probe.add_event_dispatcher(other);
    probe.add_event_dispatcher(panel);
    const QImage image = vektest::grabScreen(&probe, "propagation-content-panel");
    // At least one, because grabbing the screen may paint the probe more than once.
    EXPECT_GE(panel->draws, 1);
    // The point (2, 2) lies in the 10x10 test square and (100, 50) on the white background outside
    // it.
    EXPECT_TRUE(vektest::colourNear(image, 2, 2, Qt::green));
    EXPECT_TRUE(vektest::colourNear(image, 100, 50, Qt::white));

    // The empty tree takes no event, so the lists still get the press.
    QTest::mouseClick(&probe, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    // Exactly one press: the panel neither takes the event nor causes a second one.
    EXPECT_EQ(journal.count("press"), 1);
    probe.clear_event_dispatcher(true);
}

TEST_F(PropagationTest, FocusAfterADelayAndBorderStyle) {
    probe.setFocusMS(20);
    // The focus must not change at once, even for a short delay; it comes from the event loop.
    EXPECT_FALSE(probe.hasFocus());
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe.hasFocus(); }, 5000));
    EXPECT_EQ(probe.toString(), QStringLiteral("XEventPropagation<Probe>"));
    probe.setXStyle("QWidget { color: #123456; }");
    EXPECT_EQ(probe.styleSheet(), QStringLiteral("QWidget { color: #123456; }"));

    // The border on a frame, which paints its style sheet.
    XPanel framed(Qt::Vertical);
    // The last argument leaves no trace in the style sheet, as the text compared below shows.
    framed.setBorder(QColor(0x20, 0x40, 0x60), QColor(0xff, 0x80, 0x00), 6, "unused");
    EXPECT_EQ(framed.styleSheet(),
              QStringLiteral("background-color:#204060; border-color:#ff8000; border-width:6; "
                             "border-style:solid;"));
    framed.resize(120, 60);
    const QImage image = vektest::grabScreen(&framed, "propagation-border");
    // The image is measured in device pixels: at a ratio of 2 it would be 240x120.
    ASSERT_EQ(image.size(), QSize(120, 60) * framed.devicePixelRatioF());
    EXPECT_TRUE(vektest::colourNear(image, 2, 30, QColor(0xff, 0x80, 0x00)));
    // The border is 6 wide, so on the right it starts at x = 120 - 6 = 114, and x = 117 lies
    // within it. The third point is the middle of the background.
    EXPECT_TRUE(vektest::colourNear(image, 117, 2, QColor(0xff, 0x80, 0x00)));
    EXPECT_TRUE(vektest::colourNear(image, 60, 30, QColor(0x20, 0x40, 0x60)));
    // Border and background are the two colours, so nothing else is drawn and no blended edge lies
    // between them.
    EXPECT_EQ(vektest::colourCount(image), 2);
}

TEST(PropagationTimer, FocusTimerIsDroppedWithItsOwner) {
    QWidget window;
    auto* other = new QLineEdit(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Another widget holds the focus from the start, so a timer that fired for the wrong probe
    // would visibly take it away.
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());

    vektest::SameAddress<Probe> place;
    Probe* probe = place.make();
    probe->setParent(&window);
    probe->setFocusPolicy(Qt::StrongFocus);
    probe->show();
    // Even with a delay of 0 the focus waits for the event loop, and nothing runs the loop until
    // the successor stands at the same address. A timer that knew its owner by address alone would
    // then give the focus to the successor.
    probe->setFocusMS(0);
    // The owner goes; a new probe takes its address before the timer is due.
    Probe* successor = place.make();
    successor->setParent(&window);
    successor->setFocusPolicy(Qt::StrongFocus);
    successor->show();
    // Started later with the same delay, this one runs after the dropped one would have.
    bool later = false;
    QTimer::singleShot(0, &window, [&later] { later = true; });
    // Waiting for the later timer bounds the test: once it has run, the dropped one would have had
    // its turn.
    ASSERT_TRUE(QTest::qWaitFor([&later] { return later; }));
    EXPECT_FALSE(successor->hasFocus());
    EXPECT_TRUE(other->hasFocus());
}

// The null pointer ends the process inside add_event_dispatcher(), so this too runs in a child,
// where a return of 0 would mean that it was accepted.
VEK_TEST_CHILD(nullDispatcher) {
    Probe probe;
    probe.add_event_dispatcher(nullptr);
    return 0;
}

TEST(PropagationFatal, NullDispatcherEndsTheProcess) {
    const vektest::ChildResult r = vektest::runChild("nullDispatcher");
    EXPECT_EQ(r.exitCode, 1) << r.all().toStdString();
    // The message is looked for in r.out alone; all() just fills the text shown on failure.
    EXPECT_TRUE(r.out.contains("nullptr:eventDispatcher == NULL")) << r.all().toStdString();
}

}  // namespace
