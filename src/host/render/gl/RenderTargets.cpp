/*
 * Allocates the textures, renderbuffers and framebuffers of a frame and moves the picture between
 * them. Ensure picks one of four layouts from the sample count and from whether the scene is
 * smaller than the frame, and the other methods branch on the same two facts. In a frame the order
 * is Ensure, scene drawing, Resolve, full-size drawing, then Present; a scaled scene also needs
 * Init to have succeeded. Framebuffer names left at 0 stand for the window's framebuffer.
 */
#include "host/render/gl/RenderTargets.h"

#include <algorithm>

#include <glm/common.hpp>

#include "host/Log.h"

namespace mm::render {
namespace {

// The smaller scene is scaled up by drawing it as a texture over the whole frame, filtered, at the sample
// positions a filtered framebuffer copy takes (each target pixel's centre, mapped onto the scene). A software
// rasteriser runs this plain textured draw much faster than its general framebuffer copy.
constexpr const char* UpscaleVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr const char* UpscaleFragment = R"(
uniform sampler2D uScene;
in vec2 vUv;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = texture(uScene, vUv);
}
)";

// Allocates one uninitialised level and leaves the texture bound on the active unit. The filter
// must not be a mipmap one, since there are no smaller levels to read.
GLuint MakeTexture(GLenum internalFormat, GLenum format, glm::ivec2 size, GLint filter = GL_NEAREST) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), size.x, size.y, 0, format,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

GLuint MakeRenderbuffer(GLenum format, glm::ivec2 size, int samples) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
    return rb;
}

bool Complete(const char* what) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::Error(std::string("render: framebuffer ") + what + " incomplete (status " + std::to_string(status) +
               ")");
    return false;
}

// A name of 0 skips that attachment. The new framebuffer stays bound, which is what Complete
// checks.
GLuint MakeFramebuffer(GLuint colorTex, GLuint colorRb, GLuint depthRb, const char* what, bool& ok) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (colorTex) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
    if (colorRb) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
    if (depthRb)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    // Complete stands first so that each failing target is logged, even after an earlier one has
    // cleared ok.
    ok = Complete(what) && ok;
    return fbo;
}

}  // namespace

// The vertex array does not depend on the size, so Release leaves it alone and it goes here. The
// GL context must still be current.
RenderTargets::~RenderTargets() {
    Release();
    if (upscaleVao_) glDeleteVertexArrays(1, &upscaleVao_);
}

bool RenderTargets::Init(bool gles) {
    if (!upscale_.Build("upscale", UpscaleVertex, UpscaleFragment, gles)) return false;
    upscaleScene_ = upscale_.Uniform("uScene");
    glGenVertexArrays(1, &upscaleVao_);
    return true;
}

void RenderTargets::Release() {
    for (GLuint* fbo : {&msaaFbo_, &resolveFbo_, &maskMsFbo_, &maskFbo_, &distFbo_, &lowFbo_})
        if (*fbo) glDeleteFramebuffers(1, fbo), *fbo = 0;
    for (GLuint* rb : {&msaaColor_, &msaaDepth_, &maskMsColor_, &lowDepth_})
        if (*rb) glDeleteRenderbuffers(1, rb), *rb = 0;
    for (GLuint* tex : {&resolveColor_, &maskTex_, &distTex_, &lowColor_})
        if (*tex) glDeleteTextures(1, tex), *tex = 0;
    // Ensure raises sizes to at least 1x1, so a zero size can never match and the next call
    // rebuilds.
    size_ = glm::ivec2(0);
    sceneSize_ = glm::ivec2(0);
}

