// Open with: the submenu built from the program list, a program started on a hostile file
// name through the menu, the program editor entry, and what a program's output does in the
// main window ("$OUTPUT=file" selects it, other text shows as a temporary file in the preview
// the menu came from, else in the window's own).
#include "find/PanelResults.h"
#include "gui/WinFinder.h"
#include "gui/apps/ListModelPrograms.h"
#include "gui/apps/WinEditorApps.h"
#include "gui/apps/XApp.h"
#include "gui/apps/XAppRunner.h"
#include "gui/apps/XType_App.h"

#include "AppKernel.h"
#include "CaptureAppender.h"
#include "LoggedTest.h"
#include "QtPrint.h"
#include "TestFiles.h"

#include "vek/LogLevel.h"
#include "vek/inline/XEventListener_inline.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XPanelStacked.h"
#include "vek/plind/XTreeViewFiles.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

using trovex::ListModelPrograms;
using trovex::WinEditorApps;
using trovex::WinFinder;
using trovex::XApp;
using trovex::XType_App;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// Starts programs from the Open with submenu of a real main window and follows them to their
// effect. A recorder script writes its arguments to a file that the test reads back; printed
// output is followed into the window's preview. The program list must be set before the submenu is
// built, and starts and output come through the event loop, so the tests wait for them. A shell
// given this file name unquoted would split it at the blanks, create PWNED from the part after the
// semicolon and PWNED2 from the substitution.
const char* const evilName = "a b; touch PWNED $(touch PWNED2).txt";

// Writes its arguments to $REC_OUT (renamed in when complete).
const char* const recorderScript = R"(#!/bin/bash
{
  printf 'argc=%s\n' "$#"
  for a in "$@"; do printf 'arg=%s\n' "$a"; done
  printf 'tag=%s\n' "$TAG"
} > "$REC_OUT.part" && mv "$REC_OUT.part" "$REC_OUT"
)";

// Makes a record only; no menu shows it until useList() has put it in the program tree. Flags keep
// their defaults unless the caller sets them.
XApp record(const QString& name, const QString& title, const QString& path, const QString& args) {
    XApp a;
    a.setName(name);
    a.setTitle(title);
    a.setPath(path);
    a.setArguments(args);
    return a;
}

// Replaces the whole program list, which XApp holds outside the fixture. Menus built afterwards
// show it; entries chosen earlier keep their own record.
void useList(const std::vector<XApp>& apps) {
    // Starts from an empty tree, so nothing of the list before remains.
    ListModelPrograms m(vek::XTree(), XType_App::instance());
    m.records = apps;
    XApp::set_program_tree(m.create_tree());
}

// Needs both the exact title and an attached menu; returns null if there is no such entry, which
// callers check where it may fail.
QMenu* subMenuOf(QMenu* menu, const QString& title) {
    for (QAction* a : menu->actions())
        if (a->menu() != nullptr && a->text() == title) return a->menu();
    return nullptr;
}

// Separators appear as "-", so a comparison also covers where they stand.
QStringList entriesOf(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) out << (a->isSeparator() ? QString("-") : a->text());
    return out;
}

