#pragma once
// Small 2-D value types with 64-bit integer coordinates: rectangle, point, size, segment and
// border widths. A field at NOT_DEFINED (-2^31) marks a value as not defined. The y axis
// grows downwards. Arithmetic wraps on overflow; nothing is checked.
#include "vek/BaseExport.h"

#include <QtGlobal>

#include <type_traits>

class QString;

namespace vek {

class GDimension;

class VEK_BASE_EXPORT GPoint {
public:
    static constexpr qint64 NOT_DEFINED = -2147483648LL;
    static const GPoint INVALID;

    GPoint() = default;
    GPoint(const GPoint&) = default;
    GPoint(qint64 atX, qint64 atY) : x(atX), y(atY) {}
    virtual ~GPoint();
    GPoint& operator=(const GPoint&) = default;

    void set(const GPoint& p) { *this = p; }
    void setXY(qint64 px, qint64 py) {
        x = px;
        y = py;
    }
    GPoint& operator+=(const GPoint& p);
    GPoint& operator-=(const GPoint& p);

    bool isValid() const { return x != NOT_DEFINED && y != NOT_DEFINED; }
    bool isDefined() const { return isValid(); }
    // Both coordinates at the marker; a point with one marked coordinate is neither.
    bool isNotDefined() const { return x == NOT_DEFINED && y == NOT_DEFINED; }
    static GPoint getNotdefined();
    void setNotDefined();
    void setInvalid() { setNotDefined(); }

    // |dx| <= d and |dy| <= d, the differences taken on the low 32 bits of the coordinates.
    bool isInTheNearOf(const GPoint& p, int d) const;

    QString toString() const;  // "(x, y)", digits grouped by "."
    // Two integers separated by commas, blanks or tabs; anything else gives the not-defined
    // point. A null text ends the process.
    static GPoint fromString(const char* text);

    qint64 x = 0;
    qint64 y = 0;
};

class VEK_BASE_EXPORT GDimension {
public:
    static const GDimension INVALID;

    GDimension() = default;
    GDimension(const GDimension&) = default;
    GDimension(qint64 w, qint64 h) : width(w), height(h) {}
    virtual ~GDimension();
    GDimension& operator=(const GDimension&) = default;

    void setValues(qint64 w, qint64 h) {
        width = w;
        height = h;
    }
    bool equals(const GDimension& d) const { return width == d.width && height == d.height; }

    bool isValid() const { return width != GPoint::NOT_DEFINED && height != GPoint::NOT_DEFINED; }
    bool isDefined() const { return isValid(); }
    bool isNotDefined() const {
        return width == GPoint::NOT_DEFINED && height == GPoint::NOT_DEFINED;
    }
    static GDimension getNotdefined();
    void setNotDefined();
    void setInvalid() { setNotDefined(); }

    QString toString() const;  // "(width, height)", digits grouped by "."
    static GDimension fromString(const char* text);

    qint64 width = 0;
    qint64 height = 0;
};

class VEK_BASE_EXPORT GRect {
public:
    static const GRect INVALID;

    GRect() = default;
    GRect(const GRect&) = default;
    GRect(const GDimension& size) : width(size.width), height(size.height) {}
    GRect(qint64 atX, qint64 atY, qint64 w, qint64 h) : x(atX), y(atY), width(w), height(h) {}
    GRect(qint64 w, qint64 h) : width(w), height(h) {}
    virtual ~GRect();
    GRect& operator=(const GRect&) = default;

