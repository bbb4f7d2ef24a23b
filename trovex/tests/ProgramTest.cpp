// The built program: started as a user starts it (offscreen, private HOME and XDG folders),
// with the run-state dialog switched off.
#include "ChildProcess.h"
#include "QtPrint.h"

#include "vek/XNode.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

#include <unistd.h>

namespace {

// Logged once the main window is up: from then on SIGTERM quits as the tray's Quit does.
const QString windowUp = QStringLiteral("FindApplication::scandor, main window up");

QString configPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vekron/trovex/trovex-config.xml");
}

// launcher: a program (and its arguments) that starts the program, given as its last argument.
vektest::ChildResult trovex(const QStringList& args = {},
                            const QList<QPair<QString, QString>>& env = {},
                            const QStringList& launcher = {}) {
    QProcessEnvironment e;
    e.insert(QStringLiteral("vekShowState"), QStringLiteral("2"));
    // As in every test of the project: the toolkit's platform plugin keeps a few objects to
    // the end of the process.
    e.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("halt_on_error=1:detect_leaks=0"));
    for (const auto& kv : env) e.insert(kv.first, kv.second);
    if (!launcher.isEmpty())
        return vektest::runProcess(launcher.first(),
                                   launcher.mid(1) + QStringList{TROVEX_PROGRAM} + args, e);
    return vektest::runProcess(QStringLiteral(TROVEX_PROGRAM), args, e);
}

std::string show(const vektest::ChildResult& r) { return r.all().toStdString(); }

// The program running in the background, as a user leaves it open; its output is collected.
class Running {
public:
    explicit Running(const QString& dataHome = QString(), const QStringList& args = {},
                     QProcessEnvironment e = defaultEnvironment()) {
        if (!dataHome.isEmpty()) e.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        process.setProcessEnvironment(e);
        process.start(QStringLiteral(TROVEX_PROGRAM), args);
    }
    ~Running() { vektest::endProcess(process); }

    static QProcessEnvironment defaultEnvironment() {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("vekShowState"), QStringLiteral("2"));
        e.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("halt_on_error=1:detect_leaks=0"));
        return e;
    }

    // Waits until the output holds the text.
    bool waitFor(const QString& text, int timeoutMs = 30000) {
        QElapsedTimer timer;
        timer.start();
        while (!output().contains(text)) {
            if (timer.elapsed() > timeoutMs || process.state() == QProcess::NotRunning)
                return output().contains(text);
            process.waitForReadyRead(100);
        }
        return true;
    }
    // SIGTERM, as a desktop logout or kill sends it; the exit code, -1 when it did not end.
    int terminate() {
        process.terminate();
        if (!process.waitForFinished(30000)) return -1;
        output();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    }
    QString output() {
        collected += process.readAllStandardOutput();
        collected += process.readAllStandardError();
        return QString::fromUtf8(collected);
    }

    QProcess process;
    QByteArray collected;
};

// The default configuration as the program writes it (it is made before the help text is
// shown), with the root saying the first-start page was seen.
void seedConfig(const QString& path) {
    QProcessEnvironment e;
    e.insert(QStringLiteral("CONSOLEONLY"), QStringLiteral("1"));
    e.insert(QStringLiteral("XDG_DATA_HOME"),
             QFileInfo(path).absoluteDir().absolutePath().section('/', 0, -3));
    e.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("halt_on_error=1:detect_leaks=0"));
    const vektest::ChildResult made =
        vektest::runProcess(QStringLiteral(TROVEX_PROGRAM), {QStringLiteral("--help")}, e);
    ASSERT_EQ(made.exitCode, 20) << show(made);
    std::unique_ptr<vek::XNode> root(vek::XNode::parseFile(path));
    ASSERT_TRUE(root) << path.toStdString();
    root->setString(QStringLiteral("flagSeeIniMessage"), QStringLiteral("false"));
    ASSERT_TRUE(root->saveNodeToXml(path, QString()));
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(TrovexProgramTest, HelpOnTheConsole) {
    const vektest::ChildResult r =
        trovex({QStringLiteral("--help")}, {{QStringLiteral("CONSOLEONLY"), QStringLiteral("1")}});
    EXPECT_EQ(r.exitCode, 20) << show(r);
    const QString out = QString::fromUtf8(r.out);
    EXPECT_TRUE(out.contains(QStringLiteral("supported environments variables")));
    EXPECT_TRUE(out.trimmed().endsWith(QStringLiteral("main method: app"))) << show(r);
}

