// Log lines of the math types: unit-length checks, the matrix table and the constant report.
// They are read through the capture appender of the test support once it is part of the build.
#include "vek/CoordinateSystem3.h"
#include "vek/GMath.h"
#include "vek/LogLevel.h"
#include "vek/Logger.h"
#include "vek/Matrix3.h"
#include "vek/Matrix4.h"
#include "vek/Matrix4d.h"
#include "vek/Quaternion.h"
#include "vek/Vector2.h"
#include "vek/Vector3.h"
#include "vek/inline/Logger_inline.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <iterator>

#include "LoggedTest.h"

namespace {

using vektest::CapturedLine;
using vektest::CaptureLogger;

// The fixture supplies the capture logger as log, which the tests pass to linesUntilMarker().
class MathLog : public vektest::LoggedTest {};

// The lines that contain marker, after logging a final marker line and waiting for it, so that
// every line logged before has been delivered.
QList<CapturedLine> linesUntilMarker(CaptureLogger& log) {
    vek::logInfoF("-- end of test lines --");
    // A non-fatal check is needed here because GoogleTest's ASSERT macros work only in functions
    // that return void. If the wait fails, the lines captured so far are still returned.
    EXPECT_TRUE(log->waitFor(QStringLiteral("-- end of test lines --")));
    QList<CapturedLine> result;
    for (const CapturedLine& line : log->lines()) {
        // Stopping here keeps the marker itself, an INFO line, out of the result.
        if (line.text == QStringLiteral("-- end of test lines --")) break;
        result.append(line);
    }
    return result;
}

// Sets the global switch for one scope and puts the old value back in the destructor, so the
// switch is restored even if a failed ASSERT leaves the test early.
class CheckNormalizing {
public:
    // The old value is read in the initialiser list, which runs before the body overwrites the
    // switch.
    explicit CheckNormalizing(bool on) : m_old(vek::GMath::CHECK_NORMALIZING) {
        vek::GMath::CHECK_NORMALIZING = on;
    }
    ~CheckNormalizing() { vek::GMath::CHECK_NORMALIZING = m_old; }

private:
    bool m_old;
};

}  // namespace

TEST_F(MathLog, UnitLengthChecks) {
    // The check only logs and the calculation goes on: the raw dot product is 2, outside the range
    // of acos, yet the angle has to come out as 0.
    EXPECT_EQ(vek::Vector2(2, 0).getAngle(vek::Vector2(1, 0)), 0.0f);
    vek::Vector3(1, 0, 0).getAngle(vek::Vector3(0, 3, 0));
    vek::Quaternion zero(vek::Vector3(0, 0, 0), 1.0f);
    // With the angle PI the half angle has sine 1 and cosine 0, so the axis length 2 is also the
    // length of the quaternion. That is the value setRotation(longAxis) reports below.
    vek::Quaternion longAxis(vek::Vector3(0, 0, 2), vek::GMath::PI);
    vek::Matrix3 m;
    m.setRotation(vek::Vector3(0, 2, 0), 1.0f);
    m.setRotation(longAxis);
    vek::CoordinateSystem3 frame;
    // The two vectors are parallel, so their cross product is the zero vector; hence the length
    // 0.000000 in the last expected line.
    frame.setAfterRightHandRule(vek::Vector3(1, 0, 0), vek::Vector3(2, 0, 0));
    {
        // Switched off: the same calls log nothing.
        CheckNormalizing off(false);
        vek::Vector2(2, 0).getAngle(vek::Vector2(1, 0));
        // The constructor itself makes the check, so a temporary is enough.
        vek::Quaternion(vek::Vector3(0, 0, 2), 1.0f);
        m.setRotation(vek::Vector3(0, 2, 0), 1.0f);
        m.setRotation(longAxis);
        frame.setAfterRightHandRule(vek::Vector3(1, 0, 0), vek::Vector3(2, 0, 0));
    }

    const struct {
        unsigned int level;
        const char* text;
    } expected[] = {
        {vek::LOG_ERROR,
         "Vector2::getAngle: The calling vector with length 2.000000 is not normalized."},
        {vek::LOG_ERROR,
         "Vector3::getAngle: The passed vector with length 3.000000 is not normalized."},
        {vek::LOG_ERROR, "Quaternion::set: The given axis vector is a zero vector."},
        {vek::LOG_WARN,
         "Quaternion::set: The given axis vector with length 2.000000000000000000000000 is not "
         "normalized."},
        {vek::LOG_WARN,
         "Matrix3::setRotation: The axis vector with length 2.000000 is not normalized"},
        {vek::LOG_DEBUG,
         "Matrix3::setRotation: The quaternion with length 2.000000000000000000000000 is not "
         "normalized"},
        {vek::LOG_ERROR,
         "CoordinateSystem3::orthonormalizeAfterRightHandRule: The calling vector with length "
         "0.000000 is not normalized."},
    };
    QList<CapturedLine> lines;  // without the logger's INFO header lines
    for (const CapturedLine& line : linesUntilMarker(log))
        if (line.level != vek::LOG_INFO) lines.append(line);
    // A line logged by the switched-off calls would raise this count. The check is fatal because
    // the loop indexes both lists.
    ASSERT_EQ(lines.size(), int(std::size(expected))) << lines.size();
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text.toStdString(), expected[i].text);
        EXPECT_EQ(lines[i].level, expected[i].level) << expected[i].text;
        EXPECT_EQ(lines[i].space, 0u) << expected[i].text;
    }
}

