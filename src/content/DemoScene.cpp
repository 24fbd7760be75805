/*
 * Builds a small shop interior from primitive shapes, lights and two canvases, with its measures
 * and colours written as constants. Register ties the scene's name to Build, which hangs
 * everything under one root object. The builder functions share little beyond that root: Part
 * makes a tinted mesh, Shadow lays a dark patch on the floor, and AddText and AddImage make UI
 * pieces that the caller then places. Lengths are in metres, the floor lies at y = 0 and the back
 * wall stands towards +z.
 */
#include "content/DemoScene.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/render/Camera.h"
#include "host/render/Light.h"
#include "host/render/Material.h"
#include "host/render/MeshRenderer.h"
#include "host/render/Outline.h"
#include "host/render/RenderSettings.h"
#include "host/render/TextureLibrary.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

namespace mm::content {
namespace {

using render::Material;
using render::MeshRenderer;
using render::PrimitiveType;

constexpr const char* FloorTexture = "Demo/FloorTiles";
constexpr int FloorTexturePixels = 128;
constexpr float RoomHalfWidth = 4.0f;
constexpr float RoomDepth = 9.0f;
// The z of the back wall. The floor runs from there towards the camera, from 4.4 down to 4.4 - 9 =
// -4.6.
constexpr float RoomBack = 4.4f;
constexpr float WallHeight = 3.0f;
constexpr float WallThickness = 0.2f;
constexpr float EyeHeight = 1.6f;

// Warm palette.
constexpr glm::vec4 Cream{0.96f, 0.91f, 0.82f, 1.0f};
constexpr glm::vec4 Peach{0.95f, 0.74f, 0.58f, 1.0f};
constexpr glm::vec4 Wood{0.70f, 0.48f, 0.30f, 1.0f};
constexpr glm::vec4 DarkWood{0.45f, 0.30f, 0.20f, 1.0f};
constexpr glm::vec4 Cardboard{0.78f, 0.60f, 0.40f, 1.0f};
constexpr glm::vec4 Tape{0.88f, 0.80f, 0.62f, 1.0f};
constexpr glm::vec4 TomatoRed{0.86f, 0.27f, 0.22f, 1.0f};
constexpr glm::vec4 Mustard{0.95f, 0.72f, 0.20f, 1.0f};
constexpr glm::vec4 Orange{0.98f, 0.56f, 0.16f, 1.0f};
constexpr glm::vec4 Teal{0.20f, 0.55f, 0.60f, 1.0f};
constexpr glm::vec4 Plum{0.55f, 0.30f, 0.45f, 1.0f};
constexpr glm::vec4 Olive{0.42f, 0.55f, 0.28f, 1.0f};
constexpr glm::vec4 Terracotta{0.76f, 0.42f, 0.30f, 1.0f};
constexpr glm::vec4 Denim{0.30f, 0.40f, 0.62f, 1.0f};
constexpr glm::vec4 Skin{0.93f, 0.75f, 0.60f, 1.0f};
constexpr glm::vec4 Ink{0.20f, 0.16f, 0.14f, 1.0f};

// A tiled floor: four warm tiles with grout, a little variation between them.
void RegisterFloorTexture() {
    render::TextureLibrary& lib = render::TextureLibrary::Get();
    // The library keeps the texture under its name, so building the scene again skips the pixel
    // work.
    if (lib.Contains(FloorTexture)) return;
    constexpr int N = FloorTexturePixels;
    // Two tiles each way. The tile index below relies on this: with N / 4 it would reach 3 + 2 * 3
    // = 9 and run past the four tones.
    constexpr int Tile = N / 2;
    constexpr int Grout = 3;
    render::Bitmap b(N, N);
    const std::array<glm::vec3, 4> tones{glm::vec3(0.84f, 0.76f, 0.65f), glm::vec3(0.80f, 0.71f, 0.60f),
                                         glm::vec3(0.82f, 0.74f, 0.63f), glm::vec3(0.86f, 0.78f, 0.68f)};
    const glm::vec3 grout(0.62f, 0.55f, 0.47f);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const int tx = x % Tile, ty = y % Tile;
            // Grout is drawn only on the low x and low y edge of a tile. As the texture repeats,
            // the next tile brings the line for the other side, so every joint is 3 pixels wide
            // and not 6.
            const bool isGrout = tx < Grout || ty < Grout;
            // Gives 0 to 3, by column and then by row. Pixel (70, 10) has tx = 6 and ty = 10, so
            // it is no grout, and its tile is 1 + 2 * 0 = 1.
            const int tile = x / Tile + 2 * (y / Tile);
            const glm::vec3 tone = tones[static_cast<std::size_t>(tile)];
            // A faint diagonal sheen so the tiles do not look flat.
            const float sheen = 0.02f * std::sin(static_cast<float>(tx + ty) * 0.15f);
            // The sheen adds at most 0.02 either way and leaves the grout alone, so the joints
            // keep one even colour.
            const glm::vec3 c = isGrout ? grout : tone + glm::vec3(sheen);
            std::uint8_t* p = b.at(x, y);
            // The clamp keeps the product within 0 to 255 before the cast, which drops the
            // fraction: a grout red of 0.62 gives 158.1 and is stored as 158.
            p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f);
            p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f);
            p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f);
            p[3] = 255;
        }
    lib.Register(FloorTexture, std::move(b), glm::vec4(0.0f), true);
}

