/*
 * Text goes through the number parsers row by row, and each result is compared with a value worked
 * out by hand. stof and stoi take a whole text or nothing, stof_legacy also takes an exponent
 * without its letter, and asciiToFloat reads as far as the text fits. They report failure
 * differently: stof and stoi return marker values that compare with ==, while asciiToFloat returns
 * a real NaN. A null pointer ends the process, so those calls run in a child process whose exit
 * code and output the parent checks.
 */
#include "ChildProcess.h"

#include "vek/parsing/parser_inline.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using vek::FloatParser;
using vek::IntegerParser;

namespace {
// The value the fixed multiplication order gives for an exponent of 308.
const double kScale308 = 1.0000000000000006e308;

// A real NaN equals nothing, itself included, so it needs its own branch. The marker
// FloatParser::NaN is an ordinary number and takes the other branch, where a result of 0.0 still
// fails against it.
void expectSame(double got, double want, const char* text) {
    if (std::isnan(want))
        EXPECT_TRUE(std::isnan(got)) << "'" << text << "' gave " << got;
    else
        EXPECT_DOUBLE_EQ(got, want) << "'" << text << "'";
}
}  // namespace

TEST(FloatParser, MarkersAreWhatCallersTestFor) {
    EXPECT_EQ(FloatParser::NaN, DBL_MIN);
    EXPECT_TRUE(std::isnan(FloatParser::NOT_A_NUMBER));
    EXPECT_EQ(IntegerParser::NaN, std::numeric_limits<int64_t>::min());
}

TEST(FloatParser, Stof) {
    struct Case {
        const char* text;
        double want;
    };
    const double nan = FloatParser::NaN;
    // A dangling exponent such as "1e+" counts as zero, but a sign or a dot without digits is no
    // number. Exponents are capped at 308: "9e400" becomes 9 * kScale308, which is beyond the
    // largest double and so infinity, while "1e400" stays finite.
    const Case cases[] = {
        {" \t-1.5e3 \t", -1500.0},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"+2.5", 2.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"0", 0.0},
        {"-0.25E-2", -0.0025},
        {"12345678", 12345678.0},
        {".", nan},
        {"-", nan},
        {"", nan},
        {"   ", nan},
        {"1,5", nan},
        {"1.5x", nan},
        {"1.5-3", nan},
        {"--1", nan},
        {"1 2", nan},
        {"e5", nan},
        {"1e400", 1.0 * kScale308},
        {"9e400", std::numeric_limits<double>::infinity()},
        {"1e-400", 1.0 / kScale308},
    };
    for (const Case& c : cases) expectSame(FloatParser::stof(c.text), c.want, c.text);
    // The cap at 308 with the fixed order lands near, not on, the nearest double to 1e308.
    EXPECT_EQ(FloatParser::stof("1e400"), FloatParser::stof("1e308"));
    // The exact comparison matters: EXPECT_DOUBLE_EQ in the table lets values 4 representable
    // steps apart pass, and kScale308 is only about 3 steps from 1e308.
    EXPECT_EQ(FloatParser::stof("1e308"), kScale308);
    EXPECT_EQ(FloatParser::stof("1e-400"), 1.0 / kScale308);
    // Exponent digits wrap in 32 bits without harm.
    EXPECT_EQ(FloatParser::stof("1e99999999999999999999"),
              FloatParser::stof("1e99999999999999999999"));
}

TEST(FloatParser, StofLegacyReadsExponentWithoutLetter) {
    struct Case {
        const char* text;
        double want;
    };
    // A sign after the digits starts the exponent, so "2+4" is 2 * 10^4. With no digits behind it
    // the exponent is zero, and left-over text such as the x still rejects the whole input.
    const Case cases[] = {
        {"1.5-3", 1.5 / 1000.0},
        {"2+4", 2.0 * 10000.0},
        {"1.5e-3", 1.5 / 1000.0},
        {" 7 ", 7.0},
        {"1.5-", 1.5},
        {"1.5-3x", FloatParser::NaN},
        {"-", FloatParser::NaN},
    };
    for (const Case& c : cases) expectSame(FloatParser::stof_legacy(c.text), c.want, c.text);
}

TEST(FloatParser, AsciiToFloatReadsWhatFits) {
    struct Case {
        const char* text;
        double want;
    };
    const double nan = FloatParser::NOT_A_NUMBER;
    // Comma and dot both work as the decimal separator. Text that starts with a letter gives 0.0,
    // whereas an empty or blank text or a lone sign gives NaN.
    const Case cases[] = {
        {"-5", -5.0},          {"1,25", 1.25},   {"1.25", 1.25}, {"12abc", 12.0},
        {"abc", 0.0},          {"   ", nan},     {"-", nan},     {"", nan},
        {" +3.5e2xyz", 350.0}, {"2.5E-1", 0.25}, {"4.", 4.0},    {"1e400", kScale308},
    };
    for (const Case& c : cases) expectSame(FloatParser::asciiToFloat(c.text), c.want, c.text);
}

