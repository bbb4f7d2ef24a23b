#include "Locale.h"

#include "ChildProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace vektest {

namespace {
const char kLocaleName[] = "de_DE.UTF-8";

bool commaLocaleActive() {
    if (std::setlocale(LC_ALL, kLocaleName) == nullptr) return false;
    char probe[8];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    return probe[1] == ',';
}
}  // namespace

bool setDecimalCommaLocale() {
    if (commaLocaleActive()) return true;
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty() || !QFileInfo::exists(QStringLiteral("/usr/share/i18n/locales/de_DE")))
        return false;
    // One compiled copy per user, shared by the test processes.
    const QString root = QDir::tempPath() + QStringLiteral("/vektest-locales-") +
                         QString::fromLocal8Bit(qgetenv("USER"));
    const QString target = root + QLatin1Char('/') + QLatin1String(kLocaleName);
    if (!QFileInfo::exists(target + QStringLiteral("/LC_NUMERIC"))) {
        // Test processes run in parallel: each compiles into its own folder and renames it into
        // place, so no process ever reads a half-written locale.
        const QString scratch =
            root + QStringLiteral("/.build-") + QString::number(QCoreApplication::applicationPid());
        const QString built = scratch + QLatin1Char('/') + QLatin1String(kLocaleName);
        QDir(scratch).removeRecursively();
        QDir().mkpath(scratch);
        runProcess(localedef, {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                               QStringLiteral("UTF-8"), built});
        // Losing the race to another process is fine: its copy is complete.
        QDir().rename(built, target);
        QDir(scratch).removeRecursively();
    }
    setenv("LOCPATH", QFile::encodeName(root).constData(), 1);
    return commaLocaleActive();
}

void resetLocale() { std::setlocale(LC_ALL, "C"); }

}  // namespace vektest
