// Log lines of the memory blocks, byte arrays, attribute records, enumerations and MIME types,
// seen through a capture appender.
#include "LoggedTest.h"
#include "TestFiles.h"
#include "CaptureAppender.h"
#include "vek/FileReader.h"
#include "vek/StringEnum.h"
#include "vek/XByteArray.h"
#include "vek/XMem.h"
#include "vek/XMimeType.h"
#include "vek/XRecord.h"

#include "vek/LogLevel.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

using Expected = vektest::ExpectedLine;

// Tests that check log lines.
class MemoryRecordLogged : public vektest::LoggedTest {};

// Every line the logger wrote must be expected.
void expectAllLines(vektest::CaptureLogger& log, const QList<Expected>& expected) {
    // The last argument makes the list complete: a log line that is missing from it fails the
    // test, so it must grow with each new message the calls produce.
    vektest::expectLinesInOrder(log, expected, true);
}

}  // namespace

// Each call below is chosen for the line it logs, and the expected list follows the order of the
// calls. Adding, moving or removing a call therefore means changing the list at the same place.
TEST_F(MemoryRecordLogged, MemoryBlocks) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const QString empty = dir.filePath(QStringLiteral("empty"));
    vektest::writeFile(empty, QByteArray());

    // This object has no block at all, so both calls log an error about a null mem() and go no
    // further.
    vek::XMem none;
    none.createByteArray();
    none.charAt(0);
    vek::XMem abc(QByteArray("abc"));
    // Index 5 lies outside the block of 3 bytes. The message prints the range as 0-3, so the upper
    // number is the block length.
    abc.charAt(5);
    // The length found is 4 while the block holds 3 bytes, so the call warns and gives 0 instead
    // of a length beyond the block.
    abc.stringLen();
    // The argument is the indent, which comes back as the third value of the expected line. The
    // text gives the size and then the bytes in hex: 61 62 63 is abc.
    abc.show(3);
    // Five bytes cannot hold the 8-byte count that must open a string array, so the size check
    // ends the call first.
    vek::XMem(QByteArray(5, '\1')).get_string_array();
    // The block starts with a little-endian count of 1000 strings, followed by only three more
    // bytes. That makes 11 bytes in all: the count ends at byte 8, and the length of string 0
    // would need more than the 3 bytes left.
    QByteArray damaged(8, '\0');
    qToLittleEndian<qint64>(1000, damaged.data());
    vek::XMem(damaged + "abc").get_string_array();
    vek::XMem text;
    // The cast selects the overload for C strings, since a bare nullptr would not say which one is
    // meant.
    text.setString(static_cast<const char*>(nullptr));
    vek::XMem load;
    // A missing file gives two lines: first the arguments of the call, then the failure to open.
    load.loadFromFile(missing, 0);
    // The file exists but has 0 bytes, which is reported as an error too. The line carries the
    // name loadFromFile although loadMem was called, and no line with the arguments comes before
    // it.
    load.loadMem(empty);
    // Asking for 4 bytes from a block of 3 is refused with an error that gives both numbers.
    abc.saveToFile(dir.filePath(QStringLiteral("x")), 4);
    vek::XByteArray four(QByteArray("abcd"));
    // Six bytes do not fit the existing 4, and the error names set_mem_file, not the setMem called
    // here.
    four.setMem("123456", 6);

    expectAllLines(
        log,
        {
            {vek::LOG_ERROR, "XMem::createByteArray, mem() == nullptr"},
            {vek::LOG_ERROR, "AbstractMemory::charAt, mem() == nullptr"},
            {vek::LOG_ERROR,
             "AbstractMemory::charAt, rnage problem, valid range 0-3, position to read:5"},
            {vek::LOG_WARN,
             "XMem::stringLen - len is string len is bigger than capacity, return 0 now. 4 > 3"},
            {vek::LOG_DEBUG, "[3] = HEX{61 62 63} ", 3},
            {vek::LOG_ERROR, "XMem::get_string_array, byteArray.size() < sizeof (long long)"},
            {vek::LOG_ERROR,
             "XMem::get_string_array, damaged block: string 0 of 1000 has no length at byte 8 of 11"},
            {vek::LOG_TEST, "XMem::setString, pString == null"},
            {vek::LOG_INFO, "XMem::loadFromFile, # s:'" + missing + "', szPart:0"},
            {vek::LOG_ERROR, "XMem::loadFromFile, cannot open file '" + missing + "' for reading"},
            {vek::LOG_ERROR, "XMem::loadFromFile, cannot open file '" + empty +
                                 "' for reading, file is empty - 0 bytes"},
            {vek::LOG_ERROR, "XMem::saveToFile, '" + dir.filePath(QStringLiteral("x")) +
                                 "', 4 bytes wanted but the block holds 3"},
            {vek::LOG_ERROR, "AbstractMemory::set_mem_file, sz > length(), 6 > 4"},
        });
}

TEST_F(MemoryRecordLogged, ByteArrays) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const QString five = dir.filePath(QStringLiteral("five"));
    vektest::writeFile(five, "12345");

    vek::XByteArray packed = vek::XByteArray::compress(vek::XByteArray(QByteArray("data")));
    // Flipping the lowest bit changes this byte whatever its value, so the checksum can no longer
    // match and unCompress returns an empty array.
    packed.mem()[3] ^= 1;
    vek::XByteArray::unCompress(packed);
    vek::XByteArray a;
    // Through XByteArray a missing file is only a debug line, while XMem logs an error for the
    // same case. The prefix is still XMem::loadFromFile.
    a.loadFromFile(missing, 0);
    // A size of 0 stands for the whole block here: the line reports 3 bytes written.
    vek::XByteArray(QByteArray("abc")).saveToFile(dir.filePath(QStringLiteral("out")), 0);
    // The file has 5 bytes and the limit is 4, so the line reports both the real length and the
    // limit.
    vek::FileReader::readXByteArrayFromFile(five, 4);

    expectAllLines(
        log, {
                 {vek::LOG_ERROR, "XByteArray::unCompress, CHECKSUM-ERROR, return empty array!"},
                 {vek::LOG_DEBUG, "XMem::loadFromFile, file '" + missing + "' does not exist"},
                 {vek::LOG_DEBUG, "XByteArray::saveToFile,  '" +
                                      dir.filePath(QStringLiteral("out")) + "'  - bytes:3"},
                 {vek::LOG_DEBUG, "FileReader::readXByteArrayFromFile, '" + five +
                                      " ' problems, lenReal:5, MAX_LEN:4"},
             });
}

