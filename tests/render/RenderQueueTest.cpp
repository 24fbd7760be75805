#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/trigonometric.hpp>

#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/render/Camera.h"
#include "host/render/Interior.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderQueue.h"
#include "host/render/RenderWorld.h"
#include "support/EngineFixture.h"

namespace mm::render {
namespace {

class RenderQueueTest : public test::EngineFixture {
protected:
    MeshRenderer* Add(PrimitiveType shape, const std::shared_ptr<Material>& m, glm::vec3 at, int layer = 0) {
        GameObject* g = GameObject::Create("R");
        g->transform()->SetPosition(at);
        g->SetLayer(layer);
        return g->AddComponent<MeshRenderer>(shape, m);
    }
    RenderView View() const {
        RenderView v;
        v.viewProjection = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 100.0f);
        return v;
    }
    RenderQueue queue;
};

TEST_F(RenderQueueTest, OneBatchPerMaterialAndMeshHoweverManyObjects) {
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 5; ++i)
        materials.push_back(Material::Create("M" + std::to_string(i)));
    const PrimitiveType shapes[] = {PrimitiveType::Box, PrimitiveType::Sphere};
    for (int i = 0; i < 400; ++i)
        Add(shapes[i % 2], materials[static_cast<std::size_t>(i / 2 % 5)],
            {static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20 % 5) - 2.0f, 30.0f + (i % 7)});
    queue.Build(RenderWorld::Get().renderers(), View());
    EXPECT_EQ(queue.visibleCount(), 400);
    EXPECT_EQ(queue.opaqueBatches().size(), 10u);
    int total = 0;
    for (const DrawBatch& b : queue.opaqueBatches()) {
        total += b.instanceCount;
        for (int i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i)
            EXPECT_EQ(queue.instances()[static_cast<std::size_t>(i)].model[3].z >= 30.0f, true);
    }
    EXPECT_EQ(total, 400);
}

TEST_F(RenderQueueTest, LeavesOutWhatIsBehindOutsideOrOnAHiddenLayerOrSwitchedOff) {
    auto m = Material::Create("M");
    Add(PrimitiveType::Box, m, {0, 0, 10});
    Add(PrimitiveType::Box, m, {0, 0, -10});    // behind
    Add(PrimitiveType::Box, m, {200, 0, 10});   // far to the right
    Add(PrimitiveType::Box, m, {0, 0, 10}, 5);  // hidden layer
    MeshRenderer* off = Add(PrimitiveType::Box, m, {0, 0, 12});
    off->SetEnabled(false);
    MeshRenderer* inactive = Add(PrimitiveType::Box, m, {0, 0, 12});
    inactive->gameObject()->SetActive(false);
    RenderView v = View();
    v.cullingMask = ~(1u << 5);
    queue.Build(RenderWorld::Get().renderers(), v);
    EXPECT_EQ(queue.visibleCount(), 1);
    EXPECT_EQ(queue.culledCount(), 2);
    // A box just off screen whose corner still reaches into the view is kept.
    Add(PrimitiveType::Box, m, {0, 6.2f, 10})->transform()->SetLocalScale(glm::vec3(2.0f));
    queue.Build(RenderWorld::Get().renderers(), v);
    EXPECT_EQ(queue.visibleCount(), 2);
}

