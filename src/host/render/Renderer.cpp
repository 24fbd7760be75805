#include "host/render/Renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>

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

struct CameraPass {
    Camera* camera;
    glm::ivec4 viewport;
};

glm::ivec4 PixelViewport(const Camera& c, glm::ivec2 size) {
    const glm::vec4 r = c.viewportRect();
    const int x = static_cast<int>(std::lround(r.x * size.x));
    const int y = static_cast<int>(std::lround(r.y * size.y));
    const int w = std::max(1, static_cast<int>(std::lround(r.z * size.x)));
    const int h = std::max(1, static_cast<int>(std::lround(r.w * size.y)));
    return {x, y, w, h};
}

// True when an enabled camera paints every pixel of the screen (sky or colour), so no clear is needed first.
bool CoveredByACamera(glm::ivec2 size) {
    RenderWorld* world = Engine::Exists() ? Engine::Get().FindSystem<RenderWorld>() : nullptr;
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
    if (!scene_->Init(gles) || !outlines_->Init(gles) || !ui_->Init(gles)) {
        Log::Error("render: the shaders do not build on this context");
        return false;
    }
    texts_.SetReleaseHook([](TextImage& image) { GpuTextures::ReleaseText(image); });
    if (FontLibrary::Get().Ensure()) {
        TextLayout::InstallMeasurer();
        measurerInstalled_ = true;
    }
    ready_ = true;
    return true;
}

void Renderer::DrawCameras(glm::ivec2 size) {
    RenderWorld* world = Engine::Exists() ? Engine::Get().FindSystem<RenderWorld>() : nullptr;
    if (!world) return;
    std::vector<CameraPass> passes;
    for (Camera* c : world->cameras())
        passes.push_back({c, PixelViewport(*c, size)});
    std::stable_sort(passes.begin(), passes.end(), [](const CameraPass& a, const CameraPass& b) {
        return a.camera->depth() < b.camera->depth();
    });
    ui::UiSystem* uiSystem = ui::UiSystem::Find();
    std::vector<ui::Canvas*> worldCanvases;
    if (uiSystem) ui::Canvas::CollectWorldCanvases(worldCanvases);

    const Camera* mainCamera = world->MainCamera();
    glm::mat4 mainViewProjection(1.0f);
    glm::ivec4 mainViewport(0);
    for (const CameraPass& pass : passes) {
        const Camera& cam = *pass.camera;
        const glm::ivec4& vp = pass.viewport;
        glViewport(vp.x, vp.y, vp.z, vp.w);
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, vp.y, vp.z, vp.w);
        // The sky is drawn on every pixel the scene leaves empty, so it needs no colour clear.
        if (cam.clearFlags() == CameraClear::SolidColor) {
            const glm::vec4& bg = cam.backgroundColor();
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);

        const Transform* t = cam.transform();
        const glm::vec3 eye = t->Position();
        const glm::mat4 viewProjection =
            cam.ProjectionMatrix(static_cast<float>(vp.z) / static_cast<float>(vp.w)) * cam.ViewMatrix();
        const float pixelsPerUnit =
            static_cast<float>(vp.w) * 0.5f / std::tan(glm::radians(cam.fieldOfView()) * 0.5f);
        queue_.Build(world->renderers(),
                     RenderView{viewProjection, eye, t->Forward(), cam.cullingMask(), pixelsPerUnit});
        stats_.culled += queue_.culledCount();
        const SceneLighting lighting = SceneLighting::Gather(*world, world->settings(), eye);
        scene_->Begin(queue_, viewProjection, eye, lighting);
        scene_->DrawOpaque(queue_, *meshes_, *textures_, stats_);
        if (cam.clearFlags() == CameraClear::Sky)
            scene_->DrawSky(viewProjection, eye, world->settings(), lighting, stats_);
        scene_->DrawTransparent(queue_, *meshes_, *textures_, stats_);

        if (!worldCanvases.empty()) {
            // Farthest canvas first; each canvas keeps its own draw order.
            std::vector<std::pair<float, ui::Canvas*>> ordered;
            for (ui::Canvas* c : worldCanvases) {
                const int layer = c->gameObject()->layer();
                if (layer >= 0 && layer < 32 && !(cam.cullingMask() & (1u << layer))) continue;
                ordered.emplace_back(glm::dot(c->transform()->Position() - eye, t->Forward()), c);
            }
            std::stable_sort(ordered.begin(), ordered.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            drawables_.clear();
            for (const auto& [distance, canvas] : ordered)
                canvas->CollectDrawables(drawables_);
            ui_->DrawWorld(drawables_, viewProjection, texts_, *textures_, stats_);
        }
        if (&cam == mainCamera) {
            mainViewProjection = viewProjection;
            mainViewport = vp;
        }
    }
    targets_->Resolve();
    if (mainCamera && !world->outlines().empty())
        outlines_->Draw(world->outlines(), mainViewProjection, mainViewport, *targets_, *meshes_, *scene_,
                        stats_);
}

void Renderer::Render(glm::ivec2 size) {
    const auto started = std::chrono::steady_clock::now();
    stats_ = RenderStats{};
    if (!ready_) return;
    size = glm::max(size, glm::ivec2(1));
    if (!targets_->Ensure(size, requestedSamples_)) return;

    glBindFramebuffer(GL_FRAMEBUFFER, targets_->sceneFramebuffer());
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    if (!CoveredByACamera(size)) {
        glClearColor(NoCameraGrey, NoCameraGrey, NoCameraGrey, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    DrawCameras(size);  // ends with the resolved frame (and the outlines) complete

    if (ui::UiSystem::Find()) {
        drawables_.clear();
        ui::Canvas::CollectScreenDrawables(drawables_);
        if (!drawables_.empty()) {
            glBindFramebuffer(GL_FRAMEBUFFER, targets_->resolvedFramebuffer());
            ui_->DrawScreen(drawables_, size, texts_, *textures_, stats_);
        }
    }

    targets_->Present();
    texts_.EndFrame();
    if (++frames_ % SweepEveryFrames == 0) meshes_->Sweep();
    stats_.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

Bitmap Renderer::ReadPixels() const {
    if (!ready_ || targets_->size().x <= 0) return {};
    const glm::ivec2 size = targets_->size();
    Bitmap raw(size.x, size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_->resolvedFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first.
    Bitmap out(size.x, size.y);
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y)
        std::copy_n(raw.pixels.data() + static_cast<std::size_t>(size.y - 1 - y) * row, row,
                    out.pixels.data() + static_cast<std::size_t>(y) * row);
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
