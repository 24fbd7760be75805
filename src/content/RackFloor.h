#pragma once
// The shop scene's rack registry and "Rack.Spawn.Point", where delivered racks appear. The registry's
// starter racks stand at the furniture's rack places ("DefaultFuritRackPos", "DefaultDryRackPos").

#include <glm/vec3.hpp>

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class RackFloor {
public:
    static constexpr const char* SpawnPointName = "Rack.Spawn.Point";
    static constexpr const char* ManagerName = "RackManager";

    // In the shop building's frame (metres): on the open floor between the door and the racks.
    static constexpr glm::vec3 SpawnPoint{4.6f, 0.0f, 4.2f};

    // Builds the spawn point under the shop's plot and the registry; after the shop and its furniture.
    static void Build(GameObject* plot);
};

}  // namespace mm::content
