#pragma once
// The frame on screen: every enabled camera of the running engine (by depth) draws the 3D world with its
// world-space canvases into an off-screen target (multisampled when asked); that is resolved and put on the
// window (scaled up when the scene is drawn smaller), the outlines go on top, then the overlay canvases
// (through their cached layer). Screenshots read the finished frame before it is swapped.
// Needs a current GL context (OpenGL ES 3.0 or desktop 3.3 core) for its whole life.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "host/render/Bitmap.h"
#include "host/render/LightBake.h"
#include "host/render/RenderQueue.h"
#include "host/render/RenderScaleGovernor.h"
#include "host/render/RenderStats.h"
#include "host/render/text/TextCache.h"
#include "host/ui/Drawable.h"

namespace mm::ui {
class Canvas;
}  // namespace mm::ui

namespace mm::render {

class Camera;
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

    // --- render scale ---
    // The 3D scene can be drawn at a fraction of the screen's width and height and scaled up, the UI staying
    // sharp at full size: for GPUs that cannot fill the screen at 60 fps. Full scale by default.
    // A fixed scale (clamped to RenderScaleGovernor::MinScale .. 1); switches the automatic choice off.
    void SetRenderScale(float scale);
    // The automatic choice: full scale while frames hold the budget, lower when the measured frame time
    // misses it, back up when there is room.
    void SetAutoRenderScale(bool automatic);
    bool autoRenderScale() const { return autoScale_; }
    // The scale the next frame is drawn at.
    float renderScale() const { return autoScale_ ? governor_.scale() : fixedScale_; }
    // The frame time the automatic choice aims for (1/60 s by default).
    void SetFrameBudget(double seconds) { governor_.SetBudget(seconds); }

    // Lamp light baked for large surfaces that stand still (on by default); off lights everything live.
    void SetLightBaking(bool on) { bakeLight_ = on; }
    bool lightBaking() const { return bakeLight_; }
    const LightBakeCache& lightBakes() const { return bakes_; }

    // The overlay kept in a layer redrawn only where it changed (on by default); off draws every widget
    // onto every frame.
    void SetUiLayer(bool on) { uiLayer_ = on; }
    bool uiLayer() const { return uiLayer_; }

    const RenderStats& stats() const { return stats_; }
    TextCache& texts() { return texts_; }
    int samples() const;

private:
    void DrawCameras(glm::ivec2 sceneSize, glm::ivec2 size);
    void MeasureFrame();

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
    LightBakeCache bakes_;
    bool bakeLight_ = true;
    bool uiLayer_ = true;
    std::vector<ui::Drawable> drawables_;
    // Kept from frame to frame so that drawing allocates nothing.
    struct CameraPass {
        Camera* camera;
        glm::ivec4 viewport;
    };
    std::vector<CameraPass> passes_;
    std::vector<ui::Canvas*> worldCanvases_;
    std::vector<std::pair<float, ui::Canvas*>> orderedCanvases_;
    RenderStats stats_;
    long frames_ = 0;
    float fixedScale_ = 1.0f;
    bool autoScale_ = false;
    RenderScaleGovernor governor_;
    double lastFrameStart_ = -1.0;  // steady seconds
};

}  // namespace mm::render
