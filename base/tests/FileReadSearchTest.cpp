// A file searched as a search thread takes it (read into a buffer, a window at a time) against
// the same file mapped and searched at once: the same marks, counts, flags and log lines for
// every scope, on seeded random text, also where a window ends at the mark limit or just before
// a line the engine gives up on; and a file that shrinks while it is read.
#include "FindTestLog.h"
#include "TestFiles.h"
#include "vek/XContentFilter.h"
#include "vek/XLineReaderDA.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using vek::XLineReaderDA;
using vek::find::XContentFilter;
using vek::find::XRamLayer;

namespace {

const char* const kWords[] = {"mutex",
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

// A line of that many words (without its line end), blanks or tabs between them.
QByteArray randomLine(std::mt19937& rnd, unsigned count) {
    QByteArray out;
    for (unsigned w = 0; w < count; ++w) {
        if (w > 0) out += rnd() % 6 == 0 ? "\t" : " ";
        out += kWords[rnd() % (sizeof kWords / sizeof kWords[0])];
    }
    return out;
}

// Words of both scripts and cases, tabs, sentence ends, digits; lines end in LF or CRLF; some
// lines are long (longer than a small window or line maximum), some start with a byte order
// mark, some files start with one or hold a control byte (the binary guess).
QByteArray randomText(std::mt19937& rnd, int lines) {
    const auto below = [&rnd](unsigned n) { return static_cast<unsigned>(rnd() % n); };
    QByteArray out;
    if (below(5) == 0) out += "\xEF\xBB\xBF";
    if (below(8) == 0) out += "\x1B";
    for (int i = 0; i < lines; ++i) {
        if (below(30) == 0) out += "\xEF\xBB\xBF";
        out += randomLine(rnd, below(40) == 0 ? 300 + below(400) : below(12));
        out += below(4) == 0 ? "\r\n" : "\n";
    }
    if (below(3) == 0) out += "mutex beta without a line end";
    return out;
}

// A text whose windows of the given size end where it chooses: each window holds short random
// lines and then the first bytes of a line too long for the rest of it, with which the next
// window starts; the one that starts the third window is one (a+)+b gives up on before any
// match (its x is never reached), the others start with a word found nowhere else. The offsets
// where windows end go to ends. With tooLong the text ends in a line longer than a window.
QByteArray windowedText(std::mt19937& rnd, std::uint64_t window, int windows, bool tooLong,
                        std::vector<std::uint64_t>& ends) {
    QByteArray out;
    ends.clear();
    std::uint64_t start = 0;  // of the window being filled
    for (int k = 0; k < windows; ++k) {
        const std::uint64_t fill = start + window - 60 - rnd() % 200;
        for (;;) {
            const QByteArray line =
                randomLine(rnd, 1 + rnd() % 12) + (rnd() % 4 == 0 ? "\r\n" : "\n");
            if (static_cast<std::uint64_t>(out.size() + line.size()) > fill) break;
            out += line;
        }
        const auto end = static_cast<std::uint64_t>(out.size());
        ends.push_back(end);
        // Past the window's end, shorter than a window.
        const auto size = static_cast<int>(start + window - end + 1 + rnd() % 300);
        if (k == 1)
            out += QByteArray(size, 'a') + "x\n";
        else
            out += ("rare " + randomLine(rnd, 400)).left(size) + "\n";
        start = end;
    }
    for (int i = 0; i < 20; ++i) out += randomLine(rnd, rnd() % 12) + "\n";
    if (tooLong) out += randomLine(rnd, static_cast<unsigned>(window / 3)) + "\n";
    return out;
}

// What a road gave for a file: its figures and the lines it logged (INFO left out).
struct Searched {
    std::vector<std::tuple<qint32, qint32, qint32>> marks;
    bool capped = false;
    bool binary = false;
    qint32 tooLong = 0;
    std::uint64_t entries = 0;
    std::uint64_t bytes = 0;
    std::vector<std::string> logged;
};

void expectSame(const Searched& got, const Searched& want) {
    EXPECT_EQ(got.marks, want.marks);
    EXPECT_EQ(got.capped, want.capped);
    EXPECT_EQ(got.binary, want.binary);
    EXPECT_EQ(got.tooLong, want.tooLong);
    EXPECT_EQ(got.entries, want.entries);
    EXPECT_EQ(got.bytes, want.bytes);
    EXPECT_EQ(got.logged, want.logged);
}

// The lines logged since the last call, each as its level and text.
std::vector<std::string> takeLogged(vektest::CaptureLogger& log) {
    std::vector<std::string> out;
    for (const vektest::CapturedLine& line : findtest::loggedLines(log))
        out.push_back(std::to_string(line.level) + " " + line.text.toStdString());
    log->clear();
    return out;
}

Searched of(const XRamLayer& layer, std::uint64_t entries, std::uint64_t bytes,
            vektest::CaptureLogger& log) {
    Searched s;
    for (const vek::find::XRam& m : layer.arMarkRam)
        s.marks.emplace_back(m.start, m.end, m.category);
    s.capped = layer.capped;
    s.binary = layer.binaryFile;
    s.tooLong = layer.tooLong;
    s.entries = entries;
    s.bytes = bytes;
    s.logged = takeLogged(log);
    return s;
}

// The plain road: the file mapped, its entries counted, searched at once.
Searched mapped(const XContentFilter& f, const QString& path, std::uint64_t maxLine,
                vektest::CaptureLogger& log) {
    XLineReaderDA reader;
    std::uint64_t entries = 0;
    EXPECT_TRUE(reader.openFile(path, maxLine, false));
    EXPECT_TRUE(reader.countEntries(entries));
    const XRamLayer layer = f.find(0, reader);
    return of(layer, entries, reader.getMemorySize(), log);
}

// The road a search thread takes, each window read by this thread or the next one read ahead
// on the pool: the same as want.
void expectReadSameAs(XContentFilter& f, const QString& path, std::uint64_t maxLine,
                      const Searched& want, std::vector<char>& buffer,
                      vektest::CaptureLogger& log) {
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "read ahead" : "read in turn");
        f.readAhead = ahead;
        const XContentFilter::FileSearch got = f.find_file(path, maxLine, buffer, 0);
        EXPECT_EQ(got.opened, XContentFilter::Opened::READ);
        expectSame(of(got.layer, got.entries, got.bytes, log), want);
    }
}

}  // namespace

