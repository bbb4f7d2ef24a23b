/*
 * Brings up a throwaway X desktop and drives a program on it. The Desktop constructor builds one
 * environment step by step, starts Xvfb with it, adds the display number the server reports, and
 * then starts openbox; the tools and Program get copies of the finished environment. Input, window
 * queries and screen pictures each run as a short-lived child process, while Program keeps one
 * long-lived child and collects its output. Callers must check failure() before using a Desktop,
 * and a Program must go before its Desktop because it holds a reference to it.
 */
#include "Desktop.h"

#include "ChildProcess.h"
#include "Screens.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace desktoptest {

namespace {

// Waits until the file exists (a child writes it when it is ready) or the child ended.
bool waitForFile(const QString& path, const QProcess& child, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // The file is looked for before the deadline is, so one that appears during the last sleep
    // still counts.
    while (!QFileInfo(path).exists()) {
        if (timer.elapsed() > timeoutMs || child.state() == QProcess::NotRunning) return false;
        QThread::msleep(20);
    }
    return true;
}

}  // namespace

// Qt calls this in the child between fork and exec, and the setting survives the exec of an
// ordinary program. Linux ties the signal to the thread that started the child, so a Desktop
// should be created on a thread that outlives it. Children of the child do not inherit the
// setting.
void ChildProcess::setupChildProcess() {
    // A test process killed by its deadline leaves no server behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// Stops at the first step that fails and leaves the reason in error; server and manager may then
// still be null.
Desktop::Desktop() : dir(QDir::tempPath() + QStringLiteral("/trovex-desktop-XXXXXX")) {
    if (!dir.isValid()) {
        error = QStringLiteral("no temporary folder");
        return;
    }
    const QString home = dir.path() + QStringLiteral("/home");
    for (const char* sub : {".config", ".local/share", ".cache", "runtime"})
        QDir().mkpath(home + QLatin1Char('/') + QLatin1String(sub));
    // The XDG rules demand that the runtime folder is accessible to its owner alone (0700).
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // Starts from the caller's environment, so that PATH still finds the X tools, and then removes
    // what would lead to the caller's own display or switch test behaviour.
    env = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY", "XAUTHORITY", "VEKTESTING",
          "CONSOLEONLY", "VEKTEST_KEEP_HOME", "VEK_TEST_CHILD", "TROVEX_TEST_HOLD_SEARCH"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("TMPDIR"), dir.path());

    // The server picks a free display and names it on its standard output.
    server = std::make_unique<ChildProcess>();
    server->setProcessEnvironment(env);
    // Standard output must carry the display number alone; standard error stays apart for the
    // failure message.
    server->setProcessChannelMode(QProcess::SeparateChannels);
    server->start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp")});
    QByteArray number;
    QElapsedTimer timer;
    timer.start();
    // The number may arrive in pieces, and only the newline shows that it is complete: a "1" could
    // be the start of "12".
    while (!number.contains('\n') && timer.elapsed() < 30000 &&
           server->state() != QProcess::NotRunning) {
        server->waitForReadyRead(100);
        number += server->readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        error = QStringLiteral("Xvfb did not start: ") +
                QString::fromUtf8(server->readAllStandardError());
        return;
    }
    // The number 99 becomes ":99". This has to happen before the manager starts, as
    // setProcessEnvironment takes a copy of env as it is at that moment.
    env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(number.trimmed()));

    // The window manager runs its start command once it manages the screen.
    const QString managed = dir.path() + QStringLiteral("/wm-up");
    manager = std::make_unique<ChildProcess>();
    manager->setProcessEnvironment(env);
    manager->setProcessChannelMode(QProcess::MergedChannels);
    manager->start(QStringLiteral("openbox"),
                   {QStringLiteral("--startup"), QStringLiteral("touch ") + managed});
    if (!waitForFile(managed, *manager, 30000)) {
        error = QStringLiteral("openbox did not start: ") + QString::fromUtf8(manager->readAll());
        return;
    }
}

// The manager goes first, while its server still runs. Either pointer is null when the constructor
// gave up early. The temporary folder is removed afterwards, with the members.
Desktop::~Desktop() {
    if (manager) vektest::endProcess(*manager);
    if (server) vektest::endProcess(*server);
}

QString Desktop::configDir() const {
    return env.value(QStringLiteral("XDG_DATA_HOME")) + QStringLiteral("/vekron/trovex");
}

// Uses a process of its own per call, so no state is left between calls. At the deadline the tool
// is ended and the output so far is returned, so callers that must tell this from success need ok.
// Standard error is not returned.
QString Desktop::tool(const QString& program, const QStringList& args, bool* ok,
                      int timeoutMs) const {
    ChildProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    const bool ended = p.waitForFinished(timeoutMs);
    if (!ended) vektest::endProcess(p);
    // exitCode() means something only after a normal exit, so that is tested first.
    if (ok != nullptr) *ok = ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

bool Desktop::xdo(const QStringList& args) const {
    bool ok = false;
    tool(QStringLiteral("xdotool"), args, &ok);
    return ok;
}

// The names become separate arguments: {"ctrl+1", "Return"} runs "xdotool key --delay 40 ctrl+1
// Return".
bool Desktop::keys(const QStringList& names) const {
    return xdo(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} +
               names);
}

