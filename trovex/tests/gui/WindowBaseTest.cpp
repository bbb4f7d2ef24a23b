// The window base and the tray: the program's icons, the tray menu and its window entries,
// a refused close, the reset of the configuration, the watch timer, and the About page.
#include "AppKernel.h"

#include "LoggedTest.h"
#include "ModalBoxes.h"
#include "QtPrint.h"
#include "Screens.h"

#include "vek/Kernel.h"
#include "vek/XTimer.h"
#include "vek/plind/XAction.h"
#include "vek/plind/PlindTesting.h"
#include "vek/plind/XBrowserWindow.h"
#include "vek/plind/XMenu.h"

#include <QDirIterator>
#include <QIcon>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

using trovex::WinFinder;
using trovex::WinTray;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// Fixture for the main window and the tray. The windows come from app.openWindow and are not owned
// by the tests, which hold plain pointers to them.
class WindowBaseTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        root = QFileInfo(dir.path()).canonicalFilePath();
        // The configuration is a global of the process, so it is set back to its defaults before
        // each test.
        trovex::config = trovex::WinFinderConfig();
    }

    // The menu from top to bottom with "-" for a separator, so that one comparison covers texts,
    // order and grouping.
    QStringList menuTexts() const {
        QStringList out;
        for (QAction* a : WinTray::instance()->getMenu()->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }

    QTemporaryDir dir;
    QString root;
    AppKernel app;
};

}  // namespace

TEST_F(WindowBaseTest, EveryIconDrawsAtSixteenPixels) {
    EXPECT_EQ(trovex::icon_path("find.svg"), ":/trx/icons/find.svg");
    int icons = 0;
    QDirIterator it(":/trx/icons", {"*.svg"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QImage image = QIcon(path).pixmap(16, 16).toImage();
        EXPECT_EQ(image.size(), QSize(16, 16)) << path.toStdString();
        // An icon that fails to draw leaves an image of a single colour, so a second colour shows
        // that something was painted.
        EXPECT_GT(vektest::colourCount(image), 1) << path.toStdString();
        ++icons;
        // Every icon the program names through icon_path has its dark twin.
        if (!path.contains("/dark/")) {
            // For example, :/trx/icons/find.svg needs :/trx/icons/dark/find.svg.
            EXPECT_TRUE(QFile::exists(QString(path).replace("/icons/", "/icons/dark/")))
                << path.toStdString();
        }
    }
    // Guards against an empty walk, in which the checks of the loop would pass without having run.
    // The dark twins count too, as the iterator enters subfolders.
    EXPECT_GE(icons, 36);
    for (const char* lang : {"en", "de", "ru"}) {
        for (const char* page : {":/trx/html/index.%1.html", ":/trx/html/FirstMessage.%1.html",
                                 ":/trx/image/trx-%1.svg", ":/trx/image/dark/trx-%1.svg"}) {
            EXPECT_TRUE(QFile::exists(QString::fromLatin1(page).arg(lang))) << page << lang;
        }
    }
}

TEST_F(WindowBaseTest, TrayMenuAndEntriesFollowTheWindows) {
    WinFinder* win = app.openWindow(root);
    ASSERT_TRUE(WinTray::exists());
    // The entry's text carries the path, so the window must have reached its folder before the
    // menu is compared.
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == root; }));
    EXPECT_EQ(menuTexts(), QStringList({"Quit", "-", "New Window", "-", "Reset Configuration", "-",
                                        "TRX " + root}));
    vek::XAction* entry = win->trayAction();
    ASSERT_NE(entry, nullptr);
    // QIcon has no comparison operator. Copies of one icon share their cache key, so the keys are
    // compared instead.
    EXPECT_EQ(entry->icon().cacheKey(), WinTray::instance()->getIconHide().cacheKey());

    win->hide();
    ASSERT_TRUE(waitUntil([&]() {
        return entry->icon().cacheKey() == WinTray::instance()->getIconShow().cacheKey();
    }));
    EXPECT_EQ(entry->text(), "TRX " + root);
    entry->trigger();  // the handler runs 200 ms later
    ASSERT_TRUE(waitUntil([&]() { return win->isVisible(); }));
    ASSERT_TRUE(waitUntil([&]() {
        return entry->icon().cacheKey() == WinTray::instance()->getIconHide().cacheKey();
    }));

    // A second registration keeps the one entry.
    win->setupTray();
    // Six fixed rows, separators included, and one for the window.
    EXPECT_EQ(menuTexts().size(), 7);
    log.flush();
    EXPECT_EQ(log->count("WindowBase::setupTray, actionShow already exists"), 1);

    vek::XMenu* menu = WinTray::instance()->getMenu();
    // popup() returns at once, where exec() would block until the menu is closed.
    menu->popup(QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QImage shot = vektest::grabScreen(menu, "tray_menu");
    EXPECT_FALSE(vektest::isBlank(shot));
    EXPECT_GT(shot.width(), 100);
    menu->hide();
}

