// The context "app" run in a child process through the runtime entry, as main runs it, on the
// test's private configuration folder: the start path from the key "file" or the settings,
// and the settings written by the exit callback.
#include "AppKernel.h"

#include "ChildProcess.h"
#include "gui/dia/DiaFirstMessage.h"
#include "QtPrint.h"
#include "Screens.h"

#include "vek/Kernel.h"
#include "vek/Logger.h"
#include "vek/plind/KernelGUIConfig.h"
#include "vek/plind/XRuntime.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XTreeViewFiles.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPoint>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/types.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

QString configPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vekron/trovex/trovex-config.xml");
}

}  // namespace

namespace {

QString historyText(trovex::WinFinder* win) {
    QStringList rows;
    for (vek::XComboBox* c : {win->comboPattern, win->comboNotPattern, win->comboContent}) {
        QStringList items;
        for (const QString& text : c->get_string_items()) items << text;
        rows << items.join(QLatin1Char(','));
    }
    return rows.join(QLatin1Char('|'));
}

// Prints the window's search histories. Empty (a first run): a session typed with keys, a
// search, a second search held at the file it takes until it is told to stop (as a search of a
// large folder still reads), Alt+H, and the run ended as HIDDEN_SESSION says ("tray": the tray
// menu's Quit by keys, "signal": SIGTERM, "restart": a restart asked by the program) while the
// window is hidden and its search runs. Otherwise (the next run) it quits.
void hiddenSession(trovex::WinFinder* win) {
    std::printf("HISTORY:<%s>\n", historyText(win).toUtf8().constData());
    std::fflush(stdout);
    if (win->comboPattern->count() > 0) {
        trovex::WinFinder::quit_the_app();
        return;
    }
    win->activateWindow();
    auto* step = new QTimer(qApp);
    step->setInterval(50);
    auto stage = std::make_shared<int>(0);
    auto held = std::make_shared<std::atomic<bool>>(false);
    QObject::connect(step, &QTimer::timeout, step, [step, stage, held, win]() {
        if (*stage == 0) {
            // Shortcuts reach the active window only.
            if (QApplication::activeWindow() != win) return;
            trovextest::typeSession(win);
            *stage = 1;
        } else if (*stage == 1) {
            if (win->is_find_busy() || win->comboContent->count() == 0) return;
            const std::atomic<bool>* stop = &win->scandor->stop_flag();
            win->scandor->onFileTaken = [stop, held](std::size_t) {
                std::printf("SEARCH_HELD\n");
                std::fflush(stdout);
                *held = true;
                // Bounded, so a stop that never comes leaves no thread behind.
                for (int i = 0; i < 30000 && !stop->load(); ++i) QThread::msleep(1);
                std::printf("SEARCH_LEFT:stopped=%d\n", stop->load() ? 1 : 0);
                std::fflush(stdout);
            };
            win->on_find();
            *stage = 2;
        } else if (*stage == 2) {
            if (!*held) return;
            QTest::keyClick(win, Qt::Key_H, Qt::AltModifier);
            *stage = 3;
        } else if (*stage == 3) {
            if (win->isVisible()) return;
            step->stop();
            std::printf("HIDDEN_WITH:<%s>\n", historyText(win).toUtf8().constData());
            std::fflush(stdout);
            const QByteArray end = qgetenv("HIDDEN_SESSION");
            if (end == "tray") {
                vek::XMenu* menu = trovex::WinTray::instance()->getMenu();
                menu->popup(QPoint(10, 10));
                QTest::keyClick(menu, Qt::Key_Down);
                std::printf("TRAY_ITEM:<%s>\n",
                            menu->activeAction() != nullptr
                                ? menu->activeAction()->text().toUtf8().constData()
                                : "");
                std::fflush(stdout);
                QTest::keyClick(menu, Qt::Key_Return);
            } else if (end == "signal") {
                ::kill(::getpid(), SIGTERM);
            } else if (end == "restart") {
                vek::XTools::reboot_program();
            }
        }
    });
    step->start();
}

}  // namespace

