// NavSystem: building the walkable surface from the sources into a tile cache.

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

// Upper limit of stacked walkable levels in one tile, such as the floors of a building. It also
// sizes the tile tables in Build().
constexpr int MaxLayersPerTile = 4;
constexpr int MaxTileBits = 14;
// Tile and polygon indices share these bits. In a 32-bit Detour reference this leaves 10 for the
// salt that exposes stale references, the fewest that dtNavMesh accepts.
constexpr int PolyRefBits = 22;
constexpr int MaxVertsPerPoly = 6;
constexpr int QueryNodes = 2048;
// Heightfield floors sit this fraction of a cell above a multiple of the cell height, so that surfaces at
// such multiples (y = 0) rasterise to their own height instead of one cell higher.
constexpr float FloorAlignFraction = 0.01f;

// Where a vertical line through (x, z) crosses a box: the bottom and top heights and how steep the top is
// (the up component of the top face's normal).
bool VerticalExtent(const Obb& b, float x, float z, float* bottom, float* top, float* topNormalY) {
    // Position of the line at world height 0, relative to the box centre. The line points straight
    // up, so the parameters t0 and t1 below are world heights.
    const glm::vec3 rel(x - b.center.x, -b.center.y, z - b.center.z);
    float lo = -std::numeric_limits<float>::infinity();
    float hi = std::numeric_limits<float>::infinity();
    float slope = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 axis = b.axes[i];
        const float o = glm::dot(rel, axis);
        const float d = axis.y;
        // The line runs parallel to this pair of faces, so it is between them along its whole
        // length or misses the box.
        if (std::fabs(d) < 1e-6f) {
            if (std::fabs(o) > b.half[i]) return false;
            continue;
        }
        // Heights where the line meets the two faces of this axis. For an upright box centred at y
        // = 2 with half height 0.5, o is -2 and d is 1, giving 1.5 and 2.5.
        float t0 = (-b.half[i] - o) / d;
        float t1 = (b.half[i] - o) / d;
        // An axis that points downward yields the heights in reverse order.
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        // The lowest of the upper crossings is where the line leaves the box, so that face is the
        // top here. A face tilted by 45 degrees gives a slope value of about 0.707.
        if (t1 < hi) {
            hi = t1;
            slope = std::fabs(d);
        }
        if (lo > hi) return false;
    }
    *bottom = lo;
    *top = hi;
    *topNormalY = slope;
    return true;
}

}  // namespace

// --- surface ---

std::vector<std::int64_t> NavSystem::Impl::Inputs() const {
    // What a bake depends on: each source (and whether it is walkable) and each solid obstacle.
    std::vector<std::int64_t> ids;
    // Multiplying by 4 leaves room for a kind in the low bits: instance 7 gives 29 as a walkable
    // source, 28 as a blocking one and 30 as a solid obstacle. Widening to 64 bits first avoids
    // overflow.
    for (const NavSurfaceSource* s : sources)
        ids.push_back(std::int64_t{s->GetInstanceID()} * 4 + (s->walkable() ? 1 : 0));
    for (const auto& o : obstacles)
        if (!o.obstacle->carving()) ids.push_back(std::int64_t{o.obstacle->GetInstanceID()} * 4 + 2);
    // Sorted so that the order of registration does not count as a change.
    std::sort(ids.begin(), ids.end());
    return ids;
}

void NavSystem::Impl::EnsureSurface() {
    if (!inputsDirty && !rebakeNeeded) return;
    inputsDirty = false;
    // The list holds ids and kinds but no poses, so moving a source does not cause a bake by
    // itself. A forced rebake skips the comparison.
    if (!rebakeNeeded && Inputs() == bakedInputs) return;
    system.Bake();
}

void NavSystem::Impl::Clear() {
    // Crowd indices and obstacle references belong to the objects destroyed below, so they are
    // invalidated first. The components stay registered and can be placed again after the next
    // bake.
    for (NavMeshAgent* a : agents)
        a->crowdIndex_ = -1;
    for (auto& o : obstacles) {
        o.refs.clear();
        o.obstacle->carved_ = false;
    }
    carvedCount = 0;
    pendingRequests = 0;
    // The crowd and the query hold pointers to the mesh, so they go before it.
    crowd.reset();
    query.reset();
    tileCache.reset();
    navMesh.reset();
}

