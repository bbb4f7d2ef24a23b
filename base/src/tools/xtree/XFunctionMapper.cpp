/*
 * Registers a standard set of value types, one addFunction() instantiation per type: bool,
 * fixed-width integers, floating point, vectors, matrices, QString and Qt geometry types. The
 * constructor does not do this itself, so addStandardFunctions() has to be called on a mapper that
 * needs them.
 */
#include "vek/XFunctionMapper.h"

#include "vek/Matrix2.h"
#include "vek/Matrix3.h"
#include "vek/Matrix4.h"
#include "vek/Vector2.h"
#include "vek/Vector3.h"
#include "vek/Vector4.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace vek {

XFunctionMapper::XFunctionMapper() = default;

XFunctionMapper::~XFunctionMapper() = default;

// The types are fixed at compile time; a type not listed here needs its own addFunction() call.
void XFunctionMapper::addStandardFunctions() {
    addFunction<bool>();
    addFunction<std::int8_t>();
    addFunction<std::uint8_t>();
    addFunction<std::int16_t>();
    addFunction<std::uint16_t>();
    addFunction<std::int32_t>();
    addFunction<std::uint32_t>();
    addFunction<std::int64_t>();
    addFunction<std::uint64_t>();
    addFunction<float>();
    addFunction<double>();
    addFunction<Vector2>();
    addFunction<Vector3>();
    addFunction<Vector4>();
    addFunction<Matrix2>();
    addFunction<Matrix3>();
    addFunction<Matrix4>();
    addFunction<QString>();
    addFunction<QPoint>();
    addFunction<QPointF>();
    addFunction<QSize>();
    addFunction<QSizeF>();
    addFunction<QRect>();
    addFunction<QRectF>();
    addFunction<QMargins>();
    addFunction<QMarginsF>();
}

}  // namespace vek
