// The program editor over the real program tree and programs file: list operations with
// their names and selections, Apply, OK, Cancel and Escape against the file, the fields of
// one record, and the window as the user sees it.
#include "gui/apps/ListModelPrograms.h"
#include "gui/apps/PanelProgram.h"
#include "gui/apps/WinEditorApps.h"
#include "gui/apps/XApp.h"
#include "gui/apps/XType_App.h"

#include "AppKernel.h"
#include "LoggedTest.h"
#include "ModalBoxes.h"
#include "QtPrint.h"
#include "Screens.h"
#include "TestFiles.h"

#include "vek/XProcess.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XListView.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>

using trovex::ListModelPrograms;
using trovex::WinEditorApps;
using trovex::XApp;
using trovex::XType_App;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// The path is plain text made from the name, "grep" giving "/usr/bin/grep"; no such program has to
// exist. The arguments carry a placeholder, so tests can tell stored text from expanded text.
XApp record(const QString& name, const QString& title = QString()) {
    XApp a;
    a.setName(name);
    a.setTitle(title);
    a.setPath("/usr/bin/" + name);
    a.setArguments("$(G_PATH)");
    return a;
}

// Lets the model write the tree from records put straight into it, so the tests start from the
// same node layout the editor itself produces.
vek::XTree treeOf(const std::vector<XApp>& apps) {
    ListModelPrograms m(vek::XTree(), XType_App::instance());
    m.records = apps;
    return m.create_tree();
}

// name(false) gives the name as stored, without expanding placeholders.
QStringList namesOf(const std::vector<XApp>& apps) {
    QStringList out;
    for (const XApp& a : apps) out << a.name(false);
    return out;
}

// Reads the program tree in use, as against namesOf on the model's records, which are the editor's
// working copy. Comparing the two shows whether an edit has left the editor.
QStringList namesInUse() {
    QStringList out;
    for (const XApp* a : XApp::programs()) out << a->name(false);
    return out;
}

// Fixture for one editor at a time over a configuration in a temporary directory. open() puts a
// list in use and hands the editor a copy of it; the tests then act on the widgets and compare
// three places: the model's records, the programs in use and the programs file.
class ProgramEditorTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        vektest::LoggedTest::SetUp();
        ASSERT_TRUE(configDir.isValid());
        // The root's file is set before the configuration directory and the programs path are
        // asked for, so that they can follow it into the temporary directory.
        app.root->setFile(configDir.filePath("conf/trovex.xml"));
        QDir().mkpath(vek::XTools::get_absolute_config_dir().absolutePath());
        XApp::ini_programs_file();
        // Tests start without a programs file, so one that exists later was written by the editor
        // or by the test itself.
        QFile::remove(path());
    }
    void TearDown() override {
        // Many tests end with the window already gone, and then the QPointer is null. A window
        // still open is deleted here, before the members, and with them the kernel, are destroyed.
        if (win) delete win.data();
    }
    static QString path() { return XApp::programs_file().absoluteFilePath(); }

    // The editor as the open-with menu opens it, over the program tree now in use.
    WinEditorApps* open(const std::vector<XApp>& apps) {
        // Replaces whatever list was in use. The file is not touched, so what an earlier editor
        // saved is still there for a later comparison.
        XApp::set_program_tree(treeOf(apps));
        // A previous window has to be gone by now, since win keeps track of one; tests that open
        // several wait for it to turn null or delete it first.
        win = new WinEditorApps();
        win->setup(app.kernel->getCreateNodeApplication()->getCreateNode("GUI", "")->getCreateNode(
                       "Apps", ""),
                   XApp::copy_programs());
        win->setBounds(50, 50, 800, 500);
        win->show();
        // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(win));
        return win;
    }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

    AppKernel app;
    QTemporaryDir configDir;
    // Turns null when the window is destroyed, whoever does it; tests wait on this after OK,
    // Cancel and Escape.
    QPointer<WinEditorApps> win;
};

}  // namespace

