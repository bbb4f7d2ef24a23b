// What a main window keeps in its configuration node: the three search histories with the
// scope across a close and a reopen (each field showing what it showed), the window closed
// last deciding, the hidden-files switch, damaged records giving the defaults, and the session
// kept when the run ends by a quit or a restart (after a settings change, from the control
// dialog, or asked by the program), also while the window is hidden to the tray, and a search
// still running there then stopped by the end of the run.
#include "AppKernel.h"

#include "dir/PreviewDir.h"
#include "gui/config/DiaTrovexConfig.h"

#include "LoggedTest.h"
#include "ModalBoxes.h"
#include "QtPrint.h"
#include "Screens.h"

#include "vek/Kernel.h"
#include "vek/Logger.h"
#include "vek/XRecord.h"
#include "vek/plind/AbstractWindow.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/VekControl.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XDiaVekControl.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XPanelStacked.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XTreeViewFiles.h"
#include "vek/plind/XTypedComboBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QPoint>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>

using trovex::WinFinder;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// What the control dialog's OK sets for the whole test process (the logger's mask, the debug
// and layout switches, the font scale, the style of the next start), put back at the end.
class ControlDialogSettings {
public:
    ControlDialogSettings()
        : mask(vek::Logger::getLogger()->getLogLevelMask()),
          debug(vek::XTools::isDebug()),
          layout(vek::XPanel::atomicFlagDrawDebugRect),
          scale(vek::Vekron::getFontScale()),
          style(vek::KernelGUI::vekStyleNew()) {}
    ~ControlDialogSettings() {
        vek::Logger::getLogger()->setLogLevelMask(mask);
        vek::XTools::setDebug(debug);
        vek::XPanel::atomicFlagDrawDebugRect = layout;
        vek::Vekron::setFontScale(scale);
        vek::KernelGUI::setVekStyleNew(style);
    }
    ControlDialogSettings(const ControlDialogSettings&) = delete;
    ControlDialogSettings& operator=(const ControlDialogSettings&) = delete;

private:
    unsigned int mask;
    bool debug;
    bool layout;
    int scale;
    QString style;
};

// The tray menu's Quit, chosen by keys.
void quitFromTheTray() {
    vek::XMenu* menu = trovex::WinTray::instance()->getMenu();
    menu->popup(QPoint(10, 10));
    QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->text(), "Quit");
    QTest::keyClick(menu, Qt::Key_Return);
}

// The control dialog (Ctrl+F1) ended with the other style chosen by keys, OK and Yes to
// the restart question; the question seen.
std::shared_ptr<vektest::ModalSeen> restartFromTheControlDialog(const std::function<void()>& open) {
    auto question = std::make_shared<std::shared_ptr<vektest::ModalSeen>>();
    vektest::endModalLater([question](QWidget* w) {
        *question = vektest::endModalLater(QStringLiteral("Yes"));
        auto* dialog = dynamic_cast<vek::XDiaVekControl*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->comboStyle->setFocus();
        QTest::keyClick(dialog->comboStyle, Qt::Key_Down);
        EXPECT_EQ(dialog->comboStyle->currentText(), "dark");
        QTest::mouseClick(vektest::findButton(w, "OK"), Qt::LeftButton);
    });
    open();
    return *question;
}

// The settings dialog of the first main window accepted as it is, and Yes to its restart
// question.
void restartFromTheSettingsDialog() {
    trovex::WinFinder* win = nullptr;
    for (vek::AbstractWindow* a : vek::XTools::getAbstractWindows(false, true))
        if ((win = dynamic_cast<trovex::WinFinder*>(a)) != nullptr) break;
    ASSERT_NE(win, nullptr);
    auto question = std::make_shared<std::shared_ptr<vektest::ModalSeen>>();
    vektest::endModalLater([question](QWidget* w) {
        *question = vektest::endModalLater(vek::xt("Yes"));
        QTest::mouseClick(vektest::findButton(w, vek::xt("OK")), Qt::LeftButton);
    });
    win->on_config();
    ASSERT_TRUE(*question && (*question)->seen);
    EXPECT_EQ((*question)->title, "Restart");
}

class WindowStateTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        root = QFileInfo(dir.path()).canonicalFilePath();
        trovex::config = trovex::WinFinderConfig();
        trovex::config.scope = 1;
    }

    static QStringList items(vek::XComboBox* c) {
        QStringList out;
        for (const QString& t : c->get_string_items()) out << t;
        return out;
    }
    static void fill(vek::XComboBox* c, const QStringList& texts, int current) {
        c->set_data(std::vector<QString>(texts.begin(), texts.end()), false);
        c->setCurrentIndex(current, true);
    }
    vek::XNode* record(const char* type) {
        return app.windowNode()
            ->getCreateNode("SearchHistory", "")
            ->getCreateNode(QLatin1String(type), "");
    }
    void closeWindow(WinFinder* win) {
        QPointer<WinFinder> guard(win);
        win->close();
        ASSERT_TRUE(waitUntil([&]() { return guard.isNull(); }));
    }

    // A session as a user has it: three rows filled by typing and one search run, the window
    // full screen. Then the run ends the given way inside the event loop; its exit code.
    int sessionEndedBy(const std::function<void(WinFinder*)>& end) {
        app.kernel->setQuitOnLastWindowClosed(false);  // as the app context runs
        trovextest::writeBytes(root + "/a.txt", "alpha\n");
        WinFinder* win = app.openWindow(root);
        EXPECT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == root; }));
        trovextest::typeSession(win);
        EXPECT_TRUE(waitUntil([&]() { return !win->is_find_busy(); }));
        QTest::mouseClick(win->btFullScreen, Qt::LeftButton);
        EXPECT_TRUE(win->isFullScreen());

        QTimer::singleShot(0, [win, end]() { end(win); });
        QTimer::singleShot(20000, []() { QCoreApplication::exit(7); });  // a guard, not expected
        return app.kernel->exec();
    }
    // The same session hidden to the tray (Alt+H) before the run ends the given way, after
    // what is to be done while the window is still shown. Its close at the end does not show
    // the window.
    int hiddenSessionEndedBy(const std::function<void()>& end,
                             const std::function<void(WinFinder*)>& beforeHiding = nullptr) {
        auto shown = std::make_shared<int>(0);
        const int result = sessionEndedBy([&end, &beforeHiding, shown](WinFinder* win) {
            if (beforeHiding) beforeHiding(win);
            QTest::keyClick(win, Qt::Key_H, Qt::AltModifier);
            EXPECT_FALSE(win->isVisible());
            win->listenerShown += [shown]() { ++*shown; };
            end();
        });
        EXPECT_EQ(*shown, 0);
        return result;
    }
    // What the ended session left in the window's node for the next start, written by one
    // final close.
    // Whether the run asked for a restart, taken back: the test process is not replaced.
    static bool restartTaken() {
        const bool restart = vek::Kernel::isRebootProgram();
        vek::Kernel::setRebootProgram(false);
        return restart;
    }
    void expectTheSessionStored() {
        log.flush();
        EXPECT_EQ(log->count("WinFinder::saveSearchHistory"), 1);
        EXPECT_EQ(record("PatternFile")->get_string_array("pattern"), QStringList({"*.txt"}));
        EXPECT_EQ(record("NPatternFile")->get_string_array("pattern"), QStringList({"*.cpp"}));
        EXPECT_EQ(record("Content")->get_string_array("pattern"), QStringList({"alpha"}));
        EXPECT_TRUE(app.windowNode()->getBool("fullScreen", false));
    }

    QTemporaryDir dir;
    QString root;
    AppKernel app;
};

}  // namespace

