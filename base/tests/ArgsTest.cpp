// Argument records: keys and values from one text, quotes, and "$(NAME)" replacement.
#include "TableRows.h"
#include "CaptureAppender.h"
#include "LoggedTest.h"

#include "vek/LogLevel.h"
#include "vek/XArgs.h"
#include "vek/inline/Logger_inline.h"

#include <gtest/gtest.h>

#include <QMap>

// Tests that check log lines.
class XArgsLogged : public vektest::LoggedTest {};

// Each row parses into a fresh XArgs and compares the whole map, so a key too many fails as well
// as a wrong value. A key with no value gets "NIX", which keeps it apart from a key with an empty
// value such as the one from a lone quote.
TEST(XArgs, FromStringTable) {
    using Map = QMap<QString, QString>;
    const struct {
        const char* text;
        Map want;
    } cases[] = {
        {"--PATH /usr/bin --DEBUG", Map{{"PATH", "/usr/bin"}, {"DEBUG", "NIX"}}},
        {"--A \"x y\"", Map{{"A", "x y"}}},
        {"--A 'x y'", Map{{"A", "'x y'"}}},                    // single quotes protect but stay
        {"--A 1 2", Map{{"A", "2"}}},                          // a later value replaces
        {"--A \"x\ty\"", Map{{"A", "x y"}}},                   // a quoted tab comes back as a blank
        {"--A \"", Map{{"A", ""}}},                            // a lone quote: an empty value
        {"--A \"x y' --B 1", Map{{"A", "x y'"}, {"B", "1"}}},  // either quote closes the other
        {"\t--K\t\tv  ", Map{{"K", "v"}}},
        {"", Map{}},
        {"--A --B", Map{{"A", "NIX"}, {"B", "NIX"}}},
        {"--A \"a\"\"b\"", Map{{"A", "a\"\"b"}}},  // one quote removed at each end only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        vek::XArgs args;
        args.fromString(QString::fromUtf8(c.text));
        EXPECT_EQ(args.getAttributes(), c.want) << c.text;
    }
}

// After bad input the parser goes on with the rest of the text: the unclosed value is kept up to
// the end, and the keys B and C after a bad start are still stored.
TEST_F(XArgsLogged, BadTextsLogAndGoOn) {
    vek::XArgs unclosed;
    unclosed.fromString(QStringLiteral("--A \"x y"));
    EXPECT_EQ(unclosed[QStringLiteral("A")], QLatin1String("x y"));

    vek::XArgs lone;
    lone.fromString(QStringLiteral("-- v --B 2"));
    EXPECT_EQ(lone.getAttributes(), (QMap<QString, QString>{{"B", "2"}}));

    vek::XArgs noKey;
    noKey.fromString(QStringLiteral("value --C 3"));
    EXPECT_EQ(noKey.getAttributes(), (QMap<QString, QString>{{"C", "3"}}));

    // The error list is compared as a whole, so the text that starts with a value must add no
    // error line. Its message about the empty key is looked up apart from that list, since it
    // comes at another level than LOG_ERROR.
    log.flush();
    QStringList errors;
    for (const vektest::CapturedLine& line : log->lines())
        if (line.level == vek::LOG_ERROR) errors << line.text;
    EXPECT_EQ(errors,
              (QStringList{"***", "XArgs::from_String_old, string not closed '--A \"x y'", "***",
                           "XArgv::from_String_old, -- without key is not allowed !"}));
    EXPECT_TRUE(log->contains(QStringLiteral("XRecord::setString, key == ''")));
}

// Reading a missing key gives an empty string, and toString gives the bare class name whether or
// not the record holds attributes.
TEST(XArgs, AccessAndAdding) {
    vek::XArgs args;
    EXPECT_FALSE(static_cast<bool>(args));
    EXPECT_EQ(args[QStringLiteral("missing")], QString());
    EXPECT_EQ(args.toString(), QLatin1String("XArgs"));
    args.fromString(QStringLiteral("--A 1"));
    args.fromString(QStringLiteral("--B 2"));  // adds, removes nothing
    args.setKeyOnly(QStringLiteral("C"));
    EXPECT_TRUE(static_cast<bool>(args));
    EXPECT_EQ(args.getAttributes(), (QMap<QString, QString>{{"A", "1"}, {"B", "2"}, {"C", "NIX"}}));
    EXPECT_EQ(args.toString(), QLatin1String("XArgs"));

    const vek::XArgs copy(args);
    vek::XArgs assigned;
    assigned = args;
    // Key D is added after both copies were made. They stay at three attributes, which shows that
    // neither shares its later changes with the source.
    args.setKeyOnly(QStringLiteral("D"));
    EXPECT_EQ(copy.countAttributes(), 3u);
    EXPECT_EQ(assigned.countAttributes(), 3u);
}

// A known name with an empty value is replaced by nothing, while an unknown name keeps its whole
// reference. In "$$(K)" the first "$" has no "(" behind it and is copied, then "$(K)" becomes "v",
// which gives "$v".
TEST(XArgs, ReplacedEnvironment) {
    vek::XArgs args;
    args.fromString(QStringLiteral("--K v --EMPTY \"\""));
    const struct {
        const char* text;
        const char* want;
    } cases[] = {
        {"a$(K)b", "avb"},
        {"a$(X)b", "a$(X)b"},  // unknown names stay
        {"$(K)$(K)", "vv"},
        {"[$(EMPTY)]", "[]"},
        {"cost $5 (net)", "cost $5 (net)"},  // "$" without "(" is copied
        {"end$", "end$"},
        {"$$(K)", "$v"},
        {"a$(K", "a"},  // an unclosed reference ends the text
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(args.replacedEnvironment(QString::fromUtf8(c.text)), QString::fromUtf8(c.want))
            << c.text;
}

TEST_F(XArgsLogged, ShowListsTheRecord) {
    vek::XArgs args;
    args.fromString(QStringLiteral("--A 1"));
    args.show(2);
    log.flush();
    // Without this flag the loop would pass when no line matches. The call passes 2 and the line
    // must carry space 6, so attributes stand four deeper than the argument.
    bool seen = false;
    for (const vektest::CapturedLine& line : log->lines()) {
        if (line.text != QLatin1String("A: '1'")) continue;
        seen = true;
        EXPECT_EQ(line.level, vek::LOG_DEBUG);
        EXPECT_EQ(line.space, 6u);
    }
    EXPECT_TRUE(seen) << log->texts().join('\n').toStdString();
}
