/*
 * Draws and presents one frame, and reads it back for screenshots. Render chooses the scene's
 * size, prepares the off-screen targets, has DrawCameras paint the world and the outlines, then
 * puts the overlay canvases on the resolved image and presents it. Init has to succeed first,
 * since ready_ gates both drawing and reading. The render queue, the list of drawables and the
 * counters are members shared by these steps: the queue is rebuilt for each camera, the drawables
 * are cleared before each use, and the counters add up over the frame.
 */
#include "host/render/Renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Log.h"
#include "host/Transform.h"
#include "host/render/Camera.h"
#include "host/render/RenderWorld.h"
#include "host/render/SceneLighting.h"
#include "host/render/gl/GpuMeshes.h"
#include "host/render/gl/GpuTextures.h"
#include "host/render/gl/OutlinePass.h"
#include "host/render/gl/RenderTargets.h"
#include "host/render/gl/ScenePass.h"
#include "host/render/gl/UiPass.h"
#include "host/render/text/FontLibrary.h"
#include "host/render/text/TextLayout.h"
#include "host/ui/Canvas.h"
#include "host/ui/UiSystem.h"

namespace mm::render {
namespace {

constexpr long SweepEveryFrames = 300;
// The colour of the screen where no camera draws.
constexpr float NoCameraGrey = 0.08f;

// A stable sort that needs no buffer (std::stable_sort allocates one): for the few cameras and canvases of
// a frame.
template <class T, class Less>
void StableSort(std::vector<T>& items, Less less) {
    // Insertion sort: an item moves left while it is strictly less than its neighbour, so equal
    // items keep their order. Depths 1, 0, 0 become 0, 0, 1 in two swaps, and the two zeros do not
    // trade places.
    for (std::size_t i = 1; i < items.size(); ++i)
        for (std::size_t j = i; j > 0 && less(items[j], items[j - 1]); --j)
            std::swap(items[j], items[j - 1]);
}

glm::ivec4 PixelViewport(const Camera& c, glm::ivec2 size) {
    const glm::vec4 r = c.viewportRect();
    const int x = static_cast<int>(std::lround(r.x * size.x));
    const int y = static_cast<int>(std::lround(r.y * size.y));
    // At least one pixel each way: DrawCameras divides the width by the height for the aspect
    // ratio.
    const int w = std::max(1, static_cast<int>(std::lround(r.z * size.x)));
    const int h = std::max(1, static_cast<int>(std::lround(r.w * size.y)));
    return {x, y, w, h};
}

// The pixels of a viewport a screen rectangle covers, a pixel wider on every side (0 wide when empty).
glm::ivec4 OpeningPixels(const ScreenRect& r, const glm::ivec4& vp) {
    if (r.empty()) return {vp.x, vp.y, 0, 0};
    const float w = static_cast<float>(vp.z), h = static_cast<float>(vp.w);
    // Maps -1..1 to pixels, rounding outwards and clamping to the viewport. In an 800 pixel wide
    // viewport, minX -0.5 gives 200 - 1 = 199 and maxX 0.5 gives 600 + 1 = 601, so the result is
    // 402 wide.
    const int x0 = std::max(0, static_cast<int>(std::floor((r.minX + 1.0f) * 0.5f * w)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor((r.minY + 1.0f) * 0.5f * h)) - 1);
    const int x1 = std::min(vp.z, static_cast<int>(std::ceil((r.maxX + 1.0f) * 0.5f * w)) + 1);
    const int y1 = std::min(vp.w, static_cast<int>(std::ceil((r.maxY + 1.0f) * 0.5f * h)) + 1);
    return {vp.x + x0, vp.y + y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// True when an enabled camera paints every pixel of the screen (sky or colour), so no clear is needed first.
bool CoveredByACamera(glm::ivec2 size) {
    RenderWorld* world = Engine::Exists() ? Engine::Get().FindSystem<RenderWorld>() : nullptr;
    // No world means no camera, so Render clears the whole target to grey.
    if (!world) return false;
    for (const Camera* c : world->cameras())
        if (c->clearFlags() != CameraClear::DepthOnly &&
            PixelViewport(*c, size) == glm::ivec4(0, 0, size.x, size.y))
            return true;
    return false;
}

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    // A renderer that found no fonts, or whose Init failed, installed no measurer and has none to
    // take away.
    if (measurerInstalled_) TextLayout::UninstallMeasurer();
    texts_.Clear();
}

int Renderer::samples() const {
    return targets_ ? targets_->samples() : 0;
}

bool Renderer::Init(bool gles, int samples) {
    requestedSamples_ = samples;
    targets_ = std::make_unique<RenderTargets>();
    meshes_ = std::make_unique<GpuMeshes>();
    textures_ = std::make_unique<GpuTextures>();
    scene_ = std::make_unique<ScenePass>();
    outlines_ = std::make_unique<OutlinePass>();
    ui_ = std::make_unique<UiPass>();
    // On failure ready_ stays false, so Render draws nothing and ReadPixels returns an empty
    // bitmap.
    if (!targets_->Init(gles) || !scene_->Init(gles) || !outlines_->Init(gles) || !ui_->Init(gles)) {
        Log::Error("render: the shaders do not build on this context");
        return false;
    }
    texts_.SetReleaseHook([](TextImage& image) { GpuTextures::ReleaseText(image); });
    // Missing fonts do not fail Init; the frame can still be drawn without the measurer.
    if (FontLibrary::Get().Ensure()) {
        TextLayout::InstallMeasurer();
        measurerInstalled_ = true;
    }
    ready_ = true;
    return true;
}

void Renderer::SetRenderScale(float scale) {
    autoScale_ = false;
    fixedScale_ = std::clamp(scale, RenderScaleGovernor::MinScale, RenderScaleGovernor::MaxScale);
}

void Renderer::SetAutoRenderScale(bool automatic) {
    // Repeating the current setting must not reset the governor in the middle of its measurements.
    if (automatic == autoScale_) return;
    autoScale_ = automatic;
    governor_.Reset();
    // Negative means that there is no earlier frame: the next Render just starts the clock, and
    // the time before the switch is not judged.
    lastFrameStart_ = -1.0;
}

// The automatic scale judges the whole frame as the player sees it: the time from one Render to the next
// (the game's step, this frame's drawing and the wait for the previous one to reach the screen).
void Renderer::MeasureFrame() {
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (autoScale_ && lastFrameStart_ >= 0.0) governor_.AddFrame(now - lastFrameStart_);
    // Noted under a fixed scale too, though only the automatic one passes the difference to the
    // governor.
    lastFrameStart_ = now;
}

// Cameras draw at the scene's size; the outlines (drawn after the scene is scaled up) at the full size.
void Renderer::DrawCameras(glm::ivec2 sceneSize, glm::ivec2 size) {
    RenderWorld* world = Engine::Exists() ? Engine::Get().FindSystem<RenderWorld>() : nullptr;
    if (!world) return;
    std::vector<CameraPass>& passes = passes_;
    passes.clear();
    for (Camera* c : world->cameras())
        passes.push_back({c, PixelViewport(*c, sceneSize)});
    StableSort(passes, [](const CameraPass& a, const CameraPass& b) {
        return a.camera->depth() < b.camera->depth();
    });
    ui::UiSystem* uiSystem = ui::UiSystem::Find();
    std::vector<ui::Canvas*>& worldCanvases = worldCanvases_;
    worldCanvases.clear();
    if (uiSystem) ui::Canvas::CollectWorldCanvases(worldCanvases);

    // Once per frame and ahead of the loop, because each camera's queue is built with this cache.
    if (bakeLight_) bakes_.BeginFrame(*world);

    // The outlines are drawn for this camera alone, after the loop, so the loop saves its matrix
    // and viewport when it gets there.
    const Camera* mainCamera = world->MainCamera();
    glm::mat4 mainViewProjection(1.0f);
    glm::ivec4 mainViewport(0);
    for (const CameraPass& pass : passes) {
        const Camera& cam = *pass.camera;
        const glm::ivec4& vp = pass.viewport;
        glViewport(vp.x, vp.y, vp.z, vp.w);
        // glClear ignores the viewport but obeys the scissor. Without it, a camera with a small
        // viewport would wipe what earlier cameras drew elsewhere.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, vp.y, vp.z, vp.w);
        // The sky is drawn on every pixel the scene leaves empty, so it needs no colour clear.
        if (cam.clearFlags() == CameraClear::SolidColor) {
            const glm::vec4& bg = cam.backgroundColor();
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            // A DepthOnly camera keeps the colours beneath it and draws over them, as the old
            // depths are gone.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);

        const Transform* t = cam.transform();
        const glm::vec3 eye = t->Position();
        const glm::mat4 viewProjection =
            cam.ProjectionMatrix(static_cast<float>(vp.z) / static_cast<float>(vp.w)) * cam.ViewMatrix();
        // How many pixels one unit covers at distance 1 from the eye. A viewport 1080 high with a
        // 60 degree field of view gives 540 / tan(30°), about 935.
        const float pixelsPerUnit =
            static_cast<float>(vp.w) * 0.5f / std::tan(glm::radians(cam.fieldOfView()) * 0.5f);
        queue_.Build(world->renderers(),
                     RenderView{viewProjection, eye, t->Forward(), cam.cullingMask(), pixelsPerUnit,
                                &world->interiors(), bakeLight_ ? &bakes_ : nullptr});
        // Summed over the cameras, so a renderer outside two views counts twice.
        stats_.culled += queue_.culledCount();
        // Gathered anew for each camera, because the point lights are ranked by their distance
        // from its eye.
        const SceneLighting lighting = SceneLighting::Gather(*world, world->settings(), eye);
        const glm::ivec4 opening = OpeningPixels(queue_.openingRect(), vp);
        scene_->Begin(queue_, viewProjection, eye, lighting);
        scene_->SetOpeningScissor(opening);
        scene_->DrawOpaque(queue_, *meshes_, *textures_, stats_);
        // Inside a closed room the sky can only show through its openings.
        if (cam.clearFlags() == CameraClear::Sky && !(queue_.insideInterior() && opening.z <= 0)) {
            // In a room the sky is cut to the pixels of the openings; with no opening in view the
            // test above has already skipped it.
            if (queue_.insideInterior()) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(opening.x, opening.y, opening.z, opening.w);
            }
            scene_->DrawSky(viewProjection, eye, world->settings(), lighting, stats_);
            glDisable(GL_SCISSOR_TEST);
        }
        // After the sky, so that see-through surfaces blend with it instead of being painted over
        // by it.
        scene_->DrawTransparent(queue_, *meshes_, *textures_, stats_);

        if (!worldCanvases.empty()) {
            // Farthest canvas first; each canvas keeps its own draw order.
            std::vector<std::pair<float, ui::Canvas*>>& ordered = orderedCanvases_;
            ordered.clear();
            for (ui::Canvas* c : worldCanvases) {
                const int layer = c->gameObject()->layer();
                // A layer outside 0..31 has no bit in the mask, and shifting by it would be
                // undefined, so such a canvas is drawn by every camera. Layer 5 is tested against
                // 1 << 5 = 32.
                if (layer >= 0 && layer < 32 && !(cam.cullingMask() & (1u << layer))) continue;
                // Depth along the view direction, not straight-line distance: a canvas 4 units
                // ahead and 3 to the side sorts as 4, not 5.
                ordered.emplace_back(glm::dot(c->transform()->Position() - eye, t->Forward()), c);
            }
            StableSort(ordered, [](const auto& a, const auto& b) { return a.first > b.first; });
            drawables_.clear();
            for (const auto& [distance, canvas] : ordered)
                canvas->CollectDrawables(drawables_);
            ui_->DrawWorld(drawables_, viewProjection, texts_, *textures_, stats_);
        }
        if (&cam == mainCamera) {
            mainViewProjection = viewProjection;
            // Measured at full size, unlike pass.viewport, because the outlines go onto the image
            // after it is scaled up.
            mainViewport = PixelViewport(cam, size);
        }
    }
    // Has to come before the outlines, which would otherwise be covered by the scaled-up scene.
    targets_->Resolve();
    if (mainCamera && !world->outlines().empty())
        outlines_->Draw(world->outlines(), mainViewProjection, mainViewport, *targets_, *meshes_, *scene_,
                        stats_);
}

void Renderer::Render(glm::ivec2 size) {
    const auto started = std::chrono::steady_clock::now();
    // Reset before the early returns, so a frame that is not drawn reports no work from the one
    // before.
    stats_ = RenderStats{};
    if (!ready_) return;
    // Before renderScale() is read, so the time just measured can already change this frame's
    // scale.
    MeasureFrame();
    // A window of zero size is drawn as 1 x 1, which also keeps the division by size.y valid.
    size = glm::max(size, glm::ivec2(1));
    const float scale = renderScale();
    // At scale 0.75 a 1920 x 1080 screen gets a 1440 x 810 scene. Full scale keeps the size
    // untouched, and a tiny one still has a pixel each way.
    const glm::ivec2 sceneSize =
        scale >= 1.0f ? size : glm::max(glm::ivec2(glm::round(glm::vec2(size) * scale)), glm::ivec2(1));
    if (!targets_->Ensure(size, requestedSamples_, sceneSize)) return;
    // Taken from the size really in use, so it includes the rounding to whole pixels.
    stats_.renderScale = static_cast<float>(targets_->sceneSize().y) / static_cast<float>(size.y);

    glBindFramebuffer(GL_FRAMEBUFFER, targets_->sceneFramebuffer());
    glViewport(0, 0, targets_->sceneSize().x, targets_->sceneSize().y);
    // The state is set in full every frame, so nothing depends on what the previous frame's passes
    // left behind.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // glClear leaves the depth buffer alone while depth writes are off, so this has to precede the
    // clears.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    // Pixels outside every viewport would otherwise keep whatever the target held. The test uses
    // the scene's size, the one the cameras draw at.
    if (!CoveredByACamera(targets_->sceneSize())) {
        glClearColor(NoCameraGrey, NoCameraGrey, NoCameraGrey, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    DrawCameras(targets_->sceneSize(), size);  // ends with the resolved frame (and the outlines) complete

    if (ui::UiSystem::Find()) {
        // The list may still hold the world canvases of the last camera.
        drawables_.clear();
        ui::Canvas::CollectScreenDrawables(drawables_);
        if (!drawables_.empty()) {
            // The resolved image has the full screen size, so the widgets stay sharp when the
            // scene is drawn smaller.
            glBindFramebuffer(GL_FRAMEBUFFER, targets_->resolvedFramebuffer());
            if (uiLayer_)
                ui_->DrawScreenLayered(drawables_, size, texts_, *textures_, stats_);
            else
                ui_->DrawScreen(drawables_, size, texts_, *textures_, stats_);
        }
    }

    targets_->Present();
    texts_.EndFrame();
    // Frames 300, 600 and so on, which is about every five seconds at 60 fps.
    if (++frames_ % SweepEveryFrames == 0) meshes_->Sweep();
    stats_.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

Bitmap Renderer::ReadPixels() const {
    if (!ready_ || targets_->size().x <= 0) return {};
    const glm::ivec2 size = targets_->size();
    Bitmap raw(size.x, size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_->resolvedFramebuffer());
    // Rows are width * 4 bytes, so an alignment of 4 adds no padding. With 8, a 3 pixel wide row
    // would take 16 bytes instead of 12 and overrun the bitmap.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first.
    Bitmap out(size.x, size.y);
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y)
        std::copy_n(raw.pixels.data() + static_cast<std::size_t>(size.y - 1 - y) * row, row,
                    out.pixels.data() + static_cast<std::size_t>(y) * row);
    // Drawing may leave any alpha in the frame; 255 keeps the picture opaque in a PNG.
    for (std::size_t i = 3; i < out.pixels.size(); i += 4)
        out.pixels[i] = 255;
    return out;
}

bool Renderer::SaveScreenshot(const std::string& path) const {
    const Bitmap frame = ReadPixels();
    if (frame.empty()) {
        Log::Error("screenshot: nothing has been rendered");
        return false;
    }
    if (!stbi_write_png(path.c_str(), frame.width, frame.height, 4, frame.pixels.data(), frame.width * 4)) {
        Log::Error("screenshot: cannot write " + path);
        return false;
    }
    Log::Info("screenshot: wrote " + path);
    return true;
}

}  // namespace mm::render
