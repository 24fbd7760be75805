#include "host/render/LightBake.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/render/Light.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderWorld.h"

namespace mm::render {
namespace {

// A mesh with more flat face groups than this (a rounded or finely cut shape) stays lit live.
constexpr std::size_t MaxCharts = 48;
// The light texture's largest side; a surface that would need more gets coarser texels.
constexpr int MaxAtlasSide = 1024;
// Chart normals this close (cosine) and planes this close (metres) are one face group.
constexpr float SameNormal = 0.9999f;
constexpr float SamePlane = 1e-3f;
// Vertex normals further than this from their triangle's face (cosine) make a smooth mesh.
constexpr float FlatNormal = 0.999f;
// Texel spacing per metre between a face and the lamp nearest to its plane (see BakeLamps).
constexpr float TexelPerLampDistance = 0.2f;
// Lamp light below this everywhere counts as none (far under a colour level).
constexpr float NoLight = 1e-5f;
// Renderers not asked about for this many frames are forgotten.
constexpr std::uint64_t ForgetAfterFrames = 600;
// Bakes at most this many renderers per frame, so that a whole room appearing spreads over a few frames.
constexpr int MaxBakesPerFrame = 24;

std::uint64_t g_nextBakeId = 1;

// Wrapped diffuse, as the scene shader has it.
float Wrapped(float ndl) {
    return std::clamp(ndl * 0.7407f + 0.2593f, 0.0f, 1.0f);
}

const BakedLight& DarkBake() {
    static const BakedLight dark = [] {
        BakedLight b;
        b.dark = true;
        return b;
    }();
    return dark;
}

struct Chart {
    glm::vec3 normal{0.0f};
    float plane = 0.0f;
    glm::vec3 tangent{0.0f};
    glm::vec3 bitangent{0.0f};
    glm::vec2 min{1e30f};
    glm::vec2 max{-1e30f};
    std::vector<std::uint32_t> triangles;  // first index of each triangle in the mesh's index list
    int width = 0, height = 0;             // texels
    glm::vec2 step{1.0f};                  // metres between texel centres
    float texel = 0.1f;                    // the spacing aimed for
    int x = 0, y = 0;                      // place in the atlas
};

// Packs the charts in shelves, tallest first; returns the atlas size, or (0, 0) when it does not fit.
glm::ivec2 Pack(std::vector<Chart>& charts) {
    std::vector<Chart*> order;
    int widest = 0;
    long long area = 0;
    for (Chart& c : charts) {
        order.push_back(&c);
        widest = std::max(widest, c.width + 1);
        area += static_cast<long long>(c.width + 1) * (c.height + 1);
    }
    std::sort(order.begin(), order.end(),
              [](const Chart* a, const Chart* b) { return a->height > b->height; });
    const int side = std::max(widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)))));
    if (side > MaxAtlasSide) return {0, 0};
    int x = 0, y = 0, shelf = 0;
    for (Chart* c : order) {
        if (x + c->width > side) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        c->x = x;
        c->y = y;
        x += c->width + 1;
        shelf = std::max(shelf, c->height);
    }
    const int height = y + shelf;
    if (height > MaxAtlasSide) return {0, 0};
    return {side, height};
}

}  // namespace

LampSet LampSet::Gather(const RenderWorld& world) {
    LampSet out;
    for (const Light* l : world.lights()) {
        if (l->type() != LightType::Point || l->intensity() <= 0.0f || !l->isActiveAndEnabled()) continue;
        if (out.count >= Capacity) break;
        const auto i = static_cast<std::size_t>(out.count++);
        out.posRange[i] = glm::vec4(l->transform()->Position(), l->range());
        out.color[i] = l->color() * l->intensity();
    }
    return out;
}

bool LampSet::operator==(const LampSet& other) const {
    if (count != other.count) return false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
        if (posRange[i] != other.posRange[i] || color[i] != other.color[i]) return false;
    return true;
}

bool LampSet::Misses(const glm::vec4& sphere) const {
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        const float reach = posRange[i].w + sphere.w;
        const glm::vec3 d = glm::vec3(posRange[i]) - glm::vec3(sphere);
        if (glm::dot(d, d) < reach * reach) return false;
    }
    return true;
}

