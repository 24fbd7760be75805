/*
 * Builds the static scenery of the street outside the shop as one tree of objects. Street::Build
 * registers the textures, creates the root and hands it to the builders for ground, road markings,
 * houses and furniture, then to StreetPeople for the walkers. The pieces share no state except
 * ModelKit's shared materials; they fit together because they all derive their places from the z
 * planes and road height in Street.h and the door's centre in ShopBuilding. Each lamp, tree, bench
 * or car is its own group at ground or road level, with its parts placed relative to that group.
 */
#include "content/Street.h"

#include <array>
#include <memory>
#include <string>

#include "content/ContentTextures.h"
#include "content/ModelKit.h"
#include "content/Palette.h"
#include "content/ShopBuilding.h"
#include "content/StreetPeople.h"
#include "content/TownHouse.h"
#include "host/GameObject.h"
#include "host/render/Material.h"

namespace mm::content {
namespace {

using render::Material;
using render::PrimitiveType;
namespace pal = palette;

constexpr float PavingRepeatMetres = 1.8f;
constexpr float AsphaltRepeatMetres = 3.0f;
// The slabs hang down from y = 0, so they reach -0.3, exactly GroundHeight. A thinner slab would
// leave a gap above the grass plane, and its side would no longer close the step down to the road.
constexpr float PavementThickness = 0.3f;
constexpr float KerbWidth = 0.22f;
constexpr float KerbHeight = 0.18f;
// Half the 0.008 thickness of the painted boxes, which are centred on the markings group: their
// undersides lie on the road at -0.15 and their tops at -0.142, clear of the asphalt.
constexpr float PaintLift = 0.004f;
constexpr float LineWidth = 0.12f;
constexpr float DashLength = 2.0f;
constexpr float DashPeriod = 4.0f;
constexpr float ZebraLength = 3.0f;
constexpr float ZebraStripe = 0.5f;
constexpr float LampPoleHeight = 4.4f;
constexpr float GroundSize = 320.0f;
constexpr float GroundHeight = -0.3f;
constexpr float ShopSideHouseDepth = 12.0f;
constexpr float FarHouseDepth = 9.0f;
// A planter is 1.3 m square, so at this z it covers -3.05 to -1.75. That keeps it between the
// walking lines along the shop's front (z = -1.3) and along the kerb (z = -3.3) in StreetPeople.
constexpr float ShopSideTreeZ = -2.4f;

// With the present constants this is (-4.5 - 12.5) / 2 = -8.5.
float RoadMidZ() {
    return (Street::ShopPavementZ + Street::FarKerbZ) * 0.5f;
}
float RoadWidth() {
    return Street::ShopPavementZ - Street::FarKerbZ;
}

// Makes a material whose texture repeats once every repeatMetres, whatever the size of the
// surface. The shop's pavement of 140 x 4.5 m at 1.8 m gets about 77.8 x 2.5 repeats. The tiling
// belongs to the material, so surfaces of different size each need their own; repeatMetres must
// not be zero.
std::shared_ptr<Material> Tiled(const char* name, const char* texture, glm::vec2 size, float repeatMetres,
                                float shine) {
    auto m = Material::Create(name);
    m->SetTexture(texture);
    m->SetTiling(size / repeatMetres);
    m->SetSpecular(shine);
    return m;
}

// Lays the surfaces in steps of height: grass at -0.3, road at -0.15, pavements at 0 and kerbs at
// 0.02. The steps keep overlapping surfaces from sharing a plane, which would make them flicker.
void BuildGround(GameObject* street) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    ModelKit::Part("Street.Ground", street, PrimitiveType::Plane, kit.matte, {0.0f, GroundHeight, 0.0f},
                   {GroundSize, 1.0f, GroundSize}, pal::Grass);