TEST_F(ProgramEditorTest, CopiesCountUpUntilTheNameIsFree) {
    WinEditorApps* w = open({record("notepad")});
    w->listView->select_row(0);
    click(w->btCopy);
    // The copy goes in front of its source and becomes the selected row, so the next click copies
    // the copy.
    EXPECT_EQ(namesOf(w->model->records), QStringList({"notepad001", "notepad"}));
    EXPECT_EQ(w->listView->get_selected_row(), 0);
    click(w->btCopy);
    // The source is now "notepad001", and its number is counted up instead of a second one being
    // appended.
    EXPECT_EQ(namesOf(w->model->records), QStringList({"notepad002", "notepad001", "notepad"}));
    w->listView->select_row(1);
    click(w->btCopy);
    // Row 1 is "notepad001" again; "notepad002" is taken, so the copy becomes "notepad003" and
    // takes row 1, pushing its source to row 2.
    EXPECT_EQ(namesOf(w->model->records),
              QStringList({"notepad002", "notepad003", "notepad001", "notepad"}));
    EXPECT_EQ(w->listView->get_selected_row(), 1);
    // A copy is deep: changing it leaves its source alone.
    w->model->records[1].setTitle("changed");
    EXPECT_EQ(w->model->records[2].title(false), "");
}

TEST_F(ProgramEditorTest, NewGoesBeforeTheSelectedRowOrFirst) {
    WinEditorApps* w = open({record("a"), record("b"), record("c")});
    // With no row selected, New has no place to go by and puts the record first.
    ASSERT_EQ(w->listView->get_selected_row(), -1);
    click(w->btNew);
    ASSERT_EQ(w->model->rowCount(), 4);
    EXPECT_EQ(namesOf(w->model->records).mid(1), QStringList({"a", "b", "c"}));
    EXPECT_EQ(w->listView->get_selected_row(), 0);
    const QString fresh = w->model->records[0].name(false);
    // A new record gets a generated name of nine capital letters; the second one below must differ
    // from it.
    EXPECT_TRUE(QRegularExpression("^[A-Z]{9}$").match(fresh).hasMatch()) << fresh.toStdString();

    w->listView->select_row(2);  // "b"
    click(w->btNew);
    // The first New moved "b" to row 2, and the second one takes that row, so "b" is now at 3.
    EXPECT_EQ(w->model->records[3].name(false), "b");
    EXPECT_EQ(w->listView->get_selected_row(), 2);
    EXPECT_NE(w->model->records[2].name(false), fresh);
    // The panel shows the new record.
    EXPECT_EQ(w->panelProgram->editName->text(), w->model->records[2].name(false));
}

TEST_F(ProgramEditorTest, DeleteAsksAndSelectsTheRowThatTookThePlace) {
    struct Case {
        int count;
        int row;
        int selected;
    } cases[] = {{3, 2, 1}, {3, 0, 0}, {1, 0, -1}};
    for (const Case& c : cases) {
        std::vector<XApp> apps;
        for (int i = 0; i < c.count; ++i) apps.push_back(record(QString("p%1").arg(i)));
        WinEditorApps* w = open(apps);
        w->listView->select_row(c.row);
        // The answer has to be arranged before the click, which does not return while the question
        // is open. "No" comes first and must leave the count as it was.
        auto no = vektest::endModalLater(QStringLiteral("No"));
        click(w->btDelete);
        EXPECT_EQ(no->text, QString("Do you really want to remove Application 'p%1' ?").arg(c.row));
        EXPECT_EQ(w->model->rowCount(), c.count);
        vektest::endModalLater(QStringLiteral("Yes"));
        click(w->btDelete);
        EXPECT_EQ(w->model->rowCount(), c.count - 1);
        EXPECT_FALSE(namesOf(w->model->records).contains(QString("p%1").arg(c.row)));
        EXPECT_EQ(w->listView->get_selected_row(), c.selected) << c.count << " " << c.row;
        // Deleted at once, so that the next case can open its own editor.
        delete win.data();
    }
}

