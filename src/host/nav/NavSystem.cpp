// NavSystem: the system, its sources, queries and debug view; the parts are in NavSystem*.cpp.

#include "host/nav/NavSystem.h"

#include "host/Engine.h"
#include "host/nav/NavSystemImpl.h"

#include <DetourCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "host/GameObject.h"
#include "host/Log.h"
#include "host/nav/NavMeshObstacle.h"
#include "host/nav/NavSurfaceSource.h"

namespace mm {
using namespace navimpl;
namespace {

const glm::vec4 SurfaceColour{0.1f, 0.65f, 0.95f, 0.45f};

}  // namespace

// ---------------------------------------------------------------------------------------------------------

NavSystem::NavSystem() : impl_(std::make_unique<Impl>(*this)) {}

// Components can outlive the system, so their back pointers and surface state are reset here;
// otherwise their next setter would call into a destroyed object.
NavSystem::~NavSystem() {
    for (NavMeshAgent* a : impl_->agents) {
        a->crowdIndex_ = -1;
        a->nav_ = nullptr;
    }
    for (auto& o : impl_->obstacles) {
        o.obstacle->nav_ = nullptr;
        o.obstacle->carved_ = false;
    }
}

NavSystem& NavSystem::Get() {
    return Engine::Get().GetSystem<NavSystem>(Order);
}

NavSystem* NavSystem::Find() {
    // The engine is checked first because Engine::Get() is of use here only while an engine
    // exists.
    return Engine::Exists() ? Engine::Get().FindSystem<NavSystem>() : nullptr;
}

// --- queries ---

bool NavSystem::SamplePosition(const glm::vec3& point, float maxDistance, NavMeshHit* hit) {
    Impl& w = *impl_;
    // Queries bring the surface up to date themselves, so a source added in this frame is already
    // taken into account.
    w.EnsureSurface();
    if (hit) *hit = NavMeshHit{};
    // The negated comparison also turns away NaN, which a plain test for a negative distance would
    // let through.
    if (!w.query || !(maxDistance >= 0.0f)) return false;
    const float center[3] = {point.x, point.y, point.z};
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3] = {point.x, point.y, point.z};
    if (dtStatusFailed(w.query->findNearestPoly(center, ext, &w.filter, &ref, nearest)) || !ref) return false;
    const glm::vec3 p = ToGlm(nearest);
    const float d = glm::length(p - point);
    // Detour searches a box, whose corners lie farther away than maxDistance. With a limit of 1, a
    // point offset by 0.9 in both x and z is inside the box but about 1.27 away, so it is rejected
    // here.
    if (d > maxDistance) return false;
    if (hit) {
        hit->hit = true;
        hit->position = p;
        hit->distance = d;
    }
    return true;
}

