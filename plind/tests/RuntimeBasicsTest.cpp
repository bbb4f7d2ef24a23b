// The library's one-time initialisation, the argument record of the short runtime entry and
// the test switches of a test start.
#include "ChildProcess.h"
#include "QtPrint.h"

#include "vek/XErrorMap.h"
#include "vek/plind/KernelGUIConfig.h"
#include "vek/plind/TraditionalArgs.h"
#include "vek/plind/XLibPlind.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class Args : public vek::TraditionalArgs {
public:
    Args() = default;
    explicit Args(std::initializer_list<const char*> words) {
        std::vector<const char*> v(words);
        setArguments(int(v.size()), v.data());
    }
    bool prepare() override { return true; }
};

}  // namespace

TEST(XLibPlindTest, RegistersItsErrorTextOnce) {
    vek::XLibPlind::iniLibrary(0, nullptr, nullptr);
    EXPECT_TRUE(vek::XLibPlind::flagInitialized);
    EXPECT_EQ(vek::XErrorMap::getError(vek::VEK_ERROR_PLIND_KERNEL_NOT_RUNNING),
              QStringLiteral("KernelGUI not running"));
    const unsigned int size = vek::XErrorMap::size();
    vek::XLibPlind::iniLibrary(0, nullptr, nullptr);
    EXPECT_EQ(vek::XErrorMap::size(), size);
}

TEST(TraditionalArgsTest, CopiesOwnTheirVector) {
    auto* original = new Args({"trovex", "--cfg", "/tmp/a b.xml"});
    original->setValid(false);
    Args copy(*original);
    Args assigned({"x"});
    assigned = *original;
    delete original;  // the copies keep their own strings (the sanitizers watch)
    ASSERT_EQ(copy.argc, 3);
    EXPECT_STREQ(copy.argv[2], "/tmp/a b.xml");
    EXPECT_EQ(copy.argv[3], nullptr);
    EXPECT_FALSE(copy.isValid());
    ASSERT_EQ(assigned.argc, 3);
    EXPECT_STREQ(assigned.argv[0], "trovex");
    const auto& self = assigned;
    assigned = self;  // a self-assignment keeps the strings
    EXPECT_STREQ(assigned.argv[1], "--cfg");
}

VEK_TEST_CHILD(traditionalArgsShow) {
    Args empty;
    empty.show();
    Args some({"prog", "x y"});
    some.setValid(false);
    some.show();
    return 0;
}

TEST(TraditionalArgsTest, ShowPrintsTheRecord) {
    const vektest::ChildResult r = vektest::runChild("traditionalArgsShow");
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    const QString out = QString::fromUtf8(r.out);
    EXPECT_TRUE(out.contains(QStringLiteral("TraditionalArgs, valid:true, argc:0\n")));
    EXPECT_TRUE(out.contains(QStringLiteral("TraditionalArgs, valid:false, argc:2\n")));
    EXPECT_TRUE(out.contains(QStringLiteral("    [0]: 'prog'\n")));
    EXPECT_TRUE(out.contains(QStringLiteral("    [1]: 'x y'\n")));
    EXPECT_EQ(out.count(QStringLiteral("    [")), 2);
}

// A test switch (the runner's close switch, the search hold) has its value only in a test
// start, whatever the environment holds: a variable left in a user's environment does nothing.
TEST(TestSwitchTest, OnlyATestStartSeesASwitch) {
    const bool testing = vek::KernelGUIConfig::flagTesting;
    const struct {
        bool testStart;
        const char* ms;  // null: unset
    } cases[] = {{false, "50"}, {true, "50"}, {true, nullptr}, {false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.testStart ? "test start, " : "user start, ") +
                     (c.ms != nullptr ? c.ms : "unset"));
        vek::KernelGUIConfig::flagTesting = c.testStart;
        if (c.ms != nullptr)
            qputenv("VEK_TEST_CLOSE_MS", c.ms);
        else
            qunsetenv("VEK_TEST_CLOSE_MS");
        EXPECT_EQ(vek::KernelGUIConfig::testSwitch("VEK_TEST_CLOSE_MS"),
                  c.testStart && c.ms != nullptr ? QString::fromLatin1(c.ms) : QString());
    }
    qunsetenv("VEK_TEST_CLOSE_MS");
    vek::KernelGUIConfig::flagTesting = testing;
}

// Whether the test switches act, seen at the very start of a process that never passed the
// runtime's start-up (a program building its kernel on its own, a test process), with the
// switches in its environment.
VEK_TEST_CHILD_NOAPP(testSwitchesBeforeTheStartUp) {
    std::printf("testing:%s close:'%s'\n", vek::KernelGUIConfig::flagTesting ? "true" : "false",
                vek::KernelGUIConfig::testSwitch("VEK_TEST_CLOSE_MS").toUtf8().constData());
    return 0;
}

// Only the runtime's start-up makes a test start (VEKTESTING set): before it, and in a start
// that skips it, a switch left in the environment does nothing.
TEST(TestSwitchTest, AStartThatSkipsTheRuntimesStartUpSeesNoSwitch) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("VEK_TEST_CLOSE_MS"), QStringLiteral("50"));
    const vektest::ChildResult r = vektest::runChild("testSwitchesBeforeTheStartUp", {}, env);
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(QStringLiteral("testing:false close:''\n")))
        << r.all().toStdString();
}