glm::vec3 LampLight(const LampSet& lamps, const glm::vec3& point, const glm::vec3& normal) {
    glm::vec3 light(0.0f);
    for (std::size_t i = 0; i < static_cast<std::size_t>(lamps.count); ++i) {
        const glm::vec3 d = glm::vec3(lamps.posRange[i]) - point;
        const float dd = std::max(glm::dot(d, d), 1e-8f);
        const float inv = 1.0f / std::sqrt(dd);
        const float fade = std::clamp(1.0f - dd * inv / lamps.posRange[i].w, 0.0f, 1.0f);
        light += lamps.color[i] * (fade * fade * Wrapped(glm::dot(normal, d) * inv));
    }
    return light;
}

glm::vec3 BakedLight::TexelAt(const glm::vec2& lightUv) const {
    if (texels.empty()) return glm::vec3(0.0f);
    const int x = std::clamp(static_cast<int>(lightUv.x * static_cast<float>(width)), 0, width - 1);
    const int y = std::clamp(static_cast<int>(lightUv.y * static_cast<float>(height)), 0, height - 1);
    return texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
}

glm::vec3 BakedLight::Sample(const glm::vec2& lightUv) const {
    if (texels.empty()) return glm::vec3(0.0f);
    const float fx = lightUv.x * static_cast<float>(width) - 0.5f;
    const float fy = lightUv.y * static_cast<float>(height) - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    };
    const glm::vec3 bottom = glm::mix(at(x0, y0), at(x0 + 1, y0), tx);
    const glm::vec3 top = glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    return glm::mix(bottom, top, ty);
}

bool BakedLight::MayShine(const glm::vec3& eye, const glm::vec3& toLight) const {
    if (faces.empty()) return true;
    for (const glm::vec4& f : faces) {
        const glm::vec3 n(f);
        if (glm::dot(n, toLight) > 0.0f && glm::dot(n, eye) > f.w) return true;
    }
    return false;
}

