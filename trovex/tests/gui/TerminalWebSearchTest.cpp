// The console in a folder (a recording program stands in for the terminal) and the web-search
// submenu: the list of search machines, damaged lists, and the phrase that reaches the browser.
#include "AppKernel.h"
#include "find/PanelResults.h"
#include "gui/Terminal.h"

#include "DesktopUrls.h"
#include "LoggedTest.h"
#include "QtPrint.h"

#include "vek/XThreadPool.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XMenu.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// Tests two actions that leave the program, with something standing in for the outside. A script
// named in TROVEX_TERMINAL writes its working folder to a record file, which recorded() waits for,
// reads and removes, so each launch needs its own recorded() call before the next. The search
// tests write the list of machines before they build the submenu from it, and DesktopUrls catches
// the address that a triggered entry opens.
class TerminalWebSearchTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The script may report its folder with links resolved, so the expected paths must be free
        // of links too.
        root = QFileInfo(dir.path()).canonicalFilePath();
        record = root + "/record.txt";
        const QString script = root + "/terminal.sh";
        trovextest::writeBytes(script, "#!/bin/sh\npwd > \"$TERMINAL_RECORD\"\n");
        // The file is written as plain data; without the execute bit it could not be started.
        QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
        qputenv("TROVEX_TERMINAL", script.toUtf8());
        qputenv("TERMINAL_RECORD", record.toUtf8());
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a value left behind would reach later
        // tests.
        qunsetenv("TROVEX_TERMINAL");
        qunsetenv("TERMINAL_RECORD");
    }
    // The folder the recording terminal ran in.
    QString recorded() {
        // Waits for content, not for existence: the shell creates the file empty before pwd writes
        // to it. A new QFileInfo on each poll avoids a cached size. On a timeout the empty string
        // fails the caller's comparison.
        if (!waitUntil([&]() { return QFileInfo(record).size() > 0; }, 10000)) return QString();
        QFile f(record);
        if (!f.open(QIODevice::ReadOnly)) return QString();
        const QString text = QString::fromUtf8(f.readAll()).trimmed();
        f.close();
        // A record left in place would satisfy the next wait at once with the previous folder.
        QFile::remove(record);
        return text;
    }
    QStringList entries(vek::XMenu& menu) {
        QStringList out;
        for (QAction* a : menu.actions()) out << (a->isSeparator() ? "-" : a->text());
        return out;
    }
    vek::XMenu* webMenu(vek::XMenu& menu, const QString& phrase) {
        trovex::web_search_submenu("Web Search")(menu, phrase);
        // The submenu hangs on the last action added. The result is null if that action has no
        // such menu, so callers check it first.
        return dynamic_cast<vek::XMenu*>(menu.actions().back()->menu());
    }
    void writeMachines(const QByteArray& bytes) {
        const QFileInfo target = vek::XTools::get_absolute_config_file_path("search_machines.txt");
        trovextest::writeBytes(target.absoluteFilePath(), bytes);
    }

    QTemporaryDir dir;
    QString root;
    QString record;
    AppKernel app;
};

}  // namespace

TEST_F(TerminalWebSearchTest, TheConsoleStartsInTheFolderAndNoPathRunsAsACommand) {
    // A legal folder name that a shell would split at the space and the semicolon, running both
    // touch commands. The files PWNED and P2 would then give it away.
    const QString odd = root + "/a b; touch PWNED $(touch P2)";
    ASSERT_TRUE(QDir().mkpath(odd + "/in"));
    trovextest::writeBytes(root + "/f.txt", "x");
    struct Case {
        QString given;
        QString folder;
    };
    // A file opens the folder that holds it; a folder opens itself.
    const QList<Case> cases = {
        {root + "/f.txt", root}, {root, root}, {odd, odd}, {odd + "/in", odd + "/in"}};
    for (const Case& c : cases) {
        trovex::Terminal::open_here(QFileInfo(c.given));
        EXPECT_EQ(recorded(), c.folder) << qPrintable(c.given);
    }
    log.flush();
    EXPECT_TRUE(log->contains("Terminal::open_here '" + odd + "'"));
    EXPECT_TRUE(log->contains("open_terminal_windows, processID:"));
    // A command could have run in the terminal's folder or in that of the test program, so each is
    // searched.
    for (const QString& where : {root, odd, QDir::currentPath()}) {
        EXPECT_FALSE(QFileInfo::exists(where + "/PWNED")) << qPrintable(where);
        EXPECT_FALSE(QFileInfo::exists(where + "/P2")) << qPrintable(where);
    }
}