TEST_F(ProgramEditorTest, MovesResetAndDeleteAllWorkOnTheCopyOnly) {
    WinEditorApps* w = open({record("a"), record("b"), record("c")});
    w->listView->select_row(2);
    // The last row cannot move further down, so the order stays.
    click(w->btDown);
    EXPECT_EQ(namesOf(w->model->records), QStringList({"a", "b", "c"}));
    // Two clicks take "c" from row 2 to row 0; the third finds it at the top and changes nothing.
    click(w->btUp);
    click(w->btUp);
    click(w->btUp);
    EXPECT_EQ(namesOf(w->model->records), QStringList({"c", "a", "b"}));
    EXPECT_EQ(w->listView->get_selected_row(), 0);
    vektest::endModalLater(QStringLiteral("Yes"));
    click(w->btDeleteAll);
    EXPECT_EQ(w->model->rowCount(), 0);
    // The model is empty by now, yet the programs in use are still the three from the opening.
    EXPECT_EQ(namesInUse(), QStringList({"a", "b", "c"}));
    auto reset = vektest::endModalLater(QStringLiteral("Yes"));
    click(w->btReset);
    EXPECT_EQ(reset->title, "Reset Applications");
    // Reset undoes both the emptying and the earlier move of "c".
    EXPECT_EQ(namesOf(w->model->records), QStringList({"a", "b", "c"}));
    EXPECT_EQ(w->listView->get_selected_row(), 0);
}

TEST_F(ProgramEditorTest, ApplyPutsTheRecordInUseAtOnceWithoutSaving) {
    WinEditorApps* w = open({record("a"), record("b")});
    w->listView->select_row(1);
    EXPECT_EQ(w->panelProgram->editName->text(), "b");
    w->panelProgram->editTitle->setText("Bee");
    w->panelProgram->checkShowOutput->setChecked(true);
    // Switching the record off also disables its fields and the test button, so the texts are
    // edited before this click.
    click(w->checkEnabled);
    EXPECT_FALSE(w->checkEnabled->isChecked());
    EXPECT_FALSE(w->panelProgram->isEnabled());
    EXPECT_FALSE(w->btTestExec->isEnabled());
    click(w->btApply);
    // Fetched after Apply, so the records checked are those in use now.
    const std::vector<XApp*> used = XApp::programs();
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[1]->title(false), "Bee");
    EXPECT_FALSE(used[1]->isEnabled());
    EXPECT_TRUE(used[1]->isFlagShowOutput());
    EXPECT_TRUE(used[0]->isEnabled());
    // SetUp removed the file, so its absence shows that Apply did not write it.
    EXPECT_FALSE(QFileInfo::exists(path()));
    // Back on row 0 the box follows the record.
    w->listView->select_row(0);
    EXPECT_TRUE(w->checkEnabled->isChecked());
    EXPECT_TRUE(w->btTestExec->isEnabled());
}

TEST_F(ProgramEditorTest, OkSavesCancelRestoresTheOpeningStateEscapeWritesNothing) {
    // OK: the edited list in use and in the file.
    WinEditorApps* w = open({record("a"), record("b")});
    w->listView->select_row(0);
    vektest::endModalLater(QStringLiteral("Yes"));
    click(w->btDelete);
    click(w->btOk);
    ASSERT_TRUE(waitUntil([&] { return win.isNull(); }));
    EXPECT_FALSE(WinEditorApps::is_open());
    EXPECT_EQ(namesInUse(), QStringList({"b"}));
    // Emptying the tree before loading makes sure the names come from the file and not from what
    // was in use.
    XApp::set_program_tree(vek::XTree());
    ASSERT_TRUE(XApp::load_programs());
    EXPECT_EQ(namesInUse(), QStringList({"b"}));

    // Cancel after Apply: the opening state in use and in the file.
    w = open({record("a"), record("b")});
    w->listView->select_row(0);
    w->panelProgram->editName->setText("renamed");
    click(w->btApply);
    // Apply has already put the new name in use, so Cancel has something to take back.
    EXPECT_EQ(namesInUse(), QStringList({"renamed", "b"}));
    click(w->btCancel);
    ASSERT_TRUE(waitUntil([&] { return win.isNull(); }));
    EXPECT_EQ(namesInUse(), QStringList({"a", "b"}));
    // The file held "b" alone before this editor opened, so reading "a" and "b" back shows that
    // Cancel writes the opening state as well.
    XApp::set_program_tree(vek::XTree());
    ASSERT_TRUE(XApp::load_programs());
    EXPECT_EQ(namesInUse(), QStringList({"a", "b"}));

    // Escape: what Apply put in use stays, the file keeps its former contents.
    const QByteArray before = vektest::readFile(path());
    w = open({record("a"), record("b")});
    w->listView->select_row(1);
    w->panelProgram->editName->setText("bee");
    click(w->btApply);
    QTest::keyClick(w, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return win.isNull(); }));
    EXPECT_EQ(namesInUse(), QStringList({"a", "bee"}));
    EXPECT_EQ(vektest::readFile(path()), before);
}

