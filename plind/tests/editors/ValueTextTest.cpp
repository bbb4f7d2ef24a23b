// Text forms of the editors' values: what is written, what reads back, what is refused, in
// any desktop locale.
#include "EditorLog.h"
#include "vek/LogLevel.h"
#include "vek/Vector2.h"
#include "vek/Vector3.h"
#include "vek/Vector4.h"
#include "vek/plind/GuiArray.h"
#include "vek/plind/TextForms.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QLocale>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using editortest::linesAt;
using editortest::linesOfLevel;

// The rows pin the rule for reals: six significant digits, with an exponent once the number gets
// too large or too small. So 3.14159265 gives 3.14159 and 123456 stays whole, while 1e6 turns into
// 1e+06 and 1e-5 into 1e-05.
TEST(ValueText, WrittenForms) {
    struct Row {
        QString written;
        const char* expected;
    };
    // Default objects are written as Qt holds them: an empty QRect has size 0 by 0, an empty QSize
    // is -1 by -1, and an invalid time zone gives an empty text. The colour's alpha of 10 does not
    // appear in its text.
    const Row rows[] = {
        {vek::typeToString(QRect(10, 20, 0, 0)), "10,20,0,0"},
        {vek::typeToString(QRect()), "0,0,0,0"},
        {vek::typeToString(QSize()), "-1,-1"},
        {vek::typeToString(QSizeF()), "-1,-1"},
        {vek::typeToString(QPointF(0.5, 3.14159265)), "0.5,3.14159"},
        {vek::typeToString(QPoint(-3, 4)), "-3,4"},
        {vek::typeToString(QMargins(1, 2, 3, 4)), "1,2,3,4"},
        {vek::typeToString(QRectF(0.25, 1e-5, 123456, 1e6)), "0.25,1e-05,123456,1e+06"},
        {vek::typeToString(vek::Vector2(0.1f, 2)), "0.1,2"},
        {vek::typeToString(vek::Vector3(1, 2, 3)), "1,2,3"},
        {vek::typeToString(vek::Vector4(1, 2, 3, 4.5f)), "1,2,3,4.5"},
        {vek::typeToString(QColor(255, 0, 0, 10)), "#ff0000"},
        {vek::typeToString(QTimeZone("Europe/Berlin")), "Europe/Berlin"},
        {vek::typeToString(QTimeZone()), ""},
        {vek::realToString(1000000.0f), "1e+06"},
        {vek::realToString(0.00001), "1e-05"},
        {vek::realToString(-2.5), "-2.5"},
    };
    for (const Row& row : rows) EXPECT_EQ(row.written, QString::fromLatin1(row.expected));
    QFont font(QStringLiteral("Arial"), 10, 75, true);
    EXPECT_EQ(vek::typeToString(font), QStringLiteral("Arial,10,true,true"));
    font.setWeight(QFont::Medium);  // 57 is not yet bold
    font.setItalic(false);
    // The text holds only a bold flag, so the weight 57 is lost: the font reader turns false into
    // weight 50.
    EXPECT_EQ(vek::typeToString(font), QStringLiteral("Arial,10,false,false"));
}

