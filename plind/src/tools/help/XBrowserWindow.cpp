/*
 * Shows HTML pages from Qt resources in a window with optional back, forward and home buttons.
 * `showHelp` creates the window, lets `setupGui` build the browser and buttons, and then loads the
 * start page, an order that matters because the loading methods need the browser. A followed link
 * arrives through the browser's `listenerSurf` and is added to `history`. The buttons move within
 * that history and display the page it returns without adding a new entry.
 */
#include "vek/plind/XBrowserWindow.h"

#include "vek/ExitHandling.h"
#include "vek/FileTools.h"
#include "vek/Kernel.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XBrowser.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XMouseEvent.h"
#include "vek/plind/helper/XClipboard.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QPointer>
#include <QTextDocument>
#include <QUrl>

namespace vek {

namespace {

constexpr const char* kSource = "plind/src/tools/help/XBrowserWindow";

// The dark style has its own set of icons: "left.svg" becomes ":/res/icons/dark/left.svg" there
// and ":/res/icons/left.svg" otherwise.
QString iconPath(const QString& file) {
    return QStringLiteral(":/res/icons/") +
           (XTools::isVekStyleDark() ? QStringLiteral("dark/") : QString()) + file;
}

void openSearch(const QString& text) {
    const QUrl url = XBrowserWindow::searchUrl(text);
    if (XBrowserWindow::atomicFlagDebug)
        logDebugF("XHelpWindow::context_menu, strURL:'$'", url.toString());
    QDesktopServices::openUrl(url);
}

}  // namespace

XAtomic<bool> XBrowserWindow::atomicFlagDebug{false};
const char* const XBrowserWindow::searchHost = "www.google.com";
// Shared by all windows. While it is false, the mouse listener set in `setupGui` leaves the cursor
// alone.
bool XBrowserWindow::flagClickOnAboutArea = false;

XBrowserWindow::XBrowserWindow(QWidget* parent, Qt::WindowFlags flags)
    : XTestWindow(parent, flags) {
    // The window frees itself when closed, so a pointer returned by `showHelp` must not be used
    // after that.
    setDeleteOnClose(true);
    setCloseOnKeyEscape();
    // The configuration node is set up only when a GUI kernel with an application node exists; the
    // window opens without it too.
    auto* kernel = dynamic_cast<KernelGUI*>(Kernel::kernel());
    if (kernel != nullptr && kernel->getNodeApp() != nullptr) {
        nodeTest = kernel->getCreateNodeTest(QString());
        getCreateNodeConfigWin(nodeTest, QStringLiteral("HelpWindow"), QString());
    }
    set_icon(QStringLiteral(":/res/icons/help_button.svg"), QSize(64, 64));
}

XBrowserWindow::~XBrowserWindow() {
    if (atomicFlagDebug) logDebugF("XHelpWindow::~XHelpWindow");
}

QString XBrowserWindow::vekType() const { return QStringLiteral("XBrowserWindow"); }

XBrowserWindow* XBrowserWindow::showHelp(QWidget* parent, const QString& html,
                                         const QString& homeHTML, const QString& title,
                                         BUTTONS_CONFIG buttons, bool show) {
    // Only a path that does not start with ':' gives nullptr. A resource path that does not exist
    // still opens a window, which then shows the browser's not-found page and leaves the history
    // empty.
    if (!html.startsWith(QLatin1Char(':'))) {
        logErrorF(
            "XHelpWindow::showHelp, html - file mut be a Qt resource and start_global with ':', "
            "'$' does not exist as Qt Resource",
            html);
        return nullptr;
    }
    const bool exists = fileExists(html);
    if (!exists) logErrorF("XHelpWindow::showHelp, html '$' does not exist", html);
    if (XTools::isDebug()) logDebugF("XHelpWindow::showHelp, html '$' ", html);
    auto* window = new XBrowserWindow(parent, Qt::WindowFlags());
    window->setHomeHTML(homeHTML);
    // Creates `browser`, which both branches below use, so it cannot be moved after them.
    window->setupGui(buttons);
    if (exists)
        window->setStartHTML(html);
    else
        window->browser->showFileNotFound(html);
    if (!title.isEmpty()) window->setWindowTitle(title);
    XTools::centerOnScreen(window, QSize(960, 600));
    window->setVisible(show);
    return window;
}

void XBrowserWindow::setupGui(BUTTONS_CONFIG buttons) {
    // An existing content panel marks a window that is already built. Going on would create a
    // second browser and connect the listeners again.
    if (contentPanel() != nullptr) {
        logErrorF("XHelpWindow::setupGui, CALLED ALREADY");
        return;
    }
    XMainPanel* content = createContentPanel(true);
    content->setMargins(0, 0, 0, 0);
    content->setSpacing(0);
    // Widgets are added from top to bottom, so creating the bar before the browser puts it above.
    // `NAVIGATION_CLOSE` creates its bar after the browser and gets it below.
    if (buttons == NAVIGATION_TOP) panelButtons = content->createPanelHorizontal(false);

    browser = content->createBrowser(true);
    browser->setOpenExternalLinks(false);
    // Keeps Qt's text browser from following links by itself; clicks come back through
    // `listenerSurf` instead.
    browser->setOpenLinks(false);
    browser->setDocMargin(0);

    // This layout ends early: it has no navigation buttons and connects neither the history nor
    // the context menu of this window.
    if (buttons == OK_BUTTON) {
        XPanel* row = content->createPanelHorizontal(false);
        row->createSpacer();
        XButton* ok = row->createButton(QStringLiteral("OK"), QString());
        row->createSpacer();
        ok->listenerClicked += [this]() { close(); };
        browser->setReplaceVar(&XBrowser::standardVariableReplacement);
        // The focus call runs later, when the window may already be closed and its button
        // destroyed. The `QPointer` is null by then and the lambda does nothing.
        QPointer<XButton> guard(ok);
        XTools::run_in_gui_thread(
            [guard]() {
                if (guard) guard->setFocus(Qt::OtherFocusReason);
            },
            500);
        return;
    }

    if (buttons == NAVIGATION_CLOSE) panelButtons = content->createPanelHorizontal(false);
    if (panelButtons != nullptr) {
        const QSize size(16, 16);
        buttonBack = panelButtons->createButtonImageIcon(iconPath(QStringLiteral("left.svg")),
                                                         QStringLiteral("Go back one page"), size);
        buttonForward = panelButtons->createButtonImageIcon(
            iconPath(QStringLiteral("right.svg")), QStringLiteral("Go forward one page"), size);
        buttonHome = panelButtons->createButtonImageIcon(
            iconPath(QStringLiteral("home.svg")),
            QStringLiteral("Go Home Page and delete history*"), size);
        buttonBack->listenerClicked += [this]() { histBack(); };
        buttonForward->listenerClicked += [this]() { histForward(); };
        buttonHome->listenerClicked += [this]() { histHome(); };
        panelButtons->createSpacer();
        if (buttons == NAVIGATION_CLOSE) {
            buttonClose = panelButtons->createButtonImageIcon(iconPath(QStringLiteral("x.svg")),
                                                              QString(), size);
            buttonClose->listenerClicked += [this]() { close(); };
        }
    }

    // Connected even when there is no button bar, so the history and the title follow the links in
    // that case too.
    browser->listenerSurf += [this](const XBrowser::SurfItem& item) { linkFollowed(item.current); };
    browser->listenerContextMenu += [this](QContextMenuEvent* event) { context_menu(event); };
    browser->listenerMouseMove += [this](const XMouseEvent& event) {
        // With a mouse button held down, as when selecting text, the cursor keeps its shape.
        if (!flagClickOnAboutArea || event.isAnyButton()) return;
        // The area is the top 64 pixels of the visible part: y = 63 is inside, y = 64 is not. The
        // position is not corrected for scrolling here.
        const bool inside = event.pos().y() < 64;
        // `flagInAboutArea` remembers the last state, so the cursor is set only on crossing the
        // border and not on every move.
        if (inside == flagInAboutArea) return;
        flagInAboutArea = inside;
        browser->viewport()->setCursor(inside ? Qt::PointingHandCursor : Qt::ArrowCursor);
    };
    browser->setReplaceVar(&XBrowser::standardVariableReplacement);
}

// Records a link the user followed. The page is not loaded here; only its title is read back from
// the browser.
void XBrowserWindow::linkFollowed(const QString& page) {
    if (atomicFlagDebug) logDebugF("XHelpWindow::setupGui, add link!");
    history.addSurfLink(page);
    if (atomicFlagDebug) history.show(8);
    checkHistButtons();
    setWindowTitle(browser->currentHtmlTitle());
}

void XBrowserWindow::setStartHTML(const QString& html) {
    if (browser == nullptr) {
        logErrorF("XHelpWindow::setStartHTML, browser == nullptr");
        return;
    }
    logInfoF("XHelpWindow::setStartHTML, strResHTML: '$'", html);
    // Loading comes before the title is read, since the title belongs to the page the browser
    // currently holds.
    browser->setResourceHTML(html, true);
    setWindowTitle(browser->currentHtmlTitle());
    history.addSurfLink(html);
    if (atomicFlagDebug) history.show(0);
    checkHistButtons();
}

// Shows a page without recording it, unlike `setStartHTML`, so the back and forward buttons keep
// referring to the earlier entries.
void XBrowserWindow::setResourceHTML(const QString& html) {
    if (browser == nullptr) {
        logErrorF("XHelpWindow::setResourceHTML, browser == nullptr");
        return;
    }
    logDebugF("XHelpWindow::setResourceHTML, strResHTML: '$'", html);
    showPage(html);
}

// Common last step for moves within the history. It must not call `addSurfLink`, which would set
// the position to the end of the list and undo the move.
void XBrowserWindow::showPage(const QString& page) {
    browser->setResourceHTML(page, true);
    setWindowTitle(browser->currentHtmlTitle());
}

void XBrowserWindow::setBase(const QString& /*path*/) {
    if (browser == nullptr) logErrorF("XHelpWindow::setBase, browser == nullptr");
}

void XBrowserWindow::histBack() {
    if (browser == nullptr) nullPointerHandling(kSource, 188, QStringLiteral("browser == NULL"));
    if (atomicFlagDebug) logDebugF("XHelpWindow::histBack");
    const QString page = history.moveBack();
    if (atomicFlagDebug) history.show(8);
    // An empty string means there is no earlier entry, so the current page stays.
    if (!page.isEmpty()) showPage(page);
    checkHistButtons();
}

void XBrowserWindow::histForward() {
    if (browser == nullptr) nullPointerHandling(kSource, 213, QStringLiteral("browser == NULL"));
    if (atomicFlagDebug) logDebugF("XHelpWindow::histForward");
    const QString page = history.moveForward();
    if (atomicFlagDebug) history.show(8);
    // Empty at the newest entry, where the page stays as it is.
    if (!page.isEmpty()) showPage(page);
    checkHistButtons();
}

void XBrowserWindow::histHome() {
    if (browser == nullptr) nullPointerHandling(kSource, 237, QStringLiteral("browser == NULL"));
    // Gives `homeHTML` if it is set, otherwise the oldest page in the history, and shrinks the
    // history to that one entry.
    const QString page = history.moveHome(homeHTML);
    if (!fileExists(page)) {
        browser->showFileNotFound(page);
        return;
    }
    if (atomicFlagDebug) history.show(8);
    showPage(page);
    checkHistButtons();
}

void XBrowserWindow::checkHistButtons() {
    if (browser == nullptr) nullPointerHandling(kSource, 517, QStringLiteral("browser == NULL"));
    const int index = history.getIndexHist();
    // With three pages and index 2, back is enabled and forward is not, since 2 + 1 equals the
    // size. At index 0 it is the other way round. The null checks cover windows built without a
    // button bar.
    if (buttonBack != nullptr) buttonBack->setEnabled(index > 0);
    if (buttonForward != nullptr) buttonForward->setEnabled(index + 1 != history.getStack().size());
}

QString XBrowserWindow::currentHtmlTitle() {
    return browser != nullptr ? browser->currentHtmlTitle() : QString();
}

QUrl XBrowserWindow::searchUrl(const QString& text) {
    // The text is percent-encoded as one value: "&", "#", "+" and "%" stay part of it.
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QString::fromLatin1(searchHost));
    url.setPath(QStringLiteral("/search"));
    // `toPercentEncoding` turns "C++ & Qt" into "C%2B%2B%20%26%20Qt". Strict mode takes this as
    // finished encoding and does not try to repair it. Unencoded, the "&" would end the value and
    // start another one.
    url.setQuery(QStringLiteral("q=") + QString::fromLatin1(QUrl::toPercentEncoding(text)),
                 QUrl::StrictMode);
    return url;
}

