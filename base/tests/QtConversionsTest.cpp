/*
 * Pins the exact texts that the toolkit gives for Qt value types, files, byte arrays and variants,
 * so a changed separator or number format shows up here. The conversion functions are called
 * directly first; the last test sends similar values through the formatter, whose result differs
 * for the toolkit's own resolution type. Byte lists are also parsed back, which ends in a round
 * trip over all 256 byte values. The string reference tests cover a view that points into a
 * QString owned by someone else, including what it gives after that string changes. The tests
 * share no state and can run in any order.
 */
#include "TableRows.h"
#include "vek/QtConversions.h"
#include "vek/Res.h"
#include "vek/XStringRef.h"
#include "vek/XStringStream.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLine>
#include <QMargins>
#include <QMetaType>
#include <QRect>
#include <QStringRef>
#include <QTemporaryDir>
#include <QTime>
#include <QUrl>
#include <QVariant>

#include <gtest/gtest.h>

namespace qt = vek::qt;

TEST(QtConversions, GeometryTexts) {
    struct Case {
        QString got, want;
    };
    // Integer types print plain numbers, floating-point types six decimals. The plain rectangle
    // text is x, y, width, height, while the coordinate form gives the far corner as a sum:
    // 1,2,3,4 becomes 1, 2, 1+3=4, 2+4=6. That is one more than QRect::right() and bottom().
    const Case cases[] = {
        {qt::toString(QPoint(-3, 4)), "-3,4"},
        {qt::toString(QPointF(1.5, -2)), "1.500000,-2.000000"},
        {qt::toString(QSize(640, 480)), "640,480"},
        {qt::toString(QSizeF(0.25, 3)), "0.250000,3.000000"},
        {qt::toString(QRect(1, 2, 3, 4)), "1,2,3,4"},
        {qt::toString(QRectF(1, 2, 3.5, 4)), "1.000000,2.000000,3.500000,4.000000"},
        {qt::toString(QMargins(1, 2, 3, 4)), "1,2,3,4"},
        {qt::toString(QMarginsF(1, 2, 3, 4.5)), "1.000000,2.000000,3.000000,4.500000"},
        {qt::toString(vek::Res(1920, 1080)), "1920,1080"},
        {qt::to_string_rect_as_coord(QRect(1, 2, 3, 4)), "1,2,4,6"},
        {qt::to_string_rect_as_coord(QRect(10, 20, 30, 40)), "10,20,40,60"},
        {qt::to_string_rect_as_coord(QRectF(0.5, 1, 2, 3)), "0.500000,1.000000,2.500000,4.000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(QtConversions, TimeAndOtherTexts) {
    EXPECT_EQ(qt::toString(QDate(2024, 3, 5)), "2024/03/05");
    // Milliseconds are padded to three digits, so 12 becomes 012.
    EXPECT_EQ(qt::toString(QTime(7, 8, 9, 12)), "07:08:09,012");
    const QDateTime dt(QDate(2024, 3, 5), QTime(23, 59, 58, 999), Qt::UTC);
    // The flag decides whether the time follows the date.
    EXPECT_EQ(qt::toString(dt, true), "2024/03/05 23:59:58,999");
    EXPECT_EQ(qt::toString(dt, false), "2024/03/05");
    // The explicit length puts all seven bytes into the array; the text still ends at the first
    // zero byte.
    EXPECT_EQ(qt::toString(QByteArray("abc\0def", 7)), "abc");
    EXPECT_EQ(qt::toString(QString::fromUtf8("Grüße").toUtf8()), QString::fromUtf8("Grüße"));
    EXPECT_EQ(qt::toString(QStringRef()), "{nullptr}");
    // QStringRef keeps a pointer to its string, so the string needs a name and must outlive the
    // reference.
    const QString hello = "hello";
    EXPECT_EQ(qt::toString(QStringRef(&hello, 1, 3)), "ell");
    // The blank is shown as it is, not as %20.
    EXPECT_EQ(qt::toString(QUrl("https://example.org/a b")), "https://example.org/a b");
}

TEST(QtConversions, FileInformation) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("a.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(QByteArray(1500, 'x')), 1500);
    f.close();
    // A KB is 1000 bytes here: 1500 bytes give 1.50, where 1024 would give 1.46.
    EXPECT_EQ(qt::toString(QFileInfo(path)), QFileInfo(path).absoluteFilePath() + ", sz:1.50 KB");
    // Folders stand in brackets and have no size.
    EXPECT_EQ(qt::toString(QFileInfo(dir.path())),
              "[" + QFileInfo(dir.path()).absoluteFilePath() + "]");
    EXPECT_EQ(qt::toString(QFileInfo("/")), "[/]");
    EXPECT_EQ(qt::toString(QDir(dir.path())), QDir(dir.path()).absolutePath());
    // A path that ends in a separator names no file.
    EXPECT_TRUE(qt::toString(QFileInfo(dir.path() + "/")).startsWith("fi ??? <"));
}

TEST(QtConversions, ByteTexts) {
    // Bytes are written as unsigned decimals, so ff is 255 and not -1.
    EXPECT_EQ(qt::asString(QByteArray::fromHex("007fff")), "0, 127, 255");
    EXPECT_EQ(qt::asString(QByteArray()), "");
    EXPECT_EQ(qt::fromString("0, 127, 255"), QByteArray::fromHex("007fff"));
    // Text that is no number counts as 0, and larger values keep their low byte: 300 - 256 = 44,
    // which is 2c.
    EXPECT_EQ(qt::fromString("a, 300"), QByteArray::fromHex("002c"));
    // Empty text gives no bytes at all, not a single zero.
    EXPECT_EQ(qt::fromString(""), QByteArray());
    // A comma and a blank each separate numbers on their own.
    EXPECT_EQ(qt::fromString("1,2 3"), QByteArray::fromHex("010203"));
    EXPECT_EQ(qt::fromString("-1"), QByteArray::fromHex("ff"));
    const QByteArray all = [] {
        QByteArray a;
        for (int i = 0; i < 256; ++i) a.append(char(i));
        return a;
    }();
    EXPECT_EQ(qt::fromString(qt::asString(all)), all);
}

TEST(QtConversions, Variants) {
    struct Case {
        QVariant v;
        QString text, type;
    };
    // The wide integers, minus 2 to the 40th and 2 to the 63rd, would change on a detour through
    // 32 bits or, for the second, a signed 64-bit type. QDate has a direct toString, yet inside a
    // variant it gets the fallback text and its type number.
    const Case cases[] = {
        {QVariant(true), "true", "bool"},
        {QVariant(-5), "-5", "int"},
        {QVariant(5u), "5", "uint"},
        {QVariant(qlonglong(-1099511627776LL)), "-1099511627776", "longlong"},
        {QVariant(qulonglong(1) << 63), "9223372036854775808", "ulonglong"},
        {QVariant(1.5), "1.500000", "double"},
        {QVariant(0.25f), "0.250000", "float"},
        {QVariant(QChar('x')), "x", "char"},
        {QVariant(QString("text")), "text", "string"},
        {QVariant(QRect(1, 2, 3, 4)), "1,2,3,4", "rect"},
        {QVariant(QRectF(1, 2, 3, 4)), "1.000000,2.000000,3.000000,4.000000", "rectF"},
        {QVariant(QSize(3, 4)), "3,4", "size"},
        {QVariant(QSizeF(3, 4)), "3.000000,4.000000", "sizeF"},
        {QVariant(QLine(1, 2, 3, 4)), "1,2,3,4", "line"},
        {QVariant(QLineF(1, 2, 3, 4)), "1.000000,2.000000,3.000000,4.000000", "lineF"},
        {QVariant(QPoint(1, 2)), "1,2", "point"},
        {QVariant(QPointF(1, 2)), "1.000000,2.000000", "pointF"},
        {QVariant(QDate(2024, 1, 2)), "QVARIANT-TYPE-NOT-SUPPORTED",
         "unknown type:" + QString::number(QMetaType::QDate)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        EXPECT_EQ(qt::toString(c.v), c.text) << c.type.toStdString();
        EXPECT_EQ(qt::variantTypeAsString(c.v), c.type);
    }
    EXPECT_EQ(qt::toString(QVariant()), "{nullptr}");
    // Types of the GUI module are named by their id alone.
    EXPECT_EQ(qt::variantTypeAsString(QVariant(QMetaType::QColor, nullptr)),
              "unknown type:" + QString::number(QMetaType::QColor));
    // These two ids have names, unlike QColor above. The null pointer means that no value is
    // copied in; the type id is enough for the name.
    EXPECT_EQ(qt::variantTypeAsString(QVariant(QMetaType::QVector3D, nullptr)), "vector3D");
    EXPECT_EQ(qt::variantTypeAsString(QVariant(QMetaType::QPolygonF, nullptr)), "polygonF");
}

TEST(XStringRef, RangesAndCharacters) {
    const QString hello = "hello";
    // Length 0 means up to the end of the string: from position 1 of 5 characters, 4 remain.
    const vek::XStringRef ello(hello, 1, 0);
    EXPECT_TRUE(ello.isValid());
    EXPECT_EQ(ello.toString(), "ello");
    EXPECT_EQ(ello.size(), 4u);
    EXPECT_EQ(ello.posBegin(), 1u);
    // The end position is the last character inside the range, 1 + 4 - 1 = 4, not the one after
    // it.
    EXPECT_EQ(ello.posEnd(), 4u);
    EXPECT_EQ(ello.charAt(0), QChar('e'));
    EXPECT_EQ(ello[3], QChar('o'));
    EXPECT_EQ(ello.charAt(9), QChar());
    // Index 4 is the first one past the range; like any index beyond it, it gives a null
    // character.
    EXPECT_EQ(ello.charAt(4), QChar());
    EXPECT_EQ(ello.toStringInfo(), "pos:1, size:4, <<<ello>>> original <<<hello>>>, size:5");

    struct Case {
        uint32_t pos, len;
        bool valid;
        QString text;
    };
    // A range that does not fit is refused, not shortened: 4 + 2 = 6 is more than 5. A start at or
    // after the end is invalid even with length 0. In the last row the 32-bit sum wraps around to
    // 1, so a check of the sum alone would accept it.
    const Case cases[] = {
        {4, 2, false, ""}, {0, 5, true, "hello"}, {5, 0, false, ""},
        {6, 0, false, ""}, {4, 1, true, "o"},     {0xFFFFFFFFu, 2, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        const vek::XStringRef r(hello, c.pos, c.len);
        EXPECT_EQ(bool(r), c.valid) << c.pos << "+" << c.len;
        EXPECT_EQ(r.toString(), c.text) << c.pos << "+" << c.len;
    }

    const vek::XStringRef whole(hello);
    EXPECT_EQ(whole.toString(), "hello");
    vek::XStringRef copy = whole;
    // Validity belongs to the single reference, so the one it was copied from stays usable.
    copy.setInvalid();
    EXPECT_FALSE(copy.isValid());
    EXPECT_TRUE(whole.isValid());

    const vek::XStringRef invalid = vek::XStringRef::createInvalidStringRef();
    EXPECT_FALSE(invalid.isValid());
    EXPECT_EQ(invalid.toString(), "");
    EXPECT_EQ(invalid.charAt(0), QChar());
}

// The reference shows changes of its string; one that shrank is not read past its end.
TEST(XStringRef, StringChangesShowThrough) {
    QString text = "abcdef";
    const vek::XStringRef r(text, 2, 3);
    // The reference covers indexes 2 to 4, "cde", and index 3 lies in its middle.
    text[3] = 'X';
    EXPECT_EQ(r.toString(), "cXe");
    // Of the range 2 to 4 only index 2 still exists, so the text shrinks to "c", and charAt(2),
    // index 4 of the string, gives a null character.
    text.truncate(3);
    EXPECT_EQ(r.charAt(2), QChar());
    EXPECT_EQ(r.toString(), "c");
}

// The "$" formatter writes toolkit value types through their texts; framework objects keep
// their own toString.
TEST(QtConversions, FormatterUsesTheTexts) {
    EXPECT_EQ(vek::xprintF("$ $ $", QPoint(1, 2), QDate(2024, 3, 5), QRectF(0, 0, 1, 2)),
              "1,2 2024/03/05 0.000000,0.000000,1.000000,2.000000");
    EXPECT_EQ(vek::xprintF("[$]", QVariant(7)), "[7]");
    EXPECT_EQ(vek::xprintF("$", QByteArray("ab\0c", 4)), "ab");
    // The type's own text has an x, while qt::toString in GeometryTexts joins the two numbers with
    // a comma.
    EXPECT_EQ(vek::xprintF("$", vek::Res(640, 480)), "640x480");
    EXPECT_EQ(vek::xprintF("$ $ $", 5, true, QString("s")), "5 true s");
}