// Voxelises the boxes that touch one tile, filters and shrinks the walkable area, stores the
// result as compressed layers and builds the mesh tiles from them. Keeping the layers lets carving
// rebuild a tile without returning to the boxes. False means a step failed and the whole bake has
// to be given up.
bool NavSystem::Impl::BuildTile(int tx, int ty, const rcConfig& base, const std::vector<BakeBox>& boxes) {
    rcConfig cfg = base;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The grid reaches past the tile by the border, so erosion near an edge sees what lies beyond
    // it. With the default settings a tile is 4.8 m and the border 0.6 m, so tile 1 covers 4.2 m
    // to 10.2 m from the origin.
    cfg.bmin[0] = base.bmin[0] + static_cast<float>(tx) * tileWorld - border;
    cfg.bmin[2] = base.bmin[2] + static_cast<float>(ty) * tileWorld - border;
    cfg.bmax[0] = base.bmin[0] + static_cast<float>(tx + 1) * tileWorld + border;
    cfg.bmax[2] = base.bmin[2] + static_cast<float>(ty + 1) * tileWorld + border;

    std::unique_ptr<rcHeightfield, FreeWith<rcFreeHeightField>> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    // The slope limit as the up component of a normal, to compare with VerticalExtent(): a flatter
    // face has a larger value.
    const float walkableNormalY = std::cos(glm::radians(cfg.walkableSlopeAngle));
    const float ich = 1.0f / cfg.ch;
    bool any = false;
    for (const BakeBox& b : boxes) {
        if (b.hi.x < cfg.bmin[0] || b.lo.x > cfg.bmax[0] || b.hi.z < cfg.bmin[2] || b.lo.z > cfg.bmax[2])
            continue;
        // The cell range is cut to the grid, since a box can reach far beyond this tile.
        const int x0 = std::max(0, static_cast<int>(std::floor((b.lo.x - cfg.bmin[0]) / cfg.cs)));
        const int x1 = std::min(cfg.width - 1, static_cast<int>(std::floor((b.hi.x - cfg.bmin[0]) / cfg.cs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((b.lo.z - cfg.bmin[2]) / cfg.cs)));
        const int z1 =
            std::min(cfg.height - 1, static_cast<int>(std::floor((b.hi.z - cfg.bmin[2]) / cfg.cs)));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                // Each column is sampled at its centre, so a box narrower than a cell counts only
                // where it covers such a centre.
                const float wx = cfg.bmin[0] + (static_cast<float>(x) + 0.5f) * cfg.cs;
                const float wz = cfg.bmin[2] + (static_cast<float>(z) + 0.5f) * cfg.cs;
                float bottom = 0.0f;
                float top = 0.0f;
                float normalY = 0.0f;
                if (!VerticalExtent(b.box, wx, wz, &bottom, &top, &normalY)) continue;
                // The bottom is rounded down and the top up, and a span is at least one cell
                // thick, so a very thin floor does not vanish.
                const int lo = std::clamp(static_cast<int>(std::floor((bottom - cfg.bmin[1]) * ich)), 0,
                                          RC_SPAN_MAX_HEIGHT);
                const int hi = std::clamp(static_cast<int>(std::ceil((top - cfg.bmin[1]) * ich)), lo + 1,
                                          RC_SPAN_MAX_HEIGHT);
                // A floor that is too steep stays in the grid as an obstacle instead of being left
                // out.
                const unsigned char area =
                    b.walkable && normalY >= walkableNormalY ? RC_WALKABLE_AREA : RC_NULL_AREA;
                // Where spans merge and their tops differ by no more than the climb height, the
                // walkable mark survives. A low step on a floor therefore stays walkable, while a
                // taller solid blocks.
                if (!rcAddSpan(&ctx, *solid, x, z, static_cast<unsigned short>(lo),
                               static_cast<unsigned short>(hi), area, cfg.walkableClimb))
                    return false;
                any = true;
            }
        }
    }
    // A tile without geometry is a success and simply gets no layers.
    if (!any) return true;
    // This filter can make spans walkable, so it runs before the two that only take walkability
    // away.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, FreeWith<rcFreeCompactHeightfield>> chf(
        rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return false;
    solid.reset();
    // Pulls the walkable area back from walls and edges by the agent radius, so an agent's centre
    // can be treated as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    std::unique_ptr<rcHeightfieldLayerSet, FreeWith<rcFreeHeightfieldLayerSet>> layers(
        rcAllocHeightfieldLayerSet());
    if (!layers || !rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *layers))
        return false;

    // Levels beyond the limit are dropped, which keeps the tile count within what the cache and
    // mesh were set up for.
    for (int i = 0; i < std::min(layers->nlayers, MaxLayersPerTile); ++i) {
        const rcHeightfieldLayer& layer = layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // In the tile headers y means the second grid direction, which is world z; heights are in
        // hmin and hmax.
        header.ty = ty;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int dataSize = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons,
                                                 &data, &dataSize)))
            return false;
        // On success the cache owns the data and frees it later; on failure it is still ours,
        // hence the dtFree below.
        if (dtStatusFailed(tileCache->addTile(data, dataSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(data);
            return false;
        }
    }
    return !dtStatusFailed(tileCache->buildNavMeshTilesAt(tx, ty, navMesh.get()));
}