// Empty tokens are dropped before counting, and exactly two must remain. "1,,2" splits into "1",
// "" and "2" and passes; "1,2, " fails because its third token is a blank, which is not empty.
// Blanks around a number are accepted, but blanks inside it or a hex prefix are not.
TEST(ValueText, PointReadsOnlyTwoTokens) {
    struct Row {
        const char* text;
        bool ok;
    };
    const Row rows[] = {{"1,2", true},    {" 1 , 2 ", true}, {"1,2,", true}, {",1,2", true},
                        {"1,,2", true},   {"1,2, ", false},  {"1", false},   {"1,2,3", false},
                        {"", false},      {"1;2", false},    {"1,x", false}, {"0x1,2", false},
                        {"1 0,2", false}, {",", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // No row contains 7, so a half-done write would show: in "1,x" the first token is a good
        // number, yet x must stay 7.
        QPoint p(7, 7);
        EXPECT_EQ(vek::parseType(QString::fromLatin1(row.text), p), row.ok);
        if (row.ok) {
            EXPECT_EQ(p, QPoint(1, 2));
        } else {
            EXPECT_EQ(p, QPoint(7, 7)) << "a refused text leaves the target";
        }
    }
}

TEST(ValueText, CompositesReadBackTheirWrittenForm) {
    QMargins m;
    ASSERT_TRUE(vek::parseType(vek::typeToString(QMargins(-1, 0, 5, 9)), m));
    EXPECT_EQ(m, QMargins(-1, 0, 5, 9));
    QRect r;
    // A zero size must survive the trip. QRect stores its right edge as left + width - 1, here 9,
    // and equality compares the edges.
    ASSERT_TRUE(vek::parseType(QStringLiteral("10,20,0,0"), r));
    EXPECT_EQ(r, QRect(10, 20, 0, 0));
    EXPECT_EQ(vek::typeToString(r), QStringLiteral("10,20,0,0"));
    QRectF rf;
    // The blank after the comma is accepted and 1e2 reads as 100, so exponents written by
    // typeToString can be read again.
    ASSERT_TRUE(vek::parseType(QStringLiteral("0.5, 1e2,3,4"), rf));
    EXPECT_EQ(rf, QRectF(0.5, 100, 3, 4));
    QSize s;
    // The default size is -1 by -1, so the reader has to take negative sizes as they are.
    ASSERT_TRUE(vek::parseType(vek::typeToString(QSize()), s));
    EXPECT_EQ(s, QSize(-1, -1));
    QSizeF sf;
    EXPECT_FALSE(vek::parseType(QStringLiteral("1,2,3"), sf));
    vek::Vector3 v3;
    ASSERT_TRUE(vek::parseType(QStringLiteral("1.5,-2,3e1"), v3));
    EXPECT_EQ(vek::typeToString(v3), QStringLiteral("1.5,-2,30"));
    vek::Vector4 v4;
    EXPECT_FALSE(vek::parseType(QStringLiteral("1,2,3"), v4));
    // Tokens fill the vector in the order x, y, z, w; four different numbers would expose a swap
    // at either end.
    ASSERT_TRUE(vek::parseType(QStringLiteral("4,3,2,1"), v4));
    EXPECT_FLOAT_EQ(v4.getX(), 4.0f);
    EXPECT_FLOAT_EQ(v4.getW(), 1.0f);
    vek::Vector2 v2(9, 9);
    // The 3 is readable but "5 x" is not. x still being 9 shows that the target is written only
    // after both tokens have been read.
    EXPECT_FALSE(vek::parseType(QStringLiteral("3,5 x"), v2));
    EXPECT_FLOAT_EQ(v2.getX(), 9.0f);
    // Six significant digits: the value read back is the written one.
    QPointF pf;
    ASSERT_TRUE(vek::parseType(vek::typeToString(QPointF(3.14159265, 2.0 / 3.0)), pf));
    // The texts are compared, not the points: 3.14159 reads back as a different double from
    // 3.14159265.
    EXPECT_EQ(vek::typeToString(pf), QStringLiteral("3.14159,0.666667"));
}

// An array takes any number of values, zero included. Empty tokens are dropped as for points, but
// a single unreadable token refuses the whole text.
TEST(ValueText, Arrays) {
    {
        vek::GuiArray<int> a;
        EXPECT_TRUE(vek::parseType(QStringLiteral("1,,2"), a));
        EXPECT_EQ(a.values, (std::vector<int>{1, 2}));
    }
    {
        vek::GuiArray<int> a;
        // Empty text is a valid empty array here, while a point refuses it for having too few
        // tokens.
        EXPECT_TRUE(vek::parseType(QString(), a));
        EXPECT_TRUE(a.values.empty());
        EXPECT_EQ(a.toString(), QStringLiteral("size():0, []"));
    }
    {
        vek::GuiArray<int> a;
        EXPECT_FALSE(vek::parseType(QStringLiteral("1,x,3"), a));
    }
    {
        vek::GuiArray<unsigned int> a;
        // A negative number is refused for an unsigned element, not wrapped round to a large one.
        EXPECT_FALSE(vek::parseType(QStringLiteral("1,-2"), a));
        vek::GuiArray<unsigned long long> b;
        // This is 2^64 - 1, the largest unsigned 64-bit value; reading it through a signed type or
        // a double would lose it.
        EXPECT_TRUE(vek::parseType(QStringLiteral("18446744073709551615"), b));
        EXPECT_EQ(b.valuesAsString(), QStringLiteral("18446744073709551615"));
        vek::GuiArray<long long> c;
        // The smallest signed 64-bit value goes through unchanged, and the blank before 7 is
        // accepted on reading but not written again.
        EXPECT_TRUE(vek::parseType(QStringLiteral("-9223372036854775808, 7"), c));
        EXPECT_EQ(c.toString(), QStringLiteral("size():2, [-9223372036854775808,7]"));
    }
    {
        vek::GuiArray<float> f;
        ASSERT_TRUE(vek::parseType(QStringLiteral("0.1,0.25"), f));
        // Arrays write reals with six digits after the point, unlike the six significant digits of
        // typeToString: 0.1 becomes 0.100000 here and 0.1 there.
        EXPECT_EQ(f.valuesAsString(), QStringLiteral("0.100000,0.250000"));
        vek::GuiArray<double> d;
        ASSERT_TRUE(vek::parseType(QStringLiteral("0.0000001,2"), d));
        // With a fixed number of decimals, 0.0000001 is written as zero. The element still counts,
        // so the size stays 2.
        EXPECT_EQ(d.valuesAsString(), QStringLiteral("0.000000,2.000000"));
        EXPECT_EQ(d.size(), 2u);
        EXPECT_TRUE(d.isOK());
        vek::GuiArray<double> copy = d;
        EXPECT_EQ(copy.values, d.values);
    }
    vek::GuiArray<int> three;
    three.values = {1, 2, 3};
    EXPECT_EQ(three.toString(), QStringLiteral("size():3, [1,2,3]"));
    vek::GuiArray<float> half;
    half.values = {0.5f};
    EXPECT_EQ(half.toString(), QStringLiteral("size():1, [0.500000]"));
}

// A font text has exactly four tokens: family, point size, bold and italic. What a refusal does to
// the target depends on which step fails, as the cases below show.
TEST(ValueText, Fonts) {
    vektest::CaptureLogger log;
    QFont f;
    ASSERT_TRUE(vek::parseType(QStringLiteral("Arial,10,true,false"), f));
    EXPECT_EQ(f.family(), QStringLiteral("Arial"));
    EXPECT_EQ(f.pointSize(), 10);
    EXPECT_EQ(f.weight(), 75);
    EXPECT_FALSE(f.italic());

    // 96 is the largest size accepted, and the flags match in any letter case.
    ASSERT_TRUE(vek::parseType(QStringLiteral("Arial,96,TRUE,True"), f));
    EXPECT_EQ(f.pointSize(), 96);
    EXPECT_TRUE(f.italic());

    ASSERT_TRUE(vek::parseType(QStringLiteral("Arial,10, true,false"), f));
    EXPECT_EQ(f.weight(), 50) << "a blank before true makes it false";

    QFont target(QStringLiteral("Serif"), 33);
    // 97 is one above the limit. The token count is right, so the refusal comes later than in the
    // wrong-count cases below.
    EXPECT_FALSE(vek::parseType(QStringLiteral("Arial,97,false,false"), target));
    EXPECT_EQ(linesAt(log, vek::LOG_WARN,
                      QStringLiteral("::parseType, size: 97 is too big. maximum is:96")),
              1);
    // Here the call returns false and still overwrites the target with the application's font, so
    // a caller must not expect its old font back after a bad size.
    EXPECT_EQ(target, QApplication::font());

    EXPECT_FALSE(vek::parseType(QStringLiteral("Arial,x1,false,false"), target));
    EXPECT_EQ(linesAt(log, vek::LOG_WARN,
                      QStringLiteral("::parseType, cannot parse<uint> this 'x1', line is "
                                     "'Arial,x1,false,false'")),
              1);

    // Three tokens or none fail at the count, before the target is touched. The family "A,B" at 9
    // points fails there too, since its text A,B,9,false,false has five tokens.
    QFont kept(QStringLiteral("Serif"), 33);
    EXPECT_FALSE(vek::parseType(QStringLiteral("Arial,10,true"), kept));
    EXPECT_FALSE(vek::parseType(QString(), kept));
    EXPECT_EQ(kept.pointSize(), 33) << "a wrong token count leaves the target";
    // A family with a comma is written but does not read back.
    EXPECT_FALSE(vek::parseType(vek::typeToString(QFont(QStringLiteral("A,B"), 9)), kept));
}

TEST(ValueText, SmartParseLogsTheTypeAndTheRawText) {
    vektest::CaptureLogger log;
    QLineEdit edit;
    edit.setText(QStringLiteral(" 1,2, "));
    QPoint p(5, 5);
    EXPECT_FALSE(vek::smartParse(&edit, p));
    EXPECT_EQ(p, QPoint(5, 5));
    // The warning quotes the line's text with its blanks, so the trailing blank that caused the
    // refusal can be seen.
    EXPECT_EQ(linesAt(log, vek::LOG_WARN,
                      QStringLiteral("::smartParse<QPoint>, parsing problems with: ' 1,2, '")),
              1);

    edit.setText(QStringLiteral("1,x"));
    vek::GuiArray<long long> a;
    a.values = {9};
    // The 1 is readable and the x is not; the array must keep its old 9 and not end up holding the
    // 1.
    EXPECT_FALSE(vek::smartParse(&edit, a));
    EXPECT_EQ(a.values, (std::vector<long long>{9}));
    // The message spells long long as __int64, and this literal must match it on every compiler.
    EXPECT_EQ(
        linesAt(log, vek::LOG_WARN,
                QStringLiteral("::smartParse<GuiArray<__int64>>, parsing problems with: '1,x'")),
        1);

    edit.setText(QStringLiteral("4,5"));
    EXPECT_TRUE(vek::smartParse(&edit, a));
    EXPECT_EQ(a.values, (std::vector<long long>{4, 5})) << "replaced, not appended";
    vek::GuiArray<unsigned long long> u;
    edit.setText(QStringLiteral("-1"));
    EXPECT_FALSE(vek::smartParse(&edit, u));
    EXPECT_EQ(
        linesAt(log, vek::LOG_WARN, QStringLiteral("::smartParse<GuiArray<unsigned __int64>>")), 1);
    // Three refusals give three warnings: the accepted "4,5" logs nothing, and the readers below
    // smartParse add none of their own.
    EXPECT_EQ(linesOfLevel(log, vek::LOG_WARN), 3);
}

// Every written text reads back the same, also when the desktop writes numbers otherwise.
TEST(ValueText, RoundTripsInEveryLocale) {
    // A default-constructed QLocale copies the current default, which is kept here for restoring
    // at the end.
    const QLocale before;
    for (const char* name : {"C", "de_DE", "ru_RU"}) {
        SCOPED_TRACE(name);
        // German and Russian write 1.5 as 1,5. With a comma as separator too, such a text would
        // split into two tokens, so the forms must ignore the default locale.
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        EXPECT_EQ(vek::realToString(1.5), QStringLiteral("1.5"));
        EXPECT_EQ(vek::realToString(1234567.0), QStringLiteral("1.23457e+06"));

        // Both numbers are exact in binary and need at most six significant digits, so the points
        // can be compared for equality.
        QPointF pf(0.5, -1234.25);
        QPointF pf2;
        ASSERT_TRUE(vek::parseType(vek::typeToString(pf), pf2));
        EXPECT_EQ(pf2, pf);
        QRectF rf(1.5, 2.25, 1000, 0.125);
        QRectF rf2;
        ASSERT_TRUE(vek::parseType(vek::typeToString(rf), rf2));
        EXPECT_EQ(rf2, rf);
        QSizeF sf(12345.5, 0.5);
        QSizeF sf2;
        ASSERT_TRUE(vek::parseType(vek::typeToString(sf), sf2));
        EXPECT_EQ(sf2, sf);
        vek::Vector4 v(1.5f, -2.5f, 1e-5f, 1e6f);
        vek::Vector4 v2;
        ASSERT_TRUE(vek::parseType(vek::typeToString(v), v2));
        // 1e-5 has no exact binary form, so the written texts are compared instead of the floats.
        EXPECT_EQ(vek::typeToString(v2), vek::typeToString(v));
        vek::GuiArray<double> d;
        // -1000000.25 has nine significant digits and survives only through the arrays' fixed six
        // decimals; realToString would cut it to -1e+06.
        d.values = {1.5, -1000000.25};
        vek::GuiArray<double> d2;
        ASSERT_TRUE(vek::parseType(d.valuesAsString(), d2));
        EXPECT_EQ(d2.values, d.values);
        EXPECT_EQ(d.valuesAsString(), QStringLiteral("1.500000,-1000000.250000"));
        vek::GuiArray<int> i;
        i.values = {-1234567, 0};
        // No group separators may appear, though a German desktop would show -1.234.567.
        EXPECT_EQ(i.valuesAsString(), QStringLiteral("-1234567,0"));
        QFont font(QStringLiteral("DejaVu Sans"), 12, 75, false);
        QFont font2;
        ASSERT_TRUE(vek::parseType(vek::typeToString(font), font2));
        EXPECT_EQ(vek::typeToString(font2), vek::typeToString(font));
    }
    // The default locale belongs to the whole process, so later tests would otherwise run under
    // ru_RU.
    QLocale::setDefault(before);
}

}  // namespace
