// The runtime entry and the start-up runner, run for real: a program that starts through the
// entry is run as a child process with its own HOME and XDG folders, and the tests read its
// exit code, its console output and the configuration file it leaves.
#include "ChildProcess.h"
#include "QtPrint.h"

#include "vek/XNode.h"
#include "vek/plind/event/XFilterQEvents.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// Used for the folder, the file name and the application's node below the root, so it has to agree
// with the name the probe goes by.
const QString kApp = QStringLiteral("plind_runtime_probe");

// Both %1 are filled by the one arg, which gives
// .../vekron/plind_runtime_probe/plind_runtime_probe-config.xml. The path is worked out in the
// test process, so it is the child's file only while both see the same data folder.
QString configPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vekron/%1/%1-config.xml").arg(kApp);
}

// What the probe's environment adds to the system's: no run-state dialog unless env asks for one.
QProcessEnvironment probeEnvironment(const QList<QPair<QString, QString>>& env) {
    QProcessEnvironment e;
    e.insert(QStringLiteral("vekShowState"), QStringLiteral("2"));
    // As in every test of the project: the toolkit's platform plugin keeps a few objects to
    // the end of the process.
    e.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("halt_on_error=1:detect_leaks=0"));
    // Inserted last, so a test's pair replaces a default of the same key: {"vekShowState", "1"}
    // wins over the 2 above.
    for (const auto& kv : env) e.insert(kv.first, kv.second);
    return e;
}

vektest::ChildResult probe(const QStringList& args = {},
                           const QList<QPair<QString, QString>>& env = {}) {
    return vektest::runProcess(QStringLiteral(VEK_RUNTIME_PROBE), args, probeEnvironment(env));
}

// The probe started as probe() starts it, sent SIGTERM (as a logout or kill sends it) once its
// output holds the text, and its end awaited.
vektest::ChildResult probeKilledAt(const QString& text,
                                   const QList<QPair<QString, QString>>& env = {}) {
    // QProcess hands the child exactly the environment it is given, so the system's is taken first
    // and the probe's additions are laid over it.
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    const QProcessEnvironment added = probeEnvironment(env);
    for (const QString& key : added.keys()) e.insert(key, added.value(key));
    QProcess process;
    process.setProcessEnvironment(e);
    // Both streams land in one text, so the awaited line is found whichever of them it is written
    // to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(VEK_RUNTIME_PROBE), QStringList());
    vektest::ChildResult r;
    QElapsedTimer clock;
    clock.start();
    // Ends when the text is seen, the child is gone or 60 seconds have passed. The short waits of
    // 100 ms keep all three conditions checked.
    while (!r.out.contains(text.toUtf8()) && process.state() != QProcess::NotRunning &&
           clock.elapsed() < 60000) {
        process.waitForReadyRead(100);
        r.out += process.readAll();
    }
    // Without the text no signal is sent. A child that is still running then uses up the wait
    // below and counts as timed out.
    if (r.out.contains(text.toUtf8())) process.terminate();
    r.timedOut = !process.waitForFinished(30000);
    vektest::endProcess(process);
    // Picks up what the child wrote between the signal and its end, which is the part these tests
    // are mostly after.
    r.out += process.readAll();
    r.crashed = process.exitStatus() == QProcess::CrashExit;
    // QProcess has a meaningful exit code only after a normal end. A child that simply dies of the
    // signal counts as crashed and gives -1, so an expected 0 proves an orderly shutdown.
    r.exitCode = r.crashed || r.timedOut ? -1 : process.exitCode();
    return r;
}

// The value of the child's "PROBE key=value" line, or a null text.
QString said(const vektest::ChildResult& r, const QString& key) {
    // The first matching line wins. A key printed twice, such as dialog=open and then
    // dialog=rejected, gives "open", so a later value has to be searched for in the whole output.
    const QString prefix = QStringLiteral("PROBE %1=").arg(key);
    for (const QString& line : QString::fromUtf8(r.out).split(QLatin1Char('\n')))
        if (line.startsWith(prefix)) return line.mid(prefix.size());
    return QString();
}

// A file that cannot be opened gives the same empty array as an empty file, so callers make sure
// first that it exists.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes over the tree that parseFile returns. A null result stays an empty pointer, which the
// callers assert on before use.
std::unique_ptr<vek::XNode> readConfig(const QString& path) {
    return std::unique_ptr<vek::XNode>(vek::XNode::parseFile(path));
}