// The first entry with exactly this text, or null.
QAction* entry(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// Gives each test its own settings path, recorder, oddly named file and open window. The program
// list is left to the tests that need one.
class OpenWithTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        vektest::LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The settings file is moved under the temporary directory before the configuration
        // directory is made and the programs file is set up.
        app.root->setFile(dir.filePath("conf/trovex.xml"));
        QDir().mkpath(vek::XTools::get_absolute_config_dir().absolutePath());
        XApp::ini_programs_file();
        recorder = dir.filePath("recorder.sh");
        vektest::writeFile(recorder, recorderScript);
        // Execute permission lets the script be started, and read permission lets bash open it.
        QFile::setPermissions(recorder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        outFile = dir.filePath("out.txt");
        // Started programs inherit the environment, so the recorder learns its output path without
        // an extra argument that would disturb the recorded ones.
        qputenv("REC_OUT", outFile.toUtf8());
        files = dir.filePath("files");
        QDir().mkpath(files);
        evil = QDir(files).filePath(evilName);
        vektest::writeFile(evil, "content");
        win = app.openWindow(files);
    }
    // The script renames its finished file into place, so once the file exists it is complete. It
    // is removed after reading, so the next call waits for a new run. The check is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    QStringList recorded() {
        EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(outFile); }));
        const QString text = QString::fromUtf8(vektest::readFile(outFile));
        QFile::remove(outFile);
        return text.split('\n', Qt::SkipEmptyParts);
    }
    // The submenu as the file menus build it, for the file in the main context.
    QMenu* openWithMenu(vek::XMenu& menu, const QString& file) {
        // Passing contextMain records the window's main preview as the place for later output.
        win->create_open_with_app(&menu, QFileInfo(file), &win->contextMain);
        return subMenuOf(&menu, vek::xt("Open with ..."));
    }

    AppKernel app;
    QTemporaryDir dir;
    QString recorder, outFile, files, evil;
    // Set to null by the test that deletes the window itself.
    WinFinder* win = nullptr;
};

}  // namespace

TEST_F(OpenWithTest, EntriesFollowTheListWithTitlesOrNames) {
    XApp disabled = record("off", "Disabled one", recorder, "x");
    disabled.setFlagEnabled(false);
    // A title of blanks counts as none, so the entry shows the name; the title with blanks around
    // First is trimmed.
    XApp tipped = record("untitled", "  ", recorder, "x");
    tipped.setToolTip("Tip for $(G_FILE)");
    useList({record("one", "  First  ", recorder, "x"), tipped, disabled});
    // The tooltip's $(G_FILE) is filled in from this file, so it is set before the menu is built.
    XApp::set_file(QFileInfo(evil));
    vek::XMenu menu;
    QMenu* sub = openWithMenu(menu, evil);
    ASSERT_NE(sub, nullptr);
    // The entries keep the order of the list, a disabled one included; a separator sets off the
    // editor entry.
    EXPECT_EQ(entriesOf(sub), QStringList({"First", "untitled", "Disabled one", "-",
                                           vek::xt("Application Editor")}));
    EXPECT_EQ(entry(sub, "untitled")->toolTip(), QString("Tip for ") + evilName);
    EXPECT_FALSE(entry(sub, "Disabled one")->isEnabled());
    EXPECT_TRUE(entry(sub, "First")->isEnabled());
    // A greyed entry cannot be chosen with the mouse; an enabled one can.
    sub->popup(win->mapToGlobal(QPoint(40, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sub));
    QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier,
                      sub->actionGeometry(entry(sub, "Disabled one")).center());
    // That nothing starts cannot be waited for, so a wrongly started recorder gets this long to
    // write its file.
    QTest::qWait(1500);
    EXPECT_FALSE(QFileInfo::exists(outFile));
    // The menu may or may not have closed after the click on the greyed entry; both cases go on
    // from here.
    if (!sub->isVisible()) sub->popup(win->mapToGlobal(QPoint(40, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sub));
    QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier,
                      sub->actionGeometry(entry(sub, "First")).center());
    EXPECT_TRUE(recorded().contains("arg=x"));
    // The map records where the menu came from.
    EXPECT_EQ(win->mapProgramOutput["file"].toString(), evil);
}

