/*
 * Checks how XRecord turns typed values into attribute texts and back, and how it parses whole
 * attribute strings. The written and the read forms sit in two plain functions, so the same
 * expectations run in the C locale and again in a decimal-comma locale. Writing is checked by
 * comparing the raw stored text, reading by storing a raw text and calling the typed getter, so an
 * error on one side cannot hide behind the other. The remaining tests cover paths of existing
 * files and the two attribute syntaxes, whose results are compared as lists of key=value pairs.
 */
#include "Locale.h"
#include "vek/Res.h"
#include "vek/String64.h"
#include "vek/StringEnum.h"
#include "vek/XMem.h"
#include "vek/XRecord.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryDir>

#include <limits>

using vek::XRecord;

namespace {

// One key serves all typed checks; each record built by the helpers holds at most this entry.
const QString typedKey = QStringLiteral("k");

// Stores the text through setString, past the typed setters, so that a getter can also be given
// texts no setter would write.
XRecord with(const char* value) {
    XRecord r;
    r.setString(typedKey, QString::fromUtf8(value));
    return r;
}

// The marker as default keeps an absent key apart from an empty text; an empty float array, for
// example, must store "" and not leave the key out.
QString stored(const XRecord& r) { return r.getString(typedKey, QStringLiteral("<missing>")); }

// The pairs come in the order of the record's map, not in the order of insertion, so expected
// lists have to be written in key order.
QStringList pairsOf(const XRecord& r) {
    QStringList out;
    const auto& map = r.getAttributes();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out << it.key() + QLatin1Char('=') + it.value();
    return out;
}

// The written forms; run in the C locale and in a decimal-comma locale, which must not
// change a single character.
void checkWrittenForms() {
    const struct {
        const char* name;
        std::function<void(XRecord&)> set;
        const char* text;
    } cases[] = {
        {"bool true", [](XRecord& r) { r.setBool(typedKey, true); }, "true"},
        {"bool false", [](XRecord& r) { r.setBool(typedKey, false); }, "false"},
        {"short", [](XRecord& r) { r.setShort(typedKey, -12); }, "-12"},
        {"int", [](XRecord& r) { r.setInt(typedKey, 1234567); }, "1234567"},
        {"uint", [](XRecord& r) { r.setUInt(typedKey, 4294967295u); }, "4294967295"},
        {"long", [](XRecord& r) { r.setLong(typedKey, std::numeric_limits<qint64>::min()); },
         "-9223372036854775808"},
        {"ulong", [](XRecord& r) { r.setULong(typedKey, std::numeric_limits<quint64>::max()); },
         "18446744073709551615"},
        {"double 2", [](XRecord& r) { r.setDouble(typedKey, 2); }, "2.000000"},
        {"double 1.5", [](XRecord& r) { r.setDouble(typedKey, 1.5); }, "1.500000"},
        {"double -0.25", [](XRecord& r) { r.setDouble(typedKey, -0.25); }, "-0.250000"},
        {"double 1e10 without exponent", [](XRecord& r) { r.setDouble(typedKey, 1e10); },
         "10000000000.000000"},
        {"float 0.1", [](XRecord& r) { r.setFloat(typedKey, 0.1f); }, "0.100000"},
        {"float array",
         [](XRecord& r) {
             const float v[] = {1.5f, -2.0f};
             r.setArrayFloat(typedKey, v, 2);
         },
         "1.500000,-2.000000"},
        {"float array of none",
         [](XRecord& r) {
             // A count of zero still stores the key, with an empty text, even though the pointer
             // is valid and has an element behind it.
             const float v[] = {1.0f};
             r.setArrayFloat(typedKey, v, 0);
         },
         ""},
        {"QPoint", [](XRecord& r) { r.setQPoint(typedKey, QPoint(-3, 4)); }, "-3,4"},
        {"QPointF", [](XRecord& r) { r.setQPointF(typedKey, QPointF(1.5, -2)); },
         "1.500000,-2.000000"},
        {"QSize", [](XRecord& r) { r.setQSize(typedKey, QSize(640, 480)); }, "640,480"},
        {"QSizeF", [](XRecord& r) { r.setQSizeF(typedKey, QSizeF(0.5, 2)); }, "0.500000,2.000000"},
        {"QRect", [](XRecord& r) { r.setQRect(typedKey, QRect(10, 20, 300, 40)); }, "10,20,300,40"},
        {"QRectF", [](XRecord& r) { r.setQRectF(typedKey, QRectF(0.25, 1, 2, 3.5)); },
         "0.250000,1.000000,2.000000,3.500000"},
        {"QMargins", [](XRecord& r) { r.setQMargins(typedKey, QMargins(1, 2, 3, 4)); }, "1,2,3,4"},
        {"resolution", [](XRecord& r) { r.setRes(typedKey, vek::Res(1920, 1080)); }, "1920,1080"},
        {"base64 string", [](XRecord& r) { r.setBase64String(typedKey, QStringLiteral("abc")); },
         "YWJj"},
        {"byte array", [](XRecord& r) { r.setQByteArray(typedKey, QByteArray("\x00\x41\xFF", 3)); },
         "MCwgNjUsIDI1NQ=="},  // base64 of "0, 65, 255"
        {"memory block",
         [](XRecord& r) { r.set_mem(typedKey, vek::XMem(QByteArray("\x00\x01", 2))); }, "AAE="},
        {"enumeration",
         [](XRecord& r) { r.setStringEnum(typedKey, vek::StringEnum(QStringLiteral("1, a,b"))); },
         "1, a,b"},
        {"base64 value stores its plain text",
         [](XRecord& r) {
             // Only the plain text reaches the record here, whereas setBase64String above encodes:
             // "abc" is stored as "YWJj".
             vek::String64 s;
             s = QStringLiteral("plain");
             r.setString64(typedKey, s);
         },
         "plain"},
    };
    // Each case gets a fresh record, so no text can be left over from the case before; the trace
    // names the failing row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XRecord r;
        c.set(r);
        EXPECT_EQ(stored(r), QString::fromUtf8(c.text));
    }