    // 140 m, while the grass plane is 320 m across and so runs on for 90 m past either end of the
    // street.
    const float length = Street::HalfLength * 2.0f;
    // Pavements: slabs at ground level, their kerbs a little proud at the road's edge.
    const float shopDepth = -Street::ShopPavementZ;
    // The box is placed by its centre, so half the thickness is taken off y to bring its top to 0,
    // and half of ShopPavementZ puts its back edge on the shop's front at z = 0.
    ModelKit::Box(
        Street::ShopPavementName, street, {0.0f, -PavementThickness * 0.5f, Street::ShopPavementZ * 0.5f},
        {length, PavementThickness, shopDepth}, glm::vec4(1.0f),
        Tiled("Street.Paving.Shop", ContentTextures::Paving, {length, shopDepth}, PavingRepeatMetres, 0.1f));
    // -12.5 + 16.5 = 4 m, half a metre less than the shop's pavement, hence the separate material.
    const float farDepth = Street::FarKerbZ - Street::FarFrontZ;
    ModelKit::Box(
        Street::FarPavementName, street,
        {0.0f, -PavementThickness * 0.5f, (Street::FarKerbZ + Street::FarFrontZ) * 0.5f},
        {length, PavementThickness, farDepth}, glm::vec4(1.0f),
        Tiled("Street.Paving.Far", ContentTextures::Paving, {length, farDepth}, PavingRepeatMetres, 0.1f));
    // Each kerb lies inside its pavement's edge, not on the road: the shop's covers z from -4.5 to
    // -4.28. Its top is at 0.02 and its bottom at -0.16, just under the road surface, so no slit
    // shows between them.
    for (const float z : {Street::ShopPavementZ + KerbWidth * 0.5f, Street::FarKerbZ - KerbWidth * 0.5f})
        ModelKit::Box("Street.Kerb", street, {0.0f, 0.02f - KerbHeight * 0.5f, z},
                      {length, KerbHeight, KerbWidth}, pal::Kerb, kit.matte);

    // A flat plane is enough here, since the sides of the pavement slabs and kerbs close its long
    // edges.
    ModelKit::Part(
        Street::RoadName, street, PrimitiveType::Plane,
        Tiled("Street.Asphalt", ContentTextures::Asphalt, {length, RoadWidth()}, AsphaltRepeatMetres, 0.15f),
        {0.0f, Street::RoadHeight, RoadMidZ()}, {length, 1.0f, RoadWidth()});
}

// Paints the centre dashes, the edge lines and the crossing. The zebra stripes are half a metre
// wide with equal gaps and step from the shop's side to the far one: centres at z = -5.4, -6.4 and
// so on to -11.4, seven in all, since -12.4 is past the limit of -11.9.
void BuildMarkings(GameObject* street) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    // The group carries the height, so the marks below all use y = 0.
    GameObject* marks =
        ModelKit::Group("Street.Markings", street, {0.0f, Street::RoadHeight + PaintLift, 0.0f});
    const float length = Street::HalfLength * 2.0f;
    const float crossingX = ShopBuilding::DoorCenterX;
    // x is the left end of a dash, starting 2 m inside the street's end: -68, -64 and so on up to
    // 64.
    for (float x = -Street::HalfLength + 2.0f; x < Street::HalfLength - 2.0f; x += DashPeriod) {
        // Leaves out a dash that would come within half a metre of the crossing. The kept-free
        // strip reaches 2 m to either side of the door's centre, so a dash starting less than 4 m
        // left or 2 m right of it is dropped. The later dashes keep their rhythm, because x still
        // advances on continue.
        if (x + DashLength > crossingX - ZebraLength * 0.5f - 0.5f &&
            x < crossingX + ZebraLength * 0.5f + 0.5f)
            continue;
        ModelKit::Box("Dash", marks, {x + DashLength * 0.5f, 0.0f, RoadMidZ()},
                      {DashLength, 0.008f, LineWidth}, pal::RoadPaint, kit.matte);
    }
    // The lines run 0.4 m in from the road's edges, at z = -4.9 and -12.1, along the whole street
    // and past the ends of the crossing.
    for (const float z : {Street::ShopPavementZ - 0.4f, Street::FarKerbZ + 0.4f})
        ModelKit::Box("EdgeLine", marks, {0.0f, 0.0f, z}, {length, 0.008f, LineWidth}, pal::RoadPaint,
                      kit.matte);
    // The zebra crossing from the shop's door to the far pavement.
    for (float z = Street::ShopPavementZ - 0.9f; z > Street::FarKerbZ + 0.6f; z -= ZebraStripe * 2.0f)
        ModelKit::Box("Zebra", marks, {crossingX, 0.0f, z}, {ZebraLength, 0.008f, ZebraStripe},
                      pal::RoadPaint, kit.matte);
}

