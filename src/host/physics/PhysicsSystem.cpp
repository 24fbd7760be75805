#include "host/physics/PhysicsSystem.h"

#include <algorithm>
#include <array>
#include <functional>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include "host/GameObject.h"
#include "host/Log.h"
#include "host/physics/Collider.h"
#include "host/physics/LayerMask.h"

namespace mm {
namespace {

// What a Bullet object's user pointer points at.
constexpr int KindCollider = 0;
constexpr int KindBody = 1;

constexpr float PoseEpsilon = 1e-4f;
constexpr float MinHalfExtent = 0.001f;
constexpr float DefaultMargin = 0.04f;
// Contact points at most this far apart count as touching.
constexpr float TouchDistance = 0.01f;
// A body without colliders gets the inertia of a unit cube of its mass.
constexpr float UnitCubeInertiaFactor = 1.0f / 6.0f;

const glm::vec4 StaticColour{0.25f, 0.85f, 0.3f, 1.0f};
const glm::vec4 DynamicColour{1.0f, 0.6f, 0.1f, 1.0f};
const glm::vec4 SleepingColour{0.55f, 0.55f, 0.55f, 1.0f};
const glm::vec4 KinematicColour{0.25f, 0.5f, 1.0f, 1.0f};
const glm::vec4 TriggerColour{1.0f, 0.95f, 0.2f, 1.0f};

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
btTransform Pose(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(glm::normalize(q)), ToBt(p));
}

bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(PoseEpsilon)));
}
bool Near(const glm::quat& a, const glm::quat& b) {
    return std::fabs(glm::dot(a, b)) >= 1.0f - PoseEpsilon;
}

