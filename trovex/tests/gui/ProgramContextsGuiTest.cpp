// The program-list and dialog contexts driven in the test process: the run window starting a
// real script, the list editor's quit save, and the accepted roads of the dialogs (the
// program's own runs only ever see them rejected).
#include "../../srcTesting/basic/ProgramContexts.h"

#include "gui/apps/PanelProgram.h"
#include "gui/apps/WinEditorApps.h"
#include "gui/apps/XApp.h"
#include "gui/config/DiaTrovexConfig.h"
#include "gui/dia/DiaFirstMessage.h"
#include "gui/dia/DiaHistory.h"

#include "AppKernel.h"
#include "LoggedTest.h"
#include "ModalBoxes.h"
#include "QtPrint.h"
#include "Screens.h"
#include "TestFiles.h"

#include "vek/XProcess.h"
#include "vek/plind/PlindTesting.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XListView.h"
#include "vek/plind/XTypedComboBox.h"

#include <QAbstractButton>
#include <QFile>
#include <QPointer>

using trovex::XApp;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// Tests here share a pattern: an AppKernel is started with the name of one context, the window or
// dialog is built through a testTrovex function, and the outcome is read back from the node tree,
// the log or a file. The helpers below click and cut the log down to the part a case produced.
class ProgramContextsGuiTest : public vektest::LoggedTest {
protected:
    // A null widget fails the test but leaves this helper alone, because ASSERT returns from the
    // function it stands in; the calling test runs on to its next line.
    void click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
    }
    // Only what comes next is captured.
    void restartLog() {
        // Flushing comes first so that pending lines are there to be cleared instead of turning up
        // in the next capture.
        log.flush();
        log->clear();
    }
    // The log lines logged after the marker, in order.
    QStringList linesAfter(const QString& marker) {
        // Works from the last occurrence of the marker. Without a marker the list is empty, and a
        // "does not contain" check passes on an empty list, so callers pair it with a check for a
        // line that must be there.
        log.flush();
        const QStringList all = log->texts();
        const int at = all.lastIndexOf(marker);
        return at < 0 ? QStringList() : all.mid(at + 1);
    }
};

