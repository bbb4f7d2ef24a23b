// The context registry: registration, lookup, filtering, listing, running and emptying.
#include "TableRows.h"
#include "TestKernel.h"
#include "CaptureAppender.h"

#include "vek/Kernel.h"
#include "vek/TestContextAdder.h"
#include "vek/inline/Logger_inline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using vek::TestContext;
using vek::TestContextAdder;
using Args = vektest::ProgramArgs;
using ArgsKernel = vektest::TestKernel;

// Every case starts and ends with an empty registry.
class Registry : public ::testing::Test {
protected:
    // The registry is static and shared by the whole process. Clearing it before each case as well
    // as after keeps out contexts that other code has registered.
    void SetUp() override { TestContextAdder::deleteAll(); }
    void TearDown() override { TestContextAdder::deleteAll(); }

    // The DEBUG lines as "indentation|text", up to the marker logged last.
    static QStringList debugLines(vektest::CaptureLogger& log) {
        // The marker has level INFO, so the filter below leaves it out. Waiting for it ensures
        // that the DEBUG lines logged earlier have reached the capture.
        vek::logInfoF("end of lines");
        EXPECT_TRUE(log->waitFor("end of lines"));
        QStringList lines;
        for (const vektest::CapturedLine& l : log->lines()) {
            if (l.level == vek::LOG_DEBUG) lines << QString::number(l.space) + "|" + l.text;
        }
        return lines;
    }
};

// Records which phases ran; the phase named by failAt returns its code.
struct PhaseTest : vek::FullTest {
    // A failing name that no phase has, such as "none", makes all four phases return 0.
    PhaseTest(QString failing, int failCode) : failAt(std::move(failing)), code(failCode) {}
    int phase(const char* name) {
        // Noted before the result is chosen, so the failing phase itself also appears in the list.
        ran << name;
        return failAt == name ? code : 0;
    }
    int parseArguments(vek::Kernel&) override { return phase("parse"); }
    int prepareTest(vek::Kernel&) override { return phase("prepare"); }
    int exec(vek::Kernel&) override { return phase("exec"); }
    int shutDown(vek::Kernel&) override { return phase("shutDown"); }
    QString failAt;
    int code;
    QStringList ran;
};

}  // namespace

TEST_F(Registry, LookupByExactName) {
    // Constructing the temporary does the registration; the entry stays in the registry after the
    // temporary is gone.
    TestContextAdder([] { return 3; }, "app", "", true);
    EXPECT_TRUE(TestContextAdder::hasTest("app"));
    EXPECT_FALSE(TestContextAdder::hasTest("App"));
    EXPECT_EQ(TestContextAdder::getTestContext("app").key(), "app");
    EXPECT_TRUE(bool(TestContextAdder::getTestContext("app")));

    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    TestContext& none = TestContextAdder::getTestContext("");
    // Failed lookups are compared by address: they return a reference to one shared empty context,
    // so callers get an object they can test as a bool instead of a null pointer.
    EXPECT_EQ(&none, &TestContext::empty);
    EXPECT_FALSE(bool(none));
    EXPECT_EQ(&TestContextAdder::getTestContext("other"), &TestContext::empty);
    EXPECT_TRUE(debugLines(log).isEmpty());  // no message for either

    // Held in a named variable because the kernel is given pointers into it, which must stay valid
    // while the kernel is used.
    Args args({"prog"});
    ArgsKernel kernel(args.argc, args.pointers.data());
    // Running the empty context is allowed: it logs an error text and returns -1 instead of
    // calling through an unset function.
    EXPECT_EQ(none.exec(kernel), -1);
    EXPECT_TRUE(log->waitFor("TestContext::exec - no function pointer set !"));
}

