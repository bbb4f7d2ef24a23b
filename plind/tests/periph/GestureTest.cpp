// Single-finger swipes from real touch events, stroke classification into compass directions,
// finger tracks and the gesture settings on a node.
#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "vek/LogLevel.h"
#include "vek/VekTime.h"
#include "vek/XNode.h"
#include "vek/plind/event/XBasicTouchEventFilter.h"
#include "vek/plind/event/XTouchEvent.h"
#include "vek/plind/event/XTouchGesture.h"

#include <QTouchDevice>
#include <QTouchEvent>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using vek::XBasicTouchEvent;
using vek::XBasicTouchEventFilter;
using vek::XSingleFingerGesture;
using vek::XTouchLine;

namespace {

// Accepts touch, so updates and the end reach it; counts what it got and feeds the tracks.
class TouchTarget : public QWidget {
public:
    // Qt delivers touch events to a widget only with this attribute set; without it the touches
    // could arrive as synthesized mouse events and the counters would stay at zero. The size
    // leaves room around strokes that start near (100, 100).
    TouchTarget() {
        setAttribute(Qt::WA_AcceptTouchEvents);
        resize(300, 300);
    }
    int begins = 0, updates = 0, ends = 0;
    // Optional hook, run after counting and before the event is accepted. While it is empty the
    // widget just counts.
    std::function<void(QTouchEvent*)> onTouch;

protected:
    // Touch is handled in event() because QWidget has no separate virtual handler for it. Other
    // event types leave through the default branch, so painting and showing still work as in a
    // plain widget.
    bool event(QEvent* e) override {
        switch (e->type()) {
        case QEvent::TouchBegin: ++begins; break;
        case QEvent::TouchUpdate: ++updates; break;
        case QEvent::TouchEnd: ++ends; break;
        default: return QWidget::event(e);
        }
        // The cast holds because the switch has already returned for everything but the three
        // touch types.
        if (onTouch) onTouch(static_cast<QTouchEvent*>(e));
        e->accept();
        return true;
    }
};

QTouchDevice* device() {
    // Created on the first call and then shared, so repeated calls do not register one more touch
    // device with Qt each time.
    static QTouchDevice* d = QTest::createTouchDevice();
    return d;
}

// One shown target with the gesture filter attached and a listener collecting the fired gestures.
// The filter is fetched, not owned: it can carry settings from one Swipe to the next, so the
// constructor resets the rectangle and the destructor detaches everything.
struct Swipe {
    TouchTarget w;
    // The 3 is the minimum number of points for a gesture. Press, move and release give exactly
    // three, so a plain stroke() just reaches it.
    XBasicTouchEventFilter* filter = XBasicTouchEventFilter::get_instance(3);
    std::vector<XBasicTouchEvent> fired;
    unsigned int id = 0;
    Swipe() {
        // A null rectangle lifts the area check. Without this reset, a rectangle set through an
        // earlier Swipe could still refuse strokes here.
        filter->setRectValid(QRect());
        w.installEventFilter(filter);
        // The id is kept because the listener captures this and has to be removed before the
        // object goes away.
        id = filter->listenerGesture.addListener(
            [this](const XBasicTouchEvent& e) { fired.push_back(e); });
        w.show();
        // EXPECT is used because the ASSERT macros return from the function, which does not
        // compile in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    // Runs before the members are destroyed, so the widget is still alive when the filter is taken
    // off it. A listener left behind would write into a destroyed vector at the next gesture.
    ~Swipe() {
        filter->listenerGesture.removeListener(id);
        w.removeEventFilter(filter);
    }
    // The temporary touch sequence sends its event when it is destroyed at the end of the
    // statement, so each of these helpers delivers one event. Point id 0 makes them all the same
    // finger.
    void press(QPoint p) { QTest::touchEvent(&w, device()).press(0, p, &w); }
    void move(QPoint p) { QTest::touchEvent(&w, device()).move(0, p, &w); }
    void release(QPoint p) { QTest::touchEvent(&w, device()).release(0, p, &w); }
    // Gives three recorded points with the last one doubled: from (100, 100) to (110, 90) is
    // recorded as (100, 100), (110, 90), (110, 90).
    void stroke(QPoint from, QPoint to) {
        press(from);
        move(to);
        release(to);
    }
};

const QPoint O(100, 100);

TEST(XBasicTouchEventFilter, DirectionsOfStrokes) {
    ASSERT_TRUE(XBasicTouchEventFilter::hasTouchDevice() || device() != nullptr);
    // Offsets from the start, with y growing downwards. The larger distance decides and a tie
    // counts as vertical: (10, -10) is TOP, while (40, -39) is RIGHT because 40 exceeds 39. No
    // movement at all ends as BOTTOM.
    const struct {
        QPoint to;
        int direction;
        const char* text;
    } cases[] = {
        {{10, -10}, 0, "TOP"},   {{10, 10}, 2, "BOTTOM"}, {{-30, 5}, 3, "LEFT"},
        {{40, -39}, 1, "RIGHT"}, {{0, 0}, 2, "BOTTOM"},
    };
    for (const auto& c : cases) {
        // A new target for each case, so the event counters and the list of fired gestures start
        // empty.
        Swipe s;
        s.stroke(O, O + c.to);
        ASSERT_EQ(s.fired.size(), 1u) << c.text;
        const XBasicTouchEvent& e = s.fired.front();
        EXPECT_EQ(e.direction, c.direction) << c.text;
        EXPECT_EQ(e.toString(), c.text);
        EXPECT_EQ(e.points, std::vector<QPoint>({O, O + c.to, O + c.to})) << c.text;
        EXPECT_GE(e.msDuration, 0);
        // A longer stroke would have been refused by the five-second limit and not fired.
        EXPECT_LT(e.msDuration, 5000);
        // The widget got every event: the filter never eats one.
        EXPECT_EQ(s.w.begins, 1);
        EXPECT_EQ(s.w.updates, 1);
        EXPECT_EQ(s.w.ends, 1);
    }
}

// Press and release without a move record two points, one below the minimum of three. The distance
// of 50 does not help: the count alone refuses the stroke, and the widget still receives the end.
TEST(XBasicTouchEventFilter, TooFewPointsWarnsAndFiresNothing) {
    vektest::CaptureLogger log;
    Swipe s;
    s.press(O);
    s.release(O + QPoint(50, 0));
    log.flush();
    EXPECT_TRUE(s.fired.empty());
    EXPECT_TRUE(
        log->contains("XBasicTouchEventFilter::touchEnd, too less points, minimal points "
                      "for a gesture:3, but we have:2"));
    EXPECT_EQ(s.w.ends, 1);
}

TEST(XBasicTouchEventFilter, TwoFingerBeginSpoilsTheStroke) {
    vektest::CaptureLogger log;
    Swipe s;
    // Both presses are chained in one statement, so they arrive as a single begin event with two
    // points. That is what the filter rejects in touchBegin.
    QTest::touchEvent(&s.w, device()).press(0, O, &s.w).press(1, O + QPoint(40, 0), &s.w);
    QTest::touchEvent(&s.w, device())
        .move(0, O + QPoint(0, 30), &s.w)
        .release(1, O + QPoint(40, 0), &s.w);
    // From here on one finger is left, yet the stroke stays refused: the verdict made at the begin
    // lasts until the end event, which logs the second warning.
    QTest::touchEvent(&s.w, device()).move(0, O + QPoint(0, 60), &s.w);
    QTest::touchEvent(&s.w, device()).release(0, O + QPoint(0, 60), &s.w);
    log.flush();
    EXPECT_TRUE(s.fired.empty());
    EXPECT_TRUE(log->contains("XBasicTouchEventFilter::touchBegin, one finger allowed only !"));
    EXPECT_TRUE(log->contains(
        "XBasicTouchEventFilter::touchEnd, one finger allowed only ! - this event is not valid"));
    // The next clean stroke is fired again.
    s.stroke(O, O + QPoint(0, -50));
    // Exactly one gesture shows that the rejected state was dropped with the new begin and that
    // nothing from the two-finger stroke was fired late.
    ASSERT_EQ(s.fired.size(), 1u);
    EXPECT_TRUE(s.fired.front().isTop());
}

TEST(XBasicTouchEventFilter, RectangleChecksFirstAndLastPoint) {
    // QRect(50, 50, 100, 100) covers 50 to 149 in both directions, because Qt's right and bottom
    // edges are left + width - 1 and top + height - 1. So y = 149 still fires and y = 150 does
    // not.
    const struct {
        QPoint from, to;
        bool fires;
    } cases[] = {
        {{100, 100}, {100, 149}, true},   // last point on the bottom edge
        {{50, 50}, {149, 60}, true},      // both on edges
        {{20, 100}, {100, 100}, false},   // first point outside
        {{100, 100}, {100, 150}, false},  // last point just outside
    };
    for (const auto& c : cases) {
        Swipe s;
        s.filter->setRectValid(QRect(50, 50, 100, 100));
        s.stroke(c.from, c.to);
        EXPECT_EQ(s.fired.size(), c.fires ? 1u : 0u) << c.from.x() << "," << c.to.y();
    }
}

TEST(XBasicTouchEventFilter, DisabledFilterOnlyLogs) {
    vektest::CaptureLogger log;
    Swipe s;
    // The switch is static and applies to the whole process, so it is set back right after the
    // stroke, before any check, and later strokes find the filter enabled.
    XBasicTouchEventFilter::atomicEnableFilter = false;
    s.stroke(O, O + QPoint(60, 0));
    XBasicTouchEventFilter::atomicEnableFilter = true;
    log.flush();
    EXPECT_TRUE(s.fired.empty());
    vektest::expectLinesInOrder(
        log,
        {{vek::LOG_DEBUG, "XBasicTouchEventFilter::eventFilter,disabled, touchBegin not used"},
         {vek::LOG_DEBUG, "XBasicTouchEventFilter::eventFilter,disabled, touchUpdate not used"},
         {vek::LOG_DEBUG, "XBasicTouchEventFilter::eventFilter,disabled, touchEnd not used"}},
        false);
    // Disabling stops the gesture evaluation, not the delivery: the end event still reaches the
    // widget.
    EXPECT_EQ(s.w.ends, 1);
}

// Installed after the gesture filter, so it sees each touch end first: moves the stroke's
// begin that many milliseconds before now, just before the gesture filter measures.
class BeginShifter : public QObject {
public:
    BeginShifter(XBasicTouchEventFilter* f, std::uint64_t ms) : filter(f), shift(ms) {}
    bool eventFilter(QObject*, QEvent* e) override {
        // Rewriting msBegin makes the stroke look old without waiting. The subtraction is done at
        // the end event, so the time spent sending the earlier events does not add to it.
        if (e->type() == QEvent::TouchEnd) filter->msBegin = vek::getMilliseconds() - shift;
        // False lets the event go on to the gesture filter and then to the widget.
        return false;
    }
    XBasicTouchEventFilter* filter;
    std::uint64_t shift;
};

TEST(XBasicTouchEventFilter, TimeLimitIsFiveSeconds) {
    vektest::CaptureLogger log;
    Swipe s;
    // Declared after the Swipe, so it is destroyed first; Qt then drops it from the widget's
    // filter list by itself.
    BeginShifter shifter(s.filter, 5001);
    s.w.installEventFilter(&shifter);
    s.stroke(O, O + QPoint(0, 50));
    log.flush();
    EXPECT_TRUE(s.fired.empty());
    bool refused = false;
    for (const auto& line : log->lines()) {
        // The measured time is 5001 or slightly more, so the prefix stops after "500" and accepts
        // 5001 to 5009. The last condition rules out a line saying "5000 > 5000", which would mean
        // the limit itself is refused.
        refused |= line.level == vek::LOG_WARN &&
                   line.text.startsWith(
                       "XBasicTouchEventFilter::touchEnd, gesture not valid, "
                       "time bigger than timeout, 500") &&
                   line.text.endsWith(" > 5000") && !line.text.contains("5000 >");
    }
    EXPECT_TRUE(refused);
    // Exactly 5000 ms is accepted; a clock tick between the shift and the measurement makes
    // it 5001, so a few tries are allowed.
    shifter.shift = 5000;
    // A try measured at 5001 is refused and fires nothing, so the loop goes on; the first accepted
    // stroke ends it.
    for (int i = 0; i < 20 && s.fired.empty(); ++i) s.stroke(O, O + QPoint(0, 50));
    ASSERT_EQ(s.fired.size(), 1u);
    // The shift makes the duration at least 5000 and the limit allows no more, so an accepted
    // stroke can have just this value.
    EXPECT_EQ(s.fired.front().msDuration, 5000);
    EXPECT_TRUE(s.fired.front().isBottom());
}

TEST(XBasicTouchEvent, TextsOfDirectionsAndPoints) {
    XBasicTouchEvent e;
    EXPECT_TRUE(e.isTop());
    // Directions run from 0 to 3, so 7 matches none of the four predicates and gets the
    // placeholder text.
    e.direction = 7;
    EXPECT_EQ(e.toString(), "??? DIRECTION");
    EXPECT_FALSE(e.isTop() || e.isRight() || e.isBottom() || e.isLeft());
    EXPECT_EQ(e.toStringPoints(), "[0] {}");
    e.points = {{1, 2}, {3, 4}};
    EXPECT_EQ(e.toStringPoints(), "[2] {1/2, 3/4}");
    e.points.clear();
    // With ten points the text shows the first five and the last five, so all are present although
    // the dots already appear. With eleven, point 5/-5 is the one left out.
    for (int i = 0; i < 10; ++i) e.points.push_back(QPoint(i, -i));
    EXPECT_EQ(e.toStringPoints(),
              "[10] {0/0, 1/-1, 2/-2, 3/-3, 4/-4, ... 5/-5, 6/-6, 7/-7, 8/-8, 9/-9}");
    e.points.push_back(QPoint(10, -10));
    EXPECT_EQ(e.toStringPoints(),
              "[11] {0/0, 1/-1, 2/-2, 3/-3, 4/-4, ... 6/-6, 7/-7, 8/-8, 9/-9, 10/-10}");
}

// ---- strokes and directions ----

TEST(XTouchLine, AnglesQuadrantsAndTexts) {
    // Angles start at 0 for straight up and grow clockwise. The cases on the axes fix which
    // quadrant owns a border: 90 belongs to 0 and 180 to 1, but 270 belongs to 3, not 2.
    const struct {
        QPoint end;
        float degrees;
        int quadrant;
    } cases[] = {{{0, -10}, 0, 0},  {{10, -10}, 45, 0},  {{10, 0}, 90, 0},   {{10, 10}, 135, 1},
                 {{0, 10}, 180, 1}, {{-10, 10}, 225, 2}, {{-10, 0}, 270, 3}, {{-10, -10}, 315, 3}};
    for (const auto& c : cases) {
        const XTouchLine line(QPoint(0, 0), c.end);
        EXPECT_NEAR(line.degreesF(), c.degrees, 0.01) << c.end.x() << "," << c.end.y();
        EXPECT_EQ(line.quadrant(), c.quadrant) << c.end.x() << "," << c.end.y();
    }
    EXPECT_FLOAT_EQ(XTouchLine(QPoint(0, 0), QPoint(3, 4)).length(), 5.0f);
    EXPECT_FLOAT_EQ(XTouchLine(QPoint(2, 2), QPoint(2, 2)).length(), 0.0f);
    // Equal start and end make a dot, which prints a single point. A default-constructed line
    // counts as a dot too.
    EXPECT_EQ(XTouchLine(QPoint(2, 3), QPoint(2, 3)).toString(), "(2, 3):DOT");
    EXPECT_EQ(XTouchLine(QPoint(1, 2), QPoint(3, 4)).toString(), "(1, 2) - (3, 4)");
    EXPECT_EQ(XTouchLine().isDot(), true);
    EXPECT_EQ(XTouchLine::intersectionToString(1), "BOTTOM");
    EXPECT_EQ(XTouchLine::intersectionToString(4), "NOT_INTERESECTED");
    EXPECT_EQ(XTouchLine::intersectionToString(9), "unknown-enum");
}

TEST(XTouchLine, EdgesCrossed) {
    const QRect rect(100, 100, 101, 101);  // edges at 100 and 200
    QPoint a, b;
    // Entering from the left.
    XTouchLine enter(QPoint(50, 150), QPoint(150, 150));
    // The return value names the crossed edge and the crossing point is written to the argument.
    // The line ends inside the rectangle, so a search for two crossings fails below.
    EXPECT_EQ(enter.intersetcsRect_1(rect, a), XTouchLine::LEFT);
    EXPECT_EQ(a, QPoint(100, 150));
    EXPECT_FALSE(enter.intersetcsRect_2(rect, a, b));
    // Straight through: right edge first in the edge order, then left.
    XTouchLine through(QPoint(50, 150), QPoint(250, 150));
    EXPECT_TRUE(through.intersetcsRect_2(rect, a, b));
    EXPECT_EQ(a, QPoint(200, 150));
    EXPECT_EQ(b, QPoint(100, 150));
    XTouchLine inside(QPoint(120, 120), QPoint(150, 150));
    // Both ends lie inside, so no edge is touched even though the line would cross one if it were
    // extended.
    EXPECT_EQ(inside.intersetcsRect_1(rect, a), XTouchLine::NOT_INTERESECTED);
}

// Directions 0 to 7 go clockwise from north in steps of 45 degrees, and 8 means undefined. The
// rectangle is large enough to contain each line whole, so angle and length alone decide.
TEST(XSingleFingerGesture, DirectionsWithToleranceTen) {
    const QRect big(0, 0, 2000, 2000);
    const QPoint s(1000, 1000);
    // Integer offsets chosen close to the tolerance limits. North-east reaches up to 45 + 10 = 55,
    // so 55 gives 1 and 56 gives 8. (73, -414) lies a trace above 10 degrees and misses north,
    // while (-70, -397) lies a trace above 350 and still counts, which also shows the wrap at 360.
    const struct {
        QPoint delta;  // dx, -up
        float about;
        int direction;
    } cases[] = {
        {{477, -334}, 55, 1},  {{298, -201}, 56, 8},  {{-51, -583}, 355, 0},  {{73, -414}, 10, 8},
        {{-70, -397}, 350, 0}, {{300, 0}, 90, 2},     {{0, 300}, 180, 4},     {{-300, 0}, 270, 6},
        {{300, 300}, 135, 3},  {{-300, 300}, 225, 5}, {{-300, -300}, 315, 7}, {{0, -300}, 0, 0},
    };
    for (const auto& c : cases) {
        XSingleFingerGesture g;
        g.touchLine = XTouchLine(s, s + c.delta);
        EXPECT_NEAR(g.touchLine.degreesF(), c.about, 0.01) << c.about;
        EXPECT_EQ(g.calcDirection(big, 10.0f, 100.0f), c.direction) << c.about;
        EXPECT_EQ(g.direction, c.direction);
    }
    XSingleFingerGesture g;
    g.touchLine = XTouchLine(s, s + QPoint(0, -300));
    vek::XTouchParameter p;
    // This overload takes tolerance and minimum length from a parameter object, here with its
    // defaults. The stroke points exactly north and is 300 long.
    EXPECT_EQ(g.calcDirection(big, p), 0);
    EXPECT_TRUE(g.isDirectionTop());
    EXPECT_EQ(g.toString(), "north");
    EXPECT_EQ(XSingleFingerGesture::xDirToString(3), "south-east");
    EXPECT_EQ(XSingleFingerGesture::xDirToString(8), "UNDEFINED");
    EXPECT_EQ(XSingleFingerGesture::xDirToString(-1), "UNDEFINED");
}

TEST(XSingleFingerGesture, StrokesThatGiveNoDirection) {
    const QRect rect(100, 100, 301, 301);  // 100 .. 400
    // The second case ends beyond x = 400. The third enters at x = 100 and ends on the edge x =
    // 400, which already counts as a second crossing. For a line that enters, the length is
    // measured from the entry point: 250 - 100 = 150 passes the minimum of 100.
    const struct {
        QPoint from, to;
        int direction;
        const char* what;
    } cases[] = {
        {{200, 200}, {200, 200}, 8, "dot"},
        {{200, 200}, {450, 200}, 8, "end outside"},
        {{50, 200}, {400, 200}, 8, "two edges"},
        // Entering from the left: 250 long, but only 50 inside.
        {{-100, 200}, {150, 200}, 8, "short after entry"},
        {{-100, 200}, {250, 200}, 2, "long after entry"},
        {{200, 200}, {250, 200}, 8, "shorter than minLen"},
        {{200, 300}, {200, 150}, 0, "inside, up"},
    };
    for (const auto& c : cases) {
        XSingleFingerGesture g;
        g.touchLine = XTouchLine(c.from, c.to);
        EXPECT_EQ(g.calcDirection(rect, 10.0f, 100.0f), c.direction) << c.what;
        EXPECT_EQ(g.isValid(), c.direction != 8) << c.what;
    }
    // Wide tolerances overlap: the lower direction takes the shared angles.
    XSingleFingerGesture g;
    g.touchLine = XTouchLine(QPoint(1000, 1000), QPoint(1300, 1000));
    // 90 degrees is the centre of east, but also the outer limit of north-east at 45 + 45, and
    // direction 1 wins over 2.
    EXPECT_EQ(g.calcDirection(QRect(0, 0, 2000, 2000), 45.0f, 10.0f), 1);
    EXPECT_EQ(g.toString(), "north-east");
}

// ---- finger tracks ----

TEST(XTouchPoints, TracksOfTwoFingers) {
    vektest::CaptureLogger log;
    TouchTarget w;
    vek::XTouchPoints points;
    w.onTouch = [&points, &w](QTouchEvent* e) { points.fromTouchEvent(vek::XTouchEvent(&w, e)); };
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The touch ids 3 and 7 are not the track indexes. Tracks are numbered from 0 in the order of
    // the fingers, so id 3 becomes track 0 and id 7 track 1.
    QTest::touchEvent(&w, device()).press(3, QPoint(10, 10), &w).press(7, QPoint(200, 10), &w);
    QTest::touchEvent(&w, device()).move(3, QPoint(10, 60), &w).move(7, QPoint(150, 10), &w);
    QTest::touchEvent(&w, device()).release(3, QPoint(10, 90), &w).release(7, QPoint(120, 10), &w);
    ASSERT_EQ(points.countPointArrays(), 2u);
    EXPECT_EQ(points.pointsFromFinger(0),
              std::vector<QPoint>({QPoint(10, 10), QPoint(10, 60), QPoint(10, 90)}));
    EXPECT_EQ(points.pointsFromFinger(1),
              std::vector<QPoint>({QPoint(200, 10), QPoint(150, 10), QPoint(120, 10)}));
    const XTouchLine line = points.touchLineFromFinger(1);
    EXPECT_EQ(line.ptStart, QPoint(200, 10));
    EXPECT_EQ(line.ptEnd, QPoint(120, 10));
    // An index past the last track gives a dot or an empty list plus a log line, so callers need
    // no range check of their own.
    EXPECT_TRUE(points.touchLineFromFinger(2).isDot());
    EXPECT_TRUE(points.pointsFromFinger(2).empty());
    EXPECT_GE(points.msEnd, points.msBegin);
    EXPECT_FALSE(points.isTimedOut());
    // Moves the stored begin back to give a duration of 1001 ms without waiting for it.
    points.msBegin = points.msEnd - 1001;
    EXPECT_TRUE(points.isTimedOut());
    log.flush();
    EXPECT_TRUE(log->contains("XTouchPoints::pointsFromFinger - index '2' >= fingers:2"));
    // A new begin clears the old tracks.
    QTest::touchEvent(&w, device()).press(1, QPoint(5, 5), &w);
    EXPECT_EQ(points.countPointArrays(), 1u);
    // Lifts the finger again, so that Qt holds no pressed touch point when the next touch sequence
    // starts.
    QTest::touchEvent(&w, device()).release(1, QPoint(5, 5), &w);
}

// ---- settings ----

TEST(XTouchParameter, FromNodeWritesDefaultsForMissingOrBadValues) {
    vek::XNode node;
    node.setString("minLenLine", "abc");
    node.setString("degreeTolerance", "22");
    vek::XTouchParameter p;
    // A value unlike both the default and the node's, so the 22 checked below must have been read
    // from the node.
    p.degreeTolerance = 1;
    // Three situations in one call: timeout is missing, minLenLine is not a number and
    // degreeTolerance is good. The first two fall back to defaults, which are also stored in the
    // node, so it is complete afterwards.
    p.fromNode(&node);
    EXPECT_EQ(p.timeout, 500u);
    EXPECT_EQ(p.minLen, 100u);
    EXPECT_EQ(p.degreeTolerance, 22u);
    EXPECT_EQ(node.getString("timeout", ""), "500");
    EXPECT_EQ(node.getString("minLenLine", ""), "100");
    EXPECT_EQ(node.getString("degreeTolerance", ""), "22");
    EXPECT_EQ(p.toString(), "degreeTolerance:22, minLen:100, timeout:500");
    p.timeout = 750;
    p.minLen = 40;
    vek::XNode other;
    // The round trip uses values unlike the defaults 500 and 100; otherwise a setting lost on the
    // way would go unnoticed.
    p.toNode(&other);
    vek::XTouchParameter q;
    q.fromNode(&other);
    EXPECT_EQ(q.timeout, 750u);
    EXPECT_EQ(q.minLen, 40u);
    EXPECT_EQ(q.degreeTolerance, 22u);
}

// Runs in a process of its own because fromNode(nullptr) ends the process. The return of 0 would
// be reached only if the call came back, so it can be told apart from the expected exit code 1.
VEK_TEST_CHILD(touchParameterNull) {
    vek::XTouchParameter p;
    p.fromNode(nullptr);
    return 0;
}

TEST(XTouchParameter, NullNodeEndsTheProcess) {
    const vektest::ChildResult r = vektest::runChild("touchParameterNull");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.all().contains("n == NULL")) << r.all().toStdString();
}

}  // namespace
