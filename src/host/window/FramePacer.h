#pragma once
// Holds frames to the target frame rate when vsync does not already do it (no vsync, or a display faster
// than the target).

#include <chrono>

namespace mm {

class FramePacer {
public:
    // Sleeps until the next frame may start. targetFps <= 0 means no limit.
    void Wait(int targetFps, bool vsync, int refreshRate);

private:
    std::chrono::steady_clock::time_point next_{};
};

}  // namespace mm
