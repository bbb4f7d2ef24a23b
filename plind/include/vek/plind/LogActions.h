#pragma once
// The log actions every framework window carries: console output on or off, the log window
// shown or hidden, paused or resumed, and its messages cleared.
#include "vek/plind/XAction.h"

namespace vek {

// Ctrl+K: the logger's console appender on or off.
class VEK_PLIND_EXPORT ActionAppenderConsole : public XAction {
public:
    explicit ActionAppenderConsole(QWidget* parent);

protected:
    void doAction() override;
};

// Ctrl+L: the log window shown or hidden.
class VEK_PLIND_EXPORT ActionLog : public XAction {
public:
    explicit ActionLog(QWidget* parent);

protected:
    void doAction() override;
};

// No key: the log window's messages cleared.
class VEK_PLIND_EXPORT ActionLogClearMessages : public XAction {
public:
    explicit ActionLogClearMessages(QWidget* parent);

protected:
    void doAction() override;
};

// Ctrl+Space: the log window paused or resumed.
class VEK_PLIND_EXPORT ActionPauseLogGuiAppender : public XAction {
public:
    explicit ActionPauseLogGuiAppender(QWidget* parent);

protected:
    void doAction() override;
};

}  // namespace vek
