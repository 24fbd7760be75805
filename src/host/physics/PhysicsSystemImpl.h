#pragma once
// The inside of PhysicsSystem, shared by its parts: PhysicsSystem.cpp (the world, conversions, registration
// and the frame), PhysicsSystemBodies.cpp (rigid bodies), PhysicsSystemContacts.cpp (triggers and contacts)
// and PhysicsSystemQueries.cpp (ray casts, overlaps and debug lines). Not for use outside src/host/physics/.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include "host/physics/Collider.h"
#include "host/physics/LayerMask.h"
#include "host/physics/Obb.h"
#include "host/physics/PhysicsSystem.h"

// Bullet's built-in profiler stays out of release builds. The packaged library is built without it (its
// profile-zone hooks are empty functions and it has no profile manager), and BT_PROFILE in Bullet's headers
// compiles to nothing unless BT_ENABLE_PROFILE is set: keep it that way outside profiling builds.
#if defined(NDEBUG) && defined(BT_ENABLE_PROFILE)
#error "Bullet's profiler is for profiling builds, not release builds"
#endif

namespace mm {
namespace physimpl {

// What a Bullet object's user pointer points at.
constexpr int KindCollider = 0;
constexpr int KindBody = 1;

constexpr float PoseEpsilon = 1e-4f;
constexpr float MinHalfExtent = 0.001f;
constexpr float DefaultMargin = 0.04f;
// Contact points at most this far apart count as touching.
constexpr float TouchDistance = 0.01f;
// The broadphase search around a free trigger reaches this far beyond its box (the boxes decide).
constexpr float FreeTriggerPad = 0.05f;

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform Pose(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(glm::normalize(q)), ToBt(p));
}

inline bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(PoseEpsilon)));
}
inline bool Near(const glm::quat& a, const glm::quat& b) {
    return std::fabs(glm::dot(a, b)) >= 1.0f - PoseEpsilon;
}

inline std::unique_ptr<btBoxShape> MakeBox(const glm::vec3& half) {
    const glm::vec3 h = glm::max(half, glm::vec3(MinHalfExtent));
    auto shape = std::make_unique<btBoxShape>(ToBt(h));
    // Thin boxes (labels, panels) keep their size: the margin may not exceed half their thickness.
    shape->setMargin(std::min(DefaultMargin, 0.5f * std::min({h.x, h.y, h.z})));
    return shape;
}

// Trigger pairs never reach the narrow phase; triggers are tested box against box by the system.
class TriggerAwareDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

// Which broadphase pairs exist: the layer matrix, and no pairs between two solids that cannot move each
// other.
class LayerFilter final : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const std::array<std::uint32_t, LayerMask::LayerCount>& masks) : masks_(masks) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const bool triggerPair = !a->hasContactResponse() || !b->hasContactResponse();
        if (!triggerPair && a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
        const int la = a->getUserIndex();
        const int lb = b->getUserIndex();
        return (masks_[static_cast<std::size_t>(la)] & LayerMask::Bit(lb)) != 0;
    }

private:
    const std::array<std::uint32_t, LayerMask::LayerCount>& masks_;
};

inline int ClampLayer(int layer) {
    return std::clamp(layer, 0, LayerMask::LayerCount - 1);
}

inline std::array<std::uint32_t, LayerMask::LayerCount> AllLayersCollide() {
    std::array<std::uint32_t, LayerMask::LayerCount> m;
    m.fill(LayerMask::Everything);
    return m;
}

}  // namespace physimpl

// The Bullet side of the world: one slot per registered collider and body.

struct PhysicsSystem::Impl {
    struct BodySlot;

    struct Pair {
        Collider* a;
        Collider* b;
        bool operator<(const Pair& o) const {
            return std::less<const Collider*>()(a, o.a) || (a == o.a && std::less<const Collider*>()(b, o.b));
        }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
        bool Has(const Collider* c) const { return a == c || b == c; }
        Collider* Other(const Collider* c) const { return a == c ? b : a; }
    };