TEST(TrovexProgramTest, UnknownContextInTestModeListsTheContexts) {
    const QList<QPair<QString, QString>> env = {
        {QStringLiteral("VEKTESTING"), QStringLiteral("1")},
        {QStringLiteral("CONSOLEONLY"), QStringLiteral("1")}};
    const vektest::ChildResult r = trovex({QStringLiteral("nosuch")}, env);
    EXPECT_EQ(r.exitCode, 1) << show(r);
    // The count grows with the registered contexts.
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(QStringLiteral("Tests total:0 of "))) << show(r);
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(QStringLiteral(" - filtered by:'nosuch'")))
        << show(r);

    const vektest::ChildResult listing = trovex({}, env);
    EXPECT_EQ(listing.exitCode, 1) << show(listing);
    EXPECT_TRUE(QString::fromUtf8(listing.out).contains(QStringLiteral(" app"))) << show(listing);
    EXPECT_TRUE(QString::fromUtf8(listing.out).contains(QStringLiteral(" stat"))) << show(listing);
}

TEST(TrovexProgramTest, RunsUntilTerminatedAndWritesItsSettings) {
    seedConfig(configPath());
    Running a;
    ASSERT_TRUE(a.waitFor(QStringLiteral("main(...) => 'app'"))) << a.output().toStdString();
    const QString out = a.output();
    EXPECT_TRUE(out.contains(QStringLiteral("Trovex 1.00.17 - build at "))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("] PID:")));

    // A second start while the first runs ends at once.
    const vektest::ChildResult second = trovex();
    EXPECT_EQ(second.exitCode, 0) << show(second);
    EXPECT_TRUE(second.all().contains(QStringLiteral("ONE-INSTANCE-ONLY!"))) << show(second);

    ASSERT_TRUE(a.waitFor(windowUp)) << a.output().toStdString();
    EXPECT_EQ(a.terminate(), 0) << a.output().toStdString();
    const QString xml = QString::fromUtf8(readAll(configPath()));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Config "))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("countThreads=")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Window ")));
    std::unique_ptr<vek::XNode> root(vek::XNode::parseFile(configPath()));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getString(QStringLiteral("flagSeeIniMessage"), {}), QStringLiteral("false"));
}

// No runtime folder for the single-instance guard (anyone may make the name in the shared
// temporary folder): the program starts all the same and says that the guard is off.
TEST(TrovexProgramTest, StartsWhenTheGuardHasNoFolderAndSaysSo) {
    seedConfig(configPath());
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString taken = tmp.path() + QStringLiteral("/vek-runtime-%1").arg(::getuid());
    {
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QProcessEnvironment env = Running::defaultEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    Running a(QString(), {}, env);
    ASSERT_TRUE(a.waitFor(windowUp)) << a.output().toStdString();
    EXPECT_EQ(a.terminate(), 0) << a.output().toStdString();
    const QString out = a.output();
    EXPECT_FALSE(out.contains(QStringLiteral("ONE-INSTANCE-ONLY!"))) << out.toStdString();
    EXPECT_EQ(out.count(QStringLiteral("XRunGuard, guard off for '")), 1) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("a second start is not refused: no runtime folder "
                                            "(XDG_RUNTIME_DIR unset, '%1' is not a folder)")
                                 .arg(taken)))
        << out.toStdString();
}