bool RenderTargets::Ensure(glm::ivec2 size, int samples, glm::ivec2 sceneSize) {
    // A zero-sized window gets 1x1 targets. The frame size is raised first because it is the upper
    // bound for the scene size.
    size = glm::max(size, glm::ivec2(1));
    sceneSize = glm::clamp(sceneSize, glm::ivec2(1), size);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
    if (size == size_ && sceneSize == sceneSize_ && samples == samples_ && distFbo_) return true;
    Release();
    size_ = size;
    sceneSize_ = sceneSize;
    samples_ = samples;
    bool ok = true;
    if (samples_ > 1) {
        resolveColor_ = MakeTexture(GL_RGBA8, GL_RGBA, size);
        msaaColor_ = MakeRenderbuffer(GL_RGBA8, sceneSize, samples_);
        msaaDepth_ = MakeRenderbuffer(GL_DEPTH24_STENCIL8, sceneSize, samples_);
        msaaFbo_ = MakeFramebuffer(0, msaaColor_, msaaDepth_, "scene (multisampled)", ok);
        resolveFbo_ = MakeFramebuffer(resolveColor_, 0, 0, "resolved", ok);
        maskMsColor_ = MakeRenderbuffer(GL_R8, size, samples_);
        maskMsFbo_ = MakeFramebuffer(0, maskMsColor_, 0, "outline mask (multisampled)", ok);
    }
    if (scaled()) {
        // Multisampled, the samples are resolved here at the scene's size and then scaled up: a
        // multisampled buffer cannot be resolved and scaled in one copy.
        lowColor_ = MakeTexture(GL_RGBA8, GL_RGBA, sceneSize, GL_LINEAR);
        // Only a scene drawn straight into this target needs depth; with multisampling, depth
        // testing happens in msaaFbo_ and only colour arrives here.
        if (samples_ <= 1) lowDepth_ = MakeRenderbuffer(GL_DEPTH24_STENCIL8, sceneSize, 1);
        lowFbo_ = MakeFramebuffer(lowColor_, 0, lowDepth_, "scene (scaled)", ok);
    }
    maskTex_ = MakeTexture(GL_R8, GL_RED, size);
    maskFbo_ = MakeFramebuffer(maskTex_, 0, 0, "outline mask", ok);
    distTex_ = MakeTexture(GL_R8, GL_RED, size);
    distFbo_ = MakeFramebuffer(distTex_, 0, 0, "outline distance", ok);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Multisampling is given up before the render scale. With 4 samples and a 960x540 scene in a
    // 1920x1080 frame, the tries are 4 samples at 960x540, 1 sample at 960x540, then 1 sample at
    // 1920x1080. Each retry removes its own condition, so the recursion ends.
    if (!ok && samples_ > 1) {
        Log::Warning("render: multisampling unavailable, drawing without it");
        return Ensure(size, 1, sceneSize);
    }
    if (!ok && scaled()) {
        Log::Warning("render: no target for a scaled scene, drawing at full size");
        return Ensure(size, samples_, size);
    }
    return ok;
}

void RenderTargets::Resolve() {
    const glm::ivec2 s = sceneSize_;
    if (samples_ > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scaled() ? lowFbo_ : resolveFbo_);
        // Source and destination rectangles must match when samples are resolved. The scissor test
        // clips this copy too, so it has to be off on entry.
        glBlitFramebuffer(0, 0, s.x, s.y, 0, 0, s.x, s.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (scaled()) {
        glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 1 ? resolveFbo_ : 0);
        // Unlike the switches below, the viewport is not restored: it stays at full size for what
        // is drawn next.
        glViewport(0, 0, size_.x, size_.y);
        const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
                        blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        upscale_.Use();
        // A sampler object on unit 0 would override the texture's linear filter, so none may be
        // bound here; ScenePass unbinds its own after its batches.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, lowColor_);
        glUniform1i(upscaleScene_, 0);
        glBindVertexArray(upscaleVao_);
        // Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3): one triangle that covers the
        // screen, with vUv running from 0 to 1 across the visible part.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        if (depth) glEnable(GL_DEPTH_TEST);
        if (cull) glEnable(GL_CULL_FACE);
        if (blend) glEnable(GL_BLEND);
        if (scissor) glEnable(GL_SCISSOR_TEST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTargets::Present() {
    // With one sample the frame was already built in the window's framebuffer.
    if (samples_ <= 1) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTargets::ResolveMask(int x, int y, int w, int h) {
    if (samples_ <= 1) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, maskMsFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, maskFbo_);
    // Takes a corner and a size, but the copy wants two corners: x 10 and w 100 span 10 to 110.
    // Texels outside the rectangle keep their earlier contents, so readers must stay within it.
    glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace mm::render