std::shared_ptr<const BakedLight> BakeLamps(const Mesh& mesh, const glm::mat4& model, const LampSet& lamps,
                                            float texelMetres) {
    const std::vector<MeshVertex>& vertices = mesh.vertices();
    const std::vector<std::uint32_t>& indices = mesh.indices();
    if (indices.empty() || texelMetres <= 0.0f) return nullptr;
    // Normals as the shader turns them: through the cofactor matrix, then normalised.
    const glm::vec3 c0(model[0]), c1(model[1]), c2(model[2]);
    const glm::mat3 cofactor(glm::cross(c1, c2), glm::cross(c2, c0), glm::cross(c0, c1));
    auto world = [&](std::uint32_t v) { return glm::vec3(model * glm::vec4(vertices[v].position, 1.0f)); };
    auto worldNormal = [&](std::uint32_t v) {
        const glm::vec3 n = cofactor * vertices[v].normal;
        const float length = glm::length(n);
        return length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    };

    // Flat face groups: triangles whose vertices share one normal, on one plane.
    std::vector<Chart> charts;
    float longestEdge = 0.0f;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3 n = worldNormal(indices[t]);
        for (std::size_t k = 0; k < 3; ++k)
            longestEdge =
                std::max(longestEdge, glm::length(world(indices[t + k]) - world(indices[t + (k + 1) % 3])));
        for (std::size_t k = 1; k < 3; ++k)
            if (glm::dot(worldNormal(indices[t + k]), n) < FlatNormal) return nullptr;
        const glm::vec3 p0 = world(indices[t]);
        const glm::vec3 face = glm::cross(world(indices[t + 1]) - p0, world(indices[t + 2]) - p0);
        const float faceLength = glm::length(face);
        if (faceLength > 0.0f && std::abs(glm::dot(face / faceLength, n)) < FlatNormal) return nullptr;
        const float plane = glm::dot(n, p0);
        auto same = [&](const Chart& c) {
            return glm::dot(c.normal, n) > SameNormal && std::abs(c.plane - plane) < SamePlane;
        };
        auto it = std::find_if(charts.begin(), charts.end(), same);
        if (it == charts.end()) {
            if (charts.size() >= MaxCharts) return nullptr;
            Chart c;
            c.normal = n;
            c.plane = plane;
            const glm::vec3 helper =
                std::abs(n.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
            c.tangent = glm::normalize(glm::cross(helper, n));
            c.bitangent = glm::cross(n, c.tangent);
            charts.push_back(c);
            it = charts.end() - 1;
        }
        it->triangles.push_back(static_cast<std::uint32_t>(t));
        for (std::size_t k = 0; k < 3; ++k) {
            const glm::vec3 p = world(indices[t + k]);
            const glm::vec2 uv(glm::dot(p, it->tangent), glm::dot(p, it->bitangent));
            it->min = glm::min(it->min, uv);
            it->max = glm::max(it->max, uv);
        }
    }

    for (Chart& c : charts) {
        // The longer side along the texture's width: long thin faces then stack in low shelves.
        const glm::vec2 extent = c.max - c.min;
        if (extent.y > extent.x) {
            // (u, v) -> (v, -u): the tangent becomes the bitangent, the bitangent the reversed tangent.
            const glm::vec3 tangent = c.tangent;
            c.tangent = c.bitangent;
            c.bitangent = -tangent;
            const glm::vec2 min = c.min, max = c.max;
            c.min = glm::vec2(min.y, -max.x);
            c.max = glm::vec2(max.y, -min.x);
        }
    }
    // A single face (a floor, the ground) is laid only over the part the lamps reach, one texel more all
    // round: the texels on its rim are then unlit, and the texture's clamped edge carries that outwards.
    if (charts.size() == 1) {
        Chart& c = charts[0];
        glm::vec2 reachMin(1e30f), reachMax(-1e30f);
        for (std::size_t i = 0; i < static_cast<std::size_t>(lamps.count); ++i) {
            const glm::vec3 at(lamps.posRange[i]);
            const float range = lamps.posRange[i].w;
            const float off = glm::dot(c.normal, at) - c.plane;
            if (std::abs(off) >= range) continue;
            const float radius = std::sqrt(range * range - off * off);
            const glm::vec2 centre(glm::dot(at, c.tangent), glm::dot(at, c.bitangent));
            reachMin = glm::min(reachMin, centre - radius);
            reachMax = glm::max(reachMax, centre + radius);
        }
        const glm::vec2 from = glm::max(c.min, reachMin - texelMetres);
        const glm::vec2 to = glm::min(c.max, reachMax + texelMetres);
        if (from.x >= to.x || from.y >= to.y) {
            auto dark = std::make_shared<BakedLight>();
            dark->dark = true;
            return dark;
        }
        c.min = from;
        c.max = to;
    }

    // Texels with their centres on the charts' edges: bilinear filtering then never reaches a neighbour.
    // The pools are steepest on a face a lamp hangs close to (their curvature grows as 1 / distance^2):
    // texels from half the given spacing there to two and a half times it on faces the lamps are far from.
    for (Chart& c : charts) {
        float nearest = 1e30f;
        for (std::size_t i = 0; i < static_cast<std::size_t>(lamps.count); ++i)
            nearest = std::min(nearest, std::abs(glm::dot(c.normal, glm::vec3(lamps.posRange[i])) - c.plane));
        c.texel = std::clamp(nearest * TexelPerLampDistance, texelMetres * 0.5f, texelMetres * 2.5f);
    }
    glm::ivec2 atlas(0);
    for (float coarser = 1.0f;; coarser *= 1.5f) {
        for (Chart& c : charts) {
            const float texel = c.texel * coarser;
            const glm::vec2 extent = c.max - c.min;
            c.width = std::clamp(static_cast<int>(std::ceil(extent.x / texel)) + 1, 2, MaxAtlasSide);
            c.height = std::clamp(static_cast<int>(std::ceil(extent.y / texel)) + 1, 2, MaxAtlasSide);
            c.step = glm::vec2(extent.x > 0.0f ? extent.x / static_cast<float>(c.width - 1) : 1.0f,
                               extent.y > 0.0f ? extent.y / static_cast<float>(c.height - 1) : 1.0f);
        }
        atlas = Pack(charts);
        if (atlas.x > 0) break;
        if (coarser > 1000.0f) return nullptr;
    }

    auto baked = std::make_shared<BakedLight>();
    baked->longestEdge = longestEdge;
    baked->width = atlas.x;
    baked->height = atlas.y;
    baked->texels.assign(static_cast<std::size_t>(atlas.x) * static_cast<std::size_t>(atlas.y),
                         glm::vec3(0.0f));
    float brightest = 0.0f;
    constexpr std::uint32_t NoVertex = 0xFFFFFFFFu;
    std::vector<std::uint32_t> remap(vertices.size(), NoVertex);  // mesh vertex -> the chart's copy
    for (const Chart& c : charts) {
        baked->faces.emplace_back(c.normal, c.plane);
        const glm::vec3 origin = c.normal * c.plane;
        for (int j = 0; j < c.height; ++j)
            for (int i = 0; i < c.width; ++i) {
                const glm::vec2 uv = c.min + glm::vec2(static_cast<float>(i), static_cast<float>(j)) * c.step;
                const glm::vec3 p = origin + c.tangent * uv.x + c.bitangent * uv.y;
                const glm::vec3 light = LampLight(lamps, p, c.normal);
                brightest = std::max({brightest, light.r, light.g, light.b});
                baked->texels[static_cast<std::size_t>(c.y + j) * static_cast<std::size_t>(atlas.x) +
                              static_cast<std::size_t>(c.x + i)] = light;
            }
        // The chart's own copy of each vertex, with its place in the texture.
        std::fill(remap.begin(), remap.end(), NoVertex);
        for (const std::uint32_t t : c.triangles)
            for (std::uint32_t k = 0; k < 3; ++k) {
                const std::uint32_t v = indices[t + k];
                if (remap[v] == NoVertex) {
                    const glm::vec3 p = world(v);
                    const glm::vec2 at =
                        (glm::vec2(glm::dot(p, c.tangent), glm::dot(p, c.bitangent)) - c.min) / c.step;
                    BakedVertex out;
                    out.position = vertices[v].position;
                    out.normal = vertices[v].normal;
                    out.uv = vertices[v].uv;
                    out.lightUv = (glm::vec2(static_cast<float>(c.x), static_cast<float>(c.y)) + at + 0.5f) /
                                  glm::vec2(atlas);
                    remap[v] = static_cast<std::uint32_t>(baked->vertices.size());
                    baked->vertices.push_back(out);
                }
                baked->indices.push_back(remap[v]);
            }
    }
    if (brightest < NoLight) {
        auto dark = std::make_shared<BakedLight>();
        dark->dark = true;
        return dark;
    }
    baked->id = g_nextBakeId++;
    return baked;
}

