// The program starter with real children: PATH lookup, argument and environment lists with
// blanks, the child's work folder, its log lines, and the replacement of a running program.
#include "TableRows.h"
#include "LoggedTest.h"
#include "CaptureAppender.h"
#include "ChildProcess.h"

#include "vek/CommandLine.h"
#include "vek/LogLevel.h"
#include "vek/XProcess.h"
#include "vek/XProgramStraight.h"
#include "vek/XRecord.h"
#include "vek/inline/Logger_inline.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

// Tests that check log lines.
class ProgramStarterLogged : public vektest::LoggedTest {};

namespace {

// The ASSERT macros leave the current function with a plain return, so this helper must return
// void. A failed assertion here ends only the helper: the test is marked as failed, but its caller
// goes on.
void writeFile(const QString& path, const QByteArray& content, bool executable) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    // Closing writes out the buffer and releases the file. Linux refuses to execute a file that is
    // still open for writing.
    f.close();
    if (executable) {
        // The execute bit is added to the permissions the file already has, so the owner keeps
        // read access, which the shell needs to run the script.
        ASSERT_TRUE(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
    }
}

// Prints its folder, its arguments and the variable VEKTEST_E, one per line.
const QByteArray toolScript =
    "#!/bin/sh\npwd\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done\n"
    "printf 'E=%s\\n' \"$VEKTEST_E\"\n";

// Lets the event loop run until the object is gone; at most ten seconds.
bool waitDeleted(QPointer<vek::XProcess>& p) {
    // An object that is already gone sends no further destroyed signal, so waiting would last
    // until the timeout.
    if (p.isNull()) return true;
    QEventLoop loop;
    QObject::connect(p.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    // The loop is the timer's receiver. If the object goes first and this function returns, the
    // pending timeout is dropped with the loop instead of reaching a dead local.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    // Deletion and timeout both end the loop in the same way. The QPointer tells them apart,
    // because it turns null when its object is destroyed.
    return p.isNull();
}

}  // namespace

TEST_F(ProgramStarterLogged, FindsTheProgramOnPathAndPassesWholeValues) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path();
    for (const char* d : {"/folderNamed", "/notExecutable", "/bin", "/work"})
        ASSERT_TRUE(QDir().mkpath(root + d));
    ASSERT_TRUE(QDir().mkpath(root + "/folderNamed/vektest-tool"));  // a folder, not a program
    writeFile(root + "/notExecutable/vektest-tool", toolScript, false);
    writeFile(root + "/bin/vektest-tool", toolScript, true);
    // The lookup has to pass a folder of the right name, an empty entry (the two colons) and a
    // file without the execute bit before it reaches bin. The change lasts for the rest of this
    // process, so the old PATH stays at the end; KilledChildLogsTheCrash still has to find sleep.
    qputenv("PATH", (root + "/folderNamed::" + root + "/notExecutable:" + root +
                     "/bin:" + qEnvironmentVariable("PATH"))
                        .toUtf8());

    vek::CommandLine cmd;
    cmd.setProgram(QStringLiteral("vektest-tool"));
    cmd.setCommand(QStringLiteral("run"));
    cmd.setString(QStringLiteral("v"), QStringLiteral("1"));
    cmd.setString(QStringLiteral("text"), QStringLiteral("two  words"));
    // A null value gives an option without a value: in the expected output --flag is followed
    // directly by --text.
    cmd.setString(QStringLiteral("flag"), QString());
    vek::XRecord env;
    // The double blank would shrink or split the value if the environment passed through a shell
    // or a blank-separated list.
    env.setString(QStringLiteral("VEKTEST_E"), QStringLiteral("x  y z"));
    vek::XProgramStraight starter;
    starter.setCmd(cmd);
    starter.setRecEnv(env);
    starter.setWorkPath(root + "/work");
    EXPECT_TRUE(starter.hasValidWorkPath());

    const QString ownFolder = QDir::currentPath();
    QPointer<vek::XProcess> p = starter.startProgram();
    ASSERT_FALSE(p.isNull());
    // The bare name was replaced by the full path that the lookup found.
    EXPECT_EQ(p->program(), root + "/bin/vektest-tool");
    ASSERT_TRUE(p->waitForFinished(30000));
    // The output belongs to the process object, so it must be read before waitDeleted lets that
    // object go.
    const QByteArray out = p->readAllStandardOutput();
    // The temporary folder may lie behind a symbolic link, while pwd reports the resolved path,
    // hence canonicalPath. The options were set as v, text, flag but arrive sorted by name, after
    // the command.
    const QByteArray want = QDir(root + "/work").canonicalPath().toUtf8() +
                            "\nrun\n--flag\n--text\ntwo  words\n--v\n1\nE=x  y z\n";
    EXPECT_EQ(out, want);
    EXPECT_EQ(QDir::currentPath(), ownFolder);  // only the child changed its folder