// Position, angles and scale are local to the parent, so a part under a scaled parent is measured
// in that parent's units, as the carton's tape is.
GameObject* Part(const std::string& name, GameObject* parent, PrimitiveType shape,
                 const std::shared_ptr<Material>& m, const glm::vec3& position, const glm::vec3& scale,
                 const glm::vec4& color = glm::vec4(1.0f), const glm::vec3& euler = glm::vec3(0.0f)) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->SetLocalPosition(position);
    g->transform()->SetLocalEulerAngles(euler);
    g->transform()->SetLocalScale(scale);
    auto* r = g->AddComponent<MeshRenderer>(shape, m);
    // The tint goes on the renderer and not on the material, so parts can share one material and
    // still differ in colour, as the three walls do.
    r->SetColor(color);
    return g;
}

std::shared_ptr<Material> ShadowMaterial() {
    auto blob = Material::Create("Demo.Shadow", glm::vec4(0.15f, 0.09f, 0.05f, 1.0f));
    blob->SetTexture("Builtin/BlobShadow");
    // Unlit, so the lamps do not brighten the patch, and transparent, so the floor shows through
    // by the strength each shadow is given.
    blob->SetLit(false);
    blob->SetBlendMode(render::BlendMode::Transparent);
    return blob;
}

// A soft contact shadow on the floor under an object (footprint in metres); one material for all.
void Shadow(GameObject* root, const glm::vec3& at, const glm::vec2& footprint, float strength = 0.45f) {
    // Made on the first call and held until the program ends, so a rebuilt scene uses the same
    // material again.
    static const std::shared_ptr<Material> blob = ShadowMaterial();
    // Only x and z of the position count. The patch lies 4 mm above the floor, since two surfaces
    // at the same height would flicker against each other. It hangs on the root, so the position
    // must be in the root's space; the rack, counter and customer are direct children of the root,
    // and their local positions fit.
    Part("Shadow", root, PrimitiveType::Plane, blob, {at.x, 0.004f, at.z}, {footprint.x, 1.0f, footprint.y},
         glm::vec4(1.0f, 1.0f, 1.0f, strength));
}