TEST_F(RenderQueueTest, OpaqueDrawsGoFrontToBackByBandAndByMaterialInsideABand) {
    // Materials made far-first, so that their order alone would draw the far ones first.
    auto street = Material::Create("Street");
    auto wall = Material::Create("Wall");
    auto shelf = Material::Create("Shelf");
    auto goods = Material::Create("Goods");
    Add(PrimitiveType::Box, street, {0, 0, 40});
    Add(PrimitiveType::Box, wall, {1, 0, 12});
    Add(PrimitiveType::Box, shelf, {0, 0, 5});
    Add(PrimitiveType::Box, goods, {0, 0, 2});
    Add(PrimitiveType::Box, goods, {-1, 0, 2.5f});  // same band and material: one batch with the other
    // A huge floor reaches the eye: it belongs to the nearest band whatever its centre's distance.
    MeshRenderer* floor = Add(PrimitiveType::Plane, street, {0, -1, 30});
    floor->transform()->SetLocalScale({80, 1, 80});
    queue.Build(RenderWorld::Get().renderers(), View());

    std::vector<std::string> order;
    for (const DrawBatch& b : queue.opaqueBatches())
        order.push_back(b.material->name() + "x" + std::to_string(b.instanceCount));
    // Inside the first band the small pieces come before the large floor.
    EXPECT_EQ(order, (std::vector<std::string>{"Goodsx2", "Streetx1", "Shelfx1", "Wallx1", "Streetx1"}));

    struct Band {
        float nearest;
        int band;
    };
    for (const Band& b : {Band{-2.0f, 0}, Band{0.0f, 0}, Band{2.9f, 0}, Band{3.1f, 1}, Band{8.9f, 1},
                          Band{9.1f, 2}, Band{21.1f, 3}, Band{45.1f, 4}})
        EXPECT_EQ(RenderQueue::DistanceBand(b.nearest), b.band) << b.nearest;
}

TEST_F(RenderQueueTest, StackedLargeSurfacesGoNearestFirstWhateverTheirMaterials) {
    // A ceiling under a roof and a floor over the ground, as seen from standing height: the hidden layer of
    // each pair is drawn after the visible one, though its material was made first.
    auto roof = Material::Create("Roof");
    auto ground = Material::Create("Ground");
    auto ceiling = Material::Create("Ceiling");
    auto floor = Material::Create("Floor");
    auto layer = [&](const std::shared_ptr<Material>& m, float y, float size) {
        MeshRenderer* r = Add(PrimitiveType::Box, m, {0, y, 10});
        r->transform()->SetLocalScale({size, 0.1f, size});
    };
    layer(roof, 3.2f, 30);
    layer(ground, -0.3f, 60);
    layer(ceiling, 3.0f, 20);
    layer(floor, -0.05f, 20);
    RenderView view = View();
    view.position = {0, 1.7f, 2};
    queue.Build(RenderWorld::Get().renderers(), view);
    std::vector<std::string> order;
    for (const DrawBatch& b : queue.opaqueBatches())
        order.push_back(b.material->name());
    // Nearest points: the ceiling 1.25 m away, the roof 1.45, the floor 1.7, the ground 1.95.
    EXPECT_EQ(order, (std::vector<std::string>{"Ceiling", "Roof", "Floor", "Ground"}));
}

TEST_F(RenderQueueTest, TransparentRenderersFollowBackToFront) {
    auto opaque = Material::Create("Opaque");
    auto glass = Material::Create("Glass");
    glass->SetBlendMode(BlendMode::Transparent);
    Add(PrimitiveType::Box, glass, {0, 0, 5});
    Add(PrimitiveType::Box, glass, {0, 0, 20});
    Add(PrimitiveType::Box, opaque, {0, 0, 8});
    MeshRenderer* ghost = Add(PrimitiveType::Box, opaque, {0, 0, 12});
    ghost->SetColor({1, 1, 1, 0.5f});  // faded by its own colour: drawn with the transparent ones
    queue.Build(RenderWorld::Get().renderers(), View());
    ASSERT_EQ(queue.opaqueBatches().size(), 1u);
    ASSERT_EQ(queue.transparentBatches().size(), 3u);
    float last = 1e9f;
    for (const DrawBatch& b : queue.transparentBatches()) {
        const float z = queue.instances()[static_cast<std::size_t>(b.firstInstance)].model[3].z;
        EXPECT_LT(z, last);
        last = z;
    }
}