TEST_F(WindowStateTest, AFreshConfigurationGivesEmptyHistoriesAndTheConfiguredScope) {
    WinFinder* win = app.openWindow(root);
    for (vek::XComboBox* c : {win->comboPattern, win->comboNotPattern, win->comboContent}) {
        EXPECT_EQ(c->count(), 0);
        EXPECT_LE(c->currentIndex(), 0);  // an empty box has no current item
    }
    EXPECT_EQ(win->comboScope->currentIndex(), 1);
    log.flush();
    EXPECT_EQ(log->count("WinFinder::restoreSearchHistory"), 1);
}

TEST_F(WindowStateTest, HistoriesComeBackInOrderWithTheirCurrentItemsAndTheScope) {
    WinFinder* win = app.openWindow(root);
    fill(win->comboPattern, {"*.txt", "*.cpp", "*.TXT"}, 1);
    fill(win->comboNotPattern, {"build*"}, 0);
    fill(win->comboContent, {"alpha AND beta", "gamma"}, 1);
    win->comboScope->setCurrentIndex(2, true);
    win->bitsFilter.set_flags(2 | 128, true);
    closeWindow(win);
    log.flush();
    EXPECT_EQ(log->count("WinFinder::saveSearchHistory"), 1);
    EXPECT_EQ(app.windowNode()->getUInt("filterFlags", 0), 130u);
    EXPECT_EQ(app.windowNode()->getCreateNode("XTreeView", "")->getCountTypedChildren("Header"),
              1u);

    WinFinder* again = app.openWindow(root);
    EXPECT_EQ(items(again->comboPattern), QStringList({"*.txt", "*.cpp", "*.TXT"}));
    EXPECT_EQ(again->comboPattern->currentIndex(), 1);
    EXPECT_EQ(again->comboPattern->currentText(), "*.cpp");
    EXPECT_EQ(items(again->comboNotPattern), QStringList({"build*"}));
    EXPECT_EQ(items(again->comboContent), QStringList({"alpha AND beta", "gamma"}));
    EXPECT_EQ(again->comboContent->currentText(), "gamma");
    EXPECT_EQ(again->comboScope->currentIndex(), 2);
    ASSERT_TRUE(waitUntil([&]() { return again->bitsFilter.flags() == 130u; }));
}

TEST_F(WindowStateTest, TheWindowClosedLastDecides) {
    WinFinder* first = app.openWindow(root);
    WinFinder* second = app.openWindow(root);
    fill(first->comboPattern, {"first"}, 0);
    fill(second->comboPattern, {"second", "two"}, 1);
    second->bitsFilter.set_flags(16, true);
    first->bitsFilter.set_flags(8, true);
    closeWindow(second);
    closeWindow(first);
    WinFinder* next = app.openWindow(root);
    EXPECT_EQ(items(next->comboPattern), QStringList({"first"}));
    EXPECT_EQ(app.windowNode()->getUInt("filterFlags", 0), 8u);
    EXPECT_NE(next, nullptr);
}

TEST_F(WindowStateTest, AWindowThatNeverClosesWritesNothing) {
    WinFinder* win = app.openWindow(root);
    fill(win->comboPattern, {"kept"}, 0);
    win->hide();
    delete win;
    EXPECT_TRUE(record("PatternFile")->get_string_array("pattern").isEmpty());
}

TEST_F(WindowStateTest, HiddenFilesWithTheStoredValueOnlyWritesTheKey) {
    WinFinder* win = app.openWindow(root);
    vek::XNode* node = app.windowNode();
    // The first appearance switched hidden files off already; the key goes to see it written.
    ASSERT_TRUE(waitUntil([&]() { return node->hasAttribute("flagHiddenFiles"); }));
    node->removeAttrib("flagHiddenFiles");
    log.flush();
    const int before = log->count("PreviewDir::refresh");
    win->on_hidden_files(false);
    EXPECT_TRUE(node->hasAttribute("flagHiddenFiles"));
    EXPECT_FALSE(node->getBool("flagHiddenFiles", true));
    log.flush();
    EXPECT_EQ(log->count("PreviewDir::refresh"), before);
    EXPECT_FALSE(win->currentPreviewDir()->flag_hidden_files());

    win->on_hidden_files(true);
    EXPECT_TRUE(node->getBool("flagHiddenFiles", false));
    log.flush();
    EXPECT_EQ(log->count("PreviewDir::refresh"), before + 1);
    EXPECT_TRUE(win->currentPreviewDir()->flag_hidden_files());
}

