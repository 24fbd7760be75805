/*
 * Builds small shop goods out of primitive shapes, one free function per product, and offers them
 * by name. A static table ties each name to a hand-written size and to its builder function, and
 * the public calls all start from that table. Registering stores a factory under each asset key;
 * when the factory runs, it looks the name up again, creates a root object with a collider and a
 * hidden bounds box, then hands the root to the builder through a small drawing helper. The
 * builders keep no state, so the table and the shared materials are what all models have in
 * common. Sizes are not measured from the parts, so a changed shape needs its table row changed by
 * hand.
 */
#include "content/ProductModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include <glm/glm.hpp>
#include <memory>

#include "content/ModelKit.h"
#include "content/Palette.h"
#include "framework/ResPath.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/assets/ContentRegistry.h"
#include "host/physics/BoxCollider.h"
#include "host/render/Material.h"
#include "host/render/MeshRenderer.h"

namespace mm::content {
namespace {

using render::Material;
using render::PrimitiveType;
namespace pal = palette;
using glm::vec3;
using glm::vec4;

// Shorthands for the parts of one model; every position is in the model's frame, its base at y = 0.
struct Parts {
    // Parent of the parts made through this helper. It is not owned here; the helper only has to
    // last for the duration of one builder call.
    GameObject* root;
    // The default initializer lets a helper be made from a root alone, as in Parts{root}, and
    // still draw with the shared materials. Being a reference, it also makes the struct
    // non-assignable, so a new root means a new Parts.
    const ModelKit::Materials& kit = ModelKit::Shared();