TEST_F(RenderQueueTest, RendererListFollowsEnableDisableAndDestroy) {
    auto m = Material::Create("M");
    MeshRenderer* a = Add(PrimitiveType::Box, m, {0, 0, 5});
    MeshRenderer* b = Add(PrimitiveType::Box, m, {0, 0, 6});
    EXPECT_EQ(RenderWorld::Get().renderers().size(), 2u);
    a->SetEnabled(false);
    EXPECT_EQ(RenderWorld::Get().renderers().size(), 1u);
    EXPECT_EQ(RenderWorld::Get().renderers().front(), b);
    a->SetEnabled(true);
    GameObject::Destroy(b->gameObject());
    Step();
    ASSERT_EQ(RenderWorld::Get().renderers().size(), 1u);
    EXPECT_EQ(RenderWorld::Get().renderers().front(), a);
    EXPECT_EQ(a->material().get(), m.get());
    a->SetMaterial(nullptr);
    EXPECT_EQ(a->material(), MeshRenderer::DefaultMaterial());
}

// A room round the eye (which stands at the origin looking along +Z): 10 m wide, 3 m high, its far wall at
// z = 10 with an opening 4 m wide and 2 m high in it, low and in the middle.
class InteriorQueueTest : public RenderQueueTest {
protected:
    void SetUp() override {
        RenderQueueTest::SetUp();
        room = GameObject::Create("Room")->AddComponent<Interior>(Bounds{{-5, -1.5f, -2}, {5, 1.5f, 10}});
        room->AddOpening(Bounds{{-2, -1.5f, 10}, {2, 0.5f, 10}});
        material = Material::Create("M");
    }
    RenderView RoomView() const {
        RenderView v = View();
        v.interiors = &RenderWorld::Get().interiors();
        return v;
    }
    // 0: drawn as usual, 1: drawn clipped to the opening, -1: left out.
    int Fate(MeshRenderer* r) {
        queue.Build(RenderWorld::Get().renderers(), RoomView());
        const int verdict = [&] {
            for (const DrawBatch& b : queue.opaqueBatches())
                for (int i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i)
                    if (queue.instances()[static_cast<std::size_t>(i)].model ==
                        r->transform()->LocalToWorld())
                        return b.throughOpening ? 1 : 0;
            return -1;
        }();
        GameObject::DestroyImmediate(r->gameObject());
        return verdict;
    }
    Interior* room = nullptr;
    std::shared_ptr<Material> material;
};

TEST_F(InteriorQueueTest, FromInsideTheOutsideShowsOnlyThroughTheOpening) {
    struct Case {
        const char* what;
        glm::vec3 at;
        glm::vec3 scale;
        int fate;
    };
    const Case cases[] = {
        {"inside the room", {1, 0, 5}, glm::vec3(1), 0},
        {"a wall touching the room's inner face", {5.1f, 0, 5}, {0.2f, 3, 10}, 0},
        {"outside, in line with the opening", {0, -0.5f, 20}, glm::vec3(1), 1},
        {"outside, partly in line with the opening", {3.5f, 0, 20}, {4, 1, 1}, 1},
        {"outside, behind the wall beside the opening", {8, 1, 20}, glm::vec3(1), -1},
        {"above the ceiling, on screen but this side of the opening", {0, 2.5f, 5}, glm::vec3(1), -1},
        {"a roof over the room reaching just past the opening's face", {0, 1.8f, 4}, {12, 0.4f, 12.2f}, -1},
    };
    for (const Case& c : cases) {
        MeshRenderer* r = Add(PrimitiveType::Box, material, c.at);
        r->transform()->SetLocalScale(c.scale);
        EXPECT_EQ(Fate(r), c.fate) << c.what;
    }
    queue.Build(RenderWorld::Get().renderers(), RoomView());
    EXPECT_TRUE(queue.insideInterior());
    const ScreenRect& opening = queue.openingRect();
    EXPECT_FALSE(opening.empty());
    EXPECT_LT(opening.maxX - opening.minX, 0.5f) << "4 m wide at 10 m: a small part of the screen";
}