TEST_F(Registry, FilterIgnoresCaseAndAllMeansEverything) {
    TestContextAdder([] { return 0; }, "app", "", true);
    TestContextAdder([] { return 0; }, "xtree.writeReadTree2", "tree round trip", false);
    TestContextAdder([] { return 0; }, "Zeta", "", false);

    const auto found = TestContextAdder::getTestsByFilter("APP");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->key(), "app");

    struct Case {
        const char* filter;
        QStringList names;
    };
    // The filter matches a part of the name in any case: "TREE" finds "xtree.writeReadTree2". Both
    // "all" and the empty filter select everything, and no match gives an empty result.
    const std::vector<Case> cases = {
        {"all", {"Zeta", "app", "xtree.writeReadTree2"}},  // QString order: upper case first
        {"", {"Zeta", "app", "xtree.writeReadTree2"}},
        {"TREE", {"xtree.writeReadTree2"}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        QStringList names;
        for (const TestContext* t : TestContextAdder::getTestsByFilter(c.filter)) names << t->key();
        EXPECT_EQ(names, c.names) << c.filter;
        // The second query function must select the same number of contexts for the same filter.
        EXPECT_EQ(TestContextAdder::getTests(c.filter).size(), std::size_t(c.names.size()));
    }
}

TEST_F(Registry, ShowAllListsKindsDotsAndCounts) {
    TestContextAdder([] { return 0; }, "app", "", true);
    TestContextAdder([] { return 0; }, "xtree.writeReadTree2", "tree round trip", false);
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    TestContextAdder::showTests(0, "all");
    // A name is indented by four more than the number passed in. A blank before it marks a basic
    // context and a plus sign an extra one; dots follow only when there is a description.
    EXPECT_EQ(debugLines(log),
              QStringList({"4| app", "4|+xtree.writeReadTree2 .. tree round trip", "0|",
                           "0|basic tests:1", "0|extra tests:1", "0|all   tests:2", "0|"}));
}

TEST_F(Registry, ShowWithoutFilterListsBasicContextsOnly) {
    TestContextAdder([] { return 0; }, "app", "the program", true);
    TestContextAdder([] { return 0; }, "xtree.writeReadTree2", "tree round trip", false);
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    // The longest name has 20 characters and gets two dots, so descriptions start in one column:
    // "app" with 3 characters gets 19. The extra context is not listed, yet its name sets the
    // width and it is counted.
    TestContextAdder::showTests(2, "");
    // The dots count from the longest name of all contexts.
    EXPECT_EQ(debugLines(log),
              QStringList({"6|app " + QString(19, '.') + " the program", "0|", "2|basic tests:1",
                           "2|extra tests:1", "2|all   tests:2", "0|", "2|Tests total:2"}));
}

TEST_F(Registry, ShowWithFilterCountsTheSelection) {
    TestContextAdder([] { return 0; }, "app", "", true);
    TestContextAdder([] { return 0; }, "xtree.writeReadTree2", "tree round trip", false);
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    // The basic, extra and all counts still cover the whole registry. Only the closing line tells
    // how many contexts the filter selected, here 1 of 2.
    TestContextAdder::showTests(0, "Tree");
    EXPECT_EQ(debugLines(log), QStringList({"4|+xtree.writeReadTree2 .. tree round trip", "0|",
                                            "0|basic tests:1", "0|extra tests:1", "0|all   tests:2",
                                            "0|", "0|Tests total:1 of 2 - filtered by:'Tree'"}));
}

