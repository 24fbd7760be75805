/*
 * Converts between world points and screen pixels for a perspective camera. A world point passes
 * through the view and projection matrices and then the viewport rectangle; the way back undoes
 * the viewport and builds a ray directly from the field of view, without inverting the projection,
 * so both directions have to agree on aspect and viewport. Enabling registers the camera with
 * RenderWorld, which main() asks for the player's view.
 */
#include "host/render/Camera.h"

#include <algorithm>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/Transform.h"
#include "host/render/RenderWorld.h"

namespace mm::render {
namespace {
constexpr float MinFov = 1.0f;
constexpr float MaxFov = 179.0f;
constexpr float MinNear = 0.001f;
}  // namespace

void Camera::SetFieldOfView(float degrees) {
    fov_ = std::clamp(degrees, MinFov, MaxFov);
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // Near is limited first because far is measured against the result: (0, 0) becomes 0.001 and
    // 0.002, so the depth range is never empty.
    near_ = std::max(nearPlane, MinNear);
    far_ = std::max(farPlane, near_ * 2.0f);
}

glm::mat4 Camera::ViewMatrix() const {
    // The world-to-camera matrix without the object's scale.
    const Transform* t = transform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t->Position()) * glm::mat4_cast(t->Rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // Left-handed to match +Z forward, with depth from -1 to 1, the range Frustum's near and far
    // planes assume.
    return glm::perspectiveLH_NO(glm::radians(fov_), std::max(aspect, 1e-4f), near_, far_);
}

glm::vec2 Camera::PixelSize(glm::vec2 screen) const {
    return {screen.x * viewport_.z, screen.y * viewport_.w};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 screen) const {
    const glm::vec2 size = PixelSize(screen);
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(size.x / std::max(size.y, 1.0f)) * view;
    // Keeps the division finite for points in the camera's own plane. Behind the camera w is
    // negative and x, y come out mirrored, so callers need to check the sign of z.
    const float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {screen.x * viewport_.x + (ndc.x * 0.5f + 0.5f) * size.x,
            screen.y * viewport_.y + (ndc.y * 0.5f + 0.5f) * size.y, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return WorldToScreenPoint(world, Input::screenSize());
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& point, glm::vec2 screen) const {
    const Ray ray = ScreenPointToRay(glm::vec2(point), screen);
    // point.z is the distance along the view axis, not along the ray.
    const float along = glm::dot(ray.direction, transform()->Forward());
    // With a unit direction, the dot product is the cosine of the angle off the axis: at 60
    // degrees a depth of 2 lies 4 along the ray.
    return ray.GetPoint(along > 1e-6f ? point.z / along : point.z);
}

Ray Camera::ScreenPointToRay(glm::vec2 point, glm::vec2 screen) const {
    const glm::vec2 size = PixelSize(screen);
    const glm::vec2 local{point.x - screen.x * viewport_.x, point.y - screen.y * viewport_.y};
    const glm::vec2 ndc = local / glm::max(size, glm::vec2(1.0f)) * 2.0f - 1.0f;
    const float tanHalf = std::tan(glm::radians(fov_) * 0.5f);
    const float aspect = size.x / std::max(size.y, 1.0f);
    // One unit in front of the camera the view reaches tanHalf up and down, and that times the
    // aspect sideways.
    const glm::vec3 viewDir = glm::normalize(glm::vec3(ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1.0f));
    const Transform* t = transform();
    return {t->Position(), glm::normalize(t->Rotation() * viewDir)};
}

Ray Camera::ScreenPointToRay(glm::vec2 point) const {
    return ScreenPointToRay(point, Input::screenSize());
}

Camera* Camera::main() {
    if (!Engine::Exists()) return nullptr;
    RenderWorld* world = Engine::Get().FindSystem<RenderWorld>();
    return world ? world->MainCamera() : nullptr;
}

void Camera::OnEnable() {
    RenderWorld::Get().Add(this);
}
void Camera::OnDisable() {
    RenderWorld::Get().Remove(this);
}

}  // namespace mm::render
