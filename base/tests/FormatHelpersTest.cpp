/*
 * Checks the number, size and text helpers of vek with tables of inputs and the exact text or
 * value each must give. The printf-based helpers share one table that runs twice, first in the
 * default locale and then under one with a decimal comma, and must give the same strings both
 * times. The locale belongs to the whole process, so the test that changes it also puts it back.
 * Loops use EXPECT and print the input, so one run shows all bad rows and which input caused them.
 */
#include "TableRows.h"
#include "vek/FormatHelpers.h"

#include "Locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

namespace {

TEST(FormatHelpers, Format1000GroupsDigits) {
    // Dots part groups of three from the right, and the minus sign does not count as a place:
    // -123456 gives "-123.456" with no dot after the sign. The smallest qint64 is here because its
    // magnitude, 9223372036854775808, does not fit in a qint64, so a plain negation would
    // overflow.
    const std::pair<qint64, QString> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1.000"},
        {-123, "-123"},
        {-1234, "-1.234"},
        {-123456, "-123.456"},
        {1234567, "1.234.567"},
        {std::numeric_limits<qint64>::max(), "9.223.372.036.854.775.807"},
        {std::numeric_limits<qint64>::min(), "-9.223.372.036.854.775.808"},
    };
    for (const auto& c : cases) EXPECT_EQ(vek::format1000(c.first), c.second) << c.first;
}

TEST(FormatHelpers, CountDigits) {
    // Zero counts as having no digits at all, so a caller that uses the count as a width must
    // allow for 0.
    EXPECT_EQ(vek::countDigits(qint64(0)), 0u);
    EXPECT_EQ(vek::countDigits(qint64(5)), 1u);
    // The sign is not counted: -120 has three digits.
    EXPECT_EQ(vek::countDigits(qint64(-120)), 3u);
    EXPECT_EQ(vek::countDigits(qint64(-9223372036854775807LL)), 19u);
    // The magnitude of this value is one more than the largest qint64, so it cannot be counted by
    // negating it in the same type.
    EXPECT_EQ(vek::countDigits(std::numeric_limits<qint64>::min()), 19u);
    // 18446744073709551615 has 20 digits, one more than a qint64 can reach.
    EXPECT_EQ(vek::countDigits(std::numeric_limits<quint64>::max()), 20u);
    EXPECT_EQ(vek::countDigits(quint64(10)), 2u);
}

// Rows of the printf-based helpers; run once in the C locale and again under a decimal-comma
// locale, where they must not change.
struct PrintfRow {
    const char* what;
    // Runs inside checkPrintfRows, so the helper works in the locale set at that moment and not
    // while the table is being built.
    std::function<QString()> call;
    QString expected;
};

