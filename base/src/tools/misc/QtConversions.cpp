/*
 * Turns Qt values into text for logs and storage, and byte arrays into number lists and back. The
 * overloads for simple types do the formatting; the QVariant overload picks one of them by the
 * stored type. Geometry is written as numbers joined by commas, without blanks or brackets.
 */
#include "vek/QtConversions.h"

#include "vek/FormatHelpers.h"
#include "vek/PathTools.h"
#include "vek/Res.h"
#include "vek/Tokenizer.h"
#include "vek/inline/Logger_inline.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLine>
#include <QLineF>
#include <QMargins>
#include <QMetaType>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QStringRef>
#include <QTime>
#include <QUrl>
#include <QVariant>

namespace vek {
namespace qt {

QString toString(const QPoint& p) { return xprintF("$,$", p.x(), p.y()); }
QString toString(const QPointF& p) { return xprintF("$,$", p.x(), p.y()); }
QString toString(const QSize& s) { return xprintF("$,$", s.width(), s.height()); }
QString toString(const QSizeF& s) { return xprintF("$,$", s.width(), s.height()); }
// Position and size, not two corners; to_string_rect_as_coord writes the corners.
QString toString(const QRect& r) { return xprintF("$,$,$,$", r.x(), r.y(), r.width(), r.height()); }
QString toString(const QRectF& r) {
    return xprintF("$,$,$,$", r.x(), r.y(), r.width(), r.height());
}
QString toString(const QMargins& m) {
    return xprintF("$,$,$,$", m.left(), m.top(), m.right(), m.bottom());
}
QString toString(const QMarginsF& m) {
    return xprintF("$,$,$,$", m.left(), m.top(), m.right(), m.bottom());
}
QString toString(const Res& r) { return xprintF("$,$", r.w, r.h); }

QString toString(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }
QString toString(const QTime& t) { return t.toString(QStringLiteral("hh:mm:ss,zzz")); }
QString toString(const QDateTime& dt, bool withTime) {
    return dt.toString(withTime ? QStringLiteral("yyyy/MM/dd hh:mm:ss,zzz")
                                : QStringLiteral("yyyy/MM/dd"));
}

QString toString(const QDir& dir) { return dir.absolutePath(); }

// The file name is empty for a path that ends in a slash, such as the root, so that case comes
// first. Directories are put in brackets; anything else is shown with its size.
QString toString(const QFileInfo& info) {
    if (info.fileName().isEmpty()) {
        // The root is the drive root of this system.
        if (info.absoluteFilePath() == QLatin1String("/")) return QStringLiteral("[/]");
        const int drive = drive_num_from_path(info);
        if (drive >= 0) return xprintF("[$:]", QChar('A' + drive));
        return xprintF("fi ??? <$>", info.absoluteFilePath());
    }
    if (info.isDir()) return xprintF("[$]", info.absoluteFilePath());
    return xprintF("$, sz:$", info.absoluteFilePath(), formatBytes(info.size()));
}

// Stops at the first zero byte, so the bytes 'a', 'b', 0, 'c' give "ab". Without a zero the whole
// array is read as UTF-8.
QString toString(const QByteArray& bytes) {
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(bytes.constData(), zero < 0 ? bytes.size() : zero);
}

QString toString(const QStringRef& ref) {
    // Null and empty differ here: a null reference gives the marker, an empty one gives empty
    // text.
    if (ref.isNull()) return QStringLiteral("{nullptr}");
    return ref.toString();
}

QString toString(const QUrl& url) { return url.toString(); }

// The null check comes before the type switch, so a null variant gives the marker whatever its
// type. Types without a case are logged and give a fixed text rather than an empty one, which
// could pass for a real value.
QString toString(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("{nullptr}");
    switch (v.userType()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int: return QString::number(v.toInt());
    case QMetaType::UInt: return QString::number(v.toUInt());
    case QMetaType::LongLong: return QString::number(v.toLongLong());
    case QMetaType::ULongLong: return QString::number(v.toULongLong());
    case QMetaType::Double: return xprintF("$", v.toDouble());
    case QMetaType::Float: return xprintF("$", v.toFloat());
    case QMetaType::QChar: return QString(v.toChar());
    case QMetaType::QString: return v.toString();
    case QMetaType::QRect: return toString(v.toRect());
    case QMetaType::QRectF: return toString(v.toRectF());
    case QMetaType::QSize: return toString(v.toSize());
    case QMetaType::QSizeF: return toString(v.toSizeF());
    // Both end points go through the point overload, so a line from 1,2 to 3,4 becomes "1,2,3,4".
    case QMetaType::QLine: {
        const QLine l = v.toLine();
        return xprintF("$,$", toString(l.p1()), toString(l.p2()));
    }
    case QMetaType::QLineF: {
        const QLineF l = v.toLineF();
        return xprintF("$,$", toString(l.p1()), toString(l.p2()));
    }
    case QMetaType::QPoint: return toString(v.toPoint());
    case QMetaType::QPointF: return toString(v.toPointF());
    default: break;
    }
    const char* name = v.typeName();
    logWarningF("::variantToString, type '$' actually not supported !", name ? name : "nullptr");
    return QStringLiteral("QVARIANT-TYPE-NOT-SUPPORTED");
}

// The far corner is x + width and y + height. QRect::right() and bottom() would be one less, for
// historical reasons in Qt. A rectangle at 10,20 of size 30x40 gives "10,20,40,60", where toString
// gives "10,20,30,40".
QString to_string_rect_as_coord(const QRect& r) {
    return xprintF("$,$,$,$", r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
}

QString to_string_rect_as_coord(const QRectF& r) {
    return xprintF("$,$,$,$", r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
}

// Writes each byte as a decimal number from 0 to 255, joined by ", "; fromString reads this form
// back.
QString asString(const QByteArray& bytes) {
    QString s;
    for (int i = 0; i < bytes.size(); ++i) {
        if (i > 0) s += QLatin1String(", ");
        // Where char is signed, the byte 0xFF would print as -1 without the cast; with it the text
        // is 255.
        s += QString::number(static_cast<uchar>(bytes.at(i)));
    }
    return s;
}

// Comma and blank each separate numbers, and empty pieces vanish, so "1,2" and "1, 2" give the
// same two bytes.
QByteArray fromString(const QString& text) {
    QByteArray bytes;
    if (text.isEmpty()) return bytes;
    const Tokenizer tokens(text, QStringLiteral(", "));
    for (unsigned int i = 0; i < tokens.size(); ++i) {
        bool ok = false;
        const qlonglong value = tokens.tokenAt(i).toLongLong(&ok);
        // Keeps the low eight bits: 300 becomes 44 and -1 becomes 255. A token that is no number
        // still adds a zero byte, so later bytes keep their positions.
        bytes.append(static_cast<char>(ok ? (value & 0xFF) : 0));
    }
    return bytes;
}

// Goes by the stored type and not by the value, so a typed null variant still reports its type.
// Polygons and vectors have a name here, although toString(QVariant) has no text for them. Other
// types give their type number.
QString variantTypeAsString(const QVariant& v) {
    switch (v.userType()) {
    case QMetaType::Bool: return QStringLiteral("bool");
    case QMetaType::Int: return QStringLiteral("int");
    case QMetaType::UInt: return QStringLiteral("uint");
    case QMetaType::LongLong: return QStringLiteral("longlong");
    case QMetaType::ULongLong: return QStringLiteral("ulonglong");
    case QMetaType::Double: return QStringLiteral("double");
    case QMetaType::QChar: return QStringLiteral("char");
    case QMetaType::QString: return QStringLiteral("string");
    case QMetaType::QRect: return QStringLiteral("rect");
    case QMetaType::QRectF: return QStringLiteral("rectF");
    case QMetaType::QSize: return QStringLiteral("size");
    case QMetaType::QSizeF: return QStringLiteral("sizeF");
    case QMetaType::QLine: return QStringLiteral("line");
    case QMetaType::QLineF: return QStringLiteral("lineF");
    case QMetaType::QPoint: return QStringLiteral("point");
    case QMetaType::QPointF: return QStringLiteral("pointF");
    case QMetaType::Float: return QStringLiteral("float");
    case QMetaType::QPolygon: return QStringLiteral("polygon");
    case QMetaType::QVector2D: return QStringLiteral("vector2D");
    case QMetaType::QVector3D: return QStringLiteral("vector3D");
    case QMetaType::QVector4D: return QStringLiteral("vector4D");
    case QMetaType::QPolygonF: return QStringLiteral("polygonF");
    default: return xprintF("unknown type:$", v.userType());
    }
}

}  // namespace qt
}  // namespace vek
