#pragma once
// The one process-wide table of per-type value functions: write, read, array write, array
// read and text form of every simple type, keyed by the type's name. The first type supporter
// of the process fills it; it is read-only afterwards.
#include "vek/BaseExport.h"
#include "vek/SimpleTypesFwd.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>

namespace vek {

class XDataStream;
class XTreeArray;
class XVal;

// The five functions of one value type. Specialised for the 26 simple types; a program may
// specialise it for a type of its own before registering that type.
template <typename T>
struct XValueFunctions;

#define VEK_DECLARE_VALUE_FUNCTIONS(Type)                                         \
    template <>                                                                   \
    struct VEK_BASE_EXPORT XValueFunctions<Type> {                                \
        static void write(XDataStream& stream, const XVal& value);                \
        static void read(XDataStream& stream, XVal& value);                       \
        static bool writeArray(XDataStream& stream, const XTreeArray& array);     \
        static bool readArray(XDataStream& stream, XVal& value, std::uint64_t n); \
        static QString toString(const XVal& value);                               \
    };

VEK_DECLARE_VALUE_FUNCTIONS(bool)
VEK_DECLARE_VALUE_FUNCTIONS(std::int8_t)
VEK_DECLARE_VALUE_FUNCTIONS(std::uint8_t)
VEK_DECLARE_VALUE_FUNCTIONS(std::int16_t)
VEK_DECLARE_VALUE_FUNCTIONS(std::uint16_t)
VEK_DECLARE_VALUE_FUNCTIONS(std::int32_t)
VEK_DECLARE_VALUE_FUNCTIONS(std::uint32_t)
VEK_DECLARE_VALUE_FUNCTIONS(std::int64_t)
VEK_DECLARE_VALUE_FUNCTIONS(std::uint64_t)
VEK_DECLARE_VALUE_FUNCTIONS(float)
VEK_DECLARE_VALUE_FUNCTIONS(double)
VEK_DECLARE_VALUE_FUNCTIONS(Vector2)
VEK_DECLARE_VALUE_FUNCTIONS(Vector3)
VEK_DECLARE_VALUE_FUNCTIONS(Vector4)
VEK_DECLARE_VALUE_FUNCTIONS(Matrix2)
VEK_DECLARE_VALUE_FUNCTIONS(Matrix3)
VEK_DECLARE_VALUE_FUNCTIONS(Matrix4)
VEK_DECLARE_VALUE_FUNCTIONS(QString)
VEK_DECLARE_VALUE_FUNCTIONS(QPoint)
VEK_DECLARE_VALUE_FUNCTIONS(QPointF)
VEK_DECLARE_VALUE_FUNCTIONS(QSize)
VEK_DECLARE_VALUE_FUNCTIONS(QSizeF)
VEK_DECLARE_VALUE_FUNCTIONS(QRect)
VEK_DECLARE_VALUE_FUNCTIONS(QRectF)
VEK_DECLARE_VALUE_FUNCTIONS(QMargins)
VEK_DECLARE_VALUE_FUNCTIONS(QMarginsF)

#undef VEK_DECLARE_VALUE_FUNCTIONS

struct VEK_BASE_EXPORT XFunctionMapper {
    using WriteFunction = std::function<void(XDataStream&, const XVal&)>;
    using ReadFunction = std::function<void(XDataStream&, XVal&)>;
    using WriteArrayFunction = std::function<bool(XDataStream&, const XTreeArray&)>;
    using ReadArrayFunction = std::function<bool(XDataStream&, XVal&, std::uint64_t)>;
    using ToStringFunction = std::function<QString(const XVal&)>;

    XFunctionMapper();
    virtual ~XFunctionMapper();

    QHash<QString, WriteFunction> writeFunctions;
    QHash<QString, ReadFunction> readFunctions;
    QHash<QString, WriteArrayFunction> writeArrayFunctions;
    QHash<QString, ReadArrayFunction> readArrayFunctions;
    QHash<QString, ToStringFunction> toStringFunctions;

    // Registers T's five functions under T's type name; a name already present is logged
    // and left as it is.
    template <typename T>
    void addFunction();
    // The 26 simple types, in their fixed order.
    void addStandardFunctions();
    bool hasType(const QString& typeName) const { return writeFunctions.contains(typeName); }

    // The one mapper of the process.
    static XFunctionMapper functionMapper;
};

}  // namespace vek

#include "vek/inline/XFunctionMapper_inline.h"
