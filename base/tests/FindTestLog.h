#pragma once
// Log lines of the find engine's tests, read through the capture appender of the test support.
#include "CaptureAppender.h"
#include "vek/LogLevel.h"
#include "vek/inline/Logger_inline.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

namespace findtest {

// The lines logged so far, without the logger's INFO header lines. A marker is logged and
// waited for first, so every line logged before it has arrived.
inline QList<vektest::CapturedLine> loggedLines(vektest::CaptureLogger& log) {
    const QString marker = QStringLiteral("-- end of find test lines --");
    vek::logTestF("$", marker);
    EXPECT_TRUE(log->waitFor(marker));
    QList<vektest::CapturedLine> result;
    for (const vektest::CapturedLine& line : log->lines()) {
        if (line.text == marker) break;
        if (line.level != vek::LOG_INFO) result.append(line);
    }
    return result;
}

// Lines holding the text at the given level.
inline int countLines(const QList<vektest::CapturedLine>& lines, unsigned level,
                      const QString& text) {
    int n = 0;
    for (const vektest::CapturedLine& line : lines)
        if (line.level == level && line.text == text) ++n;
    return n;
}

}  // namespace findtest
