// The configuration dialog on copies of the settings: values outside the lists, what OK
// copies back, cancelling; and the main window's configuration action applying the result.
#include "gui/config/DiaTrovexConfig.h"
#include "gui/WinFinder.h"
#include "gui/config/WinFinderConfig.h"

#include "AppKernel.h"
#include "LoggedTest.h"
#include "ModalBoxes.h"
#include "QtPrint.h"
#include "Screens.h"
#include "TestFiles.h"

#include "vek/plind/KernelGUI.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XStatusBar.h"
#include "vek/plind/XTabWidget.h"
#include "vek/plind/XTextEdit.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XTypedComboBox.h"

#include <QAbstractButton>
#include <QDir>
#include <QTemporaryDir>

using trovex::DiaTrovexConfig;
using trovex::WinFinderConfig;
using trovextest::waitUntil;

namespace {

// Checks the configuration dialog at two levels. The first tests use accepted(), which fills a
// dialog from a configuration, lets a callback change widgets and reads the result back without
// running the dialog modally. The later ones go through DiaTrovexConfig::edit or the window's
// on_config, which block while the dialog is open, so the code that answers it is queued with
// endModalLater before the call. The window test also works on the global trovex::config, which
// SetUp resets.
class ConfigDialogTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        vektest::LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        app.root->setFile(dir.filePath("conf/trovex.xml"));
        // The configuration is a global that keeps its values between tests, so each one starts
        // from the defaults.
        trovex::config = WinFinderConfig();
    }
    // OK pressed on a dialog set up from the configuration, after the change.
    static WinFinderConfig accepted(const WinFinderConfig& start,
                                    const std::function<void(DiaTrovexConfig&)>& change = {}) {
        DiaTrovexConfig dia;
        dia.setup(start);
        if (change) change(dia);
        // Moves the widgets' state into the dialog's own copy, so it has to run after the change
        // and before get_cfg.
        dia.set_cfg_from_gui();
        return dia.get_cfg();
    }
    trovextest::AppKernel app;
    QTemporaryDir dir;
};

}  // namespace

TEST_F(ConfigDialogTest, ValuesOutsideTheListsBecomeTheFirstItem) {
    struct Case {
        quint32 threads, hex, font;
        quint32 expectThreads, expectHex, expectFont;
        // Each of the first three rows puts one value outside its list: 48 threads becomes 1, hex
        // size 40 becomes 10, font size 34 becomes 10, while the other two values of the row stay.
        // The last row uses listed values only and must log no warning.
        bool warns;
    } cases[] = {
        {48, 14, 14, 1, 14, 14, true},
        {8, 40, 14, 8, 10, 14, true},
        {3, 14, 34, 3, 14, 10, true},
        {32, 31, 64, 32, 31, 64, false},
    };
    for (const Case& c : cases) {
        // Flushed before it is cleared, so that lines still pending from the previous case cannot
        // turn up in this one.
        log.flush();
        log->clear();
        WinFinderConfig start;
        start.countThreads = c.threads;
        start.fontSizeHexView = c.hex;
        start.fontSize = c.font;
        const WinFinderConfig got = accepted(start);
        EXPECT_EQ(got.countThreads, c.expectThreads) << c.threads;
        EXPECT_EQ(got.fontSizeHexView, c.expectHex) << c.hex;
        EXPECT_EQ(got.fontSize, c.expectFont) << c.font;
        log.flush();
        EXPECT_EQ(log->contains("not found"), c.warns) << c.threads << c.hex << c.font;
        if (c.threads == 48) {
            EXPECT_TRUE(log->contains("value '48' not found"));
        }
    }
}

