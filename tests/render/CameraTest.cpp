/*
 * Checks how a camera turns world points into pixels and pixels back into rays and points, and
 * which camera counts as the main one. The tests build cameras as components of game objects and
 * measure against one fixed screen size. Most expected values come from simple geometry: a point
 * on the viewing axis must land in the middle of the camera's viewport, whatever the field of
 * view.
 */
#include <gtest/gtest.h>

#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/render/Camera.h"
#include "support/EngineFixture.h"

namespace mm::render {
namespace {

using CameraTest = test::EngineFixture;

constexpr glm::vec2 Screen{1280.0f, 720.0f};

// The tests rely on a new camera being enabled, standing at its parent's origin and looking along
// +Z.
Camera* MakeCamera(const char* name, GameObject* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent);
    return g->AddComponent<Camera>();
}

TEST_F(CameraTest, ProjectsLeftHandedWithYUpAndOriginAtTheLowerLeft) {
    Camera* cam = MakeCamera("Eye");
    const glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 5}, Screen);
    EXPECT_NEAR(centre.x, 640.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-2f);
    // The third component is the distance ahead in world units, not a depth from 0 to 1.
    EXPECT_NEAR(centre.z, 5.0f, 1e-4f);
    const glm::vec3 rightUp = cam->WorldToScreenPoint({1, 1, 5}, Screen);
    EXPECT_GT(rightUp.x, 640.0f);
    EXPECT_GT(rightUp.y, 360.0f);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}, Screen).z, 0.0f);  // behind
}

TEST_F(CameraTest, ScreenRaysGoBackThroughTheProjectedPoint) {
    Camera* cam = MakeCamera("Eye");
    cam->transform()->SetPosition({1, 2, -3});
    cam->transform()->SetEulerAngles({20, 30, 0});
    cam->SetFieldOfView(50.0f);
    const glm::vec3 target{2.5f, 1.0f, 4.0f};
    const glm::vec3 screen = cam->WorldToScreenPoint(target, Screen);
    const Ray ray = cam->ScreenPointToRay(glm::vec2(screen), Screen);
    const glm::vec3 toTarget = glm::normalize(target - ray.origin);
    EXPECT_NEAR(glm::dot(toTarget, ray.direction), 1.0f, 1e-4f);
    // The depth kept in screen.z picks the one point on the ray that was projected.
    const glm::vec3 back = cam->ScreenToWorldPoint(screen, Screen);
    EXPECT_NEAR(glm::length(back - target), 0.0f, 1e-3f);
}

TEST_F(CameraTest, AChildCameraFollowsItsMovingParent) {
    GameObject* player = GameObject::Create("Player");
    Camera* head = MakeCamera("Head", player);
    head->transform()->SetLocalPosition({0, 1.6f, 0});
    const glm::vec3 before = head->WorldToScreenPoint({0, 1.6f, 10}, Screen);
    player->transform()->SetPosition({3, 0, 0});
    player->transform()->SetEulerAngles({0, 90, 0});  // now looking along +X
    EXPECT_NEAR(before.x, 640.0f, 1e-2f);
    // The head is now at (3, 1.6, 0) and looks along +X, so this point is 10 units straight ahead.
    // A view matrix kept from the projection before the move would miss it.
    const glm::vec3 after = head->WorldToScreenPoint({13, 1.6f, 0}, Screen);
    EXPECT_NEAR(after.x, 640.0f, 1e-2f);
    EXPECT_NEAR(after.z, 10.0f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera("First");
    Camera* tagged = MakeCamera("Tagged");
    EXPECT_EQ(Camera::main(), first);
    tagged->gameObject()->SetTag(Camera::MainCameraTag);
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    GameObject::DestroyImmediate(first->gameObject());
    // The tagged camera still exists but is disabled, so the tag alone does not make it main.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ViewportRectNarrowsTheProjection) {
    Camera* cam = MakeCamera("Eye");
    cam->SetViewportRect({0.5f, 0.0f, 0.5f, 1.0f});
    const glm::vec3 p = cam->WorldToScreenPoint({0, 0, 5}, Screen);
    // The viewport starts at 0.5 * 1280 = 640 and is 640 wide, so its middle is 640 + 320 = 960.
    EXPECT_NEAR(p.x, 960.0f, 1e-2f);
    const Ray ray = cam->ScreenPointToRay({960.0f, 360.0f}, Screen);
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace mm::render