TEST_F(OpenWithTest, NoProgramsLeaveOnlyTheEditorEntryWhichAnOpenEditorGreys) {
    useList({});
    vek::XMenu menu;
    QMenu* sub = openWithMenu(menu, evil);
    ASSERT_NE(sub, nullptr);
    // With no programs there is no separator either.
    EXPECT_EQ(entriesOf(sub), QStringList({vek::xt("Application Editor")}));
    EXPECT_TRUE(sub->actions().front()->isEnabled());

    sub->actions().front()->trigger();
    ASSERT_TRUE(waitUntil([] { return WinEditorApps::is_open(); }));
    // Becomes null by itself if the editor window is deleted.
    QPointer<WinEditorApps> editor;
    for (vek::AbstractWindow* w : vek::XTools::getAbstractWindows(false, false))
        if (auto* e = dynamic_cast<WinEditorApps*>(w)) editor = e;
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(editor->getNodeWin(), WinFinder::node_apps());

    vek::XMenu again;
    // The entry's state is settled as the menu is built, so a second menu is needed to see it
    // greyed.
    QMenu* sub2 = openWithMenu(again, evil);
    EXPECT_FALSE(sub2->actions().front()->isEnabled());
    // Called directly, past the greyed entry: with an editor already open it must not create a
    // second one, as the count below shows.
    WinFinder::open_program_editor();
    int editors = 0;
    for (vek::AbstractWindow* w : vek::XTools::getAbstractWindows(false, false))
        editors += dynamic_cast<WinEditorApps*>(w) != nullptr ? 1 : 0;
    EXPECT_EQ(editors, 1);
    delete editor.data();
}

TEST_F(OpenWithTest, ChosenProgramGetsAHostileFileNameAsOneArgument) {
    // args is the record's template, argv what the recorder must receive. The outcome is as if the
    // template were split into words before the values go in: "--in=$(G_PATH) -v" gives two
    // arguments although the path contains blanks, and quotes around a variable make no
    // difference.
    struct Case {
        QString args;
        QStringList argv;
    } cases[] = {
        {"$(G_PATH)", {evil}},
        {"\"$(G_PATH)\"", {evil}},
        {"--in=$(G_PATH) -v", {"--in=" + evil, "-v"}},
        {"$(G_FILE) $(G_DIR)", {evilName, files}},
    };
    for (const Case& c : cases) {
        useList({record("rec", "Recorder", recorder, c.args)});
        vek::XMenu menu;
        QMenu* sub = openWithMenu(menu, evil);
        entry(sub, "Recorder")->trigger();
        const QStringList lines = recorded();
        // Keeps the arg lines without their four-character prefix and passes over argc and tag.
        // The file name has no line break, so each argument is one line.
        QStringList argv;
        for (const QString& l : lines)
            if (l.startsWith("arg=")) argv << l.mid(4);
        EXPECT_EQ(argv, c.argv) << c.args.toStdString();
        // The places where a shell run on the name could have left its files, the test's own
        // working directory included.
        for (const QString& d : {dir.path(), files, QDir::currentPath()}) {
            EXPECT_FALSE(QFileInfo::exists(QDir(d).filePath("PWNED"))) << d.toStdString();
            EXPECT_FALSE(QFileInfo::exists(QDir(d).filePath("PWNED2"))) << d.toStdString();
        }
    }
    EXPECT_EQ(win->mapProgramOutput["file"].toString(), evil);
    // The running process's environment is never changed.
    EXPECT_NE(qgetenv("G_PATH"), evil.toUtf8());
}

// Both records have the same name, so looking the program up again at its start would find the
// replacement and record "replaced".
TEST_F(OpenWithTest, ApplyBetweenChoiceAndStartStillRunsTheChosenRecord) {
    XApp chosen = record("rec", "Recorder", recorder, "chosen");
    useList({chosen});
    vek::XMenu menu;
    QMenu* sub = openWithMenu(menu, evil);
    // Returns before the program is started, which leaves the gap that the new list falls into.
    entry(sub, "Recorder")->trigger();
    // The editor's Apply replaces the tree before the delayed start runs.
    useList({record("rec", "Recorder", recorder, "replaced")});
    const QStringList lines = recorded();
    EXPECT_TRUE(lines.contains("arg=chosen")) << lines.join('|').toStdString();
}

