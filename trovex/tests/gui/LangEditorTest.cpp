// The language editor on a small fixture table put in place of the running one: rows,
// languages added and removed, edits kept across a switch, OK writing "lang.xml" and the
// running table, Cancel writing nothing, and a failing write.
#include "gui/WinFinder.h"
#include "gui/lang/WinLang.h"

#include "AppKernel.h"
#include "LoggedTest.h"
#include "ModalBoxes.h"
#include "QtPrint.h"
#include "Screens.h"
#include "TestFiles.h"

#include "vek/XNode.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XPlainTextEdit.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XVScrollPanel.h"

#include <QAbstractButton>
#include <QDir>
#include <QPointer>

#include <memory>

using trovex::PanelMessage;
using trovex::WinLang;
using trovextest::waitUntil;

namespace {

// The messages stand in the order b, A, c, so a sorted view differs from the file. The last one
// has no "ru", which gives 3 "de" nodes but only 2 "ru" nodes and one row without a Russian text.
const char* const kTable =
    "<GUI><Message><en>b</en><de>B-de</de><ru>B-ru</ru></Message>"
    "<Message><en>A</en><de>A-de</de><ru>A-ru</ru></Message>"
    "<Message><en>c</en><de>C-de</de></Message></GUI>";

// Swaps the static table and language of XTools for a small fixture and puts the old ones back
// afterwards, so that other tests in the same process find them unchanged.
class LangEditorTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        vektest::LoggedTest::SetUp();
        // Both are saved before anything is replaced; TearDown relies on these two values.
        saved = vek::XTools::nGUI;
        savedLang = vek::XTools::lang;
        const QString path = dir.filePath("fixture.xml");
        vektest::writeFile(path, kTable);
        fixture = vek::XNode::parseFile(path);
        ASSERT_NE(fixture, nullptr);
        vek::XTools::nGUI = fixture;
        vek::XTools::set_lang("en");
        langFile = vek::XTools::get_absolute_config_file_path("lang.xml").absoluteFilePath();
        // The folder must exist before OK can write the file into it.
        QDir().mkpath(QFileInfo(langFile).absolutePath());
    }
    // The order matters. Editors left open go first, while the table they were given still exists.
    // Then the static pointer goes back to the old table, and only then is the fixture deleted, so
    // nGUI does not point to freed nodes. The list of top-level widgets is a copy, so deleting
    // inside the loop is allowed.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<WinLang*>(w)) delete w;
        vek::XTools::nGUI = saved;
        vek::XTools::lang = savedLang;
        delete fixture;
    }
    // The table is set before the window is shown. The caller gets a plain pointer: the window
    // goes away by itself after OK or Cancel, and TearDown deletes one that is still open. EXPECT
    // is used since ASSERT cannot stand in a function that returns a value.
    WinLang* open() {
        auto* w = new WinLang();
        w->set_lang_root(vek::XTools::nGUI);
        w->setBounds(50, 50, 800, 500);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    // Takes direct children only, so widgets nested deeper do not count as rows. The tests index
    // the result, with 0 for "A", 1 for "b" and 2 for "c" in the fixture.
    static std::vector<PanelMessage*> rows(WinLang* w) {
        std::vector<PanelMessage*> out;
        for (auto* r : w->panelLang->scroll->panelChildren()->findChildren<PanelMessage*>(
                 QString(), Qt::FindDirectChildrenOnly))
            out.push_back(r);
        return out;
    }
    static QStringList column(WinLang* w, bool english) {
        QStringList out;
        for (PanelMessage* r : rows(w))
            out << (english ? r->editEnglish : r->editLang)->toPlainText();
        return out;
    }
    static QStringList combo(WinLang* w) {
        QStringList out;
        for (int i = 0; i < w->comboLang->count(); ++i) out << w->comboLang->itemText(i);
        return out;
    }
    // Counts the nodes of one language over all messages of a table. On the untouched fixture "de"
    // gives 3 and "ru" gives 2.
    static int childrenNamed(const vek::XNode* table, const QString& lang) {
        int n = 0;
        for (const vek::XNode* m : table->children())
            for (const vek::XNode* c : m->children()) n += c->getType() == lang ? 1 : 0;
        return n;
    }
    // The handler is armed before on_add_lang, which returns only after the dialog has ended. It
    // serves for new or refused codes; an existing code brings up a second dialog, which this
    // handler does not answer.
    void addLang(WinLang* w, const QString& code) {
        vektest::endModalLater([code](QWidget* d) {
            d->findChild<QLineEdit*>()->setText(code);
            qobject_cast<QAbstractButton*>(vektest::findButton(d, vek::xt("OK")))->click();
            // A refused code leaves the dialog open: cancel it then.
            if (d->isVisible())
                qobject_cast<QAbstractButton*>(vektest::findButton(d, vek::xt("Cancel")))->click();
        });
        w->on_add_lang();
    }

    trovextest::AppKernel app;
    QTemporaryDir dir;
    vek::XNode* saved = nullptr;
    vek::XNode* fixture = nullptr;
    QString savedLang;
    QString langFile;
};

}  // namespace

