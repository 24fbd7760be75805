// PhysicsSystem: ray casts, box overlaps and the debug lines.

#include "host/physics/PhysicsSystemImpl.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "host/GameObject.h"
#include "host/Log.h"

namespace mm {
using namespace physimpl;

namespace {

const glm::vec4 StaticColour{0.25f, 0.85f, 0.3f, 1.0f};
const glm::vec4 DynamicColour{1.0f, 0.6f, 0.1f, 1.0f};
const glm::vec4 SleepingColour{0.55f, 0.55f, 0.55f, 1.0f};
const glm::vec4 KinematicColour{0.25f, 0.5f, 1.0f, 1.0f};
const glm::vec4 TriggerColour{1.0f, 0.95f, 0.2f, 1.0f};

struct ProxyCollector final : public btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

}  // namespace

// --- queries ---

bool PhysicsSystem::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, std::uint32_t mask,
                            QueryTriggers triggers) {
    // One hit is enough to get the nearest, as RaycastAll sorts all hits before it cuts the list.
    // On a miss *hit stays as it was; a null hit only asks whether anything is there.
    RaycastHit nearest;
    const int n = RaycastAll(ray, &nearest, 1, maxDistance, mask, triggers);
    if (n > 0 && hit) *hit = nearest;
    return n > 0;
}

int PhysicsSystem::RaycastAll(const Ray& ray, RaycastHit* hits, int maxHits, float maxDistance,
                              std::uint32_t mask, QueryTriggers triggers) {
    if (!hits || maxHits <= 0) return 0;
    const float len = glm::length(ray.direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return 0;
    Impl& w = *impl_;
    w.SyncAll();
    const glm::vec3 dir = ray.direction / len;
    // The cap keeps the end point finite: an infinite reach times a zero direction component would
    // be NaN.
    const float reach = std::min(maxDistance, MaxQueryDistance);
    const bool seeTriggers = w.SeesTriggers(triggers);
    std::vector<RaycastHit>& found = w.rayHits;  // kept between queries: a gaze ray a frame allocates nothing
    // The same ray again in a world nothing in which has changed since: the same hits.
    const Impl::CastKey key{w.queryStamp, ray.origin, dir, reach, mask, seeTriggers};
    // rayHits keeps the whole sorted list, so maxHits is not part of the key: if a call with
    // maxHits 1 found 3 hits, a repeat with maxHits 8 still gets all 3.
    if (w.lastCastValid && key == w.lastCast) {
        const int n = std::min(maxHits, static_cast<int>(found.size()));
        std::copy_n(found.begin(), n, hits);
        return n;
    }
    // Off until the new list is complete and sorted, so that a half-filled rayHits is never taken
    // for an answer.
    w.lastCastValid = false;
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + dir * reach);

    ProxyCollector collector;
    w.candidates.clear();
    collector.out = &w.candidates;
    // The callback has to bring its own slab-test values. For direction (0, 0, -1) the inverses
    // are (BT_LARGE_FLOAT, BT_LARGE_FLOAT, -1) and the signs (0, 0, 1); the large number avoids a
    // division by zero.
    for (int i = 0; i < 3; ++i) {
        collector.m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
        collector.m_signs[i] = collector.m_rayDirectionInverse[i] < 0.0f ? 1u : 0u;
    }
    collector.m_lambda_max = reach;
    w.broadphase->rayTest(from, to, collector);

    found.clear();
    auto hitTest = [&](const Impl::ColliderSlot& cs) {
        float d = 0.0f;
        glm::vec3 normal(0.0f);
        if (!cs.box.Raycast(ray.origin, dir, reach, &d, &normal)) return;
        RaycastHit h;
        h.collider = cs.collider;
        h.rigidbody = cs.attached;
        h.gameObject = cs.collider->gameObject();
        h.point = ray.origin + dir * d;
        h.normal = normal;
        h.distance = d;
        found.push_back(h);
    };
    // A body is one broadphase object that may have several parts, so layer and trigger setting
    // are checked for each collider, not for the object.
    for (const btCollisionObject* obj : w.candidates) {
        w.ForEachCollider(obj, [&](const Impl::ColliderSlot& cs) {
            if (!(mask & LayerMask::Bit(cs.layer))) return;
            if (cs.collider->isTrigger() && !seeTriggers) return;
            hitTest(cs);
        });
    }
    // Free triggers have no Bullet object, so the broadphase cannot report them and they are
    // tested one by one.
    if (seeTriggers)
        w.ForEachFreeTrigger([&](const Impl::ColliderSlot& cs) {
            if (mask & LayerMask::Bit(cs.layer)) hitTest(cs);
        });
    // Sorting before the cut makes the nearest hits survive: distances 5, 2 and 9 with maxHits 2
    // give 2 and 5.
    std::sort(found.begin(), found.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    w.lastCast = key;
    w.lastCastValid = true;
    const glm::vec3 end = ray.origin + dir * reach;
    // NoteMove compares moved boxes with these bounds. The ray may run towards negative axes,
    // hence min and max: from the origin along (0, 0, -1) with reach 10, z spans -10 to 0 before
    // padding.
    w.lastCastLo = glm::min(ray.origin, end) - glm::vec3(PoseEpsilon);
    w.lastCastHi = glm::max(ray.origin, end) + glm::vec3(PoseEpsilon);
    const int n = std::min(maxHits, static_cast<int>(found.size()));
    std::copy_n(found.begin(), n, hits);
    return n;
}

std::vector<Collider*> PhysicsSystem::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                 const glm::quat& rotation, std::uint32_t mask,
                                                 QueryTriggers triggers) {
    std::vector<Collider*> out;
    OverlapBox(center, halfExtents, rotation, mask, triggers, out);
    return out;
}