TEST_F(OpenWithTest, OutputTargetIsTheRestOfTheOutputLine) {
    // The target runs from the first "=" after $OUTPUT to the end of that line, without blanks and
    // quotes around it. Text before the "=" is passed over, so "$OUTPUT /p=/q" gives "/q", and the
    // "=" may even stand on the next line. The marker is case-sensitive; an empty result means no
    // target.
    struct Case {
        QString text;
        QString target;
    } cases[] = {
        {"$OUTPUT=\"/tmp/a b.txt\"", "/tmp/a b.txt"},
        {"noise\n$OUTPUT = '/x/y' \nlater=/z", "/x/y"},
        {"$OUTPUT /p=/q\n", "/q"},
        {"$OUTPUT", ""},
        {"$output=/x", ""},
        {"plain text", ""},
        {"$OUTPUT\n=/next/line", "/next/line"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trovex::XAppRunner::output_target(c.text), c.target) << c.text.toStdString();
}

TEST_F(OpenWithTest, OutputSelectsAnExistingFileOrShowsTheTextInTheRecordedPreview) {
    const QString target = QDir(files).filePath("found.txt");
    vektest::writeFile(target, "x");
    vek::XMenu menu;
    // Built only for its effect on the window, which now has the file and the preview recorded for
    // output.
    openWithMenu(menu, evil);

    win->show_process_string("$OUTPUT=\"" + target + "\"\nignored line");
    ASSERT_TRUE(
        waitUntil([&] { return win->treeView->selectedFile().absoluteFilePath() == target; }));

    // Three ways to have no usable target: no marker, a marker without "=", and a path that does
    // not exist. In each the whole text is shown, marker included.
    struct Case {
        QString text;
    } cases[] = {{"just text"}, {"$OUTPUT no equals"}, {"$OUTPUT=/no/such/file"}};
    for (const Case& c : cases) {
        log->clear();
        win->show_process_string(c.text);
        // Read without a wait, so the temporary file must already be the context's file when the
        // call returns.
        const QFileInfo shown = win->contextMain.file();
        EXPECT_NE(shown.absoluteFilePath(), target) << c.text.toStdString();
        EXPECT_EQ(shown.suffix(), "txt");
        EXPECT_EQ(shown.absolutePath(), QDir::temp().absolutePath());
        EXPECT_EQ(vektest::readFile(shown.absoluteFilePath()), c.text.toUtf8());
        const QFileDevice::Permissions perms = QFile::permissions(shown.absoluteFilePath());
        EXPECT_TRUE(perms.testFlag(QFileDevice::ReadOwner) &&
                    perms.testFlag(QFileDevice::WriteOwner));
        // The temporary directory is shared between users, so nobody but the owner may read or
        // write the output.
        EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                              QFileDevice::ReadOther | QFileDevice::WriteOther));
        log.flush();
        EXPECT_TRUE(log->contains("sFile:'" + shown.absoluteFilePath() + "'"));
    }
    // The window takes its output files with it.
    const QString last = win->contextMain.file().absoluteFilePath();
    delete win;
    // Keeps the fixture from holding a pointer to a deleted window.
    win = nullptr;
    EXPECT_FALSE(QFileInfo::exists(last));
}