void LightBakeCache::BeginFrame(const RenderWorld& world) {
    BeginFrame(LampSet::Gather(world));
}

void LightBakeCache::BeginFrame(const LampSet& lamps) {
    ++frame_;
    if (!(lamps == lamps_)) {
        lamps_ = lamps;
        // Every bake was of the old lamps: each renderer is baked again once seen still.
        for (auto& [renderer, e] : entries_) {
            e.baked.reset();
            e.failed = false;
            e.still = StillFrames;
        }
    }
    bakesThisFrame_ = 0;
    if (frame_ % ForgetAfterFrames == 0) Sweep();
}

const BakedLight* LightBakeCache::For(const MeshRenderer& r, const glm::vec4& sphere) {
    const Material& m = *r.material();
    if (!m.lit() || m.transparent() || m.doubleSided() || r.color().a < 1.0f || sphere.w < MinRadius)
        return nullptr;
    // Out of every lamp's reach it has no lamp light, moving or not.
    if (lamps_.Misses(sphere)) return &DarkBake();
    const Mesh* mesh = r.mesh().get();
    if (!mesh) return nullptr;
    const glm::mat4& model = r.transform()->LocalToWorld();
    Entry& e = entries_[&r];
    if (e.mesh != mesh->id() || e.model != model) {
        e = Entry{};
        e.mesh = mesh->id();
        e.model = model;
    }
    if (e.lastFrame != frame_) {
        e.lastFrame = frame_;
        if (e.still < StillFrames) ++e.still;
    }
    if (e.baked) return e.baked.get();
    if (e.failed || e.still < StillFrames || bakesThisFrame_ >= MaxBakesPerFrame) return nullptr;
    ++bakesThisFrame_;
    ++bakesMade_;
    e.baked = BakeLamps(*mesh, model, lamps_);
    e.failed = !e.baked;
    return e.baked.get();
}

void LightBakeCache::Sweep() {
    std::erase_if(entries_, [&](const auto& kv) { return frame_ - kv.second.lastFrame > ForgetAfterFrames; });
}

}  // namespace mm::render