// Runs "app" with the given arguments; once the window is up it prints what it shows and
// quits as the tray's Quit does.
VEK_TEST_CHILD_NOAPP(runApp) {
    if (qEnvironmentVariableIsSet("SEED_START_FOLDER")) {
        // The settings of an earlier run: a start folder in use.
        trovex::config.flagUseStartFolder = true;
    }
    vek::KernelGUIConfig::lang_ini = [](vek::KernelGUI& kernel) {
        trovex::FindApplication::setup_language(kernel);
        // The first-start hint, answered as FIRST_MESSAGE says: "save", "ru", "close", else OK.
        auto* answer = new QTimer(qApp);
        answer->setInterval(50);
        QObject::connect(answer, &QTimer::timeout, answer, [answer]() {
            auto* dia = dynamic_cast<trovex::DiaFirstMessage*>(QApplication::activeModalWidget());
            if (dia == nullptr || !dia->isVisible()) return;
            answer->stop();
            std::printf("FIRST_MESSAGE_SHOWN\n");
            std::fflush(stdout);
            const QByteArray how = qgetenv("FIRST_MESSAGE");
            auto click = [dia](const QString& text) {
                for (QAbstractButton* b : dia->findChildren<QAbstractButton*>())
                    if (b->text() == text) b->click();
            };
            if (how == "close") {
                dia->close();
            } else if (how == "save") {
                click("OK + save");
            } else {
                if (how == "ru") click("Russian");
                click("OK");
            }
        });
        answer->start();
        // A message box prints its title and text (one line), is grabbed once and answered
        // with its first button.
        auto* boxes = new QTimer(qApp);
        boxes->setInterval(50);
        QObject::connect(boxes, &QTimer::timeout, boxes, []() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible() || box->buttons().isEmpty()) return;
            QString text = box->text();
            text.replace(QLatin1Char('\n'), QLatin1String(" | "));
            std::printf("BOX:<%s>\nBOX_TEXT:<%s>\n", box->windowTitle().toUtf8().constData(),
                        text.toUtf8().constData());
            static bool grabbed = false;
            if (!grabbed) {
                grabbed = true;
                const QImage shot = vektest::grabScreen(box, QStringLiteral("startDamagedConfig"));
                std::printf("BOX_SHOT:%dx%d colours:%d\n", shot.width(), shot.height(),
                            vektest::colourCount(shot, 50));
            }
            std::fflush(stdout);
            box->buttons().first()->click();
        });
        boxes->start();
        // Reports once the main window is up (and, when WAIT_SHOWN names a file, shows it), never
        // on a fixed time: a busy machine may still be switching the language or opening the
        // start folder. After 60 s it reports what it has.
        auto* report = new QTimer(qApp);
        report->setInterval(50);
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        QObject::connect(report, &QTimer::timeout, report, [report, clock]() {
            trovex::WinFinder* win = nullptr;
            for (vek::AbstractWindow* w : vek::XTools::getAbstractWindows(false, true))
                if (auto* f = dynamic_cast<trovex::WinFinder*>(w)) win = f;
            const QString wanted = qEnvironmentVariable("WAIT_SHOWN");
            const bool up = win != nullptr && win->isVisible() &&
                            (wanted.isEmpty() || win->currentFile().absoluteFilePath() == wanted);
            if (!up && clock->elapsed() < 60000) return;
            report->stop();
            std::printf("LANG:<%s>\n", vek::XTools::lang.toUtf8().constData());
            if (win != nullptr) {
                const QString shown = win->currentFile().absoluteFilePath();
                std::printf("SHOWN:<%s> EXPANDED_ROOT:%d\n", shown.toUtf8().constData(),
                            win->currentFile().filePath().isEmpty() ? 1 : 0);
            }
            std::fflush(stdout);
            if (win != nullptr && qEnvironmentVariableIsSet("HIDDEN_SESSION")) {
                hiddenSession(win);
                return;
            }
            trovex::WinFinder::quit_the_app();
        });
        report->start();
        if (qEnvironmentVariableIsSet("HIDDEN_SESSION")) {
            // The configuration comes after the pool's last task.
            kernel.listenerQuit += []() {
                std::printf("POOL_IDLE_AT_QUIT:%d\n",
                            QThreadPool::globalInstance()->activeThreadCount() == 0 ? 1 : 0);
                std::fflush(stdout);
            };
        }
        if (qgetenv("HIDDEN_SESSION") == "restart") {
            // The test process is not replaced: the test's next run is the restart.
            kernel.listenerQuit += []() {
                std::printf("RESTART_ASKED:%d\n", vek::Kernel::isRebootProgram() ? 1 : 0);
                std::fflush(stdout);
                vek::Kernel::setRebootProgram(false);
            };
        }
        return true;
    };
    // The program's name, so the configuration is the program's own.
    static char name[] = "trovex";
    std::vector<char*> args{name};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    return vek::XRuntime::runStandard(int(args.size()) - 1, args.data(), nullptr, "vekron", "app",
                                      nullptr);
}

