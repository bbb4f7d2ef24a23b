/*
 * Exercises reading, writing and substituting environment variables, along with a few queries
 * about the machine and the current thread. Variables live in the process-wide environment, so
 * tests that change it use a fixture that records each name and unsets it at the end. Some values
 * are written through vek and read back through Qt or a child process, others the reverse way, so
 * that both directions are checked independently. The substitution tests cover three separate
 * syntaxes with different rules for unknown and unfinished references.
 */
#include "TableRows.h"
#include "vek/Environment.h"

#include "vek/Logger.h"

#include "ChildProcess.h"

#include <QMap>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Sets variables for one test and removes them afterwards.
class EnvironmentTest : public ::testing::Test {
protected:
    // Goes through vek::setEnv, so the helper itself is under test here; raw bytes need qputenv
    // and a manual entry in names.
    void set(const QString& name, const QString& value) {
        vek::setEnv(name, value);
        names << name;
    }
    // Runs even when a fatal assertion ends the test early. Variables are unset, not put back to
    // an earlier value.
    void TearDown() override {
        for (const QString& name : names) qunsetenv(name.toUtf8().constData());
    }
    QStringList names;
};

TEST_F(EnvironmentTest, GetHasIsEnv) {
    set("VEKT_PATH", "/srv/data");
    // Surrounding quotes belong to the stored bytes and are stripped on reading. A value of
    // nothing but quotes therefore reads as empty, and hasEnv reports it as absent.
    qputenv("VEKT_QUOTED", "\"/a b/c\"");
    qputenv("VEKT_ONLYQUOTES", "\"\"");
    names << "VEKT_QUOTED"
          << "VEKT_ONLYQUOTES";
    const struct {
        const char* name;
        QString value;
        bool has;
    } reads[] = {
        {"VEKT_PATH", "/srv/data", true},
        {"VEKT_QUOTED", "/a b/c", true},
        {"VEKT_ONLYQUOTES", "", false},
        {"VEKT_NOT_SET", "", false},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(vektest::rowLabel(reads, r));
        EXPECT_EQ(vek::getEnv(r.name), r.value) << r.name;
        EXPECT_EQ(vek::hasEnv(r.name), r.has) << r.name;
    }

    // The spellings are matched exactly after quotes are stripped: "True" counts, while "tRUE" and
    // "true " with its trailing blank do not.
    const std::pair<const char*, bool> switches[] = {
        {"true", true}, {"1", true},      {"TRUE", true},  {"True", true},  {"yes", false},
        {"on", false},  {"true ", false}, {"tRUE", false}, {"\"1\"", true},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(vektest::rowLabel(switches, s));
        qputenv("VEKT_SWITCH", s.first);
        EXPECT_EQ(vek::isEnv("VEKT_SWITCH"), s.second) << s.first;
    }
    names << "VEKT_SWITCH";
    qunsetenv("VEKT_SWITCH");
    EXPECT_FALSE(vek::isEnv("VEKT_SWITCH"));
}

TEST_F(EnvironmentTest, Utf8ValuesRoundTripAndReachChildren) {
    const QString value = QStringLiteral("Grüße/日本語/ö €");
    set("VEKT_UTF8", value);
    EXPECT_EQ(vek::getEnv("VEKT_UTF8"), value);
    // qgetenv returns the raw bytes, so this fixes the stored form as UTF-8 and does not depend on
    // getEnv decoding it the same way.
    EXPECT_EQ(qgetenv("VEKT_UTF8"), value.toUtf8());

    const vektest::ChildResult r = vektest::runProcess("printenv", {"VEKT_UTF8"});
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    // printenv ends its output with a newline, which trimmed() takes off before the comparison.
    EXPECT_EQ(QString::fromUtf8(r.out).trimmed(), value);

    EXPECT_EQ(vek::getEnvironmentMap().value("VEKT_UTF8"), value);

    vek::setEnv("VEKT_UTF8", QString());  // an empty value removes the variable
    // isNull tells a removed variable from one that is still set to empty text; isEmpty would
    // accept both.
    EXPECT_TRUE(qgetenv("VEKT_UTF8").isNull());
    EXPECT_FALSE(vek::getEnvironmentMap().contains("VEKT_UTF8"));
    // printenv exits with 1 when the variable is missing, so the child sees the removal too.
    EXPECT_EQ(vektest::runProcess("printenv", {"VEKT_UTF8"}).exitCode, 1);
}

