/*
 * Does the element work for Matrix4 and Matrix4d, so that both follow the same formulas and differ
 * in precision. The functions take bare pointers to 16 elements and check neither null nor size.
 * Element (row r, column c), counted from 0, is at r * 4 + c. The arithmetic functions change the
 * array in place, except adjugate() and readColumnOrder(), which need separate input and output.
 * The text functions share cell() and preciseText() and leave the matrix alone.
 */
#pragma once
// Shared arithmetic of the float and double 4x4 matrices (row-major storage, 16 elements).
#include "vek/FormatHelpers.h"
#include "vek/XStringStream.h"
#include "vek/inline/Logger_inline.h"

#include <QString>

namespace vek {
namespace matrix4ops {

// a = a x b
template <typename T>
void multiply(T* a, const T* b) {
    // The product is collected here because a is still being read while it is formed; this also
    // allows b to be the same array as a.
    T r[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r[i * 4 + j] = a[i * 4] * b[j] + a[i * 4 + 1] * b[4 + j] + a[i * 4 + 2] * b[8 + j] +
                           a[i * 4 + 3] * b[12 + j];
    for (int i = 0; i < 16; ++i) a[i] = r[i];
}

// e = e x T(x, y, z): the fourth column becomes e times (x, y, z, 1).
template <typename T>
void translate(T* e, T x, T y, T z) {
    // No temporary is needed: a row reads its own old fourth element before replacing it and uses
    // no other row. Identity with (2, 3, 4) gets the fourth column (2, 3, 4, 1).
    for (int i = 0; i < 4; ++i)
        e[i * 4 + 3] = e[i * 4] * x + e[i * 4 + 1] * y + e[i * 4 + 2] * z + e[i * 4 + 3];
}

// Skips indices 3, 7, 11 and 12 to 15, so the translation and the bottom row survive a new
// rotation.
template <typename T>
void setBlock(T* e, T e11, T e12, T e13, T e21, T e22, T e23, T e31, T e32, T e33) {
    e[0] = e11;
    e[1] = e12;
    e[2] = e13;
    e[4] = e21;
    e[5] = e22;
    e[6] = e23;
    e[8] = e31;
    e[9] = e32;
    e[10] = e33;
}

// Column order: the first four values are the first column.
template <typename T>
void readColumnOrder(T* e, const T* in) {
    // For example in[1], the second value of the first column, goes to e[4]. The arrays must not
    // overlap, since values would be overwritten before they are read.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) e[r * 4 + c] = in[c * 4 + r];
}

template <typename T>
void transpose(T* e) {
    // c starts right of the diagonal so that each pair is swapped once; a full loop would swap
    // everything back.
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c) {
            const T t = e[r * 4 + c];
            e[r * 4 + c] = e[c * 4 + r];
            e[c * 4 + r] = t;
        }
}

// Laplace expansion over the 2x2 minors of rows 1-2 and rows 3-4; writes the adjugate into
// adj and returns the determinant.
template <typename T>
T adjugate(const T* e, T* adj) {
    // s0 to s5 come from the upper two rows, c0 to c5 from the lower two. All of e is needed until
    // the last line, so adj must be another array. For the diagonal (2, 3, 4, 1), s0 = 6 and c5 =
    // 4, which gives adj[0] = 3 * 4 = 12 and the determinant 24; 12 / 24 is the expected 1/2.
    const T s0 = e[0] * e[5] - e[1] * e[4];
    const T s1 = e[0] * e[6] - e[2] * e[4];
    const T s2 = e[0] * e[7] - e[3] * e[4];
    const T s3 = e[1] * e[6] - e[2] * e[5];
    const T s4 = e[1] * e[7] - e[3] * e[5];
    const T s5 = e[2] * e[7] - e[3] * e[6];
    const T c5 = e[10] * e[15] - e[11] * e[14];
    const T c4 = e[9] * e[15] - e[11] * e[13];
    const T c3 = e[9] * e[14] - e[10] * e[13];
    const T c2 = e[8] * e[15] - e[11] * e[12];
    const T c1 = e[8] * e[14] - e[10] * e[12];
    const T c0 = e[8] * e[13] - e[9] * e[12];
    adj[0] = e[5] * c5 - e[6] * c4 + e[7] * c3;
    adj[1] = -e[1] * c5 + e[2] * c4 - e[3] * c3;
    adj[2] = e[13] * s5 - e[14] * s4 + e[15] * s3;
    adj[3] = -e[9] * s5 + e[10] * s4 - e[11] * s3;
    adj[4] = -e[4] * c5 + e[6] * c2 - e[7] * c1;
    adj[5] = e[0] * c5 - e[2] * c2 + e[3] * c1;
    adj[6] = -e[12] * s5 + e[14] * s2 - e[15] * s1;
    adj[7] = e[8] * s5 - e[10] * s2 + e[11] * s1;
    adj[8] = e[4] * c4 - e[5] * c2 + e[7] * c0;
    adj[9] = -e[0] * c4 + e[1] * c2 - e[3] * c0;
    adj[10] = e[12] * s4 - e[13] * s2 + e[15] * s0;
    adj[11] = -e[8] * s4 + e[9] * s2 - e[11] * s0;
    adj[12] = -e[4] * c3 + e[5] * c1 - e[6] * c0;
    adj[13] = e[0] * c3 - e[1] * c1 + e[2] * c0;
    adj[14] = -e[12] * s3 + e[13] * s1 - e[14] * s0;
    adj[15] = e[8] * s3 - e[9] * s1 + e[10] * s0;
    // Each upper minor meets the lower minor of the two remaining columns: s0 uses columns 1-2, c5
    // columns 3-4.
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

// "%13.2f", or thirteen blanks for 0.
inline QString cell(double value) {
    // Only an exact zero (also -0.0) is blanked; 0.001 still prints as 0.00. The blanks must match
    // the width in the format below, or the columns of print() shift.
    if (value == 0.0) return QString(13, QLatin1Char(' '));
    return prf("%13.2f", value);
}

template <typename T>
QString preciseText(const T* e) {
    // Thirty decimals go beyond the precision of both types, so values that look equal in shorter
    // output can be told apart.
    QString text;
    for (int r = 0; r < 4; ++r)
        text += xprintF("\n\t[$ $ $ $]", prf(" %.30lf", double(e[r * 4])),
                        prf(" %.30lf", double(e[r * 4 + 1])), prf(" %.30lf", double(e[r * 4 + 2])),
                        prf(" %.30lf", double(e[r * 4 + 3])));
    return text;
}

template <typename T>
void print(const T* e, unsigned indent) {
    // A column is 15 characters wide: the 13 of cell() plus a blank on both sides. Header, rule
    // and cell width have to change together.
    logDebugF(indent, "  |       1       |       2       |       3       |       4       |");
    logDebugF(indent, "--+---------------+---------------+---------------+---------------+");
    for (int r = 0; r < 4; ++r) {
        QString row = QString::number(r + 1);
        for (int c = 0; c < 4; ++c) row += QStringLiteral(" | ") + cell(double(e[r * 4 + c]));
        row += QStringLiteral(" |");
        // The row is passed as an argument, not as the format, so its text is not scanned for
        // placeholders.
        logDebugF(indent, "$", row);
    }
}

template <typename T>
void show(const T* e, unsigned indent, bool columnOrder, const char* heading) {
    logTestF(indent, heading);
    for (int i = 0; i < 4; ++i) {
        // first is where the printed line starts and step the distance to its next element. For i
        // = 1, column order prints elements 1, 5, 9, 13 and row order 4, 5, 6, 7.
        const int step = columnOrder ? 4 : 1;
        const int first = columnOrder ? i : i * 4;
        logDebugF(indent, "$, $, $, $", formatFloat(float(e[first])),
                  formatFloat(float(e[first + step])), formatFloat(float(e[first + 2 * step])),
                  formatFloat(float(e[first + 3 * step])));
    }
}

}  // namespace matrix4ops
}  // namespace vek