// Units change only above the limit, not at it: 1e6 bytes are still "1000.00 KB" and 2^20 bytes
// still "1024.00 KiB", while 2^20+1 gives "1.00 MiB". KB is the smallest unit of formatBytes, so
// 500 gives "0.50 KB". formatBytes counts in steps of 1000, formatBytesMiB in steps of 1024.
std::vector<PrintfRow> printfRows() {
    // formatPercent pads the whole part to two places and rounds before it splits, so 12.9996 with
    // 3 decimals carries over to "13,000"; 9 decimals are cut to 6. In formatFillZero the width
    // includes the minus sign, so -42 at width 6 is "-00042", and a longer number is kept whole.
    // formatFloat writes negative zero as "+0.00". The digits of formatFloatAsDouble are
    // significant ones: 3.14159 with 4 gives "3.142".
    return {
        {"formatBytes 500", [] { return vek::formatBytes(500); }, "0.50 KB"},
        {"formatBytes 1e6", [] { return vek::formatBytes(1e6); }, "1000.00 KB"},
        {"formatBytes 1e9", [] { return vek::formatBytes(1e9); }, "1000.00 MB"},
        {"formatBytes 0", [] { return vek::formatBytes(0); }, "0.00 KB"},
        {"formatBytes 2.5e9", [] { return vek::formatBytes(2.5e9); }, "2.50 GB"},
        {"formatBytesMiB 2^20", [] { return vek::formatBytesMiB(1048576); }, "1024.00 KiB"},
        {"formatBytesMiB 2^20+1", [] { return vek::formatBytesMiB(1048577); }, "1.00 MiB"},
        {"formatBytesMiB 3 GiB", [] { return vek::formatBytesMiB(3221225472.0); }, "3.00 GiB"},
        {"formatPercent 5.5/1", [] { return vek::formatPercent(5.5, 1); }, "05,5"},
        {"formatPercent 12.3456/3", [] { return vek::formatPercent(12.3456, 3); }, "12,346"},
        {"formatPercent 12.9996/3", [] { return vek::formatPercent(12.9996, 3); }, "13,000"},
        {"formatPercent 99.9999/3", [] { return vek::formatPercent(99.9999, 3); }, "100,000"},
        {"formatPercent 1/9", [] { return vek::formatPercent(1, 9); }, "01,000000"},
        {"formatPercent 0/3", [] { return vek::formatPercent(0, 3); }, "00,000"},
        {"formatFillZero 6/42", [] { return vek::formatFillZero(6, 42); }, "000042"},
        {"formatFillZero 2/12345", [] { return vek::formatFillZero(2, 12345); }, "12345"},
        {"formatFillZero 6/5e9", [] { return vek::formatFillZero(6, 5000000000LL); }, "5000000000"},
        {"formatFillZero 6/-42", [] { return vek::formatFillZero(6, -42); }, "-00042"},
        {"formatFloat 1.5", [] { return vek::formatFloat(1.5f); }, "+1.50"},
        {"formatFloat 0", [] { return vek::formatFloat(0.f); }, "+0.00"},
        {"formatFloat -0", [] { return vek::formatFloat(-0.f); }, "+0.00"},
        {"formatFloat -1.5", [] { return vek::formatFloat(-1.5f); }, "-1.50"},
        {"formatFloatAsDouble 3.14159/4", [] { return vek::formatFloatAsDouble(3.14159, 4); },
         "3.142"},
        {"formatFloatAsDouble 1234567/3", [] { return vek::formatFloatAsDouble(1234567.0, 3); },
         "1.23e+06"},
        {"formatMicrosecond 0", [] { return vek::formatMicrosecond_as_Sec(0); }, "0,000.000"},
        {"formatMicrosecond 5", [] { return vek::formatMicrosecond_as_Sec(5); }, "0,000.005"},
        {"formatMicrosecond 1234567", [] { return vek::formatMicrosecond_as_Sec(1234567); },
         "1,234.567"},
        {"formatMicrosecond 61e6", [] { return vek::formatMicrosecond_as_Sec(61000000); },
         "61,000.000"},
        {"formatMillisecond 1234", [] { return vek::formatMillisecond_as_Sec(1234); }, "1,234.000"},
        {"prf %.3f", [] { return vek::prf("%.3f|%d|%s", 2.5, -3, "x"); }, "2.500|-3|x"},
        {"prf utf-8 argument", [] { return vek::prf("<%s>", "Grüße"); }, QStringLiteral("<Grüße>")},
    };
}

void checkPrintfRows() {
    for (const PrintfRow& row : printfRows()) EXPECT_EQ(row.call(), row.expected) << row.what;
}

TEST(FormatHelpers, PrintfBasedRows) { checkPrintfRows(); }

TEST(FormatHelpers, PrintfBasedRowsUnderDecimalCommaLocale) {
    if (!vektest::setDecimalCommaLocale())
        GTEST_SKIP() << "no decimal-comma locale (de_DE.UTF-8) could be set up; run skipped";
    // Proves that printf itself now writes a comma. Without this check the rows below could pass
    // simply because the locale had no effect.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the locale should write a decimal comma";
    checkPrintfRows();
    // The dot must still be read as the decimal sign here, although the C library's own number
    // parsing would stop at it in this locale: 1.5 times 1000 is 1500.
    EXPECT_EQ(vek::get_bytes_number("1.5 kb"), 1500u);
    EXPECT_EQ(vek::get_bytes_number("1.5e3"), 1500u);
    // Reached even when a row fails, because EXPECT does not leave the test. With ASSERT in its
    // place, a failure would hand the comma locale on to later tests.
    vektest::resetLocale();
}