// The test switches act in a test start only: there the close switch closes the window, which
// ends the run by itself, and each search would hold at its files; a start as a user makes it
// runs on until it is ended, with neither switch set up.
TEST(TrovexProgramTest, TestSwitchesActInATestStartOnly) {
    seedConfig(configPath());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString hold = dir.filePath(QStringLiteral("hold"));
    QFile(hold).open(QIODevice::WriteOnly);
    const QString closer = QStringLiteral("TestCloseSwitch, closing windows every 300 ms");
    const QString holding =
        QStringLiteral("Scandor, test hold at each file while <<<%1>>>").arg(hold);
    for (const bool testStart : {false, true}) {
        SCOPED_TRACE(testStart ? "test start" : "user start");
        QProcessEnvironment e = Running::defaultEnvironment();
        e.insert(QStringLiteral("VEK_TEST_CLOSE_MS"), QStringLiteral("300"));
        e.insert(QStringLiteral("VEK_TEST_CLOSE_BUSY"), QStringLiteral("1"));
        e.insert(QStringLiteral("TROVEX_TEST_HOLD_SEARCH"), hold);
        e.remove(QStringLiteral("VEKTESTING"));
        if (testStart) e.insert(QStringLiteral("VEKTESTING"), QStringLiteral("1"));
        Running a(QString(), testStart ? QStringList{QStringLiteral("app")} : QStringList(), e);
        ASSERT_TRUE(a.waitFor(windowUp)) << a.output().toStdString();
        if (testStart) {
            ASSERT_TRUE(a.process.waitForFinished(60000)) << a.output().toStdString();
            EXPECT_EQ(a.process.exitCode(), 0);
        } else {
            EXPECT_EQ(a.terminate(), 0);
        }
        const QString out = a.output();
        EXPECT_EQ(out.contains(closer), testStart) << out.toStdString();
        EXPECT_EQ(out.contains(holding), testStart) << out.toStdString();
    }
}

TEST(TrovexProgramTest, UnknownKeyEndsWithOne) {
    seedConfig(configPath());
    // As the first argument (where the framework expects a command word) and after one.
    for (const QStringList& args : {QStringList{"--zzz", "1"}, QStringList{"app", "--zzz", "1"}}) {
        const vektest::ChildResult r = trovex(args);
        EXPECT_EQ(r.exitCode, 1) << show(r);
        EXPECT_TRUE(r.all().contains(QStringLiteral("Keys !"))) << show(r);
        EXPECT_TRUE(r.all().contains(QStringLiteral("unknown key 'zzz'"))) << show(r);
    }
}

TEST(TrovexProgramTest, TwoConfigurationFoldersRunSideBySide) {
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    seedConfig(configPath());
    seedConfig(other.path() + QStringLiteral("/vekron/trovex/trovex-config.xml"));
    Running a;
    Running b(other.path());
    ASSERT_TRUE(a.waitFor(windowUp)) << a.output().toStdString();
    ASSERT_TRUE(b.waitFor(windowUp)) << b.output().toStdString();
    EXPECT_FALSE(a.output().contains(QStringLiteral("ONE-INSTANCE-ONLY!")));
    EXPECT_FALSE(b.output().contains(QStringLiteral("ONE-INSTANCE-ONLY!")));
    EXPECT_EQ(a.terminate(), 0);
    EXPECT_EQ(b.terminate(), 0);
    EXPECT_TRUE(QFile::exists(other.path() + QStringLiteral("/vekron/trovex/trovex-config.xml")));
}