void BuildRoom(GameObject* root) {
    // Comes first, so the texture exists by the time the floor material names it.
    RegisterFloorTexture();
    auto floor = Material::Create("Demo.Floor");
    floor->SetTexture(FloorTexture);
    // One repeat per metre, 8 across and 9 deep. Each repeat holds two tiles a side, so a floor
    // tile measures half a metre.
    floor->SetTiling({RoomHalfWidth * 2.0f, RoomDepth});
    floor->SetSpecular(0.3f);
    auto wall = Material::Create("Demo.Wall");
    wall->SetSpecular(0.0f);
    // The middle of the room's depth, 4.4 - 4.5 = -0.1, on which the floor and both side walls are
    // centred.
    const float midZ = RoomBack - RoomDepth * 0.5f;
    Part("Floor", root, PrimitiveType::Plane, floor, {0, 0, midZ}, {RoomHalfWidth * 2.0f, 1, RoomDepth});
    // The walls are centred on the room's edges, so half their thickness stands inside: the inner
    // face of this one is at z = 4.3. There is no front wall.
    Part("Wall.Back", root, PrimitiveType::Box, wall, {0, WallHeight * 0.5f, RoomBack},
         {RoomHalfWidth * 2.0f, WallHeight, WallThickness}, Peach);
    Part("Wall.Left", root, PrimitiveType::Box, wall, {-RoomHalfWidth, WallHeight * 0.5f, midZ},
         {WallThickness, WallHeight, RoomDepth}, glm::vec4(0.98f, 0.82f, 0.68f, 1.0f));
    Part("Wall.Right", root, PrimitiveType::Box, wall, {RoomHalfWidth, WallHeight * 0.5f, midZ},
         {WallThickness, WallHeight, RoomDepth}, Cream);
    // A skirting board along the back wall.
    Part("Wall.Skirting", root, PrimitiveType::Box, wall, {0, 0.06f, RoomBack - 0.12f},
         {RoomHalfWidth * 2.0f, 0.12f, 0.05f}, DarkWood);
}

void BuildRack(GameObject* root) {
    GameObject* rack = GameObject::Create("Demo.Rack", root);
    // The rack is 0.5 deep, so it spans z = 3.7 to 4.2 and stays 10 cm clear of the back wall's
    // face.
    rack->transform()->SetLocalPosition({-1.4f, 0.0f, RoomBack - 0.45f});
    auto wood = Material::Create("Demo.Wood", Wood);
    auto goods = Material::Create("Demo.Goods");
    goods->SetSpecular(0.45f);
    constexpr float Width = 2.4f, Depth = 0.5f, Height = 2.0f;
    Shadow(root, rack->transform()->localPosition(), {Width + 0.6f, Depth + 0.5f}, 0.5f);
    for (const float x : {-Width * 0.5f, Width * 0.5f})
        Part("Upright", rack, PrimitiveType::Box, wood, {x, Height * 0.5f, 0}, {0.06f, Height, Depth});
    Part("Back", rack, PrimitiveType::Box, wood, {0, Height * 0.5f, Depth * 0.5f - 0.02f},
         {Width, Height, 0.03f}, glm::vec4(0.85f, 0.8f, 0.75f, 1.0f));
    constexpr std::array<float, 3> ShelfHeights{0.35f, 0.95f, 1.55f};
    for (std::size_t s = 0; s < ShelfHeights.size(); ++s) {
        const float y = ShelfHeights[s];
        Part("Shelf", rack, PrimitiveType::Box, wood, {0, y, 0}, {Width, 0.04f, Depth});
        for (int i = 0; i < 8; ++i) {
            // Eight goods per shelf, from x = -1.0 to -1.0 + 7 * 0.285 = 0.995, which keeps them
            // inside the uprights at -1.2 and 1.2.
            const float x = -Width * 0.5f + 0.2f + static_cast<float>(i) * 0.285f;
            if (s == 0) {  // cans
                // A shelf's upper face is 0.02 above its centre, and half the can's height comes
                // on top, so the can stands on the board. On the lowest shelf its centre is at
                // 0.35 + 0.11 = 0.46. The fruit and the boxes are set the same way.
                Part("Can", rack, PrimitiveType::Cylinder, goods, {x, y + 0.02f + 0.09f, -0.05f},
                     {0.12f, 0.18f, 0.12f}, i % 2 ? TomatoRed : Mustard);
            } else if (s == 1) {  // oranges in a low crate
                // Positions 0, 3 and 6 are olive, the other five orange.
                Part("Fruit", rack, PrimitiveType::Sphere, goods, {x, y + 0.02f + 0.07f, -0.08f},
                     glm::vec3(0.14f), i % 3 ? Orange : Olive);
            } else {  // cereal boxes
                Part("Cereal", rack, PrimitiveType::Box, goods, {x, y + 0.02f + 0.15f, -0.02f},
                     {0.18f, 0.3f, 0.08f}, i % 2 ? Teal : Plum);
            }
        }
    }
}

