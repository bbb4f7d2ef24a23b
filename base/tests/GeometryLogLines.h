#pragma once
// Log-line checks of the geometry tests. They run where the test support has the capture
// appender; without it only the results are checked and the log expectations pass.
#include <QString>

#include <memory>

#if __has_include("CaptureAppender.h")
#include "CaptureAppender.h"
#include "vek/inline/Logger_inline.h"
#define VEK_GEOMETRY_CAPTURE 1
#else
#define VEK_GEOMETRY_CAPTURE 0
#endif

namespace geomtest {

class LogLines {
public:
    static constexpr bool available = VEK_GEOMETRY_CAPTURE != 0;

#if VEK_GEOMETRY_CAPTURE
    LogLines() : logger_(std::make_unique<vektest::CaptureLogger>()) {}

    // Number of delivered lines at the given level whose text contains text. Waits until
    // everything logged before the call has arrived.
    int count(const QString& text, unsigned int level) {
        sync();
        int n = 0;
        for (const vektest::CapturedLine& line : logger_->capture().lines())
            if (line.level == level && line.text.contains(text)) ++n;
        return n;
    }
    // Texts of the delivered lines at the given level, in order.
    QStringList texts(unsigned int level) {
        sync();
        QStringList list;
        for (const vektest::CapturedLine& line : logger_->capture().lines())
            if (line.level == level) list << line.text;
        return list;
    }
    void clear() {
        sync();
        logger_->capture().clear();
    }

private:
    void sync() {
        const QString marker = QStringLiteral("geometry-sync-%1").arg(++syncs_);
        vek::logTestF(marker);
        logger_->capture().waitFor(marker);
    }

    std::unique_ptr<vektest::CaptureLogger> logger_;
    int syncs_ = 0;
#else
    int count(const QString&, unsigned int) { return -1; }
    QStringList texts(unsigned int) { return {}; }
    void clear() {}
#endif
};

}  // namespace geomtest

// Log expectations: checked when the capture appender is there.
#define EXPECT_LOGGED(lines, text, level, times)                       \
    do {                                                               \
        if (geomtest::LogLines::available) {                           \
            EXPECT_EQ((lines).count((text), (level)), (times)) << (text).toStdString(); \
        }                                                              \
    } while (0)