// A file that cannot be opened reads as empty, so a wait can poll the path before the file exists.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(ProgramContextsGuiTest, RunWindowShowsTheSampleAndStartsTheRecordAsTyped) {
    AppKernel app({"trovex", "apps.run"});
    const std::unique_ptr<testTrovex::WinRunProgram> win = testTrovex::buildRunProgram(*app.kernel);
    EXPECT_EQ(win->windowTitle(), QStringLiteral("apps.run"));
    EXPECT_NE(app.app->query(QStringLiteral("Testing/apps-run/Window")), nullptr);

    trovex::PanelProgram* fields = win->panelProgram;
    EXPECT_EQ(fields->editName->text(), QStringLiteral("zcat"));
    const QFileInfo script(fields->editPath->text());
    EXPECT_TRUE(script.isFile() && script.isExecutable()) << fields->editPath->text().toStdString();
    EXPECT_EQ(fields->editWorkingDir->text(), script.absolutePath());
    EXPECT_TRUE(fields->editEnviro->text().contains(script.absolutePath()));
    EXPECT_EQ(fields->editArguments->text(), QStringLiteral("a b c"));
    EXPECT_EQ(fields->editToolTip->text(), QStringLiteral("Alles Quatsch"));
    EXPECT_EQ(fields->editIconPath->text(), QStringLiteral(":/trx/icons/app.svg"));
    EXPECT_TRUE(fields->checkTerminal->isChecked());
    EXPECT_FALSE(fields->checkTermWinOpen->isChecked());

    win->show();
    // The picture and the positions below need a window that is laid out and on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
    const QImage shot = vektest::grabScreen(win.get(), QStringLiteral("WinRunProgram"));
    EXPECT_FALSE(vektest::isBlank(shot));
    // The fields at the top, the button row at the bottom, both inside the picture.
    QWidget* exec = vektest::findButton(win.get(), QStringLiteral("exec"));
    QWidget* end = vektest::findButton(win.get(), QStringLiteral("End"));
    ASSERT_TRUE(exec && end);
    // Both rectangles are mapped to window coordinates, the same origin as the grabbed picture, so
    // they can be compared with it and with one another.
    const QRect name(fields->editName->mapTo(win.get(), QPoint()), fields->editName->size());
    const QRect button(exec->mapTo(win.get(), QPoint()), exec->size());
    EXPECT_TRUE(shot.rect().contains(name) && shot.rect().contains(button));
    EXPECT_LT(name.bottom(), button.top());
    // QRect::right() is the last column inside the rectangle: a button at x 10 with width 80 ends
    // at 89, so a neighbour starting at 90 passes. The bottom() check above works the same way.
    EXPECT_GT(end->mapTo(win.get(), QPoint()).x(), button.right());

    // A script of our own, started directly: it writes its arguments where the record's
    // environment says.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("args.txt"));
    const QString path = dir.filePath(QStringLiteral("args.sh"));
    // "$*" joins the arguments with blanks and printf adds no newline, so the sample's arguments,
    // left as they were in the panel, arrive as exactly "a b c".
    vektest::writeFile(path, "#!/bin/sh\nprintf '%s' \"$*\" > \"$TRX_OUT\"\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    fields->editPath->setText(path);
    // The quotes keep the path one value even if the temporary directory has a blank in its name.
    fields->editEnviro->setText(QStringLiteral("TRX_OUT=\"%1\"").arg(out));
    // The sample record comes with the terminal box checked; it has to be off for the direct start
    // that the last log check expects.
    fields->checkTerminal->setChecked(false);
    click(exec);
    // Waits for the content, not for the file: the shell creates the redirect target empty before
    // printf writes to it.
    ASSERT_TRUE(waitUntil([&] { return readFile(out) == "a b c"; })) << readFile(out).constData();
    EXPECT_TRUE(vek::XProcess::atomicFlagDebug);
    log.flush();
    EXPECT_TRUE(log->contains(QStringLiteral("WinRunProgram::on_exec")));
    EXPECT_TRUE(log->contains(QStringLiteral("WinRunProgram::on_exec, no terminal")));
}

TEST_F(ProgramContextsGuiTest, RunWindowClosesOnEscapeAndEnd) {
    AppKernel app({"trovex", "apps.run"});
    // The window is built anew for both roads, since the first one ends with it closed.
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Esc" : "End");
        const std::unique_ptr<testTrovex::WinRunProgram> win =
            testTrovex::buildRunProgram(*app.kernel);
        win->show();
        win->activateWindow();
        // Key handling such as window shortcuts depends on the active window, so being exposed is
        // not enough here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
        // Escape is typed into a line edit, where a user's focus would be, so it has to get past
        // the field to close the window.
        if (escape)
            QTest::keyClick(win->panelProgram->editName, Qt::Key_Escape);
        else
            click(vektest::findButton(win.get(), QStringLiteral("End")));
        EXPECT_TRUE(waitUntil([&] { return !win->isVisible(); }));
    }
}