TEST_F(WindowStateTest, DamagedRecordsAndStatesGiveTheDefaults) {
    struct Case {
        const char* what;
        std::function<void(vek::XNode*)> damage;
    };
    const Case cases[] = {
        {"bad index",
         [](vek::XNode* n) {
             n->getCreateNode("SearchHistory", "")
                 ->getCreateNode("PatternFile", "")
                 ->setString("currIndex", "seven");
         }},
        {"index outside",
         [](vek::XNode* n) {
             vek::XNode* r =
                 n->getCreateNode("SearchHistory", "")->getCreateNode("PatternFile", "");
             r->set_string_array("pattern", {"one", "two"});
             r->setInt("currIndex", 9);
         }},
        {"no base64",
         [](vek::XNode* n) {
             n->getCreateNode("SearchHistory", "")
                 ->getCreateNode("PatternFile", "")
                 ->setString("pattern", "%%% not base64 %%%");
         }},
        {"truncated list",
         [](vek::XNode* n) {
             n->getCreateNode("SearchHistory", "")
                 ->getCreateNode("PatternFile", "")
                 ->setString("pattern", QByteArray("\xff\xff\xff\x7f"
                                                   "ab")
                                            .toBase64());
         }},
        {"bad scope",
         [](vek::XNode* n) {
             n->getCreateNode("SearchHistory", "")
                 ->getCreateNode("Content", "")
                 ->setString("scopeIndex", "wide");
         }},
        {"bad splitter and header",
         [](vek::XNode* n) {
             n->getCreateNode("XSplitter", "splitter")->setString("splitState", "garbage");
             n->getCreateNode("XTreeView", "")
                 ->getCreateNode("Header", "")
                 ->setString("headerState", "#?!");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (app.windowNode()->hasChildren()) app.windowNode()->removeAt(0, true);
        c.damage(app.windowNode());
        WinFinder* win = app.openWindow(root);
        const QStringList got = items(win->comboPattern);
        if (QLatin1String(c.what) == QLatin1String("index outside")) {
            EXPECT_EQ(got, QStringList({"one", "two"}));
            EXPECT_EQ(win->comboPattern->currentIndex(), 0);
        } else {
            EXPECT_TRUE(got.isEmpty()) << got.join("|").toStdString();
        }
        EXPECT_EQ(win->comboScope->currentIndex(), 1);  // the configured scope
        EXPECT_TRUE(win->treeView->isVisible());
        closeWindow(win);
    }
}

TEST_F(WindowStateTest, AUsedTextEntersTheHistoryOnce) {
    WinFinder* win = app.openWindow(root);
    struct Case {
        const char* text;
        QStringList after;
    };
    const Case cases[] = {
        {"*.txt", {"*.txt"}},
        {"*.txt", {"*.txt"}},
        {"*.TXT", {"*.txt", "*.TXT"}},
        {"", {"*.txt", "*.TXT"}},
        {"*.cpp", {"*.txt", "*.TXT", "*.cpp"}},
    };
    for (const Case& c : cases) {
        win->manage_combo_History(win->comboPattern, QLatin1String(c.text));
        EXPECT_EQ(items(win->comboPattern), c.after) << c.text;
    }
    closeWindow(win);
    WinFinder* again = app.openWindow(root);
    EXPECT_EQ(items(again->comboPattern), QStringList({"*.txt", "*.TXT", "*.cpp"}));
}

// Searches typed over the field's text and run with Return, each seen to its end and left with
// Escape, as a user walks through them; then Ctrl+Q and a new start on the written node.
TEST_F(WindowStateTest, AfterARestartTheFieldShowsTheExpressionSearchedLast) {
    app.kernel->setQuitOnLastWindowClosed(false);  // as the app context runs
    trovextest::writeBytes(root + "/a.txt", "a b c\n");
    WinFinder* win = app.openWindow(root);
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == root; }));
    win->bitsFilter.reset_flags(true);
    QTest::keyClick(win, Qt::Key_C, Qt::AltModifier);
    QLineEdit* field = win->comboContent->lineEdit();
    for (const char* text : {"a", "b", "a", "c"}) {
        SCOPED_TRACE(text);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        vektest::typeIntoField(field, QLatin1String(text));
        vektest::keyIntoField(field, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&]() {
            return !win->is_find_busy() &&
                   win->stackPages->currentWidget() == win->pageFindContentsResult;
        }));
        QTest::keyClick(field, Qt::Key_Escape);
        ASSERT_EQ(win->stackPages->currentWidget(), win->pageInput);
    }
    EXPECT_EQ(field->text(), "c");

    QTimer::singleShot(0, [win]() { QTest::keyClick(win, Qt::Key_Q, Qt::ControlModifier); });
    QTimer::singleShot(20000, []() { QCoreApplication::exit(7); });  // a guard, not expected
    ASSERT_EQ(app.kernel->exec(), 0);
    EXPECT_EQ(record("Content")->getInt("currIndex", -1), 2);

    WinFinder* again = app.openWindow(root);
    EXPECT_EQ(items(again->comboContent), QStringList({"a", "b", "c"}));
    EXPECT_EQ(again->comboContent->currentText(), "c");
}