TEST_F(ConfigDialogTest, OkCopiesTheWidgetsBack) {
    WinFinderConfig start;
    // Set against the result expected below: flagRegEx comes back true although no widget was
    // touched, so OK switches it on by itself.
    start.flagRegEx = false;
    // Defaults: Text files only among the favourites, CTRL + SHIFT.
    WinFinderConfig got = accepted(start);
    EXPECT_EQ(got.filterBits, 32u);
    // The sum of Qt's Control modifier 0x04000000 and Shift modifier 0x02000000. Clearing both
    // boxes gives 0 further down, and clearing Shift alone leaves 0x04000000.
    EXPECT_EQ(got.HotkeyCyclePreviews, 0x06000000u);
    EXPECT_TRUE(got.flagRegEx);
    EXPECT_EQ(got.ext, start.ext);
    EXPECT_EQ(got.li_pos, start.li_pos);

    got = accepted(start, [](DiaTrovexConfig& d) {
        for (auto& check : d.filterChecks)
            if (check.second == trovex::WinFinder::F_CONTENT) check.first->setChecked(true);
        d.checkCtrl->setChecked(false);
        d.checkShift->setChecked(false);
        // The doubled and the trailing separator must not produce empty folders: two entries are
        // expected, not four.
        d.editHidden->setPlainText("/tmp/a;;/tmp/b;");
        // The blanks around the path are expected to be trimmed off.
        d.editStartFolder->setText("  /tmp/start  ");
        d.comboScope->select(2);
    });
    // The default 32 stays ticked and the content filter adds 128, which makes 160.
    EXPECT_EQ(got.filterBits, 160u);
    EXPECT_EQ(got.HotkeyCyclePreviews, 0u);
    EXPECT_EQ(got.filter.size(), 2u);
    EXPECT_EQ(got.filter.count(QFileInfo("/tmp/a")), 1u);
    EXPECT_EQ(got.sStartFolder, "/tmp/start");
    EXPECT_EQ(got.scope, 2u);

    // Begins again from start, not from the previous result, so the filter bits go from 32 to 0.
    got = accepted(start, [](DiaTrovexConfig& d) {
        for (auto& check : d.filterChecks) check.first->setChecked(false);
        d.checkShift->setChecked(false);
    });
    EXPECT_EQ(got.filterBits, 0u);
    EXPECT_EQ(got.HotkeyCyclePreviews, 0x04000000u);
}

TEST_F(ConfigDialogTest, ExtensionFieldRemovesOneAndAnEmptyFieldKeepsTheSet) {
    WinFinderConfig start;
    // A known set of four makes the later count exact: without "txt" three must remain.
    ASSERT_TRUE(start.ext_from_string("txt,md,cpp,h"));
    ASSERT_EQ(start.ext.size(), 4u);
    ASSERT_EQ(start.ext.count("txt"), 1u);
    WinFinderConfig got = accepted(start, [](DiaTrovexConfig& d) {
        QStringList exts = d.editExt->toPlainText().split(',');
        exts.removeAll("txt");
        d.editExt->setPlainText(exts.join(','));
    });
    EXPECT_EQ(got.ext.count("txt"), 0u);
    EXPECT_EQ(got.ext.size(), start.ext.size() - 1);
    // An empty field does not mean an empty set: the text is refused with a log line and the
    // extensions from start are kept.
    got = accepted(start, [](DiaTrovexConfig& d) { d.editExt->clear(); });
    EXPECT_EQ(got.ext, start.ext);
    log.flush();
    EXPECT_TRUE(log->contains("WinFinderConfig::ext_from_string, EMPTY"));
}

TEST_F(ConfigDialogTest, EditReturnsTheCopyOrACancelMark) {
    WinFinderConfig start;
    start.countThreads = 5;
    // Must be queued before edit(), which returns only once the dialog has been closed.
    vektest::endModalLater(vek::xt("Cancel"));
    const WinFinderConfig cancelled = DiaTrovexConfig::edit(nullptr, start);
    // Zero threads is the mark for a cancelled dialog. It cannot be confused with a real setting,
    // since the valid range starts at 1, and start held 5.
    EXPECT_EQ(cancelled.countThreads, 0u);
    EXPECT_EQ(cancelled.fontSize, WinFinderConfig().fontSize);

    auto seen = vektest::endModalLater([](QWidget* w) {
        auto* d = dynamic_cast<DiaTrovexConfig*>(w);
        ASSERT_NE(d, nullptr);
        const char* names[] = {"general", "tree", "filter", "textview"};
        for (int i = 0; i < 4; ++i) {
            d->tabs->setCurrentIndex(i);
            // Lets the event loop run so that the newly selected tab is painted before the picture
            // is taken.
            QTest::qWait(50);
            const QImage shot = vektest::grabScreen(w, QStringLiteral("config_%1").arg(names[i]));
            EXPECT_FALSE(vektest::isBlank(shot));
            EXPECT_GE(shot.width(), 590);
        }
        d->comboThreads->select(12);
        QTest::mouseClick(vektest::findButton(w, vek::xt("OK")), Qt::LeftButton);
    });
    const WinFinderConfig ok = DiaTrovexConfig::edit(nullptr, start);
    EXPECT_TRUE(seen->seen);
    EXPECT_EQ(seen->title, vek::xt("Trovex -  Configuraton"));
    EXPECT_EQ(ok.countThreads, 12u);
}