TEST(AppContextTest, FileKeyStartFolderAndTheExitCallback) {
    trovextest::AppKernel parent;  // the application object that starts the children
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    QDir(folder).mkpath("G");
    QProcessEnvironment env;
    env.insert("vekShowState", "2");

    // The key names the folder the window opens on.
    env.insert("WAIT_SHOWN", folder + "/G");
    vektest::ChildResult r = vektest::runChild("runApp", {"app", "--file", folder + "/G"}, env);
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    EXPECT_TRUE(r.all().contains("SHOWN:<" + folder + "/G>")) << r.all().toStdString();
    // The exit callback wrote the settings into the record, the runner saved the file.
    std::unique_ptr<vek::XNode> root(vek::XNode::parseFile(configPath()));
    ASSERT_TRUE(root);
    vek::XNode* record = root->query("trovex/Application/Config");
    ASSERT_NE(record, nullptr) << root->allAsString(0).toStdString();
    EXPECT_TRUE(record->hasAttribute("countThreads"));
    // The stored start folder, in use.
    record->setBool("flagUseStartFolder", true);
    record->setBase64String("startFolder", folder);
    ASSERT_TRUE(root->saveNodeToXml(configPath(), QString()));

    env.insert("WAIT_SHOWN", folder);
    r = vektest::runChild("runApp", {"app"}, env);
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    EXPECT_TRUE(r.all().contains("SHOWN:<" + folder + ">")) << r.all().toStdString();
    env.remove("WAIT_SHOWN");

    // Without it only the tree's root opens: nothing is chosen.
    root.reset(vek::XNode::parseFile(configPath()));
    ASSERT_TRUE(root);
    root->query("trovex/Application/Config")->setBool("flagUseStartFolder", false);
    ASSERT_TRUE(root->saveNodeToXml(configPath(), QString()));
    r = vektest::runChild("runApp", {"app"}, env);
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    EXPECT_FALSE(r.all().contains("SHOWN:<" + folder)) << r.all().toStdString();
}

TEST(AppContextTest, FirstStartHintUntilItIsSaved) {
    trovextest::AppKernel parent;
    QFile::remove(configPath());
    QProcessEnvironment env;
    env.insert("vekShowState", "2");
    auto rootOfConfig = [] {
        return std::unique_ptr<vek::XNode>(vek::XNode::parseFile(configPath()));
    };
    struct Step {
        const char* answer;
        bool shown;
        const char* lang;        // the language of the run
        const char* storedLang;  // the root's "lang" afterwards (null: not "ru" nor saved)
        bool hintOff;
    } steps[] = {
        {"close", true, "en", nullptr, false},
        {"ru", true, "ru", nullptr, false},
        {"save", true, "en", "en", true},
        {"ru", false, "en", "en", true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.answer);
        env.insert("FIRST_MESSAGE", s.answer);
        const vektest::ChildResult r = vektest::runChild("runApp", {"app"}, env);
        ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
        EXPECT_EQ(r.all().contains("FIRST_MESSAGE_SHOWN"), s.shown) << r.all().toStdString();
        EXPECT_TRUE(r.all().contains(QStringLiteral("LANG:<%1>").arg(s.lang)))
            << r.all().toStdString();
        std::unique_ptr<vek::XNode> root = rootOfConfig();
        ASSERT_TRUE(root);
        if (s.storedLang) {
            EXPECT_EQ(root->getString("lang", ""), s.storedLang);
        } else {
            EXPECT_NE(root->getString("lang", ""), "ru");
        }
        EXPECT_EQ(
            root->hasAttribute("flagSeeIniMessage") && !root->getBool("flagSeeIniMessage", true),
            s.hintOff);
    }
}

