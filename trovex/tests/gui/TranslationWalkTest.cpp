// Every window, dialog and menu in German and in Russian: a text that reads as it does in
// English, where the language file should have given another, is a missing entry.
#include "dialogs/WinDetails.h"
#include "find/FileResult.h"
#include "gui/WinFinder.h"
#include "gui/WinTray.h"
#include "gui/WinProperties.h"
#include "gui/apps/WinEditorApps.h"
#include "gui/apps/XApp.h"
#include "gui/config/Bookmarks.h"
#include "gui/config/DiaTrovexConfig.h"
#include "gui/config/WinFinderConfig.h"
#include "gui/dia/DiaBookmark.h"
#include "gui/dia/DiaEditBookmarks.h"
#include "gui/dia/DiaFirstMessage.h"
#include "gui/dia/DiaHistory.h"
#include "gui/panPreview/PanPreviewAsc.h"

#include "../../srcTesting/basic/AppWindowContexts.h"

#include "AppKernel.h"
#include "LoggedTest.h"
#include "ModalBoxes.h"
#include "Screens.h"
#include "TestFiles.h"

#include "vek/plind/XMenu.h"
#include "vek/plind/CannotRead.h"
#include "vek/plind/XTools.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using trovextest::AppKernel;

namespace translationwalk {

// Shown text -> where it was seen.
using Seen = std::map<QString, QString>;

// Mnemonic marks go, so "&Open" in a menu and "Open" on a button become one text. The trim comes
// last and also catches blanks that stood next to a mark.
QString plain(QString text) {
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

// emplace keeps the first place under which a text was met, so a text used in ten windows is
// reported once, with the window walked first. Texts that are empty after plain() are dropped.
void note(Seen& seen, const QString& text, const QString& where) {
    const QString t = plain(text);
    if (!t.isEmpty()) seen.emplace(t, where);
}

// The null check is also what ends the recursion, as an action without a submenu hands in a null
// menu. The path grows with each level, for example "file menu/Copy" for what lies below an entry
// "&Copy". The menu is never opened, so just the actions it already holds are read.
void walkMenu(const QMenu* menu, Seen& seen, const QString& where) {
    if (menu == nullptr) return;
    note(seen, menu->title(), where);
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        note(seen, a->text(), where);
        walkMenu(a->menu(), seen, where + "/" + plain(a->text()));
    }
}

// Asks the model instead of the header's sections, so hidden columns are read too. The orientation
// decides whether columns or rows are counted, and a header without a model has nothing to show.
void walkHeader(const QHeaderView* header, Seen& seen, const QString& where) {
    if (header == nullptr || header->model() == nullptr) return;
    const int n = header->orientation() == Qt::Horizontal ? header->model()->columnCount()
                                                          : header->model()->rowCount();
    for (int i = 0; i < n; ++i) {
        note(seen, header->model()->headerData(i, header->orientation()).toString(),
             where + " header");
    }
}

// Takes a whole widget tree without showing it. Each widget goes through all the casts, and what
// they find lands in the shared map under one place name, with a suffix where the kind of text
// helps to find it again.
void walk(QWidget* root, Seen& seen, const QString& where) {
    if (root == nullptr) return;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    // findChildren returns descendants only, so the root has to be added, or its own title and
    // actions would be lost.
    all.prepend(root);
    for (QWidget* w : all) {
        if (w->isWindow()) note(seen, w->windowTitle(), where + " title");
        if (auto* b = qobject_cast<QAbstractButton*>(w)) note(seen, b->text(), where);
        if (auto* l = qobject_cast<QLabel*>(w)) note(seen, l->text(), where);
        if (auto* g = qobject_cast<QGroupBox*>(w)) note(seen, g->title(), where);
        // Only the placeholder is a text of the program; the content of a line edit is data.
        if (auto* e = qobject_cast<QLineEdit*>(w)) note(seen, e->placeholderText(), where);
        // A QTabWidget keeps its titles in a child QTabBar, so this one cast covers both.
        if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i) note(seen, t->tabText(i), where + " tab");
        }
        // All items are read, not just the chosen one, since the others show up as soon as the
        // list drops down.
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i) note(seen, c->itemText(i), where + " combo");
        }
        if (auto* h = qobject_cast<QHeaderView*>(w)) walkHeader(h, seen, where);
        // Menu bars and tool bars hold their entries as actions of the widget; the menus below a
        // menu bar are reached through here.
        for (const QAction* a : w->actions()) {
            note(seen, a->text(), where + " action");
            walkMenu(a->menu(), seen, where);
        }
    }
}