std::unique_ptr<btBoxShape> MakeBox(const glm::vec3& half) {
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

struct ProxyCollector final : public btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

int ClampLayer(int layer) {
    return std::clamp(layer, 0, LayerMask::LayerCount - 1);
}

std::array<std::uint32_t, LayerMask::LayerCount> AllLayersCollide() {
    std::array<std::uint32_t, LayerMask::LayerCount> m;
    m.fill(LayerMask::Everything);
    return m;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The Bullet side of the world: one slot per registered collider and body.

struct PhysicsSystem::Impl {
    struct BodySlot;

    struct ColliderSlot {
        Collider* collider = nullptr;
        Transform* transform = nullptr;
        BodySlot* body = nullptr;                   // the body whose compound this collider is part of
        RigidBody* attached = nullptr;              // the nearest body above (triggers included)
        std::unique_ptr<btCollisionObject> object;  // own object: a static solid or a trigger
        std::unique_ptr<btBoxShape> shape;
        bool ghost = false;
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

    struct Event {
        Handle<Collider> self;
        Handle<Collider> other;
        EventKind kind;
    };

    explicit Impl(PhysicsSystem& system);
    ~Impl();

    // --- registration ---
    ColliderSlot* SlotOf(const Collider* c) const {
        return c && c->slot_ >= 0 ? colliders[static_cast<std::size_t>(c->slot_)].get() : nullptr;
    }
    BodySlot* SlotOf(const RigidBody* b) const {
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
    void WakeAround(const btCollisionObject* obj);

    // --- notifications ---
    void UpdateTriggers(std::vector<Event>& events);
    void UpdateContacts(std::vector<Event>& events);
    static void Diff(std::vector<Pair>& current, std::vector<Pair>& previous, EventKind enter, EventKind stay,
                     EventKind exit, bool reportStay, std::vector<Event>& events);
    void Deliver(const Event& e, bool onlyInWorld) const;
    static void SendTo(GameObject* g, EventKind kind, const Handle<Collider>& other);

    // --- queries ---
    template <class F>
    void ForEachCollider(const btCollisionObject* obj, F&& f) const {
        if (obj->getUserIndex2() == KindCollider) {
            f(*static_cast<ColliderSlot*>(obj->getUserPointer()));
            return;
        }
        const auto* b = static_cast<const BodySlot*>(obj->getUserPointer());
        for (ColliderSlot* p : b->parts)
            f(*p);
    }
    Collider* ColliderOf(const btCollisionObject* obj, int childIndex) const;
    bool SeesTriggers(QueryTriggers q) const {
        return q == QueryTriggers::Collide || (q == QueryTriggers::UseGlobal && system.queriesHitTriggers());
    }
    bool LayersCollide(int a, int b) const {
        return (masks[static_cast<std::size_t>(a)] & LayerMask::Bit(b)) != 0;
    }
    void RefreshAllProxies();

    PhysicsSystem& system;
    std::array<std::uint32_t, LayerMask::LayerCount> masks;
    LayerFilter filter;
    btGhostPairCallback ghostCallback;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<TriggerAwareDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::vector<Pair> triggerPairs;
    std::vector<Pair> contactPairs;
    std::vector<Pair> scratch;
    std::vector<const btCollisionObject*> candidates;
    std::vector<ColliderSlot*> pending;
    bool structureDirty = false;
    bool unloading = false;
};

PhysicsSystem::Impl::Impl(PhysicsSystem& owner) : system(owner), masks(AllLayersCollide()), filter(masks) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<TriggerAwareDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      config.get());
    // Static objects keep their boxes until they move; the system updates them then.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(ToBt(owner.gravity()));
}

PhysicsSystem::Impl::~Impl() {
    for (auto& cs : colliders) {
        if (cs->object) world->removeCollisionObject(cs->object.get());
        cs->collider->slot_ = -1;
        cs->collider->physics_ = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld) world->removeRigidBody(b->rb.get());
        b->body->slot_ = -1;
        b->body->physics_ = nullptr;
    }
    colliders.clear();
    bodies.clear();
}

// --- registration ---

RigidBody* PhysicsSystem::Impl::FindBody(const Collider* c) const {
    for (const GameObject* g = c->gameObject(); g; g = g->parent()) {
        for (const auto& comp : g->components()) {
            auto* rb = dynamic_cast<RigidBody*>(comp.get());
            if (rb && rb->slot_ >= 0) return rb;
        }
    }
    return nullptr;
}

void PhysicsSystem::Impl::AddCollider(Collider* c) {
    if (c->slot_ >= 0) return;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = c;
    slot->transform = c->transform();
    slot->layer = ClampLayer(c->gameObject()->layer());
    c->slot_ = static_cast<int>(colliders.size());
    c->physics_ = &system;
    colliders.push_back(std::move(slot));
    Queue(*colliders.back());
}

void PhysicsSystem::Impl::RemoveCollider(Collider* c) {
    ColliderSlot* cs = SlotOf(c);
    if (!cs) return;

    // The other side of every pair hears that this collider left; this side is switched off and hears
    // nothing.
    std::vector<Event> exits;
    auto drop = [&](std::vector<Pair>& pairs, EventKind kind) {
        for (const Pair& p : pairs)
            if (p.Has(c) && !unloading)
                exits.push_back({Handle<Collider>(p.Other(c)), Handle<Collider>(c), kind});
        std::erase_if(pairs, [c](const Pair& p) { return p.Has(c); });
    };
    drop(triggerPairs, EventKind::TriggerExit);
    drop(contactPairs, EventKind::CollisionExit);

    if (cs->queued) std::erase(pending, cs);
    if (cs->body) DetachPart(*cs);
    DestroyOwnObject(*cs);
    const std::size_t index = static_cast<std::size_t>(c->slot_);
    if (index + 1 != colliders.size()) {
        colliders[index] = std::move(colliders.back());
        colliders[index]->collider->slot_ = static_cast<int>(index);
    }
    colliders.pop_back();
    c->slot_ = -1;
    c->physics_ = nullptr;

    for (const Event& e : exits)
        Deliver(e, false);
}

void PhysicsSystem::Impl::AddBody(RigidBody* b) {
    if (b->slot_ >= 0) return;
    auto slot = std::make_unique<BodySlot>();
    slot->body = b;
    slot->transform = b->transform();
    slot->layer = ClampLayer(b->gameObject()->layer());
    b->slot_ = static_cast<int>(bodies.size());
    b->physics_ = &system;
    bodies.push_back(std::move(slot));
    structureDirty = true;
    // The colliders below may belong to this body now.
    for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>())
        if (ColliderSlot* cs = SlotOf(c)) Queue(*cs);
}

void PhysicsSystem::Impl::RemoveBody(RigidBody* b) {
    BodySlot* slot = SlotOf(b);
    if (!slot) return;
    for (ColliderSlot* p : slot->parts) {
        p->body = nullptr;
        Queue(*p);
    }
    slot->parts.clear();
    for (auto& cs : colliders) {
        if (cs->attached != b) continue;
        cs->attached = nullptr;
        Queue(*cs);
    }
    if (slot->inWorld) world->removeRigidBody(slot->rb.get());
    const std::size_t index = static_cast<std::size_t>(b->slot_);
    if (index + 1 != bodies.size()) {
        bodies[index] = std::move(bodies.back());
        bodies[index]->body->slot_ = static_cast<int>(index);
    }
    bodies.pop_back();
    b->slot_ = -1;
    b->physics_ = nullptr;
    structureDirty = true;
}

// --- structure ---