    // Qt's processId gives 0 once a process has ended, so the remembered id is needed here. It
    // must be fetched before the object deletes itself.
    const qint64 pid = p->processId_past();
    EXPECT_TRUE(waitDeleted(p));  // the process deleted itself after its end
    log.flush();
    const QString pids = QString::number(pid);
    // A braced list in a range loop needs elements of one type. The first text is therefore a
    // QString literal, like the QString results of the concatenations.
    for (const QString& text :
         {QStringLiteral("XProgramStraight::startProgram"),
          "XProgramStraight::startProgram, strPath '" + root + "/bin/vektest-tool'",
          "XProgramStraight::startProgram, running PID:" + pids,
          "XProgramStraight::startProgram, processID:" + pids + " started",
          "XProgramStraight::startProgram, listenerExit, process [" + pids + "] exit"})
        EXPECT_TRUE(log->contains(text)) << text.toStdString() << "\n"
                                         << log->texts().join('\n').toStdString();
    for (const vektest::CapturedLine& line : log->lines())
        if (line.text.contains(QLatin1String("listenerExit"))) {
            // A normal exit is logged at test level; KilledChildLogsTheCrash expects the error
            // level for a crash.
            EXPECT_EQ(line.level, vek::LOG_TEST);
        }
    EXPECT_FALSE(log->contains(QStringLiteral("cannot set directory")));
}

// A failed lookup does not make startProgram return null. The caller still gets a process object,
// and the failure shows in its state and in the log.
TEST_F(ProgramStarterLogged, UnknownNameGoesToTheToolkitUnchanged) {
    vek::CommandLine cmd;
    cmd.setProgram(QStringLiteral("vektest-no-such-tool"));
    vek::XProgramStraight starter;
    starter.setCmd(cmd);
    starter.setWorkPath(QStringLiteral("/no/such/folder"));  // ignored without a message
    EXPECT_FALSE(starter.hasValidWorkPath());

    vek::XProcess* p = starter.startProgram();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->program(), QLatin1String("vektest-no-such-tool"));
    EXPECT_TRUE(p->isNotRunning());
    // The invalid folder was not handed on to the process either.
    EXPECT_EQ(p->workingDirectory(), QString());
    delete p;  // one that never started stays with the caller
    log.flush();
    // The process id in the text is the toolkit's view at the time of the error.
    const QRegularExpression errLine(QStringLiteral(
        "^XProgramStraight::startProgram, da proc err:\\[\\d+\\], NOT RUNNING err:FailedToStart$"));
    // The anchors make the pattern cover a whole line, and the digits stand for an id that the
    // test cannot know.
    EXPECT_FALSE(log->texts().filter(errLine).isEmpty()) << log->texts().join('\n').toStdString();
    EXPECT_TRUE(log->contains(
        QStringLiteral("XProgramStraight::startProgram, processID cannot start_global:")));
    EXPECT_FALSE(log->contains(QStringLiteral("cannot set directory")));
}

// Only an existing folder is valid: an empty path, a plain file and a missing entry are all
// refused.
TEST(ProgramStarter, WorkPathValidity) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    writeFile(tmp.path() + "/file", "x", false);
    const struct {
        QString path;
        bool valid;
    } cases[] = {{QString(), false},
                 {tmp.path(), true},
                 {tmp.path() + "/file", false},
                 {tmp.path() + "/none", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        vek::XProgramStraight s;
        s.setWorkPath(c.path);
        EXPECT_EQ(s.hasValidWorkPath(), c.valid) << c.path.toStdString();
    }
}

TEST_F(ProgramStarterLogged, KilledChildLogsTheCrash) {
    vek::CommandLine cmd;
    // Ten minutes of sleep outlast the test by far, so the child's end comes from the kill below.
    cmd.setProgram(QStringLiteral("sleep"));
    cmd.setCommand(QStringLiteral("600"));
    vek::XProgramStraight starter;
    starter.setCmd(cmd);
    QPointer<vek::XProcess> p = starter.startProgram();
    ASSERT_FALSE(p.isNull());
    ASSERT_TRUE(p->isRunning());
    // The id is taken while the child still runs, because the log line to look for contains it.
    const QString pid = QString::number(p->processId());
    p->kill();
    ASSERT_TRUE(p->waitForFinished(30000));
    EXPECT_TRUE(waitDeleted(p));
    log.flush();
    bool seen = false;
    for (const vektest::CapturedLine& line : log->lines())
        if (line.text.startsWith("XProgramStraight::startProgram, listenerExit, process [" + pid +
                                 "] exit, flagCrashed:")) {
            // The loop alone would pass if no line matched, so the flag proves that the crash line
            // exists.
            seen = true;
            EXPECT_EQ(line.level, vek::LOG_ERROR);
        }
    EXPECT_TRUE(seen) << log->texts().join('\n').toStdString();
}

