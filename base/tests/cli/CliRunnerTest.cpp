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

ChildResult runDemo(const QStringList& args,
                    const QProcessEnvironment& env = QProcessEnvironment()) {
    return runProcess(QStringLiteral(CLI_DEMO), args, env);
}

ChildResult runRegression(const QStringList& args) {
    return runProcess(QStringLiteral(CLI_DEMO_REGRESSION), args);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The lines of the output that contain the text.
int countLines(const ChildResult& r, const QString& text) {
    int n = 0;
    for (const QString& line : r.all().split(QLatin1Char('\n'))) n += line.contains(text) ? 1 : 0;
    return n;
}

}  // namespace

// ---- console runner ------------------------------------------------------------------------

TEST(ConsoleRunner, HelpInAnyCaseAnywhereGives20AndTheHelpText) {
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
    EXPECT_EQ(part.exitCode, 1);
    EXPECT_TRUE(part.all().contains("     basicDemo .. a basic context")) << part.all().toStdString();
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
    EXPECT_TRUE(out.contains("EXIT_VEK_ERROR 7 - 'xml problem'"));
    EXPECT_EQ(countLines(r, "[ERROR]"), 2) << out.toStdString();  // the empty line and the text
}

TEST(ConsoleRunner, ArgumentContextGetsTheProgramArguments) {
    const ChildResult r = runDemo({"args", "--a", "x", "--b"});
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    const QString out = r.all();
    EXPECT_TRUE(out.contains("arg[1]=args"));
    EXPECT_TRUE(out.contains("arg[2]=--a"));
    EXPECT_TRUE(out.contains("arg[3]=x"));
    EXPECT_TRUE(out.contains("arg[4]=--b"));
    EXPECT_FALSE(out.contains("PlaceHolder"));
}

TEST(ConsoleRunner, LogLevelKeyFiltersTheRun) {
    const ChildResult all = runDemo({"levels"});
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
    const ChildResult r = runDemo(
        {"nosuch", "--logFile", "run.log", "--logDir", dir.path(), "--logRotate", "fortnight"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.all().contains("VekTestFramework::mainTest - FAILED !")) << r.all().toStdString();
    EXPECT_TRUE(r.all().contains("test 'nosuch' ?"));
}

TEST(ConsoleRunner, DuplicateNameEndsTheProgramWhileLoading) {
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
    const QString marker = dir.filePath("marker");
    const QString away = dir.filePath("away");
    ASSERT_TRUE(QDir().mkpath(away));

    // Started by a relative path: after the context has changed folder, that path no longer
    // names the program.
    const QFileInfo demo(QStringLiteral(CLI_DEMO));
    QProcessEnvironment env;
    env.insert("CLI_RESTART_ENV", "start");
    const ChildResult r = runProcess("./" + demo.fileName(),
                                     {"restart", "--marker", marker, "--dir", away}, env,
                                     demo.absolutePath());
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    const QString keys = QString("--dir %1 --marker %2").arg(away, marker);
    EXPECT_EQ(countLines(r, "first run, args:" + keys), 1) << r.all().toStdString();
    // The environment of the start, not the one the first run changed.
    EXPECT_EQ(countLines(r, "second run, args:" + keys + ", env:'start'"), 1);
    EXPECT_EQ(countLines(r, "executing test 'restart'"), 2);
}
