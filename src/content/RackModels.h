#pragma once
// The eight rack models (prefabs under "ItemPrefabs/Rack/", named by the item table's prefabsname): produce
// racks of slanted crates, dry-goods shelves, glass-door fridges, a chest freezer and a storage rack.
//
// Every model has the same children, found by name by the placement code:
//   "NormalMode/模型"  the rack as it stands
//   "MoveMode/模型"    the same shape, drawn with the ghost materials while the rack is carried
//   "UseArea/模型"     the standing area in front of the rack (a slab on its -z side)
//   "OtherCheck"       the check volume (its collider is added when the rack is set up)
//   "内容"             the shelf layers "Layer.0", "Layer.1" ... in order, each with its price label
// Rack frame: the origin is the middle of the footprint on the floor, the front faces -z. A layer's origin is
// the front edge of its shelf: goods rows start there and grow towards +z, centred on the layer's x = 0.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class RackModels {
public:
    // --- model names (the item table's prefabsname) ---
    static constexpr std::string_view Names[] = {
        "果蔬货架.0", "果蔬货架.1", "干货架.0", "干货架.1", "冰箱.0", "冰箱.1", "冰柜.0", "储物架.0",
    };

    // --- child names ---
    static constexpr const char* NormalModeName = "NormalMode";
    static constexpr const char* MoveModeName = "MoveMode";
    static constexpr const char* UseAreaName = "UseArea";
    static constexpr const char* OtherCheckName = "OtherCheck";
    static constexpr const char* ModelName = "模型";
    static constexpr const char* ContentsName = "内容";
    static constexpr const char* LabelName = "GoodsLabel";
    static constexpr const char* LabelGlowName = "Glow";
    static constexpr const char* LabelLogoName = "Logo";
    static constexpr const char* LabelTextName = "Text";
    // "Layer.0", "Layer.1" ...
    static std::string LayerName(int index);

    // The prefab key of a model: the rack folder followed by its name.
    static std::string AssetKey(std::string_view name);
    // Registers the eight prefabs with the content registry (and the rack components' set-up with them).
    static void Register();
    // Builds the model `name` under parent; nullptr for an unknown name.
    static GameObject* Build(std::string_view name, GameObject* parent);
    // A price label: a small card with the product image "Logo" and the price "Text", facing -z.
    static GameObject* BuildLabel(GameObject* parent, const glm::vec3& position, float tiltDegrees);
};

}  // namespace mm::content
