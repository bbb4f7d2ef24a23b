/*
 * Ties user actions to the logger and its window: the constructors set an object name and, where
 * there is one, a shortcut, while doAction() reads the current state and switches it to the
 * opposite, except for clearing, which simply runs.
 */
#include "vek/plind/LogActions.h"

#include "vek/Logger.h"
#include "vek/plind/XLogWindow.h"

namespace vek {

ActionAppenderConsole::ActionAppenderConsole(QWidget* parent) : XAction(parent) {
    setObjectName(QStringLiteral("vek.tools.log.console"));
    setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
}

void ActionAppenderConsole::doAction() {
    Logger* logger = Logger::getLogger();
    logger->enableConsoleAppender(!logger->IsConsoleAppenderEnabled());
}

ActionLog::ActionLog(QWidget* parent) : XAction(parent) {
    setObjectName(QStringLiteral("vek.tools.log.window.toggle"));
    setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
}

void ActionLog::doAction() {
    if (!Logger::getLogger()->hasAppenderGUI()) {
        Logger::printToCout("AppenderGui is not enabled!");
        return;
    }
    XLogWindow::showLog(!XLogWindow::isLogShown(), true);
}

ActionLogClearMessages::ActionLogClearMessages(QWidget* parent) : XAction(parent) {
    setObjectName(QStringLiteral("vek.tools.log.clear"));
}

void ActionLogClearMessages::doAction() { XLogWindow::clearMessages(); }

ActionPauseLogGuiAppender::ActionPauseLogGuiAppender(QWidget* parent) : XAction(parent) {
    setObjectName(QStringLiteral("vek.tools.log.window.pause"));
    setShortcut(QKeySequence(QStringLiteral("Ctrl+Space")));
}

// Without a GUI appender isPause() reports false and setPause() returns at once, so the key does
// nothing.
void ActionPauseLogGuiAppender::doAction() { XLogWindow::setPause(!XLogWindow::isPause()); }

}  // namespace vek
