/*
 * Assembles two box models from plain cuboids and registers a builder for each under its asset
 * key. Both builders take the same path: Root makes the physics body and the model child, the
 * visible parts go under that child, and Holder adds the spot for the goods. The carton also gets
 * an Animation on its root, whose tracks find the flaps by path, so the flap names used in LidClip
 * and BuildCarton must stay the same. Dimensions are in metres and derive from a few size
 * constants, so the parts move together when a size changes.
 */
#include "content/BoxModels.h"

#include "content/ModelKit.h"
#include "content/Palette.h"
#include "framework/ResPath.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/anim/Animation.h"
#include "host/assets/ContentRegistry.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/RigidBody.h"

namespace mm::content {
namespace {

namespace pal = palette;
using glm::vec3;
using glm::vec4;

// --- the carton ---
constexpr vec3 CartonSize{0.6f, 0.34f, 0.44f};
// Wall and floor thickness of the carton. It also sets how far the short flaps lie below the long
// ones and how high the goods holder stands.
constexpr float CardThickness = 0.012f;
// How far the flaps swing out when the carton is open (degrees).
constexpr float FlapOpenAngle = 118.0f;
constexpr float ShortFlapOpenAngle = 100.0f;

// --- the crate ---
constexpr vec3 CrateSize{0.62f, 0.24f, 0.46f};
constexpr float SlatThickness = 0.018f;
constexpr float PostSize = 0.04f;

// Scales the colour channels and keeps alpha, so a factor below 1 darkens without making the part
// transparent.
vec4 Shade(const vec4& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// The body sits on the root while the collider sits on the model child. The collider's centre is
// raised by half the height, so the box rests on its origin: the carton, 0.34 high, gets its
// centre at 0.17. Both builders look the model child up by name afterwards, so it has to be made
// here.
GameObject* Root(const char* name, GameObject* parent, const vec3& size) {
    GameObject* root = GameObject::Create(name, parent);
    auto* body = root->AddComponent<RigidBody>();
    body->SetMass(BoxModels::BoxMass);
    body->SetAngularDrag(0.2f);
    GameObject* model = GameObject::Create(BoxModels::ModelChildName, root);
    model->AddComponent<BoxCollider>(size, vec3(0.0f, size.y * 0.5f, 0.0f));
    return root;
}

// The holder is a child of the root, not of the model, and is raised by the floor's thickness so
// that goods lie on the floor rather than in it.
GameObject* Holder(GameObject* root, float floorHeight) {
    return ModelKit::Group(BoxModels::HolderChildName, root, {0.0f, floorHeight, 0.0f});
}

// A flap hinged at `hinge` (on the top rim), lying flat towards the middle when closed.
GameObject* Flap(GameObject* model, const char* name, const vec3& hinge, const vec3& size, const vec3& offset,
                 bool taped) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    // The pivot stands on the hinge line and the card is shifted away from it by the offset.
    // Turning the pivot therefore swings the card around its edge instead of spinning it about its
    // middle.
    GameObject* pivot = ModelKit::Group(name, model, hinge);
    ModelKit::Box("Card", pivot, offset, size, pal::Cardboard, kit.matte);
    ModelKit::Box("Underside", pivot, offset - vec3(0.0f, 0.002f, 0.0f), size * vec3(0.97f, 1.0f, 0.97f),
                  Shade(pal::Cardboard, 0.8f), kit.matte);
    // The tape lies at the free edge, where the two long flaps meet. For a flap 0.3 wide with
    // offset 0.15 its centre is 0.15 + 0.09 = 0.24 and its width 0.12, so it covers 0.18 to 0.30.
    // The shift follows the sign of the offset, which mirrors it on the right flap.
    if (taped)
        ModelKit::Box("Tape", pivot, offset + vec3(offset.x * 0.6f, size.y * 0.5f + 0.001f, 0.0f),
                      {size.x * 0.4f, 0.002f, 0.07f}, pal::Tape, kit.satin);
    return pivot;
}

// Builds both lid clips from one table of open angles, scaled by 0 when closed and 1 when open.
// Opening takes the left flap from 0 to 118 degrees, and closing takes it from 118 to 0, so each
// clip starts where the other ends.
AnimationClip LidClip(const char* name, bool opening) {
    AnimationClip clip;
    clip.name = name;
    clip.length = BoxModels::LidSeconds;
    const float from = opening ? 0.0f : 1.0f;
    const float to = opening ? 1.0f : 0.0f;
    const auto track = [&](const char* path, const vec3& open) {
        // Paths start at the root, which carries the Animation, so each flap is reached through
        // the model child.
        clip.AddTrack(std::string(BoxModels::ModelChildName) + "/" + path, TrackProperty::LocalEulerAngles,
                      open * from, open * to, opening ? Ease::OutBack : Ease::InOutQuad);
    };
    // Facing flaps hinge on opposite edges and so need angles of opposite sign.
    track("Flap.L", {0.0f, 0.0f, FlapOpenAngle});
    track("Flap.R", {0.0f, 0.0f, -FlapOpenAngle});
    track("Flap.F", {ShortFlapOpenAngle, 0.0f, 0.0f});
    track("Flap.B", {-ShortFlapOpenAngle, 0.0f, 0.0f});
    return clip;
}

}  // namespace

std::string BoxModels::AssetKey(const std::string& name) {
    // The name is appended with no separator, so the prefix must already end the way the key
    // needs.
    return ResPath::BoxPrefabs + name;
}

GameObject* BoxModels::BuildCarton(GameObject* parent) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    const vec3 s = CartonSize;
    const float t = CardThickness;
    GameObject* root = Root(CartonName, parent, s);
    GameObject* model = root->FindChild(ModelChildName);
    // Floor and four walls, so the goods show inside once the lid is open.
    ModelKit::Box("Floor", model, {0.0f, t * 0.5f, 0.0f}, {s.x, t, s.z}, Shade(pal::Cardboard, 0.75f), kit.matte);
    for (const float side : {-1.0f, 1.0f}) {
        ModelKit::Box("Side", model, {side * (s.x - t) * 0.5f, s.y * 0.5f, 0.0f}, {t, s.y, s.z}, pal::Cardboard,
                      kit.matte);
        // The end walls are shorter by two thicknesses, 0.6 - 0.024 = 0.576, so they fit between
        // the side walls and do not share their space.
        ModelKit::Box("End", model, {0.0f, s.y * 0.5f, side * (s.z - t) * 0.5f}, {s.x - 2.0f * t, s.y, t},
                      pal::Cardboard, kit.matte);
        // Tape down the ends, a printed label and a hand hole on each end.
        ModelKit::Box("Tape", model, {0.0f, s.y - 0.05f, side * (s.z * 0.5f + 0.001f)}, {0.07f, 0.1f, 0.002f},
                      pal::Tape, kit.satin);
        // Lies half a millimetre further out than the tape, because the two overlap and equal
        // depths would flicker.
        ModelKit::Box("HandHole", model, {0.0f, s.y - 0.09f, side * (s.z * 0.5f + 0.0015f)},
                      {0.11f, 0.03f, 0.002f}, Shade(pal::Cardboard, 0.45f), kit.matte);
        ModelKit::Box("Label", model, {side * (s.x * 0.5f + 0.001f), s.y * 0.45f, 0.06f}, {0.002f, 0.09f, 0.13f},
                      pal::Paper, kit.matte);
        ModelKit::Box("Arrow", model, {side * (s.x * 0.5f + 0.0015f), s.y * 0.45f, -0.11f},
                      {0.002f, 0.08f, 0.03f}, pal::TomatoRed, kit.matte);
    }
    // The lid: two long flaps on top of two short ones, hinged on the top rim.
    const float top = s.y - t * 0.5f;
    // The short flaps sit one thickness below the long ones, at 0.322 against 0.334, so the closed
    // layers do not cut into each other. They are also narrower than the box by four thicknesses.
    Flap(model, "Flap.F", {0.0f, top - t, -s.z * 0.5f + t}, {s.x - 4.0f * t, t, s.z * 0.3f},
         {0.0f, 0.0f, s.z * 0.15f}, false);
    Flap(model, "Flap.B", {0.0f, top - t, s.z * 0.5f - t}, {s.x - 4.0f * t, t, s.z * 0.3f},
         {0.0f, 0.0f, -s.z * 0.15f}, false);
    // Each long flap is half the box wide, so the closed pair meets in the middle.
    Flap(model, "Flap.L", {-s.x * 0.5f, top, 0.0f}, {s.x * 0.5f, t, s.z}, {s.x * 0.25f, 0.0f, 0.0f}, true);
    Flap(model, "Flap.R", {s.x * 0.5f, top, 0.0f}, {s.x * 0.5f, t, s.z}, {-s.x * 0.25f, 0.0f, 0.0f}, true);
    ModelKit::Shadow(model, vec3(0.0f), {s.x + 0.16f, s.z + 0.16f}, 0.35f);

