#pragma once
// The player in the shop scene, "Player": a body that stands on the floor and is stopped by walls and
// furniture (a box collider and a rigid body that does not tip over), the head camera "Main Camera" at eye
// height (1.7) with the sound listener, the "Hand" below and ahead of the eyes where a carried box sits, and
// the player's components (PBehaviour, LookWhatLook, PMoveAndView). The on-screen controls start its
// movement once it exists.

#include <glm/vec3.hpp>

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class PlayerObject {
public:
    static constexpr const char* Name = "Player";
    static constexpr const char* CameraName = "Main Camera";
    static constexpr float EyeHeight = 1.7f;
    static constexpr float FieldOfView = 62.0f;
    static constexpr float FarPlane = 220.0f;
    // The body: a column 0.6 m across and 1.8 m tall standing on the player's origin.
    static constexpr glm::vec3 BodySize{0.6f, 1.8f, 0.6f};
    static constexpr float BodyMass = 1.0f;
    // Where the carried box sits, seen from the eyes.
    static constexpr glm::vec3 HandPosition{0.0f, -0.55f, 0.75f};

    // Builds the player standing at `position` (world), facing `yaw` degrees about the up axis with the
    // head pitched by `pitch` degrees (positive looks down).
    static GameObject* Build(const glm::vec3& position, float yaw, float pitch);
};

}  // namespace mm::content
