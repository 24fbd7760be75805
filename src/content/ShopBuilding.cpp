#include "content/ShopBuilding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "content/ContentTextures.h"
#include "content/ModelKit.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "framework/ResPath.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/assets/ContentRegistry.h"
#include "host/nav/NavSurfaceSource.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/LayerMask.h"
#include "host/render/Interior.h"
#include "host/render/Light.h"
#include "host/render/Material.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

namespace mm::content {
namespace {

using render::Material;
using render::PrimitiveType;
namespace pal = palette;

constexpr float WallThickness = ShopBuilding::OuterWallThickness;
constexpr float PartitionThickness = 0.12f;
constexpr float FloorTileMetres = 2.0f;  // one texture repeat: 2 x 2 tiles of 1 m
constexpr float PlinthHeight = 0.4f;
constexpr float GlassTop = 2.75f;
constexpr float TransomHeight = 0.1f;
constexpr float FasciaTop = 3.95f;
constexpr float ParapetHeight = 0.25f;
constexpr float MullionWidth = 0.09f;
constexpr float BayWidth = 1.9f;
constexpr float WainscotHeight = 1.0f;
constexpr float SkirtingHeight = 0.1f;
constexpr float DoorHeight = 2.3f;
constexpr float LampHeight = 3.05f;
constexpr float LampRange = 7.5f;
constexpr float LampIntensity = 0.55f;
constexpr float RoofThickness = 0.3f;
constexpr float AwningLeft = 0.3f;
constexpr float AwningRight = 8.7f;
constexpr float AwningStripe = 0.6f;
constexpr float AwningDepth = 1.4f;
constexpr float AwningTilt = 18.0f;
constexpr float SignWidth = 5.6f;
constexpr float SignHeight = 0.95f;
constexpr float SignUnitsToMetres = 0.005f;
// Depth of the glass front's collider.
constexpr float FrontThickness = 0.24f;

constexpr glm::vec3 CeilingGlow{0.42f, 0.40f, 0.37f};
constexpr float CeilingTileMetres = 1.2f;  // one texture repeat: 2 x 2 panels of 0.6 m
constexpr glm::vec4 FloorTint{0.86f, 0.86f, 0.86f, 1.0f};
constexpr glm::vec4 FrameTeal = pal::DeepTeal;
constexpr glm::vec4 InteriorWall = pal::Cream;
// The wall beside the starting floor gets only the cool fill light: a warmer paint keeps it friendly.
constexpr glm::vec4 SideWall{0.99f, 0.86f, 0.66f, 1.0f};
constexpr glm::vec4 BackWall = pal::Butter;
constexpr glm::vec4 Wainscot = pal::Mint;

float MidX() {
    return (ShopBuilding::LeftWallX + ShopBuilding::RightWallX) * 0.5f;
}
float FullWidth() {
    return ShopBuilding::RightWallX - ShopBuilding::LeftWallX;
}

// Thickness of the floor's collision slab, in metres.
constexpr float FloorSlab = 0.1f;

void BuildFloorAndCeiling(GameObject* shop) {
    auto floor = Material::Create("Shop.FloorTiles");
    floor->SetTexture(ContentTextures::ShopFloor);
    floor->SetTiling({FullWidth() / FloorTileMetres, ShopBuilding::Depth / FloorTileMetres});
    floor->SetSpecular(0.35f);
    GameObject* floorObject = ModelKit::Part(ShopBuilding::FloorName, shop, PrimitiveType::Plane, floor,
                                             {MidX(), 0.0f, ShopBuilding::Depth * 0.5f},
                                             {FullWidth(), 1.0f, ShopBuilding::Depth}, FloorTint);
    // The floor carries what stands and walks on it: a thin slab just below the tiles, and the walkable
    // surface the customers' paths are baked from.
    floorObject->AddComponent<BoxCollider>(glm::vec3(1.0f, FloorSlab, 1.0f),
                                           glm::vec3(0.0f, -FloorSlab * 0.5f, 0.0f));
    // Racks may be set down on the floor and nowhere else.
    floorObject->SetLayer(LayerMask::CanSetArea);
    floorObject->AddComponent<NavSurfaceSource>();

    // The ceiling faces away from the sun: a little light of its own keeps it from looking grubby.
    auto ceiling = Material::Create("Shop.CeilingTiles");
    ceiling->SetTexture(ContentTextures::CeilingTiles);
    ceiling->SetTiling({FullWidth() / CeilingTileMetres, ShopBuilding::Depth / CeilingTileMetres});
    ceiling->SetSpecular(0.0f);
    ceiling->SetEmission(CeilingGlow, 1.0f);
    ModelKit::Part("Shop.Ceiling", shop, PrimitiveType::Plane, ceiling,
                   {MidX(), ShopBuilding::CeilingHeight, ShopBuilding::Depth * 0.5f},
                   {FullWidth(), 1.0f, ShopBuilding::Depth}, glm::vec4(1.0f), {180.0f, 0.0f, 0.0f});
    // The roof seen from the street, just above the ceiling.
    ModelKit::Box(
        "Shop.Roof", shop,
        {MidX(), ShopBuilding::CeilingHeight + 0.02f + RoofThickness * 0.5f, ShopBuilding::Depth * 0.5f},
        {FullWidth() + 2.0f * WallThickness, RoofThickness, ShopBuilding::Depth + WallThickness}, pal::Sand);
}

// Walls stop the player and everything else, no rack stands in them and no customer's path crosses them: a
// unit box collider on a part scaled to the wall's size, baked into the walkable surface as a solid.
void MakeSolid(GameObject* part) {
    part->AddComponent<BoxCollider>();
    part->SetLayer(LayerMask::NoSetArea);
    part->AddComponent<NavSurfaceSource>()->SetWalkable(false);
}

// A wall with a painted lower band, a rail and a skirting board on its inner face. `inward` points into the
// shop (+1 or -1 along the wall's normal axis); the wall runs along X when alongX is set, else along Z.
void BuildWall(GameObject* shop, const char* name, const glm::vec3& center, float length, bool alongX,
               float inward, const glm::vec4& color) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    const float h = ShopBuilding::CeilingHeight;
    const glm::vec3 size = alongX ? glm::vec3(length, h, WallThickness) : glm::vec3(WallThickness, h, length);
    GameObject* wall = ModelKit::Part(name, shop, PrimitiveType::Box, kit.matte,
                                      {center.x, h * 0.5f, center.z}, size, color);
    MakeSolid(wall);
    const glm::vec3 normal = alongX ? glm::vec3(0.0f, 0.0f, inward) : glm::vec3(inward, 0.0f, 0.0f);
    const float face = WallThickness * 0.5f;
    auto strip = [&](const char* part, float y, float height, float proud, const glm::vec4& c,
                     const std::shared_ptr<Material>& m) {
        const glm::vec3 at = glm::vec3(center.x, y, center.z) + normal * (face + proud * 0.5f);
        const glm::vec3 s = alongX ? glm::vec3(length, height, proud) : glm::vec3(proud, height, length);
        ModelKit::Part(std::string(name) + "." + part, shop, PrimitiveType::Box, m, at, s, c);
    };
    strip("Wainscot", WainscotHeight * 0.5f, WainscotHeight, 0.02f, Wainscot, kit.matte);
    strip("Rail", WainscotHeight, 0.06f, 0.05f, pal::DarkWood, kit.satin);
    strip("Skirting", SkirtingHeight * 0.5f, SkirtingHeight, 0.04f, pal::DarkWood, kit.satin);
}

void BuildWalls(GameObject* shop) {
    const float d = ShopBuilding::Depth;
    BuildWall(shop, "Shop.Wall.Back", {MidX(), 0.0f, d + WallThickness * 0.5f},
              FullWidth() + 2.0f * WallThickness, true, -1.0f, BackWall);
    BuildWall(shop, "Shop.Wall.Right", {ShopBuilding::RightWallX + WallThickness * 0.5f, 0.0f, d * 0.5f}, d,
              false, -1.0f, SideWall);
    BuildWall(shop, "Shop.Wall.Left", {ShopBuilding::LeftWallX - WallThickness * 0.5f, 0.0f, d * 0.5f}, d,
              false, 1.0f, InteriorWall);
}

// Partition wall i, at x = i x -spacing, from the front to the back wall; its skirting runs on both faces.
void BuildPartitionWalls(GameObject* shop) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    const float h = ShopBuilding::CeilingHeight;
    const float d = ShopBuilding::Depth;
    for (int i = 0; i < ShopBuilding::PartitionWallCount; ++i) {
        const float x = -static_cast<float>(i) * ShopBuilding::PartitionWallSpacing;
        GameObject* wall =
            ModelKit::Part(ShopBuilding::PartitionWallName(i), shop, PrimitiveType::Box, kit.matte,
                           {x, h * 0.5f, d * 0.5f}, {PartitionThickness, h, d}, pal::Peach);
        MakeSolid(wall);
        // Children in the wall's unit space: the skirting and a rail, a little wider than the wall.
        ModelKit::Part("Skirting", wall, PrimitiveType::Box, kit.satin,
                       {0.0f, -0.5f + SkirtingHeight * 0.5f / h, 0.0f}, {1.6f, SkirtingHeight / h, 1.0f},
                       pal::DarkWood);
        ModelKit::Part("Rail", wall, PrimitiveType::Box, kit.satin, {0.0f, -0.5f + WainscotHeight / h, 0.0f},
                       {1.4f, 0.05f / h, 1.0f}, pal::Wood);
    }
}

