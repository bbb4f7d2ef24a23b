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

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

using Expected = vektest::ExpectedLine;

// Tests that check log lines.
class MemoryRecordLogged : public vektest::LoggedTest {};

void expectLines(vektest::CaptureLogger& log, const QList<Expected>& expected) {
    vektest::expectLinesInOrder(log, expected, true);
}

constexpr unsigned ERROR_BIT = 0x4, WARN_BIT = 0x8, INFO_BIT = 0x10, DEBUG_BIT = 0x20,
                   TEST_BIT = 0x40;

}  // namespace

TEST_F(MemoryRecordLogged, MemoryBlocks) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const QString empty = dir.filePath(QStringLiteral("empty"));
    vektest::writeFile(empty, QByteArray());

    vek::XMem none;
    none.createByteArray();
    none.charAt(0);
    vek::XMem abc(QByteArray("abc"));
    abc.charAt(5);
    abc.stringLen();
    abc.show(3);
    vek::XMem(QByteArray(5, '\1')).get_string_array();
    QByteArray damaged(8, '\0');
    qToLittleEndian<qint64>(1000, damaged.data());
    vek::XMem(damaged + "abc").get_string_array();
    vek::XMem text;
    text.setString(static_cast<const char*>(nullptr));
    vek::XMem load;
    load.loadFromFile(missing, 0);
    load.loadMem(empty);
    abc.saveToFile(dir.filePath(QStringLiteral("x")), 4);
    vek::XByteArray four(QByteArray("abcd"));
    four.setMem("123456", 6);

    expectLines(
        log,
        {
            {ERROR_BIT, "XMem::createByteArray, mem() == nullptr"},
            {ERROR_BIT, "AbstractMemory::charAt, mem() == nullptr"},
            {ERROR_BIT,
             "AbstractMemory::charAt, rnage problem, valid range 0-3, position to read:5"},
            {WARN_BIT,
             "XMem::stringLen - len is string len is bigger than capacity, return 0 now. 4 > 3"},
            {DEBUG_BIT, "[3] = HEX{61 62 63} ", 3},
            {ERROR_BIT, "XMem::get_string_array, byteArray.size() < sizeof (long long)"},
            {ERROR_BIT,
             "XMem::get_string_array, damaged block: string 0 of 1000 has no length at byte 8 of 11"},
            {TEST_BIT, "XMem::setString, pString == null"},
            {INFO_BIT, "XMem::loadFromFile, # s:'" + missing + "', szPart:0"},
            {ERROR_BIT, "XMem::loadFromFile, cannot open file '" + missing + "' for reading"},
            {ERROR_BIT, "XMem::loadFromFile, cannot open file '" + empty +
                            "' for reading, file is empty - 0 bytes"},
            {ERROR_BIT, "XMem::saveToFile, '" + dir.filePath(QStringLiteral("x")) +
                            "', 4 bytes wanted but the block holds 3"},
            {ERROR_BIT, "AbstractMemory::set_mem_file, sz > length(), 6 > 4"},
        });
}

TEST_F(MemoryRecordLogged, ByteArrays) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const QString five = dir.filePath(QStringLiteral("five"));
    vektest::writeFile(five, "12345");

    vek::XByteArray packed = vek::XByteArray::compress(vek::XByteArray(QByteArray("data")));
    packed.mem()[3] ^= 1;
    vek::XByteArray::unCompress(packed);
    vek::XByteArray a;
    a.loadFromFile(missing, 0);
    vek::XByteArray(QByteArray("abc")).saveToFile(dir.filePath(QStringLiteral("out")), 0);
    vek::FileReader::readXByteArrayFromFile(five, 4);

    expectLines(log, {
                         {ERROR_BIT, "XByteArray::unCompress, CHECKSUM-ERROR, return empty array!"},
                         {DEBUG_BIT, "XMem::loadFromFile, file '" + missing + "' does not exist"},
                         {DEBUG_BIT, "XByteArray::saveToFile,  '" +
                                         dir.filePath(QStringLiteral("out")) + "'  - bytes:3"},
                         {DEBUG_BIT, "FileReader::readXByteArrayFromFile, '" + five +
                                         " ' problems, lenReal:5, MAX_LEN:4"},
                     });
}