TEST_F(MathLog, MatrixTable) {
    vek::Matrix4 m;
    m.translate(vek::Vector3(1, -2.5f, 0));
    // Element numbers are row then column, so this is row 3, column 2. Testing the text for a
    // minus sign would not do, as -0.0 compares equal to 0.
    m.setElement32(-0.0f);  // a negative zero is still shown blank
    // Shown with two decimals this becomes 1234.57 in row 4, column 3.
    m.setElement43(1234.567f);
    m.print(2);
    // The double matrix gets the same contents and must produce the very same table.
    vek::Matrix4d d;
    d.translate(vek::Vector3(1, -2.5f, 0));
    d.setElement32(-0.0);
    d.setElement43(1234.567);
    d.print(2);

    // A cell is 13 characters wide with a space on either side, which matches the 15 dashes
    // between the crosses of the header.
    const QString blank(13, QLatin1Char(' '));
    const QStringList expected = {
        "  |       1       |       2       |       3       |       4       |",
        "--+---------------+---------------+---------------+---------------+",
        "1 |          1.00 | " + blank + " | " + blank + " |          1.00 |",
        "2 | " + blank + " |          1.00 | " + blank + " |         -2.50 |",
        "3 | " + blank + " | " + blank + " |          1.00 | " + blank + " |",
        "4 | " + blank + " | " + blank + " |       1234.57 |          1.00 |",
    };
    QList<CapturedLine> lines;
    for (const CapturedLine& line : linesUntilMarker(log))
        if (line.level == vek::LOG_DEBUG) lines.append(line);
    // Two tables of 6 lines each; i % 6 below compares both with the same expected lines.
    ASSERT_EQ(lines.size(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(lines[i].text.toStdString(), expected[i % 6].toStdString()) << i;
        EXPECT_EQ(lines[i].space, 2u);
    }
    // Cells line up under the header's bars.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(lines[i].text.size(), expected[0].size()) << i;
}

TEST_F(MathLog, MatrixColumnsAndRows) {
    vek::Matrix4 m;
    // The translation sits in the fourth column. The column view therefore shows it as one line,
    // 1, 2, 3, 1, while the row view spreads it over the ends of the rows.
    m.translate(vek::Vector3(1, 2, 3));
    m.show(1, true);
    m.show(1, false);
    vek::Matrix4d().show(0, true);

    const struct {
        unsigned int level;
        unsigned int space;
        const char* text;
    } expected[] = {
        {vek::LOG_TEST, 1, "Matrix4 - view column order"},
        {vek::LOG_DEBUG, 1, "+1.00, +0.00, +0.00, +0.00"},
        {vek::LOG_DEBUG, 1, "+0.00, +1.00, +0.00, +0.00"},
        {vek::LOG_DEBUG, 1, "+0.00, +0.00, +1.00, +0.00"},
        {vek::LOG_DEBUG, 1, "+1.00, +2.00, +3.00, +1.00"},
        {vek::LOG_TEST, 1, "Matrix4 - view row order"},
        {vek::LOG_DEBUG, 1, "+1.00, +0.00, +0.00, +1.00"},
        {vek::LOG_DEBUG, 1, "+0.00, +1.00, +0.00, +2.00"},
        {vek::LOG_DEBUG, 1, "+0.00, +0.00, +1.00, +3.00"},
        {vek::LOG_DEBUG, 1, "+0.00, +0.00, +0.00, +1.00"},
        {vek::LOG_TEST, 0, "Matrix4d - view column order"},
    };
    QList<CapturedLine> lines;
    for (const CapturedLine& line : linesUntilMarker(log))
        if (line.level == vek::LOG_DEBUG || line.level == vek::LOG_TEST) lines.append(line);
    // Three matrices with a heading and four lines each make 15. The table holds only 11, so of
    // the Matrix4d output the heading is compared and the four value lines are merely counted.
    ASSERT_EQ(lines.size(), 15);
    for (int i = 0; i < int(std::size(expected)); ++i) {
        EXPECT_EQ(lines[i].text.toStdString(), expected[i].text) << i;
        EXPECT_EQ(lines[i].level, expected[i].level) << i;
        EXPECT_EQ(lines[i].space, expected[i].space) << i;
    }
}

TEST_F(MathLog, ConstantReport) {
    // The values are floats printed with 24 decimals, so the digits show the stored value, such as
    // 3.14159274 for PI. The smallest float, about 1.18e-38, shows only zeros in that form, which
    // is why both limits appear again with an exponent.
    vek::GMath::printConstants();
    vek::GMath::printCounting();
    QList<CapturedLine> lines;
    for (const CapturedLine& line : linesUntilMarker(log))
        if (line.level == vek::LOG_DEBUG) lines.append(line);
    QStringList texts;
    for (const CapturedLine& line : lines) texts.append(line.text);
    const QStringList expected = {
        "Mathematics constants:",
        "  Basics:",
        "    PI                 = 3.141592741012573242187500",
        "    TWO_PI             = 6.283185482025146484375000",
        "    HALF_PI            = 1.570796370506286621093750",
        "    MIN_FLOAT          = 0.000000000000000000000000",
        "    MAX_FLOAT          = 340282346638528859811704183484516925440.000000000000000000000000",
        "    MIN_FLOAT          = 1.17549435082228750796874e-38",
        "    MAX_FLOAT          = 3.40282346638528859811704e+38",
        "    RADIANS_TO_DEGREES = 57.295776367187500000000000",
        "    DEGREES_TO_RADIANS = 0.017453292384743690490723",
        "    EPSILON            = 0.000000119209289550781250",
        "    MIN_ONE            = 0.999999880790710449218750",
        "    MAX_ONE            = 1.000000119209289550781250",
        "    MIN_ONE_ALLOWED    = 0.999998986721038818359375",
        "    MAX_ONE_ALLOWED    = 1.000000953674316406250000",
        "    EPSILON_DOUBLE     = 0.00000000000000022204460492503130808472633361816406250",
        "    PHI                = 1.618034005165100097656250",
        "    INVERSE_PHI        = 0.618034005165100097656250",
        "  Vector3:",
        "Counting mathematics objects - implement me - or delete me",
    };
    // Joining the lines into one string compares count, order and text at once, and a failure
    // prints the whole report.
    EXPECT_EQ(texts.join('\n').toStdString(), expected.join('\n').toStdString());
    for (const CapturedLine& line : lines) EXPECT_EQ(line.space, 0u) << line.text.toStdString();
}

TEST_F(MathLog, PrintfDebugLines) {
    // Without a leading number the text is just the formatted string.
    vek::Logger::debug("x=%.2f %s", 1.5, "y");
    // The leading 3 puts three blanks into the text itself. The space field of the captured line
    // stays 0, unlike in print() and show(), which pass their indent on in that field.
    vek::Logger::debug(3, "%d|%+.3f", 7, -0.25);
    QList<CapturedLine> lines;
    for (const CapturedLine& line : linesUntilMarker(log))
        if (line.level == vek::LOG_DEBUG) lines.append(line);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].text.toStdString(), "x=1.50 y");
    EXPECT_EQ(lines[1].text.toStdString(), "   7|-0.250");
    EXPECT_EQ(lines[1].space, 0u);
}
