#pragma once
// Log checks shared by the editor tests: lines of one level that contain a text.
#include "CaptureAppender.h"

#include <QString>

namespace editortest {

inline int linesAt(vektest::CaptureLogger& log, unsigned level, const QString& text) {
    log.flush();
    int n = 0;
    for (const vektest::CapturedLine& line : log->lines()) {
        if (line.level == level && line.text.contains(text)) ++n;
    }
    return n;
}

// Lines of the given levels, whatever their text, apart from the flush markers.
inline int linesOfLevel(vektest::CaptureLogger& log, unsigned level) {
    log.flush();
    int n = 0;
    for (const vektest::CapturedLine& line : log->lines()) {
        if (line.level == level) ++n;
    }
    return n;
}

}  // namespace editortest
