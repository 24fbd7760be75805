#pragma once
// The two boxes goods arrive in, registered under the box folder:
// - "木架箱", the wooden crate: an open tray of slats, for fruit and vegetables;
// - "纸箱", the carton: a cardboard box with four lid flaps, for every other kind of goods. Its clips
//   "Box_Open" and "Box_Close" (on the root) swing the flaps out and back.
// Both stand on their local origin (the middle of the bottom) and have the same layout:
//   root            rigid body (dynamic), the lid clips on the carton
//   ├─ "模型"       the box collider and the visible box
//   └─ "内容"       the goods holder on the inner floor; goods lie on it in a grid (SortItem)

#include <string>

#include <glm/vec3.hpp>

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class BoxModels {
public:
    static constexpr const char* CrateName = "木架箱";
    static constexpr const char* CartonName = "纸箱";
    static constexpr const char* ModelChildName = "模型";
    static constexpr const char* HolderChildName = "内容";
    static constexpr const char* OpenClip = "Box_Open";
    static constexpr const char* CloseClip = "Box_Close";
    // How long the lid takes to open or close.
    static constexpr float LidSeconds = 0.5f;
    // The room the goods have on the holder (x across, y up to the lid, z deep), the same in both boxes.
    static constexpr glm::vec3 HolderSize{0.56f, 0.3f, 0.4f};
    static constexpr float BoxMass = 2.0f;

    static std::string AssetKey(const std::string& name);
    static GameObject* BuildCrate(GameObject* parent);
    static GameObject* BuildCarton(GameObject* parent);
    // Registers both boxes with the content registry.
    static void Register();
};

}  // namespace mm::content
