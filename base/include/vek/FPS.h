#pragma once
// Frames-per-second counter of animated widgets: call refresh() once per drawn frame.
#include "vek/BaseExport.h"
#include "vek/XEventListener.h"

#include <atomic>
#include <functional>
#include <cstdint>

namespace vek {

class VEK_BASE_EXPORT FPS {
public:
    FPS();
    ~FPS();
    FPS(const FPS&) = delete;
    FPS& operator=(const FPS&) = delete;

    // After more than 1000 ms the rate is computed and handed to the listeners.
    void refresh();
    float getFPS() const { return fps_.load(); }

    XEventListener<std::function<void(float)>> listenerFPS;

private:
    std::atomic<float> fps_{0.0f};
    std::atomic<int32_t> frames_{0};
    std::atomic<uint64_t> lastTime_{0};
};

}  // namespace vek