TEST_F(ProgramStarterLogged, ShowDescribesIt) {
    vek::CommandLine cmd;
    cmd.setProgram(QStringLiteral("prog"));
    vek::XRecord env;
    env.setString(QStringLiteral("K"), QStringLiteral("v"));
    vek::XProgramStraight s;
    s.setCmd(cmd);
    s.setRecEnv(env);
    s.show(2);
    log.flush();
    // Lines with other texts are ignored, but these four must come once each and in this order.
    // The number in front is the line's indentation: 2 as passed to show, 6 for the two parts, 14
    // for the record's entry.
    QStringList got;
    for (const vektest::CapturedLine& line : log->lines())
        if (line.text == QLatin1String("XProgramStraight") ||
            line.text == QLatin1String("Environment") ||
            line.text == QLatin1String("CommandLine::showParsedArgs") ||
            line.text == QLatin1String("K: 'v'"))
            got << QString::number(line.space) + " " + line.text;
    EXPECT_EQ(got, (QStringList{"2 XProgramStraight", "6 CommandLine::showParsedArgs",
                                "6 Environment", "14 K: 'v'"}));
}

// Replaces itself with the program named by the arguments: program, command, then pairs of
// variable name and value for the record. Reaching the end means the replacement failed.
VEK_TEST_CHILD(starterRestart) {
    // The first two arguments are read without a look at argc, so a caller must pass at least
    // program and command.
    vek::CommandLine cmd;
    cmd.setProgram(QString::fromUtf8(argv[1]));
    cmd.setCommand(QString::fromUtf8(argv[2]));
    vek::XRecord env;
    // A last name without a value is dropped. With printenv, VEKTEST_R, VEKTEST_R, hello world,
    // argc is 5: i = 3 sets the one variable, and i = 5 ends the loop.
    for (int i = 3; i + 1 < argc; i += 2)
        env.setString(QString::fromUtf8(argv[i]), QString::fromUtf8(argv[i + 1]));
    vek::XProgramStraight s;
    s.setCmd(cmd);
    s.setRecEnv(env);
    const bool result = s.reStartProgram();
    std::printf("still running, result %s\n", result ? "true" : "false");
    // Both codes differ from the 0 and 1 that the tests expect from printenv, so a failed
    // replacement cannot pass for the new program's exit.
    return result ? 8 : 7;
}

TEST(ProgramStarter, RestartReplacesTheProgramWithOnlyTheRecordsVariables) {
    // The replacement would end the test runner itself, so it happens in a child. The first
    // VEKTEST_R is the argument of printenv, the second names the variable in the record.
    const vektest::ChildResult r =
        vektest::runChild("starterRestart", {"printenv", "VEKTEST_R", "VEKTEST_R", "hello world"});
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    EXPECT_EQ(r.out, QByteArray("hello world\n"));

    // HOME is set for this test, but the replacement gets the record's variables only.
    ASSERT_FALSE(qEnvironmentVariable("HOME").isEmpty());
    const vektest::ChildResult home =
        vektest::runChild("starterRestart", {"printenv", "HOME", "VEKTEST_R", "x"});
    // printenv exits with 1 and prints nothing when the variable is not set.
    EXPECT_EQ(home.exitCode, 1) << home.all().toStdString();
    EXPECT_EQ(home.out, QByteArray());
}

TEST(ProgramStarter, RestartOfANonExecutableReturnsFalse) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    writeFile(tmp.path() + "/plain", toolScript, false);
    // Two ways to fail: a full path to a file without the execute bit, and a name that no PATH
    // folder holds. In both cases the child survives the call and reports it.
    for (const QString& program : {tmp.path() + "/plain", QStringLiteral("vektest-no-such-tool")}) {
        const vektest::ChildResult r = vektest::runChild("starterRestart", {program, "x"});
        EXPECT_EQ(r.exitCode, 7) << r.all().toStdString();
        EXPECT_TRUE(r.out.contains("still running, result false")) << r.all().toStdString();
    }
}
