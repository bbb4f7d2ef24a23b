// The help window: resource pages only, its history through real link clicks and buttons,
// titles, the context menu, the web search address, the about-area cursor and the OK layout.
#include "ToolsEnv.h"
#include "WindowEnv.h"

#include "DesktopUrls.h"
#include "EventLoop.h"
#include "QtPrint.h"
#include "Screens.h"

#include "vek/XNode.h"
#include "vek/plind/XBrowser.h"
#include "vek/plind/XBrowserWindow.h"
#include "vek/plind/XButton.h"

#include <QClipboard>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrlQuery>

#include <gtest/gtest.h>

using vek::XBrowserWindow;
using vektest::WindowEnv;

namespace {

const QString startPage = QStringLiteral(":/tooltest/start.html");
const QString secondPage = QStringLiteral(":/tooltest/second.html");
const QString thirdPage = QStringLiteral(":/tooltest/third.html");

// A help window shown and exposed; closed (and so deleted) at the end.
struct Help {
    explicit Help(XBrowserWindow::BUTTONS_CONFIG buttons = XBrowserWindow::NAVIGATION_CLOSE,
                  const QString& page = startPage, const QString& home = QString(),
                  const QString& title = QString()) {
        window = XBrowserWindow::showHelp(nullptr, page, home, title, buttons, true);
        // A fatal gtest assertion returns from its function, which a constructor does not permit,
        // so a missing window is recorded here and the run goes on. Tests repeat the check with
        // ASSERT_TRUE(h.window) before they use the helpers, which dereference the pointer
        // unchecked.
        EXPECT_NE(window.data(), nullptr);
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.data()));
        }
    }
    ~Help() {
        if (window) window->close();
    }
    vek::XBrowser* browser() { return window->getBrowser(); }
    // The viewport point inside the text's first characters.
    QPoint pointOf(const QString& text) {
        // QTextDocument::find searches from the start and ignores case by default, so the first
        // match in the page, in whatever case, has to be the wanted place. A heading "Second page"
        // further up would also match "second page".
        const QTextCursor found = browser()->document()->find(text);
        EXPECT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor inside(browser()->document());
        // Two characters in, the point lies clear of the link's left edge; the text needs at least
        // three characters for that. cursorRect() is already in viewport coordinates, so nothing
        // has to be mapped.
        inside.setPosition(found.selectionStart() + 2);
        return browser()->cursorRect(inside).center();
    }
    void click(const QString& text) {
        QTest::mouseClick(browser()->viewport(), Qt::LeftButton, {}, pointOf(text));
    }
    QStringList stack() const { return window->getHistory().getStack().toList(); }
    int index() const { return window->getHistory().getIndexHist(); }
    // "back/forward" enabled states as "10", "01" ...
    QString buttons() const {
        // Both buttons must exist. In the OK layout getBackward() is null, so this helper is for
        // the navigation layouts.
        return QString("%1%2")
            .arg(window->getBackward()->isEnabled() ? 1 : 0)
            .arg(window->getForward()->isEnabled() ? 1 : 0);
    }
    // Becomes null by itself when Qt deletes the window, so the destructor closes nothing after a
    // test that has closed it.
    QPointer<XBrowserWindow> window;
};

TEST(XBrowserWindow, OnlyResourcePagesOpenAWindow) {
    WindowEnv env;
    EXPECT_EQ(XBrowserWindow::showHelp(nullptr, "html/index.html", "", "",
                                       XBrowserWindow::BROWSER_ONLY, true),
              nullptr);
    // Flushed first so that pending messages are in the log when they are counted; the other log
    // checks keep this order.
    env.log.flush();
    EXPECT_EQ(env.log->count("'html/index.html' does not exist as Qt Resource"), 1);
    EXPECT_TRUE(
        QApplication::topLevelWidgets().isEmpty() ||
        std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                     [](QWidget* w) { return dynamic_cast<XBrowserWindow*>(w) != nullptr; }));
}

TEST(XBrowserWindow, AMissingPageShowsTheNotFoundPageWithAnEmptyHistory) {
    WindowEnv env;
    // This path has the resource form, so unlike the plain file path above it does open a window,
    // which shows a substitute page naming the missing one. That page does not enter the history.
    Help h(XBrowserWindow::NAVIGATION_CLOSE, ":/tooltest/nothing-here.html");
    ASSERT_TRUE(h.window);
    env.log.flush();
    EXPECT_EQ(
        env.log->count("XHelpWindow::showHelp, html ':/tooltest/nothing-here.html' does not exist"),
        1);
    EXPECT_TRUE(h.browser()->toPlainText().contains("nothing-here.html"));
    EXPECT_TRUE(h.stack().isEmpty());
    // Back and forward find nothing; forward stays enabled (0 entries differ from index 0 + 1).
    h.window->histBack();
    h.window->histForward();
    EXPECT_EQ(h.buttons(), "01");
    EXPECT_TRUE(h.stack().isEmpty());
}

