#pragma once
// Test support: an appender that keeps level, indentation and text of every message it gets,
// so tests can check log lines; and a logger set up with it for one test.
#include "vek/Appender.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

namespace vektest {

struct CapturedLine {
    unsigned int level = 0;   // level bits of the flag word (library id removed)
    unsigned int space = 0;   // indentation
    unsigned int number = 0;  // sequence number
    QString text;
};

class CaptureAppender : public vek::Appender {
public:
    CaptureAppender();

    void append(vek::LogMessage* message) override;

    QList<CapturedLine> lines() const;
    QStringList texts() const;
    // Lines whose text contains the given text.
    int count(const QString& text) const;
    bool contains(const QString& text) const { return count(text) > 0; }
    // Waits until a line contains the text, at most timeoutMs; true when one does.
    bool waitFor(const QString& text, int timeoutMs = 10000) const;
    // Waits until at least n lines arrived, at most timeoutMs.
    bool waitForCount(int n, int timeoutMs = 10000) const;
    void clear();

private:
    mutable QMutex _mutex;
    mutable QWaitCondition _changed;
    QList<CapturedLine> _lines;
};

// Starts the logger for one test with a capture appender only (no console, no file) and all
// levels; quits it at the end. Each test case runs in its own process, so each gets a fresh
// logger.
class CaptureLogger {
public:
    explicit CaptureLogger(unsigned int mask = 0x1FFE);
    ~CaptureLogger();
    CaptureLogger(const CaptureLogger&) = delete;
    CaptureLogger& operator=(const CaptureLogger&) = delete;

    CaptureAppender& capture() { return *_capture; }
    CaptureAppender* operator->() { return _capture; }
    bool ok() const { return _ok; }
    // Lets every line logged so far reach the capture: logs a marker of its own and waits for
    // it (fails the calling test when it never arrives).
    void flush();

private:
    CaptureAppender* _capture;  // stays alive with the logger
    bool _ok = false;
};

// Starts the logger with its console appender (trailer on), for a child process whose test
// reads the log lines from standard output. vek::Logger::quit() or the fatal path delivers
// what is still queued.
bool startConsoleLogger();

// One expected log line: level bits (library id removed), text and indentation.
struct ExpectedLine {
    unsigned level;
    QString text;
    unsigned space = 0;
};

// Waits for the last expected text, then checks that the lines appear in this order among
// whatever else the logger wrote (its header, other lines), each with its level and, when
// checkSpace is set, its indentation.
void expectLinesInOrder(CaptureLogger& log, const QList<ExpectedLine>& expected,
                        bool checkSpace = false);

}  // namespace vektest