TEST(AppContextTest, ADamagedConfigurationIsToldOnceAtTheStartThatReplacedIt) {
    trovextest::AppKernel parent;
    QFile::remove(configPath());
    QProcessEnvironment env;
    env.insert("vekShowState", "2");
    env.insert("FIRST_MESSAGE", "save");
    QDir folder = QFileInfo(configPath()).absoluteDir();
    const auto copies = [&folder]() {
        return folder.entryList({"trovex-config.xml.damaged-*"}, QDir::Files);
    };
    for (const QString& old : copies()) folder.remove(old);
    const auto boxLines = [](const vektest::ChildResult& r, const char* tag) {
        return r.all().split(QLatin1Char('\n')).filter(QLatin1String(tag));
    };

    // A good file, written by a first run: no message.
    vektest::ChildResult r = vektest::runChild("runApp", {"app"}, env);
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    EXPECT_TRUE(boxLines(r, "BOX:<").isEmpty()) << r.all().toStdString();

    // Cut in half: one message before the first-start page, with both paths.
    QFile file(configPath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray whole = file.readAll();
    ASSERT_TRUE(file.resize(whole.size() / 2));
    file.close();
    r = vektest::runChild("runApp", {"app"}, env);
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    ASSERT_EQ(copies().size(), 1);
    const QString copy = folder.filePath(copies().first());
    const QStringList titles = boxLines(r, "BOX:<");
    const QStringList texts = boxLines(r, "BOX_TEXT:<");
    ASSERT_EQ(titles, QStringList({"BOX:<Configuration damaged>"})) << r.all().toStdString();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(" | " + configPath() + " | ")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(" | " + copy + ">")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains("default settings")) << texts[0].toStdString();
    EXPECT_LT(r.all().indexOf("BOX:<"), r.all().indexOf("FIRST_MESSAGE_SHOWN"));
    // What the user saw: a box of some size, its icon and text drawn.
    const QStringList shot = boxLines(r, "BOX_SHOT:");
    ASSERT_EQ(shot.size(), 1) << r.all().toStdString();
    EXPECT_GT(shot[0].section("colours:", 1).toInt(), 10) << shot[0].toStdString();

    // The next start reads the good file the damaged one was replaced by: no message again.
    r = vektest::runChild("runApp", {"app"}, env);
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    EXPECT_TRUE(boxLines(r, "BOX:<").isEmpty()) << r.all().toStdString();
    EXPECT_EQ(copies().size(), 1);
    folder.remove(copies().first());
}

TEST(AppContextTest, AWindowHiddenToTheTrayKeepsItsSessionHoweverTheRunEnds) {
    trovextest::AppKernel parent;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    trovextest::writeBytes(folder + "/a.txt", "alpha\n");
    QProcessEnvironment env;
    env.insert("vekShowState", "2");
    env.insert("FIRST_MESSAGE", "save");
    env.insert("WAIT_SHOWN", folder);
    const QString typed = "HISTORY:<*.txt|*.cpp|alpha>";
    for (const char* end : {"tray", "signal", "restart"}) {
        SCOPED_TRACE(end);
        QFile::remove(configPath());
        env.insert("HIDDEN_SESSION", end);
        vektest::ChildResult r = vektest::runChild("runApp", {"app", "--file", folder}, env);
        ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
        EXPECT_TRUE(r.all().contains("HISTORY:<||>")) << r.all().toStdString();
        // The session was in the window when it went to the tray.
        ASSERT_TRUE(r.all().contains("HIDDEN_WITH:<*.txt|*.cpp|alpha>")) << r.all().toStdString();
        if (QLatin1String(end) == QLatin1String("tray")) {
            EXPECT_TRUE(r.all().contains("TRAY_ITEM:<Quit>")) << r.all().toStdString();
        }
        if (QLatin1String(end) == QLatin1String("restart")) {
            EXPECT_TRUE(r.all().contains("RESTART_ASKED:1")) << r.all().toStdString();
        }
        // The search running in the hidden window was stopped by the end of the run, before
        // the bounded wait for the pool could run out, and before the configuration.
        EXPECT_EQ(r.all().count("SEARCH_HELD"), 1) << r.all().toStdString();
        EXPECT_TRUE(r.all().contains("SEARCH_LEFT:stopped=1")) << r.all().toStdString();
        EXPECT_TRUE(r.all().contains("POOL_IDLE_AT_QUIT:1")) << r.all().toStdString();
        EXPECT_FALSE(r.all().contains("still running")) << r.all().toStdString();

        // The next start has it back.
        r = vektest::runChild("runApp", {"app", "--file", folder}, env);
        ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
        EXPECT_TRUE(r.all().contains(typed)) << r.all().toStdString();
    }
}
