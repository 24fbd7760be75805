/*
 * Assembles a house from primitive parts under one group, in local space with the ground at y = 0
 * and the front wall on z = 0. Build sizes the body from Height, adds the trim, hands the street
 * level to ShopFront or FrontDoor, then sets rows of windows on the upper storeys. The body
 * reaches back into negative z and the facade parts are centred at small positive z, so a part's z
 * decides what it shows in front of.
 */
#include "content/TownHouse.h"

#include <algorithm>
#include <memory>

#include "content/ContentTextures.h"
#include "content/ModelKit.h"
#include "content/Palette.h"
#include "host/GameObject.h"
#include "host/render/Material.h"

namespace mm::content {
namespace {

using render::Material;
using render::PrimitiveType;
namespace pal = palette;

constexpr float CorniceHeight = 0.35f;
constexpr float PlinthHeight = 0.35f;
constexpr float WindowWidth = 1.05f;
constexpr float WindowHeight = 1.45f;
constexpr float WindowSpacing = 2.6f;
constexpr float BrickCourseMetres = 0.6f;  // one texture repeat: 8 courses
constexpr float BrickRunMetres = 1.0f;     // one texture repeat: 4 bricks

glm::vec4 Darker(const glm::vec4& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// `at` is the centre of the pane on the wall's plane. The layers step outwards: the frame ends at
// z = 0.06, the pane at 0.075 and the bars at 0.095, so each shows in front of the one before. A
// new layer needs its own front depth, or the faces would flicker.
void Window(GameObject* house, const glm::vec3& at, const TownHouse::Style& style, int index) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    GameObject* w = ModelKit::Group("Window", house, at);
    ModelKit::Box("Frame", w, {0.0f, 0.0f, 0.03f}, {WindowWidth + 0.16f, WindowHeight + 0.16f, 0.06f},
                  style.trim, kit.satin);
    ModelKit::Box("Pane", w, {0.0f, 0.0f, 0.05f}, {WindowWidth, WindowHeight, 0.05f}, pal::WindowPane,
                  kit.glossy);
    ModelKit::Box("Bar", w, {0.0f, 0.0f, 0.08f}, {0.05f, WindowHeight, 0.03f}, style.trim, kit.satin);
    ModelKit::Box("Bar", w, {0.0f, 0.15f, 0.08f}, {WindowWidth, 0.05f, 0.03f}, style.trim, kit.satin);
    ModelKit::Box("Sill", w, {0.0f, -WindowHeight * 0.5f - 0.1f, 0.1f}, {WindowWidth + 0.34f, 0.08f, 0.2f},
                  style.trim, kit.satin);
    if (style.windowStyle == 1) {
        // Each shutter is centred 0.845 from the window's middle and is 0.42 wide, so it spans
        // 0.635 to 1.055 and clears the frame's edge at 0.605.
        for (const float side : {-1.0f, 1.0f})
            ModelKit::Box("Shutter", w, {side * (WindowWidth * 0.5f + 0.32f), 0.0f, 0.05f},
                          {0.42f, WindowHeight + 0.1f, 0.04f}, style.accent, kit.satin);
    } else if (style.windowStyle == 2 && index % 2 == 0) {
        // Boxes go under even indices only; on the upper storeys this alternates them along a row
        // and from one row to the next.
        ModelKit::Box("FlowerBox", w, {0.0f, -WindowHeight * 0.5f - 0.05f, 0.22f}, {WindowWidth, 0.2f, 0.22f},
                      pal::Terracotta, kit.satin);
        for (int f = 0; f < 4; ++f)
            ModelKit::Part("Flower", w, PrimitiveType::Sphere, kit.matte,
                           {-0.38f + 0.25f * static_cast<float>(f), -WindowHeight * 0.5f + 0.1f, 0.24f},
                           glm::vec3(0.22f), f % 2 == 0 ? pal::TomatoRed : pal::Leaf);
    }
}

// Everything is laid out from the door, which keeps 1.3 from the house's right edge; the window
// takes what is left. For a width of 10 the door is at x = 3.7 and the window runs from -4.5 to
// 2.9, 7.4 wide. The window is the house's width less 2.6 and the display 0.2 narrower still, so
// the width must stay above 2.8 to keep the sizes positive.
void ShopFront(GameObject* house, const TownHouse::Style& style) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    const float w = style.width;
    const float doorX = w * 0.5f - 1.3f;
    const float windowLeft = -w * 0.5f + 0.5f;
    const float windowRight = doorX - 0.8f;
    const float windowWidth = windowRight - windowLeft;
    const float windowMid = (windowLeft + windowRight) * 0.5f;
    ModelKit::Box("ShopWindow.Frame", house, {windowMid, 1.55f, 0.03f}, {windowWidth + 0.2f, 2.2f, 0.06f},
                  Darker(style.accent, 0.7f), kit.satin);
    ModelKit::Box("ShopWindow", house, {windowMid, 1.55f, 0.06f}, {windowWidth, 2.0f, 0.04f}, pal::WindowPane,
                  kit.glossy);
    // Goods behind the glass: a warm glow of a lit display.
    ModelKit::Box("ShopWindow.Display", house, {windowMid, 0.75f, 0.07f}, {windowWidth - 0.2f, 0.35f, 0.03f},
                  pal::LampGlow, kit.glow);
    ModelKit::Box("Door", house, {doorX, 1.15f, 0.04f}, {1.1f, 2.3f, 0.08f}, Darker(style.accent, 0.75f),
                  kit.satin);
    ModelKit::Box("Door.Glass", house, {doorX, 1.5f, 0.08f}, {0.7f, 1.1f, 0.03f}, pal::WindowPane,
                  kit.glossy);
    ModelKit::Part("Door.Knob", house, PrimitiveType::Sphere, kit.glossy, {doorX - 0.38f, 1.1f, 0.1f},
                   glm::vec3(0.08f), pal::Mustard);
    // A plain awning over the window, tilted down to the street, and the sign above it.
    ModelKit::Part("Awning", house, PrimitiveType::Box, kit.matte, {windowMid, 2.8f, 0.6f},
                   {windowWidth + 0.4f, 0.05f, 1.2f}, style.accent, {20.0f, 0.0f, 0.0f});
    ModelKit::Box("Sign", house, {windowMid, 3.1f, 0.05f}, {windowWidth * 0.7f, 0.42f, 0.08f}, style.trim,
                  kit.satin);
    ModelKit::Box("Sign.Mark", house, {windowMid, 3.1f, 0.1f}, {windowWidth * 0.4f, 0.16f, 0.03f},
                  style.accent, kit.satin);
}

void FrontDoor(GameObject* house, const TownHouse::Style& style) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    ModelKit::Box("Door.Frame", house, {0.0f, 1.25f, 0.03f}, {1.5f, 2.6f, 0.06f}, style.trim, kit.satin);
    ModelKit::Box("Door", house, {0.0f, 1.2f, 0.06f}, {1.2f, 2.4f, 0.06f}, style.accent, kit.satin);
    ModelKit::Part("Door.Knob", house, PrimitiveType::Sphere, kit.glossy, {0.42f, 1.15f, 0.1f},
                   glm::vec3(0.08f), pal::Mustard);
    ModelKit::Box("Step", house, {0.0f, 0.08f, 0.3f}, {1.9f, 0.16f, 0.6f}, pal::Kerb, kit.matte);
    // Index 1 is odd, so these two windows get no flower boxes, though they do get shutters. They
    // scale with the house while the door does not: the sills meet the door frame once the width
    // falls to about 5.2.
    for (const float side : {-1.0f, 1.0f})
        Window(house, {side * style.width * 0.28f, 1.7f, 0.0f}, style, 1);
}

}  // namespace