void BuildCounter(GameObject* root) {
    GameObject* counter = GameObject::Create("Demo.Counter", root);
    counter->transform()->SetLocalPosition({1.5f, 0.0f, 1.6f});
    auto body = Material::Create("Demo.CounterBody", Terracotta);
    auto top = Material::Create("Demo.CounterTop", DarkWood);
    top->SetSpecular(0.5f);
    Shadow(root, counter->transform()->localPosition(), {2.4f, 1.3f}, 0.55f);
    Part("Body", counter, PrimitiveType::Box, body, {0, 0.45f, 0}, {1.8f, 0.9f, 0.7f});
    // The worktop spans 0.895 to 0.945, so it sinks 5 mm into the body and leaves no gap. The
    // carton below is set on that 0.945.
    Part("Top", counter, PrimitiveType::Box, top, {0, 0.92f, 0}, {1.9f, 0.05f, 0.8f});

    // The carton the player looks at: outlined.
    auto card = Material::Create("Demo.Cardboard", Cardboard);
    card->SetSpecular(0.05f);
    GameObject* carton =
        Part(std::string(DemoScene::OutlinedObject), counter, PrimitiveType::Box, card,
             {-0.35f, 0.945f + 0.17f, -0.05f}, {0.5f, 0.34f, 0.4f}, glm::vec4(1.0f), {0, 18, 0});
    // A child of the carton, so its numbers are fractions of the carton's size. The strip is 0.2 *
    // 0.5 = 0.1 m wide, rises 0.015 * 0.34, about 5 mm, above the lid and sticks out 2 mm at both
    // ends, which keeps it from flickering against the cardboard.
    Part("Tape", carton, PrimitiveType::Box, card, {0, 0.505f, 0}, {0.2f, 0.02f, 1.01f}, Tape);
    auto* outline = carton->AddComponent<render::Outline>();
    outline->SetColor(DemoScene::OutlineColor);
    outline->SetWidth(DemoScene::OutlineWidth);

    // A till on the counter: an unlit, glowing screen.
    auto till = Material::Create("Demo.Till", Ink);
    auto screen = Material::Create("Demo.TillScreen", glm::vec4(0.25f, 0.55f, 0.65f, 1.0f));
    // Without lighting the display keeps its colour however the scene is lit.
    screen->SetLit(false);
    Part("Till", counter, PrimitiveType::Box, till, {0.45f, 1.05f, 0.1f}, {0.4f, 0.2f, 0.3f});
    Part("TillScreen", counter, PrimitiveType::Box, screen, {0.45f, 1.25f, 0.2f}, {0.32f, 0.2f, 0.03f},
         glm::vec4(1.0f), {-15, 0, 0});
}