TEST(FileReadSearch, SameAsTheMappedFileInEveryScopeAndWindow) {
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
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
                        const Searched want = mapped(f, path, maxLine, log);
                        for (const qint64 window : {qint64(4096), qint64(5000), qint64(20000),
                                                    XContentFilter::READ_WINDOW_BYTES}) {
                            SCOPED_TRACE(testing::Message()
                                         << e.text << " scope " << scope << " line " << maxLine
                                         << " marks " << maxMarks << " window " << window << " "
                                         << path.toStdString());
                            f.limits.readWindowBytes = window;
                            expectReadSameAs(f, path, maxLine, want, buffer, log);
                            // The bytes the screening read whole are searched as they are.
                            std::uint64_t whole = 0;
                            if (f.may_match_file(path, buffer, &whole) && whole > 0) {
                                const XContentFilter::FileSearch given =
                                    f.find_file(path, maxLine, buffer, whole);
                                expectSame(of(given.layer, given.entries, given.bytes, log), want);
                            }
                        }
                    }
}

// Where a window ends the read road goes on as the mapped file does: the mark limit filled by
// the windows before (the next hit caps the file, a line given up on before it still counts),
// a line the engine gives up on as the first of a window (logged with its line in the file),
// and a line longer than a window after windows with such lines (the file is then mapped, and
// each line logged once). Screened or not, in every scope, windows read in turn or ahead.
TEST(FileReadSearch, SameAsTheMappedFileWhereAWindowEnds) {
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Expression {
        const char* text;
        bool regEx;
    };
    // Each line the engine gives up on costs it a while: two files, few expressions.
    const Expression expressions[] = {{"(a+)+b|x", true}, {"x | mutex", false}, {"rare", false}};
    struct Case {
        qint64 window;
        bool tooLong;
    };
    std::vector<char> buffer;
    for (const auto [window, tooLong] : {Case{4096, false}, Case{5000, true}}) {
        std::mt19937 rnd(static_cast<unsigned>(window));
        std::vector<std::uint64_t> ends;
        const QString path = dir.filePath(QStringLiteral("windows.txt"));
        vektest::writeFile(path,
                           windowedText(rnd, static_cast<std::uint64_t>(window), 5, tooLong, ends));
        for (const Expression& e : expressions)
            for (const auto scope :
                 {XContentFilter::File, XContentFilter::Paragraph, XContentFilter::Sentence})
                for (const bool prefilter : {true, false}) {
                    XContentFilter f;
                    ASSERT_TRUE(f.createSymbols(QString::fromUtf8(e.text), e.regEx));
                    f.scope = scope;
                    f.prefilter = prefilter;
                    f.limits.readWindowBytes = window;
                    // No limit, then the marks of the first two or three windows as the
                    // limit: the next window starts with the line given up on, or with the
                    // one hit of a word it holds once.
                    const Searched all = mapped(f, path, 65536, log);
                    std::vector<qint32> limits = {XContentFilter::MAX_MARKS};
                    for (const std::uint64_t end : {ends[1], ends[2]}) {
                        const auto before =
                            std::count_if(all.marks.begin(), all.marks.end(), [end](const auto& m) {
                                return static_cast<std::uint64_t>(std::get<0>(m)) < end;
                            });
                        if (before > 0 && before < static_cast<qint64>(all.marks.size()))
                            limits.push_back(static_cast<qint32>(before));
                    }
                    for (const qint32 maxMarks : limits) {
                        SCOPED_TRACE(testing::Message()
                                     << e.text << " scope " << scope
                                     << (prefilter ? " screened" : "") << " window " << window
                                     << (tooLong ? " long line" : "") << " marks " << maxMarks);
                        f.limits.maxMarks = maxMarks;
                        const Searched want = mapped(f, path, 65536, log);
                        expectReadSameAs(f, path, 65536, want, buffer, log);
                    }
                }
    }
}