void PhysicsSystem::Impl::SyncStructure() {
    if (!structureDirty) return;
    structureDirty = false;
    std::vector<ColliderSlot*> batch;
    batch.swap(pending);
    for (ColliderSlot* cs : batch) {
        cs->queued = false;
        RigidBody* attached = FindBody(cs->collider);
        BodySlot* owner = (cs->collider->isTrigger() || !attached) ? nullptr : SlotOf(attached);
        cs->attached = attached;
        if (owner != cs->body) {
            if (cs->body) DetachPart(*cs);
            if (owner) {
                owner->parts.push_back(cs);
                owner->partsDirty = true;
                cs->body = owner;
            }
        }
        const bool wantsOwn = cs->body == nullptr;
        const bool wantsGhost = cs->collider->isTrigger();
        if (cs->object && (!wantsOwn || cs->ghost != wantsGhost)) DestroyOwnObject(*cs);
        if (wantsOwn && !cs->object) CreateOwnObject(*cs);
    }
    for (auto& b : bodies)
        if (b->partsDirty || !b->rb) RebuildBody(*b);
}

void PhysicsSystem::Impl::SyncAll() {
    SyncStructure();
    for (auto& b : bodies) {
        if (!b->rb) continue;
        const unsigned v = b->transform->WorldVersion();
        if (v != b->version) {
            b->version = v;
            Teleport(*b);
        }
        const int layer = ClampLayer(b->body->gameObject()->layer());
        if (layer != b->layer) {
            b->layer = layer;
            b->rb->setUserIndex(layer);
            if (b->inWorld) world->refreshBroadphaseProxy(b->rb.get());
        }
    }
    for (auto& cs : colliders)
        SyncCollider(*cs);
    SyncStructure();  // re-parenting found above
    for (auto& b : bodies)
        if (b->partsDirty) RebuildBody(*b);
}

void PhysicsSystem::Impl::SyncCollider(ColliderSlot& cs) {
    const unsigned v = cs.transform->WorldVersion();
    const int layer = ClampLayer(cs.collider->gameObject()->layer());
    if (v == cs.version && !cs.shapeDirty && layer == cs.layer) return;
    if (layer != cs.layer) {
        cs.layer = layer;
        if (cs.object) {
            cs.object->setUserIndex(layer);
            world->refreshBroadphaseProxy(cs.object.get());
        }
    }
    if (v == cs.version && !cs.shapeDirty) return;
    cs.version = v;
    const bool shapeChanged = cs.shapeDirty;
    cs.shapeDirty = false;
    const glm::vec3 oldHalf = cs.box.half;
    cs.box = cs.collider->WorldBox();
    cs.rotation = cs.transform->Rotation();

    if (cs.body) {
        BodySlot& b = *cs.body;
        if (!cs.collider->gameObject()->IsChildOf(b.body->gameObject())) {
            Queue(cs);
            return;
        }
        const glm::quat inv = glm::conjugate(b.transform->Rotation());
        const glm::vec3 relPos = inv * (cs.box.center - b.transform->Position());
        const glm::quat relRot = glm::normalize(inv * cs.rotation);
        if (shapeChanged || !Near(relPos, cs.relPos) || !Near(relRot, cs.relRot) ||
            !Near(oldHalf, cs.box.half))
            b.partsDirty = true;
        return;
    }
    if (!cs.object) return;
    const bool parentChanged = cs.attached ? !cs.collider->gameObject()->IsChildOf(cs.attached->gameObject())
                                           : FindBody(cs.collider) != nullptr;
    if (parentChanged) Queue(cs);
    if (shapeChanged || !Near(oldHalf, cs.box.half)) {
        auto shape = MakeBox(cs.box.half);
        cs.object->setCollisionShape(shape.get());
        cs.shape = std::move(shape);
    }
    if (!cs.ghost) WakeAround(cs.object.get());  // bodies resting on it at its old place
    cs.object->setWorldTransform(Pose(cs.box.center, cs.rotation));
    world->updateSingleAabb(cs.object.get());
    if (!cs.ghost) WakeAround(cs.object.get());
}

void PhysicsSystem::Impl::DetachPart(ColliderSlot& cs) {
    BodySlot* b = cs.body;
    if (!b) return;
    std::erase(b->parts, &cs);
    b->partsDirty = true;
    cs.body = nullptr;
}

