#pragma once
// The shop building "单独超市" (a prefab under "ItemPrefabs/Buildings/"): a glass-fronted corner shop with
// its tiled floor, walls, ceiling lamps, a door in the glass front and ten partition walls that close off the
// floor still to be opened by the "space" licences.
//
// Layout (the building's local frame, metres): the front is the plane z = 0 and faces -Z (the street); the
// floor runs from x = LeftWallX to x = RightWallX and from z = 0 to z = Depth. The floor the player starts
// with lies between the first partition wall (x = 0) and the right wall; partition wall i stands at
// x = i x -PartitionWallSpacing, so each one taken away opens one more strip of floor.

#include <string>

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class ShopBuilding {
public:
    // The prefab's name in the buildings folder, and the name of its root.
    static constexpr const char* AssetName = "单独超市";

    // --- dimensions ---
    // Wide enough that the spot where delivered boxes appear (x = 10) lies on the starting floor.
    static constexpr float RightWallX = 11.4f;
    static constexpr int PartitionWallCount = 10;
    static constexpr float PartitionWallSpacing = 1.7f;
    static constexpr float LeftWallX = -PartitionWallCount * PartitionWallSpacing;
    static constexpr float Depth = 12.0f;
    static constexpr float CeilingHeight = 3.4f;
    static constexpr float OuterWallThickness = 0.2f;
    // The door in the glass front: its centre and width.
    static constexpr float DoorCenterX = 6.3f;
    static constexpr float DoorWidth = 1.8f;

    // --- object names later features look for ---
    static constexpr const char* FloorName = "Shop.Floor";
    static constexpr const char* DoorName = "Shop.Door";
    static constexpr const char* FrontName = "Shop.Front";
    // "PartitionWall.0" (the one next to the starting floor) to "PartitionWall.9".
    static std::string PartitionWallName(int index);

    // The prefab's key: the buildings folder followed by AssetName.
    static std::string AssetKey();
    // Registers the prefab with the content registry.
    static void Register();
    // Builds the building under parent (nullptr: a root of the active scene) and answers its root.
    static GameObject* Build(GameObject* parent);
};

}  // namespace mm::content
