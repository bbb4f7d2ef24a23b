/*
 * Drops Qt messages that contain a registered filter text and prints the rest to stderr. The first
 * install call stores the filters and routes Qt's messages to daMessageOut; later calls change
 * nothing. Both methods hold the same mutex.
 */
#include "vek/ConsoleFilterQt.h"

#include "TextCut.h"

#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vek {

namespace {
// Messages come from any thread; they share the one buffer.
QMutex& filterMutex() {
    static QMutex mutex;
    return mutex;
}
}  // namespace

void ConsoleFilterQt::install(const QList<const char*>& filters) {
    QMutexLocker lock(&filterMutex());
    if (flagIni) return;
    flagIni = true;
    for (const char* f : filters) {
        if (!f) continue;
        listPointer.append(f);
        listFilter.append(QString::fromUtf8(f));
    }
    qInstallMessageHandler(&ConsoleFilterQt::daMessageOut);
}

void ConsoleFilterQt::daMessageOut(QtMsgType, const QMessageLogContext&, const QString& message) {
    QMutexLocker lock(&filterMutex());
    // UTF-8, cut to the buffer at a character boundary.
    const QByteArray utf8 = message.toUtf8();
    const std::size_t n = textcut::utf8Boundary(
        utf8.constData(), std::min<std::size_t>(std::size_t(utf8.size()), MAX_MSG - 1));
    std::memcpy(messageBuffer, utf8.constData(), n);
    messageBuffer[n] = 0;
    // The search is case-sensitive and sees only the cut text, so a filter that occurs beyond the
    // cut does not match. An empty filter matches every message.
    for (const char* filter : qAsConst(listPointer)) {
        if (std::strstr(messageBuffer, filter)) return;
    }
    std::fprintf(stderr, "%s\n", messageBuffer);
    std::fflush(stderr);
}

}  // namespace vek
