#pragma once
// The hot-key actions every framework window carries: log marks, statistics, panel debug
// frames, quitting, closing, full screen, about, environment, help, control and the GUI debug
// switch, and Esc to close on request. Each has a fixed object name under which the node
// "ActionsGlobal" remaps its key. The log-window actions are in LogActions.h.
#include "vek/plind/XAction.h"

#include <QKeySequence>

namespace vek {

// Ctrl+D: a numbered "debug line" mark in the log (CMD).
class VEK_PLIND_EXPORT ActionLineDebug : public XAction {
public:
    explicit ActionLineDebug(QWidget* parent);
    // Process-wide; the first mark shows 1.
    static int counter;

protected:
    void doAction() override;
};

// Ctrl+I: a numbered "info line" mark in the log (INFO).
class VEK_PLIND_EXPORT ActionLineInfo : public XAction {
public:
    explicit ActionLineInfo(QWidget* parent);
    static int counter;

protected:
    void doAction() override;
};

// Ctrl+P: the time-statistics window.
class VEK_PLIND_EXPORT ActionShowStats : public XAction {
public:
    explicit ActionShowStats(QWidget* parent);

protected:
    void doAction() override;
};

// Ctrl+Alt+P: panel debug frames on or off in every window.
class VEK_PLIND_EXPORT ActionShowPanelDebugLines : public XAction {
public:
    explicit ActionShowPanelDebugLines(QWidget* parent);

protected:
    void doAction() override;
};

// No name and no key: closes every visible framework main window.
class VEK_PLIND_EXPORT ActionQuitApplication : public XAction {
public:
    explicit ActionQuitApplication(QWidget* parent);

protected:
    void doAction() override;
};

// Ctrl+W: closes the parent widget.
class VEK_PLIND_EXPORT ActionWindowClose : public XAction {
public:
    explicit ActionWindowClose(QWidget* parent);

protected:
    void doAction() override;
};

// Ctrl+Alt+Q: a three-second countdown on standard output, then the process aborts without
// saving anything.
class VEK_PLIND_EXPORT ActionHardQuitApplication : public XAction {
public:
    explicit ActionHardQuitApplication(QWidget* parent);

protected:
    void doAction() override;
};

// Full screen on or off for the window of the widget.
class VEK_PLIND_EXPORT ActionFullScreen : public XAction {
public:
    ActionFullScreen(QWidget* widget, const QKeySequence& keys);

protected:
    void doAction() override;

private:
    QWidget* widgetFullScreen;
};

// Alt+A: the owner window's about box.
class VEK_PLIND_EXPORT ActionAbout : public XAction {
public:
    explicit ActionAbout(QWidget* parent);

protected:
    void doAction() override;
};

// Ctrl+Alt+E: the environment dialog over the owner window.
class VEK_PLIND_EXPORT ActionVekEnv : public XAction {
public:
    explicit ActionVekEnv(QWidget* parent);

protected:
    void doAction() override;
};

// F1: the owner window's help page.
class VEK_PLIND_EXPORT ActionHelp : public XAction {
public:
    explicit ActionHelp(QWidget* parent);

protected:
    void doAction() override;
};

// Ctrl+F1: the framework control dialog over the owner window.
class VEK_PLIND_EXPORT ActionMenuVekControl : public XAction {
public:
    explicit ActionMenuVekControl(QWidget* parent);

protected:
    void doAction() override;
};

// Ctrl+Shift+D: the GUI debug switch.
class VEK_PLIND_EXPORT ActionWindowDebug : public XAction {
public:
    explicit ActionWindowDebug(QWidget* parent);

protected:
    void doAction() override;
};

// Esc: closes the parent widget.
class VEK_PLIND_EXPORT ActionEscapeClose : public XAction {
public:
    explicit ActionEscapeClose(QWidget* parent);

protected:
    void doAction() override;
};

}  // namespace vek
