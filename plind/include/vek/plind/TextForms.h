#pragma once
// The text forms of the editors' values: writers (typeToString), readers (parseType) and the
// reading of a line edit with a log line on failure (smartParse). Numbers are written and read
// in the C locale; composite values as their components joined by "," without blanks.
#include "vek/plind/GuiArray.h"
#include "vek/plind/PlindExport.h"

#include <QString>

class QColor;
class QFont;
class QLineEdit;
class QMargins;
class QPoint;
class QPointF;
class QRect;
class QRectF;
class QSize;
class QSizeF;
class QTimeZone;

namespace vek {

class Vector2;
class Vector3;
class Vector4;

VEK_PLIND_EXPORT QString typeToString(const QMargins& value);
VEK_PLIND_EXPORT QString typeToString(const QPoint& value);
VEK_PLIND_EXPORT QString typeToString(const QPointF& value);
VEK_PLIND_EXPORT QString typeToString(const QRect& value);
VEK_PLIND_EXPORT QString typeToString(const QRectF& value);
VEK_PLIND_EXPORT QString typeToString(const QSize& value);
VEK_PLIND_EXPORT QString typeToString(const QSizeF& value);
VEK_PLIND_EXPORT QString typeToString(const Vector2& value);
VEK_PLIND_EXPORT QString typeToString(const Vector3& value);
VEK_PLIND_EXPORT QString typeToString(const Vector4& value);
VEK_PLIND_EXPORT QString typeToString(const QColor& value);
VEK_PLIND_EXPORT QString typeToString(const QFont& value);
VEK_PLIND_EXPORT QString typeToString(const QTimeZone& value);

// Smart notation (at most 6 significant digits), as the line editors show float and double.
VEK_PLIND_EXPORT QString realToString(double value);

// True when the whole text follows the type's rule; a composite target is written only then.
// Array targets get the accepted elements appended (callers pass a fresh empty array).
VEK_PLIND_EXPORT bool parseType(const QString& text, QMargins& value);
VEK_PLIND_EXPORT bool parseType(const QString& text, QPoint& value);
VEK_PLIND_EXPORT bool parseType(const QString& text, QPointF& value);
VEK_PLIND_EXPORT bool parseType(const QString& text, QRect& value);
VEK_PLIND_EXPORT bool parseType(const QString& text, QRectF& value);
VEK_PLIND_EXPORT bool parseType(const QString& text, QSize& value);
VEK_PLIND_EXPORT bool parseType(const QString& text, QSizeF& value);
VEK_PLIND_EXPORT bool parseType(const QString& text, Vector2& value);
VEK_PLIND_EXPORT bool parseType(const QString& text, Vector3& value);
VEK_PLIND_EXPORT bool parseType(const QString& text, Vector4& value);
// A size failure leaves the application's default font in the target.
VEK_PLIND_EXPORT bool parseType(const QString& text, QFont& value);
VEK_PLIND_EXPORT bool parseType(const QString& text, GuiArray<int>& value);
VEK_PLIND_EXPORT bool parseType(const QString& text, GuiArray<unsigned int>& value);
VEK_PLIND_EXPORT bool parseType(const QString& text, GuiArray<long long>& value);
VEK_PLIND_EXPORT bool parseType(const QString& text, GuiArray<unsigned long long>& value);
VEK_PLIND_EXPORT bool parseType(const QString& text, GuiArray<float>& value);
VEK_PLIND_EXPORT bool parseType(const QString& text, GuiArray<double>& value);

// Reads the untrimmed text of the line edit; on failure the value stays and a WARN line names
// the type and the text. For the ten composite types and the six arrays.
template <class T>
VEK_PLIND_EXPORT bool smartParse(QLineEdit* edit, T& value);

}  // namespace vek