// A real program with "Show program output", chosen in the submenu: a menu that recorded no
// preview, a recorded preview gone before the output comes, or no main window active as it
// comes; each time the output shows in the window's own preview, with no error.
TEST_F(OpenWithTest, OutputWithoutAUsablePreviewShowsInTheWindowsOwnPreview) {
    // Done before a program starts, since its output reaches the windows through this connection.
    WinFinder::connect_process_output();
    const QString counted = QDir(files).filePath("three lines.txt");
    vektest::writeFile(counted, "1\n2\n3\n");
    XApp wc = record("wc", "Count", "wc", "-l $(G_PATH)");
    // Set so that the text the program prints is passed on to a window.
    wc.setFlagShowOutput(true);
    useList({wc});
    // A plain widget: while it is active, no main window is.
    QWidget other;
    other.resize(200, 100);
    struct Case {
        const char* what;
        bool gonePreview;
        bool otherWindowActive;
    } cases[] = {
        {"menu without a preview", false, false},
        {"preview gone before the output", true, false},
        {"no main window active", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The result panel on the right: the output brings the preview back.
        win->stackRight->setCurrentWidget(win->panelResults);
        // The output of the case before is also a txt file in the temporary directory and would
        // end the wait below at once, so its path is remembered and excluded.
        const QString before = win->contextMain.file().absoluteFilePath();
        auto* gone = new trovex::XContainerPreviews();
        trovex::ContextPreviews context;
        context.ini(gone, gone);
        vek::XMenu menu;
        // A null context stands for a menu that recorded no preview; the last case uses it too, so
        // only the active window sets it apart from the first.
        win->create_open_with_app(&menu, QFileInfo(counted), c.gonePreview ? &context : nullptr);
        QMenu* sub = subMenuOf(&menu, vek::xt("Open with ..."));
        ASSERT_NE(sub, nullptr);
        QWidget* active = c.otherWindowActive ? &other : static_cast<QWidget*>(win);
        active->show();
        active->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(active));
        log->clear();
        entry(sub, "Count")->trigger();
        // Deleted before the event loop runs again, so the recorded preview is gone by the time
        // the output comes.
        delete gone;
        ASSERT_TRUE(waitUntil([&] {
            const QFileInfo f = win->contextMain.file();
            return f.absoluteFilePath() != before &&
                   f.absolutePath() == QDir::temp().absolutePath() && f.suffix() == "txt";
        }));
        // wc prints the count, a blank and the name it was given, so the three lines of the file
        // give "3 " and the path. The blank in the file name shows that it arrived as one
        // argument.
        EXPECT_EQ(vektest::readFile(win->contextMain.file().absoluteFilePath()),
                  ("3 " + counted + "\n").toUtf8());
        // The result panel was put in front at the start of the case, so the output itself must
        // have brought the preview back.
        EXPECT_EQ(win->stackRight->currentWidget(), win->containerPreview);
        log.flush();
        EXPECT_FALSE(log->contains("NO CONTEXT"));
        for (const vektest::CapturedLine& l : log->lines())
            EXPECT_NE(l.level, unsigned(vek::LOG_ERROR)) << l.text.toStdString();
        // Hidden so that it does not stay the active window after its case.
        other.hide();
    }
}

TEST_F(OpenWithTest, ProgramOutputReachesTheActiveMainWindow) {
    WinFinder::connect_process_output();
    win->activateWindow();
    // With no menu having to point the way, the output goes by which main window is active, so
    // that must be settled before the start.
    ASSERT_TRUE(waitUntil([&] { return win->isActiveWindow(); }));
    vek::XMenu menu;
    openWithMenu(menu, evil);
    XApp shout = record("echo", "Echo", "/bin/echo", "hello from $(G_FILE)");
    shout.setFlagShowOutput(true);
    // Set before menu2 is built, because the first menu still shows the earlier list.
    useList({shout});
    vek::XMenu menu2;
    QMenu* sub = openWithMenu(menu2, evil);
    entry(sub, "Echo")->trigger();
    // The window was opened on a folder inside the test's own directory, so this cannot hold
    // before the output file is shown.
    ASSERT_TRUE(waitUntil([&] {
        const QFileInfo f = win->contextMain.file();
        return f.absolutePath() == QDir::temp().absolutePath() && f.suffix() == "txt";
    }));
    // echo joins its arguments with single blanks and adds a line break. The name comes back as it
    // was, its semicolon and substitution printed and not run.
    EXPECT_EQ(vektest::readFile(win->contextMain.file().absoluteFilePath()),
              QString("hello from %1\n").arg(evilName).toUtf8());
}
