/*
 * Records the starting offset once, then closes part of the gap per physics step.
 */
#include "shopfloor/TargetFollow.h"

#include <algorithm>

#include "host/Time.h"
#include "host/Transform.h"

namespace mm {

void TargetFollow::Start() {
    if (const Transform* t = target.Get()) offset = transform()->Position() - t->Position();
}

void TargetFollow::FixedUpdate() {
    const Transform* t = target.Get();
    if (!t) return;
    // Smoothing 5 with a 0.02 s step gives 0.1; the clamp prevents overshooting.
    const float share = std::clamp(smoothing * Time::fixedDeltaTime(), 0.0f, 1.0f);
    const glm::vec3 here = transform()->Position();
    transform()->SetPosition(here + (t->Position() + offset - here) * share);
}

}  // namespace mm