TEST_F(MemoryRecordLogged, Records) {
    vek::XRecord r;
    r.setString(QString(), QStringLiteral("x"));
    r.setString(QStringLiteral("v"), QStringLiteral("1,2"));
    float values[3];
    // Two tokens for three floats: the missing third is filled with 0 after a warning. With the
    // four tokens set next, the fourth is cut off, so a wrong count is a warning and not an error.
    r.getArrayFloat(QStringLiteral("v"), values, 3);
    r.setString(QStringLiteral("v"), QStringLiteral("1,2,3,4"));
    r.getArrayFloat(QStringLiteral("v"), values, 3);
    r.setArrayFloat(QStringLiteral("v"), nullptr, 2);
    r.setString(QStringLiteral("e"), QStringLiteral("red"));
    // The enumeration is empty, so the stored value red cannot be found in it, and the warning
    // names both key and value.
    r.getStringEnum(QStringLiteral("e"), vek::StringEnum());
    vek::XRecord p;
    // The two inputs differ only in the space between the first value and the next opening quote.
    // Neither has a key for the second value.
    vek::parseAttributesClassic(QStringLiteral("a=\"1\"\"2\""), p);
    vek::parseAttributesClassic(QStringLiteral("a=\"1\" \"2\""), p);
    r.reset();
    // A fresh record, because r has just been reset and p holds what the broken inputs left. The
    // header must count exactly these two attributes.
    vek::XRecord shown;
    shown.setString(QStringLiteral("a"), QStringLiteral("1"));
    shown.setBase64String(QStringLiteral("text64"), QStringLiteral("decoded \u00e4"));
    // The value set as Base64 is listed as readable text. The header has the given indent of 2,
    // and the attributes stand four deeper at 6.
    shown.showContents(2, vek::LOG_TEST, vek::AbstractXRecord::kvAsString);

    expectAllLines(
        log,
        {
            {vek::LOG_WARN, "XRecord::setString, key == ''"},
            {vek::LOG_WARN,
             "XRecord::getArrayFloat, too less tokens, expected 3 but we have 2, fill up with '0' "},
            {vek::LOG_WARN,
             "XRecord::getArrayFloat, too many tokens, expected 3 but we have 4, truncate...."},
            {vek::LOG_ERROR, "XRecord::setArrayFloat, ar == nullptr"},
            {vek::LOG_WARN, "XRecord::getStringEnum, key:e, value:'red' ?"},
            {vek::LOG_WARN, "vek::parseAttributesClassic, '\"' expected,1"},
            {vek::LOG_WARN, "vek::parseAttributesClassic, key, toks_Sub.size() == 0"},
            {vek::LOG_DEBUG, "XRecord::reset"},
            {vek::LOG_TEST, "XRecord, 2 attributes", 2},
            {vek::LOG_TEST, "a: '1'", 6},
            {vek::LOG_TEST, QStringLiteral("text64: 'decoded \u00e4'"), 6},
        });
}

TEST_F(MemoryRecordLogged, EnumerationsAndMimeTypes) {
    // The leading 0 is the current index and not an entry, so the size is 2. The blanks after the
    // commas are not part of the names.
    vek::StringEnum e(QStringLiteral("0, red, green"));
    // An index below zero is refused with a warning; the listing that follows still shows index 0.
    e.setIndex(-1);
    e.show(1);
    vek::XMimeType::fromFile(QString());
    vek::XMimeType::fromFile(QStringLiteral("README"));
    vek::XMimeType::fromString(QString());
    // A lone slash leaves no piece once empty ones are dropped, which is reported apart from the
    // empty string before it.
    vek::XMimeType::fromString(QStringLiteral("/"));
    // The three show calls cover the three forms of the listing: empty, type only, and type with
    // subtype followed by its parameters four deeper.
    vek::XMimeType().show(0);
    vek::XMimeType::fromString(QStringLiteral("text")).show(0);
    vek::XMimeType::fromString(QStringLiteral("text/html; charset=utf-8")).show(2);

    expectAllLines(log, {
                            {vek::LOG_WARN, "StringEnum::setIndex, index:-1"},
                            {vek::LOG_DEBUG, "StringEnum, size:2, index:0", 1},
                            {vek::LOG_DEBUG, "'red'", 5},
                            {vek::LOG_DEBUG, "'green'", 5},
                            {vek::LOG_WARN, "XMimeType::fromFile, strFile == ''"},
                            {vek::LOG_DEBUG, "XMimeType::fromFile, strFile does not contain '.'"},
                            {vek::LOG_ERROR, "XMimeType::fromString, strMime.length == 0"},
                            {vek::LOG_TEST, "XMimeType::fromString - no token ?"},
                            {vek::LOG_DEBUG, "XMimeType - empty !"},
                            {vek::LOG_DEBUG, "XMimeType, type only:  'text'"},
                            {vek::LOG_DEBUG, "text/html", 2},
                            {vek::LOG_DEBUG, "charset = 'utf-8'", 6},
                        });
}
