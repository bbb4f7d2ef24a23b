#pragma once
// Texts of the toolkit's value types for log lines, configuration attributes and dumps. The
// comma forms ("x,y", "x,y,w,h") are read back by the configuration readers.
#include "vek/BaseExport.h"

#include <type_traits>

class QByteArray;
class QDate;
class QDateTime;
class QDir;
class QFileInfo;
class QMargins;
class QMarginsF;
class QPoint;
class QPointF;
class QRect;
class QRectF;
class QSize;
class QSizeF;
class QString;
class QStringRef;
class QTime;
class QUrl;
class QVariant;

namespace vek {

struct Res;

namespace qt {

VEK_BASE_EXPORT QString toString(const QPoint& p);
VEK_BASE_EXPORT QString toString(const QPointF& p);
VEK_BASE_EXPORT QString toString(const QSize& s);
VEK_BASE_EXPORT QString toString(const QSizeF& s);
VEK_BASE_EXPORT QString toString(const QRect& r);
VEK_BASE_EXPORT QString toString(const QRectF& r);
VEK_BASE_EXPORT QString toString(const QMargins& m);
VEK_BASE_EXPORT QString toString(const QMarginsF& m);
VEK_BASE_EXPORT QString toString(const Res& r);
VEK_BASE_EXPORT QString toString(const QDate& d);
VEK_BASE_EXPORT QString toString(const QTime& t);
VEK_BASE_EXPORT QString toString(const QDateTime& dt, bool withTime = true);
VEK_BASE_EXPORT QString toString(const QDir& dir);
VEK_BASE_EXPORT QString toString(const QFileInfo& info);
VEK_BASE_EXPORT QString toString(const QByteArray& bytes);
VEK_BASE_EXPORT QString toString(const QStringRef& ref);
VEK_BASE_EXPORT QString toString(const QUrl& url);
VEK_BASE_EXPORT QString toString(const QVariant& v);

// The two corners: x, y, x + width, y + height.
VEK_BASE_EXPORT QString to_string_rect_as_coord(const QRect& r);
VEK_BASE_EXPORT QString to_string_rect_as_coord(const QRectF& r);

// Bytes as "1, 2, 255" and back.
VEK_BASE_EXPORT QString asString(const QByteArray& bytes);
VEK_BASE_EXPORT QByteArray fromString(const QString& text);

VEK_BASE_EXPORT QString variantTypeAsString(const QVariant& v);

// The toolkit types that the "$" formatter writes through toString above (exact types only,
// so nothing reaches the variant overload by an implicit conversion).
template <typename T>
struct HasQtText : std::false_type {};
#define VEK_QT_TEXT(T) \
    template <>        \
    struct HasQtText<T> : std::true_type {};
VEK_QT_TEXT(QPoint)
VEK_QT_TEXT(QPointF)
VEK_QT_TEXT(QSize)
VEK_QT_TEXT(QSizeF)
VEK_QT_TEXT(QRect)
VEK_QT_TEXT(QRectF)
VEK_QT_TEXT(QMargins)
VEK_QT_TEXT(QMarginsF)
VEK_QT_TEXT(QDate)
VEK_QT_TEXT(QTime)
VEK_QT_TEXT(QDateTime)
VEK_QT_TEXT(QDir)
VEK_QT_TEXT(QFileInfo)
VEK_QT_TEXT(QByteArray)
VEK_QT_TEXT(QStringRef)
VEK_QT_TEXT(QUrl)
VEK_QT_TEXT(QVariant)
#undef VEK_QT_TEXT

}  // namespace qt
}  // namespace vek
