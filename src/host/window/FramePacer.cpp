#include "host/window/FramePacer.h"

#include <thread>

namespace mm {

void FramePacer::Wait(int targetFps, bool vsync, int refreshRate) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    // vsync alone paces a display that is not faster than the target.
    if (targetFps <= 0 || (vsync && refreshRate > 0 && refreshRate <= targetFps + 1)) {
        next_ = now;
        return;
    }
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
    next_ += period;
    // After a long frame, start again from now instead of racing to catch up.
    if (next_ < now - period) next_ = now;
    if (next_ > now) std::this_thread::sleep_until(next_);
}

}  // namespace mm
