#pragma once
// A perspective camera looking along its object's forward (+Z), Y up. Cameras render in order of depth()
// into their viewport (a fraction of the screen). Camera::main() is the player's view: the enabled camera
// on an object tagged "MainCamera", else the first enabled camera. A camera may sit on a child of a moving
// object (the player's head); it follows its world pose.

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "host/Component.h"

namespace mm::render {

enum class CameraClear { Sky, SolidColor, DepthOnly };

// A ray in world space; direction has unit length.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    // --- projection ---
    // Vertical field of view in degrees.
    float fieldOfView() const { return fov_; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    void SetClipPlanes(float nearPlane, float farPlane);

    // --- output ---
    int depth() const { return depth_; }
    void SetDepth(int d) { depth_ = d; }
    CameraClear clearFlags() const { return clear_; }
    void SetClearFlags(CameraClear c) { clear_ = c; }
    const glm::vec4& backgroundColor() const { return background_; }
    void SetBackgroundColor(const glm::vec4& c) { background_ = c; }
    // Part of the screen drawn to: x, y, width, height as fractions (0, 0, 1, 1 is the whole screen).
    const glm::vec4& viewportRect() const { return viewport_; }
    void SetViewportRect(const glm::vec4& r) { viewport_ = r; }
    // Layers drawn (bit i for layer i).
    std::uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }

    // --- maths (screen points in pixels, origin lower-left) ---
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Screen size of this camera's viewport for a screen of the given size (the input's when omitted).
    glm::vec2 PixelSize(glm::vec2 screen) const;
    // Screen position of a world point: x, y in pixels, z the distance in front of the camera (negative
    // behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screen) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The ray from the camera through a screen point.
    Ray ScreenPointToRay(glm::vec2 point, glm::vec2 screen) const;
    Ray ScreenPointToRay(glm::vec2 point) const;
    // The world point at a screen point and a distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& point, glm::vec2 screen) const;

    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;

private:
    float fov_ = 60.0f;
    float near_ = 0.05f;
    float far_ = 300.0f;
    int depth_ = 0;
    CameraClear clear_ = CameraClear::Sky;
    glm::vec4 background_{0.2f, 0.2f, 0.22f, 1.0f};
    glm::vec4 viewport_{0.0f, 0.0f, 1.0f, 1.0f};
    std::uint32_t cullingMask_ = 0xFFFFFFFFu;
};

}  // namespace mm::render