// A street lamp whose arm reaches over the road along its local +Z.
void StreetLamp(GameObject* street, const glm::vec3& at, float yaw) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    // The yaw turns the whole group, so the caller picks the side the arm reaches to: 0 for +Z,
    // 180 for -Z.
    GameObject* lamp = ModelKit::Group("Street.Lamp", street, at, {0.0f, yaw, 0.0f});
    ModelKit::Part("Base", lamp, PrimitiveType::Cylinder, kit.glossy, {0.0f, 0.2f, 0.0f}, {0.3f, 0.4f, 0.3f},
                   pal::DeepTeal);
    ModelKit::Part("Pole", lamp, PrimitiveType::Cylinder, kit.glossy, {0.0f, LampPoleHeight * 0.5f, 0.0f},
                   {0.13f, LampPoleHeight, 0.13f}, pal::DeepTeal);
    // Centred at half its 1.1 m length, so it starts at the pole's axis and ends under the middle
    // of the head.
    ModelKit::Box("Arm", lamp, {0.0f, LampPoleHeight - 0.1f, 0.55f}, {0.07f, 0.07f, 1.1f}, pal::DeepTeal,
                  kit.glossy);
    ModelKit::Box("Head", lamp, {0.0f, LampPoleHeight - 0.18f, 1.1f}, {0.34f, 0.14f, 0.56f}, pal::DeepTeal,
                  kit.glossy);
    // The head's underside is at 4.15 and this slab spans 4.125 to 4.155, so it is sunk into the
    // head and shows only from below and as a thin rim.
    ModelKit::Box("Glow", lamp, {0.0f, LampPoleHeight - 0.26f, 1.1f}, {0.28f, 0.03f, 0.48f}, pal::LampGlow,
                  kit.glow);
}

// Stacks a planter, a trunk and three overlapping spheres of different size and colour, offset
// from one another so that the crown looks uneven.
void Tree(GameObject* street, const glm::vec3& at) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    GameObject* tree = ModelKit::Group("Street.Tree", street, at);
    ModelKit::Shadow(tree, {0.0f, 0.0f, 0.0f}, {3.2f, 3.2f}, 0.35f);
    ModelKit::Box("Planter", tree, {0.0f, 0.15f, 0.0f}, {1.3f, 0.3f, 1.3f}, pal::Kerb, kit.matte);
    // Its top at 0.325 stands just above the planter's at 0.3; at equal height the two faces would
    // flicker.
    ModelKit::Box("Soil", tree, {0.0f, 0.31f, 0.0f}, {1.1f, 0.03f, 1.1f}, pal::DarkWood, kit.matte);
    // Runs from 0.2, inside the planter, to 2.4, inside the lowest sphere, which starts at 2.05,
    // so neither end shows.
    ModelKit::Part("Trunk", tree, PrimitiveType::Cylinder, kit.matte, {0.0f, 1.3f, 0.0f},
                   {0.22f, 2.2f, 0.22f}, pal::DarkWood);
    ModelKit::Part("Crown", tree, PrimitiveType::Sphere, kit.matte, {0.0f, 3.1f, 0.0f}, {2.5f, 2.1f, 2.5f},
                   pal::Leaf);
    ModelKit::Part("Crown", tree, PrimitiveType::Sphere, kit.matte, {0.55f, 3.8f, 0.25f}, {1.7f, 1.5f, 1.7f},
                   pal::Olive);
    // Darkens the leaf colour a little to set this sphere apart; the last factor stays 1 to leave
    // the alpha unchanged.
    ModelKit::Part("Crown", tree, PrimitiveType::Sphere, kit.matte, {-0.6f, 3.55f, -0.3f}, {1.5f, 1.3f, 1.5f},
                   pal::Leaf * glm::vec4(0.88f, 0.92f, 0.88f, 1.0f));
}