TEST_F(LangEditorTest, RowsSortedLanguagesAddedAndRemoved) {
    WinLang* w = open();
    EXPECT_EQ(w->windowTitle(), "Trovex - Language Editor");
    EXPECT_EQ(w->langCurr, "de");
    // English is not in the list: it is the fixed column beside the chosen language.
    EXPECT_EQ(combo(w), QStringList({"de", "ru"}));
    EXPECT_EQ(column(w, true), QStringList({"A", "b", "c"}));
    EXPECT_EQ(column(w, false), QStringList({"A-de", "B-de", "C-de"}));
    const QImage shot = vektest::grabScreen(w, "language_editor");
    EXPECT_FALSE(vektest::isBlank(shot));

    // The code dialog refuses all but lower-case letters.
    for (const char* bad : {"Fr", "f r", "f1"}) {
        addLang(w, bad);
        EXPECT_EQ(combo(w), QStringList({"de", "ru"})) << bad;
    }
    log.flush();
    EXPECT_TRUE(log->contains("WinLang::on_ok, vorbidden char"));
    auto addShot = vektest::endModalLater(vek::xt("Cancel"), "language_add");
    w->on_add_lang();
    EXPECT_FALSE(addShot->image.isNull());
    EXPECT_TRUE(addShot->text.contains(vek::xt("We recommend 2 letters!")));

    addLang(w, "fr");
    EXPECT_EQ(combo(w), QStringList({"de", "ru", "fr"}));
    EXPECT_EQ(w->langCurr, "fr");
    // Adding a language puts a node into all three messages, and its texts start empty.
    EXPECT_EQ(childrenNamed(w->nLang, "fr"), 3);
    EXPECT_EQ(column(w, false), QStringList({"", "", ""}));
    // Two dialogs are nested here. The waiter for the warning is armed inside the first handler,
    // just before OK is clicked, because the warning opens from within that click; armed earlier,
    // it would meet the code dialog instead. Its result exists only from then on, so a shared box
    // carries it out of the handler.
    auto exists = std::make_shared<std::shared_ptr<vektest::ModalSeen>>();
    vektest::endModalLater([exists](QWidget* d) {
        d->findChild<QLineEdit*>()->setText("fr");
        *exists = vektest::endModalLater(QString());  // the warning after OK
        qobject_cast<QAbstractButton*>(vektest::findButton(d, vek::xt("OK")))->click();
    });
    w->on_add_lang();
    ASSERT_TRUE(*exists && (*exists)->seen);
    EXPECT_EQ((*exists)->title, vek::xt("Already exists"));

    // German cannot be removed: a message appears and its 3 nodes stay.
    auto notAllowed = vektest::endModalLater(QString());
    w->on_remove_lang("de");
    EXPECT_EQ(notAllowed->title, "Not allowed");
    EXPECT_EQ(childrenNamed(w->nLang, "de"), 3);

    vektest::endModalLater(vek::xt("Yes"));
    // "fr" was the current language until here. Removing "ru" still moves the editor, and the
    // language of the program, to "de".
    w->on_remove_lang("ru");
    EXPECT_EQ(childrenNamed(w->nLang, "ru"), 0);
    EXPECT_EQ(w->langCurr, "de");
    EXPECT_EQ(vek::XTools::lang, "de");
    EXPECT_EQ(combo(w), QStringList({"de", "fr"}));
    // Cancel writes nothing.
    const QByteArray before = vektest::readFile(langFile);
    // The window may be deleted only after on_cancel has returned, so the test waits until the
    // guarded pointer turns null.
    QPointer<WinLang> guard(w);
    w->on_cancel();
    EXPECT_TRUE(waitUntil([&] { return guard.isNull(); }));
    EXPECT_EQ(vektest::readFile(langFile), before);
    // The editor's own table had no "ru" left, yet the fixture still has its 2 nodes: the editor
    // works on a copy, and Cancel drops it.
    EXPECT_EQ(childrenNamed(fixture, "ru"), 2);
}

