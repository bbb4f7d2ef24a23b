#pragma once
// Integer narrowing and wrapping arithmetic of the 2-D geometry, written with conversions
// that are defined for every input: 64-bit sums wrap modulo 2^64, 32-bit narrowing keeps
// the low 32 bits, and float values outside the target range become the type's minimum.
#include <QtGlobal>

#include <cstdint>
#include <limits>

namespace vek {
namespace narrow {

// The two's-complement value of u, without an implementation-defined conversion.
inline qint64 fromUnsigned64(quint64 u) {
    if (u <= static_cast<quint64>(std::numeric_limits<qint64>::max()))
        return static_cast<qint64>(u);
    return -static_cast<qint64>(~u) - 1;
}

inline qint32 fromUnsigned32(quint32 u) {
    if (u <= static_cast<quint32>(std::numeric_limits<qint32>::max()))
        return static_cast<qint32>(u);
    return -static_cast<qint32>(~u) - 1;
}

inline qint64 add(qint64 a, qint64 b) {
    return fromUnsigned64(static_cast<quint64>(a) + static_cast<quint64>(b));
}
inline qint64 sub(qint64 a, qint64 b) {
    return fromUnsigned64(static_cast<quint64>(a) - static_cast<quint64>(b));
}
inline qint64 mul(qint64 a, qint64 b) {
    return fromUnsigned64(static_cast<quint64>(a) * static_cast<quint64>(b));
}
inline qint64 neg(qint64 a) { return fromUnsigned64(0u - static_cast<quint64>(a)); }

// The low 32 bits of v as a signed 32-bit value.
inline qint32 low32(qint64 v) {
    return fromUnsigned32(static_cast<quint32>(static_cast<quint64>(v)));
}

// a - b in 32-bit arithmetic, wrapping.
inline qint32 sub32(qint32 a, qint32 b) {
    return fromUnsigned32(static_cast<quint32>(a) - static_cast<quint32>(b));
}

// Truncation toward zero; NaN and values outside the range give the smallest value.
inline qint32 truncToInt32(double v) {
    if (v > -2147483649.0 && v < 2147483648.0) return static_cast<qint32>(v);
    return std::numeric_limits<qint32>::min();
}

inline qint64 truncToInt64(double v) {
    if (v >= -9223372036854775808.0 && v < 9223372036854775808.0) return static_cast<qint64>(v);
    return std::numeric_limits<qint64>::min();
}

}  // namespace narrow
}  // namespace vek
