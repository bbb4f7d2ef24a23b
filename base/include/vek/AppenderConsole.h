#pragma once
// Writes each message as one UTF-8 line to standard output, optionally behind a trailer of
// sequence number, level tag, time and thread.
#include "vek/Appender.h"

#include <atomic>

namespace vek {

class VEK_BASE_EXPORT AppenderConsole : public Appender {
public:
    explicit AppenderConsole(bool includeTrailer = true);

    void append(LogMessage* message) override;
    bool isAppenderConsole() const override { return true; }

    bool isIncludeTrailler() const { return _trailer; }
    void setIncludeTrailler(bool on) { _trailer = on; }

    // The line a message gets on the console, without the line end.
    static QString lineFromLogMessage(LogMessage* message, bool withTrailer);
    static QString trailerFromLogMessage(const LogMessage* message);
    // Prefix of direct console output; counts its calls.
    static QString trailerSimple();

    // 0 "%M:%S" ms, 1 "%H:%M:%S" ms, 2 "%M:%S" us, 3 "%H:%M:%S" us, other: no time.
    static std::atomic<unsigned int> atomicTimeFormat;

private:
    std::atomic<bool> _trailer;
};

}  // namespace vek