    // Without a source array nothing is stored at all, not even an empty text, although the count
    // says 3.
    XRecord nothing;
    nothing.setArrayFloat(typedKey, nullptr, 3);
    EXPECT_TRUE(nothing.isEmpty());

    // Huge magnitudes are written in full, never cut or turned into an exponent.
    XRecord huge;
    // 1e300 has 301 digits before the point; with the point and six decimals that makes 308
    // characters. The digits after the leading zeros are those of the nearest double, not of the
    // exact power of ten.
    huge.setDouble(typedKey, 1e300);
    const QString text = stored(huge);
    EXPECT_EQ(text.size(), 308);
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("1000000000000000052504760255204420248704468581108159")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(".000000")));
    EXPECT_EQ(huge.getDouble(typedKey, 0.0), 1e300);
}

// The default stands in for an absent key. What a present but unreadable text gives depends on the
// type: integers fall back to the default, while bool, double and the single fields of most
// geometry types yield a fixed value.
void checkReadForms() {
    // scalars
    EXPECT_TRUE(with("TRUE").getBool(typedKey, false));
    EXPECT_TRUE(with("On").getBool(typedKey, false));
    EXPECT_TRUE(with("1").getBool(typedKey, false));
    EXPECT_TRUE(with("7").isBool(typedKey, false));
    // A present text that is no known true word counts as false, even against a default of true.
    // Of the numbers, 1 and 7 are true, while 0 and -3 are false.
    EXPECT_FALSE(with("yes").getBool(typedKey, true));
    EXPECT_FALSE(with("0").getBool(typedKey, true));
    EXPECT_FALSE(with("-3").getBool(typedKey, true));
    EXPECT_FALSE(with("").getBool(typedKey, true));
    EXPECT_TRUE(XRecord().getBool(typedKey, true));

    // The whole text has to be a number that fits the type: "12x" has a tail and 3000000000
    // exceeds 2147483647, so both give the default 9.
    EXPECT_EQ(with("12x").getInt(typedKey, 9), 9);
    EXPECT_EQ(with("3000000000").getInt(typedKey, 9), 9);
    EXPECT_EQ(with("-17").getInt(typedKey, 9), -17);
    // Narrow types wrap instead of failing: -1 becomes 4294967295 as an unsigned int, and 70000
    // becomes 70000 - 65536 = 4464 as a short.
    EXPECT_EQ(with("-1").getUInt(typedKey, 9), 4294967295u);
    EXPECT_EQ(with("70000").getShort(typedKey, 9), 4464);
    EXPECT_EQ(with("x").getShort(typedKey, 9), 9);
    EXPECT_EQ(with("-9223372036854775808").getLong(typedKey, 9),
              std::numeric_limits<qint64>::min());
    EXPECT_EQ(with("18446744073709551615").getULong(typedKey, 9),
              std::numeric_limits<quint64>::max());
    // Unlike getUInt, the 64-bit unsigned getter does not wrap a negative number but returns the
    // default.
    EXPECT_EQ(with("-1").getULong(typedKey, 9), 9u);
    EXPECT_EQ(XRecord().getLong(typedKey, -4), -4);

    EXPECT_EQ(with("abc").getDouble(typedKey, 5.0), 0.0);  // present but not a number
    EXPECT_EQ(XRecord().getDouble(typedKey, 5.0), 5.0);
    EXPECT_EQ(with("1.5").getDouble(typedKey, 0.0), 1.5);
    EXPECT_EQ(with("1,5").getDouble(typedKey, 7.0), 0.0);  // a comma is no decimal separator
    EXPECT_EQ(with("2.5e3").getDouble(typedKey, 0.0), 2500.0);
    EXPECT_FLOAT_EQ(with("0.100000").getFloat(typedKey, 3.0f), 0.1f);

    // geometry
    EXPECT_EQ(with("10, 20, 300, 40").getQRect(typedKey, XRecord::QRECT_DEFAULT),
              QRect(10, 20, 300, 40));
    // Too few fields discard the whole value, so the default comes back and not a rectangle made
    // of three numbers.
    EXPECT_EQ(with("10,20,300").getQRect(typedKey, QRect(1, 1, 1, 1)), QRect(1, 1, 1, 1));
    // With the right number of fields, an unreadable one is replaced alone and its neighbour kept:
    // here y becomes 1.0, while for QPoint below it becomes 0.
    EXPECT_EQ(with("1.5,abc").getQPointF(typedKey, XRecord::QPOINT_F_DEFAULT), QPointF(1.5, 1.0));
    EXPECT_EQ(with("7,x").getQPoint(typedKey, XRecord::QPOINT_DEFAULT), QPoint(7, 0));
    // The number is cut to 32 bits: 5000000000 - 4294967296 = 705032704.
    EXPECT_EQ(with("5000000000,1").getQPoint(typedKey, XRecord::QPOINT_DEFAULT),
              QPoint(static_cast<int>(5000000000LL), 1));
    // A blank separates the fields as well as a comma does.
    EXPECT_EQ(with("640 480").getQSize(typedKey, XRecord::QSIZE_DEFAULT), QSize(640, 480));
    EXPECT_EQ(XRecord().getQSize(typedKey, XRecord::QSIZE_DEFAULT), QSize(-1, -1));
    EXPECT_EQ(with("0.5,2").getQSizeF(typedKey, XRecord::QSIZE_F_DEFAULT), QSizeF(0.5, 2));
    EXPECT_EQ(with("1,2,3,4").getQMargins(typedKey, XRecord::QMARGINS_DEFAULT),
              QMargins(1, 2, 3, 4));
    EXPECT_EQ(with("1,2,3").getQMargins(typedKey, XRecord::QMARGINS_DEFAULT), QMargins());
    EXPECT_EQ(with("1920, 1080").getRes(typedKey, XRecord::RES_DEFAULT), vek::Res(1920, 1080));
    // The fields are unsigned, so the largest 32-bit number survives; the unreadable second one
    // becomes 0.
    EXPECT_EQ(with("4294967295,x").getRes(typedKey, XRecord::RES_DEFAULT),
              vek::Res(4294967295u, 0));
    EXPECT_EQ(with("1920").getRes(typedKey, vek::Res(1, 2)), vek::Res(1, 2));
    EXPECT_EQ(XRecord().getRes(typedKey, XRecord::RES_DEFAULT), vek::Res());

    XRecord rf;
    // These numbers lose digits twice: writing keeps six decimals, and reading goes through float.
    // So 1/3 comes back as the float nearest to 0.333333, and 1000000.3 as 1000000.3125, since
    // floats of that size are 0.0625 apart.
    const QRectF written(0.1, 1.0 / 3.0, 1e6 + 0.3, -2.7);
    rf.setQRectF(typedKey, written);
    const QRectF back = rf.getQRectF(typedKey, XRecord::QRECT_F_DEFAULT);
    EXPECT_EQ(back.x(), double(float(0.1)));
    EXPECT_EQ(back.y(), double(float(0.333333)));
    EXPECT_EQ(back.width(), double(float(1000000.300000)));
    EXPECT_EQ(back.height(), double(float(-2.7)));

    // lists and blocks
    float v[3] = {9, 9, 9};
    // A short list succeeds and sets the rest to zero, so the 9 in v[2] becomes 0. A list that is
    // too long is cut: of four numbers the first three are taken.
    EXPECT_TRUE(with("1,2").getArrayFloat(typedKey, v, 3));
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 2.0f);
    EXPECT_EQ(v[2], 0.0f);
    EXPECT_TRUE(with("1,2,3,4").getArrayFloat(typedKey, v, 3));
    EXPECT_EQ(v[2], 3.0f);
    // Blanks and tabs separate too, and an unreadable element becomes 0 without shifting the ones
    // behind it.
    EXPECT_TRUE(with("1.5 x\t2").getArrayFloat(typedKey, v, 3));
    EXPECT_EQ(v[0], 1.5f);
    EXPECT_EQ(v[1], 0.0f);
    EXPECT_EQ(v[2], 2.0f);
    // The 9 is put back to show that an absent key returns false and leaves the caller's array
    // alone.
    v[0] = 9;
    EXPECT_FALSE(XRecord().getArrayFloat(typedKey, v, 3));
    EXPECT_EQ(v[0], 9.0f);
    EXPECT_FALSE(with("1").getArrayFloat(typedKey, nullptr, 1));

    // Commas, blanks and tabs all separate, and empty pieces are dropped, so ",," yields no empty
    // string.
    EXPECT_EQ(with("a, b\tc,,d").getArrayString(typedKey), QStringList({"a", "b", "c", "d"}));
    EXPECT_TRUE(XRecord().getArrayString(typedKey).isEmpty());
    EXPECT_TRUE(with("a,b").hasArray(typedKey));
    // hasArray looks for a comma only, although getArrayString would split this text at the blank.
    EXPECT_FALSE(with("a b").hasArray(typedKey));

    XRecord bytes;
    // The length is passed because the first byte is zero and would otherwise end the literal at
    // once.
    bytes.setQByteArray(typedKey, QByteArray("\x00\x41\xFF", 3));
    EXPECT_EQ(bytes.getQByteArray(typedKey), QByteArray("\x00\x41\xFF", 3));
    EXPECT_TRUE(XRecord().getQByteArray(typedKey).isEmpty());

    // Unlike getArrayString, this pair of methods keeps an empty element, and quotes, equals signs
    // and letters outside ASCII come back unchanged.
    const QStringList list = {QStringLiteral("\u00e4 \"q\""), QString(), QStringLiteral("a=b")};
    XRecord strings;
    strings.set_string_array(typedKey, list);
    EXPECT_EQ(strings.get_string_array(typedKey), list);
    EXPECT_TRUE(XRecord().get_string_array(typedKey).isEmpty());

    XRecord block;
    // Zero bytes at both ends show that the block is kept by its length and not cut at a
    // terminator.
    block.set_mem(typedKey, vek::XMem(QByteArray("\x00\xFF\x00", 3)));
    const vek::XMem m = block.get_mem(typedKey);
    EXPECT_EQ(QByteArray(m.mem(), static_cast<int>(m.length())), QByteArray("\x00\xFF\x00", 3));
    EXPECT_TRUE(XRecord().get_mem(typedKey).isEmpty());
    EXPECT_TRUE(with("").get_mem(typedKey).isEmpty());

    XRecord text64;
    text64.setBase64String(typedKey, QStringLiteral("gr\u00fc\u00dfe \"quoted\" <&>"));
    EXPECT_EQ(text64.getBase64String(typedKey, QString()),
              QStringLiteral("gr\u00fc\u00dfe \"quoted\" <&>"));
    EXPECT_EQ(XRecord().getBase64String(typedKey, QStringLiteral("d")), QStringLiteral("d"));

    const vek::StringEnum def(QStringLiteral("0,x,y"));
    // A text without the leading number is not taken as an enumeration, so the default is
    // returned.
    EXPECT_EQ(with("red").getStringEnum(typedKey, def).toString(), QStringLiteral("0,x,y"));
    EXPECT_EQ(with("0,red,green").getStringEnum(typedKey, def).toString(),
              QStringLiteral("0,red,green"));
    EXPECT_EQ(XRecord().getStringEnum(typedKey, def).toString(), QStringLiteral("0,x,y"));
}

}  // namespace