// Texts that read the same in the language and in English: names, codes, key names.
const std::set<QString>& sameEverywhere() {
    static const std::set<QString> texts = {
        "OK",     "Trovex", "HEX",   "Hex",  "XML",       "MD5",      "SHA1",
        "SHA256", "ALT",    "Baidu", "Bing", "Brave",     "DuckDuck", "Google",
        "Yandex", "de",     "en",    "ru",   "notes.txt", "data",     "sub"};
    return texts;
}
// Exempt in German only. "Threads" and "Threads:" are separate entries because the lookup knows no
// partial match.
const std::set<QString>& sameInGerman() {
    static const std::set<QString> texts = {"Filter",   "Name",  "Text",      "Threads",
                                            "Threads:", "Shell", "Terminal",  "Zoom+",
                                            "Zoom-",    "Info",  "Navigation"};
    return texts;
}
// Exempt in Russian only: a German window showing "CTRL" or "SHIFT" is still reported.
const std::set<QString>& sameInRussian() {
    static const std::set<QString> texts = {"CTRL", "SHIFT"};
    return texts;
}

// Filled by aggregate initialisation in the test, so the order of the fields is part of its use.
// The kernel is borrowed and has to outlive the walker; the folder and the file must exist before
// collect() runs.
struct Walker {
    AppKernel& app;
    QString folder;
    QString file;
    std::unique_ptr<vektest::ProgramArgs> line;

