// The text forms of the math types write a point whatever the user's locale.
#include "Locale.h"
#include "vek/CoordinateSystem3.h"
#include "vek/GMath.h"
#include "vek/Matrix2.h"
#include "vek/Matrix3.h"
#include "vek/Matrix4.h"
#include "vek/Matrix4d.h"
#include "vek/Pose3.h"
#include "vek/Quaternion.h"
#include "vek/Vector2.h"
#include "vek/Vector3.h"
#include "vek/Vector4.h"
#include "vek/Vector4d.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

namespace {

// Builds the same values on each call, so two runs differ only through the locale in force. The
// order of the list matters: the test picks entries 0, 1 and 6 by index.
QStringList mathTexts() {
    vek::Matrix4 m4;
    m4.setRotationZ(0.5f).translate(vek::Vector3(1.25f, -2.5f, 0.125f));
    vek::Matrix4d m4d;
    m4d.setRotationX(0.25).translate(vek::Vector3(-1.5f, 0, 3));
    vek::Matrix3 m3;
    m3.setRotationY(1.0f);
    vek::CoordinateSystem3 frame;
    frame.set(vek::Vector3(1, 1, 0), vek::Vector3(-1, 1, 0), vek::Vector3(0, 0, 1));
    return {
        vek::Vector2(1.5f, -0.25f).toString(),
        vek::Vector3(1.5f, -0.25f, 1234.5678f).toString(false),
        vek::Vector3(0.1f, -2.5f, 3).toString(true),
        vek::Vector4(0.5f, -1.5f, 2.25f, 1).toString(),
        vek::Vector4d(0.5, -1.5, 2.25, 1).toString(),
        vek::Quaternion(vek::Vector3(0, 0, 1), 1.0f).toString(),
        vek::Matrix2(1.5f, -0.5f, 0.25f, 2).toString(),
        m3.toString(),
        m4.toString(false),
        m4.toString(true),
        m4d.toString(),
        frame.toString(),
        vek::Pose3(vek::Vector3(0.5f, 1.5f, -2.5f), frame).toString(),
    };
}

}  // namespace

TEST(MathTexts, PointUnderDecimalCommaLocale) {
    // Taken before the locale changes, so these texts are the reference for the second run.
    const QStringList expected = mathTexts();
    // Spot checks of the C-locale texts themselves.
    EXPECT_EQ(expected[0].toStdString(), "[1.500000, -0.250000]");
    // Three decimals and a forced sign: 1234.5678 rounds to +1234.568.
    EXPECT_EQ(expected[1].toStdString(), "[+1.500, -0.250, +1234.568]");
    EXPECT_EQ(expected[6].toStdString(), "[+1.50 -0.50] [+0.25 +2.00]");

    if (!vektest::setDecimalCommaLocale())
        GTEST_SKIP() << "locale de_DE.UTF-8 is neither installed nor buildable; the "
                        "decimal-comma run is skipped";
    // Shows that the new locale really reaches the C formatting functions. Without this probe, a
    // locale call without effect would let the comparison below pass while testing nothing.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the locale should write a decimal comma";
    const QStringList actual = mathTexts();
    // The C locale is shared by the whole process, so it is put back before the comparison and
    // before later tests format numbers.
    vektest::resetLocale();
    // The precise matrix texts hold line feeds of their own; compare the whole text.
    EXPECT_EQ(actual.join(QLatin1Char('\n')).toStdString(),
              expected.join(QLatin1Char('\n')).toStdString());
}