// Windows that logged lines (a line the engine gave up on, the mark limit passed) and then a
// line longer than a window: the file is mapped and searched as a whole, and each line is
// logged once, with its number in the file.
TEST(FileReadSearch, MappedPartWayLogsEachLineOnce) {
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("long.txt"));
    QByteArray text;
    for (int part = 0; part < 2; ++part) {
        for (int i = 0; i < 400; ++i) text += "x " + QByteArray::number(i) + "\n";
        text += "x" + QByteArray(40, 'a') + "\n";  // lines 401 and 802, in the first two windows
    }
    text += QByteArray(10000, 'y') + "\n";
    vektest::writeFile(path, text);
    const QString where = QStringLiteral(", file:") + path;
    const QString gaveUp =
        QStringLiteral(
            "XContentFilter::find, paragraph the regular expression gave up on skipped") +
        where + QStringLiteral(", line:%1");
    const QString capped =
        QStringLiteral("XContentFilter::find, more than 2 marks, the count is a lower bound") +
        where;
    struct Case {
        const char* expression;
        bool regEx;
        XContentFilter::Scope scope;
        qint32 maxMarks;
        QStringList logged;
        qint32 tooLong;
    };
    const Case cases[] = {
        {"(a+)+b|x",
         true,
         XContentFilter::Paragraph,
         XContentFilter::MAX_MARKS,
         {gaveUp.arg(401), gaveUp.arg(802)},
         2},
        {"x", false, XContentFilter::File, 2, {capped}, 0},
    };
    for (const Case& c : cases)
        for (const bool ahead : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.expression << (ahead ? " read ahead" : ""));
            XContentFilter f;
            ASSERT_TRUE(f.createSymbols(QString::fromLatin1(c.expression), c.regEx));
            f.scope = c.scope;
            f.limits.maxMarks = c.maxMarks;
            f.limits.readWindowBytes = 4096;
            f.readAhead = ahead;
            std::vector<char> buffer;
            const XContentFilter::FileSearch got = f.find_file(path, 65536, buffer, 0);
            EXPECT_EQ(got.layer.tooLong, c.tooLong);
            QStringList logged;
            for (const vektest::CapturedLine& line : findtest::loggedLines(log)) {
                EXPECT_EQ(line.level, vek::LOG_WARN) << line.text.toStdString();
                logged << line.text;
            }
            log->clear();
            EXPECT_EQ(logged.join(QLatin1Char('\n')).toStdString(),
                      c.logged.join(QLatin1Char('\n')).toStdString());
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