void PhysicsSystem::Impl::CreateOwnObject(ColliderSlot& cs) {
    cs.box = cs.collider->WorldBox();
    cs.rotation = cs.transform->Rotation();
    cs.version = cs.transform->WorldVersion();
    cs.layer = ClampLayer(cs.collider->gameObject()->layer());
    cs.shapeDirty = false;
    cs.ghost = cs.collider->isTrigger();
    cs.shape = MakeBox(cs.box.half);
    if (cs.ghost) {
        auto ghost = std::make_unique<btGhostObject>();
        ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                 btCollisionObject::CF_STATIC_OBJECT);
        cs.object = std::move(ghost);
    } else {
        cs.object = std::make_unique<btCollisionObject>();
        cs.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    btCollisionObject* obj = cs.object.get();
    obj->setCollisionShape(cs.shape.get());
    obj->setWorldTransform(Pose(cs.box.center, cs.rotation));
    obj->setUserPointer(&cs);
    obj->setUserIndex(cs.layer);
    obj->setUserIndex2(KindCollider);
    obj->setFriction(0.6f);
    // Static objects never need their box recomputed by Bullet; the system updates it when they move.
    obj->setActivationState(ISLAND_SLEEPING);
    world->addCollisionObject(obj, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (!cs.ghost) WakeAround(obj);
}

void PhysicsSystem::Impl::DestroyOwnObject(ColliderSlot& cs) {
    if (!cs.object) return;
    world->removeCollisionObject(cs.object.get());
    if (!cs.ghost) WakeAround(cs.object.get());
    cs.object.reset();
    cs.shape.reset();
    cs.ghost = false;
}

void PhysicsSystem::Impl::RebuildBody(BodySlot& b) {
    if (b.inWorld) {
        world->removeRigidBody(b.rb.get());
        b.inWorld = false;
    }
    const glm::vec3 pos = b.transform->Position();
    const glm::quat rot = b.transform->Rotation();
    const glm::quat inv = glm::conjugate(rot);
    float minHalf = 0.5f;
    float totalVolume = 0.0f;
    glm::vec3 weighted(0.0f);
    for (ColliderSlot* p : b.parts) {
        p->box = p->collider->WorldBox();
        p->rotation = p->transform->Rotation();
        p->version = p->transform->WorldVersion();
        p->shapeDirty = false;
        p->relPos = inv * (p->box.center - pos);
        p->relRot = glm::normalize(inv * p->rotation);
        const glm::vec3 h = glm::max(p->box.half, glm::vec3(MinHalfExtent));
        const float volume = h.x * h.y * h.z;
        totalVolume += volume;
        weighted += p->relPos * volume;
        minHalf = std::min({minHalf, h.x, h.y, h.z});
    }

    // The old shapes stay alive until the body no longer points at them.
    std::vector<std::unique_ptr<btBoxShape>> oldChildren = std::move(b.childShapes);
    std::unique_ptr<btCollisionShape> oldShape = std::move(b.shape);
    b.childShapes.clear();
    if (b.parts.empty()) {
        b.shape = std::make_unique<btEmptyShape>();
        b.offset = btTransform::getIdentity();
    } else if (b.parts.size() == 1) {
        const ColliderSlot& p = *b.parts.front();
        b.shape = MakeBox(p.box.half);
        b.offset = Pose(p.relPos, p.relRot);
    } else {
        const glm::vec3 com = totalVolume > 0.0f ? weighted / totalVolume : glm::vec3(0.0f);
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
        for (ColliderSlot* p : b.parts) {
            auto child = MakeBox(p->box.half);
            compound->addChildShape(Pose(p->relPos - com, p->relRot), child.get());
            b.childShapes.push_back(std::move(child));
        }
        b.shape = std::move(compound);
        b.offset = btTransform(btQuaternion::getIdentity(), ToBt(com));
    }

    if (!b.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(b.body->mass(), nullptr, b.shape.get());
        info.m_friction = 0.6f;
        b.rb = std::make_unique<btRigidBody>(info);
        b.rb->setUserPointer(&b);
        b.rb->setUserIndex2(KindBody);
    } else {
        b.rb->setCollisionShape(b.shape.get());
    }
    const btTransform t = Pose(pos, rot) * b.offset;
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    b.rb->setCcdMotionThreshold(minHalf);
    b.rb->setCcdSweptSphereRadius(0.5f * minHalf);
    b.version = b.transform->WorldVersion();
    b.layer = ClampLayer(b.body->gameObject()->layer());
    b.rb->setUserIndex(b.layer);
    b.partsDirty = false;
    ApplyBodySettings(b);
}

void PhysicsSystem::Impl::ApplyBodySettings(BodySlot& b) {
    if (!b.rb) return;
    const RigidBody& body = *b.body;
    btRigidBody& rb = *b.rb;
    if (b.inWorld) {
        world->removeRigidBody(&rb);
        b.inWorld = false;
    }
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body.isKinematic()) {
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setCollisionFlags(flags);
        const float mass = body.mass();
        btVector3 inertia(0, 0, 0);
        if (b.parts.empty()) {
            inertia = btVector3(1, 1, 1) * (mass * UnitCubeInertiaFactor);
        } else {
            b.shape->calculateLocalInertia(mass, inertia);
        }
        rb.setMassProps(mass, inertia);
        rb.updateInertiaTensor();
        if (b.appliedKinematic) {
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        }
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0.0f);
    }
    b.appliedKinematic = body.isKinematic();
    rb.setDamping(body.drag(), body.angularDrag());
    const unsigned c = body.constraints();
    rb.setLinearFactor(btVector3((c & BodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                 (c & BodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                 (c & BodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
    rb.setAngularFactor(btVector3((c & BodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                  (c & BodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                  (c & BodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
    const bool gravity = body.useGravity() && !body.isKinematic();
    if (gravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    world->addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rb.setGravity(gravity ? ToBt(system.gravity()) : btVector3(0, 0, 0));
    b.inWorld = true;
    b.wasActive = true;
}

void PhysicsSystem::Impl::Teleport(BodySlot& b) {
    const btTransform t = Pose(b.transform->Position(), b.transform->Rotation()) * b.offset;
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    if (!b.body->isKinematic()) b.rb->activate(true);
    if (b.inWorld) world->updateSingleAabb(b.rb.get());
}

void PhysicsSystem::Impl::ApplyMoves() {
    for (auto& slot : bodies) {
        BodySlot& b = *slot;
        if (!b.rb || (!b.movePosition && !b.moveRotation)) continue;
        const glm::vec3 p = b.movePosition ? b.targetPosition : b.transform->Position();
        const glm::quat q = b.moveRotation ? glm::normalize(b.targetRotation) : b.transform->Rotation();
        b.movePosition = false;
        b.moveRotation = false;
        const btTransform t = Pose(p, q) * b.offset;
        b.rb->setWorldTransform(t);
        // A kinematic body keeps its last pose as the start of the move, so the step gives it a velocity.
        if (!b.body->isKinematic()) {
            b.rb->setInterpolationWorldTransform(t);
            b.rb->activate(true);
        }
        b.transform->SetPositionAndRotation(p, q);
        b.version = b.transform->WorldVersion();
        if (b.inWorld) world->updateSingleAabb(b.rb.get());
    }
}

void PhysicsSystem::Impl::WriteBack() {
    for (auto& slot : bodies) {
        BodySlot& b = *slot;
        if (!b.rb || b.body->isKinematic()) continue;
        const bool active = b.rb->isActive();
        if (!active && !b.wasActive) continue;
        b.wasActive = active;
        const btTransform t = b.rb->getWorldTransform() * b.offset.inverse();
        b.transform->SetPositionAndRotation(ToGlm(t.getOrigin()), ToGlm(t.getRotation()));
        b.version = b.transform->WorldVersion();
    }
}

void PhysicsSystem::Impl::WakeAround(const btCollisionObject* obj) {
    struct Waker final : public btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (!o->isStaticOrKinematicObject() && !o->isActive()) o->activate(true);
            return true;
        }
    } waker;
    btVector3 lo;
    btVector3 hi;
    obj->getCollisionShape()->getAabb(obj->getWorldTransform(), lo, hi);
    const btVector3 pad(TouchDistance, TouchDistance, TouchDistance);
    broadphase->aabbTest(lo - pad, hi + pad, waker);
}

// --- notifications ---

void PhysicsSystem::Impl::UpdateTriggers(std::vector<Event>& events) {
    scratch.clear();
    for (auto& slot : colliders) {
        ColliderSlot& t = *slot;
        if (!t.ghost) continue;
        auto* ghost = static_cast<btGhostObject*>(t.object.get());
        for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
            ForEachCollider(ghost->getOverlappingObject(i), [&](const ColliderSlot& o) {
                if (&o == &t || (t.attached && t.attached == o.attached)) return;
                if (!LayersCollide(t.layer, o.layer) || !t.box.Overlaps(o.box)) return;
                Collider* a = t.collider;
                Collider* b = o.collider;
                if (std::less<const Collider*>()(b, a)) std::swap(a, b);
                scratch.push_back({a, b});
            });
        }
    }
    Diff(scratch, triggerPairs, EventKind::TriggerEnter, EventKind::TriggerStay, EventKind::TriggerExit, true,
         events);
}

Collider* PhysicsSystem::Impl::ColliderOf(const btCollisionObject* obj, int childIndex) const {
    if (obj->getUserIndex2() == KindCollider)
        return static_cast<const ColliderSlot*>(obj->getUserPointer())->collider;
    const auto* b = static_cast<const BodySlot*>(obj->getUserPointer());
    if (b->parts.empty()) return nullptr;
    const std::size_t i = childIndex >= 0 && static_cast<std::size_t>(childIndex) < b->parts.size()
                              ? static_cast<std::size_t>(childIndex)
                              : 0;
    return b->parts[i]->collider;
}

void PhysicsSystem::Impl::UpdateContacts(std::vector<Event>& events) {
    scratch.clear();
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > TouchDistance) continue;
            Collider* a = ColliderOf(m->getBody0(), pt.m_index0);
            Collider* b = ColliderOf(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) break;
            if (std::less<const Collider*>()(b, a)) std::swap(a, b);
            scratch.push_back({a, b});
            break;
        }
    }
    Diff(scratch, contactPairs, EventKind::CollisionEnter, EventKind::CollisionEnter,
         EventKind::CollisionExit, false, events);
}

void PhysicsSystem::Impl::Diff(std::vector<Pair>& current, std::vector<Pair>& previous, EventKind enter,
                               EventKind stay, EventKind exit, bool reportStay, std::vector<Event>& events) {
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());
    auto both = [&](const Pair& p, EventKind kind) {
        events.push_back({Handle<Collider>(p.a), Handle<Collider>(p.b), kind});
        events.push_back({Handle<Collider>(p.b), Handle<Collider>(p.a), kind});
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < current.size() || j < previous.size()) {
        if (j == previous.size() || (i < current.size() && current[i] < previous[j])) {
            both(current[i++], enter);
        } else if (i == current.size() || previous[j] < current[i]) {
            both(previous[j++], exit);
        } else {
            if (reportStay) both(current[i], stay);
            ++i;
            ++j;
        }
    }
    previous.swap(current);
}

void PhysicsSystem::Impl::Deliver(const Event& e, bool onlyInWorld) const {
    Collider* self = e.self.Get();
    Collider* other = e.other.Get();
    if (!self || !other) return;
    // A collider switched off by an earlier handler of the same step has had its exits already.
    if (onlyInWorld && (!self->inWorld() || !other->inWorld())) return;
    GameObject* g = self->gameObject();
    const ColliderSlot* cs = SlotOf(self);
    RigidBody* body = cs ? cs->attached : nullptr;
    Handle<GameObject> bodyObject(body && body->gameObject() != g ? body->gameObject() : nullptr);
    SendTo(g, e.kind, e.other);
    if (GameObject* bo = bodyObject.Get()) SendTo(bo, e.kind, e.other);
}

void PhysicsSystem::Impl::SendTo(GameObject* g, EventKind kind, const Handle<Collider>& other) {
    const Handle<GameObject> life(g);
    // Index 0 is the Transform. Handlers may add or remove components, so the list is re-read each time.
    for (std::size_t i = 1; life && i < g->components().size(); ++i) {
        Component* c = g->components()[i].get();
        Collider* o = other.Get();
        if (!o) return;
        if (c->IsDestroying()) continue;
        switch (kind) {
            case EventKind::TriggerEnter:
                c->OnTriggerEnter(*o);
                break;
            case EventKind::TriggerStay:
                c->OnTriggerStay(*o);
                break;
            case EventKind::TriggerExit:
                c->OnTriggerExit(*o);
                break;
            case EventKind::CollisionEnter:
                c->OnCollisionEnter(*o);
                break;
            case EventKind::CollisionExit:
                c->OnCollisionExit(*o);
                break;
        }
    }
}

void PhysicsSystem::Impl::RefreshAllProxies() {
    for (auto& cs : colliders)
        if (cs->object) world->refreshBroadphaseProxy(cs->object.get());
    for (auto& b : bodies)
        if (b->inWorld) world->refreshBroadphaseProxy(b->rb.get());
}

// ---------------------------------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::Get() {
    return Engine::Get().GetSystem<PhysicsSystem>(Order);
}

PhysicsSystem* PhysicsSystem::Find() {
    return Engine::Exists() ? Engine::Get().FindSystem<PhysicsSystem>() : nullptr;
}

// --- world ---

void PhysicsSystem::SetGravity(const glm::vec3& g) {
    gravity_ = g;
    impl_->world->setGravity(ToBt(g));
    for (auto& b : impl_->bodies) {
        if (!b->rb || !b->body->useGravity() || b->body->isKinematic()) continue;
        b->rb->setGravity(ToBt(g));
        b->rb->activate(true);
    }
}

// --- layers ---

void PhysicsSystem::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= LayerMask::LayerCount || layerB < 0 || layerB >= LayerMask::LayerCount) {
        Log::Error("IgnoreLayerCollision: layers out of range: " + std::to_string(layerA) + ", " +
                   std::to_string(layerB));
        return;
    }
    auto& m = impl_->masks;
    const auto a = static_cast<std::size_t>(layerA);
    const auto b = static_cast<std::size_t>(layerB);
    if (ignore) {
        m[a] &= ~LayerMask::Bit(layerB);
        m[b] &= ~LayerMask::Bit(layerA);
    } else {
        m[a] |= LayerMask::Bit(layerB);
        m[b] |= LayerMask::Bit(layerA);
    }
    impl_->RefreshAllProxies();
}

