/*
 * Rounds floats to decimal places, computes the machine epsilons and logs the mathematical
 * constants. It also owns the switch that tells the vector, line and matrix code whether to report
 * directions that are not of unit length.
 */
#include "vek/GMath.h"

#include "vek/FormatHelpers.h"
#include "vek/inline/Logger_inline.h"

#include <cfloat>
#include <cmath>

// The epsilon loops and the tolerant comparisons rely on IEEE arithmetic in the type's own
// precision.
#if defined(__FAST_MATH__)
#error "base must be built without -ffast-math"
#endif
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0
#error "base needs float and double arithmetic without excess precision (SSE, not x87)"
#endif

namespace vek {

// Atomic, so it can be switched while other threads compute. Where it is tested in the line,
// matrix and coordinate system code it decides about a log message, and the calculation goes on
// either way.
std::atomic<bool> GMath::CHECK_NORMALIZING{true};

// Shifts n decimals in front of the point, rounds to a whole number and shifts back. Halves go
// away from zero: -2.25 with n = 1 becomes -22.5, then -23, then -2.3.
float GMath::round(float x, unsigned n) {
    const float p = std::pow(10.0f, static_cast<float>(n));
    // The product can leave the float range: 1e38 with n = 2 becomes infinity and stays so in the
    // result.
    const float q = p * x;
    // The half is added in double because a float sum may itself round up: 0.49999997f + 0.5f is
    // 1.0f, which would turn a value below one half into 1.
    const double r = q >= 0.0f ? std::floor(static_cast<double>(q) + 0.5)
                               : std::ceil(static_cast<double>(q) - 0.5);
    return static_cast<float>(r) / p;
}

float GMath::computeMachineEpsilonFloat() { return gmath_detail::machineEpsilon<float>(); }

double GMath::computeMachineEpsilonDouble() { return gmath_detail::machineEpsilon<double>(); }

void GMath::printConstants() {
    Logger::debug("Mathematics constants:");
    Logger::debug("  Basics:");
    Logger::debug("    PI                 = %26.24f", static_cast<double>(PI));
    Logger::debug("    TWO_PI             = %26.24f", static_cast<double>(TWO_PI));
    Logger::debug("    HALF_PI            = %26.24f", static_cast<double>(HALF_PI));
    Logger::debug("    MIN_FLOAT          = %26.24f", static_cast<double>(MIN_FLOAT));
    Logger::debug("    MAX_FLOAT          = %26.24f", static_cast<double>(MAX_FLOAT));
    logDebugF("    MIN_FLOAT          = $", formatFloatAsDouble(MIN_FLOAT, 24));
    logDebugF("    MAX_FLOAT          = $", formatFloatAsDouble(MAX_FLOAT, 24));
    Logger::debug("    RADIANS_TO_DEGREES = %26.24f", static_cast<double>(RADIANS_TO_DEGREES));
    Logger::debug("    DEGREES_TO_RADIANS = %26.24f", static_cast<double>(DEGREES_TO_RADIANS));
    Logger::debug("    EPSILON            = %26.24f", static_cast<double>(EPSILON));
    Logger::debug("    MIN_ONE            = %26.24f", static_cast<double>(MIN_ONE));
    Logger::debug("    MAX_ONE            = %26.24f", static_cast<double>(MAX_ONE));
    Logger::debug("    MIN_ONE_ALLOWED    = %26.24f", static_cast<double>(MIN_ONE_ALLOWED));
    Logger::debug("    MAX_ONE_ALLOWED    = %26.24f", static_cast<double>(MAX_ONE_ALLOWED));
    Logger::debug("    EPSILON_DOUBLE     = %55.53f", EPSILON_DOUBLE);
    Logger::debug("    PHI                = %26.24f", static_cast<double>(PHI));
    Logger::debug("    INVERSE_PHI        = %26.24f", static_cast<double>(INVERSE_PHI));
    Logger::debug("  Vector3:");
}

void GMath::printCounting() {
    Logger::debug("Counting mathematics objects - implement me - or delete me");
}

}  // namespace vek
