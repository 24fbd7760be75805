#include "host/nav/NavSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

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
namespace {

constexpr unsigned short WalkableFlag = 1;
constexpr int MaxLayersPerTile = 4;
constexpr int MaxTileBits = 14;
constexpr int PolyRefBits = 22;
constexpr int MaxVertsPerPoly = 6;
constexpr int QueryNodes = 2048;
// Agents count as arrived this close to the end of their path even with a stopping distance of 0.
constexpr float ArriveEpsilon = 0.05f;
// Half size of the box searched for a walkable point near a destination or a warp target.
constexpr float DestinationSearch = 4.0f;
// Tile rebuilds allowed in one flush of carving changes (each rebuilds one tile).
constexpr int MaxTileUpdatesPerFlush = 4096;
// The tile cache queues at most 64 obstacle requests; flush before that.
constexpr int RequestsBeforeFlush = 48;
constexpr float YawThresholdDegrees = 1.0f;
// Below this speed an agent keeps its facing.
constexpr float TurnSpeedThreshold = 0.05f;
constexpr float AvoidanceQueryRadii = 12.0f;
constexpr float PathOptimizationRadii = 30.0f;
constexpr float SeparationWeight = 2.0f;
constexpr float MinBrakingRadius = 0.05f;
// Heightfield floors sit this fraction of a cell above a multiple of the cell height, so that surfaces at
// such multiples (y = 0) rasterise to their own height instead of one cell higher.
constexpr float FloorAlignFraction = 0.01f;
const glm::vec4 SurfaceColour{0.1f, 0.65f, 0.95f, 0.45f};

// Tile data is kept as is: the surface is rebuilt in memory and small.
class PlainCompressor final : public dtTileCacheCompressor {
public:
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Walkable polygons get the flag the query filters include.
class WalkableFlags final : public dtTileCacheMeshProcess {
public:
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i)
            polyFlags[i] = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? WalkableFlag : 0;
    }
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct TileCacheDeleter {
    void operator()(dtTileCache* p) const { dtFreeTileCache(p); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

// The boxes that go into the bake. They are voxelised as solid columns (a triangle surface would leave the
// inside of a tall box open, and walkable).
struct BakeBox {
    Obb box;
    glm::vec3 lo;
    glm::vec3 hi;
    bool walkable;
};

// Where a vertical line through (x, z) crosses a box: the bottom and top heights and how steep the top is
// (the up component of the top face's normal).
bool VerticalExtent(const Obb& b, float x, float z, float* bottom, float* top, float* topNormalY) {
    const glm::vec3 rel(x - b.center.x, -b.center.y, z - b.center.z);
    float lo = -std::numeric_limits<float>::infinity();
    float hi = std::numeric_limits<float>::infinity();
    float slope = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 axis = b.axes[i];
        const float o = glm::dot(rel, axis);
        const float d = axis.y;
        if (std::fabs(d) < 1e-6f) {
            if (std::fabs(o) > b.half[i]) return false;
            continue;
        }
        float t0 = (-b.half[i] - o) / d;
        float t1 = (b.half[i] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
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

glm::vec3 ToGlm(const float* v) {
    return {v[0], v[1], v[2]};
}

float YawDegrees(const glm::vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

float DeltaAngle(float from, float to) {
    return std::remainder(to - from, 360.0f);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

struct NavSystem::Impl {
    struct ObstaclePose {
        glm::vec3 center{0.0f};
        glm::vec3 half{0.0f};
        float yaw = 0.0f;
    };
    struct ObstacleState {
        NavMeshObstacle* obstacle = nullptr;
        std::vector<dtObstacleRef> refs;  // the pieces cut out of the surface; empty while not carved
        ObstaclePose pose;
        ObstaclePose carvedPose;
        ObstaclePose stillPose;
        float stillTime = 0.0f;
        unsigned version = 0;
        bool poseValid = false;
    };

    explicit Impl(NavSystem& owner) : system(owner) {}

    // --- surface ---
    std::vector<std::int64_t> Inputs() const;
    void EnsureSurface();
    void Clear();
    bool Build(const NavBakeSettings& s);
    bool BuildTile(int tx, int ty, const rcConfig& base, const std::vector<BakeBox>& boxes);

    // --- obstacles ---
    ObstacleState* StateOf(const NavMeshObstacle* o) {
        for (auto& s : obstacles)
            if (s.obstacle == o) return &s;
        return nullptr;
    }
    ObstaclePose PoseOf(ObstacleState& s) const;
    bool Moved(const ObstaclePose& a, const ObstaclePose& b, float threshold) const;
    void Carve(ObstacleState& s, const ObstaclePose& p);
    void Uncarve(ObstacleState& s);
    void UpdateObstacles(float dt);
    void Flush();

    // --- agents ---
    dtCrowdAgentParams ParamsOf(const NavMeshAgent* a) const;
    bool PlaceAgent(NavMeshAgent* a);
    void DropAgent(NavMeshAgent* a);
    bool Request(NavMeshAgent* a);
    void UpdateAgents(float dt);
    void WriteTransform(NavMeshAgent* a, const dtCrowdAgent* ag, float dt);
    float PathDistance(const dtCrowdAgent* ag) const;
    const dtCrowdAgent* CrowdAgent(const NavMeshAgent* a) const {
        return crowd && a->crowdIndex_ >= 0 ? crowd->getAgent(a->crowdIndex_) : nullptr;
    }

    NavSystem& system;
    std::vector<NavSurfaceSource*> sources;
    std::vector<ObstacleState> obstacles;
    std::vector<NavMeshAgent*> agents;
    std::vector<std::int64_t> bakedInputs;
    bool inputsDirty = false;
    bool rebakeNeeded = false;
    NavBakeSettings baked;  // the settings the current surface was built with

    rcContext ctx{false};
    PlainCompressor compressor;
    WalkableFlags meshProcess;
    dtTileCacheAlloc tileAlloc;
    dtQueryFilter filter;
    std::unique_ptr<dtNavMesh, NavMeshDeleter> navMesh;
    std::unique_ptr<dtTileCache, TileCacheDeleter> tileCache;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    int pendingRequests = 0;
    int carvedCount = 0;
    float tileWorld = 0.0f;  // tile side of the current surface, metres
};

// --- surface ---

std::vector<std::int64_t> NavSystem::Impl::Inputs() const {
    // What a bake depends on: each source (and whether it is walkable) and each solid obstacle.
    std::vector<std::int64_t> ids;
    for (const NavSurfaceSource* s : sources)
        ids.push_back(std::int64_t{s->GetInstanceID()} * 4 + (s->walkable() ? 1 : 0));
    for (const auto& o : obstacles)
        if (!o.obstacle->carving()) ids.push_back(std::int64_t{o.obstacle->GetInstanceID()} * 4 + 2);
    std::sort(ids.begin(), ids.end());
    return ids;
}

void NavSystem::Impl::EnsureSurface() {
    if (!inputsDirty && !rebakeNeeded) return;
    inputsDirty = false;
    if (!rebakeNeeded && Inputs() == bakedInputs) return;
    system.Bake();
}

void NavSystem::Impl::Clear() {
    for (NavMeshAgent* a : agents)
        a->crowdIndex_ = -1;
    for (auto& o : obstacles) {
        o.refs.clear();
        o.obstacle->carved_ = false;
    }
    carvedCount = 0;
    pendingRequests = 0;
    crowd.reset();
    query.reset();
    tileCache.reset();
    navMesh.reset();
}

bool NavSystem::Impl::BuildTile(int tx, int ty, const rcConfig& base, const std::vector<BakeBox>& boxes) {
    rcConfig cfg = base;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = base.bmin[0] + static_cast<float>(tx) * tileWorld - border;
    cfg.bmin[2] = base.bmin[2] + static_cast<float>(ty) * tileWorld - border;
    cfg.bmax[0] = base.bmin[0] + static_cast<float>(tx + 1) * tileWorld + border;
    cfg.bmax[2] = base.bmin[2] + static_cast<float>(ty + 1) * tileWorld + border;

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    const float walkableNormalY = std::cos(glm::radians(cfg.walkableSlopeAngle));
    const float ich = 1.0f / cfg.ch;
    bool any = false;
    for (const BakeBox& b : boxes) {
        if (b.hi.x < cfg.bmin[0] || b.lo.x > cfg.bmax[0] || b.hi.z < cfg.bmin[2] || b.lo.z > cfg.bmax[2])
            continue;
        const int x0 = std::max(0, static_cast<int>(std::floor((b.lo.x - cfg.bmin[0]) / cfg.cs)));
        const int x1 = std::min(cfg.width - 1, static_cast<int>(std::floor((b.hi.x - cfg.bmin[0]) / cfg.cs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((b.lo.z - cfg.bmin[2]) / cfg.cs)));
        const int z1 =
            std::min(cfg.height - 1, static_cast<int>(std::floor((b.hi.z - cfg.bmin[2]) / cfg.cs)));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const float wx = cfg.bmin[0] + (static_cast<float>(x) + 0.5f) * cfg.cs;
                const float wz = cfg.bmin[2] + (static_cast<float>(z) + 0.5f) * cfg.cs;
                float bottom = 0.0f;
                float top = 0.0f;
                float normalY = 0.0f;
                if (!VerticalExtent(b.box, wx, wz, &bottom, &top, &normalY)) continue;
                const int lo = std::clamp(static_cast<int>(std::floor((bottom - cfg.bmin[1]) * ich)), 0,
                                          RC_SPAN_MAX_HEIGHT);
                const int hi = std::clamp(static_cast<int>(std::ceil((top - cfg.bmin[1]) * ich)), lo + 1,
                                          RC_SPAN_MAX_HEIGHT);
                const unsigned char area =
                    b.walkable && normalY >= walkableNormalY ? RC_WALKABLE_AREA : RC_NULL_AREA;
                if (!rcAddSpan(&ctx, *solid, x, z, static_cast<unsigned short>(lo),
                               static_cast<unsigned short>(hi), area, cfg.walkableClimb))
                    return false;
                any = true;
            }
        }
    }
    if (!any) return true;
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return false;
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> layers(rcAllocHeightfieldLayerSet());
    if (!layers || !rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *layers))
        return false;

    for (int i = 0; i < std::min(layers->nlayers, MaxLayersPerTile); ++i) {
        const rcHeightfieldLayer& layer = layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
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
        if (dtStatusFailed(tileCache->addTile(data, dataSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(data);
            return false;
        }
    }
    return !dtStatusFailed(tileCache->buildNavMeshTilesAt(tx, ty, navMesh.get()));
}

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
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxSimplificationError = s.maxSimplificationError;
    cfg.maxVertsPerPoly = MaxVertsPerPoly;
    cfg.tileSize = std::clamp(s.tileSize, 16, 200);
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    const float margin = 2.0f * cfg.cs;
    cfg.bmin[0] = lo.x - margin;
    cfg.bmin[2] = lo.z - margin;
    cfg.bmax[0] = hi.x + margin;
    cfg.bmax[2] = hi.z + margin;
    cfg.bmin[1] = (std::floor(yLo / cfg.ch) - 1.0f) * cfg.ch + FloorAlignFraction * cfg.ch;
    cfg.bmax[1] = yHi + s.agentHeight + cfg.ch;

    tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const int tw = std::max(1, static_cast<int>(std::ceil((cfg.bmax[0] - cfg.bmin[0]) / tileWorld)));
    const int th = std::max(1, static_cast<int>(std::ceil((cfg.bmax[2] - cfg.bmin[2]) / tileWorld)));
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
    crowd->setObstacleAvoidanceParams(0, &avoid);
    return true;
}

// --- obstacles ---

NavSystem::Impl::ObstaclePose NavSystem::Impl::PoseOf(ObstacleState& s) const {
    const unsigned v = s.obstacle->transform()->WorldVersion();
    if (s.poseValid && v == s.version) return s.pose;
    const Obb box = s.obstacle->WorldBox();
    const glm::vec3 aabb = box.AabbHalf();
    // Turned about the vertical only: the box's own extents along its facing, the full height it spans.
    ObstaclePose p;
    glm::vec3 forward = box.axes[2];
    forward.y = 0.0f;
    p.yaw = glm::length(forward) > 1e-4f ? YawDegrees(forward) : 0.0f;
    p.half = glm::vec3(box.half.x, aabb.y, box.half.z);
    p.center = box.center;
    s.pose = p;
    s.version = v;
    s.poseValid = true;
    return p;
}

bool NavSystem::Impl::Moved(const ObstaclePose& a, const ObstaclePose& b, float threshold) const {
    return glm::length(a.center - b.center) > threshold ||
           std::fabs(DeltaAngle(a.yaw, b.yaw)) > YawThresholdDegrees ||
           glm::length(a.half - b.half) > threshold;
}

void NavSystem::Impl::Carve(ObstacleState& s, const ObstaclePose& p) {
    if (!tileCache || !s.refs.empty()) return;
    // Grown by the agent radius (the surface keeps that clearance from walls) and reaching down by the agent
    // height, so that anything an agent would bump its head on is cut out.
    const float r = baked.agentRadius;
    const float down = baked.agentHeight;
    const glm::vec3 half(p.half.x + r, p.half.y + 0.5f * down, p.half.z + r);
    const glm::vec3 center(p.center.x, p.center.y - 0.5f * down, p.center.z);
    // The tile cache applies an obstacle to at most 8 tiles, judged by its bounds (for a turned box, a circle
    // round it). Boxes turned by a multiple of 90 degrees are cut as exact boxes; large ones go in pieces
    // small enough to touch at most 2 x 2 tiles each.
    const float quarterTurns = p.yaw / 90.0f;
    const bool square = std::fabs(quarterTurns - std::round(quarterTurns)) * 90.0f < YawThresholdDegrees;
    const float pieceMax = square ? tileWorld : 0.5f * tileWorld;
    const int nx = std::max(1, static_cast<int>(std::ceil(2.0f * half.x / pieceMax)));
    const int nz = std::max(1, static_cast<int>(std::ceil(2.0f * half.z / pieceMax)));
    const float yaw = glm::radians(p.yaw);
    const glm::vec3 right(std::cos(yaw), 0.0f, -std::sin(yaw));
    const glm::vec3 forward(std::sin(yaw), 0.0f, std::cos(yaw));
    const glm::vec3 pieceHalf(half.x / static_cast<float>(nx), half.y, half.z / static_cast<float>(nz));
    for (int i = 0; i < nx; ++i) {
        for (int k = 0; k < nz; ++k) {
            const float ox = (2.0f * static_cast<float>(i) + 1.0f - static_cast<float>(nx)) * pieceHalf.x;
            const float oz = (2.0f * static_cast<float>(k) + 1.0f - static_cast<float>(nz)) * pieceHalf.z;
            const glm::vec3 c = center + right * ox + forward * oz;
            dtObstacleRef ref = 0;
            dtStatus status;
            if (square) {
                // A quarter turn swaps the box's extents along the world axes.
                const bool swapped = static_cast<int>(std::lround(quarterTurns)) % 2 != 0;
                const glm::vec3 e = swapped ? glm::vec3(pieceHalf.z, pieceHalf.y, pieceHalf.x) : pieceHalf;
                const float bmin[3] = {c.x - e.x, c.y - e.y, c.z - e.z};
                const float bmax[3] = {c.x + e.x, c.y + e.y, c.z + e.z};
                status = tileCache->addBoxObstacle(bmin, bmax, &ref);
            } else {
                const float cc[3] = {c.x, c.y, c.z};
                const float hh[3] = {pieceHalf.x, pieceHalf.y, pieceHalf.z};
                status = tileCache->addBoxObstacle(cc, hh, yaw, &ref);
            }
            if (dtStatusFailed(status)) {
                Log::Warning("navigation: cannot carve obstacle " + s.obstacle->name() +
                             (dtStatusDetail(status, DT_OUT_OF_MEMORY) ? " (too many obstacles)" : ""));
                s.obstacle->carved_ = true;  // so that Uncarve takes back the pieces already cut
                ++carvedCount;
                Uncarve(s);
                return;
            }
            s.refs.push_back(ref);
            if (++pendingRequests >= RequestsBeforeFlush) Flush();
        }
    }
    s.carvedPose = p;
    s.obstacle->carved_ = true;
    ++carvedCount;
}

void NavSystem::Impl::Uncarve(ObstacleState& s) {
    if (!s.obstacle->carved_) return;
    for (const dtObstacleRef ref : s.refs) {
        if (tileCache) tileCache->removeObstacle(ref);
        if (++pendingRequests >= RequestsBeforeFlush) Flush();
    }
    s.refs.clear();
    s.obstacle->carved_ = false;
    --carvedCount;
}

void NavSystem::Impl::UpdateObstacles(float dt) {
    if (!tileCache) return;
    for (auto& s : obstacles) {
        const NavMeshObstacle& o = *s.obstacle;
        if (!o.carving()) {
            Uncarve(s);
            continue;
        }
        const ObstaclePose p = PoseOf(s);
        if (!o.carveOnlyStationary()) {
            if (!o.isCarved() || Moved(p, s.carvedPose, o.carvingMoveThreshold())) {
                Uncarve(s);
                Carve(s, p);
            }
            continue;
        }
        if (Moved(p, s.stillPose, o.carvingMoveThreshold())) {
            s.stillPose = p;
            s.stillTime = 0.0f;
            Uncarve(s);
        } else {
            s.stillTime += dt;
        }
        if (!o.isCarved() && s.stillTime >= o.carvingTimeToStationary()) Carve(s, p);
    }
    Flush();
}

void NavSystem::Impl::Flush() {
    if (!tileCache || !navMesh || pendingRequests == 0) return;
    bool upToDate = false;
    for (int i = 0; i < MaxTileUpdatesPerFlush && !upToDate; ++i) {
        if (dtStatusFailed(tileCache->update(0.0f, navMesh.get(), &upToDate))) {
            Log::Error("navigation: rebuilding carved tiles failed");
            break;
        }
    }
    pendingRequests = 0;
}

// --- agents ---

dtCrowdAgentParams NavSystem::Impl::ParamsOf(const NavMeshAgent* a) const {
    dtCrowdAgentParams p{};
    p.height = a->height();
    p.maxAcceleration = a->acceleration();
    p.maxSpeed = a->isStopped() ? 0.0f : a->speed();
    p.separationWeight = SeparationWeight;
    p.pathOptimizationRange = a->radius() * PathOptimizationRadii;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (a->obstacleAvoidance()) {
        p.radius = a->radius();
        p.collisionQueryRange = a->radius() * AvoidanceQueryRadii;
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    } else {
        // Without avoidance the radius only decides where the agent starts to slow down (twice the radius
        // before the end of its path): make that the stopping distance plus the braking distance.
        const float braking =
            a->acceleration() > 0.0f ? a->speed() * a->speed() / (2.0f * a->acceleration()) : 0.0f;
        p.radius = std::clamp(0.5f * (a->stoppingDistance() + braking), MinBrakingRadius, a->radius());
        p.collisionQueryRange = 0.0f;
    }
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

bool NavSystem::Impl::PlaceAgent(NavMeshAgent* a) {
    if (!crowd || a->crowdIndex_ >= 0) return a->crowdIndex_ >= 0;
    const glm::vec3 pos = a->transform()->Position() - glm::vec3(0.0f, a->baseOffset(), 0.0f);
    const dtCrowdAgentParams params = ParamsOf(a);
    const float p[3] = {pos.x, pos.y, pos.z};
    const int idx = crowd->addAgent(p, &params);
    if (idx < 0) {
        Log::Error("navigation: too many agents, " + a->name() + " cannot walk");
        return false;
    }
    const dtCrowdAgent* ag = crowd->getAgent(idx);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        crowd->removeAgent(idx);
        return false;
    }
    a->crowdIndex_ = idx;
    WriteTransform(a, ag, 0.0f);
    if (a->hasDestination_ && !a->arrived_ && !a->failed_) Request(a);
    return true;
}

void NavSystem::Impl::DropAgent(NavMeshAgent* a) {
    if (crowd && a->crowdIndex_ >= 0) crowd->removeAgent(a->crowdIndex_);
    a->crowdIndex_ = -1;
}

bool NavSystem::Impl::Request(NavMeshAgent* a) {
    if (!crowd || !query || a->crowdIndex_ < 0) return false;
    const float target[3] = {a->destination_.x, a->destination_.y, a->destination_.z};
    const float ext[3] = {DestinationSearch, DestinationSearch, DestinationSearch};
    dtPolyRef ref = 0;
    float nearest[3] = {target[0], target[1], target[2]};
    if (dtStatusFailed(query->findNearestPoly(target, ext, &filter, &ref, nearest)) || !ref) return false;
    if (!crowd->requestMoveTarget(a->crowdIndex_, ref, nearest)) return false;
    a->destination_ = ToGlm(nearest);
    a->requestSent_ = true;
    return true;
}

float NavSystem::Impl::PathDistance(const dtCrowdAgent* ag) const {
    float d = 0.0f;
    const float* prev = ag->npos;
    for (int i = 0; i < ag->ncorners; ++i) {
        const float* c = &ag->cornerVerts[i * 3];
        d += dtVdist(prev, c);
        prev = c;
    }
    const bool endsAtLastCorner =
        ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!endsAtLastCorner) d += dtVdist(prev, ag->corridor.getTarget());
    return d;
}

void NavSystem::Impl::WriteTransform(NavMeshAgent* a, const dtCrowdAgent* ag, float dt) {
    Transform* t = a->transform();
    if (a->updatePosition()) t->SetPosition(ToGlm(ag->npos) + glm::vec3(0.0f, a->baseOffset(), 0.0f));
    const glm::vec3 v(ag->vel[0], 0.0f, ag->vel[2]);
    if (a->updateRotation() && dt > 0.0f && glm::length(v) > TurnSpeedThreshold) {
        glm::vec3 forward = t->Forward();
        forward.y = 0.0f;
        const float current = glm::length(forward) > 1e-4f ? YawDegrees(forward) : 0.0f;
        const float wanted = YawDegrees(v);
        const float step = a->angularSpeed() * dt;
        const float delta = std::clamp(DeltaAngle(current, wanted), -step, step);
        t->SetRotation(Transform::Euler({0.0f, current + delta, 0.0f}));
    }
    a->writtenVersion_ = t->WorldVersion();
}

void NavSystem::Impl::UpdateAgents(float dt) {
    if (!crowd) return;
    for (std::size_t i = 0; i < agents.size(); ++i) {
        NavMeshAgent* a = agents[i];
        if (a->crowdIndex_ < 0) {
            PlaceAgent(a);
            continue;
        }
        // Moved by the game: the agent continues from where it was put.
        if (a->transform()->WorldVersion() != a->writtenVersion_) {
            DropAgent(a);
            PlaceAgent(a);
        }
    }
    if (dt > 0.0f) crowd->update(dt, nullptr);
    for (NavMeshAgent* a : agents) {
        const dtCrowdAgent* ag = CrowdAgent(a);
        if (!ag || !ag->active) continue;
        if (a->hasDestination_ && !a->arrived_ && !a->failed_) {
            if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
                a->failed_ = true;
            } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
                a->partial_ = ag->partial;
                const bool atEnd =
                    ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
                if (atEnd && PathDistance(ag) <= std::max(a->stoppingDistance(), ArriveEpsilon)) {
                    a->arrived_ = true;
                    a->pathEnd_ = ToGlm(ag->corridor.getTarget());
                    crowd->resetMoveTarget(a->crowdIndex_);
                    // Stop where it arrived rather than coast past the stopping distance.
                    dtCrowdAgent* edit = crowd->getEditableAgent(a->crowdIndex_);
                    dtVset(edit->vel, 0.0f, 0.0f, 0.0f);
                    dtVset(edit->nvel, 0.0f, 0.0f, 0.0f);
                }
            }
        }
        if (dt > 0.0f) WriteTransform(a, ag, dt);
    }
}

// ---------------------------------------------------------------------------------------------------------

NavSystem::NavSystem() : impl_(std::make_unique<Impl>(*this)) {}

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
    return Engine::Exists() ? Engine::Get().FindSystem<NavSystem>() : nullptr;
}

// --- surface ---

void NavSystem::SetSettings(const NavBakeSettings& settings) {
    settings_ = settings;
    impl_->rebakeNeeded = true;
}

bool NavSystem::Bake() {
    Impl& w = *impl_;
    w.Clear();
    w.inputsDirty = false;
    w.rebakeNeeded = false;
    w.bakedInputs = w.Inputs();
    w.baked = settings_;
    if (!w.Build(settings_)) {
        w.Clear();
        return false;
    }
    // Carving obstacles cut at once into a fresh surface; agents take their places on it.
    for (auto& o : w.obstacles) {
        o.stillTime = o.obstacle->carvingTimeToStationary();
        o.poseValid = false;
        o.stillPose = w.PoseOf(o);
    }
    w.UpdateObstacles(0.0f);
    for (NavMeshAgent* a : w.agents)
        w.PlaceAgent(a);
    return true;
}

bool NavSystem::hasSurface() const {
    return impl_->navMesh != nullptr;
}

int NavSystem::carvedObstacleCount() const {
    return impl_->carvedCount;
}

// --- queries ---

bool NavSystem::SamplePosition(const glm::vec3& point, float maxDistance, NavMeshHit* hit) {
    Impl& w = *impl_;
    w.EnsureSurface();
    if (hit) *hit = NavMeshHit{};
    if (!w.query || !(maxDistance >= 0.0f)) return false;
    const float center[3] = {point.x, point.y, point.z};
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3] = {point.x, point.y, point.z};
    if (dtStatusFailed(w.query->findNearestPoly(center, ext, &w.filter, &ref, nearest)) || !ref) return false;
    const glm::vec3 p = ToGlm(nearest);
    const float d = glm::length(p - point);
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
    constexpr int MaxPolys = 256;
    constexpr int MaxCorners = 64;
    Impl& w = *impl_;
    w.EnsureSurface();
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
    return !corners.empty();
}

// --- debug ---

std::vector<DebugTriangle> NavSystem::DebugTriangles() const {
    std::vector<DebugTriangle> out;
    const dtNavMesh* mesh = impl_->navMesh.get();
    if (!mesh) return out;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (!tile || !tile->header) continue;
        for (int j = 0; j < tile->header->polyCount; ++j) {
            const dtPoly& poly = tile->polys[j];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& pd = tile->detailMeshes[j];
            for (int k = 0; k < pd.triCount; ++k) {
                const unsigned char* t = &tile->detailTris[(pd.triBase + static_cast<unsigned>(k)) * 4];
                glm::vec3 v[3];
                for (int m = 0; m < 3; ++m) {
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
    w.EnsureSurface();
    const float dt = Engine::Get().deltaTime();
    w.UpdateObstacles(dt);
    w.UpdateAgents(dt);
}

// --- used by the components ---

void NavSystem::Add(NavSurfaceSource* source) {
    Impl& w = *impl_;
    if (std::find(w.sources.begin(), w.sources.end(), source) != w.sources.end()) return;
    w.sources.push_back(source);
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

void NavSystem::Add(NavMeshObstacle* obstacle) {
    Impl& w = *impl_;
    if (w.StateOf(obstacle)) return;
    Impl::ObstacleState s;
    s.obstacle = obstacle;
    // A newly switched-on obstacle carves at once; it has not been seen moving.
    s.stillTime = obstacle->carvingTimeToStationary();
    w.obstacles.push_back(s);
    w.obstacles.back().stillPose = w.PoseOf(w.obstacles.back());
    obstacle->nav_ = this;
    if (!obstacle->carving()) w.inputsDirty = true;
}

void NavSystem::Remove(NavMeshObstacle* obstacle) {
    Impl& w = *impl_;
    Impl::ObstacleState* s = w.StateOf(obstacle);
    if (!s) return;
    w.Uncarve(*s);
    if (!obstacle->carving()) w.inputsDirty = true;
    obstacle->nav_ = nullptr;
    std::erase_if(w.obstacles, [obstacle](const Impl::ObstacleState& o) { return o.obstacle == obstacle; });
}

void NavSystem::ObstacleChanged(NavMeshObstacle* obstacle) {
    Impl& w = *impl_;
    Impl::ObstacleState* s = w.StateOf(obstacle);
    if (!s) return;
    s->poseValid = false;
    // Switching carving on or off moves the obstacle between the bake and the tile cache; a solid obstacle
    // that changes its box needs a new bake.
    w.inputsDirty = true;
    if (!obstacle->carving()) {
        w.Uncarve(*s);
        w.rebakeNeeded = true;
    }
}

void NavSystem::Add(NavMeshAgent* agent) {
    Impl& w = *impl_;
    if (agent->nav_) return;
    agent->nav_ = this;
    agent->crowdIndex_ = -1;
    agent->hasDestination_ = false;
    agent->arrived_ = false;
    agent->failed_ = false;
    agent->partial_ = false;
    w.agents.push_back(agent);
    // Placed on the surface at the next update (or when it is first asked to walk), so that building a scene
    // does not bake the surface once per agent.
}

void NavSystem::Remove(NavMeshAgent* agent) {
    Impl& w = *impl_;
    if (!agent->nav_) return;
    w.DropAgent(agent);
    agent->nav_ = nullptr;
    agent->hasDestination_ = false;
    agent->arrived_ = false;
    std::erase(w.agents, agent);
}

void NavSystem::AgentChanged(NavMeshAgent* agent) {
    Impl& w = *impl_;
    if (!w.crowd || agent->crowdIndex_ < 0) return;
    const dtCrowdAgentParams params = w.ParamsOf(agent);
    w.crowd->updateAgentParameters(agent->crowdIndex_, &params);
}

bool NavSystem::SetDestination(NavMeshAgent* agent, const glm::vec3& target) {
    Impl& w = *impl_;
    w.EnsureSurface();
    if (agent->crowdIndex_ < 0 && !w.PlaceAgent(agent)) {
        Log::Warning("navigation: " + agent->name() + " is not on the walkable surface");
        return false;
    }
    const glm::vec3 previous = agent->destination_;
    agent->destination_ = target;
    if (!w.Request(agent)) {
        agent->destination_ = previous;
        return false;
    }
    agent->hasDestination_ = true;
    agent->arrived_ = false;
    agent->failed_ = false;
    agent->partial_ = false;
    return true;
}

void NavSystem::ResetPath(NavMeshAgent* agent) {
    Impl& w = *impl_;
    if (w.crowd && agent->crowdIndex_ >= 0) w.crowd->resetMoveTarget(agent->crowdIndex_);
    agent->hasDestination_ = false;
    agent->arrived_ = false;
    agent->failed_ = false;
    agent->partial_ = false;
}

bool NavSystem::Warp(NavMeshAgent* agent, const glm::vec3& position) {
    Impl& w = *impl_;
    w.EnsureSurface();
    if (!w.query) return false;
    const float p[3] = {position.x, position.y, position.z};
    const float ext[3] = {DestinationSearch, DestinationSearch, DestinationSearch};
    dtPolyRef ref = 0;
    float nearest[3] = {p[0], p[1], p[2]};
    if (dtStatusFailed(w.query->findNearestPoly(p, ext, &w.filter, &ref, nearest)) || !ref) return false;
    ResetPath(agent);
    w.DropAgent(agent);
    agent->transform()->SetPosition(ToGlm(nearest) + glm::vec3(0.0f, agent->baseOffset(), 0.0f));
    return w.PlaceAgent(agent);
}

bool NavSystem::PathPending(const NavMeshAgent* agent) const {
    if (!agent->hasDestination_ || agent->arrived_ || agent->failed_) return false;
    const dtCrowdAgent* ag = impl_->CrowdAgent(agent);
    if (!ag) return true;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavSystem::RemainingDistance(const NavMeshAgent* agent) const {
    if (!agent->hasDestination_ || agent->failed_) return 0.0f;
    const dtCrowdAgent* ag = impl_->CrowdAgent(agent);
    if (agent->arrived_) {
        const glm::vec3 pos = ag ? ToGlm(ag->npos) : agent->transform()->Position();
        return glm::length(agent->pathEnd_ - pos);
    }
    if (!ag || PathPending(agent)) return std::numeric_limits<float>::infinity();
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return 0.0f;
    return impl_->PathDistance(ag);
}

glm::vec3 NavSystem::Velocity(const NavMeshAgent* agent) const {
    const dtCrowdAgent* ag = impl_->CrowdAgent(agent);
    return ag ? ToGlm(ag->vel) : glm::vec3(0.0f);
}

}  // namespace mm
