// The web search machines: the lines of search_machines.txt, the address of a phrase, what is
// handed to the desktop, and the first-use copy in the configuration folder.
#include "DeskSupport.h"

#include "vek/LogLevel.h"
#include "vek/plind/XSearchMachines.h"
#include "vek/plind/XTools.h"

#include "CaptureAppender.h"
#include "DesktopUrls.h"
#include "QtPrint.h"

#include <QDir>
#include <QFile>
#include <QUrlQuery>

#include <gtest/gtest.h>

using vek::XSearchMachine;
using vek::XSearchMachines;
using vektest::Desk;
using vektest::DesktopUrls;

namespace {

// An unreadable file comes back as a marker text and not as an empty array, so a comparison with
// expected bytes fails with a telling value instead of matching an empty file.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Truncate drops the former content, so the file holds exactly the given bytes. The ASSERT returns
// from this helper only, which is also why it must be void; the calling test goes on. The file
// closes when the function ends, so a reader afterwards sees the whole content.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Flushes first so that lines still on their way are counted. The count runs over the whole life
// of the logger, so a later call still includes earlier errors. The level is tested as a bit mask,
// and an empty text matches each error line, which turns the function into a plain error count.
int errorsWith(vektest::CaptureLogger& log, const QString& text) {
    log.flush();
    int n = 0;
    for (const vektest::CapturedLine& line : log->lines()) {
        if ((line.level & vek::LOG_ERROR) != 0 && line.text.contains(text)) ++n;
    }
    return n;
}

// Feeds one text through split_lines and parse_lines and checks which lines become machines, which
// vanish silently and which are logged as errors.
TEST(XSearchMachines, LinesOfTheFile) {
    vektest::CaptureLogger log;
    // The cases that surprise: the Anchor line disappears because of the '#' inside its address, a
    // line starting with '-' becomes a separator with its whole text as title even if it has a
    // comma, and "Title," is kept with an empty address. The last line has no line end, and its
    // second comma stays in the address because only the first one splits.
    const QByteArray file =
        "  Google Search  ,   https://g.example/search?q=$   \r\n"
        "# a comment\n"
        "\n"
        "   \t \n"
        "Anchor, https://a.example/page#top\n"
        ", https://leading.example/?q=$\n"
        "No comma here\n"
        "Title,\n"
        "----------\n"
        "- Mixed, https://x.example/?q=$\n"
        "Last , https://last.example/?q=$,more";
    const XSearchMachines machines =
        XSearchMachines::parse_lines(XSearchMachines::split_lines(file));
    const struct {
        const char* title;
        const char* url;
        bool separator;
    } expected[] = {
        {"Google Search", "https://g.example/search?q=$", false},
        {"Title", "", false},
        {"----------", "", true},
        {"- Mixed, https://x.example/?q=$", "", true},
        {"Last", "https://last.example/?q=$,more", false},
    };
    // Must be an ASSERT: the loop below indexes expected by the number of machines, so a longer
    // list would read past the table.
    ASSERT_EQ(machines.size(), std::size(expected));
    for (std::size_t i = 0; i < machines.size(); ++i) {
        EXPECT_EQ(machines[i].title, expected[i].title) << i;
        EXPECT_EQ(machines[i].url, expected[i].url) << i;
        EXPECT_EQ(machines[i].is_separator(), expected[i].separator) << i;
    }
    EXPECT_EQ(errorsWith(log,
                         "XSearchMachines::get_search_machines, line ', "
                         "https://leading.example/?q=$'"),
              1);
    EXPECT_EQ(errorsWith(log, "XSearchMachines::get_search_machines, line 'No comma here'"), 1);
    // Two errors in total, the line without a title and the line without a comma. The comment, the
    // blank lines and the Anchor line are therefore dropped without a message.
    EXPECT_EQ(errorsWith(log, "XSearchMachines::get_search_machines, line"), 2);

    machines.show(2);
    log.flush();
    EXPECT_TRUE(log->contains("5 search machines"));
    EXPECT_EQ(log->count("SEPARATOR"), 2);
    EXPECT_TRUE(log->contains("title:<Google Search>"));
    EXPECT_TRUE(log->contains("url:<https://g.example/search?q=$>"));

    // A title with an empty template cannot be opened.
    DesktopUrls web;
    // Index 1 is the "Title" entry, whose address is empty. The refusal comes back as false and as
    // an error naming title and address, and nothing reaches the desktop recorder.
    EXPECT_FALSE(machines[1].trigger_search_machine("cat"));
    EXPECT_EQ(errorsWith(log, "XSearchMachines::trigger_search_machine, URL not valid"), 1);
    EXPECT_EQ(errorsWith(log, "Title:'Title'"), 1);
    EXPECT_EQ(errorsWith(log, "URL  :''"), 1);
    EXPECT_TRUE(web.urls().isEmpty());
}

// Pins how createURL puts a phrase into the template: percent-encoded, at the first '$' only, and
// with a template without '$' left as it is.
TEST(XSearchMachines, PhraseGoesInEncodedAtTheFirstDollar) {
    // With "$&again=$" only the first '$' turns into cat. In "x&y=1#z" the characters '&', '=' and
    // '#' become %26, %3D and %23, so the phrase can neither start another parameter nor a
    // fragment. Slashes are encoded too, while the dots of "../" stay, and Cyrillic letters go in
    // as their UTF-8 bytes.
    const struct {
        const char* url;
        QString phrase;
        const char* encoded;
    } rows[] = {
        {"https://s.example/?q=$&again=$", "cat", "https://s.example/?q=cat&again=$"},
        {"https://s.example/fixed", "cat", "https://s.example/fixed"},
        {"https://s.example/?q=$", "cat", "https://s.example/?q=cat"},
        {"https://s.example/?q=$", "a b", "https://s.example/?q=a%20b"},
        {"https://s.example/?q=$&lang=en", "x&y=1#z", "https://s.example/?q=x%26y%3D1%23z&lang=en"},
        {"https://s.example/?q=$", "../../admin?", "https://s.example/?q=..%2F..%2Fadmin%3F"},
        {"https://s.example/?q=$", QString::fromUtf8("поиск"),
         "https://s.example/?q=%D0%BF%D0%BE%D0%B8%D1%81%D0%BA"},
    };
    for (const auto& row : rows) {
        const QUrl url = XSearchMachine{"T", row.url}.createURL(row.phrase);
        EXPECT_EQ(url.toEncoded(), QByteArray(row.encoded)) << row.phrase.toStdString();
        EXPECT_EQ(url.host(), "s.example");
        // An unencoded '#' from the phrase would show up here, since QUrl would take the rest of
        // the address as the fragment.
        EXPECT_TRUE(url.fragment().isEmpty());
    }
    // The phrase stays one query value.
    const QUrl url = XSearchMachine{"T", "https://s.example/?q=$&lang=en"}.createURL("x&y=1#z");
    const QUrlQuery query(url);
    // The count alone proves little: the raw phrase would also give two items, q=x and y=1, with
    // lang lost in the fragment. The value of q settles it, and FullyDecoded is needed because the
    // default decoding may leave escapes such as %26 in place.
    EXPECT_EQ(query.queryItems().size(), 2);
    EXPECT_EQ(query.queryItemValue("q", QUrl::FullyDecoded), "x&y=1#z");
}

// DesktopUrls records what trigger_search_machine hands to the desktop, so the test can tell a
// refused address from one passed on, and can also play a desktop that says no.
TEST(XSearchMachines, OnlyWebAddressesReachTheDesktop) {
    Desk desk;
    DesktopUrls desktop;
    vektest::CaptureLogger log;
    EXPECT_TRUE(XSearchMachine({"Web", "https://s.example/?q=$"}).trigger_search_machine("a b"));
    EXPECT_TRUE(XSearchMachine({"Plain", "http://s.example/?q=$"}).trigger_search_machine("c"));
    ASSERT_EQ(desktop.urls().size(), 2);
    EXPECT_EQ(desktop.urls()[0].toEncoded(), "https://s.example/?q=a%20b");
    EXPECT_EQ(desktop.urls()[1].toEncoded(), "http://s.example/?q=c");
    log.flush();
    EXPECT_TRUE(log->contains("XSearchMachines::trigger_search_machine, phrase : 'a b'"));

    // Whatever else the desktop would take (a local file, a mail address) stays here.
    const char* refused[] = {"file:///etc/passwd?$", "mailto:a@s.example?body=$", "https:///?q=$"};
    // Two wrong schemes and an https address with an empty host. Each call returns false and logs
    // one error.
    for (const char* url : refused) {
        EXPECT_FALSE(XSearchMachine({"Odd", url}).trigger_search_machine("cat")) << url;
    }
    // Still the two addresses from the start of the test, so the refused ones were stopped before
    // the desktop and not by it.
    EXPECT_EQ(desktop.urls().size(), 2);
    // Schemes the recorder does not take are only asked about.
    for (const char* url : {"myapp://s.example/?q=cat", "ftp://s.example/cat"}) {
        EXPECT_FALSE(XSearchMachine::isOpenable(QUrl(url))) << url;
    }
    // Three errors for the three refused triggers; the isOpenable questions above add none of
    // these. The logged address is the template, with its '$' still in it.
    EXPECT_EQ(errorsWith(log, "only http and https addresses with a host are opened"), 3);
    EXPECT_EQ(errorsWith(log, "URL  :'file:///etc/passwd?$'"), 1);
    // The desktop's answer is the result.
    desktop.setRefusing(true);
    // The address is a good one here, so false can only come from the desktop.
    EXPECT_FALSE(XSearchMachine({"Web", "https://s.example/?q=$"}).trigger_search_machine("d"));
}

// Passing true reads the list from the resource. A separator or a template without its '$' behind
// a '=' would fail the checks in the loop, so this also guards edits to the resource.
TEST(XSearchMachines, TheLibrarysListOpensEveryEngineOverHttps) {
    Desk desk;
    const XSearchMachines machines = XSearchMachines::get_search_machines(true);
    QStringList titles;
    for (const XSearchMachine& machine : machines) {
        titles << machine.title;
        const QUrl url = machine.createURL("a b&c");
        EXPECT_EQ(url.scheme(), "https") << machine.title.toStdString();
        EXPECT_TRUE(XSearchMachine::isOpenable(url)) << machine.title.toStdString();
        EXPECT_TRUE(url.toEncoded().contains("=a%20b%26c")) << machine.title.toStdString();
    }
    EXPECT_EQ(titles, (QStringList{"Google", "Bing", "Yandex", "DuckDuck", "Baidu", "Brave"}));
    // Index 4 relies on the order checked just above; a new entry before it moves it.
    const QString baidu = machines[4].url;
    EXPECT_TRUE(baidu.contains("/s?wd=$&rsv_spt=1&rsv_bp=0&ie=utf-8&tn=baiduhome_pg"));
}

// Passing false uses the copy in the configuration folder: the first call creates it, the second
// must read the edited one and leave it alone.
TEST(XSearchMachines, FirstUseWritesTheCopyLaterCallsReadIt) {
    Desk desk;
    const QString copy = desk.configFile("search_machines.txt");
    // Has to hold before the first call; otherwise the library would write somewhere other than
    // the Desk's folder.
    ASSERT_EQ(vek::XTools::get_absolute_config_file_path("search_machines.txt").filePath(), copy);
    const XSearchMachines first = XSearchMachines::get_search_machines(false);
    ASSERT_TRUE(QFile::exists(copy));
    // Every line of the resource, comments and blank lines included.
    EXPECT_EQ(readAll(copy), readAll(XSearchMachines::resource_file()));

    // The user's edit counts at the next call; the call writes nothing.
    QByteArray edited = readAll(copy);
    // Appending works only because the copy ends with a line end; without it "Mine" would run into
    // the last line and the size check below would fail.
    edited += "Mine, https://mine.example/?q=$\n";
    writeAll(copy, edited);
    const XSearchMachines second = XSearchMachines::get_search_machines(false);
    ASSERT_EQ(second.size(), first.size() + 1);
    EXPECT_EQ(second.back().title, "Mine");
    EXPECT_EQ(readAll(copy), edited);
}

TEST(XSearchMachines, NoCopyNeverWrites) {
    Desk desk;
    const XSearchMachines a = XSearchMachines::get_search_machines(true);
    const XSearchMachines b = XSearchMachines::get_search_machines(true);
    EXPECT_EQ(a.size(), 6u);
    EXPECT_EQ(b.size(), 6u);
    EXPECT_FALSE(QFile::exists(desk.configFile("search_machines.txt")));
    // Looks at the whole folder and not just at the expected name, so a copy under another name
    // would be noticed.
    EXPECT_TRUE(QDir(desk.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST(XSearchMachines, AFolderInPlaceOfTheCopy) {
    Desk desk;
    const QString copy = desk.configFile("search_machines.txt");
    // A directory with the file's name makes opening it for writing fail, whatever the user's
    // rights.
    ASSERT_TRUE(QDir().mkdir(copy));
    vektest::CaptureLogger log;
    const XSearchMachines machines = XSearchMachines::get_search_machines(false);
    EXPECT_EQ(machines.size(), 6u);  // from the resource
    EXPECT_EQ(errorsWith(log, "cannot open file for writing '" + copy + "'"), 1);
    EXPECT_TRUE(QFileInfo(copy).isDir());
    // Hidden entries are listed too, so a leftover helper file beside the folder would be found.
    EXPECT_EQ(
        QDir(desk.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{"search_machines.txt"});
}

TEST(XSearchMachines, MissingEverywhereGivesOneErrorAndNoMachines) {
    Desk desk;
    // The resource path is static and outlives this test, so it is kept here and put back at the
    // end. The checks in between are EXPECTs, which do not return early and so cannot skip the
    // restoring.
    const QString resource = XSearchMachines::resource_file();
    XSearchMachines::set_resource_file(":/res/search/none.txt");
    vektest::CaptureLogger log;
    EXPECT_TRUE(XSearchMachines::get_search_machines(false).empty());
    EXPECT_EQ(errorsWith(log, "XSearchMachines::get_search_machines, SEARCH machines : '"), 1);
    // The empty text matches each error, so this says that the one above is the only one.
    EXPECT_EQ(errorsWith(log, ""), 1);
    EXPECT_FALSE(QFile::exists(desk.configFile("none.txt")));
    XSearchMachines::set_resource_file(resource);
}

TEST(XSearchMachines, DamagedCopyGivesErrorsAndTheRest) {
    Desk desk;
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end: 5 odd bytes, 7 letters and the line end make 13.
    QByteArray bytes("\x00\x01\xff\xfe\x80garbage\n", 13);
    bytes += "Good, https://good.example/?q=$\n";
    bytes += QByteArray(70000, 'a') + "\n";
    // Has a comma, but only after 70000 bytes. The cut at 65535 removes it, so the line counts as
    // one without a comma.
    bytes += QByteArray(70000, 'b') + ", https://long.example/?q=$\n";
    bytes += "Also, https://also.example/?q=$";
    writeAll(desk.configFile("search_machines.txt"), bytes);
    vektest::CaptureLogger log;
    const XSearchMachines machines = XSearchMachines::get_search_machines(false);
    QStringList titles;
    for (const XSearchMachine& machine : machines) titles << machine.title;
    // The lines over 65535 bytes are cut before their comma.
    EXPECT_EQ(titles, (QStringList{"Good", "Also"}));
    // One error each for the garbage line, the long line of 'a' and the cut line of 'b'.
    EXPECT_EQ(errorsWith(log, "XSearchMachines::get_search_machines, line"), 3);
}

}  // namespace