// A bench facing its local +Z.
void Bench(GameObject* street, const glm::vec3& at, float yaw) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    GameObject* bench = ModelKit::Group("Street.Bench", street, at, {0.0f, yaw, 0.0f});
    ModelKit::Shadow(bench, {0.0f, 0.0f, 0.0f}, {2.2f, 0.9f}, 0.35f);
    // Slats 0.12 m deep at a spacing of 0.15 m, at z = -0.15, 0 and 0.15, leave gaps of 0.03 m.
    for (int i = 0; i < 3; ++i)
        ModelKit::Box("Slat", bench, {0.0f, 0.45f, -0.15f + 0.15f * static_cast<float>(i)},
                      {1.8f, 0.05f, 0.12f}, pal::Wood, kit.satin);
    ModelKit::Box("Back", bench, {0.0f, 0.78f, -0.26f}, {1.8f, 0.32f, 0.05f}, pal::Wood, kit.satin);
    for (const float x : {-0.75f, 0.75f}) {
        ModelKit::Box("Leg", bench, {x, 0.22f, 0.0f}, {0.06f, 0.44f, 0.45f}, pal::Metal, kit.glossy);
        ModelKit::Box("Leg.Back", bench, {x, 0.62f, -0.26f}, {0.06f, 0.36f, 0.06f}, pal::Metal, kit.glossy);
    }
}

// The glass back is at local -Z and the open side at +Z. There is no yaw parameter, so it suits
// only the far pavement, where +Z points to the road.
void BusShelter(GameObject* street, const glm::vec3& at) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    GameObject* shelter = ModelKit::Group("Street.BusShelter", street, at);
    ModelKit::Shadow(shelter, {0.0f, 0.0f, 0.0f}, {4.4f, 2.2f}, 0.3f);
    ModelKit::Box("Roof", shelter, {0.0f, 2.55f, 0.0f}, {3.9f, 0.12f, 1.6f}, pal::DeepTeal, kit.satin);
    ModelKit::Box("Roof.Edge", shelter, {0.0f, 2.45f, 0.78f}, {3.9f, 0.1f, 0.05f}, pal::Mustard, kit.satin);
    ModelKit::Box("Back", shelter, {0.0f, 1.3f, -0.7f}, {3.6f, 2.1f, 0.03f}, pal::Glass, kit.glass);
    for (const float x : {-1.85f, 1.85f}) {
        ModelKit::Box("Post", shelter, {x, 1.25f, -0.7f}, {0.08f, 2.5f, 0.08f}, pal::Metal, kit.glossy);
        ModelKit::Box("Post", shelter, {x, 1.25f, 0.7f}, {0.08f, 2.5f, 0.08f}, pal::Metal, kit.glossy);
        ModelKit::Box("Side", shelter, {x, 1.3f, 0.0f}, {0.03f, 2.1f, 1.3f}, pal::Glass, kit.glass);
    }
    // A lit poster at one end and a bench along the back.
    ModelKit::Box("Poster", shelter, {1.2f, 1.35f, -0.66f}, {1.0f, 1.5f, 0.04f}, pal::Orange, kit.glow);
    // The frame is 0.1 m larger than the poster each way and set 0.02 m further back, so it shows
    // as a border around it.
    ModelKit::Box("Poster.Frame", shelter, {1.2f, 1.35f, -0.68f}, {1.1f, 1.6f, 0.04f}, pal::Metal,
                  kit.glossy);
    ModelKit::Box("Seat", shelter, {-0.5f, 0.48f, -0.45f}, {2.2f, 0.06f, 0.4f}, pal::Wood, kit.satin);
    ModelKit::Box("Seat.Leg", shelter, {-0.5f, 0.24f, -0.45f}, {0.08f, 0.48f, 0.3f}, pal::Metal, kit.glossy);
    GameObject* sign = ModelKit::Group("Stop.Sign", shelter, {-2.4f, 0.0f, 0.6f});
    ModelKit::Part("Pole", sign, PrimitiveType::Cylinder, kit.glossy, {0.0f, 1.4f, 0.0f},
                   {0.07f, 2.8f, 0.07f}, pal::Metal);
    // A quarter turn about X lays the cylinder's axis along Z, so the flat face looks at the road.
    ModelKit::Part("Disc", sign, PrimitiveType::Cylinder, kit.satin, {0.0f, 2.75f, 0.0f},
                   {0.55f, 0.04f, 0.55f}, pal::Mustard, {90.0f, 0.0f, 0.0f});
    // Reaches z = 0.035 while the disc ends at 0.02, so the mark stands out in front of it.
    ModelKit::Part("Disc.Mark", sign, PrimitiveType::Cylinder, kit.satin, {0.0f, 2.75f, 0.025f},
                   {0.3f, 0.02f, 0.3f}, pal::DeepTeal, {90.0f, 0.0f, 0.0f});
}

