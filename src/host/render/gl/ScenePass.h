#pragma once
// Draws one camera's RenderQueue: lit, instanced batches (one draw call per material and mesh), the sky
// behind them, then the transparent batches. Also draws plain silhouettes for the outline mask.

#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>

#include "host/render/RenderQueue.h"
#include "host/render/RenderSettings.h"
#include "host/render/RenderStats.h"
#include "host/render/SceneLighting.h"
#include "host/render/gl/GlProgram.h"
#include "host/render/gl/GpuMeshes.h"
#include "host/render/gl/GpuTextures.h"

namespace mm::render {

class ScenePass {
public:
    ScenePass() = default;
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    bool Init(bool gles);

    // Uploads the queue's instances and sets the view and the lights for the draws that follow.
    void Begin(const RenderQueue& queue, const glm::mat4& viewProjection, const glm::vec3& eye,
               const SceneLighting& lighting);
    void DrawOpaque(const RenderQueue& queue, GpuMeshes& meshes, GpuTextures& textures, RenderStats& stats);
    void DrawTransparent(const RenderQueue& queue, GpuMeshes& meshes, GpuTextures& textures, RenderStats& stats);
    // Fills the pixels nothing was drawn on with the sky gradient.
    void DrawSky(const glm::mat4& viewProjection, const glm::vec3& eye, const RenderSettings& settings,
                 const SceneLighting& lighting, RenderStats& stats);
    // Draws the instances [first, first + count) of a batch in one flat colour (the outline mask).
    void DrawSilhouettes(const std::vector<InstanceData>& instances, const std::vector<DrawBatch>& batches,
                         const glm::mat4& viewProjection, GpuMeshes& meshes, RenderStats& stats);

private:
    void DrawBatches(const std::vector<DrawBatch>& batches, bool transparent, GpuMeshes& meshes,
                     GpuTextures& textures, RenderStats& stats);
    void BindInstances(GLuint vao, int firstInstance);
    void Upload(const std::vector<InstanceData>& instances, GLuint buffer);

    GlProgram lit_;
    GlProgram sky_;
    GlProgram flat_;
    GLuint instanceBuffer_ = 0;
    GLuint maskInstanceBuffer_ = 0;
    GLuint boundInstanceBuffer_ = 0;
    GLuint emptyVao_ = 0;

    struct LitUniforms {
        GLint viewProj, eye, tiling, color, emission, specular, lit, hasTexture, texture;
        GLint dirCount, dirDir, dirColor, ambientSky, ambientGround, pointCount, pointPos, pointColor, fog;
    } u_{};
    struct SkyUniforms {
        GLint invViewProj, eye, zenith, horizon, ground, sunDir, sunColor;
    } sky_u_{};
    struct FlatUniforms {
        GLint viewProj;
    } flat_u_{};
};

}  // namespace mm::render
