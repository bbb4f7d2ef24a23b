// A file searched as a search thread takes it (read into a buffer, a window at a time) against
// the same file mapped and searched at once: the same marks, counts and flags for every scope,
// on seeded random text; and a file that shrinks while it is read.
#include "FindTestLog.h"
#include "TestFiles.h"
#include "vek/XContentFilter.h"
#include "vek/XLineReaderDA.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <random>
#include <tuple>
#include <vector>

using vek::XLineReaderDA;
using vek::find::XContentFilter;
using vek::find::XRamLayer;

namespace {

// Words of both scripts and cases, tabs, sentence ends, digits; lines end in LF or CRLF; some
// lines are long (longer than a small window or line maximum), some start with a byte order
// mark, some files start with one or hold a control byte (the binary guess).
QByteArray randomText(std::mt19937& rnd, int lines) {
    static const char* const words[] = {"mutex",
                                        "struct",
                                        "Struct",
                                        "STRUCT",
                                        "alpha",
                                        "beta",
                                        "queue",
                                        "Queue",
                                        "\t",
                                        "\xD0\xB2\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F",
                                        "\xD0\x92\xD0\xA0\xD0\x95\xD0\x9C\xD0\xAF",
                                        "\xD0\x92\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F",
                                        "end.",
                                        "stop!",
                                        "12345",
                                        "7",
                                        "x"};
    const auto below = [&rnd](unsigned n) { return static_cast<unsigned>(rnd() % n); };
    QByteArray out;
    if (below(5) == 0) out += "\xEF\xBB\xBF";
    if (below(8) == 0) out += "\x1B";
    for (int i = 0; i < lines; ++i) {
        if (below(30) == 0) out += "\xEF\xBB\xBF";
        const unsigned count = below(40) == 0 ? 300 + below(400) : below(12);
        for (unsigned w = 0; w < count; ++w) {
            if (w > 0) out += below(6) == 0 ? "\t" : " ";
            out += words[below(sizeof words / sizeof words[0])];
        }
        out += below(4) == 0 ? "\r\n" : "\n";
    }
    if (below(3) == 0) out += "mutex beta without a line end";
    return out;
}

struct Searched {
    std::vector<std::tuple<qint32, qint32, qint32>> marks;
    bool capped = false;
    bool binary = false;
    qint32 tooLong = 0;
    std::uint64_t entries = 0;
    std::uint64_t bytes = 0;

    bool operator==(const Searched& o) const {
        return marks == o.marks && capped == o.capped && binary == o.binary &&
               tooLong == o.tooLong && entries == o.entries && bytes == o.bytes;
    }
};

Searched of(const XRamLayer& layer, std::uint64_t entries, std::uint64_t bytes) {
    Searched s;
    for (const vek::find::XRam& m : layer.arMarkRam)
        s.marks.emplace_back(m.start, m.end, m.category);
    s.capped = layer.capped;
    s.binary = layer.binaryFile;
    s.tooLong = layer.tooLong;
    s.entries = entries;
    s.bytes = bytes;
    return s;
}

// The plain road: the file mapped, its entries counted, searched at once.
Searched mapped(const XContentFilter& f, const QString& path, std::uint64_t maxLine) {
    XLineReaderDA reader;
    std::uint64_t entries = 0;
    EXPECT_TRUE(reader.openFile(path, maxLine, false));
    EXPECT_TRUE(reader.countEntries(entries));
    return of(f.find(0, reader), entries, reader.getMemorySize());
}

}  // namespace

TEST(FileReadSearch, SameAsTheMappedFileInEveryScopeAndWindow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::mt19937 rnd(20261217);
    std::vector<QString> paths;
    for (int i = 0; i < 5; ++i) {
        const QString path = dir.filePath(QStringLiteral("f%1.txt").arg(i));
        vektest::writeFile(path, randomText(rnd, 40 + 150 * i));
        paths.push_back(path);
    }
    struct Expression {
        const char* text;
        bool regEx;
    };
    const Expression expressions[] = {
        {"mutex", false},
        {"struct{i}", false},
        {"\xD0\xB2\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F{i}", false},
        {"mutex & beta", false},
        {"alpha | ~queue", false},
        {"queue{w}", false},
        {"beta{3}", false},
        {"(mutex | struct) & ~alpha", false},
        {"\\d{3}", true},
        {"[Qq]ueue", true},
        {"\\tbeta", true},
        {"\xD0\xB2\xD1\x80\xD0\xB5.\xD1\x8F", true},
    };
    std::vector<char> buffer;
    for (const Expression& e : expressions)
        for (const auto scope :
             {XContentFilter::File, XContentFilter::Paragraph, XContentFilter::Sentence})
            for (const std::uint64_t maxLine : {std::uint64_t(64), std::uint64_t(65536)})
                for (const qint32 maxMarks : {XContentFilter::MAX_MARKS, 4})
                    for (const QString& path : paths) {
                        XContentFilter f;
                        ASSERT_TRUE(f.createSymbols(QString::fromUtf8(e.text), e.regEx));
                        f.scope = scope;
                        f.limits.maxMarks = maxMarks;
                        const Searched want = mapped(f, path, maxLine);
                        for (const qint64 window : {qint64(4096), qint64(5000), qint64(20000),
                                                    XContentFilter::READ_WINDOW_BYTES}) {
                            SCOPED_TRACE(testing::Message()
                                         << e.text << " scope " << scope << " line " << maxLine
                                         << " marks " << maxMarks << " window " << window << " "
                                         << path.toStdString());
                            f.limits.readWindowBytes = window;
                            // Each window read by this thread, or the next one read ahead on
                            // the pool.
                            for (const bool ahead : {false, true}) {
                                SCOPED_TRACE(ahead ? "read ahead" : "read in turn");
                                f.readAhead = ahead;
                                const XContentFilter::FileSearch got =
                                    f.find_file(path, maxLine, buffer, 0);
                                EXPECT_EQ(got.opened, XContentFilter::Opened::READ);
                                EXPECT_TRUE(of(got.layer, got.entries, got.bytes) == want);
                            }
                            // The bytes the screening read whole are searched as they are.
                            std::uint64_t whole = 0;
                            if (f.may_match_file(path, buffer, &whole) && whole > 0) {
                                const XContentFilter::FileSearch given =
                                    f.find_file(path, maxLine, buffer, whole);
                                EXPECT_TRUE(of(given.layer, given.entries, given.bytes) == want);
                            }
                        }
                    }
}