// Three storeys give 3.4 + 2 * 3.0 + 0.35 = 9.75. A count of zero or less is taken as one storey,
// 3.75.
float TownHouse::Height(int storeys) {
    return GroundStoreyHeight + UpperStoreyHeight * static_cast<float>(std::max(0, storeys - 1)) +
           CorniceHeight;
}

GameObject* TownHouse::Build(GameObject* parent, const std::string& name, const glm::vec3& position,
                             float yaw, const Style& style) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    GameObject* house = ModelKit::Group(name, parent, position, {0.0f, yaw, 0.0f});
    const float w = style.width;
    const float h = Height(style.storeys);

    std::shared_ptr<Material> body = kit.matte;
    glm::vec4 bodyColor = style.wall;
    if (style.brick) {
        // Each brick house makes its own material because the tiling depends on its size; setting
        // it on the shared matte would change every part that uses that one. A front 10 wide and
        // 9.75 high repeats the texture 10 times across and 16.25 times up.
        body = Material::Create(name + ".Brick");
        body->SetTexture(ContentTextures::Brick);
        body->SetTiling({w / BrickRunMetres, h / BrickCourseMetres});
        body->SetSpecular(0.05f);
        // White, so that the texture keeps its own colours; style.wall has no effect on a brick
        // house.
        bodyColor = glm::vec4(1.0f);
    }
    ModelKit::Box("Body", house, {0.0f, h * 0.5f, -style.depth * 0.5f}, {w, h, style.depth}, bodyColor, body);
    ModelKit::Box("Plinth", house, {0.0f, PlinthHeight * 0.5f, 0.02f}, {w, PlinthHeight, 0.06f},
                  Darker(style.trim, 0.7f), kit.matte);
    ModelKit::Box("Cornice", house, {0.0f, h - CorniceHeight * 0.5f, 0.12f}, {w + 0.3f, CorniceHeight, 0.3f},
                  style.trim, kit.satin);
    ModelKit::Box("Band", house, {0.0f, GroundStoreyHeight, 0.05f}, {w, 0.14f, 0.12f}, style.trim, kit.satin);

    if (style.shopFront) {
        ShopFront(house, style);
    } else {
        FrontDoor(house, style);
    }

    // Rounding down keeps the windows at least WindowSpacing apart: a width of 10 gives 3 windows,
    // 3.33 apart. Below 5.2 the minimum of two takes over and they move closer together.
    const int perStorey = std::max(2, static_cast<int>(w / WindowSpacing));
    const float spacing = w / static_cast<float>(perStorey);
    for (int storey = 1; storey < style.storeys; ++storey) {
        // The middle of the storey, raised by 0.1: storey 1 has its windows at y = 5.0 and storey
        // 2 at 8.0. Storey 0 is the street level, already built above, so the loop starts at 1.
        const float y = GroundStoreyHeight + UpperStoreyHeight * (static_cast<float>(storey) - 0.5f) + 0.1f;
        for (int i = 0; i < perStorey; ++i)
            Window(house, {-w * 0.5f + spacing * (static_cast<float>(i) + 0.5f), y, 0.0f}, style, i + storey);
    }
    return house;
}

}  // namespace mm::content
