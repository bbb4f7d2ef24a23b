// The runner's choice of context and the program-list and dialog contexts of the built
// program: exit codes, log lines and what each leaves in the configuration folder. The close
// switch rejects every dialog, so these runs show the cancelled roads; the accepted ones are
// driven in-process.
#include "ContextRun.h"

#include "vek/XNode.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>

namespace {

using trovextest::show;

class ProgramContextsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    vektest::ChildResult run(const QString& context, const QStringList& keys = {},
                             const QProcessEnvironment& extra = QProcessEnvironment()) {
        trovextest::ContextRun r(dir.path());
        r.extra = extra;
        return r.run(context, keys);
    }
    QString dataDir() const { return dir.filePath(QStringLiteral("data/vekron/trovex")); }
    QString configFile() const { return dataDir() + QStringLiteral("/trovex-config.xml"); }
    QString programsFile() const { return dataDir() + QStringLiteral("/scandor-apps.bin"); }

    std::unique_ptr<vek::XNode> config() const {
        return std::unique_ptr<vek::XNode>(vek::XNode::parseFile(configFile()));
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The program started as the context run starts it, ended by SIGTERM (as a session's end
    // ends it) once its output holds the text.
    static vektest::ChildResult runUntil(const trovextest::ContextRun& context,
                                         const QStringList& args, const QString& text) {
        QProcess process;
        // As runProcess starts it: ours, with the context's variables over it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(context.environment());
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(TROVEX_PROGRAM), args);
        vektest::ChildResult r;
        QElapsedTimer clock;
        clock.start();
        while (!r.out.contains(text.toUtf8()) && process.state() != QProcess::NotRunning &&
               clock.elapsed() < context.timeoutMs) {
            process.waitForReadyRead(100);
            r.out += process.readAll();
        }
        r.timedOut = !r.out.contains(text.toUtf8());
        vektest::endProcess(process);
        r.out += process.readAll();
        r.crashed = process.exitStatus() == QProcess::CrashExit;
        r.exitCode = r.crashed ? -1 : process.exitCode();
        return r;
    }
    // Output lines holding the text.
    static QStringList linesWith(const vektest::ChildResult& r, const QString& text) {
        return r.all().split(QLatin1Char('\n')).filter(text);
    }
};

TEST_F(ProgramContextsTest, TheRunnerChoosesTheContextOrTheApplication) {
    struct Case {
        const char* name;
        QStringList args;
        bool testing;
        int exitCode;
        QStringList logged;
        QStringList absent;
    } cases[] = {
        // An unknown name: the registry's counts and the names that contain it (none).
        {"unknown",
         {"no.such.context"},
         true,
         1,
         {"all   tests:", "Tests total:0 of ", " - filtered by:'no.such.context'"},
         {"Start Test"}},
        // "all" lists every registered context.
        {"all",
         {"all"},
         true,
         1,
         {"apps.edit", "apps.run", "dia.config", "dia.editHist", "dia.showFirstMessage",
          "all   tests:"},
         {"Start Test"}},
        // A part of a name lists the contexts that contain it.
        {"fragment",
         {"dia."},
         true,
         1,
         {"dia.config", "dia.editHist", "dia.showFirstMessage", " - filtered by:'dia.'"},
         {"apps.run", "Start Test"}},
        {"missing key", {"dirInfo"}, true, 6, {"missing --open", "example:"}, {"Recursive scan"}},
        // Without the test switch every name starts the application, which runs until it is
        // ended (the close switch is a test start's only).
        {"no test mode",
         {"dia.config"},
         false,
         0,
         {"main(...) => 'app'"},
         {"Start Test", "dialog cancelled", "TestCloseSwitch"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        trovextest::ContextRun context(home.path());
        if (!c.testing) context.extra.insert(QStringLiteral("VEKTESTING"), QString());
        const vektest::ChildResult r = c.testing ? context.run(c.args.front(), c.args.mid(1))
                                                 : runUntil(context, c.args, c.logged.front());
        EXPECT_FALSE(r.crashed || r.timedOut) << show(r);
        EXPECT_EQ(r.exitCode, c.exitCode) << show(r);
        for (const QString& text : c.logged)
            EXPECT_TRUE(r.all().contains(text)) << text.toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(r.all().contains(text)) << text.toStdString();
    }
}

TEST_F(ProgramContextsTest, RunWindowOpensOnItsTestNodeAndEndsWithItsLoop) {
    const vektest::ChildResult r = run(QStringLiteral("apps.run"));
    ASSERT_EQ(r.exitCode, 0) << show(r);
    EXPECT_TRUE(r.all().contains(QStringLiteral("Start Test 'apps.run'"))) << show(r);
    // Every level is on: the window's own DEBUG line of its state.
    EXPECT_TRUE(r.all().contains(QStringLiteral("AbstractWindow::saveStateToXml"))) << show(r);
    const std::unique_ptr<vek::XNode> root = config();
    ASSERT_TRUE(root);
    EXPECT_NE(root->query(QStringLiteral("trovex/Testing/apps-run/Window")), nullptr)
        << read(configFile()).toStdString();
}

TEST_F(ProgramContextsTest, EditorLeavesALoadableListAndKeepsOneItCannotRead) {
    // No list: the default list is written when the program quits.
    const vektest::ChildResult first = run(QStringLiteral("apps.edit"));
    ASSERT_EQ(first.exitCode, 0) << show(first);
    EXPECT_TRUE(first.all().contains(QStringLiteral("notepad"))) << show(first);
    const QByteArray written = read(programsFile());
    ASSERT_FALSE(written.isEmpty()) << show(first);
    EXPECT_TRUE(linesWith(first, QStringLiteral("[ERROR]")).isEmpty()) << show(first);

    // The next run reads it back (nothing set aside, nothing logged as an error) and writes
    // the unchanged list again.
    const vektest::ChildResult second = run(QStringLiteral("apps.edit"));
    ASSERT_EQ(second.exitCode, 0) << show(second);
    EXPECT_TRUE(linesWith(second, QStringLiteral("[ERROR]")).isEmpty()) << show(second);
    EXPECT_FALSE(QFileInfo::exists(programsFile() + QStringLiteral(".damaged")));
    EXPECT_EQ(read(programsFile()), written);
    const std::unique_ptr<vek::XNode> root = config();
    ASSERT_TRUE(root);
    EXPECT_NE(root->query(QStringLiteral("trovex/Testing/apps-edit/WinPrograms")), nullptr)
        << read(configFile()).toStdString();
}

TEST_F(ProgramContextsTest, EditorNeverWritesOverAListItCannotRead) {
    struct Case {
        const char* name;
        bool folder;  // a folder where the file is expected, else damaged bytes
    } cases[] = {{"damaged", false}, {"folder", true}};
    const QByteArray junk("\x00\x00\x00\x00\x00\x00\x00\x05XTr", 11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dataDir()).removeRecursively();
        if (c.folder)
            ASSERT_TRUE(QDir().mkpath(programsFile()));
        else
            write(programsFile(), junk);
        const vektest::ChildResult r = run(QStringLiteral("apps.edit"));
        EXPECT_EQ(r.exitCode, 0) << show(r);
        // The editor showed the default list.
        EXPECT_TRUE(r.all().contains(QStringLiteral("notepad"))) << show(r);
        const QStringList said = linesWith(r, QStringLiteral("not overwritten"));
        ASSERT_EQ(said.size(), 1) << show(r);
        EXPECT_TRUE(said[0].contains(QStringLiteral("[ERROR]"))) << show(r);
        EXPECT_TRUE(said[0].contains(programsFile())) << show(r);
        if (c.folder) {
            EXPECT_TRUE(QFileInfo(programsFile()).isDir());
        } else {
            EXPECT_EQ(read(programsFile()), junk);
            EXPECT_EQ(read(programsFile() + QStringLiteral(".damaged")), junk);
        }
    }
}

TEST_F(ProgramContextsTest, CancelledConfigDialogKeepsAnEmptyRecord) {
    const vektest::ChildResult r = run(QStringLiteral("dia.config"));
    ASSERT_EQ(r.exitCode, 0) << show(r);
    const QString out = r.all();
    // The record is shown before the dialog, then the rule, then the cancel.
    const int shown = out.indexOf(QStringLiteral("countThreads:"));
    const int rule = out.indexOf(QStringLiteral("---------------------"));
    const int cancelled = out.indexOf(QStringLiteral("dialog cancelled"));
    ASSERT_GE(shown, 0) << show(r);
    EXPECT_LT(shown, rule);
    EXPECT_LT(rule, cancelled);
    EXPECT_EQ(out.count(QStringLiteral("countThreads:")), 1) << "shown once, before the dialog";

    const std::unique_ptr<vek::XNode> root = config();
    ASSERT_TRUE(root) << read(configFile()).toStdString();
    const vek::XNode* cfg = root->query(QStringLiteral("trovex/Testing/dia-config/cfg"));
    ASSERT_NE(cfg, nullptr) << read(configFile()).toStdString();
    EXPECT_FALSE(cfg->hasAttribute(QStringLiteral("countThreads")))
        << read(configFile()).toStdString();
}

TEST_F(ProgramContextsTest, DamagedConfigurationTakesTheDefaults) {
    // Cut off after a record of the context's own.
    write(configFile(), QByteArray("<Vekron name=\"Ludra\"><trovex><Testing><dia-config>"
                                   "<cfg sStartFolder=\"/from/the/damaged/file\" />"));
    const vektest::ChildResult r = run(QStringLiteral("dia.config"));
    ASSERT_EQ(r.exitCode, 0) << show(r);
    // The dialog saw the default settings, nothing of the damaged file.
    EXPECT_TRUE(r.all().contains(QStringLiteral("sStartFolder:") + dir.path() + '\n')) << show(r);
    EXPECT_FALSE(r.all().contains(QStringLiteral("/from/the/damaged/file"))) << show(r);
    EXPECT_TRUE(r.all().contains(QStringLiteral("dialog cancelled"))) << show(r);
    const QStringList copies = QDir(dataDir()).entryList({QStringLiteral("*.damaged-*")});
    ASSERT_EQ(copies.size(), 1);
    // The load runs before the logger: its ERROR line naming the copy still reaches the log.
    const QString kept = QStringLiteral("kept as <<<") + QDir(dataDir()).filePath(copies[0]);
    EXPECT_EQ(r.all().count(kept), 1) << show(r);
    EXPECT_TRUE(r.all().contains(QStringLiteral("damaged configuration <<<"))) << show(r);
    const std::unique_ptr<vek::XNode> root = config();
    ASSERT_TRUE(root) << read(configFile()).toStdString();
    EXPECT_NE(root->query(QStringLiteral("trovex/ActionsGlobal")), nullptr);
    EXPECT_NE(root->query(QStringLiteral("trovex/Testing/dia-config/cfg")), nullptr);
}

TEST_F(ProgramContextsTest, CancelledDialogsLogTheirCancel) {
    struct Case {
        const char* context;
        QStringList logged;
        QStringList absent;
    } cases[] = {
        {"dia.showFirstMessage", {"sLang:CANCEL\n"}, {"return:"}},
        // No entry of the list is logged.
        {"dia.editHist",
         {"DiaHistory::setup"},
         {"Anna", "Bernd", "quorksel", "Clara", "fimbelwusch", "Dieter", "Emil", "zappeldorn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        const vektest::ChildResult r = run(QString::fromLatin1(c.context));
        EXPECT_EQ(r.exitCode, 0) << show(r);
        for (const QString& text : c.logged) EXPECT_TRUE(r.all().contains(text)) << show(r);
        for (const QString& text : c.absent) EXPECT_FALSE(r.all().contains(text)) << show(r);
    }
}

}  // namespace