TEST(FileReadSearch, FileThatShrinksWhileReadGivesNoMarksAndSaysSo) {
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray content;
    for (int i = 0; i < 4000; ++i) content += "line with a word\n";
    const QString path = dir.filePath(QStringLiteral("shrinks.txt"));
    // Cut to nothing once open, or to half after the first of several windows.
    struct Case {
        qint64 window;
        std::uint64_t cutAfter;
        qint64 cutTo;
    };
    int runs = 0;
    for (const Case c :
         {Case{XContentFilter::READ_WINDOW_BYTES, 0, 0}, Case{4096, 4096, content.size() / 2}})
        for (const auto scope : {XContentFilter::File, XContentFilter::Paragraph})
            for (const bool ahead : {false, true}) {
                SCOPED_TRACE(testing::Message() << "window " << c.window << " scope " << scope
                                                << (ahead ? " read ahead" : ""));
                ++runs;
                vektest::writeFile(path, content);
                XContentFilter f;
                ASSERT_TRUE(f.createSymbols(QStringLiteral("word"), false));
                f.scope = scope;
                f.readAhead = ahead;
                f.limits.readWindowBytes = c.window;
                f.afterRead = [&](std::uint64_t read) {
                    if (read == c.cutAfter) {
                        ASSERT_TRUE(QFile::resize(path, c.cutTo));
                    }
                };
                std::vector<char> buffer;
                const XContentFilter::FileSearch got = f.find_file(path, 65536, buffer, 0);
                EXPECT_EQ(got.opened, XContentFilter::Opened::READ);
                EXPECT_EQ(got.layer.size(), 0);
                EXPECT_EQ(got.bytes, static_cast<std::uint64_t>(content.size()));
            }
    const QList<vektest::CapturedLine> lines = findtest::loggedLines(log);
    EXPECT_EQ(findtest::countLines(
                  lines, vek::LOG_ERROR,
                  QStringLiteral("XContentFilter::find_file, <<<%1>>> shrank while it was read")
                      .arg(path)),
              runs);
}

// A search stopped part-way through a file read in windows gives nothing of it: no marks and
// no line left out, though a window before the stop held hits and a line the engine gave up
// on. Unstopped, the same file gives both.
TEST(FileReadSearch, StoppedPartWayGivesNoMarksAndNoLineLeftOut) {
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("stopped.txt"));
    vektest::writeFile(path,
                       "x1\nx" + QByteArray(40, 'a') + "\n" + QByteArray("x\n").repeated(20000));
    for (const bool ahead : {false, true})
        for (const bool stop : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << (ahead ? "read ahead" : "read in turn") << (stop ? ", stopped" : ""));
            XContentFilter f;
            ASSERT_TRUE(f.createSymbols(QStringLiteral("(a+)+b|x"), true));
            f.scope = XContentFilter::Paragraph;
            f.readAhead = ahead;
            f.limits.readWindowBytes = 4096;
            std::atomic<bool> cancel{false};
            // The second window is read once the first was searched.
            f.afterRead = [&](std::uint64_t read) {
                if (stop && read > 4096) cancel = true;
            };
            std::vector<char> buffer;
            const XContentFilter::FileSearch got = f.find_file(path, 65536, buffer, 0, &cancel);
            EXPECT_EQ(got.opened, XContentFilter::Opened::READ);
            EXPECT_EQ(got.layer.size(), stop ? 0 : 20002);
            EXPECT_EQ(got.layer.tooLong, stop ? 0 : 1);
        }
}
