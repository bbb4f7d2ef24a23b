// Log lines of the small helpers, seen through a capture appender.
#include "vek/LogLevel.h"

#include <gtest/gtest.h>

#include "LoggedTest.h"
#include "CaptureAppender.h"

#include "vek/ArrayTools.h"
#include "vek/MemSearch.h"
#include "vek/MemoryAllocator.h"
#include "vek/MersenneTwister.h"
#include "vek/MiscHelpers.h"
#include "vek/QtConversions.h"
#include "vek/Res.h"
#include "vek/XStringRef.h"
#include "vek/parsing/parser_inline.h"

#include <QDate>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdint>

namespace {

using Expected = vektest::ExpectedLine;

// Tests that check log lines.
class HelpersLogged : public vektest::LoggedTest {};

// The indentation of the line with exactly this text.
unsigned spaceOf(vektest::CaptureLogger& log, const QString& text) {
    // The text must match in full, closing blank included, and the first such line decides.
    for (const vektest::CapturedLine& line : log->lines())
        if (line.text == text) return line.space;
    // Stands for "not found"; it is far from the indentations expected below, so a line that never
    // came fails the comparison.
    return 9999;
}
}  // namespace

TEST_F(HelpersLogged, SearchAndRangeErrors) {
    // Each call breaks one rule, and its return value is ignored because the log is what counts
    // here. The calls must stay in the order of the expected list below, which is checked in
    // sequence.
    vek::memSearch("abc", 3, "a", 0, false);
    vek::memSearch("abc", 0, "a", 1, false);
    // The memory has 2 bytes and the searched text 3: a warning, where a length of zero is an
    // error.
    vek::memSearch("abc", 2, "abc", 3, false);
    QByteArray a = QByteArray::fromHex("0a0b0c0d");
    vek::ArrayTools::arRemove(a, 1, 0);
    // Position 4 is one past the last of the four bytes, whose indexes run from 0 to 3.
    vek::ArrayTools::arRemove(a, 4, 1);
    // The start is valid, but 2 + 3 = 5 reaches past the size of 4.
    vek::ArrayTools::arRemove(a, 2, 3);
    vek::ArrayTools::unFrameQByteArray(QByteArray());
    QByteArray framed = vek::ArrayTools::frameQByteArray_MD5(QByteArray("payload"));
    // Picks a value that differs from the present one, whatever that is, so the checksum can never
    // match by luck.
    framed[3] = framed[3] == 'x' ? 'y' : 'x';
    QByteArray out;
    vek::ArrayTools::unFrameQByteArray_MD5(framed, out);
    const QString hello = "hello";
    // 4 + 2 = 6 goes past the five characters of "hello".
    vek::XStringRef(hello, 4, 2);
    // Length 0 takes the rest of the string, so from position 1 there are 4 characters, and index
    // 9 is outside them.
    vek::XStringRef(hello, 1, 0).charAt(9);
    vektest::expectLinesInOrder(
        log,
        {
            {vek::LOG_ERROR, "vek::memSearch, lenSearch == 0"},
            {vek::LOG_ERROR, "vek::memSearch, memSize == 0"},
            {vek::LOG_WARN, "vek::memSearch, memSize < lenSearch"},
            {vek::LOG_ERROR, "ArrayTools::arRemove, len == 0"},
            {vek::LOG_ERROR, "ArrayTools::arRemove, posMemory:4, ar.size():4"},
            {vek::LOG_ERROR, "ArrayTools::arRemove, posMemory:2, ar.size():4"},
            {vek::LOG_WARN, "ArrayTools::unFrameQByteArray, arSrcFramed.size() == 0"},
            {vek::LOG_ERROR, "ArrayTools::unFrameQByteArray_MD5, CHECKSUM problems"},
            {vek::LOG_ERROR, "XStringRef::XStringRef, ((pos + len) > s.length(), 4+2 > 5"},
            {vek::LOG_ERROR, "XStringRef::charAt, pos+index >= size(), 1+9 >= 4, return QChar()"},
        });
}

