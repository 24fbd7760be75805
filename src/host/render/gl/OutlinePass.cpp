#include "host/render/gl/OutlinePass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/render/MeshRenderer.h"
#include "host/render/Outline.h"
#include "host/render/gl/ScenePass.h"

namespace mm::render {
namespace {

constexpr const char* FullScreenVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

constexpr int UsualRadius = 3;

// The two distance passes are built for each reach they are used with (RADIUS, the outline's width in whole
// pixels plus one): with a fixed reach their loops unroll into straight code, which a software rasteriser
// runs several times faster than a loop bounded by a uniform. Reads past the screen's edge are clamped to the
// edge: the edge pixel is also read at its own, smaller distance, so the nearest distance is unchanged.

// Distance along the row to the nearest pixel at least half covered, in pixels (255: none within reach).
constexpr const char* HorizontalFragment = R"(
uniform sampler2D uMask;
layout(location = 0) out vec4 oColor;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    int last = textureSize(uMask, 0).x - 1;
    float best = 255.0;
    for (int dx = -RADIUS; dx <= RADIUS; ++dx) {
        float covered = step(0.5, texelFetch(uMask, ivec2(clamp(p.x + dx, 0, last), p.y), 0).r);
        best = min(best, mix(255.0, float(abs(dx)), covered));
    }
    oColor = vec4(best / 255.0, 0.0, 0.0, 1.0);
}
)";

// Distance to the silhouette from the row distances of the column, then the ring: soft at its outer edge,
// under the object's own antialiased edge at its inner one.
constexpr const char* CompositeFragment = R"(
uniform sampler2D uMask;
uniform sampler2D uDistance;
uniform float uWidth;
uniform vec4 uColor;
layout(location = 0) out vec4 oColor;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    int last = textureSize(uDistance, 0).y - 1;
    float best = 1e6;
    for (int dy = -RADIUS; dy <= RADIUS; ++dy) {
        float dx = floor(texelFetch(uDistance, ivec2(p.x, clamp(p.y + dy, 0, last)), 0).r * 255.0 + 0.5);
        float d = dx * dx + float(dy * dy);
        best = min(best, dx > 254.0 ? 1e6 : d);
    }
    float coverage = texelFetch(uMask, p, 0).r;
    // A pixel centre at distance d from the nearest covered centre lies d - 0.5 from the silhouette's edge.
    float ring = clamp(uWidth + 1.0 - sqrt(best), 0.0, 1.0);
    float alpha = ring * (1.0 - coverage) * uColor.a;
    if (alpha <= 0.0) discard;
    oColor = vec4(uColor.rgb, alpha);
}
)";

// Screen rectangle (pixels) that holds a renderer's mesh box under its transform; false when it is wholly
// behind the camera. The box is much tighter than the bounding sphere for flat or long parts (a desk's top,
// a shelf board), and every pass after the mask costs per pixel of this rectangle.
bool BoxRect(const MeshRenderer& r, const glm::mat4& viewProjection, const glm::ivec4& viewport,
             glm::vec4& rect, bool& unbounded) {
    const Bounds& b = r.mesh()->bounds();
    const glm::mat4 toClip = viewProjection * r.transform()->LocalToWorld();
    glm::vec2 lo(1e9f), hi(-1e9f);
    int behind = 0;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                               (i & 4) ? b.max.z : b.min.z);
        const glm::vec4 clip = toClip * glm::vec4(corner, 1.0f);
        if (clip.w <= 1e-4f) {
            ++behind;
            continue;
        }
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const glm::vec2 px =
            glm::vec2(viewport.x, viewport.y) + (ndc * 0.5f + 0.5f) * glm::vec2(viewport.z, viewport.w);
        lo = glm::min(lo, px);
        hi = glm::max(hi, px);
    }
    if (behind == 8) return false;
    unbounded = behind > 0;
    rect = glm::vec4(lo, hi);
    return true;
}

}  // namespace

OutlinePass::~OutlinePass() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool OutlinePass::Init(bool gles) {
    gles_ = gles;
    glGenVertexArrays(1, &emptyVao_);
    // The reach of the usual width (2 pixels) is built now, so a shader error shows at start; others when
    // first used.
    return ForRadius(UsualRadius) != nullptr;
}

OutlinePass::Passes* OutlinePass::ForRadius(int radius) {
    if (radius < 1 || radius > MaxRadius) return nullptr;
    std::unique_ptr<Passes>& slot = passes_[static_cast<std::size_t>(radius)];
    if (slot) return slot->ok ? slot.get() : nullptr;
    slot = std::make_unique<Passes>();
    const std::string define = "#define RADIUS " + std::to_string(radius) + "\n";
    Passes& p = *slot;
    p.ok = p.horizontal.Build("outline-horizontal", FullScreenVertex, define + HorizontalFragment, gles_) &&
           p.composite.Build("outline-composite", FullScreenVertex, define + CompositeFragment, gles_);
    if (!p.ok) return nullptr;
    p.hMask = p.horizontal.Uniform("uMask");
    p.cMask = p.composite.Uniform("uMask");
    p.cDistance = p.composite.Uniform("uDistance");
    p.cWidth = p.composite.Uniform("uWidth");
    p.cColor = p.composite.Uniform("uColor");
    return slot.get();
}

