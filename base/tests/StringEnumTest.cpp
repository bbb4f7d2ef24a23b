/*
 * Feeds tables of text to two string-backed types and checks what they read out and what they
 * store. A StringEnum keeps comma-separated text whose first piece may be an index; the entries
 * and the selection are derived from that text, and setting the index rewrites it. A String64
 * stores the Base64 form of the UTF-8 bytes and decodes it when the plain text is asked for. Each
 * table row starts from a fresh object, so no row depends on an earlier one.
 */
#include "vek/String64.h"
#include "vek/StringEnum.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

using vek::String64;
using vek::StringEnum;

namespace {
// Copies the entries into a QStringList, so that a row can state them as a plain list and compare
// in one step.
QStringList entriesOf(const StringEnum& e) {
    QStringList out;
    for (const QString& s : e.getVectorStrings()) out << s;
    return out;
}
}  // namespace

TEST(StringEnum, EntriesIndexAndSelection) {
    const struct {
        const char* text;
        QStringList entries;
        // The value is -1 when the text has no index piece. An index beyond the entries is still
        // reported as written, only without a selected entry.
        int index;
        const char* selected;
    } cases[] = {
        {"red,green", {"red", "green"}, -1, ""},
        {"0, red, green", {"red", "green"}, 0, "red"},
        {"1,red,green,blue", {"red", "green", "blue"}, 1, "green"},
        {"2,a,b", {"a", "b"}, 2, ""},        // index out of range
        {"1.5,a,b", {"a", "b"}, 0, "a"},     // a real index piece counts as 0
        {",,1,,a,,b,", {"a", "b"}, 1, "b"},  // empty pieces skipped
        {"-1,a,b", {"a", "b"}, -1, ""},      // a number, but not beginning with a digit
        {"x1,a", {"x1", "a"}, -1, ""},
        {"", {}, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const StringEnum e(QString::fromUtf8(c.text));
        EXPECT_EQ(entriesOf(e), c.entries);
        EXPECT_EQ(e.index(), c.index);
        EXPECT_EQ(e.enumStr(), QString::fromUtf8(c.selected));
        // Rows without a selection ask about the empty string here, and that is accepted too.
        EXPECT_TRUE(e.isEnumString(QString::fromUtf8(c.selected)));
        EXPECT_EQ(e.toString(), QString::fromUtf8(c.text));  // stored unchanged
    }
}

// Only the index piece is replaced and the rest is joined again. Blanks inside a piece survive,
// but empty pieces do not: "0,a,,b" with index 1 becomes "1,a,b".
TEST(StringEnum, SetIndex) {
    const struct {
        const char* text;
        int i;
        const char* after;
    } cases[] = {
        {"0, red, green", 1, "1, red, green"},  // blanks of the pieces kept
        {"red,green", 1, "red,green"},          // no index piece: none is inserted
        {"1.5,a,b", 3, "3,a,b"},
        {"0,a,,b", 1, "1,a,b"},
        {"2,a", 9, "9,a"},   // not checked against the entries
        {"2,a", -1, "2,a"},  // negative: unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        StringEnum e(QString::fromUtf8(c.text));
        e.setIndex(c.i);
        EXPECT_EQ(e.toString(), QString::fromUtf8(c.after));
    }
}

TEST(StringEnum, BuiltFromAList) {
    // The list is joined without an index piece. That is why the index reads -1 and setIndex(1)
    // further down leaves the text as it is.
    StringEnum e(QStringList({QStringLiteral("red"), QStringLiteral("green")}));
    EXPECT_EQ(e.toString(), QStringLiteral("red,green"));
    EXPECT_EQ(e.index(), -1);
    EXPECT_EQ(e.enumStr(), QString());
    e.setIndex(1);
    EXPECT_EQ(e.toString(), QStringLiteral("red,green"));

    // Loading text replaces everything, the index piece included, so a selection exists from here
    // on.
    e.fromString(QStringLiteral("1,x,y"));
    EXPECT_EQ(e.enumStr(), QStringLiteral("y"));
    const StringEnum copy(e);
    EXPECT_EQ(copy.toString(), QStringLiteral("1,x,y"));
    EXPECT_EQ(StringEnum().index(), -1);
}

TEST(String64, PlainTextRoundTrips) {
    // The samples cover the empty string, characters of two and three UTF-8 bytes, quotes and
    // markup signs, and a line break.
    const QString texts[] = {QStringLiteral("abc"), QString(),
                             QStringLiteral("gr\u00fc\u00dfe \"zitat\" 'x' <&> \u4e2d"),
                             QStringLiteral("line\nbreak=;")};
    for (const QString& plain : texts) {
        SCOPED_TRACE(plain.toStdString());
        String64 s;
        s = plain;
        // The text is turned into UTF-8 before encoding. Base64 is pure ASCII, so Latin-1 is
        // enough to read the result back.
        EXPECT_EQ(s.getString64(), QString::fromLatin1(plain.toUtf8().toBase64()));
        EXPECT_EQ(s.toString(), plain);

        String64 other;
        // The encoded form alone must carry the whole value: an object filled only from it is
        // equal and decodes to the same text.
        other.setString64(s.getString64());
        EXPECT_TRUE(other == s);
        EXPECT_EQ(other.toString(), plain);

        String64 viaFrom;
        viaFrom.fromString(plain);
        EXPECT_EQ(viaFrom, s);
    }
    String64 abc;
    abc = QStringLiteral("abc");
    // Three bytes fill exactly four Base64 characters, so this example needs no padding.
    EXPECT_EQ(abc.getString64(), QStringLiteral("YWJj"));
    String64 copy(abc);
    EXPECT_EQ(copy.toString(), QStringLiteral("abc"));
    // Characters outside the alphabet are skipped when decoding.
    String64 noisy;
    noisy.setString64(QStringLiteral("YW\nJj"));
    EXPECT_EQ(noisy.toString(), QStringLiteral("abc"));
}
