#include "host/render/gl/RenderTargets.h"

#include <algorithm>

#include <glm/common.hpp>

#include "host/Log.h"

namespace mm::render {
namespace {

GLuint MakeTexture(GLenum internalFormat, GLenum format, glm::ivec2 size) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), size.x, size.y, 0, format,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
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

GLuint MakeFramebuffer(GLuint colorTex, GLuint colorRb, GLuint depthRb, const char* what, bool& ok) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (colorTex) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
    if (colorRb) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
    if (depthRb)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    ok = Complete(what) && ok;
    return fbo;
}

}  // namespace

RenderTargets::~RenderTargets() {
    Release();
}

void RenderTargets::Release() {
    for (GLuint* fbo : {&msaaFbo_, &resolveFbo_, &maskMsFbo_, &maskFbo_, &distFbo_, &lowFbo_})
        if (*fbo) glDeleteFramebuffers(1, fbo), *fbo = 0;
    for (GLuint* rb : {&msaaColor_, &msaaDepth_, &maskMsColor_, &lowColor_, &lowDepth_})
        if (*rb) glDeleteRenderbuffers(1, rb), *rb = 0;
    for (GLuint* tex : {&resolveColor_, &maskTex_, &distTex_})
        if (*tex) glDeleteTextures(1, tex), *tex = 0;
    size_ = glm::ivec2(0);
    sceneSize_ = glm::ivec2(0);
}

bool RenderTargets::Ensure(glm::ivec2 size, int samples, glm::ivec2 sceneSize) {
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
        lowColor_ = MakeRenderbuffer(GL_RGBA8, sceneSize, 1);
        if (samples_ <= 1) lowDepth_ = MakeRenderbuffer(GL_DEPTH24_STENCIL8, sceneSize, 1);
        lowFbo_ = MakeFramebuffer(0, lowColor_, lowDepth_, "scene (scaled)", ok);
    }
    maskTex_ = MakeTexture(GL_R8, GL_RED, size);
    maskFbo_ = MakeFramebuffer(maskTex_, 0, 0, "outline mask", ok);
    distTex_ = MakeTexture(GL_R8, GL_RED, size);
    distFbo_ = MakeFramebuffer(distTex_, 0, 0, "outline distance", ok);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
        glBlitFramebuffer(0, 0, s.x, s.y, 0, 0, s.x, s.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (scaled()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, lowFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, samples_ > 1 ? resolveFbo_ : 0);
        glBlitFramebuffer(0, 0, s.x, s.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTargets::Present() {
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
    glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace mm::render
