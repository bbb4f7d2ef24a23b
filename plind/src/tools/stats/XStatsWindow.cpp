#include "vek/plind/XStatsWindow.h"

#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"

namespace vek {

XStatsWindow* XStatsWindow::statsWindow = nullptr;

XStatsWindow::XStatsWindow(QWidget* parent) : XMainWindow(parent) { statsWindow = this; }

XStatsWindow::~XStatsWindow() {
    if (statsWindow == this) statsWindow = nullptr;
}

QString XStatsWindow::vekType() const { return QStringLiteral("XStatsWindow"); }

void XStatsWindow::toggle_show_stats() {
    logInfoF("XStatsWindow::toggle_show_stats, the statistics window is not available");
}

void XStatsWindow::hideWin() {
    if (statsWindow != nullptr) statsWindow->close();
}

void XStatsWindow::setNodeVisibleFalse() {
    // Without an application node there is no configuration to mark.
    if (KernelGUI::kernelGui().getNodeApp() == nullptr) return;
    XNode* tools = KernelGUI::kernelGui().getNodeXTools(QString());
    if (tools == nullptr) return;
    XNode* stats = tools->query(QStringLiteral("XStatsWindow"));
    if (stats != nullptr) stats->setBool(QStringLiteral("visible"), false);
}

}  // namespace vek
