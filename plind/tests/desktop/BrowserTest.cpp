// The help browser: variables, dark style sheets, link following with its lists, the 404 page,
// the context menu and the roll-over link.
#include "DeskSupport.h"

#include "vek/LogLevel.h"
#include "vek/VekVersion.h"
#include "vek/plind/XBrowser.h"
#include "vek/plind/event/XMouseEvent.h"

#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "DesktopUrls.h"
#include "QtPrint.h"
#include "Screens.h"

#include <QContextMenuEvent>
#include <QDate>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

using vek::XBrowser;
using vektest::Desk;
using vektest::DesktopUrls;

namespace {

// Pages are named in the ":/" form, which the browser also reports in its lists. The same page
// reaches the special treatment function as a "qrc:" URL.
const QString indexPage = QStringLiteral(":/test/html/index.html");
const QString aboutPage = QStringLiteral(":/test/html/about.html");

// A browser sized and shown, whose links only the browser itself follows (as in the help
// window), recording its lists.
struct Shown {
    Shown() {
        // QTextBrowser would otherwise load the target by itself, and with external links on it
        // would also open web addresses. With both off it only signals the click, so whatever
        // happens next is the work of XBrowser.
        browser.setOpenLinks(false);
        browser.setOpenExternalLinks(false);
        browser.resize(420, 300);
        browser.show();
        // EXPECT instead of ASSERT, since a fatal assertion returns from the function and gtest
        // does not allow that in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&browser));
        // The functions keep a pointer to this object, so it has to stay where it was built for as
        // long as the browser can fire.
        browser.listenerPage += [this](const QString& page) { pages << page; };
        browser.listenerSurf += [this](const XBrowser::SurfItem& item) {
            surf << item.previous + QStringLiteral(" -> ") + item.current;
        };
    }
    // The viewport point in the middle of the text's first characters.
    QPoint pointOf(const QString& text) {
        const QTextCursor found = browser.document()->find(text);
        EXPECT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor inside(browser.document());
        // Two characters in, the cursor stands between the second and third letter. The point is
        // then well inside the link, not on its edge, where a hit could go either way.
        inside.setPosition(found.selectionStart() + 2);
        return browser.cursorRect(inside).center();
    }
    void click(const QString& text) {
        // cursorRect() answers in viewport coordinates, which is why the mouse events go to the
        // viewport and not to the browser widget around it.
        const QPoint point = pointOf(text);
        QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, point);
    }
    void moveTo(const QPoint& point) {
        // Carries no held button, so the browser sees a mouse passing over the text and not a
        // selection being drawn.
        QMouseEvent move(QEvent::MouseMove, point, browser.viewport()->mapToGlobal(point),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(browser.viewport(), &move);
    }

    XBrowser browser;
    QStringList pages;
    QStringList surf;
};

TEST(XBrowser, StandardVariables) {
    Desk desk;
    qputenv("VEK_BROWSER_ODD", "<b>&amp");
    const QDate today = QDate::currentDate();
    const QString date = XBrowser::standardVariableReplacement("CurrentDate");
    // October is expected as "Okt", while the other months have their English short forms. The day
    // has no leading zero.
    const QRegularExpression form(
        "^(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Okt|Nov|Dec) ([1-9][0-9]?) ([0-9]{4})$");
    const QRegularExpressionMatch match = form.match(date);
    ASSERT_TRUE(match.hasMatch()) << date.toStdString();
    EXPECT_EQ(match.captured(2).toInt(), today.day());
    EXPECT_EQ(match.captured(3).toInt(), today.year());
    const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"};
    // indexOf() counts from zero, so "Mar" at index 2 becomes month 3. A name outside the list
    // would give 0, which is no month.
    EXPECT_EQ(months.indexOf(match.captured(1)) + 1, today.month());

    // Values from the environment come back escaped for HTML: in "<b>&amp" the ampersand is
    // escaped as well, giving "&amp;amp". A name that nothing knows is handed back unchanged, with
    // or without the leading "#".
    const struct {
        const char* name;
        QString value;
    } rows[] = {
        {"VekVersion", vek::VekVersion::getVersion()},
        {"BuildTimeStamp", vek::VekVersion::getTimestamp_Date()},
        {"PATH", QString::fromLocal8Bit(qgetenv("PATH")).toHtmlEscaped()},
        {"VEK_BROWSER_ODD", "&lt;b&gt;&amp;amp"},
        {"VEK_NO_SUCH_VARIABLE", "VEK_NO_SUCH_VARIABLE"},
        {"#VEK_NO_SUCH_VARIABLE", "#VEK_NO_SUCH_VARIABLE"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(XBrowser::standardVariableReplacement(row.name), row.value) << row.name;
    }
}

TEST(XBrowser, EnvironmentTableIsSortedEscapedMarkup) {
    Desk desk;
    // The value holds markup so that the table can show it is escaped; left raw, it would turn the
    // text of the cell italic.
    qputenv("VEK_BROWSER_ODD", "<i>x</i>");
    qputenv("aaa_lower", "1");
    const QString table = XBrowser::standardVariableReplacement("#ENV");
    EXPECT_TRUE(table.startsWith("<table><tr>"));
    EXPECT_TRUE(table.endsWith("</tr></table>"));
    EXPECT_TRUE(table.contains("<td style=\"font-size:12px;font-weight:800;\">PATH</td>"));
    EXPECT_TRUE(
        table.contains("<td style=\"font-size:12px;font-weight:400;\">&lt;i&gt;x&lt;/i&gt;"
                       "</td>"));
    // Checks the whole table, so a raw copy of the value in some other cell would be found too.
    EXPECT_FALSE(table.contains("<i>"));
    // Upper case sorts before lower case.
    EXPECT_LT(table.indexOf(">VEK_BROWSER_ODD<"), table.indexOf(">aaa_lower<"));
    // Together with the check before, this fixes the order P, V, a, which is that of the character
    // codes and not of a dictionary.
    EXPECT_LT(table.indexOf(">PATH<"), table.indexOf(">VEK_BROWSER_ODD<"));

    vektest::CaptureLogger log;
    const QString css = XBrowser::standardVariableReplacement("#CSS");
    EXPECT_EQ(css, "<style>\nbody {\nbackground-color:green;\nfont-size:24px;\n}\n</style>\n");
    // The log is flushed before each look at it, so that a line just written is not missed.
    log.flush();
    EXPECT_TRUE(log->contains("css:<style>"));
}

TEST(XBrowser, ResourcePageShowsItsVariablesFilledIn) {
    Desk desk;
    qputenv("VEK_BROWSER_ODD", "<b>&");
    XBrowser browser;
    // The flag asks for the variables to be filled in. With false the markers stay as they are, as
    // the page read from disk shows.
    browser.setResourceHTML(":/test/html/vars.html", true);
    const QString text = browser.toPlainText();
    EXPECT_TRUE(
        text.contains("date:" + XBrowser::standardVariableReplacement("CurrentDate") + "|"));
    // The replacement function hands an unknown name back bare, but the page keeps the full marker
    // with "$(" and ")", so a reader can see what was not resolved.
    EXPECT_TRUE(text.contains("unknown:$(VEK_NO_SUCH_VARIABLE)|"));
    EXPECT_TRUE(text.contains("hash:|"));
    // PATH is compared unescaped, because toPlainText() gives the characters as shown, after the
    // HTML escapes are resolved.
    EXPECT_TRUE(text.contains("path:" + QString::fromLocal8Bit(qgetenv("PATH")) + "|"));
    // Shown as the characters, not as bold markup.
    EXPECT_TRUE(text.contains("odd:<b>&|"));
    EXPECT_EQ(browser.currentPage(), ":/test/html/vars.html");
    // On a fresh browser the first page counts as its own predecessor, so previousPage() is not
    // empty before a link was followed.
    EXPECT_EQ(browser.previousPage(), ":/test/html/vars.html");
    EXPECT_EQ(browser.currentHtmlTitle(), "Variables");
    // The base is the folder with its closing slash. Without the slash, URL resolution would drop
    // "html" and look for relative links one level higher.
    EXPECT_EQ(browser.document()->baseUrl(), QUrl(":/test/html/"));
}

TEST(XBrowser, DiskPageIsShownAsRead) {
    Desk desk;
    const QString path = desk.configFile("page.html");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // HOME is usually set, so seeing its marker unchanged shows that the variables were left
    // alone, not that one was unknown.
    file.write("<html><body><p>home:$(HOME)|gone:$(#X)|</p></body></html>");
    file.close();
    XBrowser browser;
    int pages = 0;
    browser.listenerPage += [&pages](const QString&) { ++pages; };
    browser.setResourceHTML(path, false);
    EXPECT_TRUE(browser.toPlainText().contains("home:$(HOME)|gone:$(#X)|"));
    EXPECT_EQ(browser.currentPage(), path);
    EXPECT_EQ(pages, 0);  // showing a page is no followed link
}

TEST(XBrowser, ClickedResourceLinkLoadsThePageAndFiresTheLists) {
    Desk desk;
    Shown s;
    s.browser.setResourceHTML(indexPage, true);
    s.click("About this program");
    EXPECT_EQ(s.browser.currentPage(), aboutPage);
    EXPECT_EQ(s.browser.previousPage(), indexPage);
    // The whole list is compared, so a page reported twice for one click would fail as well.
    EXPECT_EQ(s.pages, QStringList{aboutPage});
    EXPECT_EQ(s.surf, QStringList{indexPage + " -> " + aboutPage});
    EXPECT_EQ(s.browser.currentHtmlTitle(), "About");
    // The version is filled in although the click passes no flag: a resource page reached through
    // a link gets its variables replaced too.
    EXPECT_TRUE(s.browser.toPlainText().contains("Version " + vek::VekVersion::getVersion()));

    // and back: the history lists see every step
    s.click("Back to the index");
    EXPECT_EQ(s.browser.currentPage(), indexPage);
    EXPECT_EQ(s.pages, (QStringList{aboutPage, indexPage}));
    // The pair now starts at the about page. Each step takes the page just left as the previous
    // one, not the page the browser was opened with.
    EXPECT_EQ(s.surf.last(), aboutPage + " -> " + indexPage);
}

TEST(XBrowser, LinksOutsideTheResourcesGoToTheDesktop) {
    Desk desk;
    // Collects the URLs the browser hands to the desktop. It has to exist before the first click.
    DesktopUrls desktop;
    vektest::CaptureLogger log;
    Shown s;
    s.browser.setResourceHTML(indexPage, true);
    s.click("On the web");
    ASSERT_EQ(desktop.urls().size(), 1);
    EXPECT_EQ(desktop.urls()[0], QUrl("https://example.org/help"));
    // A link that goes to the desktop leaves the browser where it was: page, title and both lists
    // stay as they were.
    EXPECT_EQ(s.browser.currentPage(), indexPage);
    EXPECT_EQ(s.browser.currentHtmlTitle(), "Index");
    EXPECT_TRUE(s.pages.isEmpty());
    EXPECT_TRUE(s.surf.isEmpty());
    log.flush();
    EXPECT_TRUE(log->contains("XBrowser::anchorClicked, url:'https://example.org/help'"));

    // The toolkit lowers the scheme of every URL, so an upper-case one is a web link too.
    s.click("Upper-case scheme");
    ASSERT_EQ(desktop.urls().size(), 2);
    EXPECT_EQ(desktop.urls()[1], QUrl("https://example.org/upper"));
    EXPECT_TRUE(s.pages.isEmpty());

    // On a page whose name has no "/", links of other schemes stay as they are and go to the
    // desktop's handlers for them.
    s.browser.setResourceHTML("nofolder.html", false);
    // setHtml() swaps only the text shown. The page named just before stays the current one, and
    // relative links are read against its folder.
    s.browser.setHtml(
        "<p><a href=\"file:///etc/hostname\">A local file</a></p>"
        "<p><a href=\"mailto:help@example.org?subject=a%20b\">Write to us</a></p>");
    s.click("A local file");
    s.click("Write to us");
    // The count runs through the whole test: two web links from before and the two clicked here.
    ASSERT_EQ(desktop.urls().size(), 4);
    EXPECT_EQ(desktop.urls()[2], QUrl::fromLocalFile("/etc/hostname"));
    // Compared in encoded form, to see that "%20" goes out as written, neither decoded nor encoded
    // a second time.
    EXPECT_EQ(desktop.urls()[3].toEncoded(), "mailto:help@example.org?subject=a%20b");
    EXPECT_TRUE(s.pages.isEmpty());
    // A relative link there has no folder to be read against.
    s.browser.setHtml("<p><a href=\"other.html\">Beside</a></p>");
    s.click("Beside");
    // Still four. A relative link without a folder is neither sent to the desktop nor loaded, and
    // only the log tells of it.
    EXPECT_EQ(desktop.urls().size(), 4);
    log.flush();
    EXPECT_TRUE(log->contains("relative link without a page folder, not opened:'other.html'"));
    EXPECT_TRUE(s.pages.isEmpty());

    // On a resource page too, a link with a scheme of its own is no page beside it: it goes
    // out unchanged instead of ending on the 404 page; one without a scheme is read there.
    s.browser.setResourceHTML(indexPage, true);
    s.browser.setHtml(
        "<p><a href=\"file:///etc/hostname\">A local file</a></p>"
        "<p><a href=\"mailto:help@example.org?subject=a%20b\">Write to us</a></p>"
        "<p><a href=\"about.html\">Beside</a></p>");
    s.click("Write to us");
    s.click("A local file");
    ASSERT_EQ(desktop.urls().size(), 6);
    EXPECT_EQ(desktop.urls()[4].toEncoded(), "mailto:help@example.org?subject=a%20b");
    EXPECT_EQ(desktop.urls()[5], QUrl::fromLocalFile("/etc/hostname"));
    EXPECT_TRUE(s.pages.isEmpty());
    EXPECT_EQ(s.browser.currentPage(), indexPage);
    // Read against the folder of the index page, "about.html" becomes ":/test/html/about.html". It
    // is the first entry in the pages list, as none of the clicks before loaded anything.
    s.click("Beside");
    EXPECT_EQ(desktop.urls().size(), 6);
    EXPECT_EQ(s.pages, QStringList{aboutPage});
    log.flush();
    // The log covers the test from its start, so this rules out the 404 branch for every click
    // above, not just the last.
    EXPECT_FALSE(log->contains("sContents.isEmpty()"));
}

TEST(XBrowser, MissingResourceEndsOnThe404PageWhichCountsAsFollowed) {
    Desk desk;
    vektest::CaptureLogger log;
    Shown s;
    s.browser.setResourceHTML(indexPage, true);
    // The index page stays current under this text, so the link resolves to a file in its folder
    // that does not exist.
    s.browser.setHtml("<p><a href=\"missing.html\">Lost link</a></p>");
    s.click("Lost link");
    log.flush();
    const QString missing = ":/test/html/missing.html";
    EXPECT_TRUE(log->contains("XBrowser::anchorClicked, sContents.isEmpty()"));
    // The address asked for becomes the current page, not one of the 404 page itself. The lists
    // fire as they do for a link that succeeds.
    EXPECT_EQ(s.browser.currentPage(), missing);
    EXPECT_EQ(s.browser.previousPage(), indexPage);
    EXPECT_EQ(s.pages, QStringList{missing});
    EXPECT_EQ(s.surf, QStringList{indexPage + " -> " + missing});
    EXPECT_EQ(s.browser.currentHtmlTitle(), "Vekron-404");
    EXPECT_TRUE(s.browser.toPlainText().contains(missing));
}

TEST(XBrowser, SpecialTreatmentThatHandlesALinkChangesNothing) {
    Desk desk;
    Shown s;
    QStringList seen;
    // Returning true tells the browser that the link is dealt with, and it then stops before
    // loading anything or firing its lists.
    s.browser.setUrlSpecialTreatment([&seen](const QString& url) {
        seen << url;
        return true;
    });
    ASSERT_TRUE(bool(s.browser.urlSpecialTreatment()));
    s.browser.setResourceHTML(indexPage, true);
    // Kept as full HTML and not as plain text, so a change in markup alone would be noticed as
    // well.
    const QString before = s.browser.toHtml();
    s.click("About this program");
    EXPECT_EQ(seen, QStringList{"qrc:/test/html/about.html"});
    EXPECT_EQ(s.browser.toHtml(), before);
    EXPECT_EQ(s.browser.currentPage(), indexPage);
    EXPECT_EQ(s.browser.previousPage(), indexPage);
    EXPECT_TRUE(s.pages.isEmpty());
    EXPECT_TRUE(s.surf.isEmpty());

    // Declining lets the browser follow the link.
    s.browser.setUrlSpecialTreatment([](const QString&) { return false; });
    s.click("About this program");
    EXPECT_EQ(s.browser.currentPage(), aboutPage);
}

TEST(XBrowser, OwnReplaceFunctionAndNoneAtAll) {
    Desk desk;
    Shown s;
    // Names other than VekVersion are returned as they came, the same convention the standard
    // function follows for unknown ones.
    s.browser.setReplaceVar(
        [](const QString& name) { return name == "VekVersion" ? QStringLiteral("nine") : name; });
    s.browser.setResourceHTML(aboutPage, true);
    EXPECT_TRUE(s.browser.toPlainText().contains("Version nine"));
    // Clears the function. Pages are still shown, but the markers in them stay as written, for
    // followed links as well.
    s.browser.setReplaceVar(nullptr);
    EXPECT_FALSE(bool(s.browser.replaceVar()));
    s.browser.setResourceHTML(indexPage, true);
    // The function is looked up when a page is loaded, so the change also holds for links clicked
    // after it.
    s.click("About this program");
    EXPECT_TRUE(s.browser.toPlainText().contains("Version $(VekVersion)"));
}

TEST(XBrowser, StyleSheetLinksSwap) {
    vektest::CaptureLogger log;
    // A swapped link is written anew: href first, a space before the slash and a line break after
    // it. The expected strings pin this form exactly. A link with only a light sheet ends with an
    // empty href, so swapping never drops the light one.
    const struct {
        const char* page;
        const char* expected;
    } rows[] = {
        {"<head><link href=\"css/base.css\" href2=\"css/baseDark.css\"/></head>",
         "<head><link href=\"css/baseDark.css\" href2=\"css/base.css\" />\n</head>"},
        // a missing attribute counts as empty
        {"a<link href=\"light.css\"/>b", "a<link href=\"\" href2=\"light.css\" />\nb"},
        // not well-formed: copied as it stands
        {"<link href=\"x\">", "<link href=\"x\">"},
        {"<linkage>", "<linkage>"},
        {"text <link href=\"open", "text <link href=\"open"},
        {"no links at all", "no links at all"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(XBrowser::replaceStyleSheet(row.page), row.expected) << row.page;
    }
    log.flush();
    // Malformed links are passed on unchanged but leave a line in the log, which is the only sign
    // that no swap took place.
    EXPECT_TRUE(log->contains("XBrowser::replaceStyleSheet, problems with '<link href=\"x\">'"));
}

VEK_TEST_CHILD_NOAPP(browserDark) {
    // Set before the desk and the style set-up, so that the variable is already there when the
    // style is chosen.
    qputenv("VEKSTYLE", "dark");
    Desk desk;
    desk.gui.kernel->setupVekStyle();
    XBrowser browser;
    browser.setResourceHTML(":/test/html/dark.html", true);
    // The page's dark sheet colours the note red.
    const QTextCursor found = browser.document()->find("Styled text");
    // find() selects the words it finds, and charFormat() then gives the format they are shown
    // with, style sheet included.
    const QColor colour = found.charFormat().foreground().color();
    // The parent process searches this line for the colour and the flag, so its form must match
    // the text expected there.
    std::printf("colour:%s dark:%d\n", qPrintable(colour.name()),
                vek::KernelGUI::isVekStyleDark() ? 1 : 0);
    // When stdout is a pipe it is buffered in blocks, so the line is pushed out before the rest of
    // the shutdown.
    std::fflush(stdout);
    desk.gui.kernel->setStyleSheet(QString());
    return 0;
}

TEST(XBrowser, DarkStyleShowsThePagesDarkSheet) {
    Desk desk;  // standard style here: the light sheet
    // Runs in a process of its own because the environment and the application's style are shared
    // by the whole process. Set here, they would also colour the light check below and later
    // tests.
    const vektest::ChildResult dark = vektest::runChild("browserDark");
    EXPECT_EQ(dark.exitCode, 0) << dark.all().toStdString();
    // The flag is checked along with the colour, so that a red note only counts if the child
    // really was in the dark style.
    EXPECT_TRUE(dark.out.contains("colour:#ff0000 dark:1")) << dark.all().toStdString();

    XBrowser browser;
    browser.setResourceHTML(":/test/html/dark.html", true);
    const QTextCursor found = browser.document()->find("Styled text");
    EXPECT_EQ(found.charFormat().foreground().color(), QColor("#0000ff"));
}

TEST(XBrowser, ContextMenuFromOwnersOrTheStandardOne) {
    Desk desk;
    Shown s;
    s.browser.setResourceHTML(indexPage, true);
    const QPoint point(30, 30);
    int asked = 0;
    QWidget* popupSeen = nullptr;
    // One entry in this list is enough to take the menu over: the function does nothing with the
    // event, and still no standard menu appears.
    s.browser.listenerContextMenu += [&asked](QContextMenuEvent*) { ++asked; };
    QContextMenuEvent own(QContextMenuEvent::Mouse, point, s.browser.mapToGlobal(point));
    QApplication::sendEvent(s.browser.viewport(), &own);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // A second browser without an entry in its list, so the same event has to bring up the
    // standard menu.
    XBrowser plain;
    plain.setHtml("<p>text</p>");
    plain.resize(200, 100);
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    QContextMenuEvent standard(QContextMenuEvent::Mouse, point, plain.mapToGlobal(point));
    QApplication::sendEvent(plain.viewport(), &standard);
    // The code gets here only if the menu opens without a loop of its own. One that waited for a
    // choice would hold sendEvent() until somebody closed it.
    QTest::qWait(50);
    popupSeen = QApplication::activePopupWidget();
    // Fatal because the lines below use the popup, and without one they would go through a null
    // pointer.
    ASSERT_NE(qobject_cast<QMenu*>(popupSeen), nullptr);
    // The standard menu offers copying.
    bool copy = false;
    // Searched as part of the text, since menu entries also hold a mnemonic mark and may show a
    // shortcut behind the name.
    for (QAction* action : popupSeen->actions()) copy = copy || action->text().contains("Copy");
    EXPECT_TRUE(copy);
    // Closed by hand, as an open popup takes the mouse and keyboard and would disturb the tests
    // that follow.
    popupSeen->close();
}

TEST(XBrowser, RollOverLinkUntilTheMouseIsReleased) {
    Desk desk;
    Shown s;
    s.browser.setHtml("<p><a href=\"about.html\">About this program</a></p><p></p>");
    const QPoint onLink = s.pointOf("About this program");
    s.moveTo(onLink);
    // The link comes back as it is written in the page, not resolved against a folder.
    EXPECT_EQ(s.browser.get_url_roll_over(onLink), QUrl("about.html"));
    // Over the empty paragraph below there is no text: no link.
    QTextCursor end(s.browser.document());
    end.movePosition(QTextCursor::End);
    ASSERT_TRUE(end.block().text().isEmpty());
    EXPECT_EQ(s.browser.get_url_roll_over(s.browser.cursorRect(end).center()), QUrl());
    // A release without a press is no click, so the link is not followed and only the roll-over
    // state changes.
    QTest::mouseRelease(s.browser.viewport(), Qt::LeftButton, {}, onLink);
    // The point is the same as in the first check, but the answer is now empty: it depends on what
    // the mouse did last and not on the position alone.
    EXPECT_EQ(s.browser.get_url_roll_over(onLink), QUrl());
}

TEST(XBrowser, MouseListsFireWithAndWithoutAHeldButton) {
    Desk desk;
    Shown s;
    s.browser.setHtml("<p>a line of text to select</p>");
    int moves = 0, presses = 0, releases = 0;
    s.browser.listenerMouseMove += [&moves](const vek::XMouseEvent&) { ++moves; };
    s.browser.listenerMousePress += [&presses](const vek::XMouseEvent&) { ++presses; };
    s.browser.listenerMouseRelease += [&releases](const vek::XMouseEvent&) { ++releases; };
    QWidget* port = s.browser.viewport();
    s.moveTo(QPoint(4, 8));
    QTest::mousePress(port, Qt::LeftButton, {}, QPoint(5, 8));
    // Built by hand to carry the held left button, which makes it a drag. Together with the plain
    // move before, it gives the two moves counted below.
    QMouseEvent drag(QEvent::MouseMove, QPoint(90, 8), port->mapToGlobal(QPoint(90, 8)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &drag);
    QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(90, 8));
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(s.browser.textCursor().selectedText().isEmpty());  // the browser still selects
}

TEST(XBrowser, LibraryPagesIndexToAbout) {
    Desk desk;
    Shown s;
    // These are pages from the library's own resources, not the test's, so a renamed file or link
    // text there shows up here.
    s.browser.setResourceHTML(":/res/html/index.html", true);
    s.click("About Vekron");
    EXPECT_EQ(s.browser.currentPage(), ":/res/html/about.html");
    EXPECT_EQ(s.pages, QStringList{":/res/html/about.html"});
    EXPECT_EQ(s.surf, QStringList{":/res/html/index.html -> :/res/html/about.html"});
}

TEST(XBrowser, AboutPageScreen) {
    Desk desk;
    XBrowser browser;
    browser.setResourceHTML(":/res/html/about.html", true);
    // The cell after "Version:" holds the version text.
    const QStringList lines = browser.toPlainText().split(QLatin1Char('\n'));
    const int key = lines.indexOf("Version:");
    // indexOf() gives -1 when the label is absent. Both bounds are fatal, since the index is used
    // right after them.
    ASSERT_GE(key, 0) << browser.toPlainText().toStdString();
    ASSERT_LT(key + 1, lines.size());
    EXPECT_EQ(lines[key + 1], vek::VekVersion::getVersion());
    const QImage image = vektest::grabScreen(&browser, "browser_about");
    EXPECT_FALSE(vektest::isBlank(image));
}

TEST(XBrowser, NotFoundPageScreen) {
    Desk desk;
    XBrowser browser;
    browser.setDocMargin(12);
    EXPECT_EQ(browser.document()->documentMargin(), 12);
    // The name holds markup on purpose: it has to appear letter by letter in the page, not as a
    // bold word.
    browser.showFileNotFound(":/res/html/<b>gone</b>.html");
    EXPECT_EQ(browser.currentHtmlTitle(), "Vekron-404");
    const QString text = browser.toPlainText();
    EXPECT_TRUE(text.contains("404 - file not found"));
    EXPECT_TRUE(text.contains(":/res/html/<b>gone</b>.html"));  // escaped: shown as written
    EXPECT_TRUE(text.contains("Have you put in all resources with Qt-resource-compiler ?"));
    const QImage image = vektest::grabScreen(&browser, "browser_404");
    // Eight pixels from the left and bottom edges lies inside the margin of 12 set above, so no
    // text can cover the red background at this point.
    EXPECT_TRUE(vektest::colourNear(image, 8, image.height() - 8, QColor(Qt::red), 8));

    // An owner's own page for missing files
    browser.setFileNotFound([](const QString& name) { return "<p>no " + name + "</p>"; });
    browser.showFileNotFound("x");
    EXPECT_EQ(browser.toPlainText(), "no x");
}

}  // namespace
