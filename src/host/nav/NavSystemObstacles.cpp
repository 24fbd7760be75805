// NavSystem: carving obstacles out of the surface, tile by tile.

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

// Tile rebuilds allowed in one flush of carving changes (each rebuilds one tile).
constexpr int MaxTileUpdatesPerFlush = 4096;
// The tile cache queues at most 64 obstacle requests; flush before that.
constexpr int RequestsBeforeFlush = 48;

}  // namespace

// --- obstacles ---

NavSystem::Impl::ObstaclePose NavSystem::Impl::PoseOf(ObstacleState& s) const {
    const unsigned v = s.obstacle->transform()->worldVersion();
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

// --- used by the components ---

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

int NavSystem::carvedObstacleCount() const {
    return impl_->carvedCount;
}

}  // namespace mm
