/*
 * Copies what the logger delivers into a list that tests can wait on and check. append() adds a
 * line under the mutex and wakes the waiters; the readers scan or copy the list under the same
 * mutex, so they may run on another thread than the logger's. CaptureLogger hands such an appender
 * to vek::Logger, and expectLinesInOrder() waits for the last text before it checks a copy of the
 * lines.
 */
#include "CaptureAppender.h"

#include <gtest/gtest.h>

#include "vek/CommandLine.h"
#include "vek/LogMessage.h"
#include "vek/Logger.h"
#include "vek/inline/Logger_inline.h"

#include <QDeadlineTimer>

namespace vektest {

CaptureAppender::CaptureAppender() : vek::Appender(QStringLiteral("capture")) {}

void CaptureAppender::append(vek::LogMessage* message) {
    CapturedLine line;
    // Only the low 16 bits are kept: 0x20004 becomes 0x0004.
    line.level = message->getLogLevel() & 0xFFFF;
    line.space = message->getSpace();
    line.number = message->getSequenceNumber();
    line.text = message->toString();
    // Locked only now, so that building the text does not hold up the readers.
    QMutexLocker lock(&_mutex);
    _lines.append(line);
    _changed.wakeAll();
}

QList<CapturedLine> CaptureAppender::lines() const {
    QMutexLocker lock(&_mutex);
    return _lines;
}

QStringList CaptureAppender::texts() const {
    QMutexLocker lock(&_mutex);
    QStringList list;
    for (const CapturedLine& line : _lines) list.append(line.text);
    return list;
}

int CaptureAppender::count(const QString& text) const {
    QMutexLocker lock(&_mutex);
    int n = 0;
    for (const CapturedLine& line : _lines)
        if (line.text.contains(text)) ++n;
    return n;
}

bool CaptureAppender::waitFor(const QString& text, int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&_mutex);
    // The position survives each wake-up, so only new lines are searched; this relies on the list
    // only growing during the wait.
    for (int from = 0;;) {
        for (; from < _lines.size(); ++from)
            if (_lines[from].text.contains(text)) return true;
        if (deadline.hasExpired() || !_changed.wait(&_mutex, deadline)) {
            // A line may have come in between the timeout and getting the mutex back, so the rest
            // is searched once more.
            for (; from < _lines.size(); ++from)
                if (_lines[from].text.contains(text)) return true;
            return false;
        }
    }
}

bool CaptureAppender::waitForCount(int n, int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&_mutex);
    // One wake-up can mean a single line, so the size is tested again after each.
    while (_lines.size() < n)
        if (!_changed.wait(&_mutex, deadline)) return _lines.size() >= n;
    return true;
}

void CaptureAppender::clear() {
    QMutexLocker lock(&_mutex);
    _lines.clear();
}

CaptureLogger::CaptureLogger(unsigned int mask) : _capture(new CaptureAppender) {
    vek::CommandLine cmd;
    cmd.fromString(QStringLiteral("test"));
    QList<vek::Appender*> appenders{_capture};
    _ok = vek::Logger::ini(cmd, &appenders, mask);
}

CaptureLogger::~CaptureLogger() { vek::Logger::quit(); }

bool startConsoleLogger() {
    vek::CommandLine cmd;
    cmd.fromString(QStringLiteral("test"));
    return vek::Logger::ini(cmd, nullptr, 0x1FFE);
}

void CaptureLogger::flush() {
    // The number makes each marker unique, so an earlier flush cannot satisfy this one; "-- flush
    // 1 --" is not part of "-- flush 11 --" either.
    static int calls = 0;
    const QString marker = QStringLiteral("-- flush %1 --").arg(++calls);
    vek::logInfoF(marker);
    ASSERT_TRUE(_capture->waitFor(marker));
}

void expectLinesInOrder(CaptureLogger& log, const QList<ExpectedLine>& expected, bool checkSpace) {
    if (expected.isEmpty()) return;
    ASSERT_TRUE(log->waitFor(expected.back().text)) << log->texts().join('\n').toStdString();
    const QList<CapturedLine> lines = log->lines();
    int from = 0;
    for (const ExpectedLine& e : expected) {
        int at = from;
        while (at < lines.size() && lines[at].text != e.text) ++at;
        ASSERT_LT(at, lines.size()) << "missing in order: " << e.text.toStdString() << "\n"
                                    << log->texts().join('\n').toStdString();
        EXPECT_EQ(lines[at].level, e.level) << e.text.toStdString();
        if (checkSpace) {
            EXPECT_EQ(lines[at].space, e.space) << e.text.toStdString();
        }
        // Each line serves one expectation: A, A against the lines A, B, A matches positions 0 and
        // 2.
        from = at + 1;
    }
}

}  // namespace vektest