// The glass front: a plinth, panes between mullions, a transom, the door, the fascia with the sign, and a
// striped awning over the starting floor.
void BuildFront(GameObject* shop) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    GameObject* front = ModelKit::Group(ShopBuilding::FrontName, shop, {0.0f, 0.0f, 0.0f});
    const float doorLeft = ShopBuilding::DoorCenterX - ShopBuilding::DoorWidth * 0.5f;
    const float doorRight = ShopBuilding::DoorCenterX + ShopBuilding::DoorWidth * 0.5f;
    const float left = ShopBuilding::LeftWallX - WallThickness;
    const float right = ShopBuilding::RightWallX + WallThickness;
    const float paneHeight = GlassTop - PlinthHeight;

    // Glazed runs either side of the door, in bays of about BayWidth.
    auto glazedRun = [&](float from, float to) {
        const float width = to - from;
        ModelKit::Box("Plinth", front, {(from + to) * 0.5f, PlinthHeight * 0.5f, 0.0f},
                      {width, PlinthHeight, 0.24f}, FrameTeal, kit.satin);
        const int bays = std::max(1, static_cast<int>(std::lround(width / BayWidth)));
        const float bay = width / static_cast<float>(bays);
        for (int b = 0; b < bays; ++b) {
            const float x0 = from + bay * static_cast<float>(b);
            ModelKit::Box("Glass", front, {x0 + bay * 0.5f, PlinthHeight + paneHeight * 0.5f, 0.0f},
                          {bay, paneHeight, 0.03f}, pal::Glass, kit.glass);
            ModelKit::Box("Mullion", front, {x0, PlinthHeight + paneHeight * 0.5f, 0.0f},
                          {MullionWidth, paneHeight, 0.14f}, FrameTeal, kit.satin);
        }
        ModelKit::Box("Mullion", front, {to, PlinthHeight + paneHeight * 0.5f, 0.0f},
                      {MullionWidth, paneHeight, 0.14f}, FrameTeal, kit.satin);
    };
    glazedRun(left, doorLeft);
    glazedRun(doorRight, right);
    // The glass front is solid either side of the door and above it, for walking and for the customers'
    // paths alike; the doorway stays open.
    auto solid = [&](float from, float to, float bottom, float top) {
        GameObject* part =
            ModelKit::Group("Shop.Front.Solid", front, {(from + to) * 0.5f, (bottom + top) * 0.5f, 0.0f});
        part->AddComponent<BoxCollider>(glm::vec3(to - from, top - bottom, FrontThickness));
        part->SetLayer(LayerMask::NoSetArea);
        part->AddComponent<NavSurfaceSource>()->SetWalkable(false);
    };
    solid(left, doorLeft, 0.0f, ShopBuilding::CeilingHeight);
    solid(doorRight, right, 0.0f, ShopBuilding::CeilingHeight);
    solid(doorLeft, doorRight, DoorHeight, ShopBuilding::CeilingHeight);

    // Transom over the glass and the door, the fascia outside and a plain header inside.
    ModelKit::Box("Transom", front, {(left + right) * 0.5f, GlassTop + TransomHeight * 0.5f, 0.0f},
                  {right - left, TransomHeight, 0.16f}, FrameTeal, kit.satin);
    const float fasciaBottom = GlassTop + TransomHeight;
    ModelKit::Box("Fascia", front, {(left + right) * 0.5f, (fasciaBottom + FasciaTop) * 0.5f, -0.1f},
                  {right - left, FasciaTop - fasciaBottom, 0.2f}, pal::Teal, kit.satin);
    ModelKit::Box("Header", front,
                  {(left + right) * 0.5f, (fasciaBottom + ShopBuilding::CeilingHeight) * 0.5f, 0.02f},
                  {right - left, ShopBuilding::CeilingHeight - fasciaBottom, 0.04f}, InteriorWall, kit.matte);
    ModelKit::Box("Parapet", front, {(left + right) * 0.5f, FasciaTop + ParapetHeight * 0.5f, -0.12f},
                  {right - left + 0.2f, ParapetHeight, 0.34f}, pal::Cream, kit.satin);

    // The door: two glass leaves in frames, with bar handles, on a sill.
    GameObject* door =
        ModelKit::Group(ShopBuilding::DoorName, front, {ShopBuilding::DoorCenterX, 0.0f, 0.0f});
    ModelKit::Box("Sill", door, {0.0f, 0.01f, 0.0f}, {ShopBuilding::DoorWidth, 0.02f, 0.3f}, pal::Metal,
                  kit.glossy);
    ModelKit::Box("Lintel", door, {0.0f, (DoorHeight + GlassTop) * 0.5f, 0.0f},
                  {ShopBuilding::DoorWidth, GlassTop - DoorHeight, 0.1f}, FrameTeal, kit.satin);
    const float leaf = ShopBuilding::DoorWidth * 0.5f;
    for (const float side : {-1.0f, 1.0f}) {
        GameObject* half = ModelKit::Group(side < 0.0f ? "Shop.Door.Left" : "Shop.Door.Right", door,
                                           {side * leaf * 0.5f, 0.0f, 0.0f});
        ModelKit::Box("Pane", half, {0.0f, DoorHeight * 0.5f, 0.0f}, {leaf - 0.1f, DoorHeight - 0.1f, 0.03f},
                      pal::Glass, kit.glass);
        ModelKit::Box("Frame.Top", half, {0.0f, DoorHeight - 0.04f, 0.0f}, {leaf, 0.08f, 0.06f}, FrameTeal,
                      kit.satin);
        ModelKit::Box("Frame.Bottom", half, {0.0f, 0.12f, 0.0f}, {leaf, 0.24f, 0.06f}, FrameTeal, kit.satin);
        ModelKit::Box("Frame.Outer", half, {side * (leaf * 0.5f - 0.04f), DoorHeight * 0.5f, 0.0f},
                      {0.08f, DoorHeight, 0.06f}, FrameTeal, kit.satin);
        ModelKit::Box("Frame.Inner", half, {-side * (leaf * 0.5f - 0.03f), DoorHeight * 0.5f, 0.0f},
                      {0.06f, DoorHeight, 0.06f}, FrameTeal, kit.satin);
        for (const float face : {-1.0f, 1.0f})
            ModelKit::Part("Handle", half, PrimitiveType::Cylinder, kit.glossy,
                           {-side * (leaf * 0.5f - 0.14f), 1.05f, face * 0.07f}, {0.035f, 0.7f, 0.035f},
                           pal::Metal);
    }
    // A mat inside the door.
    ModelKit::Box("Shop.DoorMat", shop, {ShopBuilding::DoorCenterX, 0.006f, 0.9f}, {1.7f, 0.012f, 1.1f},
                  pal::Terracotta, kit.matte);

    // The striped awning over the starting floor, tilted down towards the street, with a scalloped hem.
    GameObject* awning = ModelKit::Group("Shop.Awning", front, {0.0f, GlassTop + 0.25f, 0.0f});
    const int stripes = static_cast<int>((AwningRight - AwningLeft) / AwningStripe);
    for (int s = 0; s < stripes; ++s) {
        const float x = AwningLeft + AwningStripe * (static_cast<float>(s) + 0.5f);
        const glm::vec4 c = s % 2 == 0 ? pal::TomatoRed : pal::Paper;
        ModelKit::Part("Stripe", awning, PrimitiveType::Box, kit.matte,
                       {x, -0.2f, -AwningDepth * 0.5f + 0.05f}, {AwningStripe, 0.04f, AwningDepth}, c,
                       {-AwningTilt, 0.0f, 0.0f});
        ModelKit::Part("Hem", awning, PrimitiveType::Cylinder, kit.matte, {x, -0.5f, -AwningDepth + 0.02f},
                       {AwningStripe * 0.98f, 0.03f, 0.28f}, c, {90.0f, 0.0f, 0.0f});
    }

    // The sign on the fascia: a cream board with the shop's name.
    const float signX = (AwningLeft + AwningRight) * 0.5f;
    const float signY = (fasciaBottom + FasciaTop) * 0.5f + 0.05f;
    ModelKit::Box("Shop.SignBoard", front, {signX, signY, -0.22f},
                  {SignWidth + 0.2f, SignHeight + 0.1f, 0.05f}, pal::Paper, kit.satin);
    GameObject* sign = GameObject::Create("Shop.Sign", front);
    sign->AddComponent<ui::RectTransform>();
    auto* canvas = sign->AddComponent<ui::Canvas>();
    canvas->SetWorldSize({SignWidth / SignUnitsToMetres, SignHeight / SignUnitsToMetres}, SignUnitsToMetres);
    sign->transform()->SetLocalPosition({signX, signY, -0.25f});
    ui::Text* name = UiKit::AddText(sign, "Name", "MiniMart", 110.0f, pal::TomatoRed,
                                    ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    name->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    name->rectTransform()->Place({0.0f, 0.5f}, {80.0f, 0.0f}, {620.0f, 170.0f});
    ui::Text* local = UiKit::AddText(sign, "LocalName", "迷你超市", 96.0f, pal::DeepTeal,
                                     ui::TextAnchor::MiddleRight, ui::FontStyle::Bold);
    local->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    local->rectTransform()->Place({1.0f, 0.5f}, {-80.0f, 0.0f}, {480.0f, 170.0f});
}