TEST_F(HelpersLogged, ValueTextsAndFiles) {
    // Text without an "x" gives one warning for the whole; "axb" splits, and then each side gets a
    // warning of its own.
    vek::Res("800");
    vek::Res("axb");
    vek::qt::toString(QVariant(QDate(2024, 1, 2)));
    QTemporaryDir dir;
    // "f" is created as a plain file below, so a path under it cannot be opened for writing, even
    // by a user with all rights.
    const QString below = dir.filePath("f") + "/x";
    QFile f(dir.filePath("f"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    vek::writeByteArrayToFile("x", below);
    vek::MersenneTwister mt(false, 16);
    mt.randString(15);
    // No machine can provide this many bytes; the failure must come back as a null pointer and a
    // log line, not as an exception.
    EXPECT_EQ(vek::MemoryAllocator::getMemory(UINT64_MAX), nullptr);
    // The list follows the order of the calls above; "axb" accounts for two entries.
    vektest::expectLinesInOrder(
        log, {
                 {vek::LOG_WARN, "Res::Res, s: '800', so w=0,h=0"},
                 {vek::LOG_WARN, "Res::Res, w: 'a'"},
                 {vek::LOG_WARN, "Res::Res, h: 'b'"},
                 {vek::LOG_WARN, "::variantToString, type 'QDate' actually not supported !"},
                 {vek::LOG_WARN, "vek::writeByteArrayToFile, cannot write to '" + below + "'"},
                 {vek::LOG_WARN, "MersenneTwister::randString, len > MAX_RAND_STRING, cut to:16"},
                 {vek::LOG_ERROR, "MemoryAllocator::getMemory, sz:18446744073709551615 Problems"},
             });
}

TEST_F(HelpersLogged, DumpsAndParserTrace) {
    // The lowest bit is written first and a set bit is a star, so the byte 01 appears as
    // "*.......".
    vek::ArrayTools::show(QByteArray::fromHex("01"), vek::ArrayTools::BITS, 10, 10);
    // The leading 3 is the indentation, which spaceOf reads back at the end of the test.
    vek::ArrayTools::show(3, vek::LOG_DEBUG, QByteArray("AB"), vek::ArrayTools::HEX, 10, 10);
    // The byte 01 cannot be printed and appears as a dot among the characters: "AB.".
    vek::ArrayTools::showQByteArray(2, QByteArray::fromHex("414201"), 10, 10, true, true, false, 0,
                                    " ");
    vek::ArrayTools::show_array("AB", 2, 10, 10, vek::ArrayTools::CHARS, 0, " ");
    // A switch shared by the whole process. It has to be turned off again right after the call, or
    // parsing in later tests would fill their logs too.
    vek::FloatParser::DEBUG_PARSE = true;
    vek::FloatParser::asciiToFloat("-1.5e+2");
    vek::FloatParser::DEBUG_PARSE = false;
    vektest::expectLinesInOrder(
        log, {
                 {vek::LOG_TEST, "[1] = BIN{*.......} "},
                 {vek::LOG_DEBUG, "[2] = HEX{41 42} "},
                 {vek::LOG_TEST, "[3] = {AB.} HEX{41 42 01} "},
                 {vek::LOG_TEST, "[2] = {AB} "},
                 {vek::LOG_DEBUG, "FloatParser - DEBUG '-1.5e+2'"},
                 {vek::LOG_DEBUG, "FloatParser::asciiToFloat, value before '.' is:1.000000"},
                 {vek::LOG_DEBUG, "FloatParser::asciiToFloat, found '+'"},
                 {vek::LOG_DEBUG, "FloatParser::asciiToFloat, expon: 2"},
             });
    EXPECT_EQ(spaceOf(log, "[2] = HEX{41 42} "), 3u);
    EXPECT_EQ(spaceOf(log, "[3] = {AB.} HEX{41 42 01} "), 2u);
}