// A small car along its local X, standing on the road.
void ParkedCar(GameObject* street, const glm::vec3& at, float yaw, const glm::vec4& paint) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    // The headlights are at local +X: yaw 0 points the nose along +X, 180 along -X.
    GameObject* car = ModelKit::Group("Street.Car", street, at, {0.0f, yaw, 0.0f});
    ModelKit::Shadow(car, {0.0f, 0.0f, 0.0f}, {4.8f, 2.4f}, 0.55f);
    ModelKit::Box("Body", car, {0.0f, 0.58f, 0.0f}, {4.0f, 0.62f, 1.78f}, paint, kit.glossy);
    ModelKit::Box("Cabin", car, {-0.25f, 1.13f, 0.0f}, {2.2f, 0.5f, 1.6f},
                  glm::vec4(0.28f, 0.36f, 0.44f, 1.0f), kit.glossy);
    ModelKit::Box("Roof", car, {-0.25f, 1.41f, 0.0f}, {2.0f, 0.07f, 1.56f}, paint, kit.glossy);
    for (const float x : {-1.3f, 1.3f})
        for (const float z : {-0.86f, 0.86f}) {
            // Turned about X so that the axle runs across the car. The centre height of 0.32 is
            // half the diameter of 0.64, which puts the tyre on the road at local y = 0; change
            // both together.
            ModelKit::Part("Wheel", car, PrimitiveType::Cylinder, kit.satin, {x, 0.32f, z},
                           {0.64f, 0.24f, 0.64f}, pal::Ink, {90.0f, 0.0f, 0.0f});
            // Scaling z moves the hub outwards on either side: 0.86 * 1.16 is about 1.0, so it
            // stands out a little from the tyre, whose outer face is at 0.98.
            ModelKit::Part("Hub", car, PrimitiveType::Cylinder, kit.glossy, {x, 0.32f, z * 1.16f},
                           {0.3f, 0.04f, 0.3f}, pal::Metal, {90.0f, 0.0f, 0.0f});
        }
    for (const float z : {-0.62f, 0.62f}) {
        ModelKit::Box("Headlight", car, {2.0f, 0.68f, z}, {0.04f, 0.14f, 0.32f}, pal::LampGlow, kit.glow);
        ModelKit::Box("Taillight", car, {-2.0f, 0.68f, z}, {0.04f, 0.12f, 0.28f}, pal::TomatoRed, kit.glow);
    }
    for (const float x : {-2.02f, 2.02f})
        ModelKit::Box("Bumper", car, {x, 0.38f, 0.0f}, {0.1f, 0.16f, 1.8f}, pal::Metal, kit.glossy);
}

void FireHydrant(GameObject* street, const glm::vec3& at) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    GameObject* hydrant = ModelKit::Group("Street.Hydrant", street, at);
    ModelKit::Part("Body", hydrant, PrimitiveType::Cylinder, kit.glossy, {0.0f, 0.3f, 0.0f},
                   {0.26f, 0.6f, 0.26f}, pal::TomatoRed);
    ModelKit::Part("Cap", hydrant, PrimitiveType::Sphere, kit.glossy, {0.0f, 0.62f, 0.0f}, glm::vec3(0.26f),
                   pal::TomatoRed);
    // Laid along X through the body: 0.42 long against a width of 0.26, it sticks out 0.08 on both
    // sides.
    ModelKit::Part("Nozzle", hydrant, PrimitiveType::Cylinder, kit.glossy, {0.0f, 0.4f, 0.0f},
                   {0.12f, 0.42f, 0.12f}, pal::Mustard, {0.0f, 0.0f, 90.0f});
}