// Ceiling lamps: glowing panels over the whole floor, with warm lights over the starting floor.
void BuildLamps(GameObject* shop) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    const float y = ShopBuilding::CeilingHeight - 0.03f;
    constexpr std::array<float, 3> RowsZ{2.6f, 6.0f, 9.4f};
    for (const float z : RowsZ) {
        for (float x = 2.25f; x < ShopBuilding::RightWallX; x += 4.5f)
            ModelKit::Box("Shop.LampPanel", shop, {x, y, z}, {1.5f, 0.05f, 0.34f}, pal::LampGlow, kit.glow);
        for (float x = -1.7f * 2.5f; x > ShopBuilding::LeftWallX; x -= 1.7f * 5.0f)
            ModelKit::Box("Shop.LampPanel", shop, {x, y, z}, {1.2f, 0.05f, 0.3f}, pal::LampGlow, kit.glow);
    }
    constexpr std::array<glm::vec2, 4> LightsXZ{glm::vec2{2.25f, 3.4f}, glm::vec2{6.75f, 3.4f},
                                                glm::vec2{2.25f, 8.6f}, glm::vec2{6.75f, 8.6f}};
    for (const glm::vec2& at : LightsXZ) {
        GameObject* lamp = ModelKit::Group("Shop.CeilingLight", shop, {at.x, LampHeight, at.y});
        auto* light = lamp->AddComponent<render::Light>(render::LightType::Point);
        light->SetColor({1.0f, 0.88f, 0.70f});
        light->SetIntensity(LampIntensity);
        light->SetRange(LampRange);
    }
}

