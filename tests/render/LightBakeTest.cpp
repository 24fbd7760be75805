/*
 * Checks that lamp light baked into a texture matches the light summed per pixel, and that baking
 * happens only when it should. The first tests call BakeLamps directly and compare its texture
 * with LampLight at random surface points. The cache tests then run frames by hand: BeginFrame
 * comes first in each, then the surface is asked for its bake. Three answers must be told apart:
 * null means lit live, a dark bake means no lamp reaches the surface, and any other bake carries
 * light to draw with. The last test follows these answers into the render queue's batches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/render/Light.h"
#include "host/render/LightBake.h"
#include "host/render/MeshRenderer.h"
#include "host/render/Primitives.h"
#include "host/render/RenderQueue.h"
#include "host/render/RenderWorld.h"
#include "support/EngineFixture.h"

namespace mm::render {
namespace {

// One colour level of a fully lit white surface.
constexpr float ColourLevel = 1.0f / 255.0f;

// Each vec4 holds a lamp's position in xyz and its range in w. All lamps get the same warm colour,
// (0.55, 0.484, 0.385) after scaling. The list must not be longer than the arrays in LampSet.
LampSet Lamps(std::initializer_list<glm::vec4> posRange) {
    LampSet s;
    for (const glm::vec4& p : posRange) {
        s.posRange[static_cast<std::size_t>(s.count)] = p;
        s.color[static_cast<std::size_t>(s.count)] = glm::vec3(1.0f, 0.88f, 0.70f) * 0.55f;
        ++s.count;
    }
    return s;
}

// Takes the worst channel by absolute value, so light that is too dark counts like light that is
// too bright, and one wrong channel is not averaged away.
float Largest(const glm::vec3& v) {
    return std::max({std::abs(v.r), std::abs(v.g), std::abs(v.b)});
}

// Samples every triangle of the bake at random points: the filtered light texture against the per-pixel
// sum at the same world point, with the normal the shader would use.
float WorstError(const BakedLight& b, const glm::mat4& model, const LampSet& lamps) {
    // The cross products of the columns form the cofactor matrix, which keeps normals
    // perpendicular to the surface under uneven scaling without needing an inverse. For a plain
    // scale of (11.8, 3.4, 0.2) its diagonal is (0.68, 2.36, 40.12), and normalising afterwards
    // removes the length.
    const glm::vec3 c0(model[0]), c1(model[1]), c2(model[2]);
    const glm::mat3 cofactor(glm::cross(c1, c2), glm::cross(c2, c0), glm::cross(c0, c1));
    // The fixed seed gives the same points in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    float worst = 0.0f;
    for (std::size_t t = 0; t + 2 < b.indices.size(); t += 3) {
        const BakedVertex& a = b.vertices[b.indices[t]];
        const BakedVertex& v1 = b.vertices[b.indices[t + 1]];
        const BakedVertex& v2 = b.vertices[b.indices[t + 2]];
        // One corner's normal serves the whole triangle, which holds because only flat-faced
        // shapes are baked.
        const glm::vec3 n = glm::normalize(cofactor * a.normal);
        for (int k = 0; k < 400; ++k) {
            float u = unit(rng), v = unit(rng);
            // Folds points from the far half of the unit square back into the triangle, keeping
            // them evenly spread: (0.8, 0.6) becomes (0.2, 0.4).
            if (u + v > 1.0f) u = 1.0f - u, v = 1.0f - v;
            const glm::vec3 p = a.position + (v1.position - a.position) * u + (v2.position - a.position) * v;
            const glm::vec2 uv = a.lightUv + (v1.lightUv - a.lightUv) * u + (v2.lightUv - a.lightUv) * v;
            const glm::vec3 world = glm::vec3(model * glm::vec4(p, 1.0f));
            worst = std::max(worst, Largest(b.Sample(uv) - LampLight(lamps, world, n)));
        }
    }
    return worst;
}

TEST(LightBake, BakedLightMatchesThePerPixelSumWithinAColourLevel) {
    struct Case {
        const char* what;
        PrimitiveType shape;
        glm::mat4 model;
        LampSet lamps;
    };
    // GLM multiplies on the right, so the scale acts first, then the turn, then the move. The half
    // turn about X makes the plane face down towards the lamps.
    const glm::mat4 ceiling = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), {-3.0f, 3.4f, 6.0f}),
                                                     glm::radians(180.0f), glm::vec3(1, 0, 0)),
                                         {28.4f, 1.0f, 12.0f});
    const glm::mat4 wall =
        glm::scale(glm::translate(glm::mat4(1.0f), {5.7f, 1.7f, 12.1f}), {11.8f, 3.4f, 0.2f});
    // Turned by 30 degrees so that the side faces do not line up with the world axes.
    const glm::mat4 turned = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), {2.0f, 0.9f, 4.0f}),
                                                    glm::radians(30.0f), glm::vec3(0, 1, 0)),
                                        {1.8f, 1.8f, 0.5f});
    const Case cases[] = {
        // Lamps 0.35 m under the ceiling: the steepest pools there are.
        {"ceiling under lamps", PrimitiveType::Plane, ceiling,
         Lamps({{2.25f, 3.05f, 3.4f, 7.5f},
                {6.75f, 3.05f, 3.4f, 7.5f},
                {2.25f, 3.05f, 8.6f, 7.5f},
                {6.75f, 3.05f, 8.6f, 7.5f}})},
        {"floor", PrimitiveType::Plane, glm::scale(glm::mat4(1.0f), {20.0f, 1.0f, 12.0f}),
         Lamps({{2.25f, 3.05f, 3.4f, 7.5f}, {6.75f, 3.05f, 8.6f, 7.5f}})},
        {"wall box, every face", PrimitiveType::Box, wall, Lamps({{6.75f, 3.05f, 8.6f, 7.5f}})},
        // Laid only where the lamps reach; beyond it the texture's clamped rim is unlit.
        {"ground far wider than the lamps reach", PrimitiveType::Plane,
         glm::scale(glm::translate(glm::mat4(1.0f), {30.0f, -0.02f, -20.0f}), {450.0f, 1.0f, 450.0f}),
         Lamps({{2.25f, 3.05f, 3.4f, 7.5f}, {6.75f, 3.05f, 8.6f, 7.5f}})},
        {"long thin rail", PrimitiveType::Box,
         glm::scale(glm::translate(glm::mat4(1.0f), {-3.0f, 1.0f, 11.9f}), {28.8f, 0.06f, 0.05f}),
         Lamps({{2.25f, 3.05f, 8.6f, 7.5f}})},
        {"turned rack side", PrimitiveType::Box, turned, Lamps({{2.25f, 3.05f, 3.4f, 7.5f}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<const BakedLight> b = BakeLamps(*Primitives::Get(c.shape), c.model, c.lamps);
        ASSERT_TRUE(b);
        // A dark bake has no light worth comparing, and each of these cases is meant to be lit.
        ASSERT_FALSE(b->dark);
        EXPECT_LE(b->width, 1024);
        EXPECT_LE(b->height, 1024);
        // No more texels than the lit part needs at the bake's spacing.
        EXPECT_LT(b->texels.size(), 80000u);
        // The limit is one step of an 8-bit channel, taken at the worst sampled point rather than
        // on average.
        EXPECT_LT(WorstError(*b, c.model, c.lamps), ColourLevel);
    }
}

TEST(LightBake, SmoothShapesAreNotBakedAndUnreachedSurfacesAreDark) {
    const LampSet lamps = Lamps({{0.0f, 3.0f, 0.0f, 7.5f}});
    const glm::mat4 big = glm::scale(glm::mat4(1.0f), glm::vec3(3.0f));
    // A null result says the shape cannot be baked and must stay lit live, unlike the dark bake
    // below, which is a valid answer.
    EXPECT_FALSE(BakeLamps(*Primitives::Get(PrimitiveType::Sphere), big, lamps));
    EXPECT_FALSE(BakeLamps(*Primitives::Get(PrimitiveType::Cylinder), big, lamps));
    // A wall far beyond the lamp's range.
    const glm::mat4 far =
        glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, 1.0f, 40.0f}), {10.0f, 3.0f, 0.2f});
    const std::shared_ptr<const BakedLight> dark =
        BakeLamps(*Primitives::Get(PrimitiveType::Box), far, lamps);
    ASSERT_TRUE(dark);
    EXPECT_TRUE(dark->dark);
    // The sphere is missed when its distance from the lamp exceeds range plus radius, here 7.5 +
    // 5.3 = 12.8. At z = 40 the distance is about 40.05; at z = 12 it is about 12.17, so the lamp
    // can still touch it.
    EXPECT_TRUE(lamps.Misses({0.0f, 1.0f, 40.0f, 5.3f}));
    EXPECT_FALSE(lamps.Misses({0.0f, 1.0f, 12.0f, 5.3f}));
}

// Gives the tests a cache of their own and lets them decide when a frame passes. The walls and
// lamps they create live in the engine's render world, from which BeginFrame picks up the lamps.
class LightBakeCacheTest : public test::EngineFixture {
protected:
    MeshRenderer* Wall(const glm::vec3& at, const std::shared_ptr<Material>& m) {
        GameObject* g = GameObject::Create("Wall");
        g->transform()->SetPosition(at);
        g->transform()->SetLocalScale({6.0f, 3.0f, 0.2f});
        return g->AddComponent<MeshRenderer>(PrimitiveType::Box, m);
    }
    Light* Lamp(const glm::vec3& at) {
        GameObject* g = GameObject::Create("Lamp");
        g->transform()->SetPosition(at);
        auto* l = g->AddComponent<Light>(LightType::Point);
        l->SetRange(7.5f);
        l->SetIntensity(0.55f);
        return l;
    }
    // Runs frames of the cache; the bake drawn on the last one.
    const BakedLight* Frames(MeshRenderer* r, int n) {
        // Null means the surface was lit live on the last frame. The bake belongs to the cache and
        // may be replaced when the surface or a lamp changes, so tests copy its id before changing
        // anything.
        const BakedLight* out = nullptr;
        for (int i = 0; i < n; ++i) {
            cache.BeginFrame(RenderWorld::Get());
            out = cache.For(*r, r->WorldSphere());
        }
        return out;
    }
    LightBakeCache cache;
    std::shared_ptr<Material> matte = Material::Create("Matte");
};

TEST_F(LightBakeCacheTest, AStillSurfaceIsBakedOnceAndAgainAfterItMoved) {
    Lamp({0.0f, 3.0f, 2.0f});
    MeshRenderer* wall = Wall({0.0f, 1.5f, 5.0f}, matte);
    // The count includes the first frame the surface is seen, so the bake arrives on frame number
    // StillFrames, which is the single frame run next.
    EXPECT_EQ(Frames(wall, LightBakeCache::StillFrames - 1), nullptr) << "lit live until it has stood still";
    const BakedLight* first = Frames(wall, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(first->dark);
    const std::uint64_t firstId = first->id;
    EXPECT_EQ(Frames(wall, 50), first);
    EXPECT_EQ(cache.bakesMade(), 1);

    // Moved (a rack set down elsewhere): live at once, then a new bake of the new place.
    wall->transform()->SetPosition({1.0f, 1.5f, 4.0f});
    EXPECT_EQ(Frames(wall, 1), nullptr);
    const BakedLight* second = Frames(wall, LightBakeCache::StillFrames);
    ASSERT_NE(second, nullptr);
    // Ids are compared instead of pointers because a new bake could be placed at the address of
    // the old one.
    EXPECT_NE(second->id, firstId);
    EXPECT_EQ(cache.bakesMade(), 2);
    const glm::mat4& model = wall->transform()->LocalToWorld();
    EXPECT_LT(WorstError(*second, model, cache.lamps()), ColourLevel);
}

TEST_F(LightBakeCacheTest, WhatKeepsMovingIsNeverBakedAndLampChangesBakeAgain) {
    Light* lamp = Lamp({0.0f, 3.0f, 2.0f});
    MeshRenderer* carried = Wall({0.0f, 1.5f, 5.0f}, matte);
    // Even a shift of 0.01 per frame has to start the wait again, or a slowly carried object would
    // be baked over and over.
    for (int i = 0; i < 100; ++i) {
        carried->transform()->SetPosition({0.01f * static_cast<float>(i), 1.5f, 5.0f});
        EXPECT_EQ(Frames(carried, 1), nullptr) << "frame " << i;
    }
    EXPECT_EQ(cache.bakesMade(), 0);

    // The surface now rests where the loop left it, so the wait can finish and leave a bake for
    // the lamp change to replace.
    const BakedLight* before = Frames(carried, LightBakeCache::StillFrames + 1);
    ASSERT_NE(before, nullptr);
    const std::uint64_t beforeId = before->id;
    // A brighter lamp: the next frame draws a new bake with it, without waiting.
    lamp->SetIntensity(0.8f);
    const BakedLight* after = Frames(carried, 1);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after->id, beforeId);
    // The cache's lamp colour already includes the intensity, which is how a brighter lamp shows
    // up as a change.
    EXPECT_EQ(cache.lamps().color[0], lamp->color() * 0.8f);
}

TEST_F(LightBakeCacheTest, OnlyLargeOpaqueLitSurfacesAreBaked) {
    Lamp({0.0f, 3.0f, 2.0f});
    // Each material differs from the matte one in a single property, and the walls stand where a
    // matte wall does get baked, so a null result can be put down to that property. The 40 frames
    // must not be fewer than StillFrames, or null would prove nothing.
    auto glass = Material::Create("Glass");
    glass->SetBlendMode(BlendMode::Transparent);
    auto sign = Material::Create("Sign");
    sign->SetLit(false);
    auto sheet = Material::Create("Sheet");
    sheet->SetDoubleSided(true);
    for (const auto& m : {glass, sign, sheet}) {
        SCOPED_TRACE(m->name());
        EXPECT_EQ(Frames(Wall({0.0f, 1.5f, 5.0f}, m), 40), nullptr);
    }
    MeshRenderer* small = Wall({0.0f, 1.5f, 5.0f}, matte);
    small->transform()->SetLocalScale(glm::vec3(0.5f));
    EXPECT_EQ(Frames(small, 40), nullptr) << "small objects keep their lamps per vertex";
    MeshRenderer* ball = Wall({0.0f, 1.5f, 5.0f}, matte);
    ball->SetPrimitive(PrimitiveType::Sphere);
    EXPECT_EQ(Frames(ball, 40), nullptr) << "a smooth shape stays live";
    // Out of every lamp's reach: no lamp light, still or moving.
    MeshRenderer* street = Wall({0.0f, 1.5f, 40.0f}, matte);
    // One frame is enough here: a surface out of reach gets its dark answer without the wait for
    // standing still.
    const BakedLight* dark = Frames(street, 1);
    ASSERT_NE(dark, nullptr);
    EXPECT_TRUE(dark->dark);
}

TEST_F(LightBakeCacheTest, TheQueueGivesEachBakedSurfaceADrawOfItsOwn) {
    Lamp({0.0f, 3.0f, 2.0f});
    // This wall's centre is about 6.9 from the lamp, inside its range of 7.5. The pair at z = 60
    // is out of reach but nearer than the far plane at 100, so all four walls are drawn.
    Wall({-3.0f, 1.5f, 8.0f}, matte);
    Wall({3.0f, 1.5f, 8.0f}, matte);
    Wall({-3.0f, 1.5f, 60.0f}, matte);  // beyond the lamp
    Wall({3.0f, 1.5f, 60.0f}, matte);
    RenderView view;
    view.viewProjection = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 100.0f);
    view.bakes = &cache;
    RenderQueue queue;
    // Build asks the cache through view.bakes, so the wait runs here as in Frames, and the batches
    // of the last round hold the finished bakes.
    for (int i = 0; i < LightBakeCache::StillFrames; ++i) {
        cache.BeginFrame(RenderWorld::Get());
        queue.Build(RenderWorld::Get().renderers(), view);
    }
    int baked = 0, dark = 0;
    for (const DrawBatch& b : queue.opaqueBatches()) {
        ASSERT_NE(b.baked, nullptr);
        if (b.baked->dark) {
            // Dark surfaces have no light texture of their own and may share a batch, so instances
            // are counted, not batches. A lit bake belongs to one surface, hence the single
            // instance below.
            dark += b.instanceCount;
        } else {
            EXPECT_EQ(b.instanceCount, 1);
            ++baked;
        }
    }
    EXPECT_EQ(baked, 2);
    EXPECT_EQ(dark, 2);
    // Without the cache every one is lit live.
    view.bakes = nullptr;
    // Building again must replace the earlier batches, with no bake left over from them.
    queue.Build(RenderWorld::Get().renderers(), view);
    for (const DrawBatch& b : queue.opaqueBatches())
        EXPECT_EQ(b.baked, nullptr);
}

}  // namespace
}  // namespace mm::render
