// The log lines of the command line, tokenizer, formatting and environment helpers, checked
// through the capture appender.
#include "CaptureAppender.h"
#include "vek/CommandLine.h"
#include "vek/Environment.h"
#include "vek/FormatHelpers.h"
#include "vek/LogLevel.h"
#include "vek/Logger.h"
#include "vek/Tokenizer.h"
#include "vek/inline/Logger_inline.h"

#include <QMap>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// One expected log line. The indentation is a number of its own and is not part of the text, so
// texts are written without leading blanks.
struct Expected {
    unsigned int level;
    unsigned int space;
    QString text;
};

// Lines between two markers: the header and earlier cases stay out.
class LogLines {
public:
    // The first marker shuts off whatever was logged before, so the first call of expect already
    // has a starting point.
    LogLines() {
        EXPECT_TRUE(_logger.ok());
        mark();
    }

    // Runs the calls, logs a new marker and compares the lines between the previous marker and the
    // new one. The first use looks between markers 0 and 1, the next between 1 and 2, so one
    // object serves several cases in a row.
    void expect(const char* what, const std::function<void()>& calls,
                const QList<Expected>& expected) {
        SCOPED_TRACE(what);
        calls();
        // Must be saved before mark() overwrites the member, or the start of the range would be
        // lost.
        const QString previous = _marker;
        mark();
        QList<vektest::CapturedLine> lines;
        bool inside = false;
        for (const vektest::CapturedLine& line : _logger->lines()) {
            // The order of these three checks matters: stopping first keeps the new marker out,
            // and appending before the switch is turned on keeps the previous one out.
            if (line.text == _marker) break;
            if (inside) lines.append(line);
            if (line.text == previous) inside = true;
        }
        // A wrong count leaves this function at once, so the loop below cannot index past the
        // expected list. The message prints the lines found, and the caller goes on with its next
        // case.
        ASSERT_EQ(lines.size(), expected.size()) << [&] {
            QString all;
            for (const auto& l : lines) all += l.text + '\n';
            return all.toStdString();
        }();
        for (int i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, expected[i].text);
            EXPECT_EQ(lines[i].level, expected[i].level) << lines[i].text.toStdString();
            EXPECT_EQ(lines[i].space, expected[i].space) << lines[i].text.toStdString();
        }
    }

private:
    void mark() {
        // The running number makes each marker unique, so an older one in the same capture cannot
        // be taken for the boundary.
        _marker = QStringLiteral("--- marker %1 ---").arg(_count++);
        vek::logInfoF(_marker);
        // Markers are logged after the lines they close off, so once this one has arrived the
        // calls' own lines can be read.
        EXPECT_TRUE(_logger->waitFor(_marker));
    }

    vektest::CaptureLogger _logger;
    int _count = 0;
    QString _marker;
};

}  // namespace

TEST(TextLogLines, CommandLineParseErrors) {
    LogLines log;
    log.expect(
        "open quote",
        [] {
            vek::CommandLine cl;
            // The quote is never closed. The whole input is rejected and appears in the message
            // between triple angle brackets.
            EXPECT_FALSE(cl.fromString("cmd --a \"open"));
        },
        {{vek::LOG_ERROR, 0, "CommandLine::from_String_old, cannot parse <<<cmd --a \"open>>>"}});
    log.expect("dash before command",
               [] {
                   vek::CommandLine cl;
                   EXPECT_FALSE(cl.fromString("-x cmd"));
               },
               {{vek::LOG_ERROR, 0, "CommandLine::from_String_old, cannot parse <<<-x cmd>>>"}});
    log.expect("invalid url",
               [] {
                   vek::CommandLine cl;
                   // The bracket that opens an IPv6 host is not closed, so the URL itself is
                   // invalid. The next case has a valid URL and fails only for lack of a query.
                   EXPECT_FALSE(cl.fromURL("http://[::1"));
               },
               {{vek::LOG_ERROR, 0, "CommandLine::fromURL, not valid !"}});
    log.expect("url without query",
               [] {
                   vek::CommandLine cl;
                   EXPECT_FALSE(cl.fromURL("vek://start"));
               },
               {{vek::LOG_ERROR, 0, "CommandLine::fromURL, no query ....?...."}});
    // An empty expected list is a real check: a single line logged by the successful parse would
    // make the counts differ.
    log.expect("good parse logs nothing",
               [] {
                   vek::CommandLine cl;
                   EXPECT_TRUE(cl.fromString("cmd --a 1"));
               },
               {});
}

TEST(TextLogLines, CommandLineContents) {
    LogLines log;
    log.expect("showParsedArgs",
               [] {
                   vek::CommandLine cl;
                   // The options are given as b, then a, but are logged in key order.
                   cl.fromString("run --b 2 --a one");
                   cl.setProgram("/bin/prog");
                   // Indentation grows from the number passed in: 2 for the frame lines, 6 for the
                   // fields and 10 for the options.
                   cl.showParsedArgs(2);
               },
               {{vek::LOG_DEBUG, 2, "CommandLine::showParsedArgs"},
                {vek::LOG_DEBUG, 6, "CommandLine - program: '/bin/prog'"},
                {vek::LOG_DEBUG, 6, "CommandLine - command: 'run'"},
                {vek::LOG_DEBUG, 6, "CommandLine - mapItems-size:2"},
                {vek::LOG_DEBUG, 10, "a: 'one'"},
                {vek::LOG_DEBUG, 10, "b: '2'"},
                {vek::LOG_DEBUG, 2, "~CommandLine::showParsedArgs"}});
}