// The formats here are not literals on purpose: a null one and ones at the buffer's size.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
TEST(FormatHelpers, PrfBufferAndNullFormat) {
    const char* noFormat = nullptr;
    // A null format yields a fixed marker text instead of a crash.
    EXPECT_EQ(vek::prf(noFormat), "<<<prf,nullpointer>>>");

    const std::string longFormat(4096, 'a');
    // The text is an argument here, not the format: of its 4096 characters 4095 are kept, the last
    // place going to the closing zero.
    EXPECT_EQ(vek::prf("%s", longFormat.c_str()).size(), 4095)
        << "a result longer than the buffer is cut";
    const std::string tooLongFormat(4096, 'b');
    // A format that is itself 4096 long is refused with an empty result, unlike a long argument,
    // which is cut. The next check shows that 4095 still passes.
    EXPECT_EQ(vek::prf(tooLongFormat.c_str()), QString());
    const std::string justFits(4095, 'c');
    EXPECT_EQ(vek::prf(justFits.c_str()), QString::fromStdString(justFits));

    // A cut never leaves half a character behind: 4094 ASCII bytes then a 2-byte character.
    const std::string ascii(4094, 'd');
    // 4094 + 2 bytes make 4096, one more than the 4095 that fit. A cut by bytes would keep the
    // first byte of the "ü", so both of its bytes have to go and 4094 characters remain.
    const QString cut = vek::prf("%s%s", ascii.c_str(), "ü");
    EXPECT_EQ(cut, QString::fromStdString(ascii));
    EXPECT_FALSE(cut.contains(QChar::ReplacementCharacter));
}
#pragma GCC diagnostic pop

TEST(FormatHelpers, TextHelpers) {
    // A target below the present length changes nothing; the text is padded, not cut.
    EXPECT_EQ(vek::fillUpTo("ab", 1), "ab");
    EXPECT_EQ(vek::fillUpTo("ab", 4), "ab  ");
    // The limit of 1000000 applies to the whole result, including the two letters already there.
    EXPECT_EQ(vek::fillUpTo("ab", 2000000).size(), 1000000);
    EXPECT_EQ(vek::createSpace(0), QString());
    EXPECT_EQ(vek::createSpace(3), "   ");
    EXPECT_EQ(vek::createSpace(1000001).size(), 1000000);

    // The text is shortened only when it is longer than head + tail, so "abcd" with 2 + 2 stays
    // whole. The result may be longer than the input: "abcdef" becomes the seven characters
    // "ab...ef". The counts of 4000000000 would turn negative in a 32-bit int and must still mean
    // "keep everything".
    const struct {
        QString text;
        unsigned head, tail;
        QString expected;
    } elided[] = {
        {"abcdef", 2, 2, "ab...ef"},
        {"abcdef", 2, 0, "ab..."},
        {"abcd", 2, 2, "abcd"},
        {"", 0, 0, ""},
        {"abcdef", 4000000000u, 4000000000u, "abcdef"},
    };
    for (const auto& c : elided)
        EXPECT_EQ(vek::elidedString(c.text, c.head, c.tail), c.expected) << c.text.toStdString();

    // A quote is added only on the side that lacks one. A single quote character counts as both
    // ends and stays as it is.
    const std::pair<QString, QString> quoted[] = {
        {"", "\"\""},     {"\"a\"", "\"a\""}, {"a", "\"a\""},
        {"\"a", "\"a\""}, {"a\"", "\"a\""},   {"\"", "\""},
    };
    for (const auto& c : quoted)
        EXPECT_EQ(vek::ensureStringIsQuoted(c.first), c.second) << c.first.toStdString();

    // Blanks around the text and one closing separator are removed, no more: "a,," keeps its first
    // comma.
    const std::pair<QString, QString> arguments[] = {
        {"A | B | ", "A | B"}, {"a, b,", "a, b"}, {"  x  ", "x"}, {"", ""},
        {"a,,", "a,"},         {"|", ""},
    };
    for (const auto& c : arguments)
        EXPECT_EQ(vek::format_toString_arguments(c.first), c.second) << c.first.toStdString();

    EXPECT_EQ(vek::formatFillZeroExt(6, 42), QString());
}

