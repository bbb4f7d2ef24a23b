#pragma once
// Conversions between the framework's and the toolkit's vectors and matrices, and their texts.
#include "vek/Matrix4.h"
#include "vek/Vector3.h"
#include "vek/plind/PlindExport.h"

#include <QMatrix4x4>
#include <QString>
#include <QVector3D>

namespace vek {
namespace qtBridge {

VEK_PLIND_EXPORT QMatrix4x4 convert_matrix_from_vek(const Matrix4& m);
VEK_PLIND_EXPORT Matrix4 convert_matrix_from_qt(const QMatrix4x4& m);
VEK_PLIND_EXPORT QVector3D convert_vector_from_vek(const Vector3& v);
VEK_PLIND_EXPORT Vector3 convert_vector_from_qt(const QVector3D& v);
// "[a b c d] [e f g h] ..." in storage order (rows for a Matrix4).
VEK_PLIND_EXPORT QString toString(const Matrix4& m);
VEK_PLIND_EXPORT QString toString(const float* m);
VEK_PLIND_EXPORT QString toString(const QMatrix4x4& m);  // its rows
// Four DEBUG lines "[ a b c d ]".
VEK_PLIND_EXPORT void printMatrix4(unsigned int indent, const float* m);
VEK_PLIND_EXPORT void printMatrix4(unsigned int indent, const Matrix4& m);
VEK_PLIND_EXPORT void printMatrix4(unsigned int indent, const QMatrix4x4& m);

}  // namespace qtBridge
}  // namespace vek
