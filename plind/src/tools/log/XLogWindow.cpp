#include "vek/plind/XLogWindow.h"

#include "vek/ExitHandling.h"
#include "vek/Logger.h"
#include "vek/QtConversions.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/Config_XLogWindow.h"
#include "vek/plind/KernelGUI.h"

namespace vek {

XLogWindow* XLogWindow::logWindow = nullptr;
QString XLogWindow::title;
QRect XLogWindow::rememberedBounds;

XLogWindow::XLogWindow(QWidget* parent) : XMainWindow(parent) { logWindow = this; }

XLogWindow::~XLogWindow() {
    if (logWindow == this) logWindow = nullptr;
}

QString XLogWindow::vekType() const { return QStringLiteral("XLogWindow"); }

XLogWindow* XLogWindow::get_LogWindow() { return logWindow; }

bool XLogWindow::isLogShown() { return logWindow != nullptr && logWindow->isVisible(); }

void XLogWindow::setLogWinTitle(const QString& text) {
    title = text;
    if (logWindow != nullptr && Logger::getLogger()->hasAppenderGUI())
        logWindow->setWindowTitle(text);
}

QString XLogWindow::logWinTitle() { return title; }

XLogWindow* XLogWindow::fromNode(XNode* nodeAppender) {
    if (nodeAppender == nullptr)
        nullPointerHandling("plind/src/tools/log/XLogWindow", 666,
                            QStringLiteral("nAppender == NULL"));
    XNode* nodeWindow = nodeAppender->getCreateNode(QStringLiteral("LogWindow"), QString());
    const bool visible = nodeWindow->getBool(QStringLiteral("visible"), false);
    nodeAppender->setBool(QStringLiteral("enabled"), visible);
    if (!Logger::getLogger()->hasAppenderGUI()) {
        Logger::printToCout("XLogWindow::from_node, ERROR - NO GUI Appender");
        return nullptr;
    }
    return logWindow;
}

XLogWindow* XLogWindow::showLog(bool show, bool saveState) {
    if (!Logger::getLogger()->hasAppenderGUI()) {
        Logger::printToCout("XLogWindow::showLog - no appender GUI");
        Logger::printToCout(" XLogWindow::showLog - no appender GUI");
        Logger::printToCout("  XLogWindow::showLog - no appender GUI");
        return nullptr;
    }
    if (logWindow == nullptr) {
        logInfoF("XLogWindow::showLog, the log window is not available yet");
        return nullptr;
    }
    if (!show) {
        rememberedBounds = logWindow->getBounds();
    } else if (rememberedBounds.width() > 100) {
        logWindow->setGeometry(rememberedBounds);
    }
    logWindow->setVisible(show);
    if (saveState) logInfoF("XLogWindow::showLog, saving the window state is not available yet");
    return logWindow;
}

void XLogWindow::saveStateToXML(bool visible) {
    if (!Logger::getLogger()->hasAppenderGUI()) return;
    XNode* tools = KernelGUI::kernelGui().getCreateNodeXTools(QString());
    XNode* appender = tools->getCreateNode(QStringLiteral("AppenderGUI"), QString());
    appender->setBool(QStringLiteral("enabled"), visible);
    XNode* window = appender->getCreateNode(QStringLiteral("LogWindow"), QString());
    window->setBool(QStringLiteral("visible"), visible);
    Config_XLogWindow().toXNode(window);
    window->setString(QStringLiteral("bounds"), qt::toString(rememberedBounds));
}

}  // namespace vek
