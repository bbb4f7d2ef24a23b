#include "vek/plind/XLogWindow.h"

#include "vek/ExitHandling.h"
#include "vek/Logger.h"
#include "vek/XNode.h"

namespace vek {

XLogWindow* XLogWindow::logWindow = nullptr;
QString XLogWindow::title;

XLogWindow::XLogWindow(QWidget* parent) : QWidget(parent) { logWindow = this; }

XLogWindow::~XLogWindow() {
    if (logWindow == this) logWindow = nullptr;
}

XLogWindow* XLogWindow::get_LogWindow() { return logWindow; }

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

}  // namespace vek
