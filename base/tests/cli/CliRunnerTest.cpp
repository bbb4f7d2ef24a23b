// The console runner and the regression runner end to end: the demo program runs as a
// subprocess, its exit code and standard output are checked.
#include "ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using vektest::ChildResult;
using vektest::runProcess;

// CLI_DEMO has to be defined by the build as a string literal, because QStringLiteral works on
// literals alone.
ChildResult runDemo(const QStringList& args,
                    const QProcessEnvironment& env = QProcessEnvironment()) {
    return runProcess(QStringLiteral(CLI_DEMO), args, env);
}

// Starts the demo whose main calls the regression runner. The first argument is either the path of
// a list file or a filter on context names; without one the runner gives 30.
ChildResult runRegression(const QStringList& args) {
    return runProcess(QStringLiteral(CLI_DEMO_REGRESSION), args);
}

// False on a failed open or a short write. The QFile closes when it goes out of scope, so the
// bytes are in the file before a child process is started to read it.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The lines of the output that contain the text.
int countLines(const ChildResult& r, const QString& text) {
    int n = 0;
    // Counts lines, not occurrences: a line holding the text twice adds 1. A longer row of the
    // same character matches too, so a search for 54 stars would also count a row of 68.
    for (const QString& line : r.all().split(QLatin1Char('\n'))) n += line.contains(text) ? 1 : 0;
    return n;
}

}  // namespace

// ---- console runner ------------------------------------------------------------------------

TEST(ConsoleRunner, HelpInAnyCaseAnywhereGives20AndTheHelpText) {
    // Help has to win over a valid context name before it and over another key, whatever the case
    // of its letters.
    const QList<QStringList> cases = {{"--HeLp"}, {"ok", "--help"}, {"seven", "--x", "--HELP"}};
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ChildResult r = runDemo(args);
        EXPECT_EQ(r.exitCode, 20) << r.all().toStdString();
        EXPECT_TRUE(r.all().contains("testing based on Vekron"));
        EXPECT_TRUE(r.all().contains(" --logRotate (minute | hour | day | month | year)"));
        EXPECT_TRUE(r.all().contains("main method 'XMem.simple'"));
        EXPECT_FALSE(r.all().contains("executing test"));  // no context ran
    }
}

TEST(ConsoleRunner, WithoutCommandListsTheBasicContexts) {
    const ChildResult r = runDemo({});
    EXPECT_EQ(r.exitCode, 1) << r.all().toStdString();
    const QString out = r.all();
    EXPECT_TRUE(out.contains("    basicDemo .. a basic context")) << out.toStdString();
    EXPECT_TRUE(out.contains("    seven"));
    EXPECT_FALSE(out.contains("extraDemo"));
    // The counts follow from the demo's registrations: ok, seven and basicDemo pass true and are
    // basic; extraDemo, args, restart, levels and relpath pass false and are extra, so 3 + 5 = 8.
    // A context added to the demo changes these numbers here and in the tests below.
    EXPECT_TRUE(out.contains("basic tests:3"));
    EXPECT_TRUE(out.contains("extra tests:5"));
    EXPECT_TRUE(out.contains("Tests total:8"));
}

