#pragma once
// The inside of NavSystem, shared by its parts: NavSystem.cpp (the system, sources, queries, debug),
// NavSystemBake.cpp (building the walkable surface), NavSystemObstacles.cpp (carving) and NavSystemCrowd.cpp
// (agents). Not for use outside src/host/nav/.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "host/nav/NavSystem.h"
#include "host/physics/Obb.h"

namespace mm {
namespace navimpl {

constexpr unsigned short WalkableFlag = 1;
constexpr float YawThresholdDegrees = 1.0f;
// Half size of the box searched for a walkable point near a destination or a warp target.
constexpr float DestinationSearch = 4.0f;

// Owns a Recast / Detour object and frees it with the library's own function.
template <auto Free>
struct FreeWith {
    template <class T>
    void operator()(T* p) const {
        Free(p);
    }
};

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

// The boxes that go into the bake. They are voxelised as solid columns (a triangle surface would leave the
// inside of a tall box open, and walkable).
struct BakeBox {
    Obb box;
    glm::vec3 lo;
    glm::vec3 hi;
    bool walkable;
};

inline glm::vec3 ToGlm(const float* v) {
    return {v[0], v[1], v[2]};
}

inline float YawDegrees(const glm::vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

inline float DeltaAngle(float from, float to) {
    return std::remainder(to - from, 360.0f);
}

}  // namespace navimpl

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
    bool BuildTile(int tx, int ty, const rcConfig& base, const std::vector<navimpl::BakeBox>& boxes);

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
    navimpl::PlainCompressor compressor;
    navimpl::WalkableFlags meshProcess;
    dtTileCacheAlloc tileAlloc;
    dtQueryFilter filter;
    std::unique_ptr<dtNavMesh, navimpl::FreeWith<dtFreeNavMesh>> navMesh;
    std::unique_ptr<dtTileCache, navimpl::FreeWith<dtFreeTileCache>> tileCache;
    std::unique_ptr<dtNavMeshQuery, navimpl::FreeWith<dtFreeNavMeshQuery>> query;
    std::unique_ptr<dtCrowd, navimpl::FreeWith<dtFreeCrowd>> crowd;
    int pendingRequests = 0;
    int carvedCount = 0;
    float tileWorld = 0.0f;  // tile side of the current surface, metres
};

}  // namespace mm
