#pragma once
// On the player: while a rack is carried, it floats where the player looks on the floor racks may stand on
// ("CanSetArea"), never farther than 5 units; looking farther keeps it 5 units ahead.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "host/Component.h"
#include "host/Object.h"

namespace mm {

class GameObject;

class LookForPlace final : public Component {
public:
    static constexpr float MinMove = 0.1f;

    Handle<GameObject> onHoldItem;
    float maxDetectionDistance = 100.0f;
    float maxOffset = 5.0f;
    glm::vec2 centerPos{0.0f};

    // Where the carried item goes for a gaze hit (or none) from a player at `player` facing `forward`.
    static glm::vec3 Target(const glm::vec3& player, const glm::vec3& forward, const glm::vec3* hitPoint,
                            float maxOffset);

    void Awake() override;
    void Update() override;
};

}  // namespace mm
