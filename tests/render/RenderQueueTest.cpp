#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/trigonometric.hpp>

#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/render/Camera.h"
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

}  // namespace
}  // namespace mm::render
