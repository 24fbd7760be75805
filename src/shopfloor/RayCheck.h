#pragma once
// The probe on a movable item's check volume: five rays cast straight down each frame while the item is
// carried. The place is good when every ray hits something and none hits a "NoSetArea" collider (a wall,
// another rack's footprint or standing area); the verdict goes to OnCheckOver.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "host/Component.h"
#include "host/Object.h"
#include "host/physics/RaycastHit.h"

namespace mm {

class BoxCollider;
class Collider;

class RayCheck final : public Component {
public:
    static constexpr int RayCount = 5;
    static constexpr int MaxHits = 8;
    // Rays start this high above the volume's base, in its local space.
    static constexpr float ProbeHeight = 5.0f;
    // The volume test leaves this much room at each face, so racks may stand side by side.
    static constexpr float VolumeMargin = 0.02f;

    std::uint32_t layerMask = 0;
    std::array<glm::vec3, 4> checkPos{};
    float checkDis = 10.0f;
    Handle<BoxCollider> cBox;
    std::function<void(bool)> OnCheckOver;
    bool needCheck = false;
    bool isInit = false;
    std::array<RaycastHit, MaxHits> hitsBuffers{};

    // Takes the volume's box collider and works out the probe points from it.
    void Init(std::uint32_t mask);
    // The five ray origins in world space (probe points 0 to 3 and the centre).
    std::array<glm::vec3, RayCount> RayOrigins() const;
    // One probe now: the verdict (also sent to OnCheckOver).
    bool Probe();

    void Update() override;

private:
    // Any "NoSetArea" collider inside the check volume (a wall between the probe points).
    bool VolumeBlocked() const;

    glm::vec3 down_{0.0f, -1.0f, 0.0f};
    glm::vec3 centre_{0.0f};
    // What VolumeBlocked found, kept so that a probe allocates nothing.
    mutable std::vector<Collider*> overlaps_;
};

}  // namespace mm
