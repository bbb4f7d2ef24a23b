/*
 * Measures laps in microseconds of the system clock and adds them up. The state is four atomics,
 * with 0 standing for not set: first start, latest start, latest stop and the sum of laps. A new
 * start leaves the old stop in place, and lapMicroseconds takes a stop earlier than the start as
 * no finished lap. Each atomic is accessed on its own, so the four values are not one consistent
 * snapshot while another thread starts, stops or resets the watch.
 */
#include "vek/XStopwatch.h"

#include "vek/FormatHelpers.h"
#include "vek/VekTime.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

XStopwatch::XStopwatch() : first_(0), start_(0), stop_(0), total_(0) {}

XStopwatch::XStopwatch(const XStopwatch& other)
    : first_(other.first_.load()),
      start_(other.start_.load()),
      stop_(other.stop_.load()),
      total_(other.total_.load()) {}

// Atomics cannot be moved, so a move is a copy and the source keeps its values.
XStopwatch::XStopwatch(XStopwatch&& other) noexcept
    : XStopwatch(static_cast<const XStopwatch&>(other)) {}

XStopwatch& XStopwatch::operator=(const XStopwatch& other) {
    first_.store(other.first_.load());
    start_.store(other.start_.load());
    stop_.store(other.stop_.load());
    total_.store(other.total_.load());
    return *this;
}

XStopwatch& XStopwatch::operator=(XStopwatch&& other) noexcept {
    return operator=(static_cast<const XStopwatch&>(other));
}

void XStopwatch::start() {
    const std::uint64_t now = getMicroseconds();
    start_.exchange(now);
    std::uint64_t none = 0;
    // Succeeds just while first_ is 0, so later starts keep the first time until reset.
    first_.compare_exchange_strong(none, now);
}

// Laps from 1000 to 1500 and from 2000 to 2300 leave a total of 500 + 300 = 800.
void XStopwatch::stop() {
    const std::uint64_t started = start_.load();
    if (started == 0) {
        logWarningF("XStopwatch::stop - not started before");
        return;
    }
    const std::uint64_t now = getMicroseconds();
    stop_.exchange(now);
    // A clock set back between start and stop adds nothing rather than a wrapped value.
    if (now > started) total_.fetch_add(now - started);
}

void XStopwatch::reset() {
    total_.exchange(0);
    stop_.exchange(0);
    first_.exchange(0);
    start_.exchange(0);
}

bool XStopwatch::isReset() const {
    return first_.load() == 0 && start_.load() == 0 && stop_.load() == 0 && total_.load() == 0;
}

std::uint64_t XStopwatch::lapMicroseconds() const {
    const std::uint64_t started = start_.load();
    const std::uint64_t stopped = stop_.load();
    // After start 1000, stop 1500 and a new start at 2000 the stop is older than the start, so the
    // lap reads 0 until the next stop.
    if (stopped == 0 || stopped < started) return 0;
    return stopped - started;
}

std::uint64_t XStopwatch::delta_now_microSeconds() const {
    const std::uint64_t started = start_.load();
    if (started == 0) {
        logWarningF("XStopwatch::delta_now_microSeconds - not started");
        return 0;
    }
    const std::uint64_t now = getMicroseconds();
    // A clock set back since the start gives 0 instead of a wrapped value.
    return now > started ? now - started : 0;
}

std::uint64_t XStopwatch::delta_now_milliSeconds() const {
    const std::uint64_t started = start_.load();
    if (started == 0) {
        logWarningF("XStopwatch::delta_now_milliSeconds - not started");
        return 0;
    }
    const std::uint64_t now = getMilliseconds();
    // Both sides are cut to whole milliseconds before subtracting: a start at 1999 us and a
    // reading at 2000 us give 1 ms.
    const std::uint64_t startedMs = started / 1000;
    return now > startedMs ? now - startedMs : 0;
}

// Gives 0 without a warning when no lap is finished, unlike the millisecond version.
std::uint64_t XStopwatch::elapsed_time_microSeconds() const { return lapMicroseconds(); }

std::uint64_t XStopwatch::elapsed_time_milliSeconds() const {
    if (!isStopped()) {
        logWarningF("XStopwatch::elapsed_time_milliSeconds - not stopped");
        return 0;
    }
    return lapMicroseconds() / 1000;
}

std::uint64_t XStopwatch::elapsed_time_microSeconds_total() const {
    if (!isStopped()) {
        logWarningF("XStopwatch::elapsed_time_microSeconds_total - not stopped");
        return 0;
    }
    return total_.load();
}

std::uint64_t XStopwatch::elapsed_time_milliSeconds_total() const {
    if (!isStopped()) return 0;
    return total_.load() / 1000;
}

QString XStopwatch::asStringDeltaSecond() const {
    return formatMicrosecond_as_Sec(lapMicroseconds());
}

QString XStopwatch::toString(bool deltaOnly) const {
    if (isReset()) return QStringLiteral("XStopwatch-RESET");
    // A running watch has no finished lap, so the time since its start is shown whatever deltaOnly
    // says.
    if (isStarted() && !isStopped())
        return xprintF("XStopwatch-started, not stopped, delta now:$ ms",
                       format1000(static_cast<qint64>(delta_now_milliSeconds())));
    if (deltaOnly)
        return xprintF("delta:$ ms", format1000(static_cast<qint64>(elapsed_time_milliSeconds())));
    const std::uint64_t totalMs = isStopped() ? total_.load() / 1000 : 0;
    return xprintF("elapsed:$ ms, total elapsed:$ ms",
                   format1000(static_cast<qint64>(elapsed_time_milliSeconds())),
                   format1000(static_cast<qint64>(totalMs)));
}

QString XStopwatch::toStringMicroseconds(bool deltaOnly) const {
    if (isReset()) return QStringLiteral("XStopwatch-RESET");
    if (isStarted() && !isStopped())
        return xprintF("XStopwatch-started, not stopped, delta now:$ sec",
                       formatMicrosecond_as_Sec(delta_now_microSeconds()));
    if (deltaOnly) return xprintF("delta:$ sec", formatMicrosecond_as_Sec(lapMicroseconds()));
    return xprintF("elapsed:$ sec, total elapsed:$ sec",
                   formatMicrosecond_as_Sec(lapMicroseconds()),
                   formatMicrosecond_as_Sec(elapsed_time_microSeconds_total()));
}

void XStopwatch::show(unsigned int indent) const { logDebugF(indent, toString(false)); }

void XStopwatch::showMicroseconds(unsigned int indent, bool deltaOnly) const {
    logDebugF(indent, toStringMicroseconds(deltaOnly));
}

}  // namespace vek