TEST(XBrowserWindow, HistoryThroughFollowedLinksAndButtons) {
    WindowEnv env;
    Help h;
    ASSERT_TRUE(h.window);
    EXPECT_EQ(h.window->windowTitle(), "Start page");
    h.click("second page");
    // The click takes effect while events are processed, so the test waits for the new entry
    // before it reads the title.
    ASSERT_TRUE(vektest::processUntil([&h] { return h.stack().size() == 2; }));
    EXPECT_EQ(h.window->windowTitle(), "Second page");
    h.click("third page");
    ASSERT_TRUE(vektest::processUntil([&h] { return h.stack().size() == 3; }));
    EXPECT_EQ(h.stack(), (QStringList{startPage, secondPage, thirdPage}));
    // The index counts from 0, so 2 is the newest of three entries. Forward is disabled there
    // because 2 + 1 equals the stack size, and back is enabled because entries lie before it.
    EXPECT_EQ(h.index(), 2);
    EXPECT_EQ(h.buttons(), "10");

    QTest::mouseClick(h.window->getBackward(), Qt::LeftButton);
    QTest::mouseClick(h.window->getBackward(), Qt::LeftButton);
    EXPECT_EQ(h.index(), 0);
    EXPECT_EQ(h.buttons(), "01");
    EXPECT_EQ(h.window->windowTitle(), "Start page");
    EXPECT_TRUE(h.browser()->toPlainText().contains("Search words"));

    // Following a link from the first entry appends behind the pages ahead.
    h.click("third page");
    ASSERT_TRUE(vektest::processUntil([&h] { return h.stack().size() == 4; }));
    // The stack is now start, second, third, third: nothing ahead was cut off and the double entry
    // is kept. Going back from index 3 to 2 therefore shows the third page again, and the index is
    // what proves the step.
    EXPECT_EQ(h.index(), 3);
    EXPECT_EQ(h.buttons(), "10");
    QTest::mouseClick(h.window->getBackward(), Qt::LeftButton);
    EXPECT_EQ(h.index(), 2);
    EXPECT_EQ(h.window->windowTitle(), "Third page");
    QTest::mouseClick(h.window->getForward(), Qt::LeftButton);
    EXPECT_EQ(h.index(), 3);

    // Home without a home page: the first entry alone.
    QTest::mouseClick(h.window->getHome(), Qt::LeftButton);
    EXPECT_EQ(h.stack(), QStringList{startPage});
    EXPECT_EQ(h.buttons(), "00");
    EXPECT_EQ(h.window->windowTitle(), "Start page");
}

TEST(XBrowserWindow, HomePageAndTheCloseButton) {
    WindowEnv env;
    // The home page differs from both the opened page and the linked one, so the stack after the
    // Home click tells a given home page from the first entry.
    Help h(XBrowserWindow::NAVIGATION_CLOSE, secondPage, thirdPage);
    ASSERT_TRUE(h.window);
    h.click("start");
    ASSERT_TRUE(vektest::processUntil([&h] { return h.stack().size() == 2; }));
    QTest::mouseClick(h.window->getHome(), Qt::LeftButton);
    EXPECT_EQ(h.stack(), QStringList{thirdPage});
    EXPECT_EQ(h.window->windowTitle(), "Third page");
    QPointer<XBrowserWindow> guard = h.window;
    // The window's deletion is posted and would otherwise wait for the event loop, so the test
    // delivers the deferred deletes itself before it looks at guard. h.window turns null as well,
    // and the destructor of h has nothing left to close.
    QTest::mouseClick(h.window->getClose(), Qt::LeftButton);
    // Deleted when closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(XBrowserWindow, AnExplicitTitleLastsUntilTheNextNavigation) {
    WindowEnv env;
    Help h(XBrowserWindow::NAVIGATION_TOP, startPage, "", "Handbook");
    ASSERT_TRUE(h.window);
    EXPECT_EQ(h.window->windowTitle(), "Handbook");
    EXPECT_EQ(h.window->getClose(), nullptr);  // no close button on top
    // The buttons lie above the page.
    EXPECT_LT(h.window->getBackward()->mapTo(h.window, QPoint()).y(),
              h.browser()->mapTo(h.window, QPoint()).y());
    h.click("second page");
    ASSERT_TRUE(vektest::processUntil([&h] { return h.stack().size() == 2; }));
    EXPECT_EQ(h.window->windowTitle(), "Second page");
}

