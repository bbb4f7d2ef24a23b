/*
 * Supplies the text form of the thread state, a sleep that ends early when the thread stops, and a
 * wait passed on to the thread pool.
 */
#include "vek/BaseThread.h"

#include "vek/FormatHelpers.h"
#include "vek/VekTime.h"
#include "vek/XThreadPool.h"

namespace vek {

// Each name brings its own separator, so format_toString_arguments receives text such as
// "INITIALIZED | RUNNING | ".
QString BaseThreadState::bit_flags_as_string(const AtomicBits& bits) {
    QString text;
    if (bits.isFlag(INITIALIZED)) text += QStringLiteral("INITIALIZED | ");
    if (bits.isFlag(RUNNING)) text += QStringLiteral("RUNNING | ");
    if (bits.isFlag(FINISHED)) text += QStringLiteral("FINISHED | ");
    if (bits.isFlag(ERROR)) text += QStringLiteral("ERROR | ");
    if (bits.isFlag(CANCELLED)) text += QStringLiteral("CANCELLED | ");
    return format_toString_arguments(text);
}

// Looks at the state about every 10 ms.
void BaseThread::sleep_breakable(unsigned int ms) const {
    const unsigned long long start = getMilliseconds();
    while (is_running() && getMilliseconds() - start < ms) xSleep(10);
}

bool BaseThread::wait_for_all(int msTimeout) { return XThreadPool::wait_for_all(msTimeout); }

}  // namespace vek