TEST_F(ProgramContextsGuiTest, EditorShowsTheStoredListAndQuittingSavesIt) {
    struct Case {
        const char* name;
        QString stored;  // empty: no list file
        QString shown;
    } cases[] = {
        {"no file", QString(), QStringLiteral("notepad")},
        {"stored list", QStringLiteral("myTool"), QStringLiteral("myTool")},
    };
    AppKernel app({"trovex", "apps.edit"});
    // The directory has to exist before anything is saved, and the path is asked for after
    // ini_programs_file has run.
    QDir().mkpath(vek::XTools::get_absolute_config_dir().absolutePath());
    XApp::ini_programs_file();
    const QString path = XApp::programs_file().absoluteFilePath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the file and the tree in use are emptied, so no list from the previous case can be
        // the one shown.
        QFile::remove(path);
        XApp::set_program_tree(vek::XTree());
        if (!c.stored.isEmpty()) {
            // The default list under another name tells the stored list from the default.
            XApp::reset_programs();
            ASSERT_EQ(XApp::programs().size(), 1u);
            XApp::programs().front()->setName(c.stored);
            // After the save the tree is emptied again, so "myTool" can reach the editor through
            // the file alone.
            ASSERT_TRUE(XApp::save_programs());
            XApp::set_program_tree(vek::XTree());
        }

        // The window is not owned here; the QPointer turns null when it is destroyed, which the
        // end of the loop waits for.
        QPointer<trovex::WinEditorApps> win = testTrovex::buildEditPrograms(*app.kernel);
        ASSERT_TRUE(win);
        EXPECT_TRUE(win->isVisible());
        EXPECT_EQ(win->panelProgram->editName->text(), c.shown);
        EXPECT_NE(app.app->query(QStringLiteral("Testing/apps-edit/WinPrograms")), nullptr);

        // Removed once more, so that a file found after the quit signal must have been written by
        // it. With no stored list, the default "notepad" is shown, saved and read back.
        QFile::remove(path);
        app.kernel->listenerQuit.fire();
        ASSERT_TRUE(QFileInfo(path).isFile());
        // Loadable: read back into an empty program tree.
        XApp::set_program_tree(vek::XTree());
        ASSERT_TRUE(XApp::load_programs());
        ASSERT_EQ(XApp::programs().size(), 1u);
        EXPECT_EQ(XApp::programs().front()->name(false), c.shown);

        // The window goes with its close.
        win->close();
        // Destruction may come from the event loop after close() has returned, hence the wait.
        EXPECT_TRUE(waitUntil([&] { return win.isNull(); }));
    }
}