// The context menu of the point: its entries, optionally choosing one.
QStringList contextMenuAt(Help& h, const QPoint& point, const QString& choose = QString()) {
    QStringList entries;
    QWidget* viewport = h.browser()->viewport();
    // The first callback opens the menu; the second runs while it is open and returns the entry to
    // choose. The result says whether a menu came up.
    const bool seen = vektest::withPopupMenu(
        [&]() {
            QContextMenuEvent e(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
            QApplication::sendEvent(viewport, &e);
        },
        [&](QMenu* menu) {
            entries = vektest::menuEntries(menu);
            return choose;
        });
    EXPECT_TRUE(seen);
    return entries;
}

TEST(XBrowserWindow, ContextMenuOffersWhatThePointAndSelectionAllow) {
    WindowEnv env;
    vektest::DesktopUrls urls;
    Help h;
    ASSERT_TRUE(h.window);
    // Over plain text without selection.
    EXPECT_EQ(contextMenuAt(h, h.pointOf("Plain words")),
              (QStringList{"-Copy Selected Text", "-Search Selected Text"}));
    // Over links: only http and https ones add the link entries. The roll-over link is the
    // one the mouse was last over.
    QTest::mouseMove(h.browser()->viewport(), h.pointOf("secure web link"));
    EXPECT_EQ(
        contextMenuAt(h, h.pointOf("secure web link")),
        (QStringList{"-Copy Selected Text", "-Search Selected Text", "Open URL", "Copy URL"}));
    // Moving the mouse replaces the remembered link; otherwise the web link from before would
    // still count and add its two entries. Size 2 means that just the selection entries are left.
    QTest::mouseMove(h.browser()->viewport(), h.pointOf("file server link"));
    EXPECT_EQ(contextMenuAt(h, h.pointOf("file server link")).size(), 2);

    // Copy URL and Open URL run after the menu is gone.
    QTest::mouseMove(h.browser()->viewport(), h.pointOf("secure web link"));
    contextMenuAt(h, h.pointOf("secure web link"), "Copy URL");
    EXPECT_TRUE(vektest::processUntil(
        [] { return QApplication::clipboard()->text() == "https://example.org/docs"; }));
    QTest::mouseMove(h.browser()->viewport(), h.pointOf("secure web link"));
    contextMenuAt(h, h.pointOf("secure web link"), "Open URL");
    ASSERT_TRUE(urls.waitFor(1));
    EXPECT_EQ(urls.urls(), QList<QUrl>{QUrl("https://example.org/docs")});
}

TEST(XBrowserWindow, SelectedTextIsCopiedAndSearchedAsOneValue) {
    WindowEnv env;
    vektest::DesktopUrls urls;
    Help h;
    ASSERT_TRUE(h.window);
    // The special characters would change a query if left as they are: "&" starts a new item, "#"
    // the fragment, "%" an escape, and "+" is read as a blank by many servers.
    const QString words = "a&b #c+d%";
    // find() returns a cursor with the match selected, and setting it makes that the browser's
    // selection. The menu is opened elsewhere, so its entries depend on the selection and not on
    // the text under the mouse.
    h.browser()->setTextCursor(h.browser()->document()->find(words));
    const QPoint point = h.pointOf("Plain words");
    EXPECT_EQ(contextMenuAt(h, point), (QStringList{"Copy Selected Text", "Search Selected Text"}));
    contextMenuAt(h, point, "Copy Selected Text");
    EXPECT_TRUE(vektest::processUntil([&] { return QApplication::clipboard()->text() == words; }));
    contextMenuAt(h, point, "Search Selected Text");
    ASSERT_TRUE(urls.waitFor(1));
    ASSERT_EQ(urls.urls().size(), 1);
    const QUrl url = urls.urls().first();
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.host(), QString::fromLatin1(XBrowserWindow::searchHost));
    EXPECT_EQ(url.path(), "/search");
    // Split into items, the query must give one value equal to the selection. An encoding such as
    // a%26b%20%23c%2Bd%25 does so, while a bare "&" would cut the value off after "a". The last
    // check works on the encoded form and drops "q=" with mid(2).
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 1);
    EXPECT_EQ(query.queryItemValue("q", QUrl::FullyDecoded), words);
    // Nothing a server would read as a separator or a blank stays unescaped.
    EXPECT_FALSE(url.query(QUrl::FullyEncoded).mid(2).contains(QRegularExpression("[&#+ ]")));
}

