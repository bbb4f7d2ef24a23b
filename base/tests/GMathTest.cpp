// Constants, clamps, rounding and validity checks of vek::GMath.
#include "vek/GMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using vek::GMath;

TEST(GMath, MachineEpsilonsArePowersOfTwo) {
    // Powers of two are exact in binary floating point, so plain equality is right here and no
    // tolerance is needed.
    EXPECT_EQ(GMath::EPSILON, std::ldexp(1.0f, -23));
    EXPECT_EQ(GMath::EPSILON_DOUBLE, std::ldexp(1.0, -52));
    // Floats just below 1 are 2^-24 apart, so this value is two steps under 1, while MAX_ONE is
    // one step above it.
    EXPECT_EQ(GMath::MIN_ONE, 1.0f - std::ldexp(1.0f, -23));
    EXPECT_EQ(GMath::MAX_ONE, 1.0f + std::ldexp(1.0f, -23));
    // The same loops run now must agree with the folded constants.
    EXPECT_EQ(GMath::computeMachineEpsilonFloat(), GMath::EPSILON);
    // The result of the loop at run time must match the constant, or the two would have been
    // computed with different precision.
    EXPECT_EQ(GMath::computeMachineEpsilonDouble(), GMath::EPSILON_DOUBLE);
}

TEST(GMath, SumsAreFormedInTheTypesPrecision) {
    // With excess precision (x87, fast-math) 1 + EPSILON/2 would survive as a value above 1.
    volatile float halfEpsilon = GMath::EPSILON * 0.5f;
    // Volatile keeps the compiler from working out the sum in advance, so the run-time arithmetic
    // is what gets tested.
    volatile double halfEpsilonDouble = GMath::EPSILON_DOUBLE * 0.5;
    // The exact sum lies halfway between 1 and 1 + EPSILON; rounding to the even neighbour gives
    // 1.
    const float sum = 1.0f + halfEpsilon;
    const double sumDouble = 1.0 + halfEpsilonDouble;
    EXPECT_EQ(sum, 1.0f);
    EXPECT_EQ(sumDouble, 1.0);
    volatile float epsilon = GMath::EPSILON;
    // The full EPSILON, in contrast to half of it, must survive the addition.
    EXPECT_GT(1.0f + epsilon, 1.0f);
}

TEST(GMath, FixedConstants) {
    EXPECT_EQ(GMath::PI, 3.14159265358979323846f);
    EXPECT_EQ(GMath::TWO_PI, 6.2831855f);
    EXPECT_EQ(GMath::HALF_PI, 1.5707964f);
    // Formed in float, not the correctly rounded 57.29578.
    EXPECT_EQ(GMath::RADIANS_TO_DEGREES, 57.2957763671875f);
    EXPECT_EQ(GMath::DEGREES_TO_RADIANS, 0.017453292f);
    // Volatile forces the square root to be taken at run time; the result must equal the constant
    // in every bit: (2.236068 + 1) * 0.5 is 1.618034.
    volatile float five = 5.0f;
    const float phi = (std::sqrt(five) + 1.0f) * 0.5f;
    EXPECT_EQ(GMath::PHI, phi);
    EXPECT_EQ(GMath::INVERSE_PHI, 1.0f / phi);
    EXPECT_NEAR(GMath::INVERSE_PHI, 0.618034f, 1e-6f);
    EXPECT_EQ(GMath::MIN_ONE_ALLOWED, 0.999999f);
    EXPECT_EQ(GMath::MAX_ONE_ALLOWED, 1.000001f);
    // This is the smallest positive normal float, not the most negative one.
    EXPECT_EQ(GMath::MIN_FLOAT, std::numeric_limits<float>::min());
    EXPECT_EQ(GMath::MAX_FLOAT, std::numeric_limits<float>::max());
    // The limits of double lie outside the range of float: narrowed to float, the smallest becomes
    // 0 and the largest infinity, which are the values expected here.
    EXPECT_EQ(GMath::MIN_DOUBLE, 0.0f);
    EXPECT_TRUE(std::isinf(GMath::MAX_DOUBLE) && GMath::MAX_DOUBLE > 0.0f);
    // These limits are the 32-bit ones, whatever the width of long on the platform.
    EXPECT_EQ(GMath::MIN_GLONG, -2147483648LL);
    EXPECT_EQ(GMath::MAX_GLONG, 2147483647LL);
    EXPECT_TRUE(GMath::CHECK_NORMALIZING);
}