    Holder(root, t);
    // The animation goes on the root because the clip paths begin there.
    auto* lid = root->AddComponent<Animation>();
    lid->AddClip(LidClip(OpenClip, true));
    lid->AddClip(LidClip(CloseClip, false));
    return root;
}

GameObject* BoxModels::BuildCrate(GameObject* parent) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    const vec3 s = CrateSize;
    const float t = SlatThickness;
    GameObject* root = Root(CrateName, parent, s);
    GameObject* model = root->FindChild(ModelChildName);
    const vec4 light = pal::Wood;
    const vec4 dark = Shade(pal::Wood, 0.82f);
    // Floor boards across x.
    for (int i = 0; i < 5; ++i) {
        // Five boards are centred at 10, 30, 50, 70 and 90 percent of the depth. Each is 17
        // percent deep, which leaves a gap of 3 percent, or about 14 mm, between neighbours.
        const float z = -s.z * 0.5f + s.z * (0.1f + 0.2f * static_cast<float>(i));
        ModelKit::Box("Board", model, {0.0f, t * 0.5f, z}, {s.x - 0.01f, t, s.z * 0.17f}, i % 2 ? light : dark,
                      kit.matte);
    }
    // Two slats a side with a gap between them, the upper ones with a hand grip on the ends.
    const float slatHeight = s.y * 0.36f;
    for (const float side : {-1.0f, 1.0f}) {
        for (int row = 0; row < 2; ++row) {
            // The lower slat starts on top of the floor and the upper one ends at the rim. With a
            // slat height of 0.0864 they cover 0.018 to 0.1044 and 0.1536 to 0.24, which leaves a
            // gap of about 0.049.
            const float y = row == 0 ? slatHeight * 0.5f + t : s.y - slatHeight * 0.5f;
            const vec4 tone = row == 0 ? dark : light;
            // Slats lose a post's width at each end, 0.62 - 0.08 = 0.54, so they run between the
            // corner posts and not through them.
            ModelKit::Box("Slat", model, {0.0f, y, side * (s.z - t) * 0.5f}, {s.x - 2.0f * PostSize, slatHeight, t},
                          tone, kit.matte);
            ModelKit::Box("Slat", model, {side * (s.x - t) * 0.5f, y, 0.0f}, {t, slatHeight, s.z - 2.0f * PostSize},
                          tone, kit.matte);
        }
        ModelKit::Box("Grip", model, {side * (s.x * 0.5f + 0.0015f), s.y - slatHeight * 0.5f, 0.0f},
                      {0.002f, slatHeight * 0.35f, 0.12f}, pal::DarkWood, kit.matte);
        // Together with the outer loop this gives the four sign pairs, one for each corner.
        for (const float other : {-1.0f, 1.0f})
            ModelKit::Box("Post", model, {side * (s.x - PostSize) * 0.5f, s.y * 0.5f, other * (s.z - PostSize) * 0.5f},
                          {PostSize, s.y, PostSize}, pal::DarkWood, kit.satin);
    }
    ModelKit::Box("Stamp", model, {0.0f, s.y - slatHeight * 0.5f, -(s.z * 0.5f + 0.001f)}, {0.14f, 0.05f, 0.002f},
                  pal::TomatoRed, kit.matte);
    ModelKit::Shadow(model, vec3(0.0f), {s.x + 0.16f, s.z + 0.16f}, 0.35f);
    Holder(root, t);
    return root;
}

void BoxModels::Register() {
    // The registry keeps functions, not finished objects, so a crate is built under whatever
    // parent is passed when the function is called.
    ContentRegistry::RegisterPrefab(AssetKey(CrateName), [](GameObject* parent) { return BuildCrate(parent); });
    ContentRegistry::RegisterPrefab(AssetKey(CartonName), [](GameObject* parent) { return BuildCarton(parent); });
}

}  // namespace mm::content