// Counts the cursor changes of a widget.
struct CursorChanges : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
        // Counting the events reveals a cursor that is set again on repeated mouse moves, which
        // its shape alone would hide.
        if (e->type() == QEvent::CursorChange) ++count;
        return false;
    }
    int count = 0;
};

TEST(XBrowserWindow, AboutAreaCursorChangesOnceWhenCrossingItsEdge) {
    WindowEnv env;
    // The setting is static and holds beyond this window, so the last line of the test switches it
    // off again for the tests that follow.
    XBrowserWindow::setClickOnAboutArea(true);
    Help h;
    ASSERT_TRUE(h.window);
    QWidget* viewport = h.browser()->viewport();
    CursorChanges changes;
    viewport->installEventFilter(&changes);
    // Right of the text and below it, where the browser keeps its own cursor.
    const int x = viewport->width() - 20;
    ASSERT_GT(viewport->height(), 400);
    // Three moves inside the area set the hand once. The three further down, from y = 330, bring
    // one change back to the arrow, so the edge lies between 63 and 330 and the total is 2.
    for (int y : {10, 30, 63}) QTest::mouseMove(viewport, QPoint(x, y));
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(viewport->cursor().shape(), Qt::PointingHandCursor);
    for (int y : {330, 360, 390}) QTest::mouseMove(viewport, QPoint(x, y));
    EXPECT_EQ(changes.count, 2);
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);
    viewport->removeEventFilter(&changes);
    XBrowserWindow::setClickOnAboutArea(false);
}

TEST(XBrowserWindow, OkLayoutLeavesTheHistoryAloneAndFocusesOk) {
    WindowEnv env;
    Help h(XBrowserWindow::OK_BUTTON);
    ASSERT_TRUE(h.window);
    EXPECT_EQ(h.window->getBackward(), nullptr);
    vek::XButton* ok = h.window->findChild<vek::XButton*>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(h.stack(), QStringList{startPage});
    h.click("second page");
    // That nothing happens cannot be waited for as a condition, so a fixed pause gives the click
    // time to take effect.
    QTest::qWait(100);
    EXPECT_EQ(h.stack(), QStringList{startPage});  // no link listener
    h.window->activateWindow();
    EXPECT_TRUE(vektest::processUntil([ok] { return ok->hasFocus(); }, 3000));
    QPointer<XBrowserWindow> guard = h.window;
    QTest::mouseClick(ok, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(XBrowserWindow, SecondSetupAndBoundsFromTheNode) {
    WindowEnv env;
    // Stored bounds win over the centred default; damaged ones are replaced.
    vek::XNode* test = env.gui.kernel->getCreateNodeTest(QString());
    vek::XNode* node = test->createNode("HelpWindow", "");
    node->setString("bounds", "20,30,500,400");
    {
        Help h;
        ASSERT_TRUE(h.window);
        EXPECT_EQ(h.window->getNodeWin(), node);
        EXPECT_EQ(h.window->getBounds().size(), QSize(500, 400));
        h.window->setupGui(XBrowserWindow::BROWSER_ONLY);
        env.log.flush();
        EXPECT_EQ(env.log->count("XHelpWindow::setupGui, CALLED ALREADY"), 1);
    }
    // Not numbers, a negative width, and too few values. Each must lead to a window wider than 100
    // that ends within 800 pixels.
    for (const char* damaged : {"x,y,w,h", "0,0,-5,70", "1,2,3"}) {
        node->setString("bounds", damaged);
        Help h;
        ASSERT_TRUE(h.window);
        const QRect r = h.window->getBounds();
        EXPECT_GT(r.width(), 100) << damaged;
        EXPECT_LE(r.right(), 800) << damaged;  // fitted to the offscreen screen
    }
}

TEST(XBrowserWindow, Screenshot) {
    WindowEnv env;
    Help h;
    ASSERT_TRUE(h.window);
    const QImage image = vektest::grabScreen(h.window, "help_window");
    EXPECT_FALSE(vektest::isBlank(image));
    EXPECT_EQ(h.window->windowTitle(), "Start page");
    // Page on top, the button row below it with the close button at the right end.
    const QPoint close = h.window->getClose()->mapTo(h.window, QPoint());
    // The bottom pixel row of the browser is its top plus its height minus 1: with top 0 and
    // height 500 that is 499, and the button must start at 500 or lower.
    EXPECT_GT(close.y(), h.browser()->mapTo(h.window, QPoint()).y() + h.browser()->height() - 1);
    EXPECT_GT(close.x(), h.window->width() / 2);
    EXPECT_GT(vektest::colourCount(image), 3);
}

}  // namespace