bool PhysicsSystem::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= LayerMask::LayerCount || layerB < 0 || layerB >= LayerMask::LayerCount)
        return false;
    return !impl_->LayersCollide(layerA, layerB);
}

std::uint32_t PhysicsSystem::CollisionMask(int layer) const {
    if (layer < 0 || layer >= LayerMask::LayerCount) return 0;
    return impl_->masks[static_cast<std::size_t>(layer)];
}

// --- queries ---

bool PhysicsSystem::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, std::uint32_t mask,
                            QueryTriggers triggers) {
    RaycastHit nearest;
    const int n = RaycastAll(ray, &nearest, 1, maxDistance, mask, triggers);
    if (n > 0 && hit) *hit = nearest;
    return n > 0;
}

int PhysicsSystem::RaycastAll(const Ray& ray, RaycastHit* hits, int maxHits, float maxDistance,
                              std::uint32_t mask, QueryTriggers triggers) {
    if (!hits || maxHits <= 0) return 0;
    const float len = glm::length(ray.direction);
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return 0;
    Impl& w = *impl_;
    w.SyncAll();
    const glm::vec3 dir = ray.direction / len;
    const float reach = std::min(maxDistance, MaxQueryDistance);
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + dir * reach);

    ProxyCollector collector;
    w.candidates.clear();
    collector.out = &w.candidates;
    for (int i = 0; i < 3; ++i) {
        collector.m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
        collector.m_signs[i] = collector.m_rayDirectionInverse[i] < 0.0f ? 1u : 0u;
    }
    collector.m_lambda_max = reach;
    w.broadphase->rayTest(from, to, collector);

    const bool seeTriggers = w.SeesTriggers(triggers);
    std::vector<RaycastHit> found;
    for (const btCollisionObject* obj : w.candidates) {
        w.ForEachCollider(obj, [&](const Impl::ColliderSlot& cs) {
            if (!(mask & LayerMask::Bit(cs.layer))) return;
            if (cs.collider->isTrigger() && !seeTriggers) return;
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
        });
    }
    std::sort(found.begin(), found.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    const int n = std::min(maxHits, static_cast<int>(found.size()));
    std::copy_n(found.begin(), n, hits);
    return n;
}

