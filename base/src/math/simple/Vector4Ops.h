#pragma once
// The arithmetic of Vector4 (floats) and Vector4d (doubles), written once. Acc is the type the
// sums are formed in; the results are stored back in the vector's own type.

namespace vek::vector4ops {

// Divides x, y, z by w and sets w to 1; false (nothing changed) when w is 0.
template <class T>
bool toNDC(T (&c)[4]) {
    if (c[3] == T(0)) return false;
    const T inv = T(1) / c[3];
    c[0] *= inv;
    c[1] *= inv;
    c[2] *= inv;
    c[3] = T(1);
    return true;
}

// The matrix (row-major, 16 elements) times the vector as a column.
template <class Acc, class T, class M>
void multiplyColumn(T (&c)[4], const M& m) {
    const Acc v[4] = {c[0], c[1], c[2], c[3]};
    for (int r = 0; r < 4; ++r)
        c[r] = static_cast<T>(Acc(m[r * 4]) * v[0] + Acc(m[r * 4 + 1]) * v[1] +
                              Acc(m[r * 4 + 2]) * v[2] + Acc(m[r * 4 + 3]) * v[3]);
}

// The vector as a row times the matrix.
template <class Acc, class T, class M>
void multiplyRow(T (&c)[4], const M& m) {
    const Acc v[4] = {c[0], c[1], c[2], c[3]};
    for (int col = 0; col < 4; ++col)
        c[col] = static_cast<T>(v[0] * Acc(m[col]) + v[1] * Acc(m[4 + col]) +
                                v[2] * Acc(m[8 + col]) + v[3] * Acc(m[12 + col]));
}

}  // namespace vek::vector4ops
