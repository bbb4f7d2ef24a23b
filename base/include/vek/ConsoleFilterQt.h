#pragma once
// Message handler for the toolkit's messages that drops those containing a filter text.
#include "vek/BaseExport.h"

#include <QList>
#include <QStringList>
#include <QtGlobal>

class QMessageLogContext;
class QString;

namespace vek {

class VEK_BASE_EXPORT ConsoleFilterQt {
public:
    static constexpr int MAX_MSG = 65536;

    // Installs the handler once; later calls add nothing. The texts must live as long as the
    // process (string literals).
    static void ini(const QList<const char*>& filters) {
        if (!flagIni) install(filters);
    }

    static char messageBuffer[MAX_MSG];
    static QList<const char*> listPointer;
    static QStringList listFilter;
    static bool flagIni;

private:
    static void install(const QList<const char*>& filters);
    static void daMessageOut(QtMsgType type, const QMessageLogContext& context,
                             const QString& message);
};

}  // namespace vek