// A potted plant: a terracotta pot with a few leafy balls.
void BuildPlant(GameObject* shop, const char* name, const glm::vec3& at) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    GameObject* plant = ModelKit::Group(name, shop, at);
    ModelKit::Shadow(plant, {0.0f, 0.0f, 0.0f}, {0.9f, 0.9f}, 0.5f);
    ModelKit::Part("Pot", plant, PrimitiveType::Cylinder, kit.satin, {0.0f, 0.22f, 0.0f},
                   {0.46f, 0.44f, 0.46f}, pal::Terracotta);
    ModelKit::Part("Rim", plant, PrimitiveType::Cylinder, kit.satin, {0.0f, 0.45f, 0.0f},
                   {0.52f, 0.06f, 0.52f}, pal::Terracotta * glm::vec4(0.9f, 0.9f, 0.9f, 1.0f));
    ModelKit::Part("Leaves", plant, PrimitiveType::Sphere, kit.matte, {0.0f, 0.85f, 0.0f},
                   {0.7f, 0.75f, 0.7f}, pal::Leaf);
    ModelKit::Part("Leaves", plant, PrimitiveType::Sphere, kit.matte, {0.12f, 1.18f, 0.05f},
                   {0.45f, 0.5f, 0.45f}, pal::Olive);
}