TEST(GMath, IsValidTables) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Valid means strictly between MIN_FLOAT and MAX_FLOAT, so zero, negative numbers and both
    // limits themselves are refused, as are infinity and NaN.
    const struct {
        float v;
        bool valid;
    } floats[] = {{0.0f, false}, {-1.0f, false},  {GMath::MIN_FLOAT, false}, {1e-30f, true},
                  {1.0f, true},  {3.0e38f, true}, {GMath::MAX_FLOAT, false}, {inf, false},
                  {nan, false}};
    for (const auto& c : floats) EXPECT_EQ(GMath::isValid(c.v), c.valid) << c.v;

    // For integers zero and negative values are valid. Again both limits are excluded, and they
    // are the 32-bit ones, so 5000000000 fails although a long long can hold it.
    const struct {
        long long v;
        bool valid;
    } longs[] = {{2147483647LL, false},  {2147483646LL, true}, {-2147483647LL, true},
                 {-2147483648LL, false}, {0LL, true},          {5000000000LL, false}};
    for (const auto& c : longs) EXPECT_EQ(GMath::isValid(c.v), c.valid) << c.v;

    // The smallest int is written as a subtraction because 2147483648 does not fit in an int
    // before the minus sign is applied.
    const struct {
        int v;
        bool valid;
    } ints[] = {{2147483647, false}, {2147483646, true}, {0, true}, {-2147483647 - 1, false}};
    for (const auto& c : ints) EXPECT_EQ(GMath::isValid(c.v), c.valid) << c.v;
}

TEST(GMath, AcosClampsInsteadOfNaN) {
    // Input beyond the range of a cosine is taken as the nearest end: 2 gives acos(1) = 0 and -2
    // gives PI. NaN ends up at PI as well, where the standard function would return NaN.
    const struct {
        float x;
        float expected;
    } cases[] = {{2.0f, 0.0f},       {1.0f, 0.0f},
                 {1.0000001f, 0.0f}, {-2.0f, GMath::PI},
                 {-1.0f, GMath::PI}, {std::numeric_limits<float>::quiet_NaN(), GMath::PI},
                 {0.5f, 1.0471976f}, {0.0f, GMath::HALF_PI}};
    for (const auto& c : cases) EXPECT_NEAR(GMath::acos(c.x), c.expected, 1e-6f) << c.x;
}

TEST(GMath, RoundHalvesAwayFromZero) {
    // 2.5, 1.25 and 0.125 are exact in binary, so they are true halves: 1.25 with one decimal is
    // 12.5 tenths and goes up to 1.3. Rounding to even would give 2 for 2.5. The sign of a zero
    // result is not checked, since -0 equals 0.
    const struct {
        float x;
        unsigned decimals;
        float expected;
    } cases[] = {{2.5f, 0, 3.0f}, {-2.5f, 0, -3.0f},  {1.25f, 1, 1.3f}, {-1.25f, 1, -1.3f},
                 {2.4f, 0, 2.0f}, {0.125f, 2, 0.13f}, {7.0f, 3, 7.0f},  {-0.4f, 0, 0.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(GMath::round(c.x, c.decimals), c.expected) << c.x << " " << c.decimals;
}

TEST(GMath, ClampAndComparisons) {
    EXPECT_EQ(GMath::clamp(5, 0, 3), 3);
    EXPECT_EQ(GMath::clamp(-1, 0, 3), 0);
    EXPECT_EQ(GMath::clamp(2, 0, 3), 2);
    EXPECT_EQ(GMath::clamp(5.5f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(GMath::clamp(-0.5f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(GMath::clamp(1.5f, 0.0f, 3.0f), 1.5f);

    EXPECT_TRUE(GMath::isEqual(1.0f, GMath::MAX_ONE));
    // One EPSILON of difference still counts as equal, two do not.
    EXPECT_FALSE(GMath::isEqual(1.0f, 1.0f + 2 * GMath::EPSILON));
    // The tolerance is inclusive: the difference is exactly 0.5 and passes.
    EXPECT_TRUE(GMath::isNearly(1.0f, 1.5f, 0.5f));
    EXPECT_FALSE(GMath::isNearly(1.0f, 1.5f, 0.49f));
}

TEST(GMath, InterpolationGoldenRatioAndAngles) {
    EXPECT_EQ(GMath::interpolateLinear(0.25f, 0.0f, 8.0f), 2.0f);
    // 5 lies halfway between 0 and 10, so the result lies halfway between 0 and 100.
    EXPECT_EQ(GMath::interpolateLinear(0.0f, 10.0f, 5.0f, 0.0f, 100.0f), 50.0f);
    EXPECT_NEAR(GMath::goldenRatioMajor(GMath::PHI), 1.0f, 1e-6f);
    // The smaller part is what the larger leaves over: 1 - 0.618034 = 0.381966.
    EXPECT_NEAR(GMath::goldenRatioMinor(1.0f), 0.381966f, 1e-6f);
    EXPECT_NEAR(GMath::toDegrees(GMath::PI), 180.0f, 1e-4f);
    EXPECT_NEAR(GMath::toRadians(90.0f), GMath::HALF_PI, 1e-6f);
}
