/*
 * Forwards to the float overloads of the standard math library; only acos adds a range check of
 * its own.
 */
#pragma once
// Inline members of vek::GMath: the single-precision library functions.
#include "vek/GMath.h"

#include <cmath>

namespace vek {

inline float GMath::abs(float x) { return std::fabs(x); }

inline float GMath::acos(float x) {
    // Rounding can push a cosine slightly past 1, say to 1.0000001; std::acos would give NaN
    // there, while this gives 0.
    if (!(x > -1.0f)) return PI;  // also NaN
    if (x >= 1.0f) return 0.0f;
    return std::acos(x);
}

inline float GMath::asin(float x) { return std::asin(x); }
inline float GMath::cos(float x) { return std::cos(x); }
inline float GMath::sin(float x) { return std::sin(x); }
inline float GMath::tan(float x) { return std::tan(x); }
inline float GMath::exp(float x) { return std::exp(x); }
inline float GMath::floor(float x) { return std::floor(x); }
inline float GMath::log(float x) { return std::log(x); }
inline float GMath::pow(float base, float exponent) { return std::pow(base, exponent); }
inline float GMath::sqrt(float x) { return std::sqrt(x); }

}  // namespace vek
