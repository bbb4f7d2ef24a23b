/*
 * Recognises a simple touch stroke and reports it as going to the top, right, bottom or left.
 * touchBegin starts a stroke, touchUpdate adds a point, and touchEnd checks the stroke, works out
 * its direction and fires listenerGesture. The filter only listens: eventFilter always returns
 * false, so the touch events go on to their target. Points and start time belong to the instance,
 * but flagGestureValid is shared by the whole file, so strokes must come one after the other.
 */
#include "vek/plind/event/XBasicTouchEventFilter.h"

#include "vek/FormatHelpers.h"
#include "vek/inline/Logger_inline.h"
#include "vek/VekTime.h"
#include "vek/plind/event/XTouchEvent.h"

#include <QTouchEvent>

#include <cstdlib>

namespace vek {

namespace {
// The current stroke began with an acceptable number of fingers.
bool flagGestureValid = true;

QString pointText(const QPoint& p) { return QStringLiteral("%1/%2").arg(p.x()).arg(p.y()); }
}  // namespace

// The longest stroke that counts, in milliseconds: 5000 still passes, 5001 doesn't.
const std::uint64_t XBasicTouchEventFilter::msTimeout = 5000;
XAtomic<bool> XBasicTouchEventFilter::atomicDebugFlag(false);
XAtomic<bool> XBasicTouchEventFilter::atomicEnableFilter(true);

// The codes run clockwise from the top and must match those that touchEnd sets.
QString XBasicTouchEvent::toString() const {
    switch (direction) {
    case 0: return QStringLiteral("TOP");
    case 1: return QStringLiteral("RIGHT");
    case 2: return QStringLiteral("BOTTOM");
    case 3: return QStringLiteral("LEFT");
    default: return QStringLiteral("??? DIRECTION");
    }
}

// Up to nine points are listed in full, and from ten on only the first and last five. With 12
// points the sixth and seventh are left out; with exactly ten the two halves meet and none is lost
// or repeated. The long form needs at least five points, or n - 5 would wrap around.
QString XBasicTouchEvent::toStringPoints() const {
    QString s = QStringLiteral("[%1] {").arg(points.size());
    const size_t n = points.size();
    if (n < 10) {
        for (size_t i = 0; i < n; ++i) {
            if (i > 0) s += QStringLiteral(", ");
            s += pointText(points[i]);
        }
    } else {
        for (size_t i = 0; i < 5; ++i) s += pointText(points[i]) + QStringLiteral(", ");
        s += QStringLiteral("... ");
        for (size_t i = n - 5; i < n; ++i) {
            if (i > n - 5) s += QStringLiteral(", ");
            s += pointText(points[i]);
        }
    }
    return s + QLatin1Char('}');
}

XBasicTouchEventFilter::XBasicTouchEventFilter(unsigned int minPointsArg)
    : QObject(nullptr), minPoints(minPointsArg) {
    // The flag is static, so making a filter switches filtering back on for all instances.
    atomicEnableFilter = true;
}

// The argument counts at the first call only; later calls get the same object with the minimum set
// then.
XBasicTouchEventFilter* XBasicTouchEventFilter::get_instance(unsigned int minPointsArg) {
    static XBasicTouchEventFilter instance(minPointsArg);
    return &instance;
}

bool XBasicTouchEventFilter::hasTouchDevice() {
    const bool has = XTouchEvent::hasTouchDevice();
    if (atomicDebugFlag)
        logDebugF("XBasicTouchEventFilter::hasTouchDevice:$", has ? "true" : "false");
    return has;
}

bool XBasicTouchEventFilter::eventFilter(QObject* obj, QEvent* e) {
    const char* step = nullptr;
    switch (e->type()) {
    case QEvent::TouchBegin: step = "touchBegin"; break;
    case QEvent::TouchUpdate: step = "touchUpdate"; break;
    case QEvent::TouchEnd: step = "touchEnd"; break;
    default: return false;
    }
    // Asked after the type check, so a disabled filter logs touch events and not every event it
    // sees.
    if (!atomicEnableFilter) {
        logDebugF("XBasicTouchEventFilter::eventFilter,disabled, $ not used", step);
        return false;
    }
    auto* te = dynamic_cast<QTouchEvent*>(e);
    if (te == nullptr) return false;
    if (e->type() == QEvent::TouchBegin) {
        touchBegin(obj, te);
    } else if (e->type() == QEvent::TouchUpdate) {
        touchUpdate(obj, te);
    } else {
        touchEnd(obj, te);
    }
    return false;
}

void XBasicTouchEventFilter::touchBegin(QObject*, QTouchEvent* te) {
    flagGestureValid = true;
    arPoints.clear();
    const auto& list = te->touchPoints();
    if (oneFingerOnly && list.size() > 1) {
        logWarningF("XBasicTouchEventFilter::touchBegin, one finger allowed only !");
        // Returns before msBegin is set. That does no harm, because touchEnd looks at this flag
        // before it uses the time.
        flagGestureValid = false;
        return;
    }
    msBegin = getMilliseconds();
    if (!list.isEmpty()) arPoints.push_back(list.first().pos().toPoint());
    if (atomicDebugFlag)
        logDebugF("XBasicTouchEventFilter::touchBegin, ms:$, listTouchPoints:$",
                  format1000(qint64(msBegin)), list.size());
}

void XBasicTouchEventFilter::touchUpdate(QObject*, QTouchEvent* te) {
    const auto& list = te->touchPoints();
    if (oneFingerOnly && list.size() > 1) {
        logWarningF("XBasicTouchEventFilter::touchUpdate, one finger allowed only !");
        // Stays false until the next touchBegin, so a second finger spoils the whole stroke, even
        // if it is lifted again at once.
        flagGestureValid = false;
        return;
    }
    // Only the first touch point is recorded, even when several fingers are allowed, so arPoints
    // follows a single path.
    if (!list.isEmpty()) arPoints.push_back(list.first().pos().toPoint());
    if (atomicDebugFlag)
        logDebugF("XBasicTouchEventFilter::touchUpdate, listTouchPoints:$", list.size());
}

void XBasicTouchEventFilter::touchEnd(QObject*, QTouchEvent* te) {
    if (!flagGestureValid) {
        logWarningF(
            "XBasicTouchEventFilter::touchEnd, one finger allowed only ! - this event is not "
            "valid");
        return;
    }
    const auto& list = te->touchPoints();
    if (oneFingerOnly && list.size() > 1) {
        logWarningF("XBasicTouchEventFilter::touchEnd, one finger allowed only !");
        return;
    }
    // The point where the finger lifts belongs to the stroke: it counts towards minPoints and sets
    // the end of the direction.
    if (!list.isEmpty()) arPoints.push_back(list.first().pos().toPoint());
    if (atomicDebugFlag)
        logDebugF("XBasicTouchEventFilter::touchEnd, ms:$, listTouchPoints:$",
                  format1000(qint64(msBegin)), list.size());
    // Unsigned, so an end time before msBegin wraps to a huge value, which the timeout check
    // rejects.
    const std::uint64_t duration = getMilliseconds() - msBegin;
    if (duration > msTimeout) {
        logWarningF(
            "XBasicTouchEventFilter::touchEnd, gesture not valid, time bigger than timeout, $ > $",
            duration, msTimeout);
        return;
    }
    // A stroke without any point is never fired (also with minPoints 0).
    if (arPoints.size() < minPoints || arPoints.empty()) {
        logWarningF(
            "XBasicTouchEventFilter::touchEnd, too less points, minimal points for a gesture:$, "
            "but we have:$",
            minPoints, arPoints.size());
        return;
    }
    if (atomicDebugFlag) {
        logDebugF("XBasicTouchEventFilter::touchEnd, msDiff:$, arPoints.size():$",
                  format1000(qint64(duration)), arPoints.size());
        logDebugF("");
    }
    const QPoint first = arPoints.front();
    const QPoint last = arPoints.back();
    const int dx = last.x() - first.x();
    const int dy = last.y() - first.y();
    std::int32_t direction;
    // The longer axis decides. From 10/10 to 60/30, dx is 50 and dy is 20, so the result is 1,
    // RIGHT. Equal lengths count as vertical, and as y grows downwards, a negative dy means TOP. A
    // stroke that ends where it began gives 2, BOTTOM.
    if (std::abs(dx) > std::abs(dy)) {
        direction = dx < 0 ? 3 : 1;
    } else {
        direction = dy < 0 ? 0 : 2;
    }
    XBasicTouchEvent event;
    event.points = arPoints;
    event.direction = direction;
    event.msDuration = std::int64_t(duration);
    // A rectangle without area sets no limit. Otherwise the first and last points must lie inside
    // it, while those between may leave it.
    if (rectValid.width() <= 0 || rectValid.height() <= 0 ||
        (rectValid.contains(first) && rectValid.contains(last))) {
        listenerGesture.fire(event);
    }
}

}  // namespace vek
