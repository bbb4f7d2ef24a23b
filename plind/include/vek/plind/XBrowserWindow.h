#pragma once
// The help window: HTML pages from the resources with history and button layouts. So far only
// what the windows call; until the window exists, showHelp writes one INFO line.
#include "vek/plind/XTestWindow.h"

namespace vek {

class VEK_PLIND_EXPORT XBrowserWindow : public XTestWindow {
public:
    enum BUTTONS_CONFIG {
        BROWSER_ONLY = 0,
        OK_BUTTON = 1,
        NAVIGATION_TOP = 2,
        NAVIGATION_CLOSE = 3
    };

    QString vekType() const override;

    // The help window on the page (a resource path) with the home page for its home button.
    static XBrowserWindow* showHelp(QWidget* parent, const QString& html, const QString& homeHTML,
                                    const QString& title, BUTTONS_CONFIG buttons, bool show);
    // Process-wide: a click on the about area opens the about box.
    static void setClickOnAboutArea(bool flag) { flagClickOnAboutArea = flag; }
    static bool isClickOnAboutArea() { return flagClickOnAboutArea; }

private:
    static bool flagClickOnAboutArea;
};

}  // namespace vek
