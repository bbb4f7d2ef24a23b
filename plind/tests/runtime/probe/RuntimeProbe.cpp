// A program that starts through the runtime entry like trovex does, with the main method
// "app" and a second context "other". Each context prints what the tests check, one
// "PROBE key=value" line each, on standard output:
//   PROBE_RESULT   result of "app" (default 0)
//   PROBE_MARKER   a file: first run makes it and asks for a restart, the restarted run
//                  sees it and ends with 7
//   PROBE_BEFORE   result of the hook before the main method
//   PROBE_HELP     a program help text instead of the default usage text
//   PROBE_MODAL    a timer ends the first modal dialog shown after "app" (run-state dialog)
//                  and names it
//   PROBE_LOOP     "app" shows a dialog (after "PROBE dialog=open"), then a window in the
//                  event loop, and says how each ended
// The context "windows" runs a modal dialog, then two windows in the event loop, and says
// how each ended.
#include "vek/plind/KernelGUI.h"
#include "vek/plind/KernelGUIConfig.h"
#include "vek/plind/PlindTesting.h"
#include "vek/plind/TestGuiContext.h"
#include "vek/plind/XLogWindow.h"
#include "vek/plind/XRuntime.h"
#include "vek/plind/XTools.h"

#include "vek/Kernel.h"
#include "vek/Platform.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLocale>
#include "vek/Logger.h"

#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

void say(const QString& key, const QString& value) {
    std::printf("PROBE %s=%s\n", key.toUtf8().constData(), value.toUtf8().constData());
    std::fflush(stdout);
}

int envInt(const char* name, int def) {
    bool ok = false;
    const int v = qEnvironmentVariable(name).toInt(&ok);
    return ok ? v : def;
}

int app(vek::KernelGUI& kernel) {
    say(QStringLiteral("ran"), QStringLiteral("app"));
    say(QStringLiteral("scale"), qEnvironmentVariable("QT_SCALE_FACTOR"));
    say(QStringLiteral("consoleHidden"),
        vek::isWindowsConsoleHidden() ? QStringLiteral("true") : QStringLiteral("false"));
    say(QStringLiteral("eventsDebug"),
        QString::number(kernel.event_filter().get_what_you_see().debugOutput.load()));
    say(QStringLiteral("config"), vek::PlindTesting::getAppConfigPath());
    say(QStringLiteral("locale"), QLocale().name());
    char number[16];
    std::snprintf(number, sizeof number, "%.2f", 1.5);
    say(QStringLiteral("number"), QString::fromLatin1(number));
    say(QStringLiteral("title"), vek::XLogWindow::logWinTitle());
    say(QStringLiteral("logMask"), QString::number(vek::Logger::getLogLevel()));

    if (qEnvironmentVariableIsSet("PROBE_MODAL")) {
        auto* timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, timer, [timer]() {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) return;
            timer->stop();
            say(QStringLiteral("modal"), modal->objectName());
            modal->close();
        });
        timer->start(50);
    }

    if (qEnvironmentVariableIsSet("PROBE_LOOP")) {
        QDialog dialog;
        say(QStringLiteral("dialog"), QStringLiteral("open"));
        say(QStringLiteral("dialog"), dialog.exec() == QDialog::Rejected
                                          ? QStringLiteral("rejected")
                                          : QStringLiteral("accepted"));
        QWidget window;
        window.show();
        say(QStringLiteral("loop"), QString::number(kernel.execute()));
        return 0;
    }

    const QString marker = qEnvironmentVariable("PROBE_MARKER");
    if (!marker.isEmpty()) {
        if (QFile::exists(marker)) {
            say(QStringLiteral("restarted"), QStringLiteral("true"));
            return 7;
        }
        QFile f(marker);
        f.open(QIODevice::WriteOnly);
        vek::Kernel::setRebootProgram(true);
        return 0;
    }
    return envInt("PROBE_RESULT", 0);
}

vek::TestGuiContextAdder addApp(&app, QStringLiteral("app"), QString());
vek::TestGuiContextAdder addOther(
    [](vek::KernelGUI&) {
        say(QStringLiteral("ran"), QStringLiteral("other"));
        return 0;
    },
    QStringLiteral("other"), QStringLiteral("a second context"));

int windows(vek::KernelGUI& kernel) {
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("probeDialog"));
    say(QStringLiteral("dialog"), dialog.exec() == QDialog::Rejected ? QStringLiteral("rejected")
                                                                     : QStringLiteral("accepted"));
    QWidget first;
    QWidget second;
    first.show();
    second.show();
    const int loop = kernel.execute();
    say(QStringLiteral("loop"), QString::number(loop));
    say(QStringLiteral("visible"),
        QString::number(int(first.isVisible()) + int(second.isVisible())));
    return 0;
}
vek::TestGuiContextAdder addWindows(&windows, QStringLiteral("windows"), QString());

}  // namespace

int main(int argc, char** argv, char** envp) {
    if (qEnvironmentVariableIsSet("PROBE_BEFORE")) {
        vek::KernelGUIConfig::callBackBeforeTest = [](vek::KernelGUI&) {
            return envInt("PROBE_BEFORE", 0);
        };
    }
    const char* help = qEnvironmentVariableIsSet("PROBE_HELP") ? "probe help text" : nullptr;
    return vek::XRuntime::runStandard(argc, argv, envp, "vekron", "app", help);
}
