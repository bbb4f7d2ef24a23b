#include "DataFolder.h"

#include "vek/plind/XBox.h"

#include "vek/Environment.h"
#include "vek/ExitHandling.h"
#include "vek/FileTools.h"
#include "vek/Logger.h"
#include "vek/Platform.h"
#include "vek/VekTime.h"
#include "vek/inline/Logger_inline.h"

#include <QApplication>
#include <QThread>

#include <memory>

namespace vek {

namespace {

// Where a box can be seen. The toolkit draws on X (its default platform here) or Wayland when
// it is named and that display is given; offscreen and the other platforms show nobody a box,
// and one that waits for an answer there would hold the process forever.
bool displayPresent() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        if (qobject_cast<QApplication*>(app) == nullptr ||
            QThread::currentThread() != app->thread())
            return false;
        const QString name = QGuiApplication::platformName();
        return name == QLatin1String("xcb") || name.startsWith(QLatin1String("wayland"));
    }
    const QString platform =
        getEnv(QStringLiteral("QT_QPA_PLATFORM")).section(QLatin1Char(';'), 0, 0);
    if (platform.isEmpty() || platform.startsWith(QLatin1String("xcb")))
        return hasEnv(QStringLiteral("DISPLAY"));
    if (platform.startsWith(QLatin1String("wayland")))
        return hasEnv(QStringLiteral("WAYLAND_DISPLAY"));
    return false;
}

void showBox(const QString& folder, const QString& why) {
    if (hasEnv(QStringLiteral("CONSOLEONLY")) || !displayPresent()) return;
    // Before the program's own application object: one for the box alone.
    int argc = 1;
    QByteArray name = application_name().toUtf8();
    char* argv[] = {name.data(), nullptr};
    std::unique_ptr<QApplication> own;
    if (QCoreApplication::instance() == nullptr) own = std::make_unique<QApplication>(argc, argv);
    XBox::warn(nullptr, QStringLiteral("Data folder"),
               QStringLiteral("The program's data folder\n\n%1\n\ncannot be made:\n%2\n\n"
                              "The program ends.")
                   .arg(folder, why));
}

}  // namespace

void requireDataFolder(const QString& folder, const QString& said, SaidOn stream) {
    QString why;
    if (dirExists(folder) || makeFolderPath(folder, &why)) return;
    const QString line = said + QStringLiteral(", ") + why;
    // At once, before the box: a held log line would come out only after the box is closed.
    if (stream == SaidOn::StandardOutput)
        Logger::printToCout(line);
    else
        Logger::printToCerr(line);
    // Before the logger runs there is no log to write it to.
    if (Logger::isRunning()) logErrorF("$", line);
    showBox(folder, why);
    // Time to read the console line where the console closes with the process.
    xSleep(3000);
    fatalExit(EXIT_VEK_GENERAL);
}

}  // namespace vek