TEST(FormatHelpers, CreateNextNumberString) {
    // Only the last run of digits is raised, so "rev1.9" becomes "rev1.10", and a "-" before it is
    // plain text, so "a-5" goes up to "a-6". Leading zeros are lost, as in "file007" to "file8",
    // and text without a number at its end gets "0". Twenty nines do not fit in 64 bits and must
    // still carry correctly.
    const std::pair<QString, QString> cases[] = {
        {"", "0"},
        {"x", "x0"},
        {"abc", "abc0"},
        {"item9", "item10"},
        {"file007", "file8"},
        {"42", "43"},
        {"a-5", "a-6"},
        {"rev1.9", "rev1.10"},
        {"n000", "n1"},
        {"n2147483647", "n2147483648"},
        {"big99999999999999999999", "big100000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vek::createNextNumberString(c.first), c.second) << c.first.toStdString();
}

TEST(FormatHelpers, GetBytesNumber) {
    // Units are powers of 1000 in upper or lower case, and a comma works as a decimal point: "1,5
    // MB" is 1500000. Fractions of a byte are dropped, so "12.7" gives 12. Bad, negative or too
    // large input gives 0, which a caller cannot tell from a real zero. Near 2^64 doubles are 2048
    // apart, so 18446744073709549568 is the last value that fits, and 2^64 itself gives 0.
    const std::pair<QString, quint64> cases[] = {
        {"1500", 1500},
        {"1.5e3", 1500},
        {"12.7", 12},
        {" 42 ", 42},
        {"10 MB", 10000000},
        {"1,5 MB", 1500000},
        {"2,5 gb", 2500000000ULL},
        {"1 tb", 1000000000000ULL},
        {"3pb", 3000000000000000ULL},
        {"7kb", 7000},
        {"5 KiB", 0},
        {"5 k", 0},
        {"3 xb", 0},
        {"MB", 0},
        {"", 0},
        {"1.2.3 kb", 0},
        {"-5", 0},
        {"-5 kb", 0},
        {"1e30", 0},
        {"18446744073709551616", 0},
        {"99999999999999999999 pb", 0},
        {"inf", 0},
        {"nan", 0},
        {"0.5", 0},
        {QString(31, QLatin1Char('1')), 0},
        {QString(30, QLatin1Char('1')), 0},                 // 1.1e29: too large for 64 bits
        {"18446744073709549568", 18446744073709549568ULL},  // largest double below 2^64
    };
    for (const auto& c : cases)
        EXPECT_EQ(vek::get_bytes_number(c.first), c.second) << c.first.toStdString();
}

TEST(FormatHelpers, PointersCaseAndHelp) {
    EXPECT_EQ(vek::pointerString(nullptr), "0x0");
    const void* p = reinterpret_cast<const void*>(std::uintptr_t(0xabc123));
    EXPECT_EQ(vek::pointerString(p), "0xabc123");

    char text[] = "abc-Zü?z";
    // Length 0 means up to the closing zero. Only ASCII letters change, so the two bytes of "ü"
    // stay intact.
    vek::toUpperCase(text, 0);
    EXPECT_STREQ(text, "ABC-Zü?Z");
    char part[] = "abcd";
    vek::toUpperCase(part, 2);
    EXPECT_STREQ(part, "ABcd");

    // An argument must equal "--help" as a whole, with case ignored, so "-help" and "--helpme" do
    // not count. The first argument is looked at too, as the row with "--help" alone shows.
    const struct {
        std::vector<const char*> args;
        bool help;
    } cases[] = {
        {{"prog", "run", "--HELP"}, true},
        {{"prog", "--hElP"}, true},
        {{"--help"}, true},
        {{"prog", "-help", "--helpme", "HELP"}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        std::vector<char*> argv;
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        // The argument array of main ends with a null pointer after the last entry, and the array
        // built here does the same. For the empty row it is the only entry, passed with a count of
        // 0.
        argv.push_back(nullptr);
        EXPECT_EQ(vek::checkArgsHelp(int(c.args.size()), argv.data()), c.help);
    }
}

}  // namespace
