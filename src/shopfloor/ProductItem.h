#pragma once
// The product record on every goods object: what it is, the price it sells for and where it is stored. It
// travels from the box to the shelf, into a customer's basket and onto the counter.

#include <glm/vec4.hpp>

#include "host/Component.h"
#include "shopfloor/StorageType.h"

namespace mm {

class ProductItem : public Component {
public:
    // The outline of goods waiting on the counter to be scanned.
    static constexpr glm::vec4 HightLightColor{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr float HightLightWidth = 3.0f;

    // Item id (item table).
    int id = -1;
    // Selling price, fixed when a customer takes the goods from a shelf.
    float price = 0.0f;
    // The storage class the goods belong in.
    StorageType type = StorageType::常温包装;

    // --- the outline (round the whole product model) ---
    void ShowHightLight();
    void HideHightLight();
    bool IsHightLightOn() const;
};

}  // namespace mm