// Changes the probe's configuration file on disk (made by a first run).
void editConfig(const std::function<void(vek::XNode* root, vek::XNode* app)>& edit) {
    std::unique_ptr<vek::XNode> root = readConfig(configPath());
    // A failed ASSERT leaves only this function; the calling test goes on, marked as failed. The
    // tree is freed on return, so edit must not keep the pointers it gets.
    ASSERT_TRUE(root);
    vek::XNode* app = root->getCreateNode(kApp, QString());
    edit(root.get(), app);
    ASSERT_TRUE(root->saveNodeToXml(configPath(), QStringLiteral("edited by the test")));
}

// Needed before editConfig, which changes a file but does not make one. A later call in the same
// test runs the probe on the file already there.
void firstRun() {
    const vektest::ChildResult r = probe();
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    ASSERT_TRUE(QFile::exists(configPath()));
}

std::string show(const vektest::ChildResult& r) { return r.all().toStdString(); }

}  // namespace

TEST(RuntimeEntryTest, HelpInAnyCaseAnswersWithTheUsageText) {
    const vektest::ChildResult r =
        probe({QStringLiteral("--hElP")}, {{QStringLiteral("CONSOLEONLY"), QStringLiteral("1")}});
    EXPECT_EQ(r.exitCode, 20) << show(r);
    const QString out = QString::fromUtf8(r.out);
    // Line breaks and padding are part of the match here and in the next check, so a change to the
    // layout of the usage text shows up.
    EXPECT_TRUE(out.contains(QStringLiteral("supported environments variables\n $CONSOLEONLY\n")));
    EXPECT_TRUE(out.contains(QStringLiteral(" --logRotate\n                \nmain method: app")));
    EXPECT_TRUE(out.trimmed().endsWith(QStringLiteral("main method: app"))) << show(r);
    EXPECT_TRUE(said(r, QStringLiteral("ran")).isNull());  // the main method did not run
    EXPECT_TRUE(QFile::exists(configPath()));              // prepared before the help

    // PROBE_HELP makes the probe's main pass its own text to runStandard in place of a null
    // pointer, and that text then replaces the default usage completely.
    const vektest::ChildResult own =
        probe({QStringLiteral("--HELP")}, {{QStringLiteral("CONSOLEONLY"), QStringLiteral("1")},
                                           {QStringLiteral("PROBE_HELP"), QStringLiteral("1")}});
    EXPECT_EQ(own.exitCode, 20) << show(own);
    EXPECT_TRUE(QString::fromUtf8(own.out).contains(QStringLiteral("probe help text")));
    EXPECT_FALSE(QString::fromUtf8(own.out).contains(QStringLiteral("main method:")));
}

TEST(RuntimeEntryTest, ConfigurationPathBeforeAndAfterTheApplicationObjectIsOneFile) {
    const vektest::ChildResult r = probe();
    ASSERT_EQ(r.exitCode, 0) << show(r);
    // The probe reports its path from inside the main method, when the application object exists,
    // and it must equal the one worked out here.
    EXPECT_EQ(said(r, QStringLiteral("config")), configPath());
    std::unique_ptr<vek::XNode> root = readConfig(configPath());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getType(), QStringLiteral("Vekron"));
    EXPECT_EQ(root->getName(), QStringLiteral("Ludra"));
    // Preparing the file at the start and saving it at the end have to meet in one node; a second
    // one would split the settings.
    EXPECT_EQ(root->getTypedChildren(kApp).size(), 1u);
}

TEST(RuntimeEntryTest, ScaleFactorFromTheConfiguredFontScale) {
    firstRun();
    // The expected values are texts because the probe prints its QT_SCALE_FACTOR as it stands: 125
    // percent becomes "1.25", and 100 becomes "1", not "1.00".
    struct Case {
        int fontScale;
        const char* expected;
    };
    for (const Case& c : {Case{100, "1"}, Case{125, "1.25"}, Case{300, "3"}}) {
        SCOPED_TRACE(c.fontScale);
        // The scale is stored at the root, not in the application's node. Each round edits the
        // file that the round before left behind.
        editConfig([&](vek::XNode* root, vek::XNode*) {
            root->setInt(QStringLiteral("fontScale"), c.fontScale);
        });
        const vektest::ChildResult r = probe();
        ASSERT_EQ(r.exitCode, 0) << show(r);
        EXPECT_EQ(said(r, QStringLiteral("scale")), QString::fromLatin1(c.expected));
    }
}