// Each field comes back with the entry its last search used: the patterns as the history
// records them (joined with commas), not an older entry the field showed before; a text typed
// afterwards and never searched does not count.
TEST_F(WindowStateTest, AfterACloseEachFieldShowsTheEntryItsLastSearchUsed) {
    trovextest::writeBytes(root + "/a.a", "x y\n");
    trovextest::writeBytes(root + "/b.txt", "x y\n");
    WinFinder* win = app.openWindow(root);
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == root; }));
    win->bitsFilter.reset_flags(true);
    const std::pair<Qt::Key, vek::XComboBox*> rows[] = {{Qt::Key_P, win->comboPattern},
                                                        {Qt::Key_N, win->comboNotPattern},
                                                        {Qt::Key_C, win->comboContent}};
    for (const auto& row : rows) QTest::keyClick(win, row.first, Qt::AltModifier);
    auto type = [](vek::XComboBox* combo, const char* text) {
        QLineEdit* field = combo->lineEdit();
        field->setFocus();
        field->selectAll();
        vektest::typeIntoField(field, QLatin1String(text));
        // The list of suggestions closes as a click into the next field closes it.
        if (vektest::fieldKeyTarget(field) != field) vektest::keyIntoField(field, Qt::Key_Escape);
    };
    struct Search {
        const char* pattern;
        const char* notPattern;
        const char* content;
    };
    const Search searches[] = {{"*.a", "*.b", "x"}, {"*.txt *.log", "*.o *.so", "y"}};
    for (const Search& s : searches) {
        SCOPED_TRACE(s.pattern);
        type(win->comboPattern, s.pattern);
        type(win->comboNotPattern, s.notPattern);
        type(win->comboContent, s.content);
        QTest::keyClick(win->comboContent->lineEdit(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&]() {
            return !win->is_find_busy() &&
                   win->stackPages->currentWidget() == win->pageFindContentsResult;
        }));
        QTest::keyClick(win, Qt::Key_Escape);
        ASSERT_EQ(win->stackPages->currentWidget(), win->pageInput);
    }
    // Typed, never searched.
    type(win->comboPattern, "*.never");
    type(win->comboNotPattern, "*.b");
    type(win->comboContent, "zz");
    closeWindow(win);

    WinFinder* again = app.openWindow(root);
    EXPECT_EQ(items(again->comboPattern), QStringList({"*.a", "*.txt,*.log"}));
    EXPECT_EQ(again->comboPattern->currentText(), "*.txt,*.log");
    EXPECT_EQ(again->comboNotPattern->currentText(), "*.o,*.so");
    EXPECT_EQ(again->comboContent->currentText(), "y");
}