TEST_F(Registry, FullTestStopsAtTheFirstFailingPhase) {
    Args args({"prog"});
    ArgsKernel kernel(args.argc, args.pointers.data());
    struct Case {
        const char* failAt;
        int expected;
        QStringList ran;
    };
    // The phases run in a fixed order, and the first code other than 0 ends the run and becomes
    // the result. In the "prepare" row that is 5, and neither exec nor shutDown is called.
    const std::vector<Case> cases = {
        {"prepare", 5, {"parse", "prepare"}},
        {"parse", 2, {"parse"}},
        {"shutDown", 9, {"parse", "prepare", "exec", "shutDown"}},
        {"none", 0, {"parse", "prepare", "exec", "shutDown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        // The row that expects success still gets a failure code of 1, so a phase that failed by
        // mistake would show in the result.
        PhaseTest test(c.failAt, c.expected == 0 ? 1 : c.expected);
        // The context works on the address of a local object, which is declared first and so
        // outlives it.
        TestContext context(&test, "phases", "", false);
        EXPECT_EQ(context.exec(kernel), c.expected) << c.failAt;
        EXPECT_EQ(test.ran, c.ran) << c.failAt;
    }
}

TEST_F(Registry, ArgumentEntryGetsTheKernelStatics) {
    Args first({"first", "a"});
    ArgsKernel kernelA(first.argc, first.pointers.data());
    Args second({"second", "b", "c"});
    // Building this kernel replaces the static argument count and vector, while the first kernel
    // keeps its own parsed command.
    ArgsKernel kernelB(second.argc, second.pointers.data());

    QStringList seen;
    TestContext context(
        [&](int argc, char** argv) {
            for (int i = 0; i < argc; ++i) seen << argv[i];
            return argc;
        },
        "args", "", false);
    // The entry sees "second", "b" and "c" and returns their count, 3, although the first kernel
    // was passed in.
    EXPECT_EQ(context.exec(kernelA), 3);  // the statics, from the kernel built last
    EXPECT_EQ(seen, QStringList({"second", "b", "c"}));

    // An entry that takes a kernel gets the very one passed to exec, so the command is "a" from
    // the first kernel and not "b" from the statics.
    TestContext onKernel([&](vek::Kernel& k) { return k.getCommand() == "a" ? 1 : 2; }, "k", "",
                         false);
    EXPECT_EQ(onKernel.exec(kernelA), 1);
}

TEST_F(Registry, DeleteAllDestroysContextsAndRegistrationStartsOver) {
    // The shared pointer serves as a probe: once it is moved into the registered function, the
    // weak pointer expires exactly when the last copy of that function is destroyed.
    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    TestContextAdder([held = std::move(alive)] { return *held; }, "app", "", true);
    EXPECT_FALSE(watch.expired());

    TestContextAdder::deleteAll();
    EXPECT_TRUE(watch.expired());  // emptying destroys the contexts
    EXPECT_FALSE(TestContextAdder::hasTest("app"));
    EXPECT_TRUE(TestContextAdder::getTestsByFilter("").empty());
    {
        vektest::CaptureLogger log;
        ASSERT_TRUE(log.ok());
        // After emptying, the registry itself is gone, so the lookup logs a message. An unknown
        // name in an existing registry gives the same empty context silently.
        EXPECT_EQ(&TestContextAdder::getTestContext("app"), &TestContext::empty);
        EXPECT_TRUE(log->waitFor("TestContextAdder::getTestContext, tcm == nullptr"));
    }

    // The first registration after emptying sets the registry up again, holding nothing from
    // before.
    TestContextAdder([] { return 0; }, "later", "", true);
    EXPECT_TRUE(TestContextAdder::hasTest("later"));
    EXPECT_FALSE(TestContextAdder::hasTest("app"));
    EXPECT_EQ(TestContextAdder::getTestsByFilter("all").size(), 1u);
}

TEST(TestContextText, NameAndDescription) {
    // The description is appended after a comma only when there is one; otherwise the text is the
    // bare name.
    EXPECT_EQ(TestContext([] { return 0; }, "app", "", true).toString(), "app");
    EXPECT_EQ(TestContext([] { return 0; }, "demo", "shows it", false).toString(),
              "demo, shows it");
    EXPECT_TRUE(TestContext([] { return 0; }, "app", "", true).isBasicTest());
    EXPECT_EQ(TestContext::empty.toString(), "");
    EXPECT_FALSE(TestContext::empty.isBasicTest());
}
