/*
 * Forwards each query to the engine that Engine::Get() answers and stores no time itself, so a
 * value is as current as the engine's own at the moment of the call.
 */
#include "host/Time.h"

#include "host/Engine.h"

namespace mm {

float Time::deltaTime() {
    return Engine::Get().deltaTime();
}
float Time::unscaledDeltaTime() {
    return Engine::Get().unscaledDeltaTime();
}
double Time::time() {
    return Engine::Get().time();
}
double Time::unscaledTime() {
    return Engine::Get().unscaledTime();
}
double Time::realtimeSinceStartup() {
    return Engine::Get().realtimeSinceStartup();
}
long Time::frameCount() {
    return Engine::Get().frameCount();
}
float Time::timeScale() {
    return Engine::Get().timeScale();
}
float Time::fixedDeltaTime() {
    return Engine::Get().fixedDeltaTime();
}

}  // namespace mm