TEST_F(EnvironmentTest, ReplaceEnv) {
    set("DATA", "/srv/data");
    set("VEKT_EMPTYQ", "\"\"");
    set("VEKT_UNI", QStringLiteral("Ä/ß"));
    set("VEKT BLANK", "b");
    // "$$" yields one dollar sign, a lone "$" is dropped, and an unclosed "$(" discards the rest,
    // so "x$(DATA" gives "x". Unknown names, and those whose value is only quotes, keep their
    // reference. The rows with zero characters pass explicit lengths, since fromUtf8 would
    // otherwise stop at the first zero: 11 units go in, and the 7 of "$(DATA)" become 9, giving
    // 13.
    const std::pair<QString, QString> cases[] = {
        {"$(DATA)/x", "/srv/data/x"},
        {"$(NOPE_NOT_SET)/x", "$(NOPE_NOT_SET)/x"},
        {"cost $$5", "cost $5"},
        {"a$b", "ab"},
        {"x$(DATA", "x"},
        {"x$", "x"},
        {" $(DATA)", " $(DATA)"},
        {"\t$(DATA)", "\t$(DATA)"},
        {QStringLiteral("\u0085$(DATA)"), QStringLiteral("\u0085$(DATA)")},  // control character
        {"${DATA}", "{DATA}"},
        {"$(VEKT_EMPTYQ)", "$(VEKT_EMPTYQ)"},
        {"$(DATA)$(DATA)", "/srv/data/srv/data"},
        {"$(a$(DATA))", "$(a$(DATA))"},  // no nesting: the name is "a$(DATA"
        {"$(VEKT BLANK)", "b"},
        {"", ""},
        {QStringLiteral("Ünïcode $(DATA)"), QStringLiteral("Ünïcode /srv/data")},
        {QStringLiteral("日本/$(VEKT_UNI)/é"), QStringLiteral("日本/Ä/ß/é")},
        // Zero characters stay, and a name with one is not cut short to another name.
        {QString::fromUtf8("x\0y $(DATA)", 11), QString::fromUtf8("x\0y /srv/data", 13)},
        {QString::fromUtf8("x$(DATA\0)", 9), QString::fromUtf8("x$(DATA\0)", 9)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vek::replaceEnv(c.first), c.second) << c.first.toStdString();
}

// The remove flag affects only closed references with unknown names: "a${X}b${Y}" becomes "a1b",
// but the unclosed "end ${X" survives either way.
TEST(Environment, ReplaceVariables) {
    const QMap<QString, QString> map{
        {"X", "1"}, {"Pfad", QStringLiteral("C:/Grüße")}, {"", "empty"}};
    const struct {
        QString text;
        bool remove;
        QString expected;
    } cases[] = {
        {"a${X}b${Y}", false, "a1b${Y}"},
        {"a${X}b${Y}", true, "a1b"},
        {"${X}${X}", false, "11"},
        {"$X {X} $", false, "$X {X} $"},
        {"${}", false, "empty"},
        {"end ${X", false, "end ${X"},
        {"end ${X", true, "end ${X"},
        {"end $", false, "end $"},
        // Text beyond Latin-1 stays whole, in the values as well as around the references.
        {QStringLiteral("日本 ${Pfad} → ${X} ✓"), false, QStringLiteral("日本 C:/Grüße → 1 ✓")},
        {QStringLiteral("${日本}"), false, QStringLiteral("${日本}")},
        {QString(), false, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vek::replaceVariables(c.text, map, c.remove), c.expected) << c.text.toStdString();
}

TEST(Environment, ReplaceVariablesWithFunction) {
    int calls = 0;
    const auto resolve = [&calls](const QString& name) {
        ++calls;
        if (name == "A") return QStringLiteral("1");
        if (name == "BG") return QStringLiteral("#ffffff");
        // Handing the name back unchanged signals that it is unknown, and the reference then stays
        // whole, as "$(C)" does.
        return name;  // unknown
    };
    // The name ends at the first ")", so "$((A))" resolves A and leaves the second parenthesis
    // behind. "$(#B)" vanishes, leaving the two blanks around it.
    const std::pair<QString, QString> cases[] = {
        {"$(A) $(#B) $(C)", "1  $(C)"},
        {"color: $(BG);", "color: #ffffff;"},
        {"$A $ (A) $", "$A $ (A) $"},
        {"x$(A", "x$(A"},  // an unfinished reference stays as written
        {"a $(A) b $(BG", "a 1 b $(BG"},
        {"$(", "$("},
        {"$((A))", "1)"},  // '(' inside a name is skipped
        {"$(A)$(A)", "11"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vek::replace_variables(c.first, resolve), c.second) << c.first.toStdString();
    // Guards against a table that passes without the resolver being consulted; the exact number of
    // calls is left open.
    EXPECT_GT(calls, 0);

    EXPECT_EQ(vek::replace_variables(QString(), resolve), QString());
    EXPECT_EQ(vek::replace_variables("", resolve), QString());
    // Without a resolver the text comes back as written.
    EXPECT_EQ(vek::replace_variables("$(A)", nullptr), "$(A)");
}

// Unlike isEnv, this switch also accepts "On" and a quoted "on"; "yes" is refused by both.
TEST_F(EnvironmentTest, RunningInsideVM) {
    const std::pair<const char*, bool> cases[] = {
        {"1", true},      {"true", true}, {"TRUE", true}, {"On", true},
        {"\"on\"", true}, {"yes", false}, {"0", false},   {"", false},
    };
    names << "VEKVM";
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        qputenv("VEKVM", c.first);
        EXPECT_EQ(vek::is_running_inside_VM(), c.second) << c.first;
    }
    qunsetenv("VEKVM");
    EXPECT_FALSE(vek::is_running_inside_VM());
}

// The request is clamped to the range from 1 to the hardware count: with 8 threads, 0 gives 1 and
// 9 gives 8.
TEST(Environment, CountHardwareThreads) {
    const unsigned int hardware = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown, and the expectations below
    // would then have no valid upper bound.
    ASSERT_GT(hardware, 0u) << "the runtime cannot tell the processor's thread count";
    EXPECT_EQ(vek::count_hardware_threads(0), 1u);
    EXPECT_EQ(vek::count_hardware_threads(1), 1u);
    EXPECT_EQ(vek::count_hardware_threads(hardware), hardware);
    EXPECT_EQ(vek::count_hardware_threads(hardware + 1), hardware);
    EXPECT_EQ(vek::count_hardware_threads(~0u), hardware);
}

TEST(Environment, MainThreadIsTheLoggersMainThread) {
    // Marks the calling thread as the main one, so it must come before the isMainThread queries.
    vek::Logger::setThreadIDMain();
    EXPECT_TRUE(vek::isMainThread());
    // Starts as true so that the final check fails unless the worker really stored false. The join
    // makes reading it afterwards free of a race.
    bool onWorker = true;
    std::thread worker([&onWorker] { onWorker = vek::isMainThread(); });
    worker.join();
    EXPECT_FALSE(onWorker);
}

TEST(Environment, OSVersionIsEmpty) { EXPECT_EQ(vek::getOSVersion(), QString()); }

}  // namespace