TEST_F(ProgramContextsGuiTest, ConfigDialogWritesTheRecordOnlyWhenAccepted) {
    struct Case {
        const char* name;
        // The cancelled case runs first: both cases share one node tree, and its check that
        // countThreads is absent then meets a tree no accepted dialog has filled.
        bool accept;
    } cases[] = {{"cancelled", false}, {"accepted", true}};
    AppKernel app({"trovex", "dia.config"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = vek::PlindTesting::getAppConfigPath();
        QFile::remove(file);
        // Has to be set up before configDialog, which does not return until the modal dialog has
        // been ended by this callback.
        auto seen = vektest::endModalLater([&c](QWidget* w) {
            auto* dia = dynamic_cast<trovex::DiaTrovexConfig*>(w);
            ASSERT_NE(dia, nullptr);
            if (c.accept) {
                dia->comboThreads->select(12);
                dia->checkStatusBar->setChecked(true);
                QTest::mouseClick(vektest::findButton(w, vek::xt("OK")), Qt::LeftButton);
            } else {
                // The value is changed before rejecting too, so there is an edit that could
                // wrongly reach the record, the log or the file.
                dia->comboThreads->select(12);
                dia->reject();
            }
        });
        restartLog();
        EXPECT_EQ(testTrovex::configDialog(*app.kernel), 0);
        // Shows that the callback really met a dialog; otherwise the checks below would say
        // nothing about it.
        ASSERT_TRUE(seen->seen);

        const vek::XNode* cfg = app.app->query(QStringLiteral("Testing/dia-config/cfg"));
        ASSERT_NE(cfg, nullptr);
        const QStringList after = linesAfter(QStringLiteral("---------------------"));
        if (c.accept) {
            EXPECT_EQ(cfg->getUInt(QStringLiteral("countThreads"), 0), 12u);
            EXPECT_TRUE(cfg->getBool(QStringLiteral("flagStatusBar"), false));
            EXPECT_TRUE(after.contains(QStringLiteral("countThreads:12")))
                << after.join('|').toStdString();
            EXPECT_FALSE(after.contains(QStringLiteral("dialog cancelled")));
            // The configuration file was written.
            EXPECT_TRUE(readFile(file).contains("<Vekron")) << file.toStdString();
        } else {
            EXPECT_FALSE(cfg->hasAttribute(QStringLiteral("countThreads")));
            EXPECT_TRUE(after.contains(QStringLiteral("dialog cancelled")))
                << after.join('|').toStdString();
            // filter() matches parts of lines, so this rules out countThreads with whatever value,
            // while contains() above compares whole lines.
            EXPECT_TRUE(after.filter(QStringLiteral("countThreads")).isEmpty())
                << after.join('|').toStdString();
            EXPECT_FALSE(QFileInfo::exists(file));
        }
    }
}

TEST_F(ProgramContextsGuiTest, FirstMessageLogsTheChoiceInGerman) {
    struct Case {
        const char* radio;   // null: untouched
        const char* button;  // null: closed
        QString logged;
    } cases[] = {
        {"German", "OK + save", QStringLiteral("sLang:OK_SAVE, return:de")},
        {nullptr, "OK", QStringLiteral("sLang:OK, return:en")},
        {"German", nullptr, QStringLiteral("sLang:CANCEL")},
    };
    AppKernel app({"trovex", "dia.showFirstMessage"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged.toStdString());
        // Set back for every case, because the call leaves "de" behind. The untouched case depends
        // on it: with no radio clicked, the logged choice is the "en" set here.
        vek::XTools::lang = QStringLiteral("en");
        // The page shows in German, its radios and buttons too.
        auto seen = vektest::endModalLater([&c](QWidget* w) {
            // The labels are translated inside the callback, while the page is up, to match the
            // language it shows. EXPECT is used because ASSERT cannot stand in a lambda that
            // returns a value.
            auto button = [w](const char* text) {
                auto* b = qobject_cast<QAbstractButton*>(vektest::findButton(w, vek::xt(text)));
                EXPECT_NE(b, nullptr) << text;
                return b;
            };
            if (c.radio) {
                if (QAbstractButton* b = button(c.radio)) b->click();
            }
            // With no button named, or none found, the window is closed instead, so the modal call
            // still returns.
            QAbstractButton* b = c.button ? button(c.button) : nullptr;
            if (b != nullptr)
                b->click();
            else
                w->close();
        });
        restartLog();
        EXPECT_EQ(testTrovex::firstMessage(*app.kernel), 0);
        ASSERT_TRUE(seen->seen);
        // Holds for the case that logs "return:en" as well: what stays set is the language of the
        // page, not the choice.
        EXPECT_EQ(vek::XTools::lang, QStringLiteral("de"));
        EXPECT_EQ(seen->title, QStringLiteral("Hinweis"));
        log.flush();
        const QStringList lines = log->texts().filter(QStringLiteral("sLang:"));
        // Comparing the whole list also fails on a second sLang line.
        EXPECT_EQ(lines, QStringList{c.logged});
    }
}

TEST_F(ProgramContextsGuiTest, HistoryEditorLogsTheAcceptedListInOrder) {
    QStringList sample;
    for (const QString& entry : testTrovex::sampleHistory()) sample << entry;
    ASSERT_EQ(sample.size(), 8);
    // removeDuplicates returns how many entries it dropped. The entries must be distinct, because
    // the log lines are matched to them by text below.
    ASSERT_EQ(sample.removeDuplicates(), 0);
    struct Case {
        const char* name;
        bool accept;
        bool deleteFirst;
        QStringList logged;
    } cases[] = {
        {"untouched", true, false, sample},
        {"first deleted", true, true, sample.mid(1)},
        {"cancelled", false, true, {}},
    };
    AppKernel app({"trovex", "dia.editHist"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto seen = vektest::endModalLater([&c](QWidget* w) {
            auto* dia = dynamic_cast<trovex::DiaHistory*>(w);
            ASSERT_NE(dia, nullptr);
            if (c.deleteFirst) {
                dia->listView->select_row(0);
                QTest::mouseClick(dia->btDelete, Qt::LeftButton);
            }
            QTest::mouseClick(c.accept ? dia->btOk : dia->btCancel, Qt::LeftButton);
        });
        restartLog();
        EXPECT_EQ(testTrovex::editHistory(*app.kernel), 0);
        ASSERT_TRUE(seen->seen);
        EXPECT_EQ(seen->title, QStringLiteral("Verlauf bearbeiten"));
        log.flush();
        QStringList logged;
        // Keeps the log lines equal to a sample entry, in logged order. An entry logged in altered
        // form would be missing from the result.
        for (const QString& line : log->texts())
            if (sample.contains(line)) logged << line;
        EXPECT_EQ(logged, c.logged);
    }
}

}  // namespace