bool Desktop::type(const QString& text) const {
    return xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

// Move and click are one xdotool call, and --sync holds the click back until the pointer has
// moved.
bool Desktop::click(const QPoint& at, int button) const {
    return xdo({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                QString::number(at.y()), QStringLiteral("click"), QString::number(button)});
}

// "png:-" sends the picture to standard output. The result is a null image on a timeout or when
// the data is no PNG, so callers have to test isNull().
QImage Desktop::grab() const {
    ChildProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("import"),
            {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    if (!p.waitForFinished(60000)) {
        vektest::endProcess(p);
        return QImage();
    }
    return QImage::fromData(p.readAllStandardOutput(), "PNG");
}

QImage Desktop::shot(const QString& name) const {
    const QImage image = grab();
    image.save(vektest::screensDir() + QStringLiteral("/desktop_") + name + QStringLiteral(".png"),
               "PNG");
    return image;
}

// Grabs at least once, even with a timeout of 0. check is not called with a null image. The
// deadline is looked at between grabs, so a slow grab can extend the wait.
bool Desktop::waitForScreen(const QString& name, const std::function<bool(const QImage&)>& check,
                            int timeoutMs) const {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const QImage image = grab();
        const bool passed = !image.isNull() && check(image);
        if (passed || timer.elapsed() > timeoutMs) {
            image.save(
                vektest::screensDir() + QStringLiteral("/desktop_") + name + QStringLiteral(".png"),
                "PNG");
            return passed;
        }
        QThread::msleep(50);
    }
}

QRect Desktop::geometry(const QString& windowId) const {
    // xwininfo names the inner window's place on the screen ("Absolute upper-left X: …");
    // xdotool's geometry is off by the frame under a reparenting window manager.
    const QString out = tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId});
    // Reads the first number after "key:", so "Width: 640" gives 640; positions may be negative. A
    // missing key gives 0, so a window that xwininfo cannot find ends as an empty rectangle at
    // 0,0.
    const auto value = [&out](const char* key) {
        const QRegularExpression re(QLatin1String(key) + QStringLiteral(":\\s*(-?\\d+)"));
        const QRegularExpressionMatch m = re.match(out);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                 value("Height"));
}

// ---- the program -----------------------------------------------------------------------------

Program::Program(Desktop& d, const QStringList& args, const QProcessEnvironment& extra)
    : desktop(d) {
    QProcessEnvironment e = desktop.environment();
    // extra replaces variables of the same name from the desktop, and the two inserted after it
    // replace those in extra.
    e.insert(extra);
    e.insert(QStringLiteral("vekShowState"), QStringLiteral("2"));
    // As in every test of the project: the toolkit's platform plugin keeps a few objects to
    // the end of the process.
    e.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("halt_on_error=1:detect_leaks=0"));
    process.setProcessEnvironment(e);
    // Merged, so that waitFor() finds a text on either output stream.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(desktop.root());
    process.start(QStringLiteral(TROVEX_PROGRAM), args);
}

Program::~Program() { vektest::endProcess(process); }

// Keeps the raw bytes and decodes them all anew, so a UTF-8 character split between two reads
// still comes out whole.
QString Program::log() {
    collected += process.readAll();
    return QString::fromUtf8(collected);
}

// Counts QString characters, not bytes, which is the unit waitFor() needs for from.
int Program::mark() { return log().size(); }

bool Program::waitFor(const QString& text, int from, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (log().indexOf(text, from) < 0) {
        // One more look at the log, as the text may have arrived between the last search and the
        // end or the deadline.
        if (timer.elapsed() > timeoutMs || process.state() == QProcess::NotRunning)
            return log().indexOf(text, from) >= 0;
        process.waitForReadyRead(100);
    }
    return true;
}

QString Program::waitForWindow(const QString& titleRegExp, int timeoutMs) {
    // xdotool's search walks the window tree and gives up on a window that vanishes under it
    // (BadWindow, e.g. a start-up window closing): a failed walk is no answer, so search again.
    QElapsedTimer clock;
    clock.start();
    while (true) {
        bool ok = false;
        const QString ids =
            desktop.tool(QStringLiteral("xdotool"),
                         {QStringLiteral("search"), QStringLiteral("--all"),
                          QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                          QString::number(pid()), QStringLiteral("--name"), titleRegExp},
                         &ok, timeoutMs);
        // With --all a window must match both pid and name. Of several ids the last line is taken:
        // "123\n456" gives "456".
        if (ok && !ids.trimmed().isEmpty()) return ids.trimmed().section(QLatin1Char('\n'), -1);
        if (clock.elapsed() > timeoutMs) return QString();
        QThread::msleep(100);
    }
}

bool Program::activate(const QString& windowId) {
    return desktop.xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId});
}

int Program::waitForEnd(int timeoutMs) {
    // waitForFinished() also returns false when the process had already ended, for instance during
    // waitFor(), so the state decides.
    if (!process.waitForFinished(timeoutMs) && process.state() != QProcess::NotRunning) return -1;
    log();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

int countColour(const QImage& image, const QRect& area, const QColor& colour, int tolerance) {
    int n = 0;
    // Clipping keeps the coordinates inside the image: a 20x20 area at 1270,890 on a 1280x900
    // screen leaves 10x10 pixels. Without an overlap the loops do not run and the count is 0.
    const QRect r = area.intersected(image.rect());
    // QRect's bottom() and right() are the last row and column inside the area, hence <=.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (vektest::colourNear(image, x, y, colour, tolerance)) ++n;
    return n;
}

}  // namespace desktoptest
