#pragma once
// A private desktop for one test case: a virtual X server on a display it picks itself, a
// window manager, HOME and XDG folders of its own, and the built program started there as a
// user starts it. Input goes through the X server (xdotool), pictures come from it (import).
// Everything started is ended when the objects go, also when a check failed.
#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace desktoptest {

// A child process that ends with the test process, also when that one is killed.
class ChildProcess : public QProcess {
protected:
    void setupChildProcess() override;
};

class Desktop {
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Empty when the server and the window manager run, else what went wrong.
    const QString& failure() const { return error; }
    QString root() const { return dir.path(); }
    // The environment of programs on this desktop (DISPLAY, HOME, XDG folders).
    QProcessEnvironment environment() const { return env; }
    // The folder of the program's configuration (XDG_DATA_HOME/vekron/trovex).
    QString configDir() const;

    // Runs an X tool to its end; its standard output, trimmed. ok tells whether it ended with 0.
    QString tool(const QString& program, const QStringList& args, bool* ok = nullptr,
                 int timeoutMs = 60000) const;
    // xdotool with the arguments; true when it ended with 0.
    bool xdo(const QStringList& args) const;
    // Keys as xdotool names them ("ctrl+1", "Return", "KP_Enter"), to the focused window.
    bool keys(const QStringList& names) const;
    bool type(const QString& text) const;
    // A click with the button at a point of the screen.
    bool click(const QPoint& at, int button = 1) const;

    // The screen as it is now.
    QImage grab() const;
    // The screen, also written to screens/desktop_<name>.png.
    QImage shot(const QString& name) const;
    // Grabs until the picture passes the check (the screen is drawn a little after the event
    // that asked for it); the last picture is written under the name. False at the deadline.
    bool waitForScreen(const QString& name, const std::function<bool(const QImage&)>& check,
                       int timeoutMs = 30000) const;

    // Geometry of a window on the screen (without the frame).
    QRect geometry(const QString& windowId) const;

private:
    QTemporaryDir dir;
    QProcessEnvironment env;
    QString error;
    std::unique_ptr<ChildProcess> server;
    std::unique_ptr<ChildProcess> manager;
};

// The program on a desktop, its log collected.
class Program {
public:
    // extra: variables added to the desktop's environment (test switches of the program).
    Program(Desktop& desktop, const QStringList& args = {},
            const QProcessEnvironment& extra = QProcessEnvironment());
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The log so far.
    QString log();
    // Where the log ends now: waits after it see only what comes later.
    int mark();
    // Waits until the log holds the text after the mark; false when the program ended or the
    // deadline passed.
    bool waitFor(const QString& text, int from = 0, int timeoutMs = 60000);
    // Waits until a visible window of the program has a title matching the expression; its id.
    QString waitForWindow(const QString& titleRegExp, int timeoutMs = 60000);
    // Activates the window and waits until it has the focus.
    bool activate(const QString& windowId);
    // Waits for the end; the exit code, -1 when it did not end, -2 when it crashed.
    int waitForEnd(int timeoutMs = 60000);
    qint64 pid() const { return process.processId(); }

private:
    Desktop& desktop;
    ChildProcess process;
    QByteArray collected;
};

// Pixels of a colour (within the tolerance per channel) inside the rectangle.
int countColour(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 10);

}  // namespace desktoptest
