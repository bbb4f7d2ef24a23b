// Log lines of the mapper, the memory file, the text-file test, the line readers and the line
// index, seen through a capture appender.
#include "LoggedTest.h"
#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "vek/IsTextFile.h"
#include "vek/XByteArray.h"
#include "vek/XFileMapper.h"
#include "vek/XLineInfo.h"
#include "vek/XLineReader.h"
#include "vek/XLineReaderDA.h"
#include "vek/XMem.h"
#include "vek/XMemFile.h"
#include "vek/XUTF8_Detector.h"
#include "TestFiles.h"

#include "vek/LogLevel.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using vektest::makeFifo;
using vektest::writeFile;

namespace {

using Expected = vektest::ExpectedLine;

// Tests that check log lines.
class LineIndexLogged : public vektest::LoggedTest {};

}  // namespace

TEST_F(LineIndexLogged, TruncatedFileNamesTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shrinks.txt"));
    // At 29 bytes a line, 2 MiB take many thousands of lines and span many memory pages, so the
    // last line lies far from the start of the mapping.
    QByteArray bytes;
    while (bytes.size() < (2 << 20)) bytes += "some words on a line of text\n";
    writeFile(path, bytes);

    vek::XLineReaderDA reader;
    ASSERT_TRUE(reader.openFile(path, 65536, true));
    // Two readers map the same file so that the loss of its bytes can be met in two ways: one
    // fetches a line from a finished index, the other builds its index again.
    vek::XLineReaderDA reloading;
    ASSERT_TRUE(reloading.openFile(path, 65536, true));
    // The index is taken while the file is still whole; after the loss the reader drops its
    // entries.
    const auto last = static_cast<unsigned int>(reader.countLines() - 1);
    // The mappings outlive the bytes behind them. On Linux, touching a mapped page beyond the new
    // end of the file raises SIGBUS, so the readers have to turn this into an empty line and a
    // logged error.
    ASSERT_TRUE(QFile::resize(path, 0));
    EXPECT_TRUE(reader.lineAt(last).isEmpty());
    // The first call still has a mapping and fails while it reads; the second finds none and is
    // refused at once. That is why the two calls log different errors.
    reloading.re_load(65536);
    reloading.re_load(65536);  // unmapped now
    vektest::expectLinesInOrder(
        log, {
                 {vek::LOG_ERROR, "XLineReaderDA::lineAt, <<<" + path +
                                      ">>> cannot be read any more (file shrunk?), index dropped"},
                 {vek::LOG_ERROR, "XLineReaderDA::createLineInfos, <<<" + path +
                                      ">>> cannot be read any more (file shrunk?), index dropped"},
                 {vek::LOG_ERROR, "XLineReaderDA::re_load, !fileMapper.isMapped()"},
             });
}

TEST_F(LineIndexLogged, IndexRefusalsAndRanges) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    // These 8 bytes give two entries, so the valid indexes are 0 and 1. Index 2 is the first one
    // refused.
    writeFile(path, "one\ntwo\n");
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // A pipe has no fixed contents to map, and opening one for reading would normally wait for a
    // writer. The mapper must recognise it as no regular file.
    ASSERT_TRUE(makeFifo(fifo));

    vek::XLineReaderDA reader;
    ASSERT_TRUE(reader.openFile(path, 65536, true));
    // The reader still holds the mapping of the first call, so a second open is refused even for
    // the same path.
    reader.openFile(path, 65536, true);
    reader.lineAt(2u);
    vek::XLineInfo outside;
    // The start at 6 lies inside the 8 bytes, but five bytes from there end at 6 + 5 - 1 = 10. The
    // entry is therefore refused for its end, and 10 is the position in the message.
    outside.posMemory = 6;
    outside.setLengths(5, 0);
    reader.lineAt(outside);
    reader.cStringAt(outside);
    reader.file_to_screen(7);
    vek::XLineReaderDA pipe;
    // The failure is logged twice, first by the mapper with the reason and then by the reader that
    // called it.
    pipe.openFile(fifo, 65536, true);
    vek::XLineReaderDA small;
    // The maximum line length must be at least 2; the file itself is fine, so the length alone
    // causes this refusal.
    small.openFile(path, 1, true);
    vektest::expectLinesInOrder(
        log,
        {
            {vek::LOG_ERROR, "XLineReaderDA::openFile, <<<" + path + ">>> already mapped"},
            {vek::LOG_ERROR, "XLineReaderDA::lineAt, index:2, allowed range:0-2"},
            {vek::LOG_ERROR,
             "XLineReaderDA::lineAt,B, !lineReader.isValidPos(li.posMemory), pos:10, get_max pos:8"},
            {vek::LOG_ERROR, "li:{ [0] 6/11 => LEN:5,(5), WRAPPED-LINE, LF:false }"},
            {vek::LOG_ERROR,
             "XLineReaderDA::cStringAt,C, !lineReader.isValidPos(li.posMemory), pos:10, get_max pos:8"},
            {vek::LOG_ERROR,
             "XLineReaderDA::file_to_screen, range problem, index >= arLines.size(), 7 >=2"},
            {vek::LOG_ERROR, "XFileMapper::mapReadOnly, <<<" + fifo + ">>> is not a regular file"},
            {vek::LOG_ERROR, "XLineReaderDA::open, problems mapping file <" + fifo + "> !"},
            {vek::LOG_ERROR,
             "XLineReaderDA::openFile, maxLineLength below 2, sz == 1, <<<" + path + ">>>"},
        });
}

