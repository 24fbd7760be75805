#pragma once
// Keeps its object at a fixed offset from a target, gliding there at every physics step (a share of
// smoothing x step time of the remaining way, at most all of it).

#include <glm/vec3.hpp>

#include "host/Component.h"
#include "host/Object.h"

namespace mm {

class Transform;

class TargetFollow final : public Component {
public:
    float smoothing = 5.0f;
    // The offset from the target, recorded at start.
    glm::vec3 offset{0.0f};

    void SetTarget(Transform* target) { this->target.Reset(target); }
    Transform* Target() const { return target.Get(); }

    void Start() override;
    void FixedUpdate() override;

private:
    Handle<Transform> target;
};

}  // namespace mm
