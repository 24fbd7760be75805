#pragma once
// Shortcuts to the running engine's time.

namespace mm {

struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static long frameCount();
    static float timeScale();
    static float fixedDeltaTime();
};

}  // namespace mm
