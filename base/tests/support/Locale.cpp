#include "Locale.h"

#include "ChildProcess.h"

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
        QDir().mkpath(root);
        runProcess(localedef, {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                               QStringLiteral("UTF-8"), target});
    }
    setenv("LOCPATH", QFile::encodeName(root).constData(), 1);
    return commaLocaleActive();
}

void resetLocale() { std::setlocale(LC_ALL, "C"); }

}  // namespace vektest