void BuildFigures(GameObject* root) {
    auto cloth = Material::Create("Demo.Cloth");
    cloth->SetSpecular(0.05f);
    auto skin = Material::Create("Demo.Skin", Skin);
    GameObject* customer = GameObject::Create("Demo.Customer", root);
    customer->transform()->SetLocalPosition({2.6f, 0.0f, 3.2f});
    Shadow(root, customer->transform()->localPosition(), {0.9f, 0.8f});
    Part("Body", customer, PrimitiveType::Capsule, cloth, {0, 0.8f, 0}, {0.45f, 0.55f, 0.35f}, Denim);
    Part("Head", customer, PrimitiveType::Sphere, skin, {0, 1.52f, 0}, glm::vec3(0.3f));
    // A flattened sphere a little wider than the head and moved 0.03 away from the camera, so it
    // caps the top and back and leaves the face free.
    Part("Hair", customer, PrimitiveType::Sphere, cloth, {0, 1.6f, 0.03f}, {0.31f, 0.2f, 0.31f}, Ink);

    // A wet-floor cone and a plant in a pot.
    auto plastic = Material::Create("Demo.Plastic", Orange);
    plastic->SetSpecular(0.6f);
    Part("Cone", root, PrimitiveType::Cone, plastic, {-2.4f, 0.3f, 1.6f}, {0.35f, 0.6f, 0.35f});
    Shadow(root, {-2.4f, 0.0f, 1.6f}, {0.7f, 0.7f});
    auto pot = Material::Create("Demo.Pot", Terracotta);
    Shadow(root, {3.3f, 0.0f, RoomBack - 0.6f}, {1.2f, 1.2f});
    Part("Pot", root, PrimitiveType::Cylinder, pot, {3.3f, 0.25f, RoomBack - 0.6f}, {0.45f, 0.5f, 0.45f});
    auto leaves = Material::Create("Demo.Leaves", Olive);
    // The leaves reach from 0.4 to 1.3 and the pot ends at 0.5, so they dip 0.1 into it. At 0.4
    // from their middle they also stay clear of the right wall's face at x = 3.9.
    Part("Leaves", root, PrimitiveType::Sphere, leaves, {3.3f, 0.85f, RoomBack - 0.6f}, {0.8f, 0.9f, 0.8f});
}

void BuildLights(GameObject* root) {
    // Ambient light and fog belong to the render settings and not to an object under the root, so
    // removing the root does not put the old values back.
    render::RenderSettings& settings = render::RenderSettings::Current();
    settings.ambientSky = glm::vec3(0.72f, 0.68f, 0.70f);
    settings.ambientGround = glm::vec3(0.50f, 0.42f, 0.34f);
    settings.ambientIntensity = 0.3f;
    settings.fogColor = glm::vec3(0.93f, 0.86f, 0.76f);
    settings.fogDensity = 0.02f;

    GameObject* sun = GameObject::Create(std::string(DemoScene::Sun), root);
    sun->transform()->SetLocalEulerAngles({50.0f, 35.0f, 0.0f});
    auto* light = sun->AddComponent<render::Light>(render::LightType::Directional);
    light->SetColor({1.0f, 0.93f, 0.80f});
    light->SetIntensity(0.8f);

    // A weak, cool fill from the other side keeps the shaded faces from going grey.
    GameObject* fill = GameObject::Create(std::string(DemoScene::Sun) + ".01", root);
    // The yaw differs from the sun's by 175 degrees, so this light comes from nearly the opposite
    // side.
    fill->transform()->SetLocalEulerAngles({25.0f, -140.0f, 0.0f});
    auto* fillLight = fill->AddComponent<render::Light>(render::LightType::Directional);
    fillLight->SetColor({0.85f, 0.86f, 1.0f});
    fillLight->SetIntensity(0.4f);
    fillLight->SetAmbient(0.3f);

    // A hanging lamp over the counter: a glowing shade and a warm point light.
    GameObject* lamp = GameObject::Create("Demo.Lamp", root);
    lamp->transform()->SetLocalPosition({1.9f, 2.6f, 3.4f});
    auto cord = Material::Create("Demo.Cord", Ink);
    // The cord is 1 m long and starts at the lamp, so it ends at y = 3.6, beyond the 3 m walls;
    // the room has no ceiling for it to hang from.
    Part("Cord", lamp, PrimitiveType::Cylinder, cord, {0, 0.5f, 0}, {0.02f, 1.0f, 0.02f});
    auto shade = Material::Create("Demo.Shade", Mustard);
    // The bulb sits inside the shade and cannot light its outside, so the shade gets a glow of its
    // own.
    shade->SetEmission({1.0f, 0.75f, 0.40f}, 0.6f);
    Part("Shade", lamp, PrimitiveType::Cone, shade, {0, -0.05f, 0}, {0.5f, 0.3f, 0.5f});
    auto* bulb = lamp->AddComponent<render::Light>(render::LightType::Point);
    bulb->SetColor({1.0f, 0.78f, 0.5f});
    bulb->SetIntensity(0.9f);
    // The range takes in the floor 2.6 m below as well as the counter, whose top is about 2.5 m
    // away.
    bulb->SetRange(4.5f);
}

