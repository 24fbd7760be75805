#pragma once
// The shop's own objects in the shop scene, built after the building and its furniture: the shop object with
// ShopManager (its partition walls, door, queue spots beside the counter), and the trash can's behaviour
// (TrashCan) on the furniture's "垃圾桶".
//
// The shop object stands at ShopOrigin in the building's frame, so that the places the shop works with in
// its own frame fall on the starting floor: delivered boxes appear at (10, 4, -10), 3 m above the floor in
// the middle of its depth, and partition wall m stands at x = m x -1.7 like the building's walls. The
// building's first partition wall is the shop's wallPrefab and its other nine stand in for the shop's copies
// of it (each given a collider), so no wall stands twice.

#include <glm/vec3.hpp>

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class ShopFloorLayout {
public:
    static constexpr const char* ShopObjectName = "Shop";
    static constexpr glm::vec3 ShopOrigin{0.0f, -1.0f, 16.0f};
    // The first queue spot (at the counter's customer side) and the step to the next one, in the building's
    // frame.
    static constexpr glm::vec3 FirstQueueSpot{2.7f, 0.0f, 2.9f};
    static constexpr glm::vec3 QueueStep{0.0f, 0.0f, 0.9f};

    // Builds the objects under the building's plot (the building "单独超市" is its child).
    static void Build(GameObject* plot);
    // Replaces the plain item of the furniture's trash can by its TrashCan.
    static void GiveTrashCanItsBehaviour();
};

}  // namespace mm::content
