#pragma once
// The renderer's demo: a warmly lit shop corner built from primitives (a rack of goods, a counter with an
// outlined carton, a customer figure, a lamp), a title on screen in English and Chinese, a world-space
// price label with an icon, and a radial fill. The screenshot tests look at it by the object names below.

#include <string_view>

#include <glm/vec4.hpp>
#include "framework/LayoutNames.h"

namespace mm {
class Engine;
class Scene;
}  // namespace mm

namespace mm::content {

class DemoScene {
public:
    static constexpr const char* Name = "DemoScene";

    // Object names the tests find.
    static constexpr std::string_view OutlinedObject = "Demo.Carton";
    static constexpr std::string_view PriceLabel = "Demo.PriceLabel";
    static constexpr std::string_view PriceText = "Demo.PriceText";
    static constexpr std::string_view TitleText = "Demo.Title";
    static constexpr std::string_view Camera = "Demo.Camera";
    static constexpr std::string_view Sun = LayoutNames::CityLight;

    static constexpr const char* Title = "MiniMart 超市";
    static constexpr const char* Price = "¥12.50";
    // The carton's outline: the default highlight green, 4 pixels wide.
    static constexpr glm::vec4 OutlineColor{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr float OutlineWidth = 4.0f;

    static void Register(Engine& engine);
    static void Build(Scene& scene);
};

}  // namespace mm::content