TEST(RunnerTest, FailedRunLeavesTheFileAndGoodRunWritesTheSettings) {
    firstRun();
    // Compared byte by byte later, so even a rewrite with equal settings but another heading would
    // be noticed.
    const QByteArray before = bytesOf(configPath());
    const vektest::ChildResult failed =
        probe({}, {{QStringLiteral("PROBE_RESULT"), QStringLiteral("3")}});
    EXPECT_EQ(failed.exitCode, 3) << show(failed);
    EXPECT_EQ(bytesOf(configPath()), before);

    // A German desktop: the file still carries numbers with a point.
    const vektest::ChildResult good =
        probe({}, {{QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8")},
                   {QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8")}});
    ASSERT_EQ(good.exitCode, 0) << show(good);
    EXPECT_EQ(said(good, QStringLiteral("locale")), QStringLiteral("de_DE"));
    // The probe formats 1.5 with snprintf, which follows the C library's number locale, while the
    // locale line comes from QLocale. German there and a point here means that only the toolkit
    // side went German.
    EXPECT_EQ(said(good, QStringLiteral("number")), QStringLiteral("1.50"));
    const QByteArray after = bytesOf(configPath());
    EXPECT_NE(after, before);
    EXPECT_TRUE(after.contains("Basic Configuration of Vekron / plind_runtime_probe"));
    std::unique_ptr<vek::XNode> root = readConfig(configPath());
    ASSERT_TRUE(root);
    vek::XNode* app = root->getCreateNode(kApp, QString());
    // The fallback "none" is a value the test does not accept, so a missing attribute fails
    // instead of passing for "false".
    EXPECT_EQ(app->getString(QStringLiteral("VEKDEBUG_EVENT"), QStringLiteral("none")),
              QStringLiteral("false"));
    EXPECT_EQ(app->getString(QStringLiteral("VEKDEBUG_DRAW_LAYOUT"), QStringLiteral("none")),
              QStringLiteral("false"));
    EXPECT_TRUE(app->hasAttribute(QStringLiteral("VEKSTYLE")));
    const QString version = root->getString(QStringLiteral("version"), QString());
    EXPECT_TRUE(version.contains(QLatin1Char('.'))) << version.toStdString();
    EXPECT_FALSE(version.contains(QLatin1Char(',')));
    // The log window's node of this run, with its default look.
    EXPECT_NE(app->query(QStringLiteral("Testing/app/XTools/AppenderGUI/LogWindow/RendererLine")),
              nullptr);
}

TEST(RunnerTest, RunStateDialogAfterAFailedRunOrWhenAlwaysAsked) {
    // PROBE_MODAL starts a timer that names the modal dialog and closes it; otherwise the dialog
    // would wait for a user. The three runs cover the switch: 0 with result 3 shows the dialog, 1
    // shows it even with result 0, and 2 shows none even with result 3.
    const vektest::ChildResult failed =
        probe({}, {{QStringLiteral("PROBE_RESULT"), QStringLiteral("3")},
                   {QStringLiteral("PROBE_MODAL"), QStringLiteral("1")},
                   {QStringLiteral("vekShowState"), QStringLiteral("0")}});
    EXPECT_EQ(failed.exitCode, 3) << show(failed);
    EXPECT_EQ(said(failed, QStringLiteral("modal")), QStringLiteral("DiaVekState"));
    EXPECT_TRUE(QString::fromUtf8(failed.out).contains(QStringLiteral("EXIT_VEK_ERROR 3 - '")));

    const vektest::ChildResult always =
        probe({}, {{QStringLiteral("PROBE_MODAL"), QStringLiteral("1")},
                   {QStringLiteral("vekShowState"), QStringLiteral("1")}});
    EXPECT_EQ(always.exitCode, 0) << show(always);
    EXPECT_EQ(said(always, QStringLiteral("modal")), QStringLiteral("DiaVekState"));

    // Never: the summary lines instead.
    const vektest::ChildResult never =
        probe({}, {{QStringLiteral("PROBE_RESULT"), QStringLiteral("3")}});
    EXPECT_EQ(never.exitCode, 3) << show(never);
    EXPECT_TRUE(said(never, QStringLiteral("modal")).isNull());
    EXPECT_TRUE(QString::fromUtf8(never.out).contains(QStringLiteral("*** 'app' executed in ")));
}

TEST(RunnerTest, SwitchesOfTheCommandLineAreKeptForTheNextStart) {
    // After the command word the keys come in pairs, "--NAME" and then its value.
    const vektest::ChildResult r =
        probe({QStringLiteral("app"), QStringLiteral("--VEKDEBUG_DRAW_LAYOUT"),
               QStringLiteral("true"), QStringLiteral("--VEKSTYLE"), QStringLiteral("dark")});
    ASSERT_EQ(r.exitCode, 0) << show(r);
    std::unique_ptr<vek::XNode> root = readConfig(configPath());
    ASSERT_TRUE(root);
    vek::XNode* app = root->getCreateNode(kApp, QString());
    // Read back from the file after the child has ended, so this checks what was saved, not what
    // the run used.
    EXPECT_EQ(app->getString(QStringLiteral("VEKDEBUG_DRAW_LAYOUT"), QString()),
              QStringLiteral("true"));
    EXPECT_EQ(app->getString(QStringLiteral("VEKSTYLE"), QString()), QStringLiteral("dark"));
}

TEST(RunnerTest, CfgKeyReadsAndWritesAnotherFile) {
    QTemporaryDir dir;
    // Only the folder exists at this point; the run has to make the file itself.
    const QString other = dir.filePath(QStringLiteral("other-config.xml"));
    // The first argument is the command word (replaced by the main method); keys follow.
    const vektest::ChildResult r = probe({QStringLiteral("app"), QStringLiteral("--cfg"), other});
    ASSERT_EQ(r.exitCode, 0) << show(r);
    ASSERT_TRUE(QFile::exists(other));
    EXPECT_TRUE(QFile::exists(configPath()));  // the entry prepared the default file anyway
    std::unique_ptr<vek::XNode> root = readConfig(other);
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->getCreateNode(kApp, QString())->hasAttribute(QStringLiteral("VEKSTYLE")));
    EXPECT_TRUE(bytesOf(other).contains("Basic Configuration of Vekron"));
    // The heading with the slash is the one a good run writes when it saves its settings. Its
    // absence shows that they went to the other file only.
    EXPECT_FALSE(bytesOf(configPath()).contains("Basic Configuration of Vekron /"));
}

TEST(RunnerTest, UnknownCommandInTestModeListsTheContexts) {
    // The listing names the contexts that contain the command.
    const vektest::ChildResult r =
        probe({QStringLiteral("oth")}, {{QStringLiteral("VEKTESTING"), QStringLiteral("1")}});
    EXPECT_EQ(r.exitCode, 1) << show(r);
    const QString out = QString::fromUtf8(r.out);
    EXPECT_TRUE(out.contains(QStringLiteral("other .. a second context"))) << show(r);
    EXPECT_TRUE(out.contains(QStringLiteral("Tests total:1 of 3 - filtered by:'oth'"))) << show(r);
    EXPECT_TRUE(said(r, QStringLiteral("ran")).isNull());

    const vektest::ChildResult none =
        probe({QStringLiteral("nosuch")}, {{QStringLiteral("VEKTESTING"), QStringLiteral("1")}});
    EXPECT_EQ(none.exitCode, 1) << show(none);
    EXPECT_TRUE(QString::fromUtf8(none.out).contains(
        QStringLiteral("Tests total:0 of 3 - filtered by:'nosuch'")));

    // Only the full name runs a context; the part of it used above was merely listed.
    const vektest::ChildResult named =
        probe({QStringLiteral("other")}, {{QStringLiteral("VEKTESTING"), QStringLiteral("1")}});
    EXPECT_EQ(named.exitCode, 0) << show(named);
    EXPECT_EQ(said(named, QStringLiteral("ran")), QStringLiteral("other"));
}

TEST(RunnerTest, TestCloseSwitchRejectsTheDialogThenClosesTheWindows) {
    // Nothing in the "windows" context closes its dialog or its two windows, so without the close
    // switch the child would wait for a user.
    const vektest::ChildResult r = probe(
        {QStringLiteral("windows")}, {{QStringLiteral("VEKTESTING"), QStringLiteral("1")},
                                      {QStringLiteral("VEK_TEST_CLOSE_MS"), QStringLiteral("50")}});
    EXPECT_EQ(r.exitCode, 0) << show(r);
    EXPECT_EQ(said(r, QStringLiteral("dialog")), QStringLiteral("rejected")) << show(r);
    EXPECT_EQ(said(r, QStringLiteral("loop")), QStringLiteral("0")) << show(r);
    // The probe adds up the windows still visible after the loop, so 0 means that both were
    // closed.
    EXPECT_EQ(said(r, QStringLiteral("visible")), QStringLiteral("0")) << show(r);
}

TEST(RunnerTest, ConsoleRunnerRunsTheNamedContext) {
    const QList<QPair<QString, QString>> env = {
        {QStringLiteral("VEKTESTING"), QStringLiteral("1")},
        {QStringLiteral("CONSOLEONLY"), QStringLiteral("1")}};
    const vektest::ChildResult r = probe({QStringLiteral("other")}, env);
    EXPECT_EQ(r.exitCode, 0) << show(r);
    EXPECT_EQ(said(r, QStringLiteral("ran")), QStringLiteral("other"));
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(QStringLiteral("executing test 'other'")));

    // One letter short of "other": the console runner must list the near match and not run it.
    const vektest::ChildResult unknown = probe({QStringLiteral("othe")}, env);
    EXPECT_EQ(unknown.exitCode, 1) << show(unknown);
    EXPECT_TRUE(
        QString::fromUtf8(unknown.out).contains(QStringLiteral("other .. a second context")))
        << show(unknown);
    EXPECT_TRUE(said(unknown, QStringLiteral("ran")).isNull());
}

TEST(RunnerTest, TerminalAppenderNodeDecidesTheConsole) {
    firstRun();
    editConfig([](vek::XNode*, vek::XNode* app) {
        app->query(QStringLiteral("Logger/AppenderTerminal"))
            ->setBool(QStringLiteral("enabled"), false);
    });
    // The node is present but disabled, and the line still reaches the console. Together with the
    // run below, where the node is gone, this shows that its presence decides and not its enabled
    // value.
    const vektest::ChildResult on = probe();
    ASSERT_EQ(on.exitCode, 0) << show(on);
    EXPECT_TRUE(QString::fromUtf8(on.out).contains(QStringLiteral("main(...) => 'app'")))
        << show(on);
    EXPECT_EQ(said(on, QStringLiteral("consoleHidden")), QStringLiteral("false"));
    EXPECT_EQ(said(on, QStringLiteral("title")), QStringLiteral("Vek Logger ( app )"));

    // Works on the file as the previous run saved it, so the disabled node must have survived that
    // run.
    editConfig([](vek::XNode*, vek::XNode* app) {
        vek::XNode* logger = app->query(QStringLiteral("Logger"));
        logger->removeNode(logger->query(QStringLiteral("AppenderTerminal")), true);
    });
    const vektest::ChildResult off = probe();
    ASSERT_EQ(off.exitCode, 0) << show(off);
    EXPECT_FALSE(QString::fromUtf8(off.out).contains(QStringLiteral("main(...) => 'app'")));
    EXPECT_EQ(said(off, QStringLiteral("consoleHidden")), QStringLiteral("true"));
}

TEST(RunnerTest, WithoutLoggerNodeEverythingGoesToTheConsole) {
    firstRun();
    // Removes the whole Logger node. This has the opposite effect of removing only
    // AppenderTerminal: the console gets everything, plus a line that says why.
    editConfig([](vek::XNode*, vek::XNode* app) {
        app->removeNode(app->query(QStringLiteral("Logger")), true);
    });
    const vektest::ChildResult r = probe();
    ASSERT_EQ(r.exitCode, 0) << show(r);
    const QString out = QString::fromUtf8(r.out);
    EXPECT_TRUE(
        out.contains(QStringLiteral("<Logger> Tag not found, set console output, all levels")));
    EXPECT_TRUE(out.contains(QStringLiteral("main(...) => 'app'")));
}

TEST(RunnerTest, LogFolderThatCannotBeMadeRunsOnWithoutFileLog) {
    firstRun();
    QTemporaryDir dir;
    // A plain file in the place of a parent folder makes creating the log folder fail whatever
    // rights the user has, which a write-protected folder would not do for root.
    const QString blocker = dir.filePath(QStringLiteral("plain-file"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString logDir = blocker + QStringLiteral("/logs");
    editConfig([&](vek::XNode*, vek::XNode* app) {
        vek::XNode* file = app->query(QStringLiteral("Logger/AppenderFile"));
        file->setBool(QStringLiteral("enabled"), true);
        file->setString(QStringLiteral("dir"), logDir);
    });
    const vektest::ChildResult r = probe();
    EXPECT_EQ(r.exitCode, 0) << show(r);
    // The two-argument arg fills both places in one pass, so a percent sign in the folder's path
    // is not taken for a place. The file name becomes 'log-plind_runtime_probe.txt'.
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(
        QStringLiteral("Problems with Logfile, dir '%1', file: 'log-%2.txt', maxLen:0")
            .arg(logDir, kApp)))
        << show(r);
    EXPECT_EQ(said(r, QStringLiteral("ran")), QStringLiteral("app"));
}

TEST(RunnerTest, EventDebugSettingsReachTheFilter) {
    firstRun();
    editConfig([](vek::XNode*, vek::XNode* app) {
        // Written with the class's own toNode, so the test does not depend on how the attributes
        // are spelled. Only debugOutput is checked in the child, read from the filter of its
        // running kernel.
        vek::XFilterQEvents settings;
        settings.debugOutput = 6;
        settings.TypeQEvents = {2, 3};
        settings.toNode(app->query(QStringLiteral("Logger"))
                            ->getCreateNode(QStringLiteral("QEventsDebug"), QString()));
    });
    const vektest::ChildResult r = probe();
    ASSERT_EQ(r.exitCode, 0) << show(r);
    EXPECT_EQ(said(r, QStringLiteral("eventsDebug")), QStringLiteral("6"));
}

TEST(RunnerTest, LogMaskFromTheLoggerNode) {
    // The masks are bit sets: 14 is 2+4+8, bits 1 to 3, and 8190 is 8192-2, bits 1 to 12. A stored
    // number is used as it is, while a missing or unreadable one gives 8190.
    const struct {
        const char* stored;  // null: no attribute
        const char* mask;
        bool warned;
    } rows[] = {
        {"14", "14", false},
        {nullptr, "8190", false},
        {"lots", "8190", true},  // no number: every level, and one line naming the node
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored ? row.stored : "none");
        firstRun();
        editConfig([&row](vek::XNode*, vek::XNode* app) {
            vek::XNode* logger = app->query(QStringLiteral("Logger"));
            if (row.stored)
                logger->setString(QStringLiteral("BitMask"), QString::fromLatin1(row.stored));
            else
                logger->removeAttrib(QStringLiteral("BitMask"));
        });
        const vektest::ChildResult r = probe();
        ASSERT_EQ(r.exitCode, 0) << show(r);
        EXPECT_EQ(said(r, QStringLiteral("logMask")), QString::fromLatin1(row.mask));
        // The wanted answer is compared with row.warned, so the rows with a number or without the
        // attribute also prove that no warning appears.
        EXPECT_EQ(QString::fromUtf8(r.out).contains(QStringLiteral("BitMask 'lots' is no number")),
                  row.warned)
            << show(r);
    }
}

TEST(RunnerTest, HookBeforeTheMainMethodEndsTheProcessWithItsCode) {
    // PROBE_BEFORE makes the probe install a hook that returns this number. Any result but 0
    // becomes the exit code before "app" is entered.
    const vektest::ChildResult r =
        probe({}, {{QStringLiteral("PROBE_BEFORE"), QStringLiteral("5")}});
    EXPECT_EQ(r.exitCode, 5) << show(r);
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(
        QStringLiteral("KernelGUIConfig::callBackBeforeTest, problems")));
    EXPECT_TRUE(said(r, QStringLiteral("ran")).isNull());

    // The variable is set, so the hook is installed here too and returns 0; this is not the same
    // case as having no hook.
    const vektest::ChildResult zero =
        probe({}, {{QStringLiteral("PROBE_BEFORE"), QStringLiteral("0")}});
    EXPECT_EQ(zero.exitCode, 0) << show(zero);
    EXPECT_EQ(said(zero, QStringLiteral("ran")), QStringLiteral("app"));
}

TEST(RunnerTest, RequestedRestartStartsTheProgramAgain) {
    QTemporaryDir dir;
    // The marker is what ends the cycle. The first run finds no file, makes it, asks for the
    // restart and returns 0; the second finds it and returns 7.
    const QString marker = dir.filePath(QStringLiteral("restart-marker"));
    const vektest::ChildResult r = probe({}, {{QStringLiteral("PROBE_MARKER"), marker}});
    // 7 is the result of the second run, so the code of the restarted program has to reach whoever
    // started the first. The count of 2 below rules out a single run.
    EXPECT_EQ(r.exitCode, 7) << show(r);
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_EQ(said(r, QStringLiteral("restarted")), QStringLiteral("true"));
    EXPECT_EQ(QString::fromUtf8(r.out).count(QStringLiteral("PROBE ran=app")), 2);
}

TEST(RunnerTest, NoConfigurationEndsTheStart) {
    // A folder where the configuration file should be: nothing can be read or written there.
    ASSERT_TRUE(QDir().mkpath(configPath()));
    const vektest::ChildResult r = probe();
    EXPECT_EQ(r.exitCode, 1) << show(r);
    EXPECT_TRUE(r.all().contains(QStringLiteral("vekron == NULL"))) << show(r);
    // Why, though the logger never ran: the line held for it goes to standard error.
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(
        QStringLiteral("[ERROR] PlindTesting::getCreateNodeConfig, '%1' is no regular file")
            .arg(configPath())))
        << show(r);
    EXPECT_TRUE(said(r, QStringLiteral("ran")).isNull());
    // The failed start must leave the folder as it was, not replace it with a file.
    EXPECT_TRUE(QFileInfo(configPath()).isDir());
}

