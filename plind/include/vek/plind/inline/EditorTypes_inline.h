#pragma once
// The value types that have a typed editor, listed once. Each row: the C++ type, the type
// name its editor reports (labels, logs, getType), the one or two names a description's
// "type" attribute gives it in the table of EditorDescription, and a further name that
// createEditor accepts but the table does not list. The editor templates take their type
// names from here, the editor description its table and its dispatch.
#include "vek/XTypeSet.h"
#include "vek/plind/AbstractPanel.h"

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimeZone>

namespace vek {
namespace editortypes {

// clang-format off
#define VEK_EDITOR_TYPES(X)                                                                      \
    X(bool,                        XTypeSet::str_bool,                        "bool",       nullptr,    nullptr)              \
    X(short,                       XTypeSet::str_int16,                       "short",      nullptr,    nullptr)              \
    X(unsigned short,              XTypeSet::str_uint16,                      "ushort",     nullptr,    "unsigned short")     \
    X(int,                         XTypeSet::str_int32,                       "int",        nullptr,    nullptr)              \
    X(unsigned int,                XTypeSet::str_uint32,                      "uint",       nullptr,    "unsigned int")       \
    X(long long,                   XTypeSet::str_int64,                       "long",       nullptr,    "long long")          \
    X(unsigned long long,          XTypeSet::str_uint64,                      "ulong",      nullptr,    "unsigned long long") \
    X(float,                       XTypeSet::str_float,                       "float",      nullptr,    nullptr)              \
    X(double,                      XTypeSet::str_double,                      "double",     nullptr,    nullptr)              \
    X(QString,                     XTypeSet::str_QString,                     "string",     "QString",  nullptr)              \
    X(String64,                    QStringLiteral("String64"),                "string64",   "String64", nullptr)              \
    X(Vector2,                     XTypeSet::str_Vector2,                     "Vector2",    nullptr,    nullptr)              \
    X(Vector3,                     XTypeSet::str_Vector3,                     "Vector3",    nullptr,    nullptr)              \
    X(Vector4,                     XTypeSet::str_Vector4,                     "Vector4",    nullptr,    nullptr)              \
    X(QRect,                       XTypeSet::str_QRect,                       "QRect",      nullptr,    nullptr)              \
    X(QRectF,                      XTypeSet::str_QRectF,                      "QRectF",     nullptr,    nullptr)              \
    X(QPoint,                      XTypeSet::str_QPoint,                      "QPoint",     nullptr,    nullptr)              \
    X(QPointF,                     XTypeSet::str_QPointF,                     "QPointF",    nullptr,    nullptr)              \
    X(QMargins,                    XTypeSet::str_QMargins,                    "QMargins",   nullptr,    nullptr)              \
    X(QTimeZone,                   QStringLiteral("QTimeZone"),               "QTimeZone",  nullptr,    nullptr)              \
    X(QSize,                       XTypeSet::str_QSize,                       "QSize",      nullptr,    nullptr)              \
    X(QSizeF,                      XTypeSet::str_QSizeF,                      "QSizeF",     nullptr,    nullptr)              \
    X(QColor,                      QStringLiteral("QColor"),                  "QColor",     nullptr,    nullptr)              \
    X(QFont,                       QStringLiteral("QFont"),                   "QFont",      nullptr,    nullptr)              \
    X(GuiArray<int>,               QStringLiteral("GuiArray<int>"),           "arrayInt",   nullptr,    nullptr)              \
    X(GuiArray<unsigned int>,      QStringLiteral("GuiArray<unsigned int>"),  "arrayUInt",  nullptr,    nullptr)              \
    X(GuiArray<long long>,         QStringLiteral("GuiArray<__int64>"),       "arrayLong",  nullptr,    nullptr)              \
    X(GuiArray<unsigned long long>, QStringLiteral("GuiArray<unsigned __int64>"), "arrayULong", nullptr, nullptr)            \
    X(GuiArray<float>,             QStringLiteral("GuiArray<float>"),         "arrayFloat", nullptr,    nullptr)              \
    X(GuiArray<double>,            QStringLiteral("GuiArray<double>"),        "arrayDouble", nullptr,   nullptr)              \
    X(StringEnum,                  QStringLiteral("StringEnum"),              "stringEnum", nullptr,    nullptr)
// clang-format on

// One row of the list, found by its C++ type. The reported names are literal, never
// demangled: labels and log filters rely on them.
template <class T>
struct EditorType;

#define VEK_EDITOR_TYPE_ROW(T, REPORTED, NAME, SECOND, ALIAS)    \
    template <>                                                  \
    struct EditorType<T> {                                       \
        static QString reported() { return REPORTED; }           \
        static constexpr const char* listed[2] = {NAME, SECOND}; \
        static constexpr const char* alias = ALIAS;              \
    };
VEK_EDITOR_TYPES(VEK_EDITOR_TYPE_ROW)
#undef VEK_EDITOR_TYPE_ROW

template <class T>
struct Tag {
    using type = T;
};

// Calls f(Tag<T>()) for every row, in the order of the list.
template <class F>
void forEachType(F&& f) {
#define VEK_EDITOR_TYPE_VISIT(T, ...) f(Tag<T>());
    VEK_EDITOR_TYPES(VEK_EDITOR_TYPE_VISIT)
#undef VEK_EDITOR_TYPE_VISIT
}

// The row's description names: listed (in the table) or, with the alias, also accepted.
template <class T>
bool namedBy(const QString& name, bool withAlias) {
    for (const char* listed : EditorType<T>::listed)
        if (listed != nullptr && name == QLatin1String(listed)) return true;
    return withAlias && EditorType<T>::alias != nullptr &&
           name == QLatin1String(EditorType<T>::alias);
}

}  // namespace editortypes
}  // namespace vek