TEST_F(TerminalWebSearchTest, AMissingTerminalIsLogged) {
    // Replaces the script set in SetUp with a path that does not exist, so the start itself fails.
    qputenv("TROVEX_TERMINAL", QByteArray(root.toUtf8() + "/no-such-terminal"));
    EXPECT_FALSE(trovex::open_terminal_windows(root));
    log.flush();
    EXPECT_TRUE(log->contains("open_terminal_windows, processID cannot start_global:"));
    EXPECT_FALSE(trovex::open_terminal_windows(root + "/missing"));
}

TEST_F(TerminalWebSearchTest, WebSearchEntriesFollowTheList) {
    // An array, not a pointer, because the text has a zero byte inside: sizeof less the closing
    // zero keeps the whole length, while a plain C string would end before the Good line.
    static const char kDamaged[] =
        "no comma here\nFile, file:///etc/passwd?$\nBin\x01\xff\xfe, \x02\x80\n\0zero, x\n"
        "Good, https://good.example/s?q=$\n";
    struct Case {
        QByteArray file;
        QStringList entries;
    };
    // The first "-" is there even for an empty list; the second in the first case comes from the
    // list's own "-" line.
    const QList<Case> cases = {
        {"-\nOne, https://one.example/?q=$\n", {"-", "-", "One"}},
        {"", {"-"}},
        {"# only a comment\n", {"-"}},
        // Damaged: no comma, an address that is no web address, binary bytes; the usable
        // entries stay.
        {QByteArray(kDamaged, sizeof(kDamaged) - 1), {"-", "Good"}},
    };
    for (const Case& c : cases) {
        writeMachines(c.file);
        vek::XMenu menu;
        vek::XMenu* sub = webMenu(menu, "phrase");
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(menu.actions().back()->text(), "Web Search");
        EXPECT_EQ(entries(*sub), c.entries) << c.file.constData();
    }
}

TEST_F(TerminalWebSearchTest, ThePhraseArrivesEncodedInOneAddress) {
    // The phrase takes the place of the $, and what follows it in the address must survive.
    writeMachines("Example, https://search.example/find?q=$&lang=en\n");
    vektest::DesktopUrls desktop;
    vek::XMenu menu;
    // Unencoded, the & would begin another parameter and the # a fragment, cutting the phrase
    // short.
    vek::XMenu* sub = webMenu(menu, "a&b c#d");
    ASSERT_NE(sub, nullptr);
    // The submenu begins with a separator, so the entry is taken from the end.
    QAction* entry = sub->actions().back();
    ASSERT_EQ(entry->text(), "Example");
    entry->trigger();
    ASSERT_TRUE(desktop.waitFor(1));
    ASSERT_EQ(desktop.urls().size(), 1);
    const QUrl url = desktop.urls().front();
    EXPECT_EQ(url.host(), "search.example");
    EXPECT_EQ(url.path(), "/find");
    EXPECT_TRUE(url.fragment().isEmpty());
    // Only the phrase is encoded (%26, %20, %23); the & before lang still separates two
    // parameters.
    EXPECT_EQ(url.toString(QUrl::FullyEncoded),
              "https://search.example/find?q=a%26b%20c%23d&lang=en");
}