bool NavSystem::CalculatePath(const glm::vec3& from, const glm::vec3& to, float searchDistance,
                              std::vector<glm::vec3>& corners) {
    // These limits size the stack buffers below. Detour treats a full buffer as a success, so a
    // very long route comes back as its first part.
    constexpr int MaxPolys = 256;
    constexpr int MaxCorners = 64;
    Impl& w = *impl_;
    w.EnsureSurface();
    // Cleared before the first return, so a failed call does not leave corners of an earlier path
    // in the caller's vector.
    corners.clear();
    if (!w.query || !(searchDistance >= 0.0f)) return false;
    const float ext[3] = {searchDistance, searchDistance, searchDistance};
    const float start[3] = {from.x, from.y, from.z};
    const float end[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float startPoint[3], endPoint[3];
    if (dtStatusFailed(w.query->findNearestPoly(start, ext, &w.filter, &startRef, startPoint)) || !startRef)
        return false;
    if (dtStatusFailed(w.query->findNearestPoly(end, ext, &w.filter, &endRef, endPoint)) || !endRef)
        return false;
    dtPolyRef polys[MaxPolys];
    int polyCount = 0;
    if (dtStatusFailed(w.query->findPath(startRef, endRef, startPoint, endPoint, &w.filter, polys, &polyCount,
                                         MaxPolys)) ||
        polyCount == 0)
        return false;
    // A partial path ends on the last polygon reached: aim at its point nearest the target.
    float target[3] = {endPoint[0], endPoint[1], endPoint[2]};
    // Without this, the straight path would aim at a point outside the polygon corridor found by
    // findPath.
    if (polys[polyCount - 1] != endRef)
        w.query->closestPointOnPoly(polys[polyCount - 1], endPoint, target, nullptr);
    float verts[MaxCorners * 3];
    unsigned char flags[MaxCorners];
    dtPolyRef refs[MaxCorners];
    int count = 0;
    if (dtStatusFailed(w.query->findStraightPath(startPoint, target, polys, polyCount, verts, flags, refs,
                                                 &count, MaxCorners)))
        return false;
    for (int i = 0; i < count; ++i)
        corners.push_back(ToGlm(&verts[i * 3]));
    // The corners include the start point on the surface as well as the end.
    return !corners.empty();
}

// --- debug ---

std::vector<DebugTriangle> NavSystem::DebugTriangles() const {
    std::vector<DebugTriangle> out;
    const dtNavMesh* mesh = impl_->navMesh.get();
    // Unlike the queries, this does not trigger a bake; before the first one the result is empty.
    if (!mesh) return out;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        // The mesh has a fixed number of tile slots, and unused ones have no header.
        if (!tile || !tile->header) continue;
        for (int j = 0; j < tile->header->polyCount; ++j) {
            const dtPoly& poly = tile->polys[j];
            // Off-mesh connections are links between two points and have no area to draw.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& pd = tile->detailMeshes[j];
            for (int k = 0; k < pd.triCount; ++k) {
                // A detail triangle takes four bytes: three vertex indices and one byte of edge
                // flags, hence the step of 4.
                const unsigned char* t = &tile->detailTris[(pd.triBase + static_cast<unsigned>(k)) * 4];
                glm::vec3 v[3];
                for (int m = 0; m < 3; ++m) {
                    // Low indices name the polygon's own corners and higher ones its extra detail
                    // vertices. For a polygon with 4 corners and vertBase 10, index 5 reads detail
                    // vertex 10 + 5 - 4 = 11.
                    const float* src = t[m] < poly.vertCount
                                           ? &tile->verts[poly.verts[t[m]] * 3]
                                           : &tile->detailVerts[(pd.vertBase + t[m] - poly.vertCount) * 3];
                    v[m] = ToGlm(src);
                }
                out.push_back({v[0], v[1], v[2], SurfaceColour});
            }
        }
    }
    return out;
}

// --- frame ---

void NavSystem::Update() {
    Impl& w = *impl_;
    // The surface comes first because a bake replaces the tile cache and crowd that the next two
    // steps work on. Obstacles go before agents, so the agents' step follows this frame's obstacle
    // changes.
    w.EnsureSurface();
    const float dt = Engine::Get().deltaTime();
    w.UpdateObstacles(dt);
    w.UpdateAgents(dt);
}

// --- used by the components ---

void NavSystem::Add(NavSurfaceSource* source) {
    Impl& w = *impl_;
    // Adding a source twice is harmless; a second entry would put its box into the bake twice.
    if (std::find(w.sources.begin(), w.sources.end(), source) != w.sources.end()) return;
    w.sources.push_back(source);
    // This flag asks for a comparison of the inputs, not for a certain bake: a source removed and
    // added again before the next update costs nothing.
    w.inputsDirty = true;
}

void NavSystem::Remove(NavSurfaceSource* source) {
    Impl& w = *impl_;
    std::erase(w.sources, source);
    w.inputsDirty = true;
}

void NavSystem::SourceChanged(NavSurfaceSource* /*source*/) {
    // A changed box or walkable flag needs a new bake even when the set of sources is the same.
    impl_->rebakeNeeded = true;
}

}  // namespace mm
