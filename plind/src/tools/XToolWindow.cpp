/*
 * Extends `XMainWindow` with its own type name and tells listeners when its final close begins.
 */
#include "vek/plind/XToolWindow.h"

namespace vek {

XToolWindow::XToolWindow(QWidget* parent, Qt::WindowFlags flags) : XMainWindow(parent, flags) {}

QString XToolWindow::vekType() const { return QStringLiteral("XToolWindow"); }

void XToolWindow::cleanupBeforeFinalClose() { listenerClosed.fire(); }

}  // namespace vek
