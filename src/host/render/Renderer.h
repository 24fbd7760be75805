#pragma once
// The frame on screen: every enabled camera of the running engine (by depth) draws the 3D world with its
// world-space canvases into a multisampled off-screen target; that is resolved, the outlines go on top,
// then the overlay canvases, and the result is copied to the window. Screenshots read the finished frame.
// Needs a current GL context (OpenGL ES 3.0 or desktop 3.3 core) for its whole life.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "host/render/Bitmap.h"
#include "host/render/RenderQueue.h"
#include "host/render/RenderStats.h"
#include "host/render/text/TextCache.h"
#include "host/ui/Drawable.h"

namespace mm::render {

class GpuMeshes;
class GpuTextures;
class OutlinePass;
class RenderTargets;
class ScenePass;
class UiPass;

class Renderer {
public:
    static constexpr int DefaultSamples = 4;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds the shaders; false (logged) when the context cannot run them. Installs the font measurer for
    // the widgets when the fonts are available.
    bool Init(bool gles, int samples = DefaultSamples);
    // Draws one frame at the given pixel size and presents it to the default framebuffer.
    void Render(glm::ivec2 size);
    // The last frame, RGBA, rows from the top.
    Bitmap ReadPixels() const;
    // Writes the last frame as a PNG; false (logged) on failure.
    bool SaveScreenshot(const std::string& path) const;

    const RenderStats& stats() const { return stats_; }
    TextCache& texts() { return texts_; }
    int samples() const;

private:
    void DrawCameras(glm::ivec2 size);

    bool ready_ = false;
    int requestedSamples_ = DefaultSamples;
    bool measurerInstalled_ = false;
    std::unique_ptr<RenderTargets> targets_;
    std::unique_ptr<GpuMeshes> meshes_;
    std::unique_ptr<GpuTextures> textures_;
    std::unique_ptr<ScenePass> scene_;
    std::unique_ptr<OutlinePass> outlines_;
    std::unique_ptr<UiPass> ui_;
    TextCache texts_;
    RenderQueue queue_;
    std::vector<ui::Drawable> drawables_;
    RenderStats stats_;
    long frames_ = 0;
};

}  // namespace mm::render
