#pragma once
// Shortcuts to the running engine's time.

#include "host/Engine.h"

namespace mm {

struct Time {
    static float deltaTime() { return Engine::Get().deltaTime(); }
    static float unscaledDeltaTime() { return Engine::Get().unscaledDeltaTime(); }
    static double time() { return Engine::Get().time(); }
    static double unscaledTime() { return Engine::Get().unscaledTime(); }
    static double realtimeSinceStartup() { return Engine::Get().realtimeSinceStartup(); }
    static long frameCount() { return Engine::Get().frameCount(); }
    static float timeScale() { return Engine::Get().timeScale(); }
    static float fixedDeltaTime() { return Engine::Get().fixedDeltaTime(); }
};

}  // namespace mm