    // Common path of the shape helpers below, which fix the shape and the material and leave the
    // rest to the builder. Film skips it and calls ModelKit::Part itself.
    GameObject* Make(const char* name, PrimitiveType shape, const std::shared_ptr<Material>& material,
                     const vec3& at, const vec3& scale, const vec4& color, const vec3& euler) const {
        return ModelKit::Part(name, root, shape, material, at, scale, color, euler);
    }
    GameObject* Cube(const char* name, const vec3& at, const vec3& scale, const vec4& color,
                     const vec3& euler = vec3(0.0f)) const {
        return Make(name, PrimitiveType::Box, kit.satin, at, scale, color, euler);
    }
    // Same box as Cube but in the matte material, for cartons, sacks and labels that should not
    // catch the light.
    GameObject* Paper(const char* name, const vec3& at, const vec3& scale, const vec4& color,
                      const vec3& euler = vec3(0.0f)) const {
        return Make(name, PrimitiveType::Box, kit.matte, at, scale, color, euler);
    }
    GameObject* Ball(const char* name, const vec3& at, const vec3& scale, const vec4& color,
                     const vec3& euler = vec3(0.0f)) const {
        return Make(name, PrimitiveType::Sphere, kit.satin, at, scale, color, euler);
    }
    // Same sphere as Ball but glossy, used for smooth skins such as apple, tomato and egg.
    GameObject* Shiny(const char* name, const vec3& at, const vec3& scale, const vec4& color,
                      const vec3& euler = vec3(0.0f)) const {
        return Make(name, PrimitiveType::Sphere, kit.glossy, at, scale, color, euler);
    }
    // A cylinder standing on the Y axis: diameter and height in scale.x / scale.y.
    GameObject* Tube(const char* name, const vec3& at, const vec3& scale, const vec4& color,
                     const vec3& euler = vec3(0.0f)) const {
        return Make(name, PrimitiveType::Cylinder, kit.satin, at, scale, color, euler);
    }
    GameObject* Metal(const char* name, const vec3& at, const vec3& scale, const vec4& color,
                      const vec3& euler = vec3(0.0f)) const {
        return Make(name, PrimitiveType::Cylinder, kit.glossy, at, scale, color, euler);
    }
    GameObject* Cone(const char* name, const vec3& at, const vec3& scale, const vec4& color,
                     const vec3& euler = vec3(0.0f)) const {
        return Make(name, PrimitiveType::Cone, kit.satin, at, scale, color, euler);
    }
    GameObject* Pill(const char* name, const vec3& at, const vec3& scale, const vec4& color,
                     const vec3& euler = vec3(0.0f)) const {
        return Make(name, PrimitiveType::Capsule, kit.satin, at, scale, color, euler);
    }
    // See-through wrapping film or a clear bag.
    GameObject* Film(const char* name, const vec3& at, const vec3& scale, float alpha) const {
        // Only the alpha is the caller's choice; the tint stays Frost. The glass material is used
        // so that the parts inside remain visible through the box.
        return Make(name, PrimitiveType::Box, kit.glass, at, scale, vec4(vec3(pal::Frost), alpha), vec3(0.0f));
    }
};

// Scales the colour channels and leaves alpha alone, so shading never changes transparency.
// Factors below 1 darken and factors above 1 lighten. Nothing is clamped: a channel of 0.9 shaded
// by 1.15 comes out as 1.035.
vec4 Shade(const vec4& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// --- fruit and vegetables ---

void Apple(const Parts& p) {
    p.Shiny("Skin", {0.0f, 0.044f, 0.0f}, {0.09f, 0.084f, 0.09f}, pal::AppleRed);
    p.Ball("Dimple", {0.0f, 0.084f, 0.0f}, {0.03f, 0.012f, 0.03f}, Shade(pal::AppleRed, 0.7f));
    // The 0.024 stem is centred at 0.094, so before its tilt it runs from 0.082 to 0.106. The
    // lower end is sunk in the skin, which tops out at 0.086, and the upper end sets the 0.106
    // height in the product table.
    p.Tube("Stem", {0.0f, 0.094f, 0.0f}, {0.007f, 0.024f, 0.007f}, pal::DarkWood, {0.0f, 0.0f, 12.0f});
    p.Ball("Leaf", {0.014f, 0.1f, 0.0f}, {0.03f, 0.006f, 0.014f}, pal::Leaf, {0.0f, 20.0f, 25.0f});
}

void Banana(const Parts& p) {
    // Three fingers side by side along z, at -0.024, 0 and 0.024. The middle one is raised by
    // 0.012 so the bunch looks piled rather than flat.
    for (int i = 0; i < 3; ++i) {
        const float z = -0.024f + 0.024f * static_cast<float>(i);
        const float y = 0.016f + (i == 1 ? 0.012f : 0.0f);
        // Each finger is bent from three pills. A roll of 90 degrees lays a pill along x; 76 and
        // 104 are 14 degrees off that in opposite directions, and these outer pieces sit 6 mm
        // higher than the middle one, so both ends curl upward.
        p.Pill("Finger", {-0.026f, y + 0.008f, z}, {0.026f, 0.03f, 0.024f}, pal::BananaYellow, {0.0f, 0.0f, 76.0f});
        p.Pill("Finger", {0.0f, y + 0.002f, z}, {0.026f, 0.02f, 0.024f}, pal::BananaYellow, {0.0f, 0.0f, 90.0f});
        p.Pill("Finger", {0.026f, y + 0.008f, z}, {0.026f, 0.03f, 0.024f}, pal::BananaYellow, {0.0f, 0.0f, 104.0f});
        p.Cube("Tip", {-0.056f, y + 0.018f, z}, {0.008f, 0.01f, 0.01f}, pal::DarkWood, {0.0f, 0.0f, 20.0f});
    }
    p.Cube("Crown", {0.058f, 0.034f, 0.0f}, {0.012f, 0.022f, 0.05f}, Shade(pal::Olive, 0.8f), {0.0f, 0.0f, -20.0f});
}

void Tomato(const Parts& p) {
    p.Shiny("Skin", {0.0f, 0.034f, 0.0f}, {0.085f, 0.068f, 0.085f}, pal::TomatoRed);
    // Each bar passes through the centre and shows on both sides, so three bars 60 degrees apart
    // make a six-pointed star.
    for (const float yaw : {0.0f, 60.0f, 120.0f})
        p.Cube("Sepal", {0.0f, 0.068f, 0.0f}, {0.044f, 0.004f, 0.01f}, pal::Leaf, {0.0f, yaw, 0.0f});
    p.Tube("Stem", {0.0f, 0.074f, 0.0f}, {0.008f, 0.012f, 0.008f}, pal::Olive);
}

void Carrot(const Parts& p) {
    // Lying along x: the root's tip points to -x, the leaves to +x.
    p.Cone("Root", {-0.012f, 0.0225f, 0.0f}, {0.045f, 0.146f, 0.045f}, pal::CarrotOrange, {0.0f, 0.0f, 90.0f});
    // This disc caps the wide end of the root. The cone is 0.146 long around x = -0.012 and so
    // ends at 0.061; the disc covers 0.059 to 0.065 and overlaps it by 2 mm, leaving no gap.
    p.Tube("Top", {0.062f, 0.0225f, 0.0f}, {0.04f, 0.006f, 0.04f}, Shade(pal::CarrotOrange, 0.85f),
           {0.0f, 0.0f, 90.0f});
    // One tilt value drives both the offset and the angle. At 25 the leaf moves to z = 0.015 and
    // turns by -25 degrees, which points its outer end further toward +z, so the leaves fan out
    // instead of crossing.
    for (const float tilt : {-25.0f, 0.0f, 25.0f})
        p.Cube("Leaf", {0.074f, 0.0225f, tilt * 0.0006f}, {0.026f, 0.006f, 0.012f}, pal::Leaf,
               {0.0f, -tilt, 0.0f});
}

void Potato(const Parts& p) {
    // Two overlapping spheres of different size and height give the uneven outline; the darker
    // eyes below are small balls partly sunk in them.
    p.Ball("Tuber", {-0.012f, 0.029f, 0.0f}, {0.066f, 0.056f, 0.066f}, pal::PotatoSkin);
    p.Ball("Tuber", {0.018f, 0.027f, 0.004f}, {0.052f, 0.05f, 0.056f}, pal::PotatoSkin);
    for (const vec3 eye : {vec3(-0.02f, 0.055f, 0.01f), vec3(0.014f, 0.05f, -0.012f), vec3(0.03f, 0.04f, 0.02f)})
        p.Ball("Eye", eye, vec3(0.008f), Shade(pal::PotatoSkin, 0.6f));
}

void Orange(const Parts& p) {
    // The centre height is half the diameter, 0.0425 of 0.085, which rests the fruit on y = 0. A
    // change of diameter needs the same change here and in the parts placed on top.
    p.Shiny("Peel", {0.0f, 0.0425f, 0.0f}, vec3(0.085f), pal::Orange);
    p.Ball("Navel", {0.0f, 0.084f, 0.0f}, {0.012f, 0.004f, 0.012f}, Shade(pal::Orange, 0.75f));
    p.Ball("Leaf", {0.012f, 0.088f, 0.0f}, {0.026f, 0.005f, 0.012f}, pal::Leaf, {0.0f, 30.0f, 15.0f});
}

void Cabbage(const Parts& p) {
    p.Ball("Head", {0.0f, 0.058f, 0.0f}, {0.12f, 0.112f, 0.12f}, pal::CabbageGreen);
    for (int i = 0; i < 5; ++i) {
        // The angle is kept in radians for sin and cos and turned back to degrees for the yaw.
        // Using sin for x and cos for z matches the yaw direction, so the thin side of each leaf
        // faces outward. For i = 1 the angle is 72 degrees and the leaf sits at about x 0.034, z
        // 0.011.
        const float a = glm::radians(72.0f * static_cast<float>(i));
        p.Ball("Leaf", {0.036f * std::sin(a), 0.046f, 0.036f * std::cos(a)}, {0.1f, 0.086f, 0.05f},
               Shade(pal::Leaf, 1.15f), {-30.0f, glm::degrees(a), 0.0f});
    }
    p.Cube("Vein", {0.0f, 0.113f, 0.0f}, {0.05f, 0.004f, 0.006f}, pal::Cream, {0.0f, 35.0f, 0.0f});
}

void Onion(const Parts& p) {
    p.Ball("Bulb", {0.0f, 0.034f, 0.0f}, {0.075f, 0.068f, 0.075f}, pal::OnionSkin);
    p.Cone("Neck", {0.0f, 0.076f, 0.0f}, {0.028f, 0.022f, 0.028f}, pal::OnionSkin);
    p.Tube("Tip", {0.0f, 0.086f, 0.0f}, {0.006f, 0.006f, 0.006f}, pal::DarkWood);
    // The veins are thin discs 0.0755 wide inside a bulb 0.075 wide, so just their edges break the
    // surface. Each disc shows on two sides, which makes six streaks out of three.
    for (const float yaw : {0.0f, 60.0f, 120.0f})
        p.Ball("Vein", {0.0f, 0.036f, 0.0f}, {0.0755f, 0.066f, 0.012f}, Shade(pal::OnionSkin, 0.86f),
               {0.0f, yaw, 0.0f});
}

void Grapes(const Parts& p) {
    // An upside-down cone of berries under a stem.
    const std::array<int, 4> perRing = {1, 4, 6, 7};
    // Rings go from the bottom up. Ring 0 is a single berry on the axis at y = 0.018; ring 3 holds
    // seven berries at radius 0.036 and y = 0.096. Together that is 18 berries, each its own
    // object.
    for (int ring = 0; ring < 4; ++ring) {
        const float radius = 0.012f * static_cast<float>(ring);
        const float y = 0.018f + 0.026f * static_cast<float>(ring);
        for (int k = 0; k < perRing[static_cast<std::size_t>(ring)]; ++k) {
            // Berries are spread evenly around their ring, and each ring starts 20 degrees further
            // round than the one below so that they do not stack in columns. Ring 1 has four
            // berries, so its second one sits at 90 + 20 = 110 degrees.
            const float a = glm::radians(360.0f * static_cast<float>(k) /
                                         static_cast<float>(perRing[static_cast<std::size_t>(ring)]) +
                                         20.0f * static_cast<float>(ring));
            p.Shiny("Berry", {radius * std::sin(a), y, radius * std::cos(a)}, vec3(0.032f), pal::GrapePurple);
        }
    }
    p.Tube("Stem", {0.0f, 0.11f, 0.0f}, {0.008f, 0.03f, 0.008f}, pal::Olive);
    p.Ball("Leaf", {0.018f, 0.114f, 0.0f}, {0.04f, 0.006f, 0.03f}, pal::Leaf, {0.0f, 0.0f, 15.0f});
}

void Strawberries(const Parts& p) {
    p.Cube("Punnet", {0.0f, 0.016f, 0.0f}, {0.12f, 0.032f, 0.09f}, pal::Mint);
    p.Cube("Rim", {0.0f, 0.033f, 0.0f}, {0.122f, 0.004f, 0.092f}, Shade(pal::Mint, 0.85f));
    for (int i = 0; i < 6; ++i) {
        // The index splits into three columns and two rows: i = 4 gives column 1, x = 0, in the
        // second row at z = 0.02.
        const float x = -0.036f + 0.036f * static_cast<float>(i % 3);
        const float z = i < 3 ? -0.02f : 0.02f;
        // Turned by 180 degrees, the cone points down and its tip, at 0.028, is hidden below the
        // rim's top at 0.035. The flat end faces up at 0.064, where the hull disc covers it.
        p.Cone("Berry", {x, 0.046f, z}, {0.034f, 0.036f, 0.034f}, pal::AppleRed, {180.0f, 0.0f, 0.0f});
        p.Tube("Hull", {x, 0.065f, z}, {0.024f, 0.004f, 0.024f}, pal::Leaf);
    }
}

void Watermelon(const Parts& p) {
    // The rind is longest along x, the axis the stripes turn around. Each stripe disc is 2 mm
    // larger than the rind in length and height, enough to show at the surface. Six discs 30
    // degrees apart cover the half turn, and with two visible edges each they make twelve stripes.
    p.Ball("Rind", {0.0f, 0.065f, 0.0f}, {0.185f, 0.13f, 0.13f}, pal::CabbageGreen);
    // Dark stripes from end to end: thin discs turned about the long axis.
    for (int i = 0; i < 6; ++i)
        p.Ball("Stripe", {0.0f, 0.065f, 0.0f}, {0.187f, 0.132f, 0.022f}, pal::MelonGreen,
               {30.0f * static_cast<float>(i), 0.0f, 0.0f});
    p.Tube("Stem", {0.094f, 0.07f, 0.0f}, {0.01f, 0.012f, 0.01f}, pal::Olive, {0.0f, 0.0f, 90.0f});
}

void Mango(const Parts& p) {
    p.Shiny("Skin", {0.0f, 0.037f, 0.0f}, {0.11f, 0.074f, 0.085f}, pal::MangoGold, {0.0f, 0.0f, -8.0f});
    // Mostly buried in the skin. It is shifted toward -x and reaches up to 0.077 while the skin
    // tops out near 0.074, so it shows as a patch on that shoulder.
    p.Shiny("Blush", {-0.022f, 0.042f, 0.0f}, {0.064f, 0.07f, 0.07f}, Shade(pal::Orange, 0.95f));
    p.Tube("Stem", {0.052f, 0.05f, 0.0f}, {0.008f, 0.014f, 0.008f}, pal::DarkWood, {0.0f, 0.0f, -60.0f});
    p.Ball("Leaf", {0.05f, 0.062f, 0.0f}, {0.03f, 0.005f, 0.014f}, pal::Leaf, {0.0f, 0.0f, -20.0f});
}

// --- dry goods ---

void BottledWater(const Parts& p) {
    p.Metal("Bottle", {0.0f, 0.085f, 0.0f}, {0.062f, 0.17f, 0.062f}, pal::Frost);
    p.Tube("Label", {0.0f, 0.09f, 0.0f}, {0.064f, 0.05f, 0.064f}, pal::IceBlue);
    p.Cube("Wave", {0.0f, 0.09f, 0.032f}, {0.03f, 0.01f, 0.002f}, pal::White, {0.0f, 0.0f, 10.0f});
    // The upper parts overlap so that no gap opens between them: the cone runs from 0.17 to 0.21,
    // the neck from 0.196 to 0.21 around its narrowing end, and the cap from 0.204 to 0.22, the
    // height given in the table.
    p.Cone("Shoulder", {0.0f, 0.19f, 0.0f}, {0.062f, 0.04f, 0.062f}, pal::Frost);
    p.Tube("Neck", {0.0f, 0.203f, 0.0f}, {0.022f, 0.014f, 0.022f}, pal::Frost);
    p.Tube("Cap", {0.0f, 0.212f, 0.0f}, {0.026f, 0.016f, 0.026f}, pal::Denim);
}

void InstantNoodles(const Parts& p) {
    p.Tube("Cup", {0.0f, 0.036f, 0.0f}, {0.062f, 0.072f, 0.062f}, pal::Paper);
    p.Tube("Band", {0.0f, 0.04f, 0.0f}, {0.064f, 0.03f, 0.064f}, pal::TomatoRed);
    // A flat patch on the +z side. Its centre lies at 0.032, the radius of the 0.064 band, so half
    // of its 2 mm thickness stands out from the band and the rest is sunk.
    p.Cube("Noodles", {0.0f, 0.04f, 0.032f}, {0.03f, 0.012f, 0.002f}, pal::BananaYellow);
    p.Metal("Lid", {0.0f, 0.075f, 0.0f}, {0.066f, 0.006f, 0.066f}, pal::Mustard);
    p.Cube("Tab", {0.036f, 0.076f, 0.0f}, {0.014f, 0.003f, 0.014f}, pal::Mustard);
}

void PotatoChips(const Parts& p) {
    p.Cube("Bag", {0.0f, 0.09f, 0.0f}, {0.12f, 0.16f, 0.036f}, pal::Mustard);
    // The flattened ball is 0.056 deep against 0.036 for the box, so the bag bulges by 10 mm at
    // front and back while the box keeps the corners.
    p.Ball("Puff", {0.0f, 0.09f, 0.0f}, {0.114f, 0.15f, 0.056f}, pal::Mustard);
    p.Cube("Crimp", {0.0f, 0.172f, 0.0f}, {0.118f, 0.014f, 0.016f}, Shade(pal::Mustard, 0.85f));
    p.Cube("Crimp", {0.0f, 0.008f, 0.0f}, {0.118f, 0.014f, 0.016f}, Shade(pal::Mustard, 0.85f));
    // Thicker than the usual label because the surface behind it curves. At the middle of the
    // label the puff reaches about z = 0.025, and the label spans 0.020 to 0.032, so it still
    // stands clear.
    p.Cube("Brand", {0.0f, 0.125f, 0.026f}, {0.08f, 0.028f, 0.012f}, pal::TomatoRed, {0.0f, 0.0f, -6.0f});
    p.Ball("Chip", {-0.012f, 0.07f, 0.03f}, {0.04f, 0.03f, 0.008f}, pal::BananaYellow, {0.0f, 0.0f, 20.0f});
    p.Ball("Chip", {0.016f, 0.064f, 0.03f}, {0.036f, 0.028f, 0.008f}, pal::BananaYellow, {0.0f, 0.0f, -25.0f});
}

void Cola(const Parts& p) {
    p.Metal("Can", {0.0f, 0.056f, 0.0f}, {0.062f, 0.108f, 0.062f}, pal::TomatoRed);
    p.Tube("Wave", {0.0f, 0.06f, 0.0f}, {0.063f, 0.012f, 0.063f}, pal::White);
    p.Metal("Top", {0.0f, 0.114f, 0.0f}, {0.052f, 0.01f, 0.052f}, pal::Frost);
    p.Cube("Tab", {0.01f, 0.12f, 0.0f}, {0.016f, 0.002f, 0.01f}, pal::Metal);
}

void Biscuits(const Parts& p) {
    p.Cube("Packet", {0.0f, 0.024f, 0.0f}, {0.14f, 0.048f, 0.088f}, pal::Denim);
    // The band is 1 mm larger than the packet in height and depth. Faces lying in the same plane
    // would flicker against each other, so wraps in these models are made slightly larger than
    // what they cover.
    p.Cube("Band", {0.0f, 0.024f, 0.0f}, {0.03f, 0.049f, 0.089f}, pal::Cream);
    for (const float x : {-0.046f, 0.046f})
        p.Tube("Biscuit", {x, 0.051f, 0.0f}, {0.05f, 0.008f, 0.05f}, pal::Biscuit);
    // Raised 2 mm above the outer biscuits because it overlaps them: it reaches x = 0.022 while
    // they begin at 0.021. At equal height the tops would share a plane there.
    p.Tube("Biscuit", {0.0f, 0.053f, 0.0f}, {0.044f, 0.008f, 0.044f}, pal::Chocolate);
}

void ChocolateBar(const Parts& p) {
    p.Cube("Wrapper", {0.016f, 0.009f, 0.0f}, {0.098f, 0.018f, 0.05f}, pal::Plum);
    p.Cube("Stripe", {0.016f, 0.009f, 0.0f}, {0.02f, 0.0185f, 0.0505f}, pal::Mustard);
    p.Metal("Foil", {-0.038f, 0.009f, 0.0f}, {0.01f, 0.016f, 0.05f}, pal::Frost, {90.0f, 0.0f, 0.0f});
    // Four squares of the unwrapped end. Steps of 0.013 and 0.024 against piece sizes of 0.012 and
    // 0.022 leave grooves of 1 mm along x and 2 mm along z.
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 2; ++k)
            p.Cube("Piece", {-0.056f + 0.013f * static_cast<float>(i), 0.009f, -0.012f + 0.024f * static_cast<float>(k)},
                   {0.012f, 0.017f, 0.022f}, pal::Chocolate);
}

void Rice(const Parts& p) {
    p.Paper("Sack", {0.0f, 0.085f, 0.0f}, {0.12f, 0.17f, 0.085f}, pal::Paper);
    p.Paper("Neck", {0.0f, 0.182f, 0.0f}, {0.06f, 0.028f, 0.05f}, pal::Paper);
    // The tie is 4 mm wider and deeper than the neck and sits at its foot, from 0.168 to 0.176, so
    // it also hides the step down from the sack.
    p.Cube("Tie", {0.0f, 0.172f, 0.0f}, {0.064f, 0.008f, 0.054f}, pal::TomatoRed);
    p.Cube("Label", {0.0f, 0.08f, 0.0f}, {0.121f, 0.06f, 0.086f}, pal::Leaf);
    p.Ball("Grain", {0.0f, 0.08f, 0.044f}, {0.02f, 0.036f, 0.006f}, pal::Cream, {0.0f, 0.0f, 20.0f});
}

void CannedTuna(const Parts& p) {
    p.Metal("Can", {0.0f, 0.018f, 0.0f}, {0.085f, 0.036f, 0.085f}, pal::Frost);
    p.Tube("Label", {0.0f, 0.018f, 0.0f}, {0.087f, 0.024f, 0.087f}, pal::Denim);
    p.Ball("Fish", {0.0f, 0.018f, 0.043f}, {0.04f, 0.012f, 0.004f}, pal::Sky);
    p.Cube("Ring", {0.02f, 0.037f, 0.0f}, {0.02f, 0.003f, 0.012f}, pal::Metal);
}

void BreakfastCereal(const Parts& p) {
    p.Cube("Carton", {0.0f, 0.12f, 0.0f}, {0.13f, 0.24f, 0.06f}, pal::Orange);
    p.Cube("Brand", {0.0f, 0.2f, 0.0f}, {0.131f, 0.04f, 0.061f}, pal::TomatoRed);
    p.Ball("Bowl", {0.0f, 0.07f, 0.031f}, {0.08f, 0.04f, 0.008f}, pal::White);
    // The print on the front is layered by depth. The carton face is at z = 0.03, the bowl bulges
    // to 0.035 and the flakes reach 0.036. Their heights, 0.087 to 0.092, straddle the bowl's top
    // edge at 0.09.
    for (const vec3 at : {vec3(-0.02f, 0.088f, 0.034f), vec3(0.0f, 0.092f, 0.034f), vec3(0.02f, 0.087f, 0.034f)})
        p.Ball("Flake", at, {0.02f, 0.016f, 0.004f}, pal::BananaYellow);
}

void CoffeeBeans(const Parts& p) {
    p.Cube("Bag", {0.0f, 0.08f, 0.0f}, {0.11f, 0.16f, 0.075f}, pal::DarkWood);
    p.Cube("Fold", {0.0f, 0.168f, 0.0f}, {0.112f, 0.02f, 0.03f}, pal::Ink);
    p.Paper("Label", {0.0f, 0.085f, 0.0f}, {0.072f, 0.06f, 0.077f}, pal::Cream);
    // The sign of x also mirrors the beans: 0.014 * 900 gives a roll of 12.6 degrees one way and
    // -12.6 the other.
    for (const float x : {-0.014f, 0.014f})
        p.Ball("Bean", {x, 0.085f, 0.039f}, {0.018f, 0.026f, 0.006f}, pal::Chocolate, {0.0f, 0.0f, x * 900.0f});
}

void OliveOil(const Parts& p) {
    p.Metal("Bottle", {0.0f, 0.09f, 0.0f}, {0.066f, 0.18f, 0.066f}, pal::OliveOil);
    p.Tube("Label", {0.0f, 0.085f, 0.0f}, {0.068f, 0.07f, 0.068f}, pal::Cream);
    p.Ball("Olive", {0.0f, 0.085f, 0.034f}, {0.018f, 0.024f, 0.006f}, pal::Olive);
    // Each piece starts at or below the end of the one under it: bottle to 0.18, shoulder 0.18 to
    // 0.22, neck 0.21 to 0.246, cap 0.24 to 0.26. Changing one height means moving those above it
    // and the table size.
    p.Cone("Shoulder", {0.0f, 0.2f, 0.0f}, {0.066f, 0.04f, 0.066f}, pal::OliveOil);
    p.Tube("Neck", {0.0f, 0.228f, 0.0f}, {0.022f, 0.036f, 0.022f}, pal::OliveOil);
    p.Tube("Cap", {0.0f, 0.25f, 0.0f}, {0.026f, 0.02f, 0.026f}, pal::Mustard);
}

void RedWine(const Parts& p) {
    p.Metal("Bottle", {0.0f, 0.09f, 0.0f}, {0.072f, 0.18f, 0.072f}, pal::Wine);
    p.Tube("Label", {0.0f, 0.08f, 0.0f}, {0.074f, 0.06f, 0.074f}, pal::Cream);
    p.Cube("Crest", {0.0f, 0.08f, 0.037f}, {0.024f, 0.02f, 0.002f}, pal::Wine);
    // A ball centred on the bottle's top edge at 0.18: the lower half disappears inside and the
    // upper half forms a dome up to 0.205, into which the neck reaches down to 0.19.
    p.Shiny("Shoulder", {0.0f, 0.18f, 0.0f}, {0.072f, 0.05f, 0.072f}, pal::Wine);
    p.Metal("Neck", {0.0f, 0.225f, 0.0f}, {0.026f, 0.07f, 0.026f}, pal::Wine);
    p.Tube("Foil", {0.0f, 0.268f, 0.0f}, {0.029f, 0.04f, 0.029f}, pal::Mustard);
}

void Whisky(const Parts& p) {
    p.Cube("Bottle", {0.0f, 0.1f, 0.0f}, {0.085f, 0.2f, 0.085f}, pal::Whisky);
    p.Paper("Label", {0.0f, 0.09f, 0.0f}, {0.087f, 0.07f, 0.087f}, pal::Cream);
    // The band lies across the label, so the widths must keep their order: bottle 0.085, label
    // 0.087, band 0.088.
    p.Cube("Band", {0.0f, 0.11f, 0.0f}, {0.088f, 0.012f, 0.088f}, pal::Ink);
    p.Cube("Shoulder", {0.0f, 0.207f, 0.0f}, {0.07f, 0.014f, 0.07f}, pal::Whisky);
    p.Metal("Neck", {0.0f, 0.232f, 0.0f}, {0.03f, 0.04f, 0.03f}, pal::Whisky);
    p.Tube("Cap", {0.0f, 0.264f, 0.0f}, {0.036f, 0.032f, 0.036f}, pal::Ink);
}

// --- chilled ---

// The gable top of a drinks carton: a ridge turned 45 degrees over the body.
void Gable(const Parts& p, float top, float width, const vec4& color) {
    // A square turned by 45 degrees is as wide as its diagonal, side * sqrt(2). Dividing by
    // sqrt(2) makes that diagonal equal to the carton's width. For 0.07 the side is about 0.0495,
    // and the ridge rises 0.035 above the top while the lower half stays hidden in the body.
    const float side = width / std::sqrt(2.0f);
    p.Paper("Gable", {0.0f, top, 0.0f}, {side, side, width}, color, {0.0f, 0.0f, 45.0f});
    // The crest is centred on the ridge line, so half of its 0.02 height stands above the roof.
    p.Paper("Crest", {0.0f, top + width * 0.5f, 0.0f}, {0.006f, 0.02f, width}, color);
}

void Milk(const Parts& p) {
    p.Paper("Carton", {0.0f, 0.075f, 0.0f}, {0.07f, 0.15f, 0.07f}, pal::White);
    p.Paper("Label", {0.0f, 0.07f, 0.0f}, {0.0705f, 0.06f, 0.0705f}, pal::Sky);
    p.Ball("Drop", {0.0f, 0.072f, 0.036f}, {0.02f, 0.028f, 0.004f}, pal::White);
    // The second argument has to be the top of the carton: a body 0.15 tall centred at 0.075 ends
    // at 0.15. Any other value would leave the roof floating or sunk.
    Gable(p, 0.15f, 0.07f, pal::White);
    p.Tube("Spout", {0.02f, 0.168f, 0.0f}, {0.018f, 0.01f, 0.018f}, pal::Denim, {0.0f, 0.0f, 45.0f});
}

void Yogurt(const Parts& p) {
    p.Tube("Cup", {0.0f, 0.037f, 0.0f}, {0.068f, 0.074f, 0.068f}, pal::White);
    p.Tube("Band", {0.0f, 0.034f, 0.0f}, {0.07f, 0.034f, 0.07f}, pal::Ham);
    p.Ball("Berry", {0.0f, 0.035f, 0.035f}, {0.018f, 0.02f, 0.004f}, pal::AppleRed);
    p.Metal("Lid", {0.0f, 0.076f, 0.0f}, {0.075f, 0.006f, 0.075f}, pal::Frost);
}

void Eggs(const Parts& p) {
    p.Paper("Tray", {0.0f, 0.016f, 0.0f}, {0.13f, 0.032f, 0.1f}, pal::Sand);
    for (int i = 0; i < 6; ++i) {
        const float x = -0.04f + 0.04f * static_cast<float>(i % 3);
        const float z = i < 3 ? -0.024f : 0.024f;
        // Eggs run from 0.018 to 0.062 while the tray's top is at 0.032, so the lowest 14 mm are
        // sunk and no cups need modelling. The upper end is the table height.
        p.Shiny("Egg", {x, 0.04f, z}, {0.036f, 0.044f, 0.036f}, pal::Peach);
    }
    // The open lid stands at the back edge; the negative pitch leans its top toward -z, away from
    // the eggs.
    p.Paper("Lid", {0.0f, 0.034f, -0.055f}, {0.13f, 0.05f, 0.006f}, Shade(pal::Sand, 0.92f), {-20.0f, 0.0f, 0.0f});
}

void Cheese(const Parts& p) {
    p.Tube("Wheel", {0.0f, 0.032f, 0.0f}, {0.13f, 0.064f, 0.13f}, Shade(pal::Cheese, 0.9f));
    p.Tube("Top", {0.0f, 0.0635f, 0.0f}, {0.124f, 0.002f, 0.124f}, pal::Cheese);
    // The holes are darker discs laid on the surface, not cuts. They reach 0.0655, 1 mm above the
    // Top disc at 0.0645, which keeps them visible.
    for (const vec3 at : {vec3(-0.03f, 0.064f, 0.01f), vec3(0.025f, 0.064f, -0.025f), vec3(0.02f, 0.064f, 0.03f),
                          vec3(-0.01f, 0.064f, -0.035f)})
        p.Tube("Hole", at, {0.018f, 0.003f, 0.018f}, Shade(pal::Cheese, 0.72f));
    p.Paper("Tag", {0.0f, 0.032f, 0.066f}, {0.04f, 0.024f, 0.003f}, pal::TomatoRed);
}

void Ham(const Parts& p) {
    p.Ball("Leg", {-0.012f, 0.038f, 0.0f}, {0.105f, 0.075f, 0.09f}, pal::Ham);
    // Smaller than the leg in length and height but 3 mm deeper along z, so it shows only as a
    // patch on each side.
    p.Ball("Rind", {-0.012f, 0.036f, 0.0f}, {0.1f, 0.07f, 0.093f}, Shade(pal::Terracotta, 1.05f));
    p.Ball("Knuckle", {0.036f, 0.034f, 0.0f}, {0.05f, 0.05f, 0.05f}, pal::Ham);
    p.Tube("Bone", {0.058f, 0.034f, 0.0f}, {0.018f, 0.02f, 0.018f}, pal::Cream, {0.0f, 0.0f, 90.0f});
    p.Tube("String", {-0.012f, 0.038f, 0.0f}, {0.006f, 0.078f, 0.094f}, pal::White, {0.0f, 0.0f, 90.0f});
}

void OrangeJuice(const Parts& p) {
    p.Paper("Carton", {0.0f, 0.085f, 0.0f}, {0.075f, 0.17f, 0.075f}, pal::Orange);
    p.Paper("Panel", {0.0f, 0.08f, 0.0f}, {0.0755f, 0.06f, 0.0755f}, pal::White);
    p.Ball("Fruit", {0.0f, 0.08f, 0.038f}, {0.036f, 0.036f, 0.006f}, pal::CarrotOrange);
    p.Ball("Leaf", {0.012f, 0.1f, 0.038f}, {0.016f, 0.008f, 0.004f}, pal::Leaf);
    Gable(p, 0.17f, 0.075f, pal::Orange);
    p.Tube("Cap", {0.02f, 0.19f, 0.0f}, {0.02f, 0.012f, 0.02f}, pal::Leaf, {0.0f, 0.0f, 45.0f});
}

// A black tray of fresh meat or fish under film.
void Tray(const Parts& p, float width, float depth) {
    p.Cube("Tray", {0.0f, 0.008f, 0.0f}, {width, 0.016f, depth}, pal::Ink);
    // Leaves a margin of 10 mm on each side, so a 0.18 by 0.12 tray gets a 0.16 by 0.10 pad. Width
    // and depth must both exceed 0.02 or the pad's scale reaches zero or below.
    p.Cube("Pad", {0.0f, 0.0165f, 0.0f}, {width - 0.02f, 0.002f, depth - 0.02f}, pal::White);
}

void FreshChicken(const Parts& p) {
    Tray(p, 0.18f, 0.12f);
    p.Ball("Breast", {-0.018f, 0.036f, 0.0f}, {0.11f, 0.044f, 0.08f}, pal::Peach);
    // The z value picks the side and mirrors the pose: 0.028 * 600 yaws a leg by 16.8 degrees and
    // -0.028 by -16.8. The bones use z * 1.2, about 0.034 from the middle, a little further out
    // than the legs.
    for (const float z : {-0.028f, 0.028f}) {
        p.Ball("Leg", {0.046f, 0.032f, z}, {0.05f, 0.034f, 0.04f}, pal::Peach, {0.0f, z * 600.0f, 0.0f});
        p.Tube("Bone", {0.074f, 0.03f, z * 1.2f}, {0.01f, 0.016f, 0.01f}, pal::Cream, {0.0f, 0.0f, 90.0f});
    }
    // The film box runs from 0.015 to 0.065, starting just under the tray's rim and clearing the
    // breast at 0.058. The sticker is centred 1 mm above the film's top so it lies on the
    // wrapping, not inside it. A taller filling needs both raised.
    p.Film("Film", {0.0f, 0.04f, 0.0f}, {0.178f, 0.05f, 0.118f}, 0.25f);
    p.Paper("Sticker", {-0.05f, 0.066f, 0.03f}, {0.04f, 0.002f, 0.03f}, pal::Mustard);
}

void SalmonFillet(const Parts& p) {
    Tray(p, 0.18f, 0.12f);
    p.Ball("Fillet", {0.0f, 0.03f, 0.0f}, {0.15f, 0.03f, 0.086f}, pal::Salmon, {0.0f, 8.0f, 0.0f});
    for (int i = 0; i < 5; ++i)
        p.Cube("Fat", {-0.05f + 0.025f * static_cast<float>(i), 0.044f, 0.0f}, {0.003f, 0.003f, 0.06f},
               pal::Cream, {0.0f, 30.0f, 0.0f});
    p.Film("Film", {0.0f, 0.034f, 0.0f}, {0.178f, 0.036f, 0.118f}, 0.25f);
    p.Paper("Sticker", {0.055f, 0.053f, -0.032f}, {0.04f, 0.002f, 0.03f}, pal::Sky);
}

void BeefSteak(const Parts& p) {
    Tray(p, 0.18f, 0.13f);
    // The fat is 12 mm wider and deeper than the steak and shares its yaw of -10 degrees, so an
    // even rim of 6 mm shows around the meat. Turn both together.
    p.Ball("Fat", {0.0f, 0.026f, 0.0f}, {0.15f, 0.026f, 0.104f}, pal::Cream, {0.0f, -10.0f, 0.0f});
    p.Ball("Steak", {-0.004f, 0.03f, 0.0f}, {0.138f, 0.03f, 0.092f}, pal::RawMeat, {0.0f, -10.0f, 0.0f});
    // The yaw is derived from x merely to vary the streaks: the three positions give -45, 30 and
    // 15 degrees.
    for (const vec3 at : {vec3(-0.03f, 0.045f, 0.01f), vec3(0.02f, 0.045f, -0.015f), vec3(0.01f, 0.045f, 0.02f)})
        p.Cube("Marbling", at, {0.02f, 0.002f, 0.004f}, pal::Ham, {0.0f, at.x * 1500.0f, 0.0f});
    p.Film("Film", {0.0f, 0.032f, 0.0f}, {0.178f, 0.034f, 0.128f}, 0.25f);
    p.Paper("Sticker", {0.055f, 0.05f, 0.035f}, {0.04f, 0.002f, 0.03f}, pal::TomatoRed);
}

// --- frozen ---

void IceCreamBar(const Parts& p) {
    p.Cube("Wrapper", {0.0f, 0.011f, 0.0f}, {0.11f, 0.022f, 0.05f}, pal::IceBlue);
    // Each crimp is centred on an end of the 0.11 wrapper, half inside and half outside, which
    // brings the total length to 0.12.
    for (const float x : {-0.055f, 0.055f})
        p.Cube("Crimp", {x, 0.011f, 0.0f}, {0.01f, 0.008f, 0.05f}, pal::Frost);
    p.Pill("Ice", {-0.01f, 0.0225f, 0.0f}, {0.03f, 0.03f, 0.002f}, pal::Chocolate, {90.0f, 0.0f, 90.0f});
    p.Cube("Stick", {0.03f, 0.0225f, 0.0f}, {0.026f, 0.002f, 0.01f}, pal::Wood);
}

// A frozen bag lying flat: a puffed body with sealed ends across x.
void FlatBag(const Parts& p, const vec3& size, const vec4& color) {
    // The body is 12 mm shorter than size.x to leave room for the seals, which overlap it by 3 mm.
    // With size.x = 0.13 the body ends at 0.059 and the seal begins at 0.056. The seals have 0.4
    // of the height, so the ends look pressed flat.
    p.Cube("Bag", {0.0f, size.y * 0.5f, 0.0f}, {size.x - 0.012f, size.y, size.z}, color);
    for (const float x : {-0.5f, 0.5f})
        p.Cube("Seal", {x * (size.x - 0.006f), size.y * 0.5f, 0.0f}, {0.012f, size.y * 0.4f, size.z},
               Shade(color, 0.85f));
}

void FrozenDumplings(const Parts& p) {
    FlatBag(p, {0.13f, 0.04f, 0.1f}, pal::Frost);
    p.Cube("Label", {-0.035f, 0.0405f, 0.0f}, {0.03f, 0.002f, 0.1f}, pal::TomatoRed);
    // The dumplings are centred 4 mm above the bag's top at 0.04 and so partly sunk in it. With
    // the pleats they reach 0.054, which is why the table height is larger than the 0.04 given to
    // FlatBag.
    for (const vec3 at : {vec3(0.0f, 0.044f, -0.022f), vec3(0.03f, 0.044f, 0.0f), vec3(0.0f, 0.044f, 0.024f)}) {
        p.Ball("Dumpling", at, {0.034f, 0.018f, 0.026f}, pal::Cream);
        p.Cube("Pleat", at + vec3(0.0f, 0.008f, 0.0f), {0.024f, 0.004f, 0.004f}, Shade(pal::Cream, 0.85f));
    }
}

void FrozenPeas(const Parts& p) {
    FlatBag(p, {0.12f, 0.036f, 0.12f}, pal::Leaf);
    p.Cube("Frost", {0.0f, 0.0365f, -0.04f}, {0.1f, 0.002f, 0.022f}, pal::Frost);
    for (int i = 0; i < 7; ++i) {
        // 51.4 is 360 / 7 rounded, so the seven peas close the ring. Neighbours are about 0.0225
        // apart, more than the 0.018 pea size, and the ring's centre is moved to z = 0.012 to stay
        // clear of the Frost strip.
        const float a = glm::radians(51.4f * static_cast<float>(i));
        p.Ball("Pea", {0.026f * std::sin(a), 0.04f, 0.012f + 0.026f * std::cos(a)}, vec3(0.018f), pal::CabbageGreen);
    }
}

void FrozenFries(const Parts& p) {
    p.Cube("Bag", {0.0f, 0.074f, 0.0f}, {0.11f, 0.148f, 0.045f}, pal::TomatoRed);
    p.Cube("Crimp", {0.0f, 0.152f, 0.0f}, {0.112f, 0.012f, 0.02f}, Shade(pal::TomatoRed, 0.85f));
    p.Cube("Frost", {0.0f, 0.03f, 0.0f}, {0.111f, 0.02f, 0.046f}, pal::Frost);
    p.Cube("Cup", {0.0f, 0.07f, 0.023f}, {0.04f, 0.03f, 0.004f}, pal::White);
    // Position and tilt step together: the first fry is at x = -0.016 with -12 degrees, the third
    // is upright in the middle, and the last mirrors the first. Their lower ends reach below the
    // cup's top edge at 0.085.
    for (int i = 0; i < 5; ++i)
        p.Cube("Fry", {-0.016f + 0.008f * static_cast<float>(i), 0.094f, 0.024f}, {0.006f, 0.036f, 0.004f},
               pal::BananaYellow, {0.0f, 0.0f, -12.0f + 6.0f * static_cast<float>(i)});
}

void FrozenPizza(const Parts& p) {
    p.Cube("Box", {0.0f, 0.012f, 0.0f}, {0.13f, 0.024f, 0.13f}, pal::Sky);
    p.Tube("Pizza", {0.0f, 0.0255f, 0.0f}, {0.104f, 0.003f, 0.104f}, pal::Mustard);
    // Each layer is narrower than the one below and ends higher: pizza at 0.027, sauce at 0.028,
    // toppings at 0.0295. The lower layer therefore stays visible as a rim.
    p.Tube("Sauce", {0.0f, 0.0265f, 0.0f}, {0.09f, 0.003f, 0.09f}, pal::TomatoRed);
    for (const vec3 at : {vec3(-0.022f, 0.028f, 0.015f), vec3(0.024f, 0.028f, 0.012f), vec3(0.0f, 0.028f, -0.026f),
                          vec3(0.005f, 0.028f, 0.01f)})
        p.Tube("Topping", at, {0.018f, 0.003f, 0.018f}, pal::Brick);
    p.Cube("Banner", {0.0f, 0.0245f, 0.055f}, {0.13f, 0.002f, 0.02f}, pal::TomatoRed);
}

void FishFingers(const Parts& p) {
    p.Cube("Box", {0.0f, 0.016f, 0.0f}, {0.13f, 0.032f, 0.09f}, pal::Denim);
    p.Cube("Wave", {0.0f, 0.0325f, 0.032f}, {0.13f, 0.002f, 0.014f}, pal::White);
    for (const float x : {-0.03f, 0.0f, 0.03f})
        p.Cube("Finger", {x, 0.038f, -0.008f}, {0.022f, 0.01f, 0.066f}, pal::Orange, {0.0f, 8.0f, 0.0f});
}

void IceCreamTub(const Parts& p) {
    p.Tube("Tub", {0.0f, 0.042f, 0.0f}, {0.115f, 0.084f, 0.115f}, pal::Cream);
    p.Tube("Band", {0.0f, 0.045f, 0.0f}, {0.117f, 0.04f, 0.117f}, pal::Ham);
    p.Ball("Scoop", {0.0f, 0.05f, 0.058f}, {0.036f, 0.034f, 0.006f}, pal::Chocolate);
    // The lid overlaps the tub by 1 mm and, at 0.12, is wider than both the tub and its band,
    // which gives it an overhanging edge.
    p.Tube("Lid", {0.0f, 0.091f, 0.0f}, {0.12f, 0.016f, 0.12f}, pal::Plum);
    p.Cube("Seal", {0.0f, 0.1f, 0.0f}, {0.08f, 0.002f, 0.02f}, pal::Frost);
}

// A curled prawn: three segments in an arc and a fanned tail, lying in the x-z plane.
void Prawn(const Parts& p, const vec3& at, float size, float yaw) {
    // The group carries the position and yaw, so the segments below are written in the prawn's own
    // frame and turn as one piece.
    GameObject* prawn = ModelKit::Group("Prawn", p.root, at, {0.0f, yaw, 0.0f});
    const Parts inner{prawn};
    for (int i = 0; i < 3; ++i) {
        // Angles of -60, 0 and 60 degrees place the segments on an arc of radius 0.45 * size. For
        // size 0.05 the radius is 0.0225 and the outer two sit at x = -0.0195 and 0.0195, z =
        // 0.01125. The dimensions all scale with size, so proportions hold.
        const float a = glm::radians(-60.0f + 60.0f * static_cast<float>(i));
        inner.Ball("Segment", {size * 0.45f * std::sin(a), 0.0f, size * 0.45f * std::cos(a)},
                   vec3(size * 0.42f, size * 0.3f, size * 0.42f), pal::Prawn);
    }
    inner.Cone("Tail", {-size * 0.55f, 0.0f, size * 0.12f}, vec3(size * 0.32f, size * 0.3f, size * 0.12f),
               Shade(pal::Prawn, 0.85f), {0.0f, 0.0f, 90.0f});
}

void FrozenShrimp(const Parts& p) {
    p.Cube("Box", {0.0f, 0.017f, 0.0f}, {0.14f, 0.034f, 0.12f}, pal::White);
    p.Cube("Band", {0.0f, 0.0345f, -0.036f}, {0.14f, 0.002f, 0.034f}, pal::IceBlue);
    for (int i = 0; i < 3; ++i)
        Prawn(p, {-0.042f + 0.042f * static_cast<float>(i), 0.04f, 0.012f}, 0.05f, 20.0f * static_cast<float>(i));
}

void FrozenKingPrawns(const Parts& p) {
    // Big prawns seen through a clear frosted bag, a red label across one end.
    for (int i = 0; i < 4; ++i) {
        // Integer division gives the row and the remainder the column: i = 3 is row 1, column 1,
        // at x = 0.025, z = 0.028, turned by 270 degrees. The extra 0.02 in x shifts the prawns
        // away from the label end.
        const int row = i / 2;  // two rows of two
        Prawn(p, {-0.045f + 0.05f * static_cast<float>(i % 2) + 0.02f, 0.022f,
                  -0.028f + 0.056f * static_cast<float>(row)},
              0.06f, 90.0f * static_cast<float>(i));
    }
    // The low alpha keeps the prawns visible; the seals use 0.7 and look denser. The label below
    // is 1 mm taller and deeper than this box so that it wraps around the outside.
    p.Film("Bag", {0.0f, 0.024f, 0.0f}, {0.168f, 0.046f, 0.128f}, 0.38f);
    for (const float x : {-0.084f, 0.084f})
        p.Film("Seal", {x, 0.024f, 0.0f}, {0.012f, 0.016f, 0.13f}, 0.7f);
    p.Cube("Label", {-0.058f, 0.024f, 0.0f}, {0.04f, 0.047f, 0.129f}, pal::TomatoRed);
    p.Cube("Stripe", {-0.058f, 0.048f, 0.0f}, {0.041f, 0.002f, 0.03f}, pal::White);
}

// One table row. The name is both the lookup key and the name of the built root object.
struct Product {
    const char* name;
    // Used as it stands for the collider and the bounds box; nothing checks it against the parts.
    vec3 size;
    // Adds the visible parts to a root that already exists; it does not create the root or the
    // collider.
    void (*build)(const Parts&);
};

// In item table order; sizes in metres (x across, y up, z deep).
const std::array<Product, 43>& Products() {
    // Row order is also the order of Names() and of registration. The count must match the rows:
    // one row too many does not compile, but one too few compiles and leaves a null name, which
    // Find and Names would then read as a string.
    static const std::array<Product, 43> products = {{
        {"Apple", {0.09f, 0.106f, 0.09f}, Apple},
        {"Banana", {0.122f, 0.06f, 0.075f}, Banana},
        {"Tomato", {0.085f, 0.08f, 0.085f}, Tomato},
        {"Carrot", {0.17f, 0.045f, 0.045f}, Carrot},
        {"BottledWater", {0.062f, 0.22f, 0.062f}, BottledWater},
        {"InstantNoodles", {0.064f, 0.08f, 0.064f}, InstantNoodles},
        {"PotatoChips", {0.12f, 0.18f, 0.06f}, PotatoChips},
        {"Cola", {0.062f, 0.122f, 0.062f}, Cola},
        {"Milk", {0.07f, 0.19f, 0.07f}, Milk},
        {"Yogurt", {0.075f, 0.08f, 0.075f}, Yogurt},
        {"Eggs", {0.13f, 0.062f, 0.1f}, Eggs},
        {"Biscuits", {0.14f, 0.058f, 0.09f}, Biscuits},
        {"ChocolateBar", {0.13f, 0.02f, 0.05f}, ChocolateBar},
        {"Potato", {0.085f, 0.06f, 0.07f}, Potato},
        {"Rice", {0.12f, 0.2f, 0.085f}, Rice},
        {"CannedTuna", {0.087f, 0.04f, 0.087f}, CannedTuna},
        {"BreakfastCereal", {0.13f, 0.24f, 0.06f}, BreakfastCereal},
        {"Orange", {0.085f, 0.09f, 0.085f}, Orange},
        {"Cabbage", {0.13f, 0.118f, 0.13f}, Cabbage},
        {"Onion", {0.075f, 0.09f, 0.075f}, Onion},
        {"Cheese", {0.132f, 0.066f, 0.132f}, Cheese},
        {"IceCreamBar", {0.12f, 0.025f, 0.05f}, IceCreamBar},
        {"FrozenDumplings", {0.13f, 0.054f, 0.1f}, FrozenDumplings},
        {"FrozenPeas", {0.12f, 0.05f, 0.12f}, FrozenPeas},
        {"FrozenFries", {0.112f, 0.16f, 0.05f}, FrozenFries},
        {"Ham", {0.13f, 0.08f, 0.094f}, Ham},
        {"OrangeJuice", {0.075f, 0.2f, 0.075f}, OrangeJuice},
        {"FreshChicken", {0.18f, 0.07f, 0.12f}, FreshChicken},
        {"FrozenPizza", {0.13f, 0.03f, 0.13f}, FrozenPizza},
        {"FishFingers", {0.13f, 0.044f, 0.09f}, FishFingers},
        {"CoffeeBeans", {0.112f, 0.18f, 0.077f}, CoffeeBeans},
        {"Grapes", {0.1f, 0.13f, 0.1f}, Grapes},
        {"OliveOil", {0.068f, 0.26f, 0.068f}, OliveOil},
        {"RedWine", {0.074f, 0.29f, 0.074f}, RedWine},
        {"Strawberries", {0.122f, 0.068f, 0.092f}, Strawberries},
        {"Watermelon", {0.185f, 0.132f, 0.132f}, Watermelon},
        {"SalmonFillet", {0.18f, 0.054f, 0.12f}, SalmonFillet},
        {"IceCreamTub", {0.12f, 0.1f, 0.12f}, IceCreamTub},
        {"FrozenShrimp", {0.14f, 0.05f, 0.12f}, FrozenShrimp},
        {"Whisky", {0.088f, 0.28f, 0.088f}, Whisky},
        {"Mango", {0.11f, 0.08f, 0.085f}, Mango},
        {"BeefSteak", {0.18f, 0.054f, 0.13f}, BeefSteak},
        {"FrozenKingPrawns", {0.18f, 0.05f, 0.13f}, FrozenKingPrawns},
    }};
    return products;
}

// Linear, case-sensitive search for an exact match. The pointer refers to the static table, so it
// stays valid and must not be freed; null means an unknown name.
const Product* Find(std::string_view name) {
    for (const Product& p : Products())
        if (name == p.name) return &p;
    return nullptr;
}

}  // namespace

const std::vector<std::string>& ProductModels::Names() {
    // Filled on the first call and kept, so callers may hold on to the reference.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Product& p : Products())
            out.emplace_back(p.name);
        return out;
    }();
    return names;
}

