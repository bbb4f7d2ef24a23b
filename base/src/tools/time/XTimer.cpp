/*
 * Fires listenerTimeout directly inside each Qt timeout; the one-shot type registers its function
 * there, and its constructor sets up the timer without starting it.
 */
#include "vek/XTimer.h"

#include "vek/inline/Logger_inline.h"

namespace vek {

XTimer::XTimer(QObject* parent) : QTimer(parent) {
    connect(
        this, &QTimer::timeout, this, [this] { listenerTimeout.fire(); }, Qt::DirectConnection);
}

XTimer::~XTimer() = default;

XTimerOneTimeShot::XTimerOneTimeShot(int milliseconds, std::function<void()> function) {
    _timer.setInterval(milliseconds);
    _timer.setSingleShot(true);
    _timer.listenerTimeout.addListener(function);
}

XTimerOneTimeShot::~XTimerOneTimeShot() { logTestF("XTimerOneTimeShot::~XTimerOneTimeShot()"); }

}  // namespace vek
