/*
 * Turns the debug lines of physics and the debug triangles of navigation into meshes, one per
 * colour and kind. LateUpdate counts frames and calls Rebuild, which collects geometry by
 * quantised colour, blanks the layers that got none, and hands each remaining batch to the object
 * Layer finds or creates. The layers_ map outlives a rebuild, so objects and materials are reused
 * and only meshes are replaced.
 */
#include "host/render/DebugOverlay.h"

#include <cmath>
#include <string>
#include <vector>

#include "host/nav/NavSystem.h"
#include "host/physics/PhysicsSystem.h"
#include "host/render/Material.h"
#include "host/render/Mesh.h"
#include "host/render/MeshRenderer.h"

namespace mm::render {
namespace {

struct MeshParts {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Whole steps of 0 to 255 make colours comparable as map keys; 0.5 gives 128, and colours that
// round alike share a mesh.
int Quantise(float c) {
    return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

glm::vec4 ColourOf(const std::tuple<int, int, int, int>& key) {
    return glm::vec4(std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key)) / 255.0f;
}

// Corners go round the quad in order, since the two triangles share the diagonal a-c. The first
// edges must not be parallel or of zero length, or the normal cannot be normalised.
void AddQuad(MeshParts& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const glm::vec3 n = glm::normalize(glm::cross(b - a, d - a));
    for (const glm::vec3& p : {a, b, c, d})
        m.vertices.push_back(MeshVertex{p, n, {}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A segment as two crossed thin quads, visible from every side.
void AddLine(MeshParts& m, const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 dir = to - from;
    // Segments shorter than about 0.00001 have no usable direction to normalise.
    if (glm::dot(dir, dir) < 1e-10f) return;
    const glm::vec3 axis = glm::normalize(dir);
    // A nearly vertical line would give a cross product close to zero with the Y axis, so X takes
    // over there.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 side = glm::normalize(glm::cross(axis, helper)) * (DebugOverlay::LineWidth * 0.5f);
    const glm::vec3 up = glm::normalize(glm::cross(side, axis)) * (DebugOverlay::LineWidth * 0.5f);
    AddQuad(m, from - side, to - side, to + side, from + side);
    AddQuad(m, from - up, to - up, to + up, from + up);
}

void AddTriangle(MeshParts& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    glm::vec3 n = glm::cross(b - a, c - a);
    // A triangle without area gets an upward normal instead of a division by zero.
    n = glm::dot(n, n) > 1e-12f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    const glm::vec3 lift(0.0f, DebugOverlay::SurfaceLift, 0.0f);
    for (const glm::vec3& p : {a, b, c})
        m.vertices.push_back(MeshVertex{p + lift, n, {}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

}  // namespace

DebugOverlay* DebugOverlay::Enable() {
    PhysicsSystem::Get().SetDebugDraw(true);
    NavSystem::Get().SetDebugDraw(true);
    GameObject* g = GameObject::Create("DebugOverlay");
    GameObject::DontDestroyOnLoad(g);
    return g->AddComponent<DebugOverlay>();
}

// The counter starts at 0, so the first call rebuilds at once and then every fifteenth call does.
void DebugOverlay::LateUpdate() {
    if (--framesUntilRebuild_ > 0) return;
    framesUntilRebuild_ = RebuildEveryFrames;
    Rebuild();
}

GameObject* DebugOverlay::Layer(const ColourKey& key, bool surface) {
    // Indexing adds an empty slot for a new key; any slot that yields no object is filled below.
    Handle<GameObject>& slot = layers_[{key, surface}];
    if (GameObject* g = slot.Get()) return g;
    const glm::vec4 colour = ColourOf(key);
    auto material = std::make_shared<Material>(surface ? "DebugSurface" : "DebugLines", colour);
    material->SetLit(false);
    material->SetDoubleSided(true);
    // Lines have alpha 255 and stay opaque; surfaces are capped at 0.45, stored as 115, and so
    // always blend.
    if (colour.a < 1.0f) material->SetBlendMode(BlendMode::Transparent);
    GameObject* g = GameObject::Create(surface ? "DebugOverlay.Surface" : "DebugOverlay.Lines", gameObject());
    // The renderer starts without a mesh; Rebuild sets it right after Layer returns.
    g->AddComponent<MeshRenderer>(std::shared_ptr<const Mesh>(), material);
    slot.Reset(g);
    return g;
}

void DebugOverlay::Rebuild() {
    // Uses the same key as layers_, so the two maps can be matched. A source that is switched off
    // adds nothing, and its old layers are then blanked.
    std::map<std::pair<ColourKey, bool>, MeshParts> parts;
    PhysicsSystem& physics = PhysicsSystem::Get();
    if (physics.debugDraw()) {
        for (const DebugLine& l : physics.DebugLines()) {
            const ColourKey key{Quantise(l.colour.r), Quantise(l.colour.g), Quantise(l.colour.b), 255};
            AddLine(parts[{key, false}], l.from, l.to);
        }
    }
    NavSystem& nav = NavSystem::Get();
    if (nav.debugDraw()) {
        for (const DebugTriangle& t : nav.DebugTriangles()) {
            // The surface is see-through so that the floor beneath stays readable.
            const ColourKey key{Quantise(t.colour.r), Quantise(t.colour.g), Quantise(t.colour.b),
                                Quantise(std::min(t.colour.a, 0.45f))};
            AddTriangle(parts[{key, true}], t.a, t.b, t.c);
        }
    }
    drawnTriangles_ = 0;
    // Layers whose colour is gone this time keep an empty mesh.
    for (auto& [id, slot] : layers_) {
        if (GameObject* g = slot.Get(); g && !parts.count(id))
            g->GetComponent<MeshRenderer>()->SetMesh(nullptr);
    }
    for (auto& [id, m] : parts) {
        GameObject* g = Layer(id.first, id.second);
        // Counted before the lists are moved into the mesh on the next statement.
        drawnTriangles_ += static_cast<int>(m.indices.size() / 3);
        g->GetComponent<MeshRenderer>()->SetMesh(std::make_shared<const Mesh>(
            id.second ? "DebugSurface" : "DebugLines", std::move(m.vertices), std::move(m.indices)));
    }
}

}  // namespace mm::render