TEST_F(ProgramEditorTest, OkTakesTheEditsOfTheCurrentRowAndLeavesAnUntouchedRowAsStored) {
    // A real mouse click, sent to the viewport because that is the widget in which an item view
    // takes mouse events, and visualRect is given in its coordinates.
    auto clickRow = [this](int row) {
        const QRect at = win->listView->visualRect(win->model->index(row));
        QTest::mouseClick(win->listView->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
    };
    // Select all, then type over it. Key events count as user edits in a line edit, which setText
    // does not: setText emits no textEdited and clears the modified mark.
    auto retype = [](QWidget* edit, const QString& text) {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    };
    qputenv("TROVEX_EDITOR_TEST", "from-env");
    // The title holds a placeholder that the panel shows expanded, so a title copied back from the
    // field would differ from the stored one.
    XApp placeholders = record("a", "Tool $(TROVEX_EDITOR_TEST)");
    WinEditorApps* w = open({placeholders, record("b")});

    // Row b edited, OK without Apply: in use, in the file, and shown when opened again.
    clickRow(1);
    ASSERT_EQ(w->panelProgram->editName->text(), "b");
    retype(w->panelProgram->editPath, "/opt/new/b");
    retype(w->panelProgram->editArguments, "--new $(G_PATH)");
    click(w->checkEnabled);
    click(w->btOk);
    ASSERT_TRUE(waitUntil([&] { return win.isNull(); }));
    // Used three times: on the programs in use after OK, on the file read back, and after the
    // second OK, where the title of row 0 is the point.
    auto expectEdited = [&] {
        const std::vector<XApp*> used = XApp::programs();
        ASSERT_EQ(used.size(), 2u);
        EXPECT_EQ(used[1]->path(false), "/opt/new/b");
        EXPECT_EQ(used[1]->arguments(false), "--new $(G_PATH)");
        EXPECT_FALSE(used[1]->isEnabled());
        EXPECT_EQ(used[0]->title(false), "Tool $(TROVEX_EDITOR_TEST)");
    };
    expectEdited();
    XApp::set_program_tree(vek::XTree());
    ASSERT_TRUE(XApp::load_programs());
    expectEdited();
    // Built here and not through open(), which would put a fresh list in use; this editor has to
    // show what was just loaded from the file.
    w = new WinEditorApps();
    win = w;
    w->setup(
        app.kernel->getCreateNodeApplication()->getCreateNode("GUI", "")->getCreateNode("Apps", ""),
        XApp::copy_programs());
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    clickRow(1);
    EXPECT_EQ(w->panelProgram->editPath->text(), "/opt/new/b");
    EXPECT_EQ(w->panelProgram->editArguments->text(), "--new $(G_PATH)");
    EXPECT_FALSE(w->checkEnabled->isChecked());

    // The row with placeholders made current and left alone: OK keeps it as stored, not as
    // the fields show it expanded.
    clickRow(0);
    // The field shows the expanded text. Had OK taken over the fields of this untouched row, the
    // file would now hold "Tool from-env" and the last expectEdited would fail.
    EXPECT_EQ(w->panelProgram->editTitle->text(), "Tool from-env");
    click(w->btOk);
    ASSERT_TRUE(waitUntil([&] { return win.isNull(); }));
    XApp::set_program_tree(vek::XTree());
    ASSERT_TRUE(XApp::load_programs());
    expectEdited();
}

// The editor opens with the first program in the fields: edits made there before any click in
// the list are that program's, for OK as for Apply.
TEST_F(ProgramEditorTest, EditsOfTheProgramShownAtOpeningAreKept) {
    auto retype = [](QWidget* edit, const QString& text) {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    };
    // OK right after the edit.
    WinEditorApps* w = open({record("a"), record("b")});
    ASSERT_EQ(w->panelProgram->editName->text(), "a");
    // The fields show "a" though no row is selected, so the edit has to be assigned to the first
    // record without help from the selection.
    EXPECT_EQ(w->listView->get_selected_row(), -1);
    retype(w->panelProgram->editPath, "/opt/first/a");
    click(w->btOk);
    ASSERT_TRUE(waitUntil([&] { return win.isNull(); }));
    XApp::set_program_tree(vek::XTree());
    ASSERT_TRUE(XApp::load_programs());
    ASSERT_EQ(XApp::programs().size(), 2u);
    EXPECT_EQ(XApp::programs()[0]->path(false), "/opt/first/a");
    // The neighbour keeps its path, so the edit went to the first record alone.
    EXPECT_EQ(XApp::programs()[1]->path(false), "/usr/bin/b");

    // Apply: in use at once.
    w = open({record("a"), record("b")});
    retype(w->panelProgram->editArguments, "--first");
    click(w->btApply);
    EXPECT_EQ(XApp::programs().at(0)->arguments(false), "--first");
    // Apply also selects the row it wrote to, which was -1 until then.
    EXPECT_EQ(w->listView->get_selected_row(), 0);
}

TEST_F(ProgramEditorTest, FailedSaveIsLoggedAndShown) {
    // A folder where the file should be: the write must fail, and say so.
    ASSERT_TRUE(QDir().mkpath(path()));
    WinEditorApps* w = open({record("a")});
    // No button is named; what matters is that a box appears and that its text gives the path.
    auto box = vektest::endModalLater(QString());
    click(w->btOk);
    // The window closes even though the save failed, so the box and the log are what tells the
    // user.
    ASSERT_TRUE(waitUntil([&] { return win.isNull(); }));
    EXPECT_TRUE(box->seen);
    EXPECT_TRUE(box->text.contains(path())) << box->text.toStdString();
    log.flush();
    EXPECT_TRUE(log->contains("cannot write the programs file '" + path() + "'"));
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(ProgramEditorTest, PanelFieldsRoundTripAndGetAppDescribesTheProgramFile) {
    QTemporaryDir dir;
    const QString program = vektest::writeFileIn(dir, "tool.sh", "#!/bin/sh\n");
    qputenv("TROVEX_EDITOR_TEST", "from-env");
    XApp a = record("tool", "Tool $(TROVEX_EDITOR_TEST)");
    a.setPath(program);
    a.setArguments("--in=$(G_PATH)");
    a.setEnviro("A=1 B=\"two words\"");
    a.setWorkingDir("/tmp");
    a.setToolTip("tip");
    a.setFlagTerminal(true);
    a.setFlagTermWinOpen(true);
    trovex::PanelProgram panel;
    // A panel used without its editor window needs its own setup() before a record is set.
    panel.setup();
    panel.set_app(a);
    // Name and arguments as stored, the rest expanded.
    EXPECT_EQ(panel.editArguments->text(), "--in=$(G_PATH)");
    EXPECT_EQ(panel.editTitle->text(), "Tool from-env");
    EXPECT_TRUE(panel.checkTerminal->isChecked());
    EXPECT_TRUE(panel.checkTermWinOpen->isChecked());
    EXPECT_FALSE(panel.checkShowOutput->isChecked());

    // Reads the record back from the fields. Called with false, the getters give the text as
    // typed; called with true, arguments() replaces $(G_PATH) by the program's own path.
    const XApp back = panel.get_app();
    EXPECT_EQ(back.name(false), "tool");
    EXPECT_EQ(back.arguments(false), "--in=$(G_PATH)");
    EXPECT_EQ(back.arguments(true), "--in=" + program);
    EXPECT_EQ(back.enviro(false), "A=1 B=\"two words\"");
    EXPECT_EQ(back.workingDir(false), "/tmp");
    EXPECT_TRUE(back.isFlagTermWinOpen());
    // The enabled box belongs to the editor window, not to this panel, so the record made here
    // does not carry that flag.
    EXPECT_FALSE(back.getMap().count("flagEnabled"));
    // The file variables are kept in a map of the application; the process environment does not
    // get them, as the next check shows.
    EXPECT_EQ(XApp::file_env().value("G_PATH"), program);
    EXPECT_NE(qgetenv("G_PATH"), program.toUtf8());
}

TEST_F(ProgramEditorTest, TestExecuteStartsTheTypedRecordAndLogsNoEnvironmentValue) {
    QTemporaryDir dir;
    const QString out = dir.filePath("out.txt");
    // The script writes to a file beside itself and then renames it. The target thus appears with
    // its full content, and waiting for its existence is enough.
    const QString program = vektest::writeFileIn(
        dir, "tool.sh",
        "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$SECRET\" > \"$0.part\" && mv \"$0.part\" " +
            out.toUtf8() + "\n");
    // The interpreter has to read the script, so the execute right alone would not do.
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    WinEditorApps* w = open({record("a")});
    w->listView->select_row(0);
    w->panelProgram->editPath->setText(program);
    w->panelProgram->editArguments->setText("$(G_FILE)");
    w->panelProgram->editEnviro->setText("SECRET=hunter2");
    // Neither Apply nor OK comes before this click, so the program started is the one typed in the
    // fields and not the stored "a".
    click(w->btTestExec);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(out); }));
    // $(G_FILE) became the file name of the typed program, "tool.sh", and the variable reached the
    // process with its value.
    EXPECT_EQ(vektest::readFile(out), "tool.sh|hunter2");
    EXPECT_TRUE(vek::XProcess::atomicFlagDebug);
    log.flush();
    EXPECT_TRUE(log->contains("WinEditorApps::on_test_exec"));
    EXPECT_FALSE(log->contains("hunter2"));
    // The log names the variable, while the check above makes sure its value stays out.
    EXPECT_TRUE(log->contains("environment:'SECRET'"));
    // The flag is static and outlives this test, so it is put back for those that run later in the
    // same process.
    vek::XProcess::atomicFlagDebug = false;
}