// Posters on the back wall of the starting floor and a clock: a fruit, a bottle of milk and a loaf.
void BuildWallDecor(GameObject* shop) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    struct Poster {
        glm::vec3 at;
        float yaw;  // 0 on the back wall, 90 on the wall beside the starting floor
        glm::vec4 board;
    };
    const float back = ShopBuilding::Depth - 0.03f;
    const float side = ShopBuilding::RightWallX - 0.03f;
    const std::array<Poster, 4> Posters{
        Poster{{1.7f, 2.05f, back}, 0.0f, pal::Mint}, Poster{{4.4f, 2.05f, back}, 0.0f, pal::Sky},
        Poster{{7.3f, 2.05f, back}, 0.0f, pal::Peach}, Poster{{side, 2.0f, 3.4f}, 90.0f, pal::Butter}};
    for (std::size_t i = 0; i < Posters.size(); ++i) {
        const Poster& p = Posters[i];
        GameObject* poster = ModelKit::Group("Shop.Poster", shop, p.at, {0.0f, p.yaw, 0.0f});
        ModelKit::Box("Frame", poster, {0.0f, 0.0f, 0.0f}, {1.2f, 0.9f, 0.03f}, pal::DarkWood, kit.satin);
        ModelKit::Box("Board", poster, {0.0f, 0.0f, -0.02f}, {1.1f, 0.8f, 0.02f}, p.board, kit.matte);
        if (i % 3 == 0) {
            ModelKit::Part("Fruit", poster, PrimitiveType::Sphere, kit.satin, {0.0f, -0.04f, -0.05f},
                           {0.42f, 0.42f, 0.06f}, pal::Orange);
            ModelKit::Part("Leaf", poster, PrimitiveType::Sphere, kit.satin, {0.1f, 0.2f, -0.06f},
                           {0.18f, 0.08f, 0.04f}, pal::Leaf, {0.0f, 0.0f, 30.0f});
        } else if (i % 3 == 1) {
            ModelKit::Box("Bottle", poster, {0.0f, -0.06f, -0.05f}, {0.26f, 0.42f, 0.04f}, pal::Paper,
                          kit.satin);
            ModelKit::Box("Cap", poster, {0.0f, 0.2f, -0.05f}, {0.14f, 0.08f, 0.04f}, pal::Denim, kit.satin);
        } else {
            ModelKit::Part("Loaf", poster, PrimitiveType::Capsule, kit.satin, {0.0f, -0.04f, -0.05f},
                           {0.3f, 0.22f, 0.06f}, pal::Mustard, {0.0f, 0.0f, 90.0f});
        }
    }
    GameObject* clock = ModelKit::Group("Shop.Clock", shop, {ShopBuilding::RightWallX - 0.03f, 2.45f, 6.0f},
                                        {0.0f, 0.0f, 90.0f});
    ModelKit::Part("Rim", clock, PrimitiveType::Cylinder, kit.glossy, {0.0f, 0.0f, 0.0f},
                   {0.56f, 0.05f, 0.56f}, pal::DeepTeal);
    ModelKit::Part("Face", clock, PrimitiveType::Cylinder, kit.matte, {0.0f, 0.02f, 0.0f},
                   {0.48f, 0.03f, 0.48f}, pal::Paper);
    ModelKit::Box("Hand.Hour", clock, {0.0f, 0.04f, -0.06f}, {0.03f, 0.01f, 0.14f}, pal::Ink, kit.matte);
    ModelKit::Box("Hand.Minute", clock, {0.07f, 0.045f, 0.0f}, {0.18f, 0.01f, 0.02f}, pal::Ink, kit.matte);
}

}  // namespace