// The rectangle is left for the caller to set. Touches are turned off, so a text does not get in
// the way of what lies behind it.
ui::Text* AddText(GameObject* parent, const std::string& name, const std::string& text, float size,
                  glm::vec4 color, ui::TextAnchor alignment) {
    GameObject* g = GameObject::Create(name, parent);
    auto* t = g->AddComponent<ui::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(alignment);
    t->SetRaycastTarget(false);
    return t;
}

ui::Image* AddImage(GameObject* parent, const std::string& name, const std::string& sprite, glm::vec4 color) {
    GameObject* g = GameObject::Create(name, parent);
    auto* image = g->AddComponent<ui::Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    return image;
}

void BuildScreen(GameObject* root) {
    GameObject* canvasObject = GameObject::Create("Demo.Canvas", root);
    canvasObject->AddComponent<ui::Canvas>();
    auto* scaler = canvasObject->AddComponent<ui::CanvasScaler>();
    scaler->SetReferenceResolution({1280.0f, 720.0f});
    // A match of 1 scales by height alone: a screen 1440 high doubles every size, whatever its
    // width. The width in canvas units therefore varies, which is why the pieces are tied to the
    // screen's corners.
    scaler->SetMatchWidthOrHeight(1.0f);

    // Title card, top left: a soft shadow under a rounded panel.
    ui::Image* shadow =
        AddImage(canvasObject, "TitleShadow", "Builtin/SoftShadow", glm::vec4(0, 0, 0, 0.35f));
    // Sliced drawing stretches the middle and keeps the soft edges at their own size. The shadow
    // is 20 wider and 16 taller than the panel and is made first, so it shows around the panel
    // from beneath.
    shadow->SetType(ui::ImageType::Sliced);
    shadow->rectTransform()->Place({0, 1}, {24, -26}, {440, 128});
    ui::Image* panel = AddImage(canvasObject, "TitlePanel", "", glm::vec4(0.99f, 0.96f, 0.90f, 0.94f));
    panel->SetCornerRadius(22.0f);
    panel->rectTransform()->Place({0, 1}, {28, -24}, {420, 112});
    ui::Image* badge = AddImage(panel->gameObject(), "Badge", "Builtin/Circle", Orange);
    // Badge, title and subtitle are children of the panel, so they move with it.
    badge->rectTransform()->Place({0, 0.5f}, {20, 0}, {62, 62});
    ui::Text* title = AddText(panel->gameObject(), std::string(DemoScene::TitleText), DemoScene::Title, 40.0f,
                              Ink, ui::TextAnchor::UpperLeft);
    title->SetFontStyle(ui::FontStyle::Bold);
    title->rectTransform()->Place({0, 1}, {96, -14}, {310, 52});
    ui::Text* subtitle = AddText(panel->gameObject(), "Demo.Subtitle", "Open 09:00 – 21:00 · 欢迎光临", 20.0f,
                                 glm::vec4(0.45f, 0.36f, 0.30f, 1.0f), ui::TextAnchor::UpperLeft);
    subtitle->rectTransform()->Place({0, 1}, {98, -68}, {310, 30});

    // A day-progress ring, bottom right: a dark disc, a faint track and a radial fill.
    ui::Image* disc =
        AddImage(canvasObject, "DayDisc", "Builtin/Circle", glm::vec4(0.16f, 0.12f, 0.10f, 0.72f));
    disc->rectTransform()->Place({1, 0}, {-94, 94}, {132, 132});
    ui::Image* track = AddImage(disc->gameObject(), "DayTrack", "Builtin/Ring", glm::vec4(1, 1, 1, 0.25f));
    track->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {116, 116});
    ui::Image* fill = AddImage(track->gameObject(), "DayFill", "Builtin/Ring", Orange);
    fill->SetType(ui::ImageType::Filled);
    fill->SetFillMethod(ui::FillMethod::Radial360);
    fill->SetFillOrigin(static_cast<int>(ui::FillOrigin::RadialTop));
    // The ring agrees with the texts around it: the shop is open for 12 hours, 0.7 of that is 8
    // hours 24 minutes, and counted from 09:00 this gives the 17:24 of the clock. All three are
    // fixed values, so they have to be changed together.
    fill->SetFillAmount(0.7f);
    fill->rectTransform()->FillParent();
    ui::Text* clock = AddText(track->gameObject(), "DayClock", "17:24", 26.0f, glm::vec4(1.0f),
                              ui::TextAnchor::MiddleCenter);
    clock->rectTransform()->FillParent();
}

