#pragma once
// The street in front of the shop: pavements with kerbs on both sides of a two-lane road with markings and a
// zebra crossing at the shop's door, street lamps, trees, benches, a bus shelter, two parked cars, and the
// neighbouring houses on both sides of the road.
//
// Layout (world metres, the shop's front on the plane z = 0 facing -Z): the shop's pavement runs from
// z = ShopPavementZ to 0, the road from FarKerbZ to ShopPavementZ, the far pavement from FarFrontZ to
// FarKerbZ, where the far houses' fronts stand. Pavements are at ground level (y = 0), the road lower.

#include <glm/vec2.hpp>

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class Street {
public:
    static constexpr float ShopPavementZ = -4.5f;
    static constexpr float FarKerbZ = -12.5f;
    static constexpr float FarFrontZ = -16.5f;
    static constexpr float RoadHeight = -0.15f;
    static constexpr float HalfLength = 70.0f;

    // Object names later features look for.
    static constexpr const char* RootName = "Street";
    static constexpr const char* RoadName = "Street.Road";
    static constexpr const char* ShopPavementName = "Street.Pavement.Shop";
    static constexpr const char* FarPavementName = "Street.Pavement.Far";

    // Builds the street under parent (nullptr: a root of the active scene). The shop's plot spans
    // shopSpanX (its left and right outer walls) and is left free for the shop building.
    static GameObject* Build(GameObject* parent, glm::vec2 shopSpanX);
};

}  // namespace mm::content
