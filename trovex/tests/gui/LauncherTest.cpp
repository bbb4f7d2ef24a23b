// The launcher with recorder scripts in a temporary folder: what a started program receives
// (argv, folder, environment) on both roads, for a file name full of shell syntax, and what
// reaches the output listeners.
#include "gui/apps/XApp.h"
#include "gui/apps/XAppRunner.h"

#include "AppKernel.h"
#include "LoggedTest.h"
#include "QtPrint.h"
#include "TestFiles.h"

#include "vek/XProcess.h"
#include "vek/inline/XEventListener_inline.h"
#include "vek/plind/XTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

using trovex::XApp;
using trovex::XAppRunner;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// A valid file name, since it has no slash, but a shell that read it as text would end a command
// at the semicolon, run "touch PWNED" and carry out the substitution. The two PWNED files are the
// traces expectNoInjection looks for.
const char* const evilName = "a b; touch PWNED $(touch PWNED2).txt";

// Writes its arguments, folder and a few variables to $REC_OUT (renamed in when complete).
const char* const recorderScript = R"(#!/bin/bash
{
  printf 'argc=%s\n' "$#"
  for a in "$@"; do printf 'arg=%s\n' "$a"; done
  printf 'pwd=%s\n' "$PWD"
  printf 'G_PATH=%s\n' "$G_PATH"
  printf 'A=%s\n' "$A"
  printf 'B=%s\n' "$B"
} > "$REC_OUT.part" && mv "$REC_OUT.part" "$REC_OUT"
)";

// A terminal: records its own arguments to $REC_TERM, then runs what follows its marker.
const char* const terminalScript = R"(#!/bin/bash
for a in "$@"; do printf '%s\n' "$a"; done > "$REC_TERM.part" && mv "$REC_TERM.part" "$REC_TERM"
[ "$1" = "--" ] && shift
exec "$@"
)";

// Tests start a program through XApp::on_exec and learn what it received from files the scripts
// write. The child inherits REC_OUT and REC_TERM from this process, so both variables must be set
// before the first start.
class LauncherTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        vektest::LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        recorder = script("recorder.sh", recorderScript);
        terminal = script("terminal.sh", terminalScript);
        outFile = dir.filePath("out.txt");
        termFile = dir.filePath("term.txt");
        qputenv("REC_OUT", outFile.toUtf8());
        qputenv("REC_TERM", termFile.toUtf8());
        qputenv("TROVEX_TERMINAL", terminal.toUtf8());
        work = dir.filePath("work dir $(x)");
        ASSERT_TRUE(QDir().mkpath(work));
        evil = dir.filePath(evilName);
        vektest::writeFile(evil, "content");
        // A static call: the file belongs to no single XApp. From here on $(G_PATH) and $(G_FILE)
        // in the tests stand for the path and the name of this file.
        XApp::set_file(QFileInfo(evil));
        // The lambda holds this and fills outputs, so the id is kept for TearDown to take it out
        // again before the fixture goes away.
        listenerId = XAppRunner::listenerOutput += [this](const QString& t) { outputs << t; };
    }
    void TearDown() override {
        XAppRunner::listenerOutput.removeListener(listenerId);
        // The flag is static and would outlive the test. Resetting it here also covers a test that
        // a failed ASSERT ended before its own reset.
        vek::XProcess::atomicFlagDebug = false;
    }

    QString script(const QString& name, const char* text) {
        const QString p = dir.filePath(name);
        vektest::writeFile(p, text);
        // The scripts are started by path, which needs the execute bit; a file that can merely be
        // read and written would not start.
        QFile::setPermissions(
            p, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return p;
    }
    // The recorder's lines once its file is complete.
    QStringList recorded(const QString& file) {
        // Existence is enough to wait for: the scripts write to a ".part" file and rename it, so
        // the final name appears with the whole content.
        EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(file); })) << file.toStdString();
        const QString text = QString::fromUtf8(vektest::readFile(file));
        // Tests that start programs in a loop wait for the same name again. Left in place, the old
        // file would end the next wait at once and supply the previous case's lines.
        QFile::remove(file);
        // Dropping empty parts removes the one after the last newline. An empty argument still
        // shows in the recorder's file, as "arg=", but would vanish from the terminal's, which has
        // bare lines.
        return text.split('\n', Qt::SkipEmptyParts);
    }
    // Cuts the four characters of "arg=" and keeps the order of the arguments. The "argc=" line
    // does not match, as its fourth character is a "c".
    QStringList argsOf(const QStringList& lines) {
        QStringList out;
        for (const QString& l : lines)
            if (l.startsWith("arg=")) out << l.mid(4);
        return out;
    }
    // Takes the first line that starts with the key and an equals sign, and keeps later equals
    // signs in the value. "<missing>" tells a line that is absent from a variable that is empty.
    QString valueOf(const QStringList& lines, const QString& key) {
        for (const QString& l : lines)
            if (l.startsWith(key + "=")) return l.mid(key.size() + 1);
        return "<missing>";
    }
    // The touch commands in evilName use relative names, so their files would land in the folder
    // of the shell that ran them: the temporary folder, the working folder or the folder of the
    // test process.
    void expectNoInjection() {
        for (const QString& d : {dir.path(), work, QDir::currentPath()}) {
            EXPECT_FALSE(QFileInfo::exists(QDir(d).filePath("PWNED"))) << d.toStdString();
            EXPECT_FALSE(QFileInfo::exists(QDir(d).filePath("PWNED2"))) << d.toStdString();
        }
    }
    // Texts reach the listeners a moment after the event that sends them (a timer of the GUI
    // thread); a timer of the same delay set after that event runs after them.
    void waitOutDelivery() {
        // Shared with the timer's lambda: if the wait gives up first, the late timer still writes
        // to a live flag and not to a dead local.
        auto passed = std::make_shared<bool>(false);
        vek::XTools::run_in_gui_thread([passed] { *passed = true; }, XAppRunner::outputDelayMs);
        EXPECT_TRUE(waitUntil([passed] { return *passed; }));
    }
    XApp direct(const QString& program, const QString& args) {
        XApp a;
        a.setName("t");
        a.setPath(program);
        a.setArguments(args);
        return a;
    }

    AppKernel app;
    QTemporaryDir dir;
    QString recorder, terminal, outFile, termFile, work, evil;
    QStringList outputs;
    unsigned int listenerId = 0;
};

}  // namespace

