#pragma once
// A neighbouring building of the street, low-poly: a body of a few storeys, windows with frames and sills
// (some with shutters or flower boxes), a cornice, and at street level a small shop front with an awning
// and a sign, or a front door with steps.

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class TownHouse {
public:
    struct Style {
        float width = 10.0f;
        float depth = 8.0f;
        int storeys = 3;
        glm::vec4 wall{1.0f};
        glm::vec4 trim{1.0f};
        // Awning, sign and door colour.
        glm::vec4 accent{1.0f};
        // Brick walls instead of plaster.
        bool brick = false;
        // A shop at street level (else a front door between two windows).
        bool shopFront = true;
        // 0 plain windows, 1 shutters, 2 flower boxes.
        int windowStyle = 0;
    };

    static constexpr float GroundStoreyHeight = 3.4f;
    static constexpr float UpperStoreyHeight = 3.0f;

    // Builds the house under parent with the middle of its front at `position` on the ground; its front faces
    // +Z turned by yaw degrees about the vertical, and its body lies behind the front.
    static GameObject* Build(GameObject* parent, const std::string& name, const glm::vec3& position,
                             float yaw, const Style& style);
    // The height of a house of that many storeys, cornice included.
    static float Height(int storeys);
};

}  // namespace mm::content