glm::vec3 ProductModels::Size(std::string_view prefab) {
    const Product* p = Find(prefab);
    // An unknown name yields a zero size instead of an error, so callers that divide by the size
    // or place goods with it should check for that.
    return p ? p->size : vec3(0.0f);
}

std::string ProductModels::AssetKey(std::string_view prefab) {
    // Joins text only and does not check that the product exists. The view is copied into a string
    // first because a string_view has no + with strings.
    return ResPath::ItemPrefabs + std::string(prefab);
}

GameObject* ProductModels::Build(std::string_view prefab, GameObject* parent) {
    const Product* product = Find(prefab);
    // Checked before anything is created, so an unknown name leaves no empty object behind under
    // the parent.
    if (!product) return nullptr;
    GameObject* root = GameObject::Create(product->name, parent);
    // Models stand on y = 0, so the box centre is half the height up: 0.095 for Milk at 0.19. The
    // collider and the bounds box share it and therefore coincide.
    const vec3 centre(0.0f, product->size.y * 0.5f, 0.0f);
    root->AddComponent<BoxCollider>(product->size, centre);
    // The footprint the goods grids measure: never drawn.
    GameObject* bounds = ModelKit::Box(BoundsName, root, centre, product->size, pal::White);
    // Only the renderer is switched off; the object and its mesh stay in place for measuring.
    bounds->GetComponent<render::MeshRenderer>()->SetEnabled(false);
    // The temporary helper lasts until the builder returns, which is long enough because builders
    // take it by reference and do not keep it.
    product->build(Parts{root});
    return root;
}

void ProductModels::Register() {
    for (const Product& p : Products()) {
        // The lambda holds its own copy of the name, since it runs after this loop has ended.
        // Nothing is built here; each call of the factory makes a new model through Build.
        const std::string name = p.name;
        ContentRegistry::RegisterPrefab(AssetKey(name), [name](GameObject* parent) { return Build(name, parent); });
    }
}

}  // namespace mm::content
