#pragma once
// Strokes and their classification into eight compass directions, the gesture settings with
// their node storage, and the tracks of every finger of a touch sequence.
#include "vek/plind/PlindExport.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSet>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace vek {

class XNode;
class XTouchEvent;

// A stroke from its first to its last point; y grows downwards.
struct VEK_PLIND_EXPORT XTouchLine {
    // The edge of a rectangle that a stroke crosses. TOP and BOTTOM also name stacking values
    // in the namespace; inside the class these are meant.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
    enum INTERSECT : int { RIGHT = 0, BOTTOM = 1, LEFT = 2, TOP = 3, NOT_INTERESECTED = 4 };
#pragma GCC diagnostic pop

    explicit XTouchLine(const QPoint& start = QPoint(0, 0), const QPoint& end = QPoint(0, 0))
        : ptStart(start), ptEnd(end) {}

    bool isDot() const { return ptStart == ptEnd; }
    float length() const;
    static float length(const QPointF& a, const QPointF& b);
    // Compass angle: 0 up, 90 right, 180 down, 270 left; meaningless for a dot.
    float degreesF() const;
    unsigned int degrees() const { return static_cast<unsigned int>(degreesF()); }
    // 0 north-east, 1 south-east, 2 south-west, 3 north-west.
    int quadrant() const;
    // The first edge crossed (right, bottom, left, top) and its crossing point.
    int intersetcsRect_1(const QRect& rect, QPoint& out) const;
    // True when two edges are crossed; first may be set even when false.
    bool intersetcsRect_2(const QRect& rect, QPoint& first, QPoint& second) const;
    static QString intersectionToString(int value);
    QString toString() const;

    QPoint ptStart;
    QPoint ptEnd;
};

// The three gesture settings.
struct VEK_PLIND_EXPORT XTouchParameter {
    // Missing or non-numeric attributes get their default written into the node.
    void fromNode(XNode* n);
    void toNode(XNode* n) const;
    QString toString() const;

    // Carried for the caller; no classification reads it.
    std::uint64_t timeout = 500;
    std::uint32_t minLen = 100;
    std::uint32_t degreeTolerance = 10;
};

struct VEK_PLIND_EXPORT XSingleFingerGesture {
    // 0 north ... 7 north-west clockwise; 8 no gesture.
    using XDIR = std::int32_t;

    XDIR calcDirection(const QRect& rect, float degreeTolerance, float minLen);
    XDIR calcDirection(const QRect& rect, const XTouchParameter& parameter);
    bool isDirectionTop() const { return direction == 0; }
    bool isDirectionRight() const { return direction == 2; }
    bool isDirectionBottom() const { return direction == 4; }
    bool isDirectionLeft() const { return direction == 6; }
    bool isValid() const { return direction != 8; }
    QString toString() const;
    static QString xDirToString(XDIR dir);

    XDIR direction = 8;
    XTouchLine touchLine;
};

// The track of each finger since the last touch begin.
struct VEK_PLIND_EXPORT XTouchPoints {
    void clear();
    void fromTouchEvent(const XTouchEvent& e);
    unsigned int countPointArrays() const { return static_cast<unsigned int>(arFingerIds.size()); }
    std::vector<QPoint> pointsFromFinger(unsigned int index) const;
    XTouchLine touchLineFromFinger(unsigned int index) const;
    bool isTimedOut() const;

    std::int64_t msEnd = 0;
    std::int64_t msBegin = 0;
    std::uint64_t msTimeout = 1000;
    QSet<std::int32_t> setFingerIds;
    std::vector<std::int32_t> arFingerIds;
    std::map<std::int32_t, std::vector<QPoint>> mapPoints;
};

}  // namespace vek
