#pragma once
// The shop scene's rack places: "Rack.Spawn.Point", where delivered racks appear, and the places of the two
// starter racks a new game begins with (the produce rack and the dry-goods rack, against the back wall of
// the starting floor, facing the room).

#include <glm/vec3.hpp>

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class RackFloor {
public:
    static constexpr const char* SpawnPointName = "Rack.Spawn.Point";
    static constexpr const char* FruitPlaceName = "Rack.Place.Fruit";
    static constexpr const char* DryPlaceName = "Rack.Place.Dry";
    static constexpr const char* ManagerName = "RackManager";

    // Places in the shop building's frame (metres). Racks face -z, towards the door.
    static constexpr glm::vec3 SpawnPoint{4.6f, 0.0f, 3.2f};
    static constexpr glm::vec3 FruitPlace{2.0f, 0.0f, 11.3f};
    static constexpr glm::vec3 DryPlace{4.3f, 0.0f, 11.55f};

    // Builds the places under the shop's plot.
    static void Build(GameObject* plot);
};

}  // namespace mm::content