    struct ColliderSlot {
        Collider* collider = nullptr;
        Transform* transform = nullptr;
        BodySlot* body = nullptr;                   // the body whose compound this collider is part of
        RigidBody* attached = nullptr;              // the nearest body above (triggers included)
        std::unique_ptr<btCollisionObject> object;  // own object: a static solid or a trigger
        std::unique_ptr<btBoxShape> shape;
        bool ghost = false;
        // A trigger below a kinematic body (a walker's): it moves with the body nearly every step, so it
        // has no Bullet object to move; the system tests its box against the broadphase and against the
        // other free triggers, and the queries test it themselves.
        bool free = false;
        // pairClock when its box, layer or place in the world last changed.
        unsigned long changedAt = 0;
        // A ghost's last trigger test: what Bullet listed as overlapping it, in order, and the pairs found.
        unsigned long testedAt = 0;
        std::vector<const btCollisionObject*> seen;
        std::vector<Pair> found;
        Obb box;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        unsigned version = 0;
        int layer = 0;
        bool shapeDirty = true;
        bool queued = false;     // waiting for its body to be found again
        glm::vec3 relPos{0.0f};  // pose in the body's frame (parts only)
        glm::quat relRot{1.0f, 0.0f, 0.0f, 0.0f};
    };

    struct BodySlot {
        RigidBody* body = nullptr;
        unsigned long changedAt = 0;  // pairClock when its parts were last rebuilt
        Transform* transform = nullptr;
        std::unique_ptr<btRigidBody> rb;
        std::unique_ptr<btCollisionShape> shape;
        std::vector<std::unique_ptr<btBoxShape>> childShapes;
        std::vector<ColliderSlot*> parts;
        btTransform offset = btTransform::getIdentity();  // the Bullet body's frame in the object's frame
        unsigned version = 0;
        int layer = 0;
        bool partsDirty = true;
        bool inWorld = false;
        bool appliedKinematic = false;
        bool wasActive = true;
        bool movePosition = false;
        bool moveRotation = false;
        glm::vec3 targetPosition{0.0f};
        glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

    struct Event {
        Handle<Collider> self;
        Handle<Collider> other;
        EventKind kind;
    };

    explicit Impl(PhysicsSystem& system);
    ~Impl();

    // --- registration ---
    ColliderSlot* SlotOf(const Collider* c) {
        return c && c->slot_ >= 0 ? colliders[static_cast<std::size_t>(c->slot_)].get() : nullptr;
    }
    const ColliderSlot* SlotOf(const Collider* c) const {
        return c && c->slot_ >= 0 ? colliders[static_cast<std::size_t>(c->slot_)].get() : nullptr;
    }
    BodySlot* SlotOf(const RigidBody* b) {
        return b && b->slot_ >= 0 ? bodies[static_cast<std::size_t>(b->slot_)].get() : nullptr;
    }
    const BodySlot* SlotOf(const RigidBody* b) const {
        return b && b->slot_ >= 0 ? bodies[static_cast<std::size_t>(b->slot_)].get() : nullptr;
    }
    RigidBody* FindBody(const Collider* c) const;
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(RigidBody* b);
    void RemoveBody(RigidBody* b);
    // Marks a collider whose body may have changed; the next sync finds it again.
    void Queue(ColliderSlot& cs) {
        if (!cs.queued) {
            cs.queued = true;
            pending.push_back(&cs);
        }
        structureDirty = true;
        syncDirty = true;
        readLayers = true;
        ++queryStamp;
    }