TEST_F(WindowStateTest, CtrlQWritesTheSession) {
    EXPECT_EQ(sessionEndedBy(
                  [](WinFinder* win) { QTest::keyClick(win, Qt::Key_Q, Qt::ControlModifier); }),
              0);
    expectTheSessionStored();
}

TEST_F(WindowStateTest, ARestartAfterASettingsChangeWritesTheSessionAsCtrlQDoes) {
    const int result = sessionEndedBy([](WinFinder* win) {
        vektest::endModalLater([](QWidget* w) {
            vektest::endModalLater(QStringLiteral("Yes"));
            // A setting that leaves the window's layout alone: a status bar shown on the small
            // offscreen screen would resize the window out of full screen by itself.
            QTest::keyClick(dynamic_cast<trovex::DiaTrovexConfig*>(w)->checkReadOnly,
                            Qt::Key_Space);
            QTest::mouseClick(vektest::findButton(w, vek::xt("OK")), Qt::LeftButton);
        });
        win->on_config();
    });
    const bool restart = restartTaken();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(restart);
    EXPECT_FALSE(trovex::config.flag_trx_read_only);
    expectTheSessionStored();
}

TEST_F(WindowStateTest, ARestartFromTheControlDialogWritesTheSessionAsCtrlQDoes) {
    app.app->getCreateNode("Logger", "");  // the dialog's OK writes the logger's mask there
    const ControlDialogSettings settings;
    std::shared_ptr<vektest::ModalSeen> question;
    const int result = sessionEndedBy([&question](WinFinder* win) {
        question = restartFromTheControlDialog(
            [win]() { QTest::keyClick(win, Qt::Key_F1, Qt::ControlModifier); });
    });
    const bool restart = restartTaken();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(restart);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->title, "Style");
    expectTheSessionStored();
}

TEST_F(WindowStateTest, ARestartAskedByTheProgramWritesTheSessionAsCtrlQDoes) {
    const int result = sessionEndedBy([](WinFinder*) { vek::XTools::reboot_program(); });
    const bool restart = restartTaken();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(restart);
    expectTheSessionStored();
}

TEST_F(WindowStateTest, HiddenToTheTrayTheTraysQuitWritesTheSession) {
    EXPECT_EQ(hiddenSessionEndedBy([]() { quitFromTheTray(); }), 0);
    EXPECT_FALSE(vek::Kernel::isRebootProgram());
    expectTheSessionStored();
}

TEST_F(WindowStateTest, HiddenToTheTrayARestartWritesTheSession) {
    const int result = hiddenSessionEndedBy([]() { vek::XTools::reboot_program(); });
    const bool restart = restartTaken();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(restart);
    expectTheSessionStored();
}

// A search still running in a window hidden to the tray when the run ends: held at the file it
// has taken until it is told to stop, as the search of a large folder still reads.
struct EndOfARun {
    const char* name;
    void (*end)();
    bool restart;
    bool defaults;  // the next start rebuilds the configuration
};

void PrintTo(const EndOfARun& way, std::ostream* os) { *os << way.name; }

class HiddenSearchTest : public WindowStateTest, public ::testing::WithParamInterface<EndOfARun> {};

