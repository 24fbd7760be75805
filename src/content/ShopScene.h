#pragma once
// The shop scene "Main_Game_1": the street, the shop building on its plot, the city lights the game clock
// dims in the evening ("City.Light", the sun, and "City.Light.01", the sky's fill), the shop's fixed
// furniture, the box spawn point and the player a few steps in from the door.

#include <glm/vec3.hpp>
#include "framework/LayoutNames.h"

namespace mm {
class Engine;
class Scene;
}  // namespace mm

namespace mm::content {

class ShopScene {
public:
    static constexpr const char* Name = LayoutNames::ShopScene;

    // --- object names ---
    static constexpr const char* SunName = LayoutNames::CityLight;
    static constexpr const char* FillLightName = "City.Light.01";
    // Where the shop building stands.
    static constexpr const char* SuperMarketPosName = "SuperMarketPos";
    static constexpr const char* BoxSpawnPointName = "Box.Spawn.Point";
    static constexpr const char* CameraName = "Main Camera";
    // The child of "TutorialCamGroupRoot" at the box spawn point.
    static constexpr const char* TutorialBoxTargetName = "TutorialBox";

    // Daytime intensity of the city lights (the clock's maximum).
    static constexpr float DaylightIntensity = 0.8f;
    static constexpr float EyeHeight = 1.7f;
    // Where the player stands when the shop opens, in the building's frame: a few steps in from the door.
    static constexpr glm::vec3 PlayerStart{5.4f, 0.0f, 4.6f};

    static void Register(Engine& engine);
    static void Build(Scene& scene);
};

}  // namespace mm::content