    // --- structure and poses ---
    void SyncStructure();
    void SyncAll();
    void SyncCollider(ColliderSlot& cs);
    void DetachPart(ColliderSlot& cs);
    void CreateOwnObject(ColliderSlot& cs);
    void DestroyOwnObject(ColliderSlot& cs);
    void RebuildBody(BodySlot& b);
    void ApplyBodySettings(BodySlot& b);
    void Teleport(BodySlot& b);
    void ApplyMoves();
    void WriteBack();
    // Brings the boxes of the bodies a step moved up to date.
    void UpdateMovedBoxes();
    void WakeAround(const btCollisionObject* obj);
    // Whether a dynamic body is awake (and so moves in the next step).
    bool AnyBodyAwake() const {
        for (const auto& b : bodies)
            if (b->inWorld && !b->rb->isStaticOrKinematicObject() && b->rb->isActive()) return true;
        return false;
    }

    // --- notifications ---
    // Counts changes that can change which trigger pairs exist (a box, a layer, a collider or body come,
    // gone or rebuilt); a ghost whose overlap list and whose candidates did not change since its last test
    // keeps the pairs it found then.
    unsigned long pairClock = 1;
    void Touched(ColliderSlot& cs) { cs.changedAt = ++pairClock; }
    // The layer matrix changed: every ghost tests again.
    bool pairRulesChanged = true;
    // Whether ghost t's last test stands (nothing it saw, nor t itself, changed since).
    bool GhostPairsStand(const ColliderSlot& t) const;
    // The enter / stay / exit events of the current step, delivered after it.
    std::vector<Event> stepEvents;
    // With retest false the pairs of the last step stand (nothing moved or changed since).
    void UpdateTriggers(std::vector<Event>& events, bool retest);
    bool triggersKnown = false;
    // The kept trigger pairs were found to have no side that hears stays while the objects' components
    // stood at this stamp; valid until the pairs or the bodies above the colliders change (quietPairsKnown).
    unsigned long quietPairsStamp = 0;
    bool quietPairsKnown = false;
    void UpdateContacts(std::vector<Event>& events);
    // Sorts `current`, adds the events of what came (enter), stayed and went (exit) since `previous`, and
    // keeps `current` as the new `previous`. Stays (reportStay) only for the sides that hear them.
    void Diff(std::vector<Pair>& current, std::vector<Pair>& previous, EventKind enter, EventKind stay,
              EventKind exit, bool reportStay, std::vector<Event>& events) const;
    // Whether a notification to `self` reaches a component that overrides OnTriggerStay: Deliver hands it to
    // the components of self's object and of the object of the body above it.
    bool HearsStay(const Collider* self) const;
    void AddStays(const Pair& p, EventKind stay, std::vector<Event>& events) const;
    void Deliver(const Event& e, bool onlyInWorld) const;
    static void SendTo(GameObject* g, EventKind kind, const Handle<Collider>& other);

    // --- queries ---
    template <class F>
    void ForEachCollider(const btCollisionObject* obj, F&& f) const {
        if (obj->getUserIndex2() == physimpl::KindCollider) {
            f(*static_cast<ColliderSlot*>(obj->getUserPointer()));
            return;
        }
        const auto* b = static_cast<const BodySlot*>(obj->getUserPointer());
        for (ColliderSlot* p : b->parts)
            f(*p);
    }
    Collider* ColliderOf(const btCollisionObject* obj, int childIndex) const;
    // Whether a collider is tested as a free trigger (a trigger whose nearest body is kinematic).
    static bool WantsFree(const Collider& c, const RigidBody* attached);
    // The trigger pairs of the free trigger freeTriggers[i], added to `scratch`: with what Bullet holds, and
    // with the free triggers after it in the list.
    void FindFreeTriggerPairs(std::size_t i);
    void SetFree(ColliderSlot& cs, bool free) {
        if (cs.free == free) return;
        cs.free = free;
        if (free) {
            freeTriggers.push_back(&cs);
        } else {
            std::erase(freeTriggers, &cs);
        }
    }
    // Every collision object Bullet holds (static solids and triggers, bodies) whose box meets the box from
    // lo to hi, into `candidates`.
    void GatherInBox(const glm::vec3& lo, const glm::vec3& hi) {
        struct Collector final : public btBroadphaseAabbCallback {
            std::vector<const btCollisionObject*>* out = nullptr;
            bool process(const btBroadphaseProxy* proxy) override {
                out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
                return true;
            }
        } collector;
        candidates.clear();
        collector.out = &candidates;
        broadphase->aabbTest(physimpl::ToBt(lo), physimpl::ToBt(hi), collector);
    }
    template <class F>
    void ForEachFreeTrigger(F&& f) const {
        for (const ColliderSlot* cs : freeTriggers)
            f(*cs);
    }
    bool SeesTriggers(QueryTriggers q) const {
        return q == QueryTriggers::Collide || (q == QueryTriggers::UseGlobal && system.queriesHitTriggers());
    }
    bool LayersCollide(int a, int b) const {
        return (masks[static_cast<std::size_t>(a)] & LayerMask::Bit(b)) != 0;
    }
    void RefreshAllProxies();

