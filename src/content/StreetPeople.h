#pragma once
// The people of the street: the object "NpcManager" whose children are the walking lines "Line00"... with
// their waypoints (Line00 runs along the shop's front, its waypoints 2 and 3 on either side of the door),
// the customer spawn points in front of the door, the walkable entrance from the pavement through the door,
// and the character templates.

#include <glm/vec3.hpp>

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class StreetPeople {
public:
    static constexpr const char* ManagerName = "NpcManager";
    static constexpr const char* EntranceName = "Street.Entrance";
    // Passers-by created at start, half of them men.
    static constexpr int PasserByCount = 12;

    // Builds the lines and the manager under parent (nullptr: a root of the active scene).
    static GameObject* Build(GameObject* parent);
};

}  // namespace mm::content
