#pragma once
// The floor objects' behaviour and models: the open/closed sign's two faces (a mint OPEN board and a red
// CLOSED board, each worded on both sides) with the sign's ActiveMark, the ordering computer's
// BuyGoodsComputer, and the free gift box (a ribboned box with a pulsing FREE tag and the products it may
// give turning on its lid).

#include <glm/vec3.hpp>

namespace mm {
class GameObject;
class ShopManager;
}  // namespace mm

namespace mm::content {

class FloorObjects {
public:
    static constexpr const char* OpenFaceName = "OpenMark";
    static constexpr const char* CloseFaceName = "CloseMark";
    static constexpr const char* GiftBoxName = "FreeGiftBox";
    // Building frame, on the floor: by the right wall between the trash can and the computer.
    static constexpr glm::vec3 GiftBoxPosition{8.45f, 0.0f, 5.4f};

    // Gives the furniture under the shop building its behaviour and adds the gift box; the sign shows the
    // shop's door state through shop->activeMark.
    static void Build(GameObject* building, ShopManager* shop);
};

}  // namespace mm::content