TEST_F(WindowBaseTest, RefusedCloseKeepsTheEntryAcceptedCloseRemovesIt) {
    WinFinder* win = app.openWindow(root);
    bool allow = false;
    // The callback reads allow by reference, so changing the variable later changes the answer
    // without setting a new callback.
    win->setCloseDialog([&allow](QWidget*) { return allow; });
    EXPECT_FALSE(win->close());
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(menuTexts().size(), 7);
    EXPECT_NE(win->trayAction(), nullptr);

    // Becomes null when the window is deleted, whereas win would be left dangling.
    QPointer<WinFinder> guard(win);
    allow = true;
    EXPECT_TRUE(win->close());
    EXPECT_EQ(menuTexts().size(), 6);
    // Closed windows go: delete-on-close.
    ASSERT_TRUE(waitUntil([&]() {
        // Deferred deletions are delivered explicitly, since processing events outside a running
        // loop can leave them waiting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return guard.isNull();
    }));
}

TEST_F(WindowBaseTest, ResetAnsweredNoChangesNothing) {
    app.openWindow(root);
    // Must come before confirm_reset(), which returns only after the question has been answered.
    auto seen = vektest::endModalLater(QStringLiteral("No"));
    WinTray::confirm_reset();
    EXPECT_TRUE(seen->seen);
    EXPECT_EQ(seen->title, "Reset Config");
    EXPECT_TRUE(seen->text.contains("Reset Trovex Configuration")) << seen->text.toStdString();
    // Leaves time for a delayed reset to show itself. Checked at once, the flags would look
    // untouched in either case.
    QTest::qWait(1300);
    EXPECT_FALSE(app.root->is_initial_state());
    EXPECT_FALSE(vek::Kernel::isRebootProgram());
}

TEST_F(WindowBaseTest, ResetAnsweredYesRestartsOnDefaults) {
    app.openWindow(root);
    int result = -1;
    // Started from a timer so that the question and the restart happen inside the event loop that
    // exec() runs below.
    QTimer::singleShot(100, [&]() {
        auto seen = vektest::endModalLater(QStringLiteral("Yes"));
        WinTray::confirm_reset();
    });
    // If the loop never ended, the test would hang. This way it ends with code 7 and fails the
    // comparison with 0.
    QTimer::singleShot(20000, [&]() { QCoreApplication::exit(7); });  // a guard, not expected
    result = app.kernel->exec();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(app.root->is_initial_state());
    EXPECT_TRUE(vek::Kernel::isRebootProgram());
    // The flag belongs to the process, so it is taken back before other tests run.
    vek::Kernel::setRebootProgram(false);
    // The window closed as on a quit, yet the file the runner writes starts the next run on
    // the defaults, nothing of the session.
    log.flush();
    // Shows that the session really was written on closing. Only then does its absence from the
    // file below mean anything.
    EXPECT_EQ(log->count("WinFinder::saveSearchHistory"), 1);
    const QString file = root + "/config.xml";
    ASSERT_TRUE(app.root->saveNodeToXml(file, QString()));
    std::unique_ptr<vek::Vekron> next(vek::PlindTesting::getCreateNodeConfig(file));
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->is_initial_state());
    EXPECT_FALSE(next->allAsString(0).contains("SearchHistory"))
        << next->allAsString(0).toStdString();
    // No damaged copy was set aside, so the file was read back as it stands.
    EXPECT_TRUE(QDir(root).entryList({"config.xml.damaged-*"}).isEmpty());
}

TEST_F(WindowBaseTest, WatchTimerEndsTheLoopWhenNoWindowIsLeft) {
    // Qt then does not end the loop with the last window, so exec() returning 0 has to come from
    // the program's own quit, counted below.
    app.kernel->setQuitOnLastWindowClosed(false);  // as the app context runs
    WinFinder* win = app.openWindow(root);
    QTimer::singleShot(200, [win]() { win->close(); });
    QTimer::singleShot(20000, [&]() { QCoreApplication::exit(7); });
    EXPECT_EQ(app.kernel->exec(), 0);
    log.flush();
    EXPECT_EQ(log->count("WinFinder::quit_the_app"), 1);
}

TEST_F(WindowBaseTest, AboutShowsTheProgramsPage) {
    WinFinder* win = app.openWindow(root);
    win->aboutProgram();
    vek::XBrowserWindow* about = nullptr;
    // The About window is found by its type among the open windows, and the search is repeated
    // until it appears.
    ASSERT_TRUE(waitUntil([&]() {
        for (vek::AbstractWindow* w : vek::XTools::getAbstractWindows(true, true))
            if (auto* b = dynamic_cast<vek::XBrowserWindow*>(w)) about = b;
        return about != nullptr;
    }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    EXPECT_EQ(about->windowTitle(), "About Trovex");
    // Time for the page to be laid out and painted before the picture is taken.
    QTest::qWait(300);
    const QImage shot = vektest::grabScreen(about, "about");
    EXPECT_FALSE(vektest::isBlank(shot));
    EXPECT_GT(vektest::colourCount(shot), 8);
}
