#pragma once
// Shared mathematical constants, tolerant comparisons and thin wrappers of the float maths
// functions used by the vectors, matrices and the OpenGL views.
#include "vek/BaseExport.h"

#include <atomic>
#include <cfloat>
#include <climits>
#include <limits>

namespace vek {

namespace gmath_detail {

// The epsilon loop: the last e for which 1 + e still differs from 1. The sums are formed in the
// type's own precision (no fast-math, no x87 excess precision in this build), so the result is
// 2^-23 for float and 2^-52 for double.
template <typename T>
constexpr T machineEpsilon() {
    T e = T(0.5);
    for (;;) {
        const T half = e * T(0.5);
        const T sum = T(1) + half;
        if (sum == T(1)) return e;
        e = half;
    }
}

// Square root by Newton's method in double, close enough to round to the float square root.
constexpr double sqrtNewton(double v) {
    double r = v > 1.0 ? v : 1.0;
    for (int i = 0; i < 64; ++i) r = 0.5 * (r + v / r);
    return r;
}

}  // namespace gmath_detail

class VEK_BASE_EXPORT GMath {
public:
    GMath() = delete;

    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float TWO_PI = PI * 2.0f;
    static constexpr float HALF_PI = PI * 0.5f;
    // Deliberately formed in float: 57.2957763671875, not the correctly rounded 57.29578.
    static constexpr float RADIANS_TO_DEGREES = 180.0f / PI;
    static constexpr float DEGREES_TO_RADIANS = PI / 180.0f;

    static constexpr float EPSILON = gmath_detail::machineEpsilon<float>();
    static constexpr float MIN_ONE = 1.0f - gmath_detail::machineEpsilon<float>();
    static constexpr float MAX_ONE = 1.0f + gmath_detail::machineEpsilon<float>();
    static constexpr double EPSILON_DOUBLE = gmath_detail::machineEpsilon<double>();

    static constexpr float PHI = (static_cast<float>(gmath_detail::sqrtNewton(5.0)) + 1.0f) * 0.5f;
    static constexpr float INVERSE_PHI = 1.0f / PHI;

    // A length within this band, bounds included, counts as one.
    static constexpr float MIN_ONE_ALLOWED = 0.999999f;
    static constexpr float MAX_ONE_ALLOWED = 1.000001f;
    static constexpr float ZERO_TOLERANCE = 1e-6f;

    // The smallest positive normal float, so isValid(float) rejects 0 and negatives.
    static constexpr float MIN_FLOAT = FLT_MIN;
    static constexpr float MAX_FLOAT = FLT_MAX;
    // The double limits rounded to float.
    static constexpr float MIN_DOUBLE = 0.0f;
    static constexpr float MAX_DOUBLE = std::numeric_limits<float>::infinity();
    static constexpr int MIN_INT = INT_MIN;
    static constexpr int MAX_INT = INT_MAX;
    // The 32-bit limits, kept for the callers that rely on them.
    static constexpr long long MIN_GLONG = -2147483648LL;
    static constexpr long long MAX_GLONG = 2147483647LL;

    // Switches the unit-length checks and their log entries; changes no result. Atomic so
    // that flipping it while other threads compute is not a data race.
    static std::atomic<bool> CHECK_NORMALIZING;

    static float abs(float x);
    // Clamped: x <= -1 and NaN give PI, x >= 1 gives 0.
    static float acos(float x);
    static float asin(float x);
    static float cos(float x);
    static float sin(float x);
    static float tan(float x);
    static float exp(float x);
    static float floor(float x);
    static float log(float x);
    static float pow(float base, float exponent);
    static float sqrt(float x);
    static float toDegrees(float x) { return x * RADIANS_TO_DEGREES; }
    static float toRadians(float x) { return x * DEGREES_TO_RADIANS; }

    static int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    // Rounds to n decimals, halves away from zero.
    static float round(float x, unsigned n);

    static bool isValid(int v) { return MIN_INT < v && v < MAX_INT; }
    static bool isValid(float v) { return MIN_FLOAT < v && v < MAX_FLOAT; }
    static bool isValid(long long v) { return MIN_GLONG < v && v < MAX_GLONG; }
    static bool isEqual(float a, float b) { return abs(a - b) <= EPSILON; }
    static bool isNearly(float a, float b, float tol) { return abs(a - b) <= tol; }

    static float interpolateLinear(float t, float a, float b) { return (1.0f - t) * a + t * b; }
    static float interpolateLinear(float x1, float x2, float x, float y1, float y2) {
        return (y2 - y1) / (x2 - x1) * (x - x1) + y1;
    }
    static float goldenRatioMajor(float v) { return v / PHI; }
    static float goldenRatioMinor(float v) { return v - v / PHI; }

    // The epsilon loops, run now (not folded at compile time).
    static float computeMachineEpsilonFloat();
    static double computeMachineEpsilonDouble();

    static void printConstants();
    static void printCounting();
};

}  // namespace vek

#include "vek/inline/GMath_inline.h"
