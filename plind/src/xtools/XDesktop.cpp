/*
 * Opens local files and web addresses by starting xdg-open as a detached program. Other addresses
 * are refused and logged before anything is started.
 */
#include "vek/plind/XDesktop.h"

#include "vek/DetachedProgram.h"
#include "vek/inline/Logger_inline.h"

#include <QFileInfo>
#include <QUrl>

namespace vek {

bool XDesktop::openUrl(const QUrl& url) {
    if (!url.isLocalFile() && !isWebAddress(url)) {
        logErrorF("XDesktop::openUrl, not a local file nor a web address:'$'", url.toString());
        return false;
    }
    // An absolute path or a web address: the opener cannot read it as an option.
    const QString argument = url.isLocalFile() ? QFileInfo(url.toLocalFile()).absoluteFilePath()
                                               : QString::fromUtf8(url.toEncoded());
    QString error;
    if (!startWith(QStringLiteral("xdg-open"), argument, error)) {
        logErrorF("XDesktop::openUrl, '$': $", argument, error);
        return false;
    }
    // True means that the opener was started, not that it could show the file or page.
    return true;
}

// QUrl keeps the scheme in lower case, so one typed in capitals passes too. An address without a
// host does not.
bool XDesktop::isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool XDesktop::startWith(const QString& program, const QString& argument, QString& error) {
    DetachedProgram start;
    start.program = program;
    start.arguments = QStringList{argument};
    qint64 pid = -1;
    return startDetachedProgram(start, pid, error);
}

}  // namespace vek