// Fills a style in one call so that the house tables stay one row per house. The three colours and
// the two flags are told apart by position alone, and swapped ones still compile; depth comes last
// here, unlike in the struct.
TownHouse::Style Style(float width, int storeys, const glm::vec4& wall, const glm::vec4& trim,
                       const glm::vec4& accent, bool brick, bool shopFront, int windowStyle, float depth) {
    TownHouse::Style s;
    s.width = width;
    s.depth = depth;
    s.storeys = storeys;
    s.wall = wall;
    s.trim = trim;
    s.accent = accent;
    s.brick = brick;
    s.shopFront = shopFront;
    s.windowStyle = windowStyle;
    return s;
}

// Places rows of houses wall to wall by moving x along by each width. shopSpanX must hold the
// plot's smaller x first, or the side rows would grow across the plot instead of away from it.
void BuildHouses(GameObject* street, glm::vec2 shopSpanX) {
    const glm::vec4 rose{0.93f, 0.66f, 0.58f, 1.0f};
    const glm::vec4 lilac{0.78f, 0.72f, 0.86f, 1.0f};
    const glm::vec4 pale{0.98f, 0.95f, 0.88f, 1.0f};

    // Across the road: a row of houses facing the shop.
    const std::array<TownHouse::Style, 9> far{
        Style(11.0f, 3, pal::Peach, pal::Cream, pal::Teal, false, true, 1, FarHouseDepth),
        Style(9.0f, 2, pal::White, pal::Cream, pal::DeepTeal, true, false, 2, FarHouseDepth),
        Style(12.0f, 4, pal::Butter, pal::Paper, pal::TomatoRed, false, true, 0, FarHouseDepth),
        Style(10.0f, 3, pal::Mint, pal::Paper, pal::Plum, false, true, 2, FarHouseDepth),
        Style(8.0f, 2, lilac, pal::Cream, pal::Mustard, false, false, 1, FarHouseDepth),
        Style(12.0f, 3, pal::White, pal::Paper, pal::Olive, true, true, 0, FarHouseDepth),
        Style(10.0f, 4, rose, pal::Cream, pal::Teal, false, true, 1, FarHouseDepth),
        Style(11.0f, 2, pale, pal::DarkWood, pal::TomatoRed, false, true, 2, FarHouseDepth),
        Style(9.0f, 3, pal::Peach, pal::Paper, pal::Denim, false, false, 0, FarHouseDepth),
    };
    // The widths are summed first to centre the row on x = 0: 92 m here, so it runs from -46 to
    // 46. A changed width shifts the entire row, and the trees and benches, at fixed x, do not
    // follow.
    float total = 0.0f;
    for (const TownHouse::Style& s : far)
        total += s.width;
    float x = -total * 0.5f;
    for (std::size_t i = 0; i < far.size(); ++i) {
        // A house is placed by the middle of its front, so half its width is added to the left
        // edge: the first, 11 m wide, stands at -46 + 5.5 = -40.5.
        TownHouse::Build(street, "Street.House.Far." + std::to_string(i),
                         {x + far[i].width * 0.5f, 0.0f, Street::FarFrontZ}, 0.0f, far[i]);
        x += far[i].width;
    }

    // On the shop's side, two houses to the left of its plot and two to the right, facing the road.
    const std::array<TownHouse::Style, 2> left{
        Style(12.0f, 2, pal::White, pal::Cream, pal::Mustard, true, true, 2, ShopSideHouseDepth),
        Style(11.0f, 3, pal::Mint, pal::Paper, pal::Plum, false, false, 1, ShopSideHouseDepth),
    };
    const std::array<TownHouse::Style, 2> right{
        Style(10.0f, 3, pal::Butter, pal::Paper, pal::Teal, false, true, 1, ShopSideHouseDepth),
        Style(12.0f, 4, rose, pal::Cream, pal::DeepTeal, false, false, 2, ShopSideHouseDepth),
    };
    // Goes outwards from the plot's left wall, so left[0] is the shop's direct neighbour. With a
    // wall at x = -8, say, its centre would be -14 and the next house would start at -20.
    x = shopSpanX.x;
    for (std::size_t i = 0; i < left.size(); ++i) {
        // The half turn makes the front face -Z, towards the road, and puts the body on the shop's
        // side of z = 0.
        TownHouse::Build(street, "Street.House.Left." + std::to_string(i),
                         {x - left[i].width * 0.5f, 0.0f, 0.0f}, 180.0f, left[i]);
        x -= left[i].width;
    }
    // The same walk in the other direction, from the plot's right wall towards greater x.
    x = shopSpanX.y;
    for (std::size_t i = 0; i < right.size(); ++i) {
        TownHouse::Build(street, "Street.House.Right." + std::to_string(i),
                         {x + right[i].width * 0.5f, 0.0f, 0.0f}, 180.0f, right[i]);
        x += right[i].width;
    }
}