TEST_F(ProgramEditorTest, OneEditorAtATimeAndItsScreen) {
    WinEditorApps* w = open({record("notepad", "Default program"), record("grep", "Search"),
                             record("gimp", "Image editor")});
    EXPECT_TRUE(WinEditorApps::is_open());
    EXPECT_EQ(w->windowTitle(), "Edit Applications");
    EXPECT_EQ(w->shortTypeName(), "Apps");
    EXPECT_EQ(w->panelProgram->editName->text(), "notepad");
    EXPECT_EQ(w->listView->get_selected_row(), -1);
    const QImage image = vektest::grabScreen(w, "apps-editor");
    // The size is the one open() sets with setBounds.
    EXPECT_EQ(image.size(), QSize(800, 500));
    EXPECT_FALSE(vektest::isBlank(image));
    // Light style: rows alternate.
    EXPECT_NE(w->model->data(w->model->index(0), Qt::BackgroundRole),
              w->model->data(w->model->index(1), Qt::BackgroundRole));
    // Deleting the window directly, without OK or Cancel, must also clear the open state.
    delete win.data();
    EXPECT_FALSE(WinEditorApps::is_open());
}

TEST_F(ProgramEditorTest, ModelRowsOutsideAreLoggedAndDarkRowsPlain) {
    // The model works without a window. It has two records, so rows 0 and 1 are valid and row 2 is
    // the first one outside.
    ListModelPrograms m(treeOf({record("a"), record("b")}), XType_App::instance());
    // A row outside gives a blank record, recognised by its empty name, and a log line.
    EXPECT_EQ(m.app_at(2).name(false), "");
    m.set_app_at(-1, record("x"));
    m.delete_row(5);
    m.copyApp(9);
    log.flush();
    EXPECT_TRUE(log->contains("ListModelPrograms::app_at, row:2, range problems 0...2"));
    EXPECT_TRUE(log->contains("ListModelPrograms::set_app_at, row:-1, range problems 0...2"));
    EXPECT_TRUE(log->contains("ListModelPrograms::delete_row, bounds ?"));
    // None of the calls with a row outside changed the list.
    EXPECT_EQ(namesOf(m.records), QStringList({"a", "b"}));
    // The tree keeps the order, and a new model over it reads the same records.
    ListModelPrograms again(m.create_tree(), XType_App::instance());
    EXPECT_EQ(namesOf(again.records), QStringList({"a", "b"}));

    // The style is stored on the application node first, then setupVekStyle() is called to put it
    // into effect.
    app.app->setString("VEKSTYLE", "dark");
    app.kernel->setupVekStyle();
    ASSERT_TRUE(vek::XTools::isVekStyleDark());
    // An empty QVariant leaves the background to the view, so both rows look the same in the dark
    // style.
    EXPECT_TRUE(m.data(m.index(0), Qt::BackgroundRole).isNull());
    EXPECT_TRUE(m.data(m.index(1), Qt::BackgroundRole).isNull());
}