// A kill while the start tells of the damaged configuration in its box ends the start there,
// as a quit would: the main method never runs, no run-state dialog waits (it is asked for
// always here), and the defaults that replaced the damaged file are written.
TEST(RunnerTest, KillAtTheDamagedConfigurationBoxEndsTheStart) {
    firstRun();
    const QByteArray whole = bytesOf(configPath());
    {
        // The block closes the file, and so writes out its buffer, before the probe starts reading
        // it.
        QFile f(configPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Half of the text lacks at least the closing root tag, so it is no longer well-formed
        // XML.
        f.write(whole.left(whole.size() / 2));
    }
    const vektest::ChildResult r =
        probeKilledAt(QStringLiteral("the user is told of the damaged configuration"),
                      {{QStringLiteral("vekShowState"), QStringLiteral("1")}});
    // Checked first because a run that timed out has exit code -1 and an output that may stop
    // anywhere.
    ASSERT_FALSE(r.timedOut) << show(r);
    EXPECT_EQ(r.exitCode, 0) << show(r);
    EXPECT_TRUE(said(r, QStringLiteral("ran")).isNull()) << show(r);
    EXPECT_TRUE(
        r.all().contains(QStringLiteral("PlindTesting::mainTest, quit signal before 'app'")))
        << show(r);
    // The file parses again, so the truncated text has been replaced as a whole.
    std::unique_ptr<vek::XNode> root = readConfig(configPath());
    ASSERT_TRUE(root) << bytesOf(configPath()).toStdString();
    EXPECT_TRUE(
        bytesOf(configPath()).contains("Basic Configuration of Vekron / plind_runtime_probe"));
    // The damaged text is not thrown away: exactly one copy lies beside the new file, under its
    // name with ".damaged-" and a further ending.
    const QFileInfo info(configPath());
    EXPECT_EQ(info.absoluteDir().entryList({info.fileName() + ".damaged-*"}, QDir::Files).size(),
              1);
}

// A kill at a box of the main method, before its own loop: the box closes, and the loop that
// follows ends at once, as a quit ends it, instead of running on.
TEST(RunnerTest, KillAtABoxBeforeTheLoopEndsTheLoop) {
    // The probe prints the awaited line right before it opens the dialog, so the signal is sent at
    // the box and not in the loop after it.
    const vektest::ChildResult r = probeKilledAt(
        QStringLiteral("PROBE dialog=open"), {{QStringLiteral("PROBE_LOOP"), QStringLiteral("1")}});
    ASSERT_FALSE(r.timedOut) << show(r);
    EXPECT_EQ(r.exitCode, 0) << show(r);
    // Searched for in the whole output, as said() would return the earlier "open" for this key.
    EXPECT_TRUE(r.all().contains(QStringLiteral("PROBE dialog=rejected"))) << show(r);
    // The probe shows a window that nobody closes before it enters the loop. If the quit were lost
    // with the dialog, the loop would run on and the wait would time out.
    EXPECT_EQ(said(r, QStringLiteral("loop")), QStringLiteral("0")) << show(r);
}