TEST(TrovexProgramTest, TruncatedConfigurationIsKeptAsideAndReplaced) {
    seedConfig(configPath());
    const QByteArray whole = readAll(configPath());
    const QByteArray truncated = whole.left(whole.size() / 2);
    {
        QFile f(configPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(truncated);
    }
    // The start tells of it in a box before the first-start page; the runner's close switch
    // (of a test start) answers both and closes the window, which quits.
    const vektest::ChildResult r = trovex(
        {QStringLiteral("app")}, {{QStringLiteral("VEKTESTING"), QStringLiteral("1")},
                                  {QStringLiteral("VEK_TEST_CLOSE_MS"), QStringLiteral("500")}});
    ASSERT_EQ(r.exitCode, 0) << show(r);
    const QFileInfo info(configPath());
    const QStringList copies =
        info.absoluteDir().entryList({info.fileName() + ".damaged-*"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = info.absoluteDir().filePath(copies[0]);
    EXPECT_EQ(readAll(copy), truncated);
    const QString told = QStringLiteral("told of the damaged configuration <<<%1>>>, copy <<<%2>>>")
                             .arg(configPath(), copy);
    EXPECT_EQ(r.all().count(told), 1) << show(r);
    EXPECT_LT(r.all().indexOf(told),
              r.all().indexOf(QStringLiteral("FindApplication::show_first_message, waiting")))
        << show(r);
    // The program went on with defaults and wrote them back at its end.
    EXPECT_TRUE(QString::fromUtf8(readAll(configPath())).contains(QStringLiteral("<Config ")));
}

// A kill while a box of the start shows (the damaged configuration's, the first-start page)
// ends the start as a quit there would: no main window, no first-start page after the first
// box, exit code 0 and the configuration written, the page still to be answered. At the first
// box the program's own part has not started: the file holds the defaults without its record.
TEST(TrovexProgramTest, KillAtAStartBoxEndsTheStartThere) {
    const struct {
        const char* name;
        bool damaged;
        const char* shown;  // logged as the box comes
        const char* ended;
    } cases[] = {
        {"damaged configuration", true, "the user is told of the damaged configuration",
         "PlindTesting::mainTest, quit signal before 'app'"},
        {"first-start page", false, "FindApplication::show_first_message, waiting for the answer",
         "FindApplication::scandor, quit before the main window"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString config = home.path() + QStringLiteral("/vekron/trovex/trovex-config.xml");
        if (c.damaged) {
            seedConfig(config);
            const QByteArray whole = readAll(config);
            QFile f(config);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(whole.left(whole.size() / 2));
        }
        Running a(home.path());
        ASSERT_TRUE(a.waitFor(QString::fromLatin1(c.shown))) << a.output().toStdString();
        EXPECT_EQ(a.terminate(), 0) << a.output().toStdString();
        const QString out = a.output();
        EXPECT_TRUE(out.contains(QString::fromLatin1(c.ended))) << out.toStdString();
        EXPECT_FALSE(out.contains(windowUp)) << out.toStdString();
        EXPECT_EQ(out.count(QStringLiteral("show_first_message")), c.damaged ? 0 : 1)
            << out.toStdString();
        std::unique_ptr<vek::XNode> root(vek::XNode::parseFile(config));
        ASSERT_TRUE(root) << readAll(config).toStdString();
        EXPECT_TRUE(readAll(config).contains("Basic Configuration of Vekron / trovex"));
        EXPECT_EQ(root->query(QStringLiteral("trovex/Application/Config")) != nullptr, !c.damaged)
            << readAll(config).toStdString();
        EXPECT_NE(root->getString(QStringLiteral("flagSeeIniMessage"), {}),
                  QStringLiteral("false"));
    }
}

// A data folder that cannot be made ends the start with exit code 1; standard error names the
// folder, the part of its path that failed and the system's reason (offscreen: no box).
TEST(TrovexProgramTest, DataFolderThatCannotBeMadeIsNamedWithTheReason) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString plain = tmp.filePath(QStringLiteral("plain-file"));
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Its owner may not make anything in it. Root passes over that: as root that start runs
    // without the capabilities to do so. (Not as another user: the build, /root/... say, need
    // not be open to others.)
    const QString shut = tmp.filePath(QStringLiteral("shut"));
    ASSERT_TRUE(QDir().mkpath(shut));
    ASSERT_TRUE(QFile::setPermissions(shut, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                QFileDevice::ReadOther | QFileDevice::ExeOther));
    const struct {
        const char* name;
        QString dataHome;
        QString part;  // where the path failed
        const char* reason;
        bool refused;  // a folder its owner may not write
    } cases[] = {
        {"below a file", plain + QStringLiteral("/data"), plain, "Not a directory", false},
        {"not writable", shut + QStringLiteral("/data"), shut + QStringLiteral("/data"),
         "Permission denied", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QPair<QString, QString>> env = {
            {QStringLiteral("XDG_DATA_HOME"), c.dataHome},
            {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}};
        QStringList launcher;
        if (c.refused && ::geteuid() == 0) {
            const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
            ASSERT_FALSE(setpriv.isEmpty()) << "setpriv (Debian package util-linux) not found";
            launcher = QStringList{setpriv, QStringLiteral("--inh-caps=-all"),
                                   QStringLiteral("--bounding-set=-dac_override,-dac_read_search"),
                                   QStringLiteral("--")};
        }
        const vektest::ChildResult r = trovex({}, env, launcher);
        EXPECT_EQ(r.exitCode, 1) << show(r);
        const QString err = QString::fromUtf8(r.err);
        const QString said = QStringLiteral("problems creating <<<%1/vekron/trovex>>>, '%2': %3")
                                 .arg(c.dataHome, c.part, QLatin1String(c.reason));
        EXPECT_EQ(err.count(said), 1) << show(r);
    }
}

TEST(TrovexProgramTest, DamagedBookmarksAndProgramsFilesAreKeptAside) {
    seedConfig(configPath());
    const QDir dir = QFileInfo(configPath()).absoluteDir();
    const QString bookmarks = dir.filePath(QStringLiteral("scandor-bookmarks.bin"));
    const QString programs = dir.filePath(QStringLiteral("scandor-apps.bin"));
    const QByteArray junk("\x00\x00\x00\x00\x00\x00\x00\x05XTr", 11);
    for (const QString& path : {bookmarks, programs}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(junk);
    }
    Running a;
    ASSERT_TRUE(a.waitFor(windowUp)) << a.output().toStdString();
    EXPECT_EQ(a.terminate(), 0) << a.output().toStdString();
    for (const QString& path : {bookmarks, programs}) {
        EXPECT_EQ(readAll(path + QStringLiteral(".damaged")), junk) << path.toStdString();
        // Nothing replaced the damaged file with less than it held.
        EXPECT_EQ(readAll(path), junk) << path.toStdString();
    }
}

TEST(TrovexProgramTest, OpensOnALargeTreeAndQuitsOnTerminate) {
    seedConfig(configPath());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tree = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/tree");
    // 100,000 empty files in 100 folders.
    for (int d = 0; d < 100; ++d) {
        const QString folder = tree + QStringLiteral("/d%1").arg(d);
        ASSERT_TRUE(QDir().mkpath(folder));
        for (int f = 0; f < 1000; ++f) {
            QFile file(folder + QStringLiteral("/f%1.txt").arg(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    Running a(QString(), {QStringLiteral("--file"), tree});
    ASSERT_TRUE(a.waitFor(QStringLiteral("main(...) => 'app'"))) << a.output().toStdString();
    const vektest::ChildResult second = trovex();
    EXPECT_EQ(second.exitCode, 0) << show(second);
    EXPECT_TRUE(second.all().contains(QStringLiteral("ONE-INSTANCE-ONLY!"))) << show(second);
    ASSERT_TRUE(a.waitFor(windowUp)) << a.output().toStdString();
    QThread::msleep(1500);  // the tree fills meanwhile
    EXPECT_EQ(a.process.state(), QProcess::Running) << a.output().toStdString();
    EXPECT_EQ(a.terminate(), 0) << a.output().toStdString();
}