TEST_F(LineIndexLogged, ReaderDetectorAndHelpers) {
    // A reader built without memory has nothing to read, so each of the three calls must log an
    // error and not follow the null pointer.
    vek::XLineReader empty;
    empty.seekHome();
    empty.detect_UTF8(4);
    empty.midString(0, 4);
    vek::XMem mem(4, 0x41);
    vek::XLineReader reader(mem, 16);
    reader.setMaxLineLength(1);
    // The arguments are a start and an end, not a start and a length: an end of 1 does not lie
    // behind a start of 3.
    reader.midString(3, 1);
    // The constructor hands its limit on to setMemory, which is why the expected message names
    // that method.
    vek::XLineReader small(mem, 0);
    // The zero byte at index 3 ends the text for the detector: of the 6 bytes announced it
    // examines 3 and logs the cut at debug level.
    const char bytes[] = {'a', 'b', 'c', '\0', 'd', 'e'};
    vek::XUTF8_Detector().analyze(bytes, 6);
    vek::XUTF8_Detector().analyze("", 0);
    // This string has two characters but three UTF-8 bytes, as the accented letter takes two.
    // Position 2 is thus already past the end, 1 + 2 reaches beyond the 2 characters, and a count
    // of 4 exceeds the 3 bytes. The last case gives a warning, the others errors.
    const QString s = QString::fromUtf8("a\xC3\xA9");
    vek::XLineInfo::get_UTF8_Bytes_CountFromString(s, 2, 1);
    vek::XLineInfo::get_UTF8_Bytes_CountFromString(s, 1, 2);
    vek::XLineInfo::get_UTF8_Chars_CountFromBytes(s, 4);
    vektest::expectLinesInOrder(
        log,
        {
            {vek::LOG_ERROR, "XLineReader::seekHome, memory == nullptr"},
            {vek::LOG_ERROR, "XLineReader::detect_UTF8, memory == nullptr"},
            {vek::LOG_ERROR, "XLineReader::midString, memory == nullptr"},
            {vek::LOG_ERROR, "XLineReader::setMaxLineLength, sz == 1"},
            {vek::LOG_ERROR, "XLineReader::midString, posEnd <= posStart, 1 <= 3"},
            {vek::LOG_ERROR, "XLineReader::setMemory, maxLineLength below 2, sz == 0"},
            {vek::LOG_DEBUG, "UTF8_Detector::analyze, len > lenTmp, 6 > 3, set len to 3"},
            {vek::LOG_DEBUG, "UTF8_Detector::analyze, empty string"},
            {vek::LOG_ERROR,
             "XLineInfo::get_UTF8_Bytes_CountFromString, pos >= s.length(), 2 >= 2"},
            {vek::LOG_ERROR,
             "XLineInfo::get_UTF8_Bytes_CountFromString, (pos+len) >= s.length(), (1+2) >= 2"},
            {vek::LOG_WARN,
             "XLineInfo::get_UTF8_Chars_CountFromBytes, countBytes >= (uint)ar.length(), 4 >= 3"},
        });
}

TEST_F(LineIndexLogged, MapperMemoryFileAndTextTest) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("m.txt"));
    writeFile(path, "x");
    const QString empty = dir.filePath(QStringLiteral("empty.txt"));
    writeFile(empty, "");
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));

    // Constructing the mapper does not map the file, so the three calls before mapReadOnly find no
    // bytes and each log an error.
    vek::XFileMapper mapper(path);
    mapper.mem();
    mapper.lastChar();
    mapper.createByteArray();
    ASSERT_TRUE(mapper.mapReadOnly());
    mapper.mapReadOnly();
    mapper.unMap();
    mapper.mem();
    mapper.mapReadOnly();
    // The static function and the method below fail on the same missing file but word their errors
    // differently, so both are tried.
    vek::XMemFile::fromFile(missing);
    vek::XMemFile file;
    file.loadFromFile(missing, 0);
    // A missing path, a directory and an empty file are ordinary answers for this test and are
    // logged at debug level, not as errors.
    vek::is_text_file(missing);
    vek::is_text_file(dir.path());
    vek::is_text_file(empty);
    // The message for the directory shows its absolute path, so the expected text derives it
    // through QFileInfo as well.
    vektest::expectLinesInOrder(
        log,
        {
            {vek::LOG_ERROR, "XFileMapper::mem, forgot to call 'mapReadOnly' ?"},
            {vek::LOG_ERROR, "XFileMapper::lastChar, pMap == nullptr"},
            {vek::LOG_ERROR, "XFileMapper::createByteArray, NOT mapped - call"},
            {vek::LOG_ERROR, "XFileMapper::mapReadOnly, already open, not mapped yet !"},
            {vek::LOG_ERROR, "XFileMapper::mapReadyOnly, was NOT mapped !"},
            {vek::LOG_ERROR, "XFileMapper::mapReadOnly, already mapped !"},
            {vek::LOG_ERROR,
             "XMemFile::load, cannot load <<<" + missing + ">>>, return empty QString"},
            {vek::LOG_ERROR,
             "XFileMem::loadFromFile, cannot open file '" + missing + "' for reading"},
            {vek::LOG_DEBUG, "file_tools::is_text_file, <<<" + missing + ">>> does not exist"},
            {vek::LOG_DEBUG, "file_tools::is_text_file, <<<" +
                                 QFileInfo(dir.path()).absoluteFilePath() + ">>> ist not a file"},
            {vek::LOG_DEBUG, "file_tools::is_text_file, <<<" + empty + ">>> file length == 0"},
        });
}