void OutlinePass::Draw(const std::vector<Outline*>& outlines, const glm::mat4& viewProjection,
                       const glm::ivec4& viewport, RenderTargets& targets, GpuMeshes& meshes,
                       ScenePass& scene, RenderStats& stats) {
    for (const Outline* outline : outlines) {
        if (outline->width() <= 0.0f || outline->color().a <= 0.0f) continue;
        if (outline->includeChildren())
            outline->gameObject()->GetComponentsInChildren(renderers_);
        else
            outline->gameObject()->GetComponents(renderers_);
        instances_.clear();
        batches_.clear();
        glm::vec4 bounds(1e9f, 1e9f, -1e9f, -1e9f);
        bool unbounded = false;
        for (const MeshRenderer* r : renderers_) {
            if (!r->isActiveAndEnabled() || !r->mesh() || r->mesh()->indices().empty()) continue;
            glm::vec4 rect;
            bool open = false;
            if (!BoxRect(*r, viewProjection, viewport, rect, open)) continue;
            unbounded = unbounded || open;
            bounds = glm::vec4(glm::min(glm::vec2(bounds), glm::vec2(rect)),
                               glm::max(glm::vec2(bounds.z, bounds.w), glm::vec2(rect.z, rect.w)));
            batches_.push_back({r->mesh(), r->material(), static_cast<int>(instances_.size()), 1});
            instances_.push_back({r->transform()->LocalToWorld(), glm::vec4(1.0f)});
        }
        if (batches_.empty()) continue;

        const int radius = static_cast<int>(std::ceil(outline->width())) + 1;
        Passes* passes = ForRadius(radius);
        if (!passes) continue;
        const glm::ivec2 size = targets.size();
        const glm::ivec4 screen(std::max(viewport.x, 0), std::max(viewport.y, 0),
                                std::min(viewport.x + viewport.z, size.x),
                                std::min(viewport.y + viewport.w, size.y));
        auto clampBox = [&screen](glm::ivec4 b) {
            return glm::ivec4(std::max(b.x, screen.x), std::max(b.y, screen.y), std::min(b.z, screen.z),
                              std::min(b.w, screen.w));
        };
        // The ring can only be drawn inside `box`; the passes before it read up to `radius` pixels further,
        // so the mask and the row distances are made for `outer`.
        const glm::ivec4 box =
            unbounded
                ? screen
                : clampBox(glm::ivec4(std::floor(bounds.x) - radius - 1, std::floor(bounds.y) - radius - 1,
                                      std::ceil(bounds.z) + radius + 1, std::ceil(bounds.w) + radius + 1));
        const glm::ivec4 outer = clampBox(box + glm::ivec4(-radius, -radius, radius, radius));
        const int w = box.z - box.x, h = box.w - box.y;
        const int ow = outer.z - outer.x, oh = outer.w - outer.y;
        if (w <= 0 || h <= 0) continue;
        ++stats.outlines;

        // 1. Coverage mask of the silhouette.
        glBindFramebuffer(GL_FRAMEBUFFER, targets.maskDrawFramebuffer());
        glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
        glEnable(GL_SCISSOR_TEST);
        glScissor(outer.x, outer.y, ow, oh);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        scene.DrawSilhouettes(instances_, batches_, viewProjection, meshes, stats);
        glDisable(GL_SCISSOR_TEST);
        targets.ResolveMask(outer.x, outer.y, ow, oh);

        // 2. Distance along rows.
        glBindFramebuffer(GL_FRAMEBUFFER, targets.distanceFramebuffer());
        glViewport(0, 0, size.x, size.y);
        glEnable(GL_SCISSOR_TEST);
        glScissor(outer.x, outer.y, ow, oh);
        passes->horizontal.Use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, targets.maskTexture());
        glUniform1i(passes->hMask, 0);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;

        // 3. Distance to the silhouette, ring blended onto the scene.
        glBindFramebuffer(GL_FRAMEBUFFER, targets.resolvedFramebuffer());
        glScissor(box.x, box.y, w, h);
        passes->composite.Use();
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, targets.distanceTexture());
        glUniform1i(passes->cMask, 0);
        glUniform1i(passes->cDistance, 1);
        glUniform1f(passes->cWidth, outline->width());
        glUniform4fv(passes->cColor, 1, glm::value_ptr(outline->color()));
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(0);
        glEnable(GL_DEPTH_TEST);
    }
}

}  // namespace mm::render