std::vector<Collider*> PhysicsSystem::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                 const glm::quat& rotation, std::uint32_t mask,
                                                 QueryTriggers triggers) {
    Impl& w = *impl_;
    w.SyncAll();
    const Obb query = Obb::FromPose(center, rotation, halfExtents);
    struct Collector final : public btBroadphaseAabbCallback {
        std::vector<const btCollisionObject*>* out = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } collector;
    w.candidates.clear();
    collector.out = &w.candidates;
    const glm::vec3 h = query.AabbHalf();
    w.broadphase->aabbTest(ToBt(center - h), ToBt(center + h), collector);
    const bool seeTriggers = w.SeesTriggers(triggers);
    std::vector<Collider*> out;
    for (const btCollisionObject* obj : w.candidates) {
        w.ForEachCollider(obj, [&](const Impl::ColliderSlot& cs) {
            if (!(mask & LayerMask::Bit(cs.layer))) return;
            if (cs.collider->isTrigger() && !seeTriggers) return;
            if (query.Overlaps(cs.box)) out.push_back(cs.collider);
        });
    }
    return out;
}

void PhysicsSystem::SyncTransforms() {
    impl_->SyncAll();
}

// --- debug ---

std::vector<DebugLine> PhysicsSystem::DebugLines() {
    static constexpr std::array<std::array<int, 2>, 12> Edges{
        {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};
    Impl& w = *impl_;
    w.SyncAll();
    std::vector<DebugLine> lines;
    lines.reserve(w.colliders.size() * Edges.size());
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

// --- counts ---

int PhysicsSystem::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}

int PhysicsSystem::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}