TEST(ConsoleRunner, UnknownNameListsMatchesAndSaysNotFound) {
    const ChildResult r = runDemo({"nosuch"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.all().contains("test 'nosuch' not found")) << r.all().toStdString();
    EXPECT_TRUE(r.all().contains("Tests total:0 of 8 - filtered by:'nosuch'"));

    // A part of names lists those contexts with their kind.
    const ChildResult part = runDemo({"Demo"});
    // Two contexts contain "Demo", yet none is run: a context starts by its full name, and a part
    // of a name gives a list and exit code 1.
    EXPECT_EQ(part.exitCode, 1);
    // In this list the column before the name tells the kind: a blank for a basic context, a plus
    // for an extra one.
    EXPECT_TRUE(part.all().contains("     basicDemo .. a basic context"))
        << part.all().toStdString();
    EXPECT_TRUE(part.all().contains("    +extraDemo .. an extra context"));
    EXPECT_TRUE(part.all().contains("Tests total:2 of 8 - filtered by:'Demo'"));
    EXPECT_TRUE(part.all().contains("test 'Demo' not found"));
}

TEST(ConsoleRunner, AllListsEveryContextWithoutNotFound) {
    const ChildResult r = runDemo({"all"});
    EXPECT_EQ(r.exitCode, 1);
    const QString out = r.all();
    EXPECT_TRUE(out.contains("    +extraDemo .. an extra context")) << out.toStdString();
    EXPECT_TRUE(out.contains("     ok"));
    EXPECT_TRUE(out.contains("all   tests:8"));
    EXPECT_FALSE(out.contains("not found"));
    EXPECT_FALSE(out.contains("Tests total"));
}

TEST(ConsoleRunner, ResultZeroIsFramedWithStars) {
    const ChildResult r = runDemo({"ok"});
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    const QString out = r.all();
    EXPECT_TRUE(out.contains("executing test 'ok'"));
    EXPECT_TRUE(out.contains(QString(82, '-')));
    // One row above the result line and one below it. The result line itself starts with three
    // stars and so is not counted.
    EXPECT_EQ(countLines(r, QString(54, '*')), 2);
    EXPECT_TRUE(out.contains("*** 'ok', result:0, executed in ")) << out.toStdString();
    EXPECT_FALSE(out.contains("EXIT_VEK_ERROR"));
}

TEST(ConsoleRunner, NonZeroResultIsTheExitCodeWithItsText) {
    const ChildResult r = runDemo({"seven"});
    EXPECT_EQ(r.exitCode, 7) << r.all().toStdString();
    const QString out = r.all();
    EXPECT_EQ(countLines(r, QString(54, '~')), 2);
    EXPECT_TRUE(out.contains("~~~ 'seven', result:7, executed in "));
    // The context returns a bare 7; the runner adds the text that belongs to that code.
    EXPECT_TRUE(out.contains("EXIT_VEK_ERROR 7 - 'xml problem'"));
    EXPECT_EQ(countLines(r, "[ERROR]"), 2) << out.toStdString();  // the empty line and the text
}

TEST(ConsoleRunner, ArgumentContextGetsTheProgramArguments) {
    const ChildResult r = runDemo({"args", "--a", "x", "--b"});
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    const QString out = r.all();
    // Index 1 is the context's own name, so its keys start at 2. Index 0 is left unchecked because
    // it depends on how the program was started.
    EXPECT_TRUE(out.contains("arg[1]=args"));
    EXPECT_TRUE(out.contains("arg[2]=--a"));
    EXPECT_TRUE(out.contains("arg[3]=x"));
    EXPECT_TRUE(out.contains("arg[4]=--b"));
    EXPECT_FALSE(out.contains("PlaceHolder"));
}

TEST(ConsoleRunner, LogLevelKeyFiltersTheRun) {
    const ChildResult all = runDemo({"levels"});
    // Also the control for the second run: it shows that the context does write a debug line, so
    // its absence there is the work of the level key.
    EXPECT_TRUE(all.all().contains("levels: a debug line")) << all.all().toStdString();
    EXPECT_TRUE(all.all().contains("levels: an info line"));

    const ChildResult info = runDemo({"levels", "--logLevel", "info"});
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_FALSE(info.all().contains("levels: a debug line")) << info.all().toStdString();
    EXPECT_TRUE(info.all().contains("levels: an info line"));
}

TEST(ConsoleRunner, LoggerThatCannotStartEndsAtOnceWithOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // "fortnight" is not among the rotation units that the help text lists, which is what keeps
    // the logger from starting.
    const ChildResult r = runDemo(
        {"nosuch", "--logFile", "run.log", "--logDir", dir.path(), "--logRotate", "fortnight"});
    EXPECT_EQ(r.exitCode, 1);
    // An unknown context gives exit code 1 as well, so the message has to tell the two cases
    // apart.
    EXPECT_TRUE(r.all().contains("VekTestFramework::mainTest - FAILED !")) << r.all().toStdString();
    EXPECT_TRUE(r.all().contains("test 'nosuch' ?"));
}

TEST(ConsoleRunner, DuplicateNameEndsTheProgramWhileLoading) {
    // The contexts are registered by constructors of namespace-scope objects, which run before
    // main. The second "dup" therefore ends the program before the valid name "ok" is looked at.
    const ChildResult r = runProcess(QStringLiteral(CLI_DEMO_DUP), {"ok"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.crashed);
    EXPECT_TRUE(r.all().contains("TestContextMap::addTestContext, key 'dup' already added"))
        << r.all().toStdString();
    EXPECT_FALSE(r.all().contains("executing test"));
}

TEST(ConsoleRunner, RestartRunsTheSameProgramAgainWithItsStartArguments) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The context takes an existing marker as the sign of its second run, so the file must not
    // exist yet; a fresh temporary folder ensures that.
    const QString marker = dir.filePath("marker");
    const QString away = dir.filePath("away");
    // The first run changes into this folder and returns 4 if it can't. It returns 5 if the marker
    // can't be created, so the exit code tells which step failed.
    ASSERT_TRUE(QDir().mkpath(away));

    // Started by a relative path: after the context has changed folder, that path no longer
    // names the program.
    const QFileInfo demo(QStringLiteral(CLI_DEMO));
    QProcessEnvironment env;
    // The first run sets this variable to "changed" before it asks for the restart, so a second
    // run that inherited the running environment would print that instead of "start".
    env.insert("CLI_RESTART_ENV", "start");
    const ChildResult r =
        runProcess("./" + demo.fileName(), {"restart", "--marker", marker, "--dir", away}, env,
                   demo.absolutePath());
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    // The keys are written with --dir first although the command line gives --marker first, so the
    // expected text must not follow the order of the arguments.
    const QString keys = QString("--dir %1 --marker %2").arg(away, marker);
    EXPECT_EQ(countLines(r, "first run, args:" + keys), 1) << r.all().toStdString();
    // The environment of the start, not the one the first run changed.
    EXPECT_EQ(countLines(r, "second run, args:" + keys + ", env:'start'"), 1);
    // Both runs write to the same captured output, one such line each. A third would mean that the
    // restart repeats.
    EXPECT_EQ(countLines(r, "executing test 'restart'"), 2);
}

// ---- regression runner ---------------------------------------------------------------------

class RegressionRunner : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Writes the text as list.txt and returns its path; a second call within one test overwrites
    // the first list. EXPECT is used because the fatal ASSERT macros need a function that returns
    // void.
    QString list(const QByteArray& text) {
        const QString path = dir.filePath("list.txt");
        EXPECT_TRUE(writeFile(path, text));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(RegressionRunner, ListFileStopsAtExitAndAllPassing) {
    // Each line tries one rule: a comment, a configuration line that is not counted as a test, a
    // line ending in CR LF, a context with a key, an empty line, and "exit". If "seven" after the
    // exit were loaded, its result 7 would turn the exit code from 0 into 1.
    const ChildResult r =
        runRegression({list("# two tests, then the end\n"
                            "RegTestConfig --resetLogLineNumber false --logLevel 3\n"
                            "ok\r\n"
                            "basicDemo --some key\n"
                            "\n"
                            "exit\n"
                            "seven\n")});
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    const QString out = r.all();
    EXPECT_TRUE(out.contains("run 2 tests now...")) << out.toStdString();
    EXPECT_TRUE(out.contains("TEST [001] 'ok', in "));
    EXPECT_TRUE(out.contains("TEST [002] 'basicDemo', in "));
    EXPECT_FALSE(out.contains("'seven'"));
    EXPECT_EQ(countLines(r, QString(68, '*')), 3);  // before the tests and around the summary
    EXPECT_TRUE(out.contains("*** RegressionTests: All 2 tests are OK"));
    EXPECT_TRUE(out.contains("run 2 tests within "));
}

TEST_F(RegressionRunner, OneFailingTestFailsTheRun) {
    const ChildResult r = runRegression({list("ok\nseven\n")});
    // The run reports 1 for a failed test, not that test's own 7, unlike the console runner.
    EXPECT_EQ(r.exitCode, 1) << r.all().toStdString();
    const QString out = r.all();
    EXPECT_TRUE(out.contains("[ERROR]")) << out.toStdString();
    EXPECT_TRUE(out.contains("TEST [002] 'seven' Error:7 => 'xml problem', in "));
    EXPECT_TRUE(out.contains("~~~ RegressionTests: Total Tests:2, 1 are OK, 1 Failed\n"));
    EXPECT_EQ(countLines(r, QString(69, '~')), 2);
}

TEST_F(RegressionRunner, UnknownContextIsSkippedAndTheRestLoads) {
    const ChildResult r = runRegression({list("nosuch --x 1\nok\n")});
    // A skipped line is logged but neither fails the run nor enters the total, which is 1 below.
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    EXPECT_TRUE(r.all().contains("RegressionTests::addTest, test <nosuch> not found"));
    EXPECT_TRUE(r.all().contains("*** RegressionTests: All 1 tests are OK"));
}

TEST_F(RegressionRunner, ListOfCommentsOnlyIsAllOk) {
    const ChildResult r = runRegression({list("# nothing\n#\n")});
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    EXPECT_TRUE(r.all().contains("*** RegressionTests: All 0 tests are OK"));
}

TEST_F(RegressionRunner, FilterSelectsContextsOrFails) {
    // No file has this name in the list's place, so the argument is taken as a filter. A filter
    // without a match is an error, whereas a list without tests passes.
    const ChildResult none = runRegression({"zzz"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.all().contains("no tests found with filter  <zzz>"))
        << none.all().toStdString();

    const ChildResult demos = runRegression({"Demo"});
    // The filter picks extra contexts as well as basic ones.
    EXPECT_EQ(demos.exitCode, 0) << demos.all().toStdString();
    EXPECT_TRUE(demos.all().contains("TEST [001] 'basicDemo', in "));
    EXPECT_TRUE(demos.all().contains("TEST [002] 'extraDemo', in "));
}

TEST_F(RegressionRunner, WithoutArgumentGives30Silently) {
    const ChildResult r = runRegression({});
    EXPECT_EQ(r.exitCode, 30);
    EXPECT_TRUE(r.out.isEmpty()) << r.all().toStdString();
}

TEST_F(RegressionRunner, RelpathIsTheFolderOfTheList) {
    // The content does not matter: the context tests whether the file exists and returns 4 if not,
    // which would fail the run.
    ASSERT_TRUE(writeFile(dir.filePath("data.txt"), "x"));
    // The list named by a path relative to the current folder.
    const QString path = list("relpath --file data.txt\n");
    // The child starts in the temporary folder, so the bare name "list.txt" resolves there.
    // RELPATH must still come out as an absolute path.
    const ChildResult r =
        runProcess(QStringLiteral(CLI_DEMO_REGRESSION), {"list.txt"}, {}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    EXPECT_TRUE(r.all().contains("RELPATH=" + QFileInfo(path).absolutePath()));
}

TEST_F(RegressionRunner, LogLevelOfATestLineHoldsForThatTestOnly) {
    // The same context runs twice, first with its own level, then without. One INFO line in all is
    // right: 0 would mean that level 1 stayed in force, 2 that it was ignored.
    const ChildResult r = runRegression({list("levels --logLevel 1\nlevels\n")});
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    // Simple level 1 shows errors only; the list's default level 3 shows INFO again.
    EXPECT_EQ(countLines(r, "levels: an info line"), 1) << r.all().toStdString();
    EXPECT_EQ(countLines(r, "levels: a debug line"), 0);
}
