// The text forms of typed attributes and the key/value syntaxes read into a record.
#include "vek/XRecord.h"

#include "vek/Base64.h"
#include "CNumericLocale.h"
#include "vek/AbstractMemory.h"
#include "vek/FileTools.h"
#include "vek/Res.h"
#include "vek/String64.h"
#include "vek/StringEnum.h"
#include "vek/Tokenizer.h"
#include "vek/XByteArray.h"
#include "vek/XMem.h"
#include "vek/inline/Logger_inline.h"

#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <cstdio>
#include <vector>

namespace vek {

namespace {

// "%f" in the C locale, whatever the user's locale: six decimals, a point, no exponent.
// Huge magnitudes are written in full.
QString realText(double v) {
    // Must stay in scope until the last snprintf, since both calls depend on the numeric locale
    // for the decimal point.
    const platform::CNumericLocale cLocale;
    char small[64];
    const int n = std::snprintf(small, sizeof small, "%f", v);
    if (n < 0) return QString();
    // n is the full length without the closing zero, even if the buffer was too short. Up to 63
    // characters fit here; 1e100 needs 101 digits, the point and six decimals, so n is 108 and the
    // second pass uses 109 bytes.
    if (static_cast<std::size_t>(n) < sizeof small) return QString::fromLatin1(small, n);
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    std::snprintf(big.data(), big.size(), "%f", v);
    return QString::fromLatin1(big.data(), n);
}

// An empty part still gets its comma, so the number of fields stays fixed.
QString joined(std::initializer_list<QString> parts) {
    QString out;
    bool first = true;
    for (const QString& p : parts) {
        if (!first) out += QLatin1Char(',');
        out += p;
        first = false;
    }
    return out;
}

// Geometry pieces: split at "," and blank; a getter converts only an exact count.
std::vector<QString> geometryPieces(const QString& value) {
    const Tokenizer t(value, QStringLiteral(", "));
    std::vector<QString> pieces;
    for (unsigned int i = 0; i < t.size(); ++i) pieces.push_back(t.tokenAt(i));
    return pieces;
}

// Text that is not a whole decimal number, or one beyond the int range, counts as 0.
int intPiece(const QString& s) {
    bool ok = false;
    const int v = s.toInt(&ok, 10);
    return ok ? v : 0;
}

// Reads 64 bits and keeps the lower 32, so 4294967297 becomes 1, where intPiece would give 0.
int longPieceNarrowed(const QString& s) {
    bool ok = false;
    const qint64 v = s.toLongLong(&ok, 10);
    return ok ? static_cast<int>(v) : 0;
}

// The fallback is 1, not 0 as for the integer pieces. Going through float keeps about seven
// significant digits.
double floatPiece(const QString& s) {
    bool ok = false;
    const float v = s.toFloat(&ok);
    return ok ? static_cast<double>(v) : 1.0;
}

}  // namespace

// ---- scalars -------------------------------------------------------------------------------

void XRecord::setBool(const QString& key, bool value) {
    // getBool reads both words back, the second because it is neither "true" nor "on" and converts
    // to 0.
    setString(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}
void XRecord::setShort(const QString& key, qint16 value) { setString(key, QString::number(value)); }
void XRecord::setInt(const QString& key, qint32 value) { setString(key, QString::number(value)); }
void XRecord::setUInt(const QString& key, quint32 value) { setString(key, QString::number(value)); }
void XRecord::setLong(const QString& key, qint64 value) { setString(key, QString::number(value)); }
void XRecord::setULong(const QString& key, quint64 value) {
    setString(key, QString::number(value));
}
void XRecord::setFloat(const QString& key, float value) {
    setDouble(key, static_cast<double>(value));
}
// Six decimals are kept, so 0.0000001 is stored as "0.000000" and reads back as 0.
void XRecord::setDouble(const QString& key, double value) { setString(key, realText(value)); }

// "true" and "on" count in any letter case, and so does a whole number above 0. Everything else
// that is present, such as "yes", "-1" or an empty text, is false; def is used only for a missing
// attribute.
bool XRecord::getBool(const QString& key, bool def) const {
    if (!hasAttribute(key)) return def;
    const QString v = getString(key, QString()).toLower();
    if (v == QLatin1String("true") || v == QLatin1String("on")) return true;
    return v.toLongLong(nullptr, 10) > 0;
}

// Reads a full int and keeps the lower 16 bits, so a stored 70000 comes back as 4464.
qint16 XRecord::getShort(const QString& key, qint16 def) const {
    return static_cast<qint16>(getInt(key, def));
}

qint32 XRecord::getInt(const QString& key, qint32 def) const {
    if (!hasAttribute(key)) return def;
    bool ok = false;
    const int v = getString(key, QString()).toInt(&ok, 10);
    // def also covers text that is not a decimal number and numbers beyond 32 bits, so a caller
    // cannot tell these from a missing attribute.
    return ok ? v : def;
}

// Goes through the 64-bit getter because values above 2147483647 do not fit a signed int. The cast
// keeps the lower 32 bits, so "-1" reads as 4294967295.
quint32 XRecord::getUInt(const QString& key, quint32 def) const {
    return static_cast<quint32>(getLong(key, def));
}

qint64 XRecord::getLong(const QString& key, qint64 def) const {
    if (!hasAttribute(key)) return def;
    bool ok = false;
    const qint64 v = getString(key, QString()).toLongLong(&ok, 10);
    return ok ? v : def;
}

// Needs its own conversion, as the upper half of the unsigned range does not fit getLong. A
// negative text does not convert and gives def.
quint64 XRecord::getULong(const QString& key, quint64 def) const {
    if (!hasAttribute(key)) return def;
    bool ok = false;
    const quint64 v = getString(key, QString()).toULongLong(&ok, 10);
    return ok ? v : def;
}

float XRecord::getFloat(const QString& key, float def) const {
    return static_cast<float>(getDouble(key, static_cast<double>(def)));
}

double XRecord::getDouble(const QString& key, double def) const {
    // def answers for a missing attribute only, unlike in the integer getters, which also use it
    // for unreadable text.
    if (!hasAttribute(key)) return def;
    return getString(key, QString()).toDouble();  // C locale; 0 when it does not convert
}

// ---- lists and blocks ----------------------------------------------------------------------

void XRecord::setArrayFloat(const QString& key, const float* values, unsigned int count) {
    // A null pointer is refused even with a count of 0. A valid pointer with a count of 0 stores
    // an empty text.
    if (values == nullptr) {
        logErrorF("XRecord::setArrayFloat, ar == nullptr");
        return;
    }
    QString out;
    for (unsigned int i = 0; i < count; ++i) {
        if (i != 0) out += QLatin1Char(',');
        out += realText(static_cast<double>(values[i]));
    }
    setString(key, out);
}

// On true all count places are written; on false none is touched. "1,2" read with a count of 3
// gives 1, 2, 0, logs a warning and still returns true.
bool XRecord::getArrayFloat(const QString& key, float* values, unsigned int count) const {
    if (values == nullptr || !hasAttribute(key)) return false;
    const Tokenizer t(getString(key, QString()), QStringLiteral(", \t"));
    const unsigned int have = t.size();
    if (have > count)
        logWarningF(
            "XRecord::getArrayFloat, too many tokens, expected $ but we have $, "
            "truncate....",
            count, have);
    else if (have < count)
        logWarningF(
            "XRecord::getArrayFloat, too less tokens, expected $ but we have $, fill up "
            "with '0' ",
            count, have);
    for (unsigned int i = 0; i < count; ++i) {
        bool ok = false;
        const float v = i < have ? t.tokenAt(i).toFloat(&ok) : 0.0f;
        // An unreadable token becomes 0 and keeps its place, so the values after it do not shift.
        values[i] = ok ? v : 0.0f;
    }
    return true;
}

// Blanks and tabs separate as well as commas, so "a b,c" gives three entries. Texts that contain
// such characters need set_string_array and get_string_array instead.
QStringList XRecord::getArrayString(const QString& key) const {
    QStringList list;
    const Tokenizer t(getString(key, QString()), QStringLiteral(", \t"));
    for (unsigned int i = 0; i < t.size(); ++i) list.append(t.tokenAt(i).trimmed());
    return list;
}

// Only a comma counts: "5" is no array, and neither is "1 2", although getArrayString would split
// it.
bool XRecord::hasArray(const QString& key) const {
    return getString(key, QString()).contains(QLatin1Char(','));
}

// The list is packed into a memory block and stored as Base64, so the entries may hold commas and
// blanks. get_string_array is the matching reader; getArrayString expects plain text.
void XRecord::set_string_array(const QString& key, const QStringList& list) {
    XMem m;
    m.set_string_array(list);
    set_mem(key, m);
}

QStringList XRecord::get_string_array(const QString& key) const {
    if (!hasAttribute(key)) return QStringList();
    return get_mem(key).get_string_array();
}

void XRecord::set_mem(const QString& key, const AbstractMemory& memory) {
    // Base64 uses ASCII characters only, so the Latin-1 conversion loses nothing.
    setString(key, QString::fromLatin1(memory.createByteArray().toBase64()));
}

XMem XRecord::get_mem(const QString& key) const {
    const QString value = getString(key, QString());
    XMem m;
    // A missing or empty attribute leaves the block as constructed.
    if (!value.isEmpty()) m.set_raw_data(QByteArray::fromBase64(value.toLatin1()));
    return m;
}

// Under a key that ends in "64", showContents logs the decoded text.
void XRecord::setBase64String(const QString& key, const QString& text) {
    setString(key, base64_encode(text));
}

QString XRecord::getBase64String(const QString& key, const QString& def) const {
    if (!hasAttribute(key)) return def;
    return base64_decode(getString(key, QString()));
}

// Two layers: the bytes become a list of decimal numbers, and that list is stored as Base64. The
// bytes 0x01 and 0xFF give "1, 255" before encoding.
void XRecord::setQByteArray(const QString& key, const QByteArray& bytes) {
    QString text;
    for (int i = 0; i < bytes.size(); ++i) {
        if (i != 0) text += QStringLiteral(", ");
        // char may be signed, and without the cast 0xFF would be written as -1.
        text += QString::number(static_cast<uchar>(bytes[i]));
    }
    setBase64String(key, text);
}

QByteArray XRecord::getQByteArray(const QString& key) const {
    QByteArray bytes;
    const QString text = getBase64String(key, QString());
    if (text.isEmpty()) return bytes;
    const Tokenizer t(text, QStringLiteral(", "));
    for (unsigned int i = 0; i < t.size(); ++i) {
        bool ok = false;
        const qint64 v = t.tokenAt(i).toLongLong(&ok, 10);
        // An unreadable token becomes a zero byte, so the positions after it hold. The mask keeps
        // the lower eight bits: 256 gives 0 and -1 gives 255.
        bytes.append(static_cast<char>(ok ? (v & 0xFF) : 0));
    }
    return bytes;
}

void XRecord::setStringEnum(const QString& key, const StringEnum& value) {
    setString(key, value.toString());
}

// The tokens are only counted; the enum is built from the whole text. "a,b" passes, while a text
// without a second token is logged and gives def.
StringEnum XRecord::getStringEnum(const QString& key, const StringEnum& def) const {
    if (!hasAttribute(key)) return def;
    const QString value = getString(key, QString());
    const Tokenizer t(value, QStringLiteral(","));
    if (t.size() > 1) return StringEnum(value);
    logWarningF("XRecord::getStringEnum, key:$, value:'$' ?", key, value);
    return def;
}

void XRecord::setString64(const QString& key, const String64& value) {
    setString(key, value.toString());
}

// The value is tested as it stands, not resolved against the folder of a tree's file as
// XNode::pathResource does.
QString XRecord::getExistingFile(const QString& key, const QString& def) const {
    if (!hasKey(key)) return def;
    const QString value = getString(key, QString());
    return fileExists(value) ? value : def;
}

// ---- geometry ------------------------------------------------------------------------------

void XRecord::setQPoint(const QString& key, const QPoint& p) {
    setString(key, joined({QString::number(p.x()), QString::number(p.y())}));
}

// A wrong number of pieces gives def as a whole, but an unreadable piece only spoils its own
// coordinate: "3,x" reads as (3, 0), and "3" alone gives def.
QPoint XRecord::getQPoint(const QString& key, const QPoint& def) const {
    if (!hasAttribute(key)) return def;
    const std::vector<QString> v = geometryPieces(getString(key, QString()));
    if (v.size() != 2) return def;
    return QPoint(longPieceNarrowed(v[0]), longPieceNarrowed(v[1]));
}

void XRecord::setQPointF(const QString& key, const QPointF& p) {
    setString(key, joined({realText(p.x()), realText(p.y())}));
}

// An unreadable coordinate becomes 1 here, so "2.5,x" reads as (2.5, 1).
QPointF XRecord::getQPointF(const QString& key, const QPointF& def) const {
    if (!hasAttribute(key)) return def;
    const std::vector<QString> v = geometryPieces(getString(key, QString()));
    if (v.size() != 2) return def;
    return QPointF(floatPiece(v[0]), floatPiece(v[1]));
}

void XRecord::setQSize(const QString& key, const QSize& s) {
    setString(key, joined({QString::number(s.width()), QString::number(s.height())}));
}

// Pieces convert as in getQPoint: unreadable ones become 0, and large ones lose their upper bits.
QSize XRecord::getQSize(const QString& key, const QSize& def) const {
    if (!hasAttribute(key)) return def;
    const std::vector<QString> v = geometryPieces(getString(key, QString()));
    if (v.size() != 2) return def;
    return QSize(longPieceNarrowed(v[0]), longPieceNarrowed(v[1]));
}

void XRecord::setQSizeF(const QString& key, const QSizeF& s) {
    setString(key, joined({realText(s.width()), realText(s.height())}));
}

// An unreadable side becomes 1, as in getQPointF.
QSizeF XRecord::getQSizeF(const QString& key, const QSizeF& def) const {
    if (!hasAttribute(key)) return def;
    const std::vector<QString> v = geometryPieces(getString(key, QString()));
    if (v.size() != 2) return def;
    return QSizeF(floatPiece(v[0]), floatPiece(v[1]));
}

// The last two numbers are width and height, not the lower right corner; getQRect passes them to
// the constructor in the same order.
void XRecord::setQRect(const QString& key, const QRect& r) {
    setString(key, joined({QString::number(r.x()), QString::number(r.y()),
                           QString::number(r.width()), QString::number(r.height())}));
}

QRect XRecord::getQRect(const QString& key, const QRect& def) const {
    if (!hasAttribute(key)) return def;
    const std::vector<QString> v = geometryPieces(getString(key, QString()));
    if (v.size() != 4) return def;
    // Uses the strict int conversion, so a number beyond the int range becomes 0 instead of being
    // cut down as in getQPoint.
    return QRect(intPiece(v[0]), intPiece(v[1]), intPiece(v[2]), intPiece(v[3]));
}

void XRecord::setQRectF(const QString& key, const QRectF& r) {
    setString(
        key, joined({realText(r.x()), realText(r.y()), realText(r.width()), realText(r.height())}));
}

QRectF XRecord::getQRectF(const QString& key, const QRectF& def) const {
    if (!hasAttribute(key)) return def;
    const std::vector<QString> v = geometryPieces(getString(key, QString()));
    if (v.size() != 4) return def;
    // Each unreadable piece becomes 1, including the position.
    return QRectF(floatPiece(v[0]), floatPiece(v[1]), floatPiece(v[2]), floatPiece(v[3]));
}

// The order left, top, right, bottom is that of the QMargins constructor, which getQMargins relies
// on.
void XRecord::setQMargins(const QString& key, const QMargins& m) {
    setString(key, joined({QString::number(m.left()), QString::number(m.top()),
                           QString::number(m.right()), QString::number(m.bottom())}));
}

QMargins XRecord::getQMargins(const QString& key, const QMargins& def) const {
    if (!hasAttribute(key)) return def;
    const std::vector<QString> v = geometryPieces(getString(key, QString()));
    if (v.size() != 4) return def;
    return QMargins(intPiece(v[0]), intPiece(v[1]), intPiece(v[2]), intPiece(v[3]));
}

void XRecord::setRes(const QString& key, const Res& r) {
    setString(key, joined({QString::number(r.w), QString::number(r.h)}));
}

Res XRecord::getRes(const QString& key, const Res& def) const {
    if (!hasAttribute(key)) return def;
    const std::vector<QString> v = geometryPieces(getString(key, QString()));
    if (v.size() != 2) return def;
    bool okW = false;
    bool okH = false;
    const unsigned int w = v[0].toUInt(&okW, 10);
    const unsigned int h = v[1].toUInt(&okH, 10);
    // Each side falls back to 0 on its own. A negative number does not convert to unsigned, so
    // "800,-1" gives 800 and 0.
    return Res(okW ? w : 0, okH ? h : 0);
}

// ---- key/value syntaxes --------------------------------------------------------------------

void parseAttributesClassic(const QString& text, AbstractXRecord& record) {
    const QString quote = QStringLiteral("\"");
    // The flag makes the tokenizer return the quotes as tokens too, which the states below depend
    // on. The text a="1" arrives as four tokens: a=, a quote, 1, a quote.
    const Tokenizer tokens(text, quote, true);
    // State 0 expects a key, 1 the opening quote, 2 a value or the closing quote of an empty one,
    // and 3 the closing quote after a value. a="1" runs through 0, 1, 2, 3 and back to 0, ready
    // for the next key.
    int state = 0;
    QString key;
    QString value;
    for (unsigned int i = 0; i < tokens.size(); ++i) {
        const QString token = tokens.tokenAt(i);
        switch (state) {
        case 0: {
            const Tokenizer sub(token.trimmed(), QStringLiteral("= \t"), true);
            // Nothing but blanks where a key should be, for instance after the last value, ends
            // the parse. Attributes set before that stay in the record.
            if (sub.size() == 0) {
                logWarningF("vek::parseAttributesClassic, key, toks_Sub.size() == 0");
                return;
            }
            // Only the first piece counts as the key; the "=" and anything else before the quote
            // is not examined.
            key = sub.tokenAt(0);
            state = 1;
            break;
        }
        case 1:
            if (token != quote) {
                logWarningF("vek::parseAttributesClassic, '\"' expected,1");
                return;
            }
            state = 2;
            break;
        case 2:
            if (token == quote) {  // an empty value
                record.setString(key, QString());
                key.clear();
                state = 0;
            } else {
                value = token;
                // The value waits here until the next token arrives, so a text that breaks off
                // right after it sets nothing for this key.
                state = 3;
            }
            break;
        default:  // the closing quote
            record.setString(key, value);
            key.clear();
            value.clear();
            state = 0;
            break;
        }
    }
}

namespace {
// key=value pieces separated by the separators; a malformed piece ends the parse.
void parseSemicolonSyntax(const QString& text, const QString& separators, AbstractXRecord& record) {
    // Separators are cut before quotes are looked at, so even a quoted value cannot contain one.
    const Tokenizer pieces(text, separators);
    for (unsigned int i = 0; i < pieces.size(); ++i) {
        const Tokenizer parts(pieces.tokenAt(i).trimmed(), QStringLiteral("\""));
        // One part means no quoted text, as in a=1. The text a="x y" gives two parts, a= and x y.
        if (parts.size() == 1) {
            const Tokenizer kv(parts.tokenAt(0), QStringLiteral("="), true);
            // With "=" returned as a token, a=1 gives exactly three. "a=" gives two and "a=b=c"
            // five, and both end the parse; a value that contains "=" has to be quoted.
            if (kv.size() != 3 || kv.tokenAt(1).trimmed() != QLatin1String("=")) return;
            record.setString(kv.tokenAt(0).trimmed(), kv.tokenAt(2).trimmed());
        } else if (parts.size() == 2) {
            // Here "=" and blanks are dropped, so a single token must remain as the key. Two words
            // before the quote end the parse.
            const Tokenizer k(parts.tokenAt(0), QStringLiteral("= "));
            if (k.size() != 1) return;
            record.setString(k.tokenAt(0).trimmed(), parts.tokenAt(1).trimmed());
        }
        // any other count: only quotes, or several quoted texts; the piece is skipped
    }
}
}  // namespace

// Adds to the record without clearing it; a key that is already there gets the new value.
// lineSeparators matters only together with semicolonSyntax.
void XRecord::fromString(const QString& text, bool semicolonSyntax, bool lineSeparators) {
    if (!semicolonSyntax) {
        parseAttributesClassic(text, *this);
        return;
    }
    // With line separators "a=1" and "b=2" on two lines are two attributes. Without them they form
    // one piece with two "=", which parseSemicolonSyntax rejects.
    parseSemicolonSyntax(text, lineSeparators ? QStringLiteral(";\n\r") : QStringLiteral(";"),
                         *this);
}

}  // namespace vek