TEST_F(InteriorQueueTest, OutsideTheRoomOrLookingAwayFromTheOpening) {
    MeshRenderer* street = Add(PrimitiveType::Box, material, {8, 1, 20});
    // The eye outside the room: nothing is held back.
    room->transform()->SetPosition({0, 0, 30});
    queue.Build(RenderWorld::Get().renderers(), RoomView());
    EXPECT_FALSE(queue.insideInterior());
    EXPECT_EQ(queue.visibleCount(), 1);
    // Inside again, with the opening behind the eye: the outside is never seen (and needs no sky).
    room->transform()->SetPosition({0, 0, 0});
    room->transform()->SetEulerAngles({0, 180, 0});
    street->transform()->SetPosition({0, -0.5f, 20});
    queue.Build(RenderWorld::Get().renderers(), RoomView());
    EXPECT_TRUE(queue.insideInterior());
    EXPECT_TRUE(queue.openingRect().empty());
    EXPECT_EQ(queue.visibleCount(), 0);
    // A room that is switched off holds nothing back.
    room->SetEnabled(false);
    queue.Build(RenderWorld::Get().renderers(), RoomView());
    EXPECT_EQ(queue.visibleCount(), 1);
}

TEST_F(InteriorQueueTest, FromInsideTheRoomsOwnSurfacesComeAfterWhatStandsInIt) {
    // Materials made shell-first, so that their order alone would draw the floor and the wall first.
    auto floorMaterial = Material::Create("Floor");
    auto wallMaterial = Material::Create("Wall");
    auto shelf = Material::Create("Shelf");
    auto goods = Material::Create("Goods");
    MeshRenderer* floor = Add(PrimitiveType::Plane, floorMaterial, {0, -1.5f, 4});
    floor->transform()->SetLocalScale({10, 1, 12});
    MeshRenderer* wall = Add(PrimitiveType::Box, wallMaterial, {4.9f, 0, 4});
    wall->transform()->SetLocalScale({0.2f, 3, 12});
    Add(PrimitiveType::Box, shelf, {0, 0, 8});
    Add(PrimitiveType::Box, goods, {0, 0, 2});
    auto order = [&](const RenderView& view) {
        queue.Build(RenderWorld::Get().renderers(), view);
        std::vector<std::string> names;
        for (const DrawBatch& b : queue.opaqueBatches())
            names.push_back(b.material->name());
        return names;
    };
    // Inside: the goods and the shelf, then the floor (1.5 m away) before the wall (4.8 m).
    EXPECT_EQ(order(RoomView()), (std::vector<std::string>{"Goods", "Shelf", "Floor", "Wall"}));
    // Without the room the floor and the wall are ordinary large surfaces, placed by their bands.
    room->SetEnabled(false);
    EXPECT_EQ(order(RoomView()), (std::vector<std::string>{"Goods", "Floor", "Shelf", "Wall"}));
}

TEST_F(RenderQueueTest, ABoxOnScreenReachingBehindTheEyeCoversTheWholeScreen) {
    const glm::mat4 clip = View().viewProjection;
    const ScreenRect ahead = RenderQueue::ProjectBox(Bounds{{-1, -1, 9}, {1, 1, 11}}, clip);
    EXPECT_FALSE(ahead.empty());
    EXPECT_GT(ahead.minX, -0.5f);
    const ScreenRect across = RenderQueue::ProjectBox(Bounds{{-1, -1, -5}, {1, 1, 5}}, clip);
    EXPECT_EQ(across.minX, -1.0f);
    EXPECT_EQ(across.maxY, 1.0f);
    EXPECT_TRUE(RenderQueue::ProjectBox(Bounds{{-1, -1, -9}, {1, 1, -5}}, clip).empty()) << "behind the eye";
    EXPECT_TRUE(RenderQueue::ProjectBox(Bounds{{50, -1, 9}, {52, 1, 11}}, clip).empty()) << "off to the side";
}

}  // namespace
}  // namespace mm::render
