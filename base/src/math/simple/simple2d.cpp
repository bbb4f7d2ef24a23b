/*
 * Integer points, sizes, rectangles, lines and margins that share one value, ND, for a field that
 * is not set. Containment tests rest on two small range checks, and text is read through
 * readIntegers, with a wrong number of pieces giving a value filled with ND. A rectangle stores
 * its origin and size and works out right and bottom on demand, so changing x alone moves the far
 * side as well.
 */
#include "vek/simple2d.h"

#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/Tokenizer.h"
#include "vek/XStringStream.h"

#include "IntNarrowing.h"

#include <QString>

namespace vek {

namespace {

constexpr qint64 ND = GPoint::NOT_DEFINED;
const char* const SOURCE_PATH = "math/simple/simple2d";

// Splits text at commas, blanks and tabs; with exactly count pieces reads each as a base-10
// integer (0 when it is none) into values and returns true.
bool readIntegers(const char* text, int line, qint64* values, unsigned int count) {
    if (text == nullptr) nullPointerHandling(SOURCE_PATH, line, QStringLiteral("pStr == NULL"));
    const Tokenizer tokens(QString::fromUtf8(text), QStringLiteral(", \t"));
    // Too few or too many pieces refuse the whole text and leave values untouched. A piece that is
    // no number does not: "3,x" gives 3 and 0.
    if (tokens.size() != count) return false;
    for (unsigned int i = 0; i < count; ++i) values[i] = tokens.nextLong(0);
    return true;
}

// Both ends belong to the range: lo 0 and extent 10 accept 0 and 10, which makes eleven values. A
// negative extent accepts nothing.
bool contains(qint64 lo, qint64 extent, qint64 v) {
    return lo <= v && v <= narrow::add(lo, extent);
}

// Both ends are left out, so extent 1 already leaves no whole number between them.
bool containsExclude(qint64 lo, qint64 extent, qint64 v) {
    return lo < v && v < narrow::add(lo, extent);
}

}  // namespace

// ---------------------------------------------------------------------------------- GPoint

const GPoint GPoint::INVALID(ND, ND);

GPoint::~GPoint() = default;

GPoint& GPoint::operator+=(const GPoint& p) {
    x = narrow::add(x, p.x);
    y = narrow::add(y, p.y);
    return *this;
}

GPoint& GPoint::operator-=(const GPoint& p) {
    x = narrow::sub(x, p.x);
    y = narrow::sub(y, p.y);
    return *this;
}

GPoint GPoint::getNotdefined() { return GPoint(ND, ND); }

void GPoint::setNotDefined() { x = y = ND; }

bool GPoint::isInTheNearOf(const GPoint& p, int d) const {
    // The 32-bit differences wrap; their absolute values are taken in 64 bits.
    const qint64 dx = narrow::sub32(narrow::low32(x), narrow::low32(p.x));
    const qint64 dy = narrow::sub32(narrow::low32(y), narrow::low32(p.y));
    // The reach is a square, not a circle: with d 5 the offset (5,5) is near, though it is about
    // 7.07 away. With a negative d nothing is near.
    return (dx < 0 ? -dx : dx) <= d && (dy < 0 ? -dy : dy) <= d;
}

QString GPoint::toString() const { return xprintF("($, $)", format1000(x), format1000(y)); }

GPoint GPoint::fromString(const char* text) {
    qint64 v[2];
    // The parentheses that toString writes are not separators here, so the text has to come
    // without them.
    if (!readIntegers(text, __LINE__, v, 2)) return getNotdefined();
    return GPoint(v[0], v[1]);
}

// ------------------------------------------------------------------------------ GDimension

const GDimension GDimension::INVALID(ND, ND);

GDimension::~GDimension() = default;

GDimension GDimension::getNotdefined() { return GDimension(ND, ND); }

void GDimension::setNotDefined() { width = height = ND; }

QString GDimension::toString() const {
    return xprintF("($, $)", format1000(width), format1000(height));
}

GDimension GDimension::fromString(const char* text) {
    qint64 v[2];
    if (!readIntegers(text, __LINE__, v, 2)) return getNotdefined();
    return GDimension(v[0], v[1]);
}

// ----------------------------------------------------------------------------------- GRect

const GRect GRect::INVALID(ND, ND, ND, ND);

GRect::~GRect() = default;

GRect& GRect::operator+=(const GPoint& p) {
    x = narrow::add(x, p.x);
    y = narrow::add(y, p.y);
    return *this;
}

qint64 GRect::right() const { return narrow::add(x, width); }

qint64 GRect::bottom() const { return narrow::add(y, height); }

GPoint GRect::getMiddle() const {
    // The halves drop the fraction, so a width of 5 gives x + 2.
    return GPoint(narrow::add(x, width / 2), narrow::add(y, height / 2));
}

void GRect::addValues(qint64 dx, qint64 dy, qint64 dwidth, qint64 dheight) {
    x = narrow::add(x, dx);
    y = narrow::add(y, dy);
    width = narrow::add(width, dwidth);
    height = narrow::add(height, dheight);
}

void GRect::setRight(qint64 r) {
    width = narrow::sub(r, x);
    // An edge left of x turns the rectangle round instead of leaving a negative width: x 10 and r
    // 4 give width -6, which becomes x 4 and width 6. The old left side is now the right one.
    if (width < 0) {
        width = narrow::neg(width);
        x = r;
    }
}

void GRect::setBottom(qint64 b) {
    height = narrow::sub(b, y);
    if (height < 0) {
        height = narrow::neg(height);
        y = b;
    }
}

void GRect::shrink(qint64 d) {
    const qint64 twice = narrow::add(d, d);
    x = narrow::add(x, d);
    y = narrow::add(y, d);
    // Both sides lose d, hence twice. Nothing stops at zero: width 10 and d 6 leave -2, which
    // contains no point. A negative d enlarges.
    width = narrow::sub(width, twice);
    height = narrow::sub(height, twice);
}

void GRect::setRect2Middle(GRect& r) const {
    // Only the position of r changes. A larger r sticks out evenly on both sides: width 10 and
    // r.width 14 give x - 2.
    r.x = narrow::add(x, narrow::sub(width, r.width) / 2);
    r.y = narrow::add(y, narrow::sub(height, r.height) / 2);
}

bool GRect::containsPoint(qint64 px, qint64 py) const {
    return contains(x, width, px) && contains(y, height, py);
}

bool GRect::containsPoint(float px, float py) const {
    // The fraction is cut towards zero, so -0.5 becomes 0 and lies inside a rectangle that starts
    // at 0.
    return containsPoint(narrow::truncToInt64(px), narrow::truncToInt64(py));
}

bool GRect::containsPoint(double px, double py) const {
    return containsPoint(narrow::truncToInt64(px), narrow::truncToInt64(py));
}

bool GRect::containsLineHorz(qint64 py) const { return contains(y, height, py); }

bool GRect::containsRect(const GRect& r) const {
    // Two opposite corners are enough, since the sides run parallel to the axes.
    return containsPoint(r.x, r.y) && containsPoint(r.right(), r.bottom());
}

bool GRect::containsPointExclude(qint64 px, qint64 py) const {
    return containsExclude(x, width, px) && containsExclude(y, height, py);
}

bool GRect::containsRectExclude(const GRect& r) const {
    return containsPointExclude(r.x, r.y) && containsPointExclude(r.right(), r.bottom());
}

bool GRect::intersects(const GRect& r) const {
    const qint64 r2 = r.right();
    const qint64 b2 = r.bottom();
    return containsPoint(r.x, r.y) || containsPoint(r2, r.y) || containsPoint(r.x, b2) ||
           containsPoint(r2, b2);
}

bool GRect::intersectsExclude(const GRect& r) const {
    const qint64 r2 = r.right();
    const qint64 b2 = r.bottom();
    return containsPointExclude(r.x, r.y) || containsPointExclude(r2, r.y) ||
           containsPointExclude(r.x, b2) || containsPointExclude(r2, b2);
}

// One ND field is enough to make it invalid; a negative size is not looked at.
bool GRect::isValid() const { return x != ND && y != ND && width != ND && height != ND; }

GRect GRect::getNotdefined() { return GRect(ND, ND, ND, ND); }

void GRect::setNotDefined() { x = y = width = height = ND; }

GRect GRect::getIntersectedRect(const GRect& a, const GRect& b) {
    GRect out;
    getIntersectedRect(out, a, b);
    return out;
}

void GRect::getIntersectedRect(GRect& out, const GRect& a, const GRect& b) {
    // The four limits are taken before out is written, so out may be a or b itself.
    const qint64 x = qMax(a.x, b.x);
    const qint64 y = qMax(a.y, b.y);
    const qint64 r = qMin(a.right(), b.right());
    const qint64 btm = qMin(a.bottom(), b.bottom());
    // 32-bit width and height, as the callers have always received them.
    out.x = x;
    out.y = y;
    // Rectangles that do not meet give a negative size: x from 0 to 10 and from 20 to 25 give
    // width 10 - 20 = -10. getUnionRect takes such a result as empty.
    out.width = narrow::low32(narrow::sub(r, x));
    out.height = narrow::low32(narrow::sub(btm, y));
}

GRect GRect::getUnionRect(const GRect& a, const GRect& b) {
    // A negative size counts as no rectangle and leaves the other one unchanged; if both are
    // negative, b comes back. A size of 0 still counts and can stretch the result.
    if (a.width < 0 || a.height < 0) return b;
    if (b.width < 0 || b.height < 0) return a;
    const qint64 x = qMin(a.x, b.x);
    const qint64 y = qMin(a.y, b.y);
    return GRect(x, y, narrow::sub(qMax(a.right(), b.right()), x),
                 narrow::sub(qMax(a.bottom(), b.bottom()), y));
}

QString GRect::toString() const {
    return xprintF("($, $, $, $)", format1000(x), format1000(y), format1000(width),
                   format1000(height));
}

GRect GRect::fromString(const char* text) {
    qint64 v[4];
    if (!readIntegers(text, __LINE__, v, 4)) return getNotdefined();
    return GRect(v[0], v[1], v[2], v[3]);
}

// ----------------------------------------------------------------------------------- GLine

const GLine GLine::INVALID(ND, ND, ND, ND);

GLine GLine::getNotdefined() { return GLine(ND, ND, ND, ND); }

void GLine::setNotDefined() {
    p1.setNotDefined();
    p2.setNotDefined();
}

GLine GLine::fromString(const char* text) {
    qint64 v[4];
    if (!readIntegers(text, __LINE__, v, 4)) return getNotdefined();
    return GLine(v[0], v[1], v[2], v[3]);
}

// ------------------------------------------------------------------------------ GThickness

GThickness GThickness::thickness0(0);

qint64 GThickness::getWidth() const { return narrow::add(left, right); }

qint64 GThickness::getHeight() const { return narrow::add(top, bottom); }

// A single ND side makes the whole thickness undefined.
bool GThickness::isNotDefined() const {
    return top == ND || left == ND || bottom == ND || right == ND;
}

GThickness GThickness::getNotdefined() { return GThickness(ND); }

void GThickness::setNotDefined() { set(ND); }

QString GThickness::toString() const {
    return xprintF("(top:$, left:$, bottom:$, right:$)", top, left, bottom, right);
}

GThickness GThickness::fromString(const char* text) {
    qint64 v[4];
    if (!readIntegers(text, __LINE__, v, 4)) return getNotdefined();
    return GThickness(v[0], v[1], v[2], v[3]);
}

}  // namespace vek