int PhysicsSystem::awakeBodyCount() const {
    int n = 0;
    for (const auto& b : impl_->bodies)
        if (b->rb && !b->body->isKinematic() && b->rb->isActive()) ++n;
    return n;
}

// --- frame ---

void PhysicsSystem::FixedStep(float dt) {
    Impl& w = *impl_;
    w.unloading = false;
    if (dt <= 0.0f) return;
    w.SyncAll();
    w.ApplyMoves();
    w.world->stepSimulation(dt, 0, dt);
    w.WriteBack();
    // Boxes of moved bodies, so that triggers and the queries until the next step see where things are now.
    w.world->updateAabbs();
    w.SyncAll();
    std::vector<Impl::Event> events;
    w.UpdateTriggers(events);
    w.UpdateContacts(events);
    for (const Impl::Event& e : events)
        w.Deliver(e, true);
}

void PhysicsSystem::PreUpdate() {
    impl_->unloading = false;
}

void PhysicsSystem::OnSceneUnloading(Scene& /*scene*/) {
    impl_->unloading = true;
}

// --- used by the components ---

void PhysicsSystem::Add(Collider* collider) {
    impl_->AddCollider(collider);
}

void PhysicsSystem::Remove(Collider* collider) {
    impl_->RemoveCollider(collider);
}