    // Opens every window, dialog and menu in the current language and collects their texts.
    Seen collect(const QString& code) {
        Seen seen;
        // The tray quits the program once no window is left, which would end the next dialog
        // of the walk at once: each window takes its tray with it.
        const auto noTray = [] { trovex::WinTray::deleteInstance(); };
        noTray();
        // Set before the first window is built, as a text is looked up in the language in force at
        // that moment. collect() leaves it set, so the caller puts it back.
        vek::XTools::lang = code;
        // Each language starts from default settings, so that two walks differ by their language
        // and not by what an earlier walk changed.
        trovex::config = trovex::WinFinderConfig();
        trovex::config.flag_trx_read_only = false;

        // Armed before show(), because a modal box keeps control until it is closed, and the
        // closing is done by this callback. Should no box appear, the check on seen below fails
        // while the walk goes on.
        auto first = vektest::endModalLater(
            [&seen](QWidget* w) {
                walk(w, seen, "welcome");
                w->close();
            },
            "translation_welcome_" + code);
        trovex::DiaFirstMessage::show();
        EXPECT_TRUE(first->seen);

        {
            trovex::DiaTrovexConfig dia(nullptr);
            dia.setup(trovex::config);
            walk(&dia, seen, "configuration");
        }

        trovex::WinFinder* win = app.openWindow(folder);
        // The window is walked once it has a current file that exists, not in the state before its
        // folder has been read.
        trovextest::waitUntil([&] { return win->currentFile().exists(); });
        // The scope shown beside a finished search.
        win->filterCurrent.contentFilter.scope = vek::find::XContentFilter::Paragraph;
        // Called directly, with no search running, so the scope has to be in the filter before
        // this line.
        win->on_find_done();
        walk(win, seen, "main window");
        vektest::grabScreen(win, "translation_main_" + code);
        // Takes over the menu it is given and deletes it after the walk, so each menu is gone
        // before the next one is built and all of them before the window.
        const auto menu = [&seen](vek::XMenu* m, const QString& where) {
            std::unique_ptr<vek::XMenu> owned(m);
            walkMenu(owned.get(), seen, where);
        };
        menu(win->build_menu_file(QFileInfo(file), nullptr), "file menu");
        menu(win->build_menu_file(QFileInfo(folder), nullptr), "folder menu");
        menu(win->build_menu_tree(QFileInfo(folder)), "tree menu");
        trovex::FileResult result;
        result.file = QFileInfo(file);
        menu(win->build_result_menu(result), "result menu");
        menu(win->build_config_menu(), "configuration menu");
        menu(win->build_filter_menu(), "filter menu");
        menu(win->build_bookmarks_menu(), "bookmarks menu");
        delete win;
        noTray();

        {
            trovex::DiaEditBookmarks dia(nullptr);
            dia.setup();
            walk(&dia, seen, "bookmark editor");
        }
        {
            trovex::DiaBookmark dia(nullptr);
            walk(&dia, seen, "bookmark");
        }
        {
            trovex::DiaHistory dia(nullptr);
            walk(&dia, seen, "history");
        }
        {
            // Has no parent that would delete it, hence the delete after the walk.
            auto* editor = new trovex::WinEditorApps();
            editor->setup(
                app.kernel->getCreateNodeApplication()->getCreateNode("GUI", "")->getCreateNode(
                    "Apps", ""),
                trovex::XApp::copy_programs());
            walk(editor, seen, "program editor");
            delete editor;
        }

        // The kernel keeps the words: they live as long as the walker.
        line = std::make_unique<vektest::ProgramArgs>(
            std::vector<std::string>{"trovex", "winView", "--file", file.toStdString()});
        // The assignment above has just freed the words of the previous collect(), so the kernel
        // must get the new ones before anything reads its arguments again. The two windows built
        // below both work from these words.
        app.kernel->fromMain(line->argc, line->pointers.data());
        trovex::WinDetails* details = nullptr;
        EXPECT_EQ(testTrovex::buildViewWindow(*app.kernel, details), 0);
        if (details != nullptr) {
            // Turns null if the window is destroyed by other means in the meantime; deleting null
            // does nothing, so the window is never deleted twice.
            QPointer<trovex::WinDetails> guard(details);
            walk(details, seen, "details");
            // No meta-object of its own: found by its C++ type.
            for (QWidget* w : details->findChildren<QWidget*>()) {
                auto* text = dynamic_cast<trovex::PanPreviewAsc*>(w);
                if (text == nullptr) continue;
                std::unique_ptr<vek::XMenu> options(text->build_option_menu());
                walkMenu(options.get(), seen, "text options");
            }
            delete guard.data();
        }
        noTray();
        trovex::WinProperties* properties = nullptr;
        EXPECT_EQ(testTrovex::buildPropertiesWindow(*app.kernel, properties), 0);
        if (properties != nullptr) {
            QPointer<trovex::WinProperties> guard(properties);
            walk(properties, seen, "properties");
            delete guard.data();
        }
        noTray();
        return seen;
    }
};

// Gives the walk a small world of its own: a temporary folder with one text file, one subfolder
// and one bookmark, whose names are all in sameEverywhere().
class TranslationWalkTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        app.root->setFile(dir.filePath("conf/trovex.xml"));
        QDir().mkpath(vek::XTools::get_absolute_config_dir().absolutePath());
        // The temporary folder may be reached through a symbolic link. The resolved path is used
        // so that the test recognises paths shown in windows by this prefix. Only the existing
        // part is resolved, as canonicalFilePath() gives an empty string for a path that does not
        // exist yet.
        folder = QFileInfo(dir.path()).canonicalFilePath() + "/data";
        QDir().mkpath(folder + "/sub");
        file = folder + "/notes.txt";
        vektest::writeFile(file, "text");
        // The tree is reached through a static call and may hold entries from before, so it is
        // emptied first.
        trovex::Bookmarks::tree().clear();
        trovex::Bookmarks::to_tree({{"sub", folder + "/sub"}});
    }
    // Declared before the kernel and so destroyed after it: the folder is still there while the
    // kernel shuts down.
    QTemporaryDir dir;
    AppKernel app;
    QString folder;
    QString file;
};

}  // namespace translationwalk

using translationwalk::TranslationWalkTest;