TEST(FloatParser, AsciiToFloatRange) {
    const char* text = "1234";
    // The end is exclusive: text + 2 covers "12", and text + 4, the terminator's own position,
    // covers all four digits.
    EXPECT_EQ(FloatParser::asciiToFloat(text, text + 2), 12.0);
    EXPECT_EQ(FloatParser::asciiToFloat(text, text + 4), 1234.0);
    // The end must lie within the text: not past its terminator, not before the start.
    EXPECT_TRUE(std::isnan(FloatParser::asciiToFloat(text, text + 5)));
    EXPECT_TRUE(std::isnan(FloatParser::asciiToFloat(text + 2, text)));
    EXPECT_TRUE(std::isnan(FloatParser::asciiToFloat(text, text)));
    // A range cut inside the fraction or the exponent.
    const char* number = "3.75e2";
    EXPECT_DOUBLE_EQ(FloatParser::asciiToFloat(number, number + 3), 3.7);
    // The range holds "3.75e", and an exponent without digits leaves the value as it is.
    EXPECT_DOUBLE_EQ(FloatParser::asciiToFloat(number, number + 5), 3.75);
    EXPECT_DOUBLE_EQ(FloatParser::asciiToFloat(number, number + 6), 375.0);
}

// With the trace on, a range far longer than the trace buffer is still read whole.
TEST(FloatParser, TraceOfLongRange) {
    // Ten thousand ones are about 1.1e9999, so the result overflows to infinity; the x only stops
    // the reading.
    std::string text(10000, '1');
    text += "x";
    // The switch is static and shared by all tests, so it is turned off again before the checks.
    FloatParser::DEBUG_PARSE = true;
    const double v = FloatParser::asciiToFloat(text.c_str());
    const double invalid = FloatParser::asciiToFloat(text.c_str(), text.c_str() + text.size() + 1);
    FloatParser::DEBUG_PARSE = false;
    EXPECT_TRUE(std::isinf(v));
    EXPECT_TRUE(std::isnan(invalid));
    EXPECT_EQ(FloatParser::asciiToFloat("2,5"), 2.5);
}

TEST(IntegerParser, Stoi) {
    struct Case {
        const char* text;
        int64_t want;
    };
    const int64_t nan = IntegerParser::NaN;
    // The wrapped row follows from 5 * 2^64 = 92233720368547758080, which leaves
    // 7766279631452241919.
    const Case cases[] = {
        {" \t-42 \t", -42},
        {"+7", 7},
        {"0", 0},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        // Wraps in 64 bits: 10^20 - 1 modulo 2^64.
        {"99999999999999999999", 7766279631452241919LL},
        {"4 2", nan},
        {"", nan},
        {"+", nan},
        {"-", nan},
        {"12a", nan},
        {"1.0", nan},
        {"--1", nan},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntegerParser::stoi(c.text), c.want) << "'" << c.text << "'";
}

VEK_TEST_CHILD(parserNullText) {
    const QByteArray which = QByteArray(argv[argc - 1]);
    if (which == "stof") FloatParser::stof(nullptr);
    if (which == "stoi") IntegerParser::stoi(nullptr);
    if (which == "pEnd") FloatParser::asciiToFloat("1", nullptr);
    // Reached only if the parser returned, and then the exit code 0 fails the parent's check for
    // 1.
    return 0;
}

struct NullCase {
    // Serves both as the child's last argument and as the test name's suffix, so it must be unique
    // and hold only letters, digits or underscores.
    const char* which;
    const char* text;
};

class ParserNullText : public ::testing::TestWithParam<NullCase> {};

TEST_P(ParserNullText, EndsTheProcess) {
    const vektest::ChildResult r = vektest::runChild("parserNullText", {GetParam().which});
    EXPECT_EQ(r.exitCode, 1) << r.all().toStdString();
    EXPECT_TRUE(r.all().contains(GetParam().text)) << r.all().toStdString();
    EXPECT_TRUE(r.all().contains("parsing/parser_inline")) << r.all().toStdString();
}

INSTANTIATE_TEST_SUITE_P(NumberParsers, ParserNullText,
                         ::testing::Values(NullCase{"stof", "c_str == NULL"},
                                           NullCase{"stoi", "c_str == NULL"},
                                           NullCase{"pEnd", "pEnd == NULL"}),
                         [](const ::testing::TestParamInfo<NullCase>& row) {
                             return std::string(row.param.which);
                         });