TEST_F(LangEditorTest, OkWritesTheFileAndTheRunningTable) {
    WinLang* w = open();
    // The text holds &, < and >, so it comes back unchanged only if writing the XML escapes them.
    rows(w)[0]->editLang->setPlainText("A & <neu>");
    // A switch to ru and back keeps the typed text.
    w->on_combo_lang_changed("ru");
    EXPECT_EQ(column(w, false), QStringList({"A-ru", "B-ru", ""}));
    // The message "c" has no Russian node: its field is empty and shows this placeholder until a
    // text is typed.
    EXPECT_EQ(rows(w)[2]->editLang->placeholderText(), "WRONG PLACE HERE");
    rows(w)[2]->editLang->setPlainText("C-ru");
    w->on_combo_lang_changed("de");
    EXPECT_EQ(column(w, false), QStringList({"A & <neu>", "B-de", "C-de"}));
    // The focus opens a row.
    rows(w)[1]->activate(true);
    // An active row is four times as high as a resting one, 112 against 28.
    EXPECT_EQ(rows(w)[1]->editLang->maximumHeight(), 112);
    rows(w)[1]->activate(false);
    EXPECT_EQ(rows(w)[1]->editLang->maximumHeight(), 28);

    QPointer<WinLang> guard(w);
    w->on_ok();
    EXPECT_TRUE(waitUntil([&] { return guard.isNull(); }));
    std::unique_ptr<vek::XNode> written(vek::XNode::parseFile(langFile));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->getType(), "GUI");
    QStringList order;
    // The file is written in sorted order, not in the b, A, c of the fixture. get_string gives the
    // English text in lower case, hence "a" for "A".
    for (const vek::XNode* m : written->children()) order << WinLang::get_string(m);
    EXPECT_EQ(order, QStringList({"a", "b", "c"}));
    EXPECT_EQ(vek::XTools::lang, "en");  // back to the language at opening
    vek::XTools::set_lang("de");
    // The running table has the new texts as well, without the file being loaded again.
    EXPECT_EQ(vek::xt("A"), "A & <neu>");
    vek::XTools::set_lang("ru");
    EXPECT_EQ(vek::xt("c"), "C-ru");
}

TEST_F(LangEditorTest, AFailedWriteWarnsAndKeepsTheWindow) {
    // A file from an earlier run must go first, as no folder can be made under its name. With a
    // folder there, opening the path for writing fails.
    QFile::remove(langFile);
    ASSERT_TRUE(QDir().mkpath(langFile));  // a folder where the file belongs
    WinLang* w = open();
    rows(w)[0]->editLang->setPlainText("changed");
    auto warning = vektest::endModalLater(QString());
    w->on_ok();
    EXPECT_TRUE(warning->seen);
    EXPECT_TRUE(warning->text.contains(langFile)) << warning->text.toStdString();
    // The window stays, so the typed changes are not lost with the failed write.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(vek::xt("A"), "A");  // English: the running table is unchanged
    // The English text is the key itself and would look the same either way. The German one shows
    // that "changed" did not reach the running table.
    vek::XTools::set_lang("de");
    EXPECT_EQ(vek::xt("A"), "A-de");
    vek::XTools::set_lang("en");
    // Frees the path again, so that a later test can write its file there.
    QDir().rmdir(langFile);
}

// The second call finds the open editor, logs that and opens no other, so one WinLang is left
// among the top-level widgets.
TEST_F(LangEditorTest, TheMainWindowOpensOneEditor) {
    QDir().mkpath(dir.filePath("data"));
    trovex::WinFinder* finder = app.openWindow(dir.filePath("data"));
    (void)finder;
    trovex::WinFinder::on_lang_editor();
    ASSERT_TRUE(WinLang::isOpen());
    trovex::WinFinder::on_lang_editor();
    log.flush();
    EXPECT_TRUE(log->contains("WinFinder_config::on_lang_editor, one instance only!"));
    int editors = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) editors += dynamic_cast<WinLang*>(w) ? 1 : 0;
    EXPECT_EQ(editors, 1);
}

TEST_F(LangEditorTest, TheEditorsNodeIsWinLangBelowGuiOfTheApplicationNode) {
    QDir().mkpath(dir.filePath("data"));
    // A main window has to be open first, since its node is what brings "GUI" into being below the
    // application node.
    app.openWindow(dir.filePath("data"));
    vek::XNode* application = app.kernel->getCreateNodeApplication();
    ASSERT_NE(application, nullptr);
    // The window's own node made "GUI"; the editor's node is not there before it is asked for.
    vek::XNode* gui = app.windowNode()->parent();
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(gui->getType(), QStringLiteral("GUI"));
    EXPECT_EQ(gui->parent(), application);
    EXPECT_EQ(gui->getCountTypedChildren(QStringLiteral("WinLang")), 0u);

    // This call creates the node on demand: the count of "WinLang" below "GUI" goes from 0 to 1
    // and stays there.
    vek::XNode* node = trovex::WinFinder::node_lang_editor();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getType(), QStringLiteral("WinLang"));
    EXPECT_EQ(node->parent(), gui);
    // Made once: later calls, and the editor the main window opens, use the same node.
    EXPECT_EQ(trovex::WinFinder::node_lang_editor(), node);
    EXPECT_EQ(gui->getCountTypedChildren(QStringLiteral("WinLang")), 1u);
    trovex::WinFinder::on_lang_editor();
    WinLang* editor = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = dynamic_cast<WinLang*>(w)) editor = l;
    ASSERT_NE(editor, nullptr);
    // Compares the pointers, so an equal node elsewhere in the tree would not pass.
    EXPECT_EQ(editor->getNodeWin(), node);
}