// Sets out the loose objects at fixed x, except the bus shelter, which follows the door. None of
// this reads the shop's span, so a wider or moved plot calls for a check of the trees and lamps by
// hand.
void BuildFurniture(GameObject* street) {
    // Beyond the kerb, which is 0.22 m wide. Turned by 180 degrees, the 1.1 m arm reaches from z =
    // -3.95 to -5.05, over the road.
    const float shopLampZ = Street::ShopPavementZ + 0.55f;
    const float farLampZ = Street::FarKerbZ - 0.55f;
    for (const float x : {-33.0f, -21.0f, -9.0f, 2.5f, 14.0f, 26.0f})
        StreetLamp(street, {x, 0.0f, shopLampZ}, 180.0f);
    // Set between the lamps of the other side, so the two rows alternate along the road.
    for (const float x : {-27.0f, -15.0f, -3.0f, 9.0f, 21.0f, 33.0f})
        StreetLamp(street, {x, 0.0f, farLampZ}, 0.0f);
    // z = -15.2: the planters end 0.65 m before the house fronts and stay behind the walking line
    // at z = -13.9.
    const float treeZ = Street::FarFrontZ + 1.3f;
    for (const float x : {-21.0f, -9.0f, 15.0f, 27.0f})
        Tree(street, {x, 0.0f, treeZ});
    // The shop's side has trees only in front of its neighbours, so that nothing stands before its windows.
    for (const float x : {-27.0f, 21.0f, 33.0f})
        Tree(street, {x, 0.0f, ShopSideTreeZ});
    Bench(street, {-5.5f, 0.0f, Street::FarFrontZ + 1.4f}, 0.0f);
    Bench(street, {18.0f, 0.0f, Street::FarFrontZ + 1.4f}, 0.0f);
    BusShelter(street, {ShopBuilding::DoorCenterX - 2.0f, 0.0f, Street::FarFrontZ + 1.6f});
    // Cars take the road's height as their y, while everything on the pavements stands at 0. At
    // 1.35 m from the road's edge, a car about 2 m wide leaves roughly a third of a metre to the
    // kerb.
    ParkedCar(street, {-6.0f, Street::RoadHeight, Street::FarKerbZ + 1.35f}, 0.0f, pal::Sky);
    ParkedCar(street, {17.5f, Street::RoadHeight, Street::ShopPavementZ - 1.35f}, 180.0f, pal::Mustard);
    FireHydrant(street, {-1.2f, 0.0f, Street::ShopPavementZ + 0.6f});
}

}  // namespace

// Returns the new root, which holds everything built here, the people included. Each call adds
// another complete street; nothing checks for an earlier one.
GameObject* Street::Build(GameObject* parent, glm::vec2 shopSpanX) {
    // Comes first because BuildGround names the paving and asphalt textures in its materials.
    ContentTextures::RegisterAll();
    GameObject* street = GameObject::Create(RootName, parent);
    BuildGround(street);
    BuildMarkings(street);
    BuildHouses(street, shopSpanX);
    BuildFurniture(street);
    StreetPeople::Build(street);
    return street;
}

}  // namespace mm::content