// English is walked first as the yardstick. With "Apply" in the English map, a German window
// showing "Bestätigen" passes, while one still showing "Apply" finds its text in that map and is
// reported with its place.
TEST_F(TranslationWalkTest, GermanAndRussianLeaveNoEnglishText) {
    // The walk closes main windows one after the other: no quit in between.
    QApplication::setQuitOnLastWindowClosed(false);
    translationwalk::Walker walker{app, folder, file, nullptr};
    const translationwalk::Seen english = walker.collect("en");
    // A walk that collected next to nothing would let the comparisons below pass without testing
    // anything.
    ASSERT_GT(english.size(), 100u);
    // Two Latin letters in a row make a word. Numbers, signs and single letters such as "A-Z" have
    // nothing to translate and are passed over.
    const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    for (const QString& code : {QStringLiteral("de"), QStringLiteral("ru")}) {
        const translationwalk::Seen shown = walker.collect(code);
        QStringList left;
        for (const auto& [text, where] : shown) {
            if (!english.count(text) || !word.match(text).hasMatch()) continue;
            // Paths below the test folder read the same in every language.
            if (text.contains(folder) || translationwalk::sameEverywhere().count(text)) continue;
            if (code == "de" && translationwalk::sameInGerman().count(text)) continue;
            if (code == "ru" && translationwalk::sameInRussian().count(text)) continue;
            left << where + ": \"" + text + "\"";
        }
        // The texts are gathered first, so one run names every gap of a language instead of only
        // the first.
        EXPECT_TRUE(left.isEmpty()) << code.toStdString() << ", still in English:\n"
                                    << left.join('\n').toStdString();
    }
    // The program's own table, as a German user gets it.
    vek::XTools::lang = QStringLiteral("de");
    // The walk shows only that a text differs from English; here the word itself is pinned.
    EXPECT_EQ(vek::xt("Apply"), QString::fromUtf8("Bestätigen"));
    // The language and the quit setting belong to the whole process, so they are put back for the
    // tests that follow.
    vek::XTools::lang = QStringLiteral("en");
    QApplication::setQuitOnLastWindowClosed(true);
}

// Texts shown only when something is left out, hidden or cannot be read, is counted only up
// to a limit, or a find has no folder: no window of the walk shows them. Each has its own words
// in both languages and keeps its places for the values.
TEST_F(TranslationWalkTest, TextsOfWhatWasLeftOutHaveTheirTranslations) {
    const QStringList keys = {
        QStringLiteral("names-left-out:$"),
        QStringLiteral("unreadable:$"),
        QStringLiteral("$ sec"),
        QStringLiteral("Cannot read (%1): '%2'"),
        QStringLiteral("Names not UTF-8, left out"),
        QStringLiteral("Entries in those folders"),
        QStringLiteral("Unreadable folders, left out"),
        QStringLiteral("of these, hidden"),
        QStringLiteral("choose a folder to search in"),
        QStringLiteral("lines-too-long:$"),
        QStringLiteral("lines-regex-gave-up:$"),
        QStringLiteral("Each file is counted up to $ hits"),
    };
    // Matches "$" or "%" with one digit. "Cannot read (%1): '%2'" gives "%1" and "%2", "$ sec"
    // gives "$", and "of these, hidden" gives an empty list, so its translation may not contain a
    // place either.
    const QRegularExpression places(QStringLiteral("\\$|%\\d"));
    for (const QString& code : {QStringLiteral("de"), QStringLiteral("ru")}) {
        vek::XTools::lang = code;
        for (const QString& key : keys) {
            const QString shown = vek::xt(key);
            // A key that comes back unchanged counts as missing.
            EXPECT_NE(shown, key) << code.toStdString() << ": " << key.toStdString();
            QStringList want;
            QStringList got;
            for (auto it = places.globalMatch(key); it.hasNext();) want << it.next().captured();
            for (auto it = places.globalMatch(shown); it.hasNext();) got << it.next().captured();
            // The lists are compared in order, so a translation that puts "%2" before "%1" fails
            // as well as one that drops a place.
            EXPECT_EQ(got, want) << code.toStdString() << ": " << shown.toStdString();
        }
    }
    vek::XTools::lang = QStringLiteral("en");
    // The reading problem as a German user sees it in a preview or on the folder page.
    vek::XTools::lang = QStringLiteral("de");
    // The reason goes into the first place and the path into the second. Only the frame is
    // translated; the reason appears as it was passed in.
    EXPECT_EQ(vek::xtCannotRead(QStringLiteral("Permission denied"), QStringLiteral("/x")),
              QStringLiteral("Nicht lesbar (Permission denied): '/x'"));
    vek::XTools::lang = QStringLiteral("en");
}