TEST(TypedTextForms, WrittenFormsInTheCLocale) { checkWrittenForms(); }

TEST(TypedTextForms, ReadFormsInTheCLocale) { checkReadForms(); }

// A German desktop writes and reads exactly the same texts.
TEST(TypedTextForms, DecimalCommaLocaleChangesNothing) {
    // Without such a locale the test is skipped, as a run in the C locale would prove nothing new.
    if (!vektest::setDecimalCommaLocale())
        GTEST_SKIP() << "no decimal-comma locale: de_DE.UTF-8 is missing and localedef cannot "
                        "make it";
    checkWrittenForms();
    checkReadForms();
    // The locale holds for the whole process and has to be put back for later tests. The checks
    // use EXPECT and not ASSERT, so a failed one does not keep this line from being reached.
    vektest::resetLocale();
}

TEST(TypedTextForms, ExistingFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("there.txt"));
    QFile f(file);
    // Opening for writing creates the empty file; without it the checks below would mean nothing,
    // hence ASSERT.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    XRecord r;
    r.setString(QStringLiteral("file"), file);
    r.setString(QStringLiteral("folder"), dir.path());
    r.setString(QStringLiteral("gone"), dir.filePath(QStringLiteral("gone")));
    // Only a stored path to a real file is returned. A folder, a path with nothing behind it and
    // an absent key all give the default.
    EXPECT_EQ(r.getExistingFile(QStringLiteral("file"), QStringLiteral("d")), file);
    EXPECT_EQ(r.getExistingFile(QStringLiteral("folder"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(r.getExistingFile(QStringLiteral("gone"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(r.getExistingFile(QStringLiteral("missing"), QStringLiteral("d")),
              QStringLiteral("d"));
}

// Parsing looks for a name, an equals sign and a quoted value, and keeps the pairs found before it
// stops. After a stray word the next quoted text counts as its value: in a="1" x b="2" the x gets
// 2 and b is lost.
TEST(TypedTextForms, ClassicSyntax) {
    const struct {
        const char* name;
        const char* text;
        QStringList pairs;
    } cases[] = {
        {"three pairs, one empty", "a=\"1\" b=\"\" c=\"3\"", {"a=1", "b=", "c=3"}},
        {"blanks inside values kept", "k = \" x y \"", {"k= x y "}},
        {"a second quoted text right after", "a=\"1\"\"2\" c=\"3\"", {"a=1"}},
        {"a blank and a quoted text after", "a=\"1\" \"2\" c=\"3\"", {"a=1"}},
        {"a stray word takes the next value", "a=\"1\" x b=\"2\"", {"a=1", "x=2"}},
        {"unclosed value stores nothing", "a=\"1\" b=\"2", {"a=1"}},
        {"later pair replaces", "a=\"1\" a=\"2\"", {"a=2"}},
        {"no quotes at all", "a=1", {}},
        {"empty text", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XRecord r;
        r.fromString(QString::fromUtf8(c.text), false, true);  // the line flag is ignored
        EXPECT_EQ(pairsOf(r), c.pairs);
        // The free parser has to give the same pairs as the record's own method with the classic
        // syntax chosen.
        XRecord direct;
        vek::parseAttributesClassic(QString::fromUtf8(c.text), direct);
        EXPECT_EQ(pairsOf(direct), c.pairs);
    }
}

// Broken input ends in two ways. A bare key, an empty value or a second equals sign stops the
// parsing but keeps earlier pairs, so a=1;b;c=3 gives only a=1. Pieces with misplaced quotes are
// skipped, and parsing goes on behind the next semicolon.
TEST(TypedTextForms, SemicolonAndLineSyntax) {
    const struct {
        const char* name;
        const char* text;
        bool lines;
        QStringList pairs;
    } cases[] = {
        {"two pairs", "charset=utf-8; q=0.5", false, {"charset=utf-8", "q=0.5"}},
        {"blanks and a quoted value", "a = 1;b= \"x y\"", false, {"a=1", "b=x y"}},
        {"a bare key stops", "a=1;b;c=3", false, {"a=1"}},
        {"an empty value stops", "a=1;b=;c=3", false, {"a=1"}},
        {"an empty quoted value stops", "a=1;b=\"\";c=3", false, {"a=1"}},
        {"two equals signs stop", "a=1;b=2=3;c=3", false, {"a=1"}},
        {"a bare key at the end", "x=1; y", false, {"x=1"}},
        {"two quoted texts skip the piece", "k=\"p\" \"q\"; z=2", false, {"z=2"}},
        {"only quotes skip the piece", "\"\";z=2", false, {"z=2"}},
        {"line ends are no separators here", "a=1\nb=2", false, {}},
        {"line syntax", "a=1\nb=2\r\nc=\"x;y\"", true, {"a=1", "b=2", "c=x"}},
        {"empty pieces skipped", ";;a=1;;", true, {"a=1"}},
    };
    // The last flag makes line ends separators as well. Without it a=1 and b=2 on two lines form a
    // single piece with two equals signs, which yields nothing. Quotes do not protect a semicolon,
    // so c="x;y" is cut to c=x.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XRecord r;
        r.fromString(QString::fromUtf8(c.text), true, c.lines);
        EXPECT_EQ(pairsOf(r), c.pairs);
    }
    // Pairs are added to what the record holds.
    XRecord r;
    // The key "kept" is set first but expected last, because the pairs are listed in key order.
    r.setString(QStringLiteral("kept"), QStringLiteral("1"));
    r.fromString(QStringLiteral("a=2"), true, false);
    EXPECT_EQ(pairsOf(r), QStringList({"a=2", "kept=1"}));
}