// Collects the boxes, derives the grid, then sets up cache, mesh, tiles, query and crowd in that
// order, as each builds on the ones before. A failure can leave some of them allocated, and Bake()
// clears them.
bool NavSystem::Impl::Build(const NavBakeSettings& s) {
    // Walkable boxes first: where spans merge, a later solid that rises above a floor keeps the column
    // blocked.
    std::vector<BakeBox> boxes;
    bool anyWalkable = false;
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    float yLo = std::numeric_limits<float>::max();
    float yHi = std::numeric_limits<float>::lowest();
    auto add = [&](const Obb& box, bool walkable) {
        const glm::vec3 h = box.AabbHalf();
        boxes.push_back({box, box.center - h, box.center + h, walkable});
        // Heights cover all boxes, but the ground extent below takes just the walkable ones. A
        // distant wall thus adds no tiles, while a tall one still fits vertically.
        yLo = std::min(yLo, box.center.y - h.y);
        yHi = std::max(yHi, box.center.y + h.y);
        if (!walkable) return;
        anyWalkable = true;
        lo = glm::min(lo, box.center - h);
        hi = glm::max(hi, box.center + h);
    };
    for (const NavSurfaceSource* src : sources)
        if (src->walkable()) add(src->WorldBox(), true);
    for (const NavSurfaceSource* src : sources)
        if (!src->walkable()) add(src->WorldBox(), false);
    for (const auto& o : obstacles)
        if (!o.obstacle->carving()) add(o.obstacle->WorldBox(), false);
    if (!anyWalkable) {
        Log::Info("navigation: nothing walkable to bake");
        return false;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so rounding does not grant an agent more
    // than its settings. With 0.1 m cells, a climb of 0.35 m becomes 3 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxSimplificationError = s.maxSimplificationError;
    cfg.maxVertsPerPoly = MaxVertsPerPoly;
    // The upper limit keeps layer widths and heights within the single bytes used for them in the
    // tile header.
    cfg.tileSize = std::clamp(s.tileSize, 16, 200);
    // The border must cover the erosion radius; the extra cells keep edge effects outside the
    // tile.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    const float margin = 2.0f * cfg.cs;
    cfg.bmin[0] = lo.x - margin;
    cfg.bmin[2] = lo.z - margin;
    cfg.bmax[0] = hi.x + margin;
    cfg.bmax[2] = hi.z + margin;
    // With a lowest point of -0.5 and 0.1 m cells, the base is -0.6 + 0.001 = -0.599. A floor top
    // at 0 is then 5.99 cells up and rounds to 6; without the offset, a tiny float error could
    // make it 7.
    cfg.bmin[1] = (std::floor(yLo / cfg.ch) - 1.0f) * cfg.ch + FloorAlignFraction * cfg.ch;
    cfg.bmax[1] = yHi + s.agentHeight + cfg.ch;

    tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    // Partly filled tiles count in full: a 10 m floor with margins is 10.4 m wide, and at 4.8 m
    // per tile needs 3.
    const int tw = std::max(1, static_cast<int>(std::ceil((cfg.bmax[0] - cfg.bmin[0]) / tileWorld)));
    const int th = std::max(1, static_cast<int>(std::ceil((cfg.bmax[2] - cfg.bmin[2]) / tileWorld)));
    // Three by three tiles with 4 layers make 36, rounded up to 64, so 6 bits go to tiles and 16
    // to polygons. Larger surfaces leave fewer polygons per tile.
    const int tileBits =
        std::min(static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tw * th * MaxLayersPerTile)))),
                 MaxTileBits);
    const int polyBits = PolyRefBits - tileBits;

    dtTileCacheParams tcp{};
    dtVcopy(tcp.orig, cfg.bmin);
    tcp.cs = cfg.cs;
    tcp.ch = cfg.ch;
    tcp.width = cfg.tileSize;
    tcp.height = cfg.tileSize;
    tcp.walkableHeight = s.agentHeight;
    tcp.walkableRadius = s.agentRadius;
    tcp.walkableClimb = s.agentMaxClimb;
    tcp.maxSimplificationError = s.maxSimplificationError;
    tcp.maxTiles = tw * th * MaxLayersPerTile;
    tcp.maxObstacles = std::max(1, s.maxObstacles);
    tileCache.reset(dtAllocTileCache());
    if (!tileCache || dtStatusFailed(tileCache->init(&tcp, &tileAlloc, &compressor, &meshProcess))) {
        Log::Error("navigation: the tile cache could not be set up");
        return false;
    }

    dtNavMeshParams nmp{};
    // Mesh and cache share origin and tile size, so the same tx and ty mean the same place in
    // both.
    dtVcopy(nmp.orig, cfg.bmin);
    nmp.tileWidth = tileWorld;
    nmp.tileHeight = tileWorld;
    nmp.maxTiles = 1 << tileBits;
    nmp.maxPolys = 1 << polyBits;
    navMesh.reset(dtAllocNavMesh());
    if (!navMesh || dtStatusFailed(navMesh->init(&nmp))) {
        Log::Error("navigation: the walkable surface could not be set up");
        return false;
    }
    for (int ty = 0; ty < th; ++ty) {
        for (int tx = 0; tx < tw; ++tx) {
            if (!BuildTile(tx, ty, cfg, boxes)) {
                Log::Error("navigation: building tile " + std::to_string(tx) + "," + std::to_string(ty) +
                           " failed");
                return false;
            }
        }
    }

    query.reset(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(navMesh.get(), QueryNodes))) {
        Log::Error("navigation: the surface query could not be set up");
        return false;
    }
    crowd.reset(dtAllocCrowd());
    if (!crowd ||
        !crowd->init(std::max(1, s.maxAgents), std::max(s.maxAgentRadius, s.agentRadius), navMesh.get())) {
        Log::Error("navigation: the crowd could not be set up");
        return false;
    }
    // The cheapest of the avoidance qualities: agents that avoid each other stay inexpensive.
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    // Changes slot 0 alone; the crowd's other avoidance slots keep their defaults.
    crowd->setObstacleAvoidanceParams(0, &avoid);
    return true;
}

