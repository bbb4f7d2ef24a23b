// The text forms of the math types write a point whatever the user's locale.
#include "ChildProcess.h"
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

#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

namespace {

constexpr int kLocaleMissing = 77;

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

VEK_TEST_CHILD(mathTextsUnderDecimalComma) {
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) return kLocaleMissing;
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    if (QByteArray(probe) != "1,5") return 3;  // the locale must really write a decimal comma
    const QByteArray out = mathTexts().join(QLatin1Char('\n')).toUtf8();
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
    return 0;
}

TEST(MathTexts, PointUnderDecimalCommaLocale) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    vektest::ChildResult r = vektest::runChild("mathTextsUnderDecimalComma", {}, env);

    // Not installed system-wide: build it into a private folder when the sources are there.
    QTemporaryDir localeDir;
    if (r.exitCode == kLocaleMissing && localeDir.isValid()) {
        const QString target = localeDir.path() + QStringLiteral("/de_DE.UTF-8");
        vektest::runProcess(QStringLiteral("localedef"),
                            {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                             QStringLiteral("UTF-8"), target});
        if (QFileInfo(target).isDir()) {
            env.insert(QStringLiteral("LOCPATH"), localeDir.path());
            r = vektest::runChild("mathTextsUnderDecimalComma", {}, env);
        }
    }
    if (r.exitCode == kLocaleMissing)
        GTEST_SKIP() << "locale de_DE.UTF-8 is neither installed nor buildable; the "
                        "decimal-comma run is skipped";
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();

    const QStringList expected = mathTexts();
    // The precise matrix texts hold line feeds of their own; compare the whole text.
    EXPECT_EQ(QString::fromUtf8(r.out).toStdString(),
              expected.join(QLatin1Char('\n')).toStdString());
    // Spot checks in the C-locale texts themselves.
    EXPECT_EQ(expected[1].toStdString(), "[+1.500, -0.250, +1234.568]");
    EXPECT_EQ(expected[0].toStdString(), "[1.500000, -0.250000]");
    EXPECT_EQ(expected[6].toStdString(), "[+1.50 -0.50] [+0.25 +2.00]");
}