TEST_P(HiddenSearchTest, TheSearchStopsBeforeTheBoundedWaitAndTheSessionIsWritten) {
    app.app->getCreateNode("Logger", "");  // the control dialog's OK writes the mask there
    const ControlDialogSettings settings;
    struct Held {
        std::atomic<bool> taken{false};
        std::atomic<bool> stopped{false};
    };
    auto held = std::make_shared<Held>();
    auto poolIdleAtQuitListeners = std::make_shared<bool>(false);
    app.kernel->listenerQuit += [poolIdleAtQuitListeners]() {
        *poolIdleAtQuitListeners = QThreadPool::globalInstance()->activeThreadCount() == 0;
    };
    const int result = hiddenSessionEndedBy(GetParam().end, [held](WinFinder* win) {
        const std::atomic<bool>* stop = &win->scandor->stop_flag();
        win->scandor->onFileTaken = [held, stop](std::size_t) {
            held->taken = true;
            // Bounded, so a stop that never comes leaves no thread behind.
            for (int i = 0; i < 30000 && !stop->load(); ++i) QThread::msleep(1);
            held->stopped = stop->load();
        };
        win->on_find();
        ASSERT_TRUE(waitUntil([&]() { return held->taken.load(); }));
        EXPECT_TRUE(win->is_find_busy());
    });
    const bool restart = restartTaken();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(restart, GetParam().restart);
    // The end closed the hidden window, which stopped its search; the pool was idle before
    // the configuration was written, and no wait ran out.
    EXPECT_TRUE(held->stopped);
    EXPECT_TRUE(*poolIdleAtQuitListeners);
    log.flush();
    EXPECT_EQ(log->count("pool tasks still running"), 0);
    EXPECT_EQ(log->count("find work still running"), 0);
    expectTheSessionStored();
    EXPECT_EQ(app.root->is_initial_state(), GetParam().defaults);
}

INSTANTIATE_TEST_SUITE_P(
    WindowStateTest, HiddenSearchTest,
    ::testing::Values(EndOfARun{"TheTraysQuit", []() { quitFromTheTray(); }, false, false},
                      EndOfARun{"ARestartAskedByTheProgram",
                                []() { vek::XTools::reboot_program(); }, true, false},
                      EndOfARun{"ARestartFromTheSettingsDialog",
                                []() { restartFromTheSettingsDialog(); }, true, false},
                      EndOfARun{"ARestartFromTheControlDialog",
                                []() {
                                    restartFromTheControlDialog(
                                        []() { vek::VekControl::showControl(nullptr); });
                                },
                                true, false},
                      EndOfARun{"TheTraysReset",
                                []() {
                                    vektest::endModalLater(QStringLiteral("Yes"));
                                    trovex::WinTray::confirm_reset();
                                },
                                true, true}),
    [](const ::testing::TestParamInfo<EndOfARun>& row) { return row.param.name; });

TEST_F(WindowStateTest, LongExpressionsInTheHistoriesLeaveTheNextWindowsWidth) {
    QString pattern;
    for (int i = 0; i < 50; ++i) pattern += QStringLiteral("*.ext%1 ").arg(i, 2, 10, QChar('0'));
    QString expression;
    for (int i = 0; i < 40; ++i) expression += QStringLiteral("alpha%1 | ").arg(i);
    expression += QStringLiteral("omega");
    WinFinder* win = app.openWindow(root);
    const int width = win->width();
    fill(win->comboPattern, {pattern.trimmed()}, 0);
    fill(win->comboNotPattern, {pattern.trimmed()}, 0);
    fill(win->comboContent, {expression}, 0);
    win->bitsFilter.set_flags(
        WinFinder::F_PATTERN | WinFinder::F_NOT_PATTERN | WinFinder::F_CONTENT, true);
    closeWindow(win);

    // The fields come back holding the long texts when the window is first shown.
    WinFinder* again = app.openWindow(root);
    for (int i = 0; i < 8; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(again->comboContent->isVisible());
    EXPECT_EQ(again->comboContent->currentText(), expression);
    EXPECT_EQ(again->comboPattern->currentText(), pattern.trimmed());
    EXPECT_EQ(again->width(), width);
    EXPECT_LE(again->minimumSizeHint().width(), width);
    const QImage shot = vektest::grabScreen(again, "main_window_long_history");
    EXPECT_EQ(shot.width(), width);
}
