#pragma once
// The goods models, one per product of the item table, registered under the goods folder followed by the
// table's "prefabsname" ("ItemPrefabs/Item/Apple"). Every model is low-poly, stands on its local origin
// (the middle of its base) and has:
// - a box collider on its root that wraps the whole product;
// - a first child "Bounds": a box mesh of the product's footprint whose renderer is switched off. It is the
//   mesh a box's goods grid measures (the first mesh below a goods object), so the grid spaces goods by
//   their real size, and a shelf can do the same;
// - the visible parts after it.
// Sizes are chosen so that a delivered box ("oneitemcount" goods) lies inside the carton's and the crate's
// goods holder (BoxModels::HolderSize) and a shelf layer can hold them in rows.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class ProductModels {
public:
    static constexpr const char* BoundsName = "Bounds";

    // Every product model's name (the item table's prefabsname), in item table order.
    static const std::vector<std::string>& Names();
    // The product's size in metres (x across, y up, z deep), or (0, 0, 0) for an unknown name.
    static glm::vec3 Size(std::string_view prefab);
    // The asset key: the goods folder followed by the name.
    static std::string AssetKey(std::string_view prefab);

    // Builds the model named prefab under parent (nullptr: a root of the active scene); nullptr when there is
    // no such product.
    static GameObject* Build(std::string_view prefab, GameObject* parent);
    // Registers every product model with the content registry.
    static void Register();
};

}  // namespace mm::content
