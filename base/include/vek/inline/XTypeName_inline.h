#pragma once
// The type-set name of a C++ type: the simple types by their registry constants, the tree,
// array and link classes by theirs, any other class by its name without namespace (a
// program's record types derived from XTree).
#include "vek/SimpleTypesFwd.h"
#include "vek/Platform.h"
#include "vek/XTypeSet.h"

#include <QtCore/qglobal.h>

#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace vek {

class XTree;
class XTreeArray;
class XLink;

template <typename T>
struct XTypeName {
    // Numbers are stored under fixed-width names only: int, long long, char and the like
    // would change width or meaning between platforms.
    static_assert(!std::is_arithmetic_v<T>,
                  "value trees hold bool, the fixed-width integers, float and double");
    static QString name() { return deMangle(typeid(T).name()); }
};

#define VEK_XTYPE_NAME(Type, constant)                              \
    template <>                                                     \
    struct XTypeName<Type> {                                        \
        static const QString& name() { return XTypeSet::constant; } \
    };

VEK_XTYPE_NAME(bool, str_bool)
VEK_XTYPE_NAME(std::int8_t, str_int8)
VEK_XTYPE_NAME(std::uint8_t, str_uint8)
VEK_XTYPE_NAME(std::int16_t, str_int16)
VEK_XTYPE_NAME(std::uint16_t, str_uint16)
VEK_XTYPE_NAME(std::int32_t, str_int32)
VEK_XTYPE_NAME(std::uint32_t, str_uint32)
VEK_XTYPE_NAME(std::int64_t, str_int64)
VEK_XTYPE_NAME(std::uint64_t, str_uint64)
VEK_XTYPE_NAME(float, str_float)
VEK_XTYPE_NAME(double, str_double)
VEK_XTYPE_NAME(Vector2, str_Vector2)
VEK_XTYPE_NAME(Vector3, str_Vector3)
VEK_XTYPE_NAME(Vector4, str_Vector4)
VEK_XTYPE_NAME(Matrix2, str_Matrix2)
VEK_XTYPE_NAME(Matrix3, str_Matrix3)
VEK_XTYPE_NAME(Matrix4, str_Matrix4)
VEK_XTYPE_NAME(QPoint, str_QPoint)
VEK_XTYPE_NAME(QPointF, str_QPointF)
VEK_XTYPE_NAME(QRect, str_QRect)
VEK_XTYPE_NAME(QRectF, str_QRectF)
VEK_XTYPE_NAME(QSize, str_QSize)
VEK_XTYPE_NAME(QSizeF, str_QSizeF)
VEK_XTYPE_NAME(QMargins, str_QMargins)
VEK_XTYPE_NAME(QMarginsF, str_QMarginsF)
VEK_XTYPE_NAME(QString, str_QString)
VEK_XTYPE_NAME(XTree, str_XTree)
VEK_XTYPE_NAME(XTreeArray, str_XTreeArray)
VEK_XTYPE_NAME(XLink, str_XLink)

#undef VEK_XTYPE_NAME

template <typename T>
QString xTypeName() {
    return XTypeName<std::remove_cv_t<std::remove_reference_t<T>>>::name();
}

}  // namespace vek
