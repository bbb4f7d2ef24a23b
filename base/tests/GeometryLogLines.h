#pragma once
// Log-line checks of the geometry tests: a logger with the capture appender for one test.
#include "CaptureAppender.h"

#include "vek/inline/Logger_inline.h"

#include <QString>
#include <QStringList>

namespace geomtest {

class LogLines {
public:
    // Number of delivered lines at the given level whose text contains text. Waits until
    // everything logged before the call has arrived.
    int count(const QString& text, unsigned int level) {
        int n = 0;
        for (const QString& line : texts(level))
            if (line.contains(text)) ++n;
        return n;
    }
    // Texts of the delivered lines at the given level, in order.
    QStringList texts(unsigned int level) {
        sync();
        QStringList list;
        for (const vektest::CapturedLine& line : logger_.capture().lines())
            if (line.level == level) list << line.text;
        return list;
    }
    void clear() {
        sync();
        logger_.capture().clear();
    }

private:
    void sync() {
        const QString marker = QStringLiteral("geometry-sync-%1").arg(++syncs_);
        vek::logTestF(marker);
        logger_.capture().waitFor(marker);
    }

    vektest::CaptureLogger logger_;
    int syncs_ = 0;
};

}  // namespace geomtest