TEST_F(ConfigDialogTest, TheConfigurationActionAppliesOnlyAnAcceptedDialog) {
    QDir().mkpath(dir.filePath("data"));
    trovex::WinFinder* win = app.openWindow(dir.filePath("data"));
    // The second window shows whether an accepted change reaches every open window and not just
    // the one whose action was used.
    trovex::WinFinder* other = app.openWindow(dir.filePath("data"));
    trovex::config.flagStatusBar = true;
    // Both status bars are on at first, so that switching them off through the dialog can be
    // observed.
    trovex::WinFinder::apply_status_bar_flag();
    const QString marker = vek::XTools::get_create_cache_dir().filePath("marker");
    // Stands in for cached content: whether this file still exists tells if the cache folder was
    // emptied.
    vektest::writeFile(marker, "m");

    // Dark theme ticked, then Cancel: nothing changes.
    vektest::endModalLater([](QWidget* w) {
        dynamic_cast<DiaTrovexConfig*>(w)->checkDarkTheme->setChecked(true);
        QTest::mouseClick(vektest::findButton(w, vek::xt("Cancel")), Qt::LeftButton);
    });
    EXPECT_FALSE(win->on_config());
    EXPECT_FALSE(trovex::config.flagDarkTheme);
    log.flush();
    EXPECT_TRUE(log->contains("dia cancel"));

    // Accepted without a style change: the cache stays, the restart question comes (No).
    auto restart = std::make_shared<std::shared_ptr<vektest::ModalSeen>>();
    // The answer to the restart question is queued from inside the dialog's handler, so that it
    // meets the following box and not the dialog itself. The handler holds the outer pointer by
    // value and fills the inner one, which the test reads after on_config returns.
    vektest::endModalLater([restart](QWidget* w) {
        *restart = vektest::endModalLater(vek::xt("No"));
        dynamic_cast<DiaTrovexConfig*>(w)->checkStatusBar->setChecked(false);
        QTest::mouseClick(vektest::findButton(w, vek::xt("OK")), Qt::LeftButton);
    });
    // Hidden by hand so that the check below can prove the accepted dialog shows the button again.
    win->btRegEx->setVisible(false);
    win->on_config();
    // The inner pointer stays null if the dialog's handler never ran, so it is tested before it is
    // followed.
    ASSERT_TRUE(*restart && (*restart)->seen);
    EXPECT_EQ((*restart)->title, "Restart");
    EXPECT_TRUE(QFileInfo::exists(marker));
    log.flush();
    EXPECT_FALSE(log->contains("THEME CHANGED !"));
    EXPECT_FALSE(trovex::config.flagStatusBar);
    EXPECT_FALSE(win->statusBar->isVisible());
    EXPECT_FALSE(other->statusBar->isVisible());
    // isHidden reports the button's own state, whereas isVisible would also depend on its parents
    // being shown.
    EXPECT_FALSE(win->btRegEx->isHidden());
    EXPECT_TRUE(trovex::config.flagRegEx);

    // The style changed: an empty cache folder at once.
    vektest::endModalLater([](QWidget* w) {
        vektest::endModalLater(vek::xt("No"));
        dynamic_cast<DiaTrovexConfig*>(w)->checkDarkTheme->setChecked(true);
        QTest::mouseClick(vektest::findButton(w, vek::xt("OK")), Qt::LeftButton);
    });
    win->on_config();
    EXPECT_TRUE(trovex::config.flagDarkTheme);
    log.flush();
    EXPECT_TRUE(log->contains("THEME CHANGED !"));
    EXPECT_FALSE(QFileInfo::exists(marker));
    // The folder itself must remain, or be created anew, so only its content is gone.
    EXPECT_TRUE(QFileInfo(QFileInfo(marker).absolutePath()).isDir());
    // The style applies to the whole application, so the standard one is put back for the tests
    // that follow.
    vek::KernelGUI::setVekStyleNewStandard();
}
