/*
 * Converts 4x4 matrices and 3D vectors between the vek and Qt types, and writes matrices as text
 * or as debug log lines. Text and log output each end in a function that reads 16 floats row by
 * row; a QMatrix4x4 is first copied into that order, because Qt keeps its values by columns.
 */
#include "vek/plind/QtBridge.h"

#include "vek/FormatHelpers.h"
#include "vek/inline/Logger_inline.h"

namespace vek {
namespace qtBridge {

namespace {
// The 16 floats row by row.
void rowsOf(const QMatrix4x4& m, float* out) {
    // Reads through Qt's (row, column) accessor, so the storage order does not matter: m(1, 2)
    // lands in out[6].
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[4 * r + c] = m(r, c);
}
}  // namespace

QMatrix4x4 convert_matrix_from_vek(const Matrix4& m) {
    return QMatrix4x4(m.getElements());  // takes its values row by row
}

// constData() exposes Qt's column-major storage, where element (0, 1) sits at index 4 rather than
// 1.
Matrix4 convert_matrix_from_qt(const QMatrix4x4& m) { return Matrix4(m.constData(), true); }

QVector3D convert_vector_from_vek(const Vector3& v) { return QVector3D(v.getX(), v.getY(), v.getZ()); }

Vector3 convert_vector_from_qt(const QVector3D& v) { return Vector3(v.x(), v.y(), v.z()); }

QString toString(const float* m) {
    QString text;
    for (int r = 0; r < 4; ++r) {
        if (r > 0) text += QLatin1Char(' ');
        text += xprintF("[$ $ $ $]", formatFloat(m[4 * r]), formatFloat(m[4 * r + 1]),
                        formatFloat(m[4 * r + 2]), formatFloat(m[4 * r + 3]));
    }
    return text;
}

QString toString(const Matrix4& m) { return toString(m.getElements()); }

QString toString(const QMatrix4x4& m) {
    float rows[16];
    rowsOf(m, rows);
    return toString(rows);
}

void printMatrix4(unsigned int indent, const float* m) {
    for (int r = 0; r < 4; ++r) {
        logDebugF(indent, "[ $ $ $ $ ]", formatFloat(m[4 * r]), formatFloat(m[4 * r + 1]),
                  formatFloat(m[4 * r + 2]), formatFloat(m[4 * r + 3]));
    }
}

void printMatrix4(unsigned int indent, const Matrix4& m) { printMatrix4(indent, m.getElements()); }

void printMatrix4(unsigned int indent, const QMatrix4x4& m) {
    float rows[16];
    rowsOf(m, rows);
    printMatrix4(indent, rows);
}

}  // namespace qtBridge
}  // namespace vek
