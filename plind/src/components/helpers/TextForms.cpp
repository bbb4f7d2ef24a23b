/*
 * Converts Qt geometry types, fonts, vectors and number arrays to comma-separated text and back.
 * The typeToString overloads write the text; the parseType overloads split it, check the pieces
 * and build the value. smartParse sits on top: it takes the text of a line edit, parses it into a
 * fresh object and hands that to the caller on success, or logs a warning and returns false. It is
 * instantiated by hand, so offering it for another type takes a parser, a type name and an
 * instantiation.
 */
#include "vek/plind/TextForms.h"

#include "vek/Tokenizer.h"
#include "vek/Vector2.h"
#include "vek/Vector3.h"
#include "vek/Vector4.h"
#include "vek/XStringStream.h"
#include "vek/XTypeSet.h"
#include "vek/inline/Logger_inline.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QTimeZone>

namespace vek {

namespace {

const QString COMMA = QStringLiteral(",");

// Pieces between commas, empty ones dropped, not trimmed.
Tokenizer split(const QString& text) { return Tokenizer(text, COMMA); }

bool toInt(const QString& token, int& out) {
    bool ok = false;
    out = token.toInt(&ok, 10);
    return ok;
}

bool toFloat(const QString& token, float& out) {
    bool ok = false;
    out = token.toFloat(&ok);
    return ok;
}

// Exactly n tokens, each read as int; the target is untouched unless all are read.
bool readInts(const QString& text, int n, int* out) {
    if (text.isEmpty()) return false;
    const Tokenizer tokens = split(text);
    // Empty pieces are gone by now, so "1,,2" counts as two tokens and passes where n is 2.
    if (tokens.size() != static_cast<unsigned int>(n)) return false;
    for (int i = 0; i < n; ++i) {
        // A failure at a later token leaves earlier slots of out filled. The parseType callers
        // pass a local array, which is what keeps their target untouched.
        if (!toInt(tokens.tokenAt(static_cast<unsigned int>(i)), out[i])) return false;
    }
    return true;
}

// Works like readInts, but for float; "3" is accepted as well as "3.5".
bool readFloats(const QString& text, int n, float* out) {
    if (text.isEmpty()) return false;
    const Tokenizer tokens = split(text);
    if (tokens.size() != static_cast<unsigned int>(n)) return false;
    for (int i = 0; i < n; ++i) {
        if (!toFloat(tokens.tokenAt(static_cast<unsigned int>(i)), out[i])) return false;
    }
    return true;
}

// Separates with a bare comma, the same one split() cuts at: 1.5 and 2 give "1.5,2".
QString joinReals(std::initializer_list<double> values) {
    QString text;
    bool first = true;
    for (double v : values) {
        if (!first) text += QLatin1Char(',');
        first = false;
        text += realToString(v);
    }
    return text;
}

QString joinInts(std::initializer_list<int> values) {
    QString text;
    bool first = true;
    for (int v : values) {
        if (!first) text += QLatin1Char(',');
        first = false;
        text += QString::number(v);
    }
    return text;
}

// Picks the Qt conversion by element type at compile time; the last branch serves double. Integers
// are read in base 10, so "0x10" fails, and so does a number outside the range of E.
template <class E>
bool convert(const QString& token, E& out) {
    bool ok = false;
    if constexpr (std::is_same_v<E, int>) {
        out = token.toInt(&ok, 10);
    } else if constexpr (std::is_same_v<E, unsigned int>) {
        out = token.toUInt(&ok, 10);
    } else if constexpr (std::is_same_v<E, long long>) {
        out = token.toLongLong(&ok, 10);
    } else if constexpr (std::is_same_v<E, unsigned long long>) {
        out = token.toULongLong(&ok, 10);
    } else if constexpr (std::is_same_v<E, float>) {
        out = token.toFloat(&ok);
    } else {
        out = token.toDouble(&ok);
    }
    return ok;
}

template <class E>
bool parseArray(const QString& text, GuiArray<E>& value) {
    // Empty text is a valid empty array here, unlike in readInts and readFloats, where it is an
    // error.
    if (text.isEmpty()) return true;
    const Tokenizer tokens = split(text);
    for (unsigned int i = 0; i < tokens.size(); ++i) {
        E element{};
        if (!convert(tokens.tokenAt(i), element)) return false;
        // Elements are appended to what the array already holds, and those read before a bad token
        // stay in it. smartParse avoids both effects by passing a new array.
        value.values.push_back(element);
    }
    return true;
}

// Compares whole tokens in these four spellings; other text, such as "yes", reads as false and not
// as an error.
bool isTrueToken(const QString& token) {
    return token == QLatin1String("1") || token == QLatin1String("true") ||
           token == QLatin1String("TRUE") || token == QLatin1String("True");
}

}  // namespace

QString realToString(double value) {
    QString text;
    {
        XStringStream stream(text);
        // With smart notation the precision counts significant digits, not decimals: 0.5 gives
        // "0.5" and 1234567 gives "1.23457e+06".
        stream.setRealNumberNotation(QTextStream::SmartNotation);
        stream.setRealNumberPrecision(6);
        stream << value;
    }
    return text;
}

QString typeToString(const QMargins& v) {
    return joinInts({v.left(), v.top(), v.right(), v.bottom()});
}
QString typeToString(const QPoint& v) { return joinInts({v.x(), v.y()}); }
QString typeToString(const QPointF& v) { return joinReals({v.x(), v.y()}); }
// Writes position and size, not two corners: a rectangle at 10,20 that is 30 wide and 40 high
// gives "10,20,30,40". The QRect parser reads the same order.
QString typeToString(const QRect& v) { return joinInts({v.x(), v.y(), v.width(), v.height()}); }
QString typeToString(const QRectF& v) { return joinReals({v.x(), v.y(), v.width(), v.height()}); }
QString typeToString(const QSize& v) { return joinInts({v.width(), v.height()}); }
QString typeToString(const QSizeF& v) { return joinReals({v.width(), v.height()}); }
QString typeToString(const Vector2& v) { return joinReals({v[0], v[1]}); }
QString typeToString(const Vector3& v) { return joinReals({v[0], v[1], v[2]}); }
QString typeToString(const Vector4& v) { return joinReals({v[0], v[1], v[2], v[3]}); }
// The form is "#rrggbb", so the alpha channel is not part of the text.
QString typeToString(const QColor& v) { return v.name(); }
// Writes family, point size, bold and italic. Weights above Medium count as bold, and both italic
// and oblique styles count as italic, so finer differences are lost in the text.
QString typeToString(const QFont& v) {
    return xprintF("$,$,$,$", v.family(), v.pointSize(), v.weight() > QFont::Medium,
                   v.style() != QFont::StyleNormal);
}
QString typeToString(const QTimeZone& v) { return QString::fromUtf8(v.id()); }

// The order is left, top, right, bottom, as typeToString writes it and as the QMargins constructor
// takes it.
bool parseType(const QString& text, QMargins& value) {
    int c[4];
    if (!readInts(text, 4, c)) return false;
    value = QMargins(c[0], c[1], c[2], c[3]);
    return true;
}

bool parseType(const QString& text, QPoint& value) {
    int c[2];
    if (!readInts(text, 2, c)) return false;
    value = QPoint(c[0], c[1]);
    return true;
}

// The numbers pass through float before they become double, so about seven significant digits
// survive.
bool parseType(const QString& text, QPointF& value) {
    float c[2];
    if (!readFloats(text, 2, c)) return false;
    value = QPointF(double(c[0]), double(c[1]));
    return true;
}

bool parseType(const QString& text, QRect& value) {
    int c[4];
    if (!readInts(text, 4, c)) return false;
    value = QRect(c[0], c[1], c[2], c[3]);
    return true;
}

bool parseType(const QString& text, QRectF& value) {
    float c[4];
    if (!readFloats(text, 4, c)) return false;
    value = QRectF(double(c[0]), double(c[1]), double(c[2]), double(c[3]));
    return true;
}

bool parseType(const QString& text, QSize& value) {
    int c[2];
    if (!readInts(text, 2, c)) return false;
    value = QSize(c[0], c[1]);
    return true;
}

bool parseType(const QString& text, QSizeF& value) {
    float c[2];
    if (!readFloats(text, 2, c)) return false;
    value = QSizeF(double(c[0]), double(c[1]));
    return true;
}

bool parseType(const QString& text, Vector2& value) {
    float c[2];
    if (!readFloats(text, 2, c)) return false;
    value = Vector2(c[0], c[1]);
    return true;
}

bool parseType(const QString& text, Vector3& value) {
    float c[3];
    if (!readFloats(text, 3, c)) return false;
    value = Vector3(c[0], c[1], c[2]);
    return true;
}

bool parseType(const QString& text, Vector4& value) {
    float c[4];
    if (!readFloats(text, 4, c)) return false;
    value = Vector4(c[0], c[1], c[2], c[3]);
    return true;
}

// Expects exactly four pieces: family, size, bold, italic. A family name that contains a comma
// gives too many pieces and is rejected. Empty text or a wrong count leaves value alone, whereas a
// bad size sets it to the application font; the result is false in both cases, so callers should
// go by the return value.
bool parseType(const QString& text, QFont& value) {
    if (text.isEmpty()) return false;
    const Tokenizer tokens = split(text);
    if (tokens.size() != 4) return false;
    // Only the family is trimmed; the other three pieces are used as split.
    const QString family = tokens.tokenAt(0).trimmed();
    const QString sizeToken = tokens.tokenAt(1);
    bool ok = false;
    // An unsigned read makes a negative size fail here: "-1" takes the warning path.
    const unsigned int size = sizeToken.toUInt(&ok, 10);
    if (!ok) {
        value = QApplication::font();
        logWarningF("::parseType, cannot parse<uint> this '$', line is '$'", sizeToken, text);
        return false;
    }
    // 96 itself is still accepted; 97 is the first size refused.
    if (size > 96) {
        value = QApplication::font();
        logWarningF("::parseType, size: $ is too big. maximum is:$", size, 96);
        return false;
    }
    const bool bold = isTrueToken(tokens.tokenAt(2));
    const bool italic = isTrueToken(tokens.tokenAt(3));
    // 75 and 50 are Qt 5's Bold and Normal weights, so a DemiBold font that was written as bold
    // comes back as Bold.
    value = QFont(family, static_cast<int>(size), bold ? 75 : 50, italic);
    return true;
}

bool parseType(const QString& text, GuiArray<int>& value) { return parseArray(text, value); }
bool parseType(const QString& text, GuiArray<unsigned int>& value) {
    return parseArray(text, value);
}
bool parseType(const QString& text, GuiArray<long long>& value) { return parseArray(text, value); }
bool parseType(const QString& text, GuiArray<unsigned long long>& value) {
    return parseArray(text, value);
}
bool parseType(const QString& text, GuiArray<float>& value) { return parseArray(text, value); }
bool parseType(const QString& text, GuiArray<double>& value) { return parseArray(text, value); }

namespace {

// Literal names, never demangled: stored texts and log filters rely on them.
template <class T>
QString textFormTypeName();

// The primary template has no body, so a type used with smartParse but lacking a specialisation
// here breaks the build instead of logging an empty name.
template <>
QString textFormTypeName<QMargins>() {
    return XTypeSet::str_QMargins;
}
template <>
QString textFormTypeName<QPoint>() {
    return XTypeSet::str_QPoint;
}
template <>
QString textFormTypeName<QPointF>() {
    return XTypeSet::str_QPointF;
}
template <>
QString textFormTypeName<QRect>() {
    return XTypeSet::str_QRect;
}
template <>
QString textFormTypeName<QRectF>() {
    return XTypeSet::str_QRectF;
}
template <>
QString textFormTypeName<QSize>() {
    return XTypeSet::str_QSize;
}
template <>
QString textFormTypeName<QSizeF>() {
    return XTypeSet::str_QSizeF;
}
template <>
QString textFormTypeName<Vector2>() {
    return XTypeSet::str_Vector2;
}
template <>
QString textFormTypeName<Vector3>() {
    return XTypeSet::str_Vector3;
}
template <>
QString textFormTypeName<Vector4>() {
    return XTypeSet::str_Vector4;
}
template <>
QString textFormTypeName<GuiArray<int>>() {
    return QStringLiteral("GuiArray<int>");
}
template <>
QString textFormTypeName<GuiArray<unsigned int>>() {
    return QStringLiteral("GuiArray<unsigned int>");
}
template <>
QString textFormTypeName<GuiArray<long long>>() {
    // The __int64 spelling is returned on each platform, whatever the compiler calls the type; the
    // unsigned variant below follows the same rule.
    return QStringLiteral("GuiArray<__int64>");
}
template <>
QString textFormTypeName<GuiArray<unsigned long long>>() {
    return QStringLiteral("GuiArray<unsigned __int64>");
}
template <>
QString textFormTypeName<GuiArray<float>>() {
    return QStringLiteral("GuiArray<float>");
}
template <>
QString textFormTypeName<GuiArray<double>>() {
    return QStringLiteral("GuiArray<double>");
}

}  // namespace

// Reads the line edit once and uses that text for both the parse and the warning. Which parseType
// runs is settled by overload resolution on T.
template <class T>
bool smartParse(QLineEdit* edit, T& value) {
    const QString text = edit->text();  // the toolkit's text: untrimmed
    // Parsing into a new object protects value from a parser that writes before it fails. It also
    // makes an array replace the old one: "3" typed over 1,2 gives just 3, although parseArray
    // appends.
    T fresh{};
    if (!parseType(text, fresh)) {
        logWarningF("::smartParse<$>, parsing problems with: '$'", textFormTypeName<T>(), text);
        return false;
    }
    value = fresh;
    return true;
}

// The template body is in this file, so other files can link only against the types listed here.
// QFont has a parser but no entry.
template VEK_PLIND_EXPORT bool smartParse(QLineEdit*, QMargins&);
template VEK_PLIND_EXPORT bool smartParse(QLineEdit*, QPoint&);
template VEK_PLIND_EXPORT bool smartParse(QLineEdit*, QPointF&);
template VEK_PLIND_EXPORT bool smartParse(QLineEdit*, QRect&);
template VEK_PLIND_EXPORT bool smartParse(QLineEdit*, QRectF&);
template VEK_PLIND_EXPORT bool smartParse(QLineEdit*, QSize&);
template VEK_PLIND_EXPORT bool smartParse(QLineEdit*, QSizeF&);
template VEK_PLIND_EXPORT bool smartParse(QLineEdit*, Vector2&);
template VEK_PLIND_EXPORT bool smartParse(QLineEdit*, Vector3&);
template VEK_PLIND_EXPORT bool smartParse(QLineEdit*, Vector4&);
// For the array types an emptied line edit succeeds and clears the value; for the types above it
// logs a warning and keeps the old value.
template VEK_PLIND_EXPORT bool smartParse(QLineEdit*, GuiArray<int>&);
template VEK_PLIND_EXPORT bool smartParse(QLineEdit*, GuiArray<unsigned int>&);
template VEK_PLIND_EXPORT bool smartParse(QLineEdit*, GuiArray<long long>&);
template VEK_PLIND_EXPORT bool smartParse(QLineEdit*, GuiArray<unsigned long long>&);
template VEK_PLIND_EXPORT bool smartParse(QLineEdit*, GuiArray<float>&);
template VEK_PLIND_EXPORT bool smartParse(QLineEdit*, GuiArray<double>&);

}  // namespace vek