// The arguments are divided by the blanks and quotes of the configured text, not by those of the
// file name. "--in=$(G_PATH) -v" must give two arguments although the path itself contains blanks.
TEST_F(LauncherTest, DirectRoadPassesTheFileAsOneArgumentWhateverItsName) {
    const QString p = QFileInfo(evil).absoluteFilePath();
    const struct {
        const char* args;
        QStringList expected;
    } cases[] = {{"$(G_PATH)", {p}},
                 {"\"$(G_PATH)\"", {p}},
                 {"--in=$(G_PATH) -v", {"--in=" + p, "-v"}},
                 {"-a \"two words\" $(G_FILE)", {"-a", "two words", QString(evilName)}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        XApp a = direct(recorder, c.args);
        ASSERT_TRUE(a.on_exec());
        const QStringList lines = recorded(outFile);
        EXPECT_EQ(argsOf(lines), c.expected);
        EXPECT_EQ(valueOf(lines, "G_PATH"), p);  // the file's variables reach the child
    }
    expectNoInjection();
    EXPECT_TRUE(qgetenv("G_PATH").isEmpty());  // and never the running process
}

TEST_F(LauncherTest, EnvironmentPairsReachTheChildButNoValueTheLog) {
    vek::XProcess::atomicFlagDebug = true;
    XApp a = direct(recorder, "x");
    a.setEnviro("A=1 B=\"two $(G_FILE) words\"");
    ASSERT_TRUE(a.on_exec());
    const QStringList lines = recorded(outFile);
    EXPECT_EQ(valueOf(lines, "A"), "1");
    EXPECT_EQ(valueOf(lines, "B"), QString("two %1 words").arg(evilName));
    log.flush();
    // "two " is the start of B's value and distinctive enough to search for. A's value, "1", could
    // turn up in any log line and is not checked.
    for (const QString& line : log->texts())
        EXPECT_FALSE(line.contains("two ")) << line.toStdString();
    vek::XProcess::atomicFlagDebug = false;
}

TEST_F(LauncherTest, TerminalRoadHandsTheShellReferencesNotTheFileName) {
    XApp a;
    a.setName("term");
    a.setPath(recorder);
    a.setArguments("\"$(G_PATH)\" $(G_PATH)");
    a.setWorkingDir(work);
    a.setFlagTerminal(true);
    ASSERT_TRUE(a.on_exec());
    const QStringList term = recorded(termFile);
    // One line per word: the marker, "bash", "-c", the command text, "bash" and the folder. None
    // of them contains a newline, so the number of lines is the number of words.
    ASSERT_EQ(term.size(), 6) << term.join(" | ").toStdString();
    EXPECT_EQ(term[0], "--");
    EXPECT_EQ(term.mid(1, 2), QStringList({"bash", "-c"}));
    // After "-c" and its text bash takes the next word as $0 and the one after as $1. The folder,
    // whose name contains "$(x)", thus arrives as data, and a failed cd leaves before the program
    // starts.
    EXPECT_EQ(term[3], QString("cd -- \"$1\" || exit; %1 \"${G_PATH}\" ${G_PATH}").arg(recorder));
    EXPECT_EQ(term[4], "bash");
    EXPECT_EQ(term[5], work);
    EXPECT_FALSE(term.join('\n').contains("PWNED"));

    // Run in its environment, the program gets the path (quoted: one word) in its folder.
    const QStringList lines = recorded(outFile);
    const QString p = QFileInfo(evil).absoluteFilePath();
    ASSERT_GE(argsOf(lines).size(), 1);
    // Only the first argument is compared. The second reference has no quotes, so bash splits its
    // value at the blanks into several words, though it does not run them as commands.
    EXPECT_EQ(argsOf(lines)[0], p);
    EXPECT_EQ(valueOf(lines, "pwd"), work);
    expectNoInjection();
}

// The blank after "true" stands between the program and its empty argument text. With the window
// kept open, "; exec bash" follows, so an interactive shell takes over once the program has ended.
TEST_F(LauncherTest, TerminalRoadKeepsTheWindowOpenOnlyWhenAsked) {
    const struct {
        bool open;
        const char* text;
    } cases[] = {{false, "true "}, {true, "true ; exec bash"}};
    for (const auto& c : cases) {
        XApp a;
        a.setPath("true");
        a.setFlagTerminal(true);
        a.setFlagTermWinOpen(c.open);
        ASSERT_TRUE(a.on_exec());
        const QStringList term = recorded(termFile);
        // No working folder: no "cd" and no folder word.
        EXPECT_EQ(term, QStringList({"--", "bash", "-c", c.text, "bash"}));
    }
}

TEST_F(LauncherTest, NoTerminalMeansNoStart) {
    XApp a;
    a.setPath("true");
    a.setFlagTerminal(true);
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    // Two cases: a chosen terminal that does not exist, and no choice at all, for which the empty
    // array stands.
    for (const QByteArray& chosen : {dir.filePath("missing-terminal").toUtf8(), QByteArray()}) {
        SCOPED_TRACE(chosen.toStdString());
        if (chosen.isEmpty())
            qunsetenv("TROVEX_TERMINAL");
        else
            qputenv("TROVEX_TERMINAL", chosen);
        // Without this the message of the first case would satisfy the check of the second.
        log->clear();
        EXPECT_FALSE(a.on_exec());
        log.flush();
        EXPECT_TRUE(
            log->contains("WinRunProgram::on_exec, processID cannot start_global:no "
                          "terminal program"));
    }
    // The terminal road never sends anything to the output listeners.
    waitOutDelivery();
    EXPECT_TRUE(outputs.isEmpty());
}

TEST_F(LauncherTest, OutputListenersGetTheOutputOrANotice) {
    const QString silent = script("silent.sh", "#!/bin/bash\nexit 0\n");
    // The doubled backslash leaves "\n" for the script's printf to turn into a line break. The
    // umlauts check that the bytes are decoded as UTF-8.
    const QString talker = script("talker.sh", "#!/bin/bash\nprintf 'Grüße\\nline 2'\n");
    // $$ is the script's own process id, so it ends by a signal and not by an exit code.
    const QString crasher = script("crasher.sh", "#!/bin/bash\nkill -SEGV $$\n");
    const struct {
        QString program;
        QString expected;
    } cases[] = {{silent, "Process result is empty!"},
                 {talker, QString::fromUtf8("Grüße\nline 2")},
                 {crasher, QString("Process crashed\n").repeated(4)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        outputs.clear();
        XApp a = direct(c.program, "");
        a.setFlagShowOutput(true);
        ASSERT_TRUE(a.on_exec());
        // The list is searched for a whole entry, so output delivered in several pieces would not
        // match.
        EXPECT_TRUE(waitUntil([&] { return outputs.contains(c.expected); }));
    }
}

TEST_F(LauncherTest, UnstartableProgramSendsTheErrorTextWhateverTheFlag) {
    for (const bool show : {false, true}) {
        // An absolute path without a file, a bare name to be looked up, and an empty program. Each
        // must make on_exec return false and still deliver exactly one text.
        for (const QString& program :
             {dir.filePath("no-such-program"), QString("trovex-no-such-program"), QString()}) {
            SCOPED_TRACE(program.toStdString());
            outputs.clear();
            XApp a = direct(program, "$(G_PATH)");
            a.setFlagShowOutput(show);
            EXPECT_FALSE(a.on_exec());
            EXPECT_TRUE(waitUntil([&] { return !outputs.isEmpty(); }));
            EXPECT_EQ(outputs, QStringList({QString("Process Error\n").repeated(2)}));
        }
    }
}

TEST_F(LauncherTest, NormalEndWithoutTheFlagSendsNothing) {
    vek::XProcess::atomicFlagDebug = true;  // the process logs its end and its deletion
    XApp a = direct(recorder, "x");
    ASSERT_TRUE(a.on_exec());
    // The lines are not needed; the call waits until the recorder has written its file and removes
    // it.
    recorded(outFile);
    // The end handler deletes the process: once it is gone, the end was handled. The start
    // was logged before (the toolkit reports a start before the end of the same process).
    EXPECT_TRUE(waitUntil([&] { return log->contains("XProcess::~XProcess"); }));
    EXPECT_TRUE(log->contains("XProcess::XProcess, QProcess::ExitStatus:NORMAL"));
    EXPECT_TRUE(log->contains("WinRunProgram::on_exec, processID:"));
    // That nothing was sent can be judged only after the delivery delay has passed; checked at
    // once, the list would be empty in either case.
    waitOutDelivery();
    EXPECT_TRUE(outputs.isEmpty()) << outputs.join("|").toStdString();
}
