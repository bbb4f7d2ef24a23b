// External processes with real children (true, false, printenv, sleep and this test program),
// and the terminal wrapper checked with stand-in terminal scripts, so no window opens.
#include "TableRows.h"
#include "LoggedTest.h"
#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "PlatformSession.h"

#include "vek/LogLevel.h"
#include "vek/XProcess.h"
#include "vek/inline/Logger_inline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// Tests that check log lines.
class TerminalWrapperLogged : public vektest::LoggedTest {};
// A fixture with its own name, because googletest does not allow TEST and TEST_F in one suite and
// the tests without a log use the name XProcess.
class XProcessLogged : public vektest::LoggedTest {};

namespace {

// Runs the process to its end and returns its standard output.
QByteArray runToEnd(vek::XProcess& p) {
    // The waits drive the process, so no event loop has to run. ASSERT needs a function returning
    // void, so these are EXPECTs, and after a failed start the function still returns whatever
    // output there is.
    p.start();
    EXPECT_TRUE(p.waitForStarted(30000)) << p.program().toStdString();
    EXPECT_TRUE(p.waitForFinished(30000));
    return p.readAllStandardOutput();
}

// The environment a child printed with printenv.
QMap<QString, QString> childEnvironment(vek::XProcess& p) {
    // Replaces the program and arguments of p but leaves its environment alone, which is what the
    // callers want to see.
    p.setProgram(QStringLiteral("printenv"));
    p.setArguments({});
    QMap<QString, QString> env;
    for (const QByteArray& line : runToEnd(p).split('\n')) {
        const int eq = line.indexOf('=');
        // Drops the empty piece after the last line break and anything else without a name before
        // the equals sign.
        if (eq > 0)
            env.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return env;
}

// A stand-in terminal: prints each of its arguments on a line of its own.
void writeScript(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The quoted "$@" keeps each argument whole, so "a b" is printed on one line and not on two.
    f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done\n");
    f.close();
    ASSERT_TRUE(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
}

// Changes the environment of the test process itself, which children started afterwards inherit
// unless they are given their own.
void setVar(const char* name, const QString& value) { qputenv(name, value.toUtf8()); }

}  // namespace

// Prints its arguments, one per line.
VEK_TEST_CHILD(processPrintArgs) {
    for (int i = 1; i < argc; ++i) std::printf("%s\n", argv[i]);
    return 0;
}

TEST(XProcess, SetArgsTable) {
    // Blanks and tabs separate words outside quotes, and a quote also ends the word before it. So
    // "x"y"z" gives x, then y between the two quoted parts, then z. An empty pair of quotes is an
    // empty argument, while an empty line gives none.
    const struct {
        const char* line;
        QStringList want;
    } cases[] = {
        {"-c \"a b\" x", {"-c", "a b", "x"}},
        {"", {}},
        {"  a\t b  ", {"a", "b"}},
        {"\"\" x", {"", "x"}},
        {"\"x\"y\"z\"", {"x", "y", "z"}},
        {"a \"unclosed b", {"a"}},  // an unclosed quote drops the rest
        {"\"  keep  blanks \"", {"  keep  blanks "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        vek::XProcess p;
        // An argument is set beforehand so that setArgs must replace the list, also when the line
        // is empty.
        p.setArguments({"old"});
        p.setArgs(QString::fromUtf8(c.line));
        EXPECT_EQ(p.arguments(), c.want) << c.line;
    }

    // The child gets them so.
    vek::XProcess p;
    // The test program serves as its own child; the first argument selects processPrintArgs and is
    // not among the printed ones.
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArgs(QStringLiteral("--vek-child=processPrintArgs -c \"a b\" x"));
    EXPECT_EQ(runToEnd(p), QByteArray("-c\na b\nx\n"));
}

TEST(XProcess, AddEnvAddsToTheSystemEnvironmentOfTheMoment) {
    setVar("VEKTEST_BASE", QStringLiteral("base"));
    vek::XProcess p;
    // Each --KEY takes the word after it as its value. --B is followed directly by another key and
    // so has none, for which "NIX" is stored.
    p.addEnv(QStringLiteral("--A 1 --B --D \"x y\""));
    QMap<QString, QString> env = childEnvironment(p);
    EXPECT_EQ(env.value("A"), QLatin1String("1"));
    EXPECT_EQ(env.value("B"), QLatin1String("NIX"));
    EXPECT_EQ(env.value("D"), QLatin1String("x y"));
    EXPECT_EQ(env.value("VEKTEST_BASE"), QLatin1String("base"));
    EXPECT_EQ(env.value("HOME"), qEnvironmentVariable("HOME"));

    setVar("VEKTEST_BASE", QStringLiteral("later"));
    p.addEnv(QStringLiteral("--C 2 --HOME /elsewhere"));  // starts again from the system
    env = childEnvironment(p);
    EXPECT_EQ(env.value("C"), QLatin1String("2"));
    EXPECT_EQ(env.value("HOME"), QLatin1String("/elsewhere"));  // replaces
    EXPECT_EQ(env.value("VEKTEST_BASE"), QLatin1String("later"));
    // Each addEnv call builds the environment anew, so keys from the earlier call do not survive.
    EXPECT_FALSE(env.contains("A"));
    EXPECT_FALSE(env.contains("B"));
    EXPECT_NE(qEnvironmentVariable("HOME"), QLatin1String("/elsewhere"));  // ours unchanged
}

TEST_F(XProcessLogged, AddToPath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString old = qEnvironmentVariable("PATH");
    ASSERT_FALSE(old.isEmpty());
    vek::XProcess p;
    // An empty folder must change nothing; an empty element in PATH would stand for the current
    // folder.
    p.addToPath(QString());
    EXPECT_EQ(qEnvironmentVariable("PATH"), old);
    p.addToPath(dir.path());
    EXPECT_EQ(qEnvironmentVariable("PATH"), dir.path() + ":" + old);
    log.flush();
    EXPECT_EQ(log->count(QStringLiteral("pathOld:")), 1);  // the empty one logged nothing
    EXPECT_TRUE(log->contains("pathOld:'" + old + "'"));
    EXPECT_TRUE(log->contains("pathNew:'" + dir.path() + ":" + old + "'"));

    // Children inherit it, also through addEnv.
    EXPECT_EQ(childEnvironment(p).value("PATH"), dir.path() + ":" + old);
    p.addEnv(QStringLiteral("--X 1"));
    // addEnv copies the system environment when it is called, so it must see the PATH changed
    // above.
    EXPECT_EQ(childEnvironment(p).value("PATH"), dir.path() + ":" + old);

    // Without a PATH the folder stands alone: no empty element for the current folder.
    qunsetenv("PATH");
    // This part has to come last, since printenv could not be found any more with only the
    // temporary folder on PATH.
    p.addToPath(dir.path());
    EXPECT_EQ(qEnvironmentVariable("PATH"), dir.path());
}

TEST(XProcess, StateAndErrorTexts) {
    using P = QProcess;
    // The values are cast from plain numbers so that one outside the enum can be passed too; it
    // must yield a text with the number, not fail.
    const struct {
        int value;
        const char* text;
    } states[] = {
        {0, "NOT RUNNING"}, {1, "STARTING"}, {2, "RUNNING"}, {3, "UNKNOWN-PROCESS-STATE:3"}};
    for (const auto& s : states)
        EXPECT_EQ(vek::XProcess::processStateToString(P::ProcessState(s.value)),
                  QLatin1String(s.text));
    const struct {
        int value;
        const char* text;
    } errors[] = {{0, "FailedToStart"},  {1, "Crashed"},       {2, "Timedout"},
                  {3, "ReadError"},      {4, "FailedToStart"}, {5, "UnknownError"},
                  {9, "UNKNOWN ERROR:9"}};
    for (const auto& e : errors)
        EXPECT_EQ(vek::XProcess::processErrorToString(P::ProcessError(e.value)),
                  QLatin1String(e.text));

    // Without a start the pid is 0 and QProcess reports UnknownError as its initial error, which
    // toString shows as "(unknown?)".
    vek::XProcess never;
    EXPECT_EQ(never.toString(), QLatin1String("[0], NOT RUNNING (unknown?)"));
    EXPECT_EQ(never.processStateAsString(), QLatin1String("NOT RUNNING"));
    EXPECT_EQ(never.processErrorAsString(), QLatin1String("UnknownError"));
    EXPECT_TRUE(never.isNotRunning());
    EXPECT_EQ(never.processId_past(), 0);
}

TEST(XProcess, StatesSeenByTheListeners) {
    vek::XProcess p;
    QStringList seen;
    // Asks the process for its state from inside the listener and writes three digits for not
    // running, starting and running. Each entry must contain exactly one 1, so "010" means
    // starting.
    p.listenerState += [&] {
        seen << QStringLiteral("%1%2%3")
                    .arg(p.isNotRunning())
                    .arg(p.isStarting())
                    .arg(p.isRunning());
    };
    p.setProgram(QStringLiteral("true"));
    runToEnd(p);
    // starting (not running), running, not running again.
    EXPECT_EQ(seen, (QStringList{"010", "001", "100"}));
}

TEST(XProcess, ExitListenerTellsCrashFromNormalEnd) {
    const struct {
        const char* program;
        QStringList args;
        bool kill;
        bool crashed;
    } cases[] = {
        {"true", {}, false, false},
        {"false", {}, false, false},  // the exit code is not used
        {"sleep", {"600"}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        vek::XProcess p;
        // A list and not a single flag, so that a listener called twice or not at all fails the
        // comparison as well.
        QList<bool> exits;
        qint64 runningPid = 0;
        p.listenerExit += [&](bool crashed) { exits << crashed; };
        p.listenerState += [&] {
            // The pid is taken while the process runs, because processId() is 0 again after the
            // end and only processId_past() still has it.
            if (p.isRunning()) runningPid = p.processId();
        };
        p.setProgram(QLatin1String(c.program));
        p.setArguments(c.args);
        p.start();
        // kill must not come before the program has started, or there would be no running process
        // to end.
        ASSERT_TRUE(p.waitForStarted(30000));
        if (c.kill) {
            EXPECT_TRUE(p.isRunning());
            p.kill();  // SIGKILL
        }
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(exits, QList<bool>{c.crashed}) << c.program;
        EXPECT_GT(runningPid, 0);
        EXPECT_EQ(p.processId_past(), runningPid);  // kept after the end
        EXPECT_EQ(p.processId(), 0);
        EXPECT_TRUE(p.isNotRunning());
    }
}

TEST(XProcess, FailedStartFiresTheErrorList) {
    QTemporaryDir dir;
    vek::XProcess p;
    int errors = 0, exits = 0;
    p.listenerError += [&] { ++errors; };
    p.listenerExit += [&](bool) { ++exits; };
    p.setProgram(dir.path() + "/no-such-program");
    p.start();
    EXPECT_FALSE(p.waitForStarted(30000));
    EXPECT_EQ(errors, 1);
    // QProcess does not emit finished for a program that never started, so a caller who waits only
    // for the exit list would hear nothing.
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(p.toString(), QLatin1String("[0], NOT RUNNING err:FailedToStart"));
}

TEST_F(XProcessLogged, DebugTraceAndEnvironmentListing) {
    {
        // Runs with the switch off and is destroyed before it goes on, so none of its lines may
        // appear among those collected below.
        vek::XProcess quiet;
        quiet.addEnv(QStringLiteral("--Q 1"));
        quiet.setProgram(QStringLiteral("true"));
        runToEnd(quiet);
    }
    vek::XProcess::atomicFlagDebug = true;
    {
        // The inner scope makes the destructor run while the switch is still on; its trace is the
        // last line expected.
        vek::XProcess p;
        p.addEnv(QStringLiteral("--A 1"));
        p.setProgram(QStringLiteral("true"));
        runToEnd(p);
    }
    // The switch is shared by all XProcess objects, so it is cleared again before others are
    // created.
    vek::XProcess::atomicFlagDebug = false;
    log.flush();
    const QStringList expected{
        "XProcess::XProcess",
        "XProcess::addEnv, strEnv:--A 1",
        "XProcess::addEnv, key:A, val:1",
        "XProcess::XProcess, QProcess::stateChanged, state:STARTING",
        "XProcess::XProcess, QProcess::stateChanged, state:RUNNING",
        "XProcess::XProcess, QProcess::stateChanged, state:NOT RUNNING",
        "XProcess::XProcess, QProcess::ExitStatus:NORMAL",
        "XProcess::~XProcess",
    };
    QStringList got;
    for (const vektest::CapturedLine& line : log->lines()) {
        // Other log lines are skipped, so the comparison covers the order and number of the
        // XProcess lines alone.
        if (!line.text.startsWith(QLatin1String("XProcess::"))) continue;
        got << line.text;
        if (line.text.startsWith(QLatin1String("XProcess::addEnv, key:"))) {
            EXPECT_EQ(line.space, 4u);
        }
        if (line.text.contains(QLatin1String("ExitStatus"))) {
            EXPECT_EQ(line.level, vek::LOG_WARN);
        }
    }
    EXPECT_EQ(got, expected);  // and nothing from the process traced with the switch off

    vek::XProcess shown;
    shown.showEnv(2);  // no environment set: an empty listing
    vek::XProcess env;
    QProcessEnvironment e;
    // Inserted as B before A, while the listing is expected in order of the names.
    e.insert("B", "2");
    e.insert("A", "1");
    env.setProcessEnvironment(e);
    env.showEnv(2);
    log.flush();
    QStringList listing;
    for (const vektest::CapturedLine& line : log->lines())
        if (line.text.startsWith(QLatin1String("environment variables:")) ||
            line.text.contains('='))
            listing << QString::number(line.space) + " " + line.text;
    // The number in front is the indent. The argument 2 is the indent of the heading, and the
    // entries stand four further in, at 6.
    EXPECT_EQ(listing, (QStringList{"2 environment variables:0", "2 environment variables:2",
                                    "6 A=1", "6 B=2"}));
}

TEST(TerminalWrapper, ComposesTheTerminalCommand) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString xterm = dir.path() + "/x-terminal-emulator";
    const QString gnome = dir.path() + "/gnome-terminal";
    writeScript(xterm);
    writeScript(gnome);
    // PATH holds nothing but the temporary folder, so a terminal installed on the machine cannot
    // be picked.
    setVar("PATH", dir.path());
    setVar("DISPLAY", QStringLiteral(":99"));
    qunsetenv("WAYLAND_DISPLAY");

    QString program;
    QStringList args;
    using R = vek::platform::TerminalResult;
    // With both terminals present x-terminal-emulator wins. It takes the command after -e, with
    // each argument still separate.
    EXPECT_EQ(vek::platform::terminalCommand("prog", {"a b", "c"}, program, args), R::WRAPPED);
    EXPECT_EQ(program, xterm);
    EXPECT_EQ(args, (QStringList{"-e", "prog", "a b", "c"}));

    QFile::remove(xterm);
    qunsetenv("DISPLAY");
    setVar("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    // A Wayland display alone is enough, and gnome-terminal takes the command after "--" instead
    // of -e.
    EXPECT_EQ(vek::platform::terminalCommand("prog", {"x"}, program, args), R::WRAPPED);
    EXPECT_EQ(program, gnome);
    EXPECT_EQ(args, (QStringList{"--", "prog", "x"}));

    QFile::remove(gnome);
    program = "unchanged";
    // When nothing is wrapped, program and args must stay as the caller had them, so that the
    // direct start can use them.
    EXPECT_EQ(vek::platform::terminalCommand("prog", {}, program, args), R::NO_TERMINAL);
    EXPECT_EQ(program, QLatin1String("unchanged"));

    writeScript(xterm);
    qunsetenv("WAYLAND_DISPLAY");
    // A terminal is there again but neither display variable is set, which has to be told apart
    // from a missing terminal.
    EXPECT_EQ(vek::platform::terminalCommand("prog", {}, program, args), R::NO_DISPLAY);
    EXPECT_EQ(program, QLatin1String("unchanged"));
}

TEST_F(TerminalWrapperLogged, ProcessRunsInTheTerminal) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeScript(dir.path() + "/x-terminal-emulator");
    setVar("PATH", dir.path() + ":" + qEnvironmentVariable("PATH"));
    setVar("DISPLAY", QStringLiteral(":99"));

    vek::XProcess p;
    // Set before the program and arguments are known, so the command can only be composed at the
    // start.
    p.setWindowsConsoleWin();
    p.setProgram(QStringLiteral("printenv"));
    p.setArgs(QStringLiteral("HOME \"two words\""));
    // The stand-in terminal prints what it was given; the notifications concern it.
    EXPECT_EQ(runToEnd(p), QByteArray("-e\nprintenv\nHOME\ntwo words\n"));
    // After the start, program() names the terminal and no longer printenv. A repeated start
    // therefore has to recognise a command that is already wrapped.
    EXPECT_EQ(p.program(), dir.path() + "/x-terminal-emulator");
    // A second start runs the same command, not a terminal in a terminal.
    EXPECT_EQ(runToEnd(p), QByteArray("-e\nprintenv\nHOME\ntwo words\n"));

    // Without a display the program starts directly, with a warning.
    qunsetenv("DISPLAY");
    // Both variables must go, since either of them counts as a display.
    qunsetenv("WAYLAND_DISPLAY");
    vek::XProcess direct;
    direct.setWindowsConsoleWin();
    // Uses the start overload that takes program and arguments, so the request for a terminal must
    // be honoured on this way too.
    direct.start(QStringLiteral("printenv"), {QStringLiteral("HOME")});
    ASSERT_TRUE(direct.waitForFinished(30000));
    EXPECT_EQ(direct.readAllStandardOutput(), qEnvironmentVariable("HOME").toUtf8() + "\n");
    log.flush();
    EXPECT_TRUE(log->contains(QStringLiteral(
        "XProcess::setWindowsConsoleWin, no display, 'printenv' starts without a terminal")));
}
