#pragma once
// The outline effect: for each outline that is on, the silhouette of its meshes is drawn into a coverage
// mask, a horizontal pass finds each pixel's distance to the mask along its row, and a vertical pass turns
// that into the exact distance to the silhouette and blends the ring (soft at its outer edge, under the
// object's antialiased edge at its inner one) onto the resolved scene. All passes are limited to the
// screen rectangle around the outlined object.

#include <array>
#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>

#include "host/render/RenderQueue.h"
#include "host/render/RenderStats.h"
#include "host/render/gl/GlProgram.h"
#include "host/render/gl/GpuMeshes.h"
#include "host/render/gl/RenderTargets.h"

namespace mm::render {

class Camera;
class MeshRenderer;
class Outline;

class OutlinePass {
public:
    OutlinePass() = default;
    ~OutlinePass();
    OutlinePass(const OutlinePass&) = delete;
    OutlinePass& operator=(const OutlinePass&) = delete;

    bool Init(bool gles);
    // Draws every outline that is on, as seen by the camera, onto the resolved target. `viewport` is the
    // camera's pixel rectangle (x, y, width, height).
    void Draw(const std::vector<Outline*>& outlines, const glm::mat4& viewProjection,
              const glm::ivec4& viewport, RenderTargets& targets, GpuMeshes& meshes, class ScenePass& scene,
              RenderStats& stats);

private:
    // The two distance passes for one reach (the outline's width in whole pixels, plus one).
    struct Passes {
        GlProgram horizontal;
        GlProgram composite;
        bool ok = false;
        GLint hMask = -1, cMask = -1, cDistance = -1, cWidth = -1, cColor = -1;
    };
    static constexpr int MaxRadius = 17;  // the reach of Outline::MaxWidth

    // The passes for that reach, built on first use; nullptr when they do not build.
    Passes* ForRadius(int radius);

    bool gles_ = false;
    std::array<std::unique_ptr<Passes>, MaxRadius + 1> passes_{};
    GLuint emptyVao_ = 0;
    std::vector<MeshRenderer*> renderers_;  // the outlined object's meshes, refilled per outline
    std::vector<InstanceData> instances_;
    std::vector<DrawBatch> batches_;
};

}  // namespace mm::render