void PhysicsSystem::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                               const glm::quat& rotation, std::uint32_t mask, QueryTriggers triggers,
                               std::vector<Collider*>& out) {
    out.clear();
    Impl& w = *impl_;
    w.SyncAll();
    const Obb query = Obb::FromPose(center, rotation, halfExtents);
    // The broadphase search takes an axis-aligned box, so it gets the one around the rotated
    // query: a cube of half extent 1 turned 45 degrees about y searches about 1.41 in x and z.
    // Overlaps then drops what only the larger box met.
    const glm::vec3 h = query.AabbHalf();
    w.GatherInBox(center - h, center + h);
    const bool seeTriggers = w.SeesTriggers(triggers);
    for (const btCollisionObject* obj : w.candidates) {
        w.ForEachCollider(obj, [&](const Impl::ColliderSlot& cs) {
            if (!(mask & LayerMask::Bit(cs.layer))) return;
            if (cs.collider->isTrigger() && !seeTriggers) return;
            if (query.Overlaps(cs.box)) out.push_back(cs.collider);
        });
    }
    if (seeTriggers)
        w.ForEachFreeTrigger([&](const Impl::ColliderSlot& cs) {
            if ((mask & LayerMask::Bit(cs.layer)) && query.Overlaps(cs.box)) out.push_back(cs.collider);
        });
}

void PhysicsSystem::SyncTransforms() {
    impl_->SyncAll();
}

// --- debug ---

std::vector<DebugLine> PhysicsSystem::DebugLines() {
    // Joined corners differ in one bit of their index (by 1, 2 or 4), so Corners() must number
    // them with one bit per axis.
    static constexpr std::array<std::array<int, 2>, 12> Edges{
        {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};
    Impl& w = *impl_;
    w.SyncAll();
    std::vector<DebugLine> lines;
    lines.reserve(w.colliders.size() * Edges.size());
    // Walks the slots rather than the broadphase, so free triggers are drawn too.
    for (const auto& cs : w.colliders) {
        glm::vec4 colour = StaticColour;
        if (cs->collider->isTrigger()) {
            colour = TriggerColour;
        } else if (cs->body) {
            if (cs->body->body->isKinematic()) {
                colour = KinematicColour;
            } else {
                colour = cs->body->rb && cs->body->rb->isActive() ? DynamicColour : SleepingColour;
            }
        }
        const auto corners = cs->box.Corners();
        for (const auto& e : Edges)
            lines.push_back(
                {corners[static_cast<std::size_t>(e[0])], corners[static_cast<std::size_t>(e[1])], colour});
    }
    return lines;
}

}  // namespace mm