void PhysicsSystem::ColliderChanged(Collider* collider) {
    Impl::ColliderSlot* cs = impl_->SlotOf(collider);
    if (!cs) return;
    cs->shapeDirty = true;
    // A trigger has its own object; a solid below a body is part of the body.
    const bool wantsOwn = collider->isTrigger() || !cs->attached;
    if (collider->isTrigger() != cs->ghost || wantsOwn != (cs->body == nullptr)) impl_->Queue(*cs);
}

RigidBody* PhysicsSystem::AttachedBody(const Collider* collider) const {
    impl_->SyncStructure();
    const Impl::ColliderSlot* cs = impl_->SlotOf(collider);
    return cs ? cs->attached : nullptr;
}

void PhysicsSystem::Add(RigidBody* body) {
    impl_->AddBody(body);
}

void PhysicsSystem::Remove(RigidBody* body) {
    impl_->RemoveBody(body);
}

void PhysicsSystem::BodySettingsChanged(RigidBody* body) {
    Impl::BodySlot* b = impl_->SlotOf(body);
    if (b && b->rb) impl_->ApplyBodySettings(*b);
}

glm::vec3 PhysicsSystem::Velocity(const RigidBody* body, bool angular) const {
    impl_->SyncStructure();
    const Impl::BodySlot* b = impl_->SlotOf(body);
    if (!b || !b->rb) return glm::vec3(0.0f);
    return ToGlm(angular ? b->rb->getAngularVelocity() : b->rb->getLinearVelocity());
}

void PhysicsSystem::SetVelocity(RigidBody* body, const glm::vec3& v, bool angular) {
    impl_->SyncStructure();
    Impl::BodySlot* b = impl_->SlotOf(body);
    if (!b || !b->rb || body->isKinematic()) return;
    if (angular) {
        b->rb->setAngularVelocity(ToBt(v));
    } else {
        b->rb->setLinearVelocity(ToBt(v));
    }
    b->rb->activate(true);
}

void PhysicsSystem::ApplyForce(RigidBody* body, const glm::vec3& f, ForceMode mode, bool torque) {
    impl_->SyncStructure();
    Impl::BodySlot* b = impl_->SlotOf(body);
    if (!b || !b->rb || body->isKinematic()) return;
    btRigidBody& rb = *b->rb;
    rb.activate(true);
    const btVector3 v = ToBt(f);
    switch (mode) {
        case ForceMode::Force:
            if (torque) {
                rb.applyTorque(v);
            } else {
                rb.applyCentralForce(v);
            }
            break;
        case ForceMode::Acceleration:
            if (torque) {
                rb.setAngularVelocity(rb.getAngularVelocity() +
                                      v * rb.getAngularFactor() * Engine::Get().fixedDeltaTime());
            } else {
                rb.applyCentralForce(v * body->mass());
            }
            break;
        case ForceMode::Impulse:
            if (torque) {
                rb.applyTorqueImpulse(v);
            } else {
                rb.applyCentralImpulse(v);
            }
            break;
        case ForceMode::VelocityChange:
            if (torque) {
                rb.setAngularVelocity(rb.getAngularVelocity() + v * rb.getAngularFactor());
            } else {
                rb.setLinearVelocity(rb.getLinearVelocity() + v * rb.getLinearFactor());
            }
            break;
    }
}

void PhysicsSystem::QueueMove(RigidBody* body, const glm::vec3* position, const glm::quat* rotation) {
    Impl::BodySlot* b = impl_->SlotOf(body);
    if (!b) return;
    if (position) {
        b->movePosition = true;
        b->targetPosition = *position;
    }
    if (rotation) {
        b->moveRotation = true;
        b->targetRotation = *rotation;
    }
}

bool PhysicsSystem::IsSleeping(const RigidBody* body) const {
    impl_->SyncStructure();
    const Impl::BodySlot* b = impl_->SlotOf(body);
    if (!b || !b->rb) return true;
    return !body->isKinematic() && !b->rb->isActive();
}

void PhysicsSystem::SetSleeping(RigidBody* body, bool sleeping) {
    impl_->SyncStructure();
    Impl::BodySlot* b = impl_->SlotOf(body);
    if (!b || !b->rb || body->isKinematic()) return;
    if (sleeping) {
        b->rb->setLinearVelocity(btVector3(0, 0, 0));
        b->rb->setAngularVelocity(btVector3(0, 0, 0));
        b->rb->setActivationState(ISLAND_SLEEPING);
    } else {
        b->rb->activate(true);
    }
}

}  // namespace mm
