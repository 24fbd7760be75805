#pragma once
// The framebuffers of a frame. Multisampled: the scene goes into an off-screen multisampled target, is
// resolved into a texture that the outline and the screen UI go on and screenshots read, and is then
// copied to the window. Single-sampled (software renderers, where multisampling costs too much): everything
// is drawn straight into the window's framebuffer, which needs its own depth buffer. Plus the
// single-channel masks of the outline effect. Remade when the size changes.
//
// With a render scale below 1 the scene is drawn into a smaller target (a texture) and scaled up (filtered,
// drawn over the whole frame) into the full-size frame at Resolve; the outlines and the screen UI are then
// drawn at full size.

#include <epoxy/gl.h>
#include <glm/vec2.hpp>

#include "host/render/gl/GlProgram.h"

namespace mm::render {

class RenderTargets {
public:
    RenderTargets() = default;
    ~RenderTargets();
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;

    // Builds the up-scaling shader; false when it does not build on this context.
    bool Init(bool gles);

    // (Re)creates the targets for a size and sample count (clamped to what the context offers; 1 = none),
    // the scene drawn at sceneSize (the full size unless a render scale applies).
    bool Ensure(glm::ivec2 size, int samples, glm::ivec2 sceneSize);
    bool Ensure(glm::ivec2 size, int samples) { return Ensure(size, samples, size); }
    glm::ivec2 size() const { return size_; }
    glm::ivec2 sceneSize() const { return sceneSize_; }
    int samples() const { return samples_; }

    // Where the 3D scene and world-space canvases are drawn.
    GLuint sceneFramebuffer() const { return samples_ > 1 ? msaaFbo_ : (scaled() ? lowFbo_ : 0); }
    // Brings the scene into the full-size frame: resolves the samples and scales up a smaller scene
    // (nothing to do for a single-sampled full-size scene, which is drawn in place).
    void Resolve();
    // Where the outlines and the screen UI go, and what screenshots read.
    GLuint resolvedFramebuffer() const { return samples_ > 1 ? resolveFbo_ : 0; }
    // Shows the finished frame in the window (a copy when multisampled).
    void Present();

    // Outline masks: a coverage mask (multisampled when the scene is), its resolved texture, and the
    // horizontal-distance texture.
    GLuint maskDrawFramebuffer() const { return samples_ > 1 ? maskMsFbo_ : maskFbo_; }
    void ResolveMask(int x, int y, int w, int h);
    GLuint maskTexture() const { return maskTex_; }
    GLuint distanceFramebuffer() const { return distFbo_; }
    GLuint distanceTexture() const { return distTex_; }

private:
    void Release();
    bool scaled() const { return sceneSize_ != size_; }

    glm::ivec2 size_{0};
    glm::ivec2 sceneSize_{0};
    int samples_ = 0;
    // The scene at its own (smaller) size: drawn into when single-sampled, resolved into when not.
    GLuint lowFbo_ = 0, lowColor_ = 0, lowDepth_ = 0;
    GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0;
    GLuint maskMsFbo_ = 0, maskMsColor_ = 0;
    GLuint maskFbo_ = 0, maskTex_ = 0;
    GLuint distFbo_ = 0, distTex_ = 0;
    GlProgram upscale_;
    GLint upscaleScene_ = -1;
    GLuint upscaleVao_ = 0;
};

}  // namespace mm::render
