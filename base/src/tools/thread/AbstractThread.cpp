/*
 * Gives threads a readable form of their state bits and a sleep that ends early once the thread
 * stops running.
 */
#include "vek/AbstractThread.h"

#include "vek/VekTime.h"

namespace vek {

// INITIALIZED with RUNNING gives "{INITIALIZED | RUNNING}"; no flag gives "{}".
QString AbstractThread::toString() const {
    static const struct {
        unsigned int bit;
        const char* name;
    } names[] = {{INITIALIZED, "INITIALIZED"},
                 {RUNNING, "RUNNING"},
                 {FINISHED, "FINISHED"},
                 {JOINED, "JOINED"}};
    QString text = QStringLiteral("{");
    bool first = true;
    for (const auto& n : names) {
        if (!_state.isFlag(n.bit)) continue;
        if (!first) text += QStringLiteral(" | ");
        text += QLatin1String(n.name);
        first = false;
    }
    return text + QLatin1Char('}');
}

// Returns at once when the thread is not running.
void AbstractThread::break_sleep(unsigned int ms) const {
    const unsigned long long start = getMilliseconds();
    while (isRunning() && getMilliseconds() - start < ms) xSleep(10);
}

}  // namespace vek
