/*
 * Counts refresh calls and, once more than 1000 ms have passed since the last mark, stores the
 * frame rate, fires the listener if enabled, and restarts the count.
 */
#include "vek/FPS.h"

#include "vek/VekTime.h"

namespace vek {

FPS::FPS() { listenerFPS.enable(true); }

FPS::~FPS() = default;

void FPS::refresh() {
    const int32_t frames = ++frames_;
    const uint64_t now = getMilliseconds();
    const uint64_t last = lastTime_.load();
    if (last == 0) {
        lastTime_ = now;
        return;
    }
    if (now - last <= 1000) return;
    const float rate = static_cast<float>(frames) / (static_cast<float>(now - last) / 1000.0f);
    fps_ = rate;
    if (listenerFPS.isEnabled()) listenerFPS.fire(fps_.load());
    frames_ = 0;
    lastTime_ = now;
}

}  // namespace vek
