#pragma once
// Single-finger swipes: an event filter that follows the first finger from touch begin to
// touch end, checks the stroke (one finger, time limit, enough points, optional rectangle)
// and fires it with one of four directions.
#include "vek/XAtomic.h"
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QTouchEvent;

namespace vek {

struct VEK_PLIND_EXPORT XBasicTouchEvent {
    // Positions of the first finger from begin to end, in arrival order.
    std::vector<QPoint> points;
    // 0 top, 1 right, 2 bottom, 3 left.
    std::int32_t direction = 0;
    std::int64_t msDuration = 0;

    bool isTop() const { return direction == 0; }
    bool isRight() const { return direction == 1; }
    bool isBottom() const { return direction == 2; }
    bool isLeft() const { return direction == 3; }
    QString toString() const;
    // "[n] {x/y, ...}"; from 10 points on the first and last five around "... ".
    QString toStringPoints() const;
};

class VEK_PLIND_EXPORT XBasicTouchEventFilter : public QObject {
public:
    // The one filter of the process; minPoints counts only on the first call.
    static XBasicTouchEventFilter* get_instance(unsigned int minPoints);
    static bool hasTouchDevice();

    bool isOneFingerOnly() const { return oneFingerOnly; }
    void setOneFingerOnly(bool on) { oneFingerOnly = on; }
    // With a positive width and height, first and last point must lie inside.
    void setRectValid(const QRect& rect) { rectValid = rect; }

    // Always false: the watched object gets every event.
    bool eventFilter(QObject* obj, QEvent* e) override;

    XEventListener<std::function<void(const XBasicTouchEvent&)>> listenerGesture;
    // Time of the touch begin in milliseconds.
    std::uint64_t msBegin = 0;

    // Longest accepted stroke, milliseconds.
    static const std::uint64_t msTimeout;
    static XAtomic<bool> atomicDebugFlag;
    // While false, touch events are only logged.
    static XAtomic<bool> atomicEnableFilter;

protected:
    void touchBegin(QObject* obj, QTouchEvent* te);
    void touchUpdate(QObject* obj, QTouchEvent* te);
    void touchEnd(QObject* obj, QTouchEvent* te);

private:
    explicit XBasicTouchEventFilter(unsigned int minPointsArg);

    std::vector<QPoint> arPoints;
    std::uint32_t minPoints;
    bool oneFingerOnly = true;
    QRect rectValid;
};

}  // namespace vek