void BuildPriceLabel(GameObject* root) {
    // On the rack's middle shelf edge, facing the room.
    GameObject* label = GameObject::Create(std::string(DemoScene::PriceLabel), root);
    auto* canvas = label->AddComponent<ui::Canvas>();
    constexpr float UnitsToMetres = 0.0024f;
    // Turns the canvas into an object in the room: 220 by 84 units at 0.0024 make a label of about
    // 0.53 by 0.20 m.
    canvas->SetWorldSize({220.0f, 84.0f}, UnitsToMetres);
    // The rack's front is at z = 3.70 and the label hangs at 3.68, 2 cm before it. The tilt of 8
    // degrees moves its upper and lower edges by about 1.4 cm, so neither reaches the shelf.
    label->transform()->SetLocalPosition({-1.1f, 0.86f, RoomBack - 0.72f});
    label->transform()->SetLocalEulerAngles({8.0f, 0.0f, 0.0f});

    ui::Image* card = AddImage(label, "Card", "", glm::vec4(1.0f, 0.98f, 0.94f, 1.0f));
    card->SetCornerRadius(14.0f);
    card->rectTransform()->FillParent();
    ui::Image* stripe = AddImage(label, "Stripe", "", TomatoRed);
    stripe->SetCornerRadius(14.0f);
    stripe->rectTransform()->Place({0, 0.5f}, {26, 0}, {40, 84});
    ui::Image* icon = AddImage(label, "Icon", "Builtin/Circle", Orange);
    icon->rectTransform()->Place({0, 0.5f}, {52, 0}, {44, 44});
    ui::Text* price = AddText(label, std::string(DemoScene::PriceText), DemoScene::Price, 40.0f, Ink,
                              ui::TextAnchor::MiddleRight);
    price->SetFontStyle(ui::FontStyle::Bold);
    // A price wider than its box stays on one line; being right-aligned, it then grows to the
    // left, towards the icon.
    price->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    price->rectTransform()->Place({1, 0.5f}, {-14, 0}, {136, 60});
}

}  // namespace

void DemoScene::Register(Engine& engine) {
    // Only the builder is stored here; the objects are made when the engine runs it for this
    // scene.
    engine.RegisterScene(Name, [](Scene& scene) { Build(scene); });
}

void DemoScene::Build(Scene& /*scene*/) {
    GameObject* root = GameObject::Create("Demo");

    // Plain Camera is this class's name constant for the object, while render::Camera is the
    // component, so the prefix has to stay.
    GameObject* head = GameObject::Create(std::string(Camera), root);
    head->SetTag(render::Camera::MainCameraTag);
    // The eye stands inside the room, 5.3 m from the back wall's face, turned slightly left and
    // tilted down towards the rack and the counter.
    head->transform()->SetLocalPosition({0.1f, EyeHeight, -1.0f});
    head->transform()->SetLocalEulerAngles({13.0f, -6.0f, 0.0f});
    head->AddComponent<render::Camera>()->SetFieldOfView(60.0f);

    // The builders take nothing from each other but the root and the shared shadow material, so
    // one can be left out without breaking the rest.
    BuildRoom(root);
    BuildRack(root);
    BuildCounter(root);
    BuildFigures(root);
    BuildLights(root);
    BuildScreen(root);
    BuildPriceLabel(root);
}

}  // namespace mm::content
