#pragma once
// Makes its object pulse: from its own scale towards (1.2, 1.2, 0) over 0.8 seconds and back, without end.

#include <glm/vec3.hpp>

#include "host/Component.h"
#include "host/tween/Tween.h"

namespace mm {

class StartAni final : public Component {
public:
    static constexpr glm::vec3 PulseScale{1.2f, 1.2f, 0.0f};
    static constexpr float PulseSeconds = 0.8f;

    void Start() override;
    void OnDestroy() override;

private:
    Tween pulse_;
};

}  // namespace mm
