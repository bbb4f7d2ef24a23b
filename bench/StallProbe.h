#pragma once
// What the GUI benchmarks measure the GUI thread with.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace bench {

inline double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// Resident memory of this process in MiB, from /proc/self/status (0 when unreadable).
inline double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Longest gap between ticks of a timer (5 ms unless given): how long the GUI thread was busy
// at a stretch.
class StallProbe {
public:
    explicit StallProbe(int intervalMs = 5) {
        timer.setInterval(intervalMs);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this]() {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
    }
    void start() {
        clock.start();
        last = 0;
        longest = 0;
        timer.start();
    }
    // Includes the time since the last tick.
    double stopMs() {
        timer.stop();
        longest = std::max(longest, clock.nsecsElapsed() - last);
        return static_cast<double>(longest) / 1e6;
    }
    // The longest gap so far, the probe still running.
    double longestMs() const { return static_cast<double>(longest) / 1e6; }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
};

}  // namespace bench
