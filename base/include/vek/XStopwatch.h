#pragma once
// A stopwatch in microseconds of the wall clock: a start, a stop, the first start and the
// total of all laps. Every field is atomic on its own; no lock is taken, so it can wrap short
// operations and be read from other threads.
#include "vek/BaseExport.h"

#include <QString>

#include <atomic>
#include <cstdint>

namespace vek {

class VEK_BASE_EXPORT XStopwatch {
public:
    XStopwatch();
    XStopwatch(const XStopwatch& other);
    XStopwatch(XStopwatch&& other) noexcept;
    XStopwatch& operator=(const XStopwatch& other);
    XStopwatch& operator=(XStopwatch&& other) noexcept;

    // A new lap; the stop time of the last lap stays until the next stop().
    void start();
    // Ends the lap and adds it to the total; a second stop adds the lap again.
    void stop();
    void reset();

    bool isStarted() const { return start_.load() != 0; }
    bool isStopped() const { return stop_.load() != 0; }
    bool isReset() const;

    std::uint64_t getTimeFirst() const { return first_.load(); }
    std::uint64_t getTimeStart() const { return start_.load(); }
    std::uint64_t getTimeStop() const { return stop_.load(); }

    std::uint64_t delta_now_microSeconds() const;
    std::uint64_t delta_now_milliSeconds() const;
    // The last lap; 0 before a stop, and 0 after a restart until the next stop.
    std::uint64_t elapsed_time_microSeconds() const;
    std::uint64_t elapsed_time_milliSeconds() const;
    std::uint64_t elapsed_time_microSeconds_total() const;
    std::uint64_t elapsed_time_milliSeconds_total() const;

    QString asStringDeltaSecond() const;  // "1,234.567"
    QString toString(bool deltaOnly) const;
    QString toStringMicroseconds(bool deltaOnly) const;
    void show(unsigned int indent) const;
    void showMicroseconds(unsigned int indent, bool deltaOnly) const;

private:
    // stop - start, or 0 while the stop is unset or precedes the start.
    std::uint64_t lapMicroseconds() const;

    std::atomic<std::uint64_t> first_;
    std::atomic<std::uint64_t> start_;
    std::atomic<std::uint64_t> stop_;
    std::atomic<std::uint64_t> total_;
};

}  // namespace vek