    bool operator==(const GRect& r) const {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
    // Moves the rectangle by p.
    GRect& operator+=(const GPoint& p);

    qint64 getX() const { return x; }
    qint64 left() const { return x; }
    qint64 getY() const { return y; }
    qint64 top() const { return y; }
    qint64 getWidth() const { return width; }
    qint64 getHeight() const { return height; }
    qint64 right() const;
    qint64 bottom() const;
    GPoint getTopLeft() const { return GPoint(x, y); }
    GPoint getPosition() const { return getTopLeft(); }
    GPoint getTopRight() const { return GPoint(right(), y); }
    GPoint getBottomLeft() const { return GPoint(x, bottom()); }
    GPoint getBottomRight() const { return GPoint(right(), bottom()); }
    // Halves truncate toward zero.
    GPoint getMiddle() const;
    GDimension getSize() const { return GDimension(width, height); }

    void setX(qint64 v) { x = v; }
    void setLeft(qint64 v) { x = v; }
    void setY(qint64 v) { y = v; }
    void setTop(qint64 v) { y = v; }
    void setWidth(qint64 v) { width = v; }
    void setHeight(qint64 v) { height = v; }
    void setPosition(const GPoint& p) {
        x = p.x;
        y = p.y;
    }
    void setPosition(qint64 px, qint64 py) {
        x = px;
        y = py;
    }
    void setSize(const GDimension& d) {
        width = d.width;
        height = d.height;
    }
    void setSize(qint64 w, qint64 h) {
        width = w;
        height = h;
    }
    void setValues(GRect& r) { *this = r; }
    void setValues(qint64 px, qint64 py, qint64 w, qint64 h) {
        x = px;
        y = py;
        width = w;
        height = h;
    }
    void addValues(qint64 dx, qint64 dy, qint64 dwidth, qint64 dheight);

    // Moves the right (bottom) edge to r; an edge left of (above) the left (top) edge becomes
    // the new left (top) edge, so the size stays positive.
    void setRight(qint64 r);
    void setBottom(qint64 b);
    // Moves every edge inwards by d; a negative d grows the rectangle.
    void shrink(qint64 d);
    // Centres r inside this rectangle, keeping r's size.
    void setRect2Middle(GRect& r) const;

    // Edges included: x <= px <= x + width and y <= py <= y + height. The float forms
    // truncate toward zero first.
    bool containsPoint(const GPoint& p) const { return containsPoint(p.x, p.y); }
    bool containsPoint(qint64 px, qint64 py) const;
    bool containsPoint(float px, float py) const;
    bool containsPoint(double px, double py) const;
    // Other integer types go to the 64-bit form instead of being ambiguous.
    template <typename I,
              std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, qint64>, int> = 0>
    bool containsPoint(I px, I py) const {
        return containsPoint(static_cast<qint64>(px), static_cast<qint64>(py));
    }
    bool containsLineHorz(qint64 py) const;
    bool containsRect(const GRect& r) const;

    // Edges excluded.
    bool containsPointExclude(const GPoint& p) const { return containsPointExclude(p.x, p.y); }
    bool containsPointExclude(qint64 px, qint64 py) const;
    bool containsRectExclude(const GRect& r) const;

    // At least one corner of r lies inside this rectangle. Not symmetric: a rectangle that
    // covers this one, or crosses it with no corner inside, does not intersect it.
    bool intersects(const GRect& r) const;
    bool intersectsExclude(const GRect& r) const;

    bool isValid() const;
    bool isDefined() const { return isValid(); }
    bool isNotDefined() const { return !isValid(); }
    bool isNormal() const { return x >= 0 && y >= 0 && width > 0 && height > 0; }
    static GRect getNotdefined();
    void setNotDefined();
    void setInvalid() { setNotDefined(); }

    // The overlap; width and height are 32-bit values, zero or negative without overlap.
    static GRect getIntersectedRect(const GRect& a, const GRect& b);
    static void getIntersectedRect(GRect& out, const GRect& a, const GRect& b);
    // A rectangle with a negative width or height counts as empty.
    static GRect getUnionRect(const GRect& a, const GRect& b);

    QString toString() const;  // "(x, y, width, height)", digits grouped by "."
    static GRect fromString(const char* text);

    qint64 x = 0;
    qint64 y = 0;
    qint64 width = 0;
    qint64 height = 0;
};

class VEK_BASE_EXPORT GLine {
public:
    static const GLine INVALID;

    GLine() = default;
    GLine(const GLine&) = default;
    GLine(GLine&&) = default;
    GLine(const GPoint& from, const GPoint& to) : p1(from), p2(to) {}
    GLine(qint64 x1, qint64 y1, qint64 x2, qint64 y2) : p1(x1, y1), p2(x2, y2) {}
    GLine& operator=(const GLine&) = default;
    GLine& operator=(GLine&&) = default;

    bool isValid() const { return p1.isValid() && p2.isValid(); }
    bool isDefined() const { return isValid(); }
    bool isNotDefined() const { return !isValid(); }
    static GLine getNotdefined();
    void setNotDefined();
    void setInvalid() { setNotDefined(); }

    // Four integers x1, y1, x2, y2.
    static GLine fromString(const char* text);

    GPoint p1;
    GPoint p2;
};

class VEK_BASE_EXPORT GThickness {
public:
    // All four widths 0; shared and unguarded.
    static GThickness thickness0;

    GThickness() : GThickness(0) {}
    GThickness(const GThickness&) = default;
    explicit GThickness(qint64 v) : top(v), left(v), bottom(v), right(v) {}
    GThickness(qint64 t, qint64 l, qint64 b, qint64 r) : top(t), left(l), bottom(b), right(r) {}
    GThickness& operator=(const GThickness&) = default;

    void set(const GThickness& t) { *this = t; }
    void set(qint64 v) { top = left = bottom = right = v; }
    void set(qint64 t, qint64 l, qint64 b, qint64 r) {
        top = t;
        left = l;
        bottom = b;
        right = r;
    }

    qint64 getWidth() const;   // left + right
    qint64 getHeight() const;  // top + bottom
    bool isZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }

    bool isDefined() const { return !isNotDefined(); }
    bool isNotDefined() const;
    static GThickness getNotdefined();
    void setNotDefined();
    void setInvalid() { setNotDefined(); }

    // "(top:t, left:l, bottom:b, right:r)", plain decimal.
    virtual QString toString() const;
    // Four integers top, left, bottom, right.
    static GThickness fromString(const char* text);

    qint64 top;
    qint64 left;
    qint64 bottom;
    qint64 right;
};

}  // namespace vek
