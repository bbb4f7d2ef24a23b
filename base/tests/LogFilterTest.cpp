// Text filters for log messages.
#include "TableRows.h"
#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "vek/LogFilterList.h"
#include "vek/LogMessage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// Decodes UTF-8 explicitly, so the rows with ß reach the filter as intended.
vek::LogMessageString msg(const char* text) {
    return vek::LogMessageString(QString::fromUtf8(text));
}
}  // namespace

TEST(LogFilter, StringFilterCases) {
    // An empty filter matches any text, even an empty one, and negation turns the result round, so
    // the negated empty filter matches nothing. Ignoring case uses full case folding: ß folds to
    // ss, so straße finds STRASSE, which a comparison letter by letter would miss.
    const struct {
        const char* filter;
        bool ignoreCase;
        bool negated;
        const char* text;
        bool match;
    } cases[] = {
        {"error", false, false, "an error here", true},
        {"error", false, false, "an ERROR here", false},
        {"error", true, false, "an ERROR here", true},
        {"error", true, false, "an error here", true},
        {"ERROR", true, false, "an error here", true},
        {"", false, true, "anything", false},
        {"", false, false, "anything", true},
        {"", false, false, "", true},
        {"missing", false, true, "an error here", true},
        {"straße", true, false, "STRASSE", true},
        {"straße", false, false, "STRASSE", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        const vek::LogFilterString filter(QString::fromUtf8(c.filter), c.ignoreCase, c.negated);
        // A named object, because the filter takes the message by address.
        const auto m = msg(c.text);
        EXPECT_EQ(filter.matchLogMessage(&m), c.match)
            << "'" << c.filter << "' in '" << c.text << "', ignoreCase " << c.ignoreCase
            << ", negated " << c.negated;
    }
    const vek::LogFilterString filter;
    // A null message is no match, although this empty filter would accept any text.
    EXPECT_FALSE(filter.matchLogMessage(nullptr));
    EXPECT_TRUE(filter.stringFilter().isEmpty());
    EXPECT_FALSE(filter.isIgnoreCase());
    EXPECT_FALSE(filter.isNegated());
}

TEST(LogFilter, TextsAndSetters) {
    vek::LogFilterString filter("abc", false, true);
    // The text leaves out the negation: the filter was built negated, yet only case flag and
    // pattern appear.
    EXPECT_EQ(filter.toString(), "isIgnoreCase:false, filter 'abc'");
    filter.setIgnoreCase(true);
    filter.setStringFilter("xyz");
    filter.setNegated(false);
    EXPECT_EQ(filter.toString(), "isIgnoreCase:true, filter 'xyz'");
    const auto m = msg("XYZ");
    // Holds only if all three setters took effect: the new pattern, the ignored case and the
    // removed negation.
    EXPECT_TRUE(filter.matchLogMessage(&m));
    vek::LogFilterList list;
    EXPECT_EQ(list.toString(), "LogFilter");
}

TEST(LogFilter, ListMatchesWhenAllMatch) {
    const auto m = msg("disk error on drive");
    vek::LogFilterList list;
    // With no filter there is nothing to fail, so an empty list lets every message pass.
    EXPECT_TRUE(list.matchLogMessage(&m));  // empty list

    auto hit = std::make_shared<vek::LogFilterString>("error", false);
    auto miss = std::make_shared<vek::LogFilterString>("network", false);
    list.addFilter(hit);
    EXPECT_TRUE(list.matchLogMessage(&m));
    list.addFilter(miss);
    EXPECT_EQ(list.size(), 2);
    // The filters are joined by AND; one miss is enough to reject the message.
    EXPECT_FALSE(list.matchLogMessage(&m));

    // The list's own negation is not applied.
    list.setNegated(true);
    // If the negation counted, the miss would turn into a match here.
    EXPECT_FALSE(list.matchLogMessage(&m));

    // Removing a filter that is not in the list changes nothing.
    list.removeFilter(std::make_shared<vek::LogFilterString>("error", false));
    // Filters are compared by identity, not by content: the new object has the same pattern as hit
    // but is not the one in the list.
    EXPECT_EQ(list.size(), 2);
    list.removeFilter(miss);
    EXPECT_EQ(list.size(), 1);
    EXPECT_TRUE(list.matchLogMessage(&m));

    // Lists nest; a shared filter changed later is seen by the list.
    auto inner = std::make_shared<vek::LogFilterList>();
    inner->addFilter(hit);
    vek::LogFilterList outer;
    outer.addFilter(inner);
    EXPECT_TRUE(outer.matchLogMessage(&m));
    // The lists hold the same object as this pointer, so the change passes from hit through inner
    // to outer without adding the filter again.
    hit->setNegated(true);
    EXPECT_FALSE(outer.matchLogMessage(&m));
}

TEST(LogFilter, ShowLogsEveryFilter) {
    vektest::CaptureLogger logger;
    ASSERT_TRUE(logger.ok());
    vek::LogFilterList list;
    list.addFilter(std::make_shared<vek::LogFilterString>("a", true));
    list.addFilter(std::make_shared<vek::LogFilterString>("b", false));
    list.show(2);
    // Waits for the last line of the output, after which the two earlier ones are there as well.
    ASSERT_TRUE(logger->waitFor("filter[1]"));
    QList<vektest::CapturedLine> lines;
    for (const vektest::CapturedLine& line : logger->lines())
        if (line.text.contains("filter")) lines.append(line);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].text, "LogFilterList: 2 filter");
    // The argument of show() indents the heading; the entries stand four further in, at 2 + 4 = 6.
    EXPECT_EQ(lines[0].space, 2u);
    EXPECT_EQ(lines[0].level, 0x20u);
    EXPECT_EQ(lines[1].text, "filter[0]: 'isIgnoreCase:true, filter 'a''");
    EXPECT_EQ(lines[1].space, 6u);
    EXPECT_EQ(lines[2].text, "filter[1]: 'isIgnoreCase:false, filter 'b''");
}

VEK_TEST_CHILD(filterListNullMessage) {
    vek::LogFilterList list;
    list.matchLogMessage(nullptr);
    // Reached only if the null message did not end the process; the exit code 0 then fails the
    // parent's check for 1.
    return 0;
}

VEK_TEST_CHILD(filterListNullFilter) {
    vek::LogFilterList list;
    list.addFilter(nullptr);
    return 0;
}

namespace {
// Separate cases, so the two five-second stops run side by side.
void expectNullStop(const char* child, const char* text) {
    const vektest::ChildResult r = vektest::runChild(child);
    // Code 1 tells the forced stop from a normal return with 0. The output must also name the
    // failed condition and the source it came from.
    EXPECT_EQ(r.exitCode, 1) << child;
    EXPECT_TRUE(r.all().contains(text)) << r.all().toStdString();
    EXPECT_TRUE(r.all().contains("tools/log/LogFilterList")) << r.all().toStdString();
}
}  // namespace

TEST(LogFilter, NullMessageEndsTheProcess) {
    expectNullStop("filterListNullMessage", "lm == NULL");
}

TEST(LogFilter, NullFilterEndsTheProcess) {
    expectNullStop("filterListNullFilter", "filter == NULL");
}
