#pragma once
// The shop's fixed furniture on the starting floor, under "Supermarket.Position": the checkout counter
// "收银台", the ordering computer "进货电脑", the trash can "垃圾桶", the open/closed sign "开关门标志" and
// the places of the two starter racks. Each piece is a model with its collider (the player walks around it
// and looks at it) carrying a plain item with its name, until its own feature gives it behaviour (the sign's
// stand carries none: its faces are its items).
//
// Positions are in the shop building's frame (see ShopBuilding.h): the front at z = 0, the starting floor
// between x = 0 and x = 9.

#include <glm/vec3.hpp>

#include "data/GameDefine.h"
#include "framework/LayoutNames.h"

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class ShopFurniture {
public:
    // --- object names ---
    static constexpr const char* RootName = LayoutNames::SupermarketPosition;
    // The tutorial points at these four by name.
    static constexpr const char* TrashCanName = GameDefine::TutorialObjName[1].data();
    static constexpr const char* SignName = GameDefine::TutorialObjName[2].data();
    static constexpr const char* CounterName = GameDefine::TutorialObjName[3].data();
    static constexpr const char* ComputerName = GameDefine::TutorialObjName[4].data();
    // The mouth of the trash can, where thrown boxes go.
    static constexpr const char* TrashEnterPosName = "EnterPos";
    // Where the starter fruit-and-vegetable rack and the starter dry-goods rack stand.
    static constexpr const char* DefaultFuritRackName = "DefaultFuritRackPos";
    static constexpr const char* DefaultDryRackName = "DefaultDryRackPos";
    // The model child of each piece.
    static constexpr const char* ModelName = "模型";

    // --- places (building frame, on the floor) ---
    static constexpr glm::vec3 CounterPosition{1.7f, 0.0f, 3.2f};
    static constexpr glm::vec3 ComputerPosition{8.35f, 0.0f, 8.6f};
    static constexpr glm::vec3 TrashCanPosition{8.35f, 0.0f, 1.3f};
    static constexpr glm::vec3 SignPosition{5.05f, 0.0f, 0.55f};
    static constexpr glm::vec3 DefaultFuritRackPosition{3.6f, 0.0f, 10.6f};
    static constexpr glm::vec3 DefaultDryRackPosition{6.0f, 0.0f, 10.6f};
    // Height of the sign faces' centre above the floor.
    static constexpr float SignFaceHeight = 1.3f;
    // Height of the computer's screen centre above the floor (the player looks at it).
    static constexpr float ComputerScreenHeight = 1.12f;

    // Builds the furniture under `shop` (the building's root) and answers "Supermarket.Position".
    static GameObject* Build(GameObject* shop);
};

}  // namespace mm::content
