/*
 * Builds a small scene of two box colliders, one of them a walkable floor, and counts the
 * triangles the debug overlay draws for it before and after the other is destroyed.
 */
#include <gtest/gtest.h>

#include "host/GameObject.h"
#include "host/nav/NavSurfaceSource.h"
#include "host/physics/BoxCollider.h"
#include "host/render/DebugOverlay.h"
#include "host/render/Mesh.h"
#include "host/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace mm {
namespace {

using DebugOverlayTest = test::EngineFixture;

// Adds up the direct children with this name, so a layer split over several is counted whole. A
// child without a mesh counts as 0, but it must have a MeshRenderer.
int TrianglesOf(GameObject* overlay, const char* layer) {
    int n = 0;
    for (int i = 0; i < overlay->childCount(); ++i) {
        GameObject* c = overlay->child(i);
        if (c->name() != layer) continue;
        const auto& mesh = c->GetComponent<render::MeshRenderer>()->mesh();
        n += mesh ? mesh->triangleCount() : 0;
    }
    return n;
}

TEST_F(DebugOverlayTest, DrawsColliderEdgesAndTheWalkableSurface) {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>(glm::vec3(10, 1, 10));
    floor->AddComponent<NavSurfaceSource>();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({2, 0.5f, 0});
    crate->AddComponent<BoxCollider>(glm::vec3(1, 1, 1));

    render::DebugOverlay* overlay = render::DebugOverlay::Enable();
    Step(2);
    // Two boxes of 12 edges, each edge two crossed quads of two triangles.
    EXPECT_EQ(TrianglesOf(overlay->gameObject(), "DebugOverlay.Lines"), 2 * 12 * 4);
    EXPECT_GT(TrianglesOf(overlay->gameObject(), "DebugOverlay.Surface"), 0);

    // The overlay follows the scene: a removed collider is gone at the next rebuild.
    GameObject::Destroy(crate);
    // One step more than the rebuild interval, so a rebuild falls within it wherever the count
    // stood. The 96 line triangles then drop to the floor's 48.
    Step(render::DebugOverlay::RebuildEveryFrames + 1);
    EXPECT_EQ(TrianglesOf(overlay->gameObject(), "DebugOverlay.Lines"), 12 * 4);
}

}  // namespace
}  // namespace mm
