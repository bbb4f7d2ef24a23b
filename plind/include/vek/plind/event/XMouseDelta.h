#pragma once
// Drag tracker: the offset of the current point from the start point and the step of the last
// update. The first update after construction or reset only records the start point.
#include "vek/plind/PlindExport.h"

#include <QPoint>
#include <QString>

namespace vek {

class LineSegment2;
class Vector2;
class XMouseEvent;

class VEK_PLIND_EXPORT XMouseDelta {
public:
    // Which axes an update changes; any other value only moves the current point.
    enum DELTAS : int { DELTA_Y = 1, DELTA_X = 2, DELTA_XY = 4 };

    XMouseDelta() = default;

    void reset() { *this = XMouseDelta(); }
    void fromPoint(const QPoint& p, DELTAS deltas);
    void fromMouse(const XMouseEvent& event, DELTAS deltas);

    bool hasData() const { return started && (dx != 0 || dy != 0); }
    bool hasDataX() const { return started && dx != 0; }
    bool hasDataY() const { return started && dy != 0; }
    bool hasDragData() const { return started && (dxLast != 0 || dyLast != 0); }
    QPoint pointDelta() const { return QPoint(dx, dy); }
    Vector2 getPoint() const;
    // The point before the last update.
    Vector2 getPointLast() const;
    // From the previous point to the current one; not defined without a last step.
    LineSegment2 getLineSegment() const;
    QString toString() const;

    int dx = 0;
    int dy = 0;
    int dxLast = 0;
    int dyLast = 0;
    QPoint pt;
    QPoint ptStart;
    bool started = false;
};

}  // namespace vek
