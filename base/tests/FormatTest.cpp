/*
 * Checks the "$" formatting of vek and the text stream XStringStream that it can write to.
 * Formatting replaces each "$" from left to right with the next argument, either into a new string
 * or onto the end of a given stream. The stream tests cover its text, its error states and its
 * Latin-1 append. One test changes Qt's default locale, which the whole process shares, and sets
 * it back afterwards.
 */
#include "TableRows.h"
#include "vek/XStringStream.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Stands for a user type that can be formatted through its toString() alone.
struct Printable {
    int value;
    QString toString() const { return QStringLiteral("P<%1>").arg(value); }
};

}  // namespace

TEST(DollarFormat, ArgumentsAndPlaceholders) {
    const char* nullText = nullptr;
    struct Case {
        QString got;
        QString want;
    };
    // The results are computed while the table is built, so all calls have run before the first
    // comparison.
    const Case cases[] = {
        {vek::xprintF("a $ b"), "a $ b"},         // no argument: unchanged
        {vek::xprintF("$ and $", 7), "7 and $"},  // arguments run out
        {vek::xprintF("$", 1, 2), "1"},           // surplus dropped
        {vek::xprintF("x$$y", 5), "x5$y"},        // second "$" stays
        {vek::xprintF("$/$", true, false), "true/false"},
        {vek::xprintF("f=$", 1.5f), "f=1.500000"},
        {vek::xprintF("d=$", -0.25), "d=-0.250000"},
        {vek::xprintF("[$] then $", nullText, 3), "[nullptr] then 3"},
        {vek::xprintF("", 1, 2), ""},
        {vek::xprintF(nullptr, 1), ""},
        {vek::xprintF(nullptr), ""},
        {vek::xprintF("$|$|$|$", std::int8_t(-5), std::uint8_t(200), std::int64_t(-9000000000LL),
                      std::uint64_t(18446744073709551615ULL)),
         "-5|200|-9000000000|18446744073709551615"},
        {vek::xprintF("'$' '$'", QStringLiteral("Qt text"), "C text"), "'Qt text' 'C text'"},
        {vek::xprintF("obj:$", Printable{4}), "obj:P<4>"},
        {vek::xprintF("$ z", QStringLiteral("a$b")), "a$b z"},  // arguments are not formats
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(DollarFormat, TextIsUtf8BothWithAndWithoutArguments) {
    // A non-ASCII format reads the same whether or not it has arguments.
    EXPECT_EQ(vek::xprintF("Größe"), QString::fromUtf8("Größe"));
    EXPECT_EQ(vek::xprintF("Größe $ Байт", 3), QString::fromUtf8("Größe 3 Байт"));
    EXPECT_EQ(vek::xprintF("$", "Привет"), QString::fromUtf8("Привет"));
}

TEST(DollarFormat, ToStreamAppendsWithoutLineEnd) {
    vek::XStringStream stream;
    stream << "head:";
    vek::dollarFormatToStream(stream, "$+$=$", 1, 2, 3);
    // A null format writes nothing, and its argument 9 is dropped without a trace in the stream.
    vek::dollarFormatToStream(stream, nullptr, 9);
    EXPECT_EQ(stream.toString(), QStringLiteral("head:1+2=3"));
}

TEST(DollarFormat, NumbersIgnoreTheLocale) {
    // In German a number could come out as "1,5" or "1.234.567", so the checks below would notice
    // any use of the default locale.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(vek::xprintF("$", 1.5), QStringLiteral("1.500000"));
    EXPECT_EQ(vek::xprintF("$", 1234567), QStringLiteral("1234567"));
    QLocale::setDefault(QLocale::c());
}

TEST(XStringStream, ToStringRepeatsTheFullText) {
    vek::XStringStream own;
    own << "one " << 2 << ' ' << 3.0;
    EXPECT_EQ(own.toString(), QStringLiteral("one 2 3.000000"));
    own << " more";
    EXPECT_EQ(own.toString(), QStringLiteral("one 2 3.000000 more"));
    // Reading the text does not use it up: a second call returns the same, and writing can go on
    // in between.
    EXPECT_EQ(own.toString(), QStringLiteral("one 2 3.000000 more"));

    QString target = QStringLiteral("pre-");
    {
        vek::XStringStream onString(target);
        onString.seek(target.size());
        onString << QString::fromUtf8("ü") << 1.25f;
        EXPECT_EQ(onString.toString(), QString::fromUtf8("pre-ü1.250000"));
    }
    // Looked at after the inner block has ended the stream, so the text must have arrived in the
    // caller's string itself and not just in the stream.
    EXPECT_EQ(target, QString::fromUtf8("pre-ü1.250000"));
}

TEST(XStringStream, AppendFTakesBytesAsLatin1) {
    vek::XStringStream stream;
    // The byte E9 is "é" in Latin-1 but broken as UTF-8, so it tells the two readings apart. A
    // null pointer adds nothing and the chain goes on.
    stream.appendF("ab\xE9").appendF(nullptr).appendF("c");
    // The literal is split because a "c" directly after \xE9 would be read as another hex digit.
    EXPECT_EQ(stream.toString(), QString::fromLatin1("ab\xE9"
                                                     "c"));
}

TEST(XStringStream, StatusTexts) {
    vek::XStringStream fine;
    EXPECT_TRUE(fine.isOK());
    EXPECT_EQ(fine.statusToString(), QStringLiteral("Ok"));

    const struct {
        QTextStream::Status status;
        const char* text;
    } cases[] = {{QTextStream::ReadPastEnd, "ReadPastEnd"},
                 {QTextStream::ReadCorruptData, "ReadCorruptData"},
                 {QTextStream::WriteFailed, "WriteFailed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        // A new stream for each row, since QTextStream ignores a further setStatus once an error
        // is set.
        vek::XStringStream stream;
        stream.setStatus(c.status);
        EXPECT_FALSE(stream.isOK());
        EXPECT_EQ(stream.statusToString(), QLatin1String(c.text));
    }

    // A device that refuses writing makes the stream fail for real.
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    vek::XStringStream onDevice(&readOnly);
    onDevice << "text";
    // QTextStream buffers what it is given, so the refusal by the device shows only once the
    // buffer is written out.
    onDevice.flush();
    EXPECT_EQ(onDevice.statusToString(), QStringLiteral("WriteFailed"));
}

TEST(XStringStream, Xspace) {
    EXPECT_EQ(vek::xspace(0), QString());
    EXPECT_EQ(vek::xspace(3), QStringLiteral("   "));
    // A negative count is treated like zero.
    EXPECT_EQ(vek::xspace(-2), QString());
}