TEST(TextLogLines, BytesNumberErrors) {
    LogLines log;
    log.expect("no number", [] { EXPECT_EQ(vek::get_bytes_number("MB"), 0u); },
               {{vek::LOG_ERROR, 0,
                 "vek::get_bytes_number, 'MB' is not a valid bytes size_range number"}});
    // The length is checked against 30 characters, so 31 digits are refused and the result is 0.
    log.expect("too long", [] { EXPECT_EQ(vek::get_bytes_number(QString(31, '1')), 0u); },
               {{vek::LOG_ERROR, 0, "vek::get_bytes_number, sNum.length > 30, 31 > 30, "}});
    // An unknown unit also gives 0, but is logged at DEBUG where the two cases before log an
    // ERROR.
    log.expect("unknown unit", [] { EXPECT_EQ(vek::get_bytes_number("3 xb"), 0u); },
               {{vek::LOG_DEBUG, 0, "vek::get_bytes_number,  unknown symbol <<<xb>>>"}});
    log.expect("good sizes log nothing",
               [] {
                   // The comma is read as a decimal sign and MB as a million bytes: 1.5 times
                   // 1,000,000 gives 1,500,000. Blanks around a number do no harm.
                   EXPECT_EQ(vek::get_bytes_number("1,5 MB"), 1500000u);
                   EXPECT_EQ(vek::get_bytes_number(" 42 "), 42u);
               },
               {});
}

TEST(TextLogLines, FormattingLimits) {
    LogLines log;
    // One character over the limit is enough for the cut: 1,000,001 becomes 1,000,000, with an
    // error line but still a usable result.
    log.expect("createSpace", [] { EXPECT_EQ(vek::createSpace(1000001).size(), 1000000); },
               {{vek::LOG_ERROR, 0,
                 "createSpace, countSpaces >maxSpace !, 1000001 > 1000000, cut to:1000000"}});
    // The limit applies to the whole result, the given "x" included.
    log.expect("fillUpTo", [] { EXPECT_EQ(vek::fillUpTo("x", 2000000).size(), 1000000); },
               {{vek::LOG_ERROR, 0, "fillUpTo, len to big, cut to:1000000"}});
}

TEST(TextLogLines, TokenizerAndEnvironment) {
    LogLines log;
    log.expect("tokenizer show", [] { vek::Tokenizer("a b", " ").show(2); },
               {{vek::LOG_TEST, 2, "Tokenizer, size:2"},
                {vek::LOG_TEST, 6, "[0] = 'a'"},
                {vek::LOG_TEST, 6, "[1] = 'b'"}});
    log.expect("empty map", [] { vek::showVariables({}); }, {{vek::LOG_TEST, 0, "map:0 elements"}});
    log.expect("map",
               [] {
                   // Entries are logged in key order, so A comes before B. A value of 90
                   // characters is cut to its first 80 and marked with dots, while short values
                   // stay whole.
                   vek::showVariables({{"B", QString(90, 'x')}, {"A", "1"}});
               },
               {{vek::LOG_TEST, 0, "map:2 elements"},
                {vek::LOG_TEST, 4, "A: '1'"},
                {vek::LOG_TEST, 4, "B: '" + QString(80, 'x') + " ...'"}});
    log.expect("unknown names",
               [] {
                   const QString out =
                       vek::replace_variables("$(A) $(#B) $(C)", [](const QString& name) {
                           // Handing the name back unchanged means it is unknown, and each such
                           // answer logs one line. The plain form $(C) then stays in the text,
                           // while $(#B) vanishes and leaves the two blanks around it.
                           return name == "A" ? QStringLiteral("1") : name;
                       });
                   EXPECT_EQ(out, "1  $(C)");
               },
               {{vek::LOG_DEBUG, 0, "str::replace_variables - SAME"},
                {vek::LOG_DEBUG, 0, "str::replace_variables - SAME"}});
    // Read at run time because it depends on the machine. With 8 hardware threads the first case
    // asks for 9, gets 8 and expects "9 > 8, set to:8" in the message.
    const unsigned int hardware = unsigned(QThread::idealThreadCount());
    log.expect(
        "more threads than the processor has",
        [&] { EXPECT_EQ(vek::count_hardware_threads(hardware + 1), hardware); },
        {{vek::LOG_DEBUG, 0,
          QStringLiteral(
              "Tools, str::count_hardware_threads, wanted_threads > cpu_threads, %1 > %2, set to:%2")
              .arg(hardware + 1)
              .arg(hardware)}});
    // Asking for exactly the number available is within the limit, so it is returned without a log
    // line.
    log.expect("fitting threads log nothing",
               [&] { EXPECT_EQ(vek::count_hardware_threads(hardware), hardware); }, {});
}
