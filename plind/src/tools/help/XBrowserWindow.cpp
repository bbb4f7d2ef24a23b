#include "vek/plind/XBrowserWindow.h"

#include "vek/inline/Logger_inline.h"

namespace vek {

bool XBrowserWindow::flagClickOnAboutArea = false;

QString XBrowserWindow::vekType() const { return QStringLiteral("XBrowserWindow"); }

XBrowserWindow* XBrowserWindow::showHelp(QWidget* /*parent*/, const QString& html,
                                         const QString& /*homeHTML*/, const QString& /*title*/,
                                         BUTTONS_CONFIG /*buttons*/, bool /*show*/) {
    logInfoF("XBrowserWindow::showHelp, the help window is not available yet ('$')", html);
    return nullptr;
}

}  // namespace vek
