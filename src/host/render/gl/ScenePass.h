#pragma once
// Draws one camera's RenderQueue: lit, instanced batches (one draw call per material and mesh), the sky
// behind them, then the transparent batches. Also draws plain silhouettes for the outline mask.
//
// The lit shader comes in variants (lit or not, number of lamps in view, highlight, texture, fog), made on
// first use, so each pixel pays only for what its material and the frame's lights need.

#include <array>
#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "host/render/Light.h"
#include "host/render/RenderQueue.h"
#include "host/render/RenderSettings.h"
#include "host/render/RenderStats.h"
#include "host/render/SceneLighting.h"
#include "host/render/gl/GlProgram.h"
#include "host/render/gl/GpuBakes.h"
#include "host/render/gl/GpuMeshes.h"
#include "host/render/gl/GpuTextures.h"

namespace mm::render {

class ScenePass {
public:
    ScenePass();
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    bool Init(bool gles);

    // Uploads the queue's instances and sets the view and the lights for the draws that follow.
    void Begin(const RenderQueue& queue, const glm::mat4& viewProjection, const glm::vec3& eye,
               const SceneLighting& lighting);
    // The pixel rectangle (x, y, width, height) batches marked throughOpening are clipped to.
    void SetOpeningScissor(const glm::ivec4& rect) { openingScissor_ = rect; }
    void DrawOpaque(const RenderQueue& queue, GpuMeshes& meshes, GpuTextures& textures, RenderStats& stats);
    void DrawTransparent(const RenderQueue& queue, GpuMeshes& meshes, GpuTextures& textures,
                         RenderStats& stats);
    // Fills the pixels nothing was drawn on with the sky gradient.
    void DrawSky(const glm::mat4& viewProjection, const glm::vec3& eye, const RenderSettings& settings,
                 const SceneLighting& lighting, RenderStats& stats);
    // Draws the given instances in one flat colour, no depth (the outline mask).
    void DrawSilhouettes(const std::vector<InstanceData>& instances, const std::vector<DrawBatch>& batches,
                         const glm::mat4& viewProjection, GpuMeshes& meshes, RenderStats& stats);

private:
    struct VariantKey {
        bool lit = true;
        int points = 0;
        bool vertexPoints = false;
        bool shiny = false;
        bool textured = false;
        bool fog = false;
        bool baked = false;
        bool vertexFog = false;
    };
    struct LitVariant {
        GlProgram program;
        long frame = -1;  // the frame whose view and lights it holds
        GLint viewProj, eye, tiling, color, emission, specular, texture, lightTexture, lightScale;
        GLint dirCount, dirDir, dirColor, ambientSky, ambientGround, pointPos, pointColor, fog;
    };
    static constexpr int VariantCount = 2 * (Light::MaxPointLights + 1) * 2 * 2 * 2 * 2 * 2 * 2;

    LitVariant* Variant(const VariantKey& key);
    void UseVariant(LitVariant& v);
    void DrawBatches(const std::vector<DrawBatch>& batches, bool transparent, GpuMeshes& meshes,
                     GpuTextures& textures, RenderStats& stats);
    // Frees the GPU copies of bakes no longer drawn (every few seconds).
    void SweepBakes();
    void BindInstances(GLuint vao, int firstInstance);
    void Upload(const std::vector<InstanceData>& instances, GLuint buffer);

    bool gles_ = true;
    std::array<std::unique_ptr<LitVariant>, VariantCount> variants_;
    long frame_ = 0;
    glm::mat4 viewProjection_{1.0f};
    glm::vec3 eye_{0.0f};
    SceneLighting lighting_;
    GpuBakes bakes_;
    GlProgram sky_;
    GlProgram flat_;
    GLuint repeatSampler_ = 0;  // the surfaces' textures: tiled ...
    GLuint clampSampler_ = 0;   // ... or clamped at their edges
    GLuint instanceBuffer_ = 0;
    GLuint maskInstanceBuffer_ = 0;
    GLuint boundInstanceBuffer_ = 0;
    GLuint emptyVao_ = 0;
    GLuint skyVao_ = 0;
    GLuint skyIndices_ = 0;
    GLsizei skyIndexCount_ = 0;
    struct {
        GLint invViewProj, eye, zenith, horizon, ground, sunDir, sunColor;
    } skyU_{};
    GLint flatViewProj_ = -1;
    glm::ivec4 openingScissor_{0};
};

}  // namespace mm::render