std::string ShopBuilding::PartitionWallName(int index) {
    return "PartitionWall." + std::to_string(index);
}

std::string ShopBuilding::AssetKey() {
    return ResPath::BuildingsPrefabs + AssetName;
}

void ShopBuilding::Register() {
    ContentRegistry::RegisterPrefab(AssetKey(), [](GameObject* parent) { return Build(parent); });
}

GameObject* ShopBuilding::Build(GameObject* parent) {
    ContentTextures::RegisterAll();
    GameObject* shop = GameObject::Create(AssetName, parent);
    BuildFloorAndCeiling(shop);
    BuildWalls(shop);
    BuildPartitionWalls(shop);
    BuildFront(shop);
    BuildLamps(shop);
    BuildPlant(shop, "Shop.Plant", {0.65f, 0.0f, 0.75f});
    BuildPlant(shop, "Shop.Plant", {RightWallX - 0.6f, 0.0f, ShopBuilding::Depth - 0.7f});
    BuildWallDecor(shop);
    // Closed but for the glass front and its door: from inside, the street shows only through them.
    auto* room = shop->AddComponent<render::Interior>(
        render::Bounds{{LeftWallX, 0.0f, 0.0f}, {RightWallX, CeilingHeight, Depth}});
    room->AddOpening(render::Bounds{{LeftWallX - OuterWallThickness, 0.0f, 0.0f},
                                    {RightWallX + OuterWallThickness, GlassTop, 0.0f}});
    return shop;
}

}  // namespace mm::content
