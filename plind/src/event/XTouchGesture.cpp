/*
 * Collects the points of each finger during a touch and classifies a stroke as one of eight
 * compass directions. XTouchPoints gathers positions from touch events, and touchLineFromFinger()
 * reduces a finger's path to a line from its first to its last point. XSingleFingerGesture judges
 * such a line against a rectangle, using the angle, length and edge crossings that XTouchLine
 * computes. XTouchParameter carries the tolerance, minimum length and timeout to and from a node.
 */
#include "vek/plind/event/XTouchGesture.h"

#include "vek/ExitHandling.h"
#include "vek/GMath.h"
#include "vek/inline/Logger_inline.h"
#include "vek/VekTime.h"
#include "vek/XNode.h"
#include "vek/plind/event/XTouchEvent.h"

#include <QLineF>

#include <cmath>

namespace vek {

namespace {
// The order is right, bottom, left, top, and it matters: intersetcsRect_1() returns the position
// in this list as the edge found. QRect corners are the last pixels inside, so a rectangle at x 0
// with width 100 has its right edge at 99.
std::vector<QLineF> edges(const QRect& r) {
    const QPointF tl(r.topLeft()), tr(r.topRight()), br(r.bottomRight()), bl(r.bottomLeft());
    return {QLineF(tr, br), QLineF(br, bl), QLineF(bl, tl), QLineF(tl, tr)};
}

QPoint truncated(const QPointF& p) { return QPoint(int(p.x()), int(p.y())); }

XNode* checkedNode(XNode* n) {
    if (n == nullptr) nullPointerHandling("XTouchParameter", __LINE__, QStringLiteral("n == NULL"));
    return n;
}
}  // namespace

// ---- XTouchLine ----

float XTouchLine::length(const QPointF& a, const QPointF& b) {
    if (a == b) return 0.0f;
    const float dx = float(b.x() - a.x());
    const float dy = float(b.y() - a.y());
    return std::sqrt(dx * dx + dy * dy);
}

float XTouchLine::length() const { return length(QPointF(ptStart), QPointF(ptEnd)); }

// Gives the compass heading in degrees, clockwise from north. Screen y grows downwards, hence the
// swapped operands for up. The arcsine yields the angle from the horizontal, and the signs select
// the quarter: dx 10 and up 10 give 90 - 45 = 45, while dx -10 and up -10 give 270 - 45 = 225. The
// stroke must have a length, since the division is by it; calcDirection() turns dots away first.
float XTouchLine::degreesF() const {
    const float dx = float(ptEnd.x() - ptStart.x());
    const float up = float(ptStart.y() - ptEnd.y());
    const float a = std::fabs(std::asin(up / std::sqrt(dx * dx + up * up))) * 180.0f / GMath::PI;
    if (up >= 0) return dx >= 0 ? 90.0f - a : 270.0f + a;
    return dx >= 0 ? 90.0f + a : 270.0f - a;
}

// Quarters are numbered clockwise from the upper right: 0 up and right, 1 down and right, 2 down
// and left, 3 up and left. A zero difference counts as up or as right.
int XTouchLine::quadrant() const {
    const int dx = ptEnd.x() - ptStart.x();
    const int up = ptStart.y() - ptEnd.y();
    if (up >= 0 && dx >= 0) return 0;
    if (up < 0 && dx >= 0) return 1;
    if (up < 0) return 2;
    return 3;
}

int XTouchLine::intersetcsRect_1(const QRect& rect, QPoint& out) const {
    const QLineF stroke(ptStart, ptEnd);
    const std::vector<QLineF> list = edges(rect);
    for (int i = 0; i < 4; ++i) {
        QPointF at;
        // Only a crossing within both segments counts, not one on their extensions. The first edge
        // in list order wins, and out is left untouched when none is crossed.
        if (stroke.intersects(list[size_t(i)], &at) == QLineF::BoundedIntersection) {
            out = truncated(at);
            return i;
        }
    }
    return NOT_INTERESECTED;
}

// Succeeds only when two edges are crossed. With a single crossing it returns false although first
// has already been written, so the outputs are meaningful only on true.
bool XTouchLine::intersetcsRect_2(const QRect& rect, QPoint& first, QPoint& second) const {
    const QLineF stroke(ptStart, ptEnd);
    int found = 0;
    for (const QLineF& edge : edges(rect)) {
        QPointF at;
        if (stroke.intersects(edge, &at) != QLineF::BoundedIntersection) continue;
        if (found == 0) {
            first = truncated(at);
        } else {
            second = truncated(at);
            return true;
        }
        ++found;
    }
    return false;
}

QString XTouchLine::intersectionToString(int value) {
    switch (value) {
    case RIGHT: return QStringLiteral("RIGHT");
    case BOTTOM: return QStringLiteral("BOTTOM");
    case LEFT: return QStringLiteral("LEFT");
    case TOP: return QStringLiteral("TOP");
    case NOT_INTERESECTED: return QStringLiteral("NOT_INTERESECTED");
    default: return QStringLiteral("unknown-enum");
    }
}

QString XTouchLine::toString() const {
    if (isDot()) return QStringLiteral("(%1, %2):DOT").arg(ptStart.x()).arg(ptStart.y());
    return QStringLiteral("(%1, %2) - (%3, %4)")
        .arg(ptStart.x())
        .arg(ptStart.y())
        .arg(ptEnd.x())
        .arg(ptEnd.y());
}

// ---- XSingleFingerGesture ----

XSingleFingerGesture::XDIR XSingleFingerGesture::calcDirection(const QRect& rect, float tol,
                                                               float minLen) {
    // 8 stands for no gesture. It is set up front, so each early return below leaves that result
    // both in the field and in the return value.
    direction = 8;
    if (!rect.contains(touchLine.ptEnd)) return direction;
    if (touchLine.isDot()) {
        logDebugF("XSingleFingerGesture::calcDirection, gesture is dot");
        return direction;
    }
    const float d = touchLine.degreesF();
    QPoint first, second;
    if (touchLine.intersetcsRect_2(rect, first, second)) return direction;
    QPoint start = touchLine.ptStart;
    QPoint entry;
    // A stroke that began outside is measured from where it enters the rectangle. With a left edge
    // at x 0, a line from (-50, 40) to (80, 40) counts as 80 long, not 130, and fails a minimum of
    // 100.
    if (touchLine.intersetcsRect_1(rect, entry) != XTouchLine::NOT_INTERESECTED) start = entry;
    if (XTouchLine::length(QPointF(start), QPointF(touchLine.ptEnd)) < minLen) return direction;
    for (int i = 1; i <= 7; ++i) {
        // The directions lie 45 degrees apart. With a tolerance of 10, headings from 80 to 100
        // match i = 2, east, while 60 lies between two sectors and stays undefined.
        const float centre = 45.0f * float(i);
        if (d >= centre - tol && d <= centre + tol) {
            direction = i;
            return direction;
        }
    }
    // North straddles the wrap from 360 to 0, so it needs two tests: with a tolerance of 10 it
    // covers 350 and above, and below 10.
    if (d >= 360.0f - tol || d < tol) direction = 0;
    return direction;
}

XSingleFingerGesture::XDIR XSingleFingerGesture::calcDirection(const QRect& rect,
                                                               const XTouchParameter& p) {
    return calcDirection(rect, float(p.degreeTolerance), float(p.minLen));
}

QString XSingleFingerGesture::xDirToString(XDIR dir) {
    static const char* const names[] = {"north", "north-east", "east", "south-east",
                                        "south", "south-west", "west", "north-west"};
    // The names are indexed by direction, so 8 and other values outside 0 to 7 must be caught
    // before the lookup.
    if (dir < 0 || dir > 7) return QStringLiteral("UNDEFINED");
    return QString::fromLatin1(names[dir]);
}

QString XSingleFingerGesture::toString() const {
    return direction == 8 ? QStringLiteral("no-gesture") : xDirToString(direction);
}

// ---- XTouchParameter ----

void XTouchParameter::fromNode(XNode* n) {
    checkedNode(n);
    // A missing or unreadable value is replaced by the default, which is also written back so that
    // the node holds what is in use. For timeout, " 250 " reads as 250, while "abc" yields 500 and
    // is overwritten.
    auto read = [n](const QString& key, std::uint64_t def) -> std::uint64_t {
        if (n->hasAttribute(key)) {
            bool ok = false;
            const std::uint64_t v = n->getString(key, QString()).trimmed().toULongLong(&ok);
            if (ok) return v;
        }
        n->setString(key, QString::number(def));
        return def;
    };
    timeout = read(QStringLiteral("timeout"), 500);
    minLen = std::uint32_t(read(QStringLiteral("minLenLine"), 100));
    degreeTolerance = std::uint32_t(read(QStringLiteral("degreeTolerance"), 10));
}

void XTouchParameter::toNode(XNode* n) const {
    checkedNode(n);
    n->setString(QStringLiteral("timeout"), QString::number(std::uint32_t(timeout)));
    n->setString(QStringLiteral("minLenLine"), QString::number(minLen));
    n->setString(QStringLiteral("degreeTolerance"), QString::number(degreeTolerance));
}

QString XTouchParameter::toString() const {
    return QStringLiteral("degreeTolerance:%1, minLen:%2, timeout:%3")
        .arg(degreeTolerance)
        .arg(minLen)
        .arg(timeout);
}

// ---- XTouchPoints ----

void XTouchPoints::clear() {
    // Both times start equal, so the touch does not count as timed out until an end event moves
    // msEnd.
    msBegin = msEnd = std::int64_t(getMilliseconds());
    setFingerIds.clear();
    arFingerIds.clear();
    mapPoints.clear();
}

void XTouchPoints::fromTouchEvent(const XTouchEvent& e) {
    if (e.is_Begin()) clear();
    for (const QTouchEvent::TouchPoint& tp : e.touchPoints()) {
        const std::int32_t id = tp.id();
        // The set answers quickly whether a finger is known, while the vector keeps the order of
        // first contact. That order is what the index arguments below refer to, not Qt's finger
        // id.
        if (!setFingerIds.contains(id)) {
            setFingerIds.insert(id);
            arFingerIds.push_back(id);
        }
        mapPoints[id].push_back(truncated(tp.pos()));
    }
    if (e.is_End()) msEnd = std::int64_t(getMilliseconds());
}

std::vector<QPoint> XTouchPoints::pointsFromFinger(unsigned int index) const {
    if (index >= countPointArrays()) {
        logWarningF("XTouchPoints::pointsFromFinger - index '$' >= fingers:$", index,
                    countPointArrays());
        return {};
    }
    const auto it = mapPoints.find(arFingerIds[index]);
    return it == mapPoints.end() ? std::vector<QPoint>() : it->second;
}

XTouchLine XTouchPoints::touchLineFromFinger(unsigned int index) const {
    if (index >= countPointArrays()) return XTouchLine();
    const auto it = mapPoints.find(arFingerIds[index]);
    // A line needs two recorded points; with fewer the result is a default line.
    if (it == mapPoints.end() || it->second.size() < 2) return XTouchLine();
    return XTouchLine(it->second.front(), it->second.back());
}

bool XTouchPoints::isTimedOut() const {
    // The limit itself is still in time: with msTimeout at 500, a touch of 500 ms passes and one
    // of 501 ms is timed out.
    return std::uint64_t(msEnd) - std::uint64_t(msBegin) > msTimeout;
}

}  // namespace vek