TEST_F(MemoryRecordLogged, Records) {
    vek::XRecord r;
    r.setString(QString(), QStringLiteral("x"));
    r.setString(QStringLiteral("v"), QStringLiteral("1,2"));
    float values[3];
    r.getArrayFloat(QStringLiteral("v"), values, 3);
    r.setString(QStringLiteral("v"), QStringLiteral("1,2,3,4"));
    r.getArrayFloat(QStringLiteral("v"), values, 3);
    r.setArrayFloat(QStringLiteral("v"), nullptr, 2);
    r.setString(QStringLiteral("e"), QStringLiteral("red"));
    r.getStringEnum(QStringLiteral("e"), vek::StringEnum());
    vek::XRecord p;
    vek::parseAttributesClassic(QStringLiteral("a=\"1\"\"2\""), p);
    vek::parseAttributesClassic(QStringLiteral("a=\"1\" \"2\""), p);
    r.reset();
    vek::XRecord shown;
    shown.setString(QStringLiteral("a"), QStringLiteral("1"));
    shown.setBase64String(QStringLiteral("text64"), QStringLiteral("decoded \u00e4"));
    shown.showContents(2, TEST_BIT, vek::AbstractXRecord::kvAsString);

    expectLines(
        log,
        {
            {WARN_BIT, "XRecord::setString, key == ''"},
            {WARN_BIT,
             "XRecord::getArrayFloat, too less tokens, expected 3 but we have 2, fill up with '0' "},
            {WARN_BIT,
             "XRecord::getArrayFloat, too many tokens, expected 3 but we have 4, truncate...."},
            {ERROR_BIT, "XRecord::setArrayFloat, ar == nullptr"},
            {WARN_BIT, "XRecord::getStringEnum, key:e, value:'red' ?"},
            {WARN_BIT, "vek::parseAttributesClassic, '\"' expected,1"},
            {WARN_BIT, "vek::parseAttributesClassic, key, toks_Sub.size() == 0"},
            {DEBUG_BIT, "XRecord::reset"},
            {TEST_BIT, "XRecord, 2 attributes", 2},
            {TEST_BIT, "a: '1'", 6},
            {TEST_BIT, QStringLiteral("text64: 'decoded \u00e4'"), 6},
        });
}

TEST_F(MemoryRecordLogged, EnumerationsAndMimeTypes) {
    vek::StringEnum e(QStringLiteral("0, red, green"));
    e.setIndex(-1);
    e.show(1);
    vek::XMimeType::fromFile(QString());
    vek::XMimeType::fromFile(QStringLiteral("README"));
    vek::XMimeType::fromString(QString());
    vek::XMimeType::fromString(QStringLiteral("/"));
    vek::XMimeType().show(0);
    vek::XMimeType::fromString(QStringLiteral("text")).show(0);
    vek::XMimeType::fromString(QStringLiteral("text/html; charset=utf-8")).show(2);

    expectLines(log, {
                         {WARN_BIT, "StringEnum::setIndex, index:-1"},
                         {DEBUG_BIT, "StringEnum, size:2, index:0", 1},
                         {DEBUG_BIT, "'red'", 5},
                         {DEBUG_BIT, "'green'", 5},
                         {WARN_BIT, "XMimeType::fromFile, strFile == ''"},
                         {DEBUG_BIT, "XMimeType::fromFile, strFile does not contain '.'"},
                         {ERROR_BIT, "XMimeType::fromString, strMime.length == 0"},
                         {TEST_BIT, "XMimeType::fromString - no token ?"},
                         {DEBUG_BIT, "XMimeType - empty !"},
                         {DEBUG_BIT, "XMimeType, type only:  'text'"},
                         {DEBUG_BIT, "text/html", 2},
                         {DEBUG_BIT, "charset = 'utf-8'", 6},
                     });
}