void XBrowserWindow::context_menu(const QContextMenuEvent* event) {
    if (browser == nullptr) nullPointerHandling(kSource, 432, QStringLiteral("browser == NULL"));
    QTextDocument* doc = browser->document();
    if (doc == nullptr) nullPointerHandling(kSource, 435, QStringLiteral("doc == NULL"));
    if (atomicFlagDebug) {
        logDebugF("XHelpWindow::context_menu");
        logDebugF("XHelpWindow::context_menu, title: '$'",
                  doc->metaInformation(QTextDocument::DocumentTitle));
    }
    // Read once before the menu opens. The lambdas keep their own copy, so a later change of the
    // selection does not affect them.
    const QString selected = browser->textCursor().selectedText();
    XMenu menu(this);
    XAction* copy = menu.createAction(QStringLiteral("Copy Selected Text"), false, false,
                                      !selected.isEmpty(), 200);
    *copy += [selected]() { XClipboard::setText(selected); };
    XAction* search = menu.createAction(QStringLiteral("Search Selected Text"), false, false,
                                        !selected.isEmpty(), 200);
    *search += [selected]() { openSearch(selected); };

    // The hit test needs the position relative to the widget, while the menu at the end is placed
    // by the screen position.
    const QUrl url = browser->get_url_roll_over(event->pos());
    const QString scheme = url.scheme();
    // Other links, such as those to resource pages or relative paths, get no URL entries, so
    // nothing but web addresses is handed to the desktop from here.
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
        XAction* open = menu.createAction(QStringLiteral("Open URL"), false, false, true, 200);
        *open += [url]() {
            if (atomicFlagDebug)
                logDebugF("XHelpWindow::context_menu, open url:'$'", url.toString());
            QDesktopServices::openUrl(url);
        };
        XAction* copyUrl = menu.createAction(QStringLiteral("Copy URL"), false, false, true, 200);
        *copyUrl += [url]() {
            if (atomicFlagDebug)
                logDebugF("XHelpWindow::context_menu, copy url:'$'", url.toString());
            XClipboard::setText(url.toString());
        };
    }
    // `menu` is a local object, so it has to be shown with the blocking `exec`; it would be
    // destroyed on return otherwise.
    menu.exec(event->globalPos());
}

}  // namespace vek
