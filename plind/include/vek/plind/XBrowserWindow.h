#pragma once
// The help window: HTML pages from the resources in a browser, with a back/forward/home
// history, a context menu that copies or web-searches the selection and opens or copies
// links, and one of four button layouts. It counts as an ordinary window.
#include "vek/XAtomic.h"
#include "vek/plind/XSurfHistory.h"
#include "vek/plind/XTestWindow.h"

class QContextMenuEvent;
class QUrl;

namespace vek {

class XBrowser;
class XButton;
class XPanel;

class VEK_PLIND_EXPORT XBrowserWindow : public XTestWindow {
public:
    enum BUTTONS_CONFIG {
        BROWSER_ONLY = 0,
        OK_BUTTON = 1,
        NAVIGATION_TOP = 2,
        NAVIGATION_CLOSE = 3
    };

    static XAtomic<bool> atomicFlagDebug;
    // The host of the web search of selected text (path "/search", query key "q").
    static const char* const searchHost;

    XBrowserWindow(QWidget* parent, Qt::WindowFlags flags);
    ~XBrowserWindow() override;

    QString vekType() const override;

    // A new help window on the page, which must be a resource path (else null); a missing
    // page shows the not-found page. A title replaces the page's own; deleted when closed.
    static XBrowserWindow* showHelp(QWidget* parent, const QString& html, const QString& homeHTML,
                                    const QString& title, BUTTONS_CONFIG buttons, bool show);
    // Process-wide: the pointing hand over the top of the page (the about area).
    static void setClickOnAboutArea(bool flag) { flagClickOnAboutArea = flag; }
    static bool isClickOnAboutArea() { return flagClickOnAboutArea; }

    // Builds the browser and buttons; once per window.
    void setupGui(BUTTONS_CONFIG buttons);
    // Shows the page and enters it in the history.
    void setStartHTML(const QString& html);
    // Shows the page without touching the history.
    void setResourceHTML(const QString& html);
    void setHomeHTML(const QString& html) { homeHTML = html; }
    void setBase(const QString& path);

    void histBack();
    void histForward();
    void histHome();
    void checkHistButtons();
    void context_menu(const QContextMenuEvent* event);
    QString currentHtmlTitle();

    XButton* getBackward() const { return buttonBack; }
    XButton* getForward() const { return buttonForward; }
    XButton* getHome() const { return buttonHome; }
    XButton* getClose() const { return buttonClose; }
    XBrowser* getBrowser() const { return browser; }
    const XSurfHistory& getHistory() const { return history; }

    // The query address a web search of the text opens.
    static QUrl searchUrl(const QString& text);

private:
    void linkFollowed(const QString& page);
    void showPage(const QString& page);

    XBrowser* browser = nullptr;
    XPanel* panelButtons = nullptr;
    XButton* buttonBack = nullptr;
    XButton* buttonForward = nullptr;
    XButton* buttonHome = nullptr;
    XButton* buttonClose = nullptr;
    XSurfHistory history;
    QString homeHTML;
    bool flagInAboutArea = false;

    static bool flagClickOnAboutArea;
};

}  // namespace vek
