#pragma once
// Spins its object at angleSpeed degrees per second about its local vertical axis (anchor 0) or its local
// forward axis (anchor 1); any other anchor keeps it still. A speed of 0 becomes 5 at start.

#include <glm/vec3.hpp>

#include "host/Component.h"

namespace mm {

class RotateOneself final : public Component {
public:
    static constexpr float DefaultSpeed = 5.0f;
    static constexpr int AxisUp = 0;
    static constexpr int AxisForward = 1;

    float angleSpeed = 0.0f;
    int anchor = AxisUp;

    void Start() override;
    void Update() override;

private:
    glm::vec3 euler_{0.0f};
};

}  // namespace mm