    PhysicsSystem& system;
    std::array<std::uint32_t, LayerMask::LayerCount> masks;
    physimpl::LayerFilter filter;
    btGhostPairCallback ghostCallback;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<physimpl::TriggerAwareDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::vector<Pair> triggerPairs;
    std::vector<Pair> contactPairs;
    std::vector<Pair> scratch;
    std::vector<const btCollisionObject*> candidates;
    // The hits of the ray cast in progress, before they are sorted and copied out.
    std::vector<RaycastHit> rayHits;
    std::vector<ColliderSlot*> pending;
    // The colliders tested as free triggers, in the order they became free.
    std::vector<ColliderSlot*> freeTriggers;
    bool structureDirty = false;
    // SyncAll has work beyond the poll of moves and layers (a structure, part or shape change); with it
    // clear, no watched transform (one with a collider or body) moved and no layer changed since the last
    // SyncAll, there is nothing to sync.
    bool syncDirty = true;
    unsigned long syncedMoves = 0;
    unsigned long syncedLayers = 0;
    // The next sync reads every object's layer (one changed, or colliders came or changed place).
    bool readLayers = true;
    // Bumped by anything a query can see: a box moved or reshaped, a layer, a collider or body come or gone,
    // a step. The last ray cast is answered again from its hits while it and this stay the same.
    unsigned long queryStamp = 0;
    // Set while the sync just before a step runs: bodies moved then leave their boxes to the step.
    bool stepFollows = false;
    struct CastKey {
        unsigned long stamp = 0;
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f};
        float reach = 0.0f;
        std::uint32_t mask = 0;
        bool triggers = false;
        bool operator==(const CastKey&) const = default;
    };
    CastKey lastCast;
    bool lastCastValid = false;
    // The box round the last cast's segment: a collider that moves without touching it, before or after,
    // cannot change that cast's answer.
    glm::vec3 lastCastLo{0.0f};
    glm::vec3 lastCastHi{0.0f};
    void NoteMove(const Obb& before, const Obb& after) {
        if (!lastCastValid) return;
        auto touches = [&](const Obb& b) {
            const glm::vec3 h = b.AabbHalf();
            return glm::all(glm::lessThanEqual(b.center - h, lastCastHi)) &&
                   glm::all(glm::greaterThanEqual(b.center + h, lastCastLo));
        };
        if (touches(before) || touches(after)) ++queryStamp;
    }
    bool unloading = false;
    // Something in the Bullet world was added, removed or moved since the last step.
    bool changed = true;
    // A kinematic body was put somewhere else since the last step (kept apart from `changed`: such a step
    // may need the broadphase only).
    bool kinematicMoved = false;
    // Brings the broadphase up to date as a step would; false when a kinematic body meets a dynamic one, so
    // that the whole step is needed.
    bool BroadphaseOnlyStep();
    long steps = 0;  // Bullet steps taken
};

}  // namespace mm