// --- surface ---

void NavSystem::SetSettings(const NavBakeSettings& settings) {
    settings_ = settings;
    // A forced rebake is needed because settings are not part of Inputs(), so the comparison would
    // see no difference.
    impl_->rebakeNeeded = true;
}

bool NavSystem::Bake() {
    Impl& w = *impl_;
    w.Clear();
    // Flags and inputs are settled before the build. A failed bake is therefore not repeated at
    // each update but waits for the next change.
    w.inputsDirty = false;
    w.rebakeNeeded = false;
    w.bakedInputs = w.Inputs();
    w.baked = settings_;
    if (!w.Build(settings_)) {
        // Removes whatever a failed build left behind, so hasSurface() is false afterwards.
        w.Clear();
        return false;
    }
    // Carving obstacles cut at once into a fresh surface; agents take their places on it.
    for (auto& o : w.obstacles) {
        // Starting with the full waiting time lets stationary-only obstacles count as still,
        // although the update below passes no time.
        o.stillTime = o.obstacle->carvingTimeToStationary();
        o.poseValid = false;
        o.stillPose = w.PoseOf(o);
    }
    w.UpdateObstacles(0.0f);
    // Agents come after the cuts, so they are placed on the surface with the obstacles already
    // handled.
    for (NavMeshAgent* a : w.agents)
        w.PlaceAgent(a);
    return true;
}

bool NavSystem::hasSurface() const {
    return impl_->navMesh != nullptr;
}

}  // namespace mm
