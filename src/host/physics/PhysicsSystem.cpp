// PhysicsSystem: the Bullet world, registration of colliders and bodies, the structure sync and the frame;
// the other parts are in PhysicsSystem*.cpp.

#include "host/physics/PhysicsSystem.h"

#include "host/Engine.h"
#include "host/physics/PhysicsSystemImpl.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "host/GameObject.h"
#include "host/Log.h"
#include "host/Transform.h"

namespace mm {
using namespace physimpl;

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
    // Room for a street full of walkers without growing in play.
    freeTriggers.reserve(64);
    world->setGravity(ToBt(owner.gravity()));
}

PhysicsSystem::Impl::~Impl() {
    for (auto& cs : colliders) {
        if (cs->object) world->removeCollisionObject(cs->object.get());
        cs->transform->RemoveWatch();
        cs->collider->slot_ = -1;
        cs->collider->physics_ = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld) world->removeRigidBody(b->rb.get());
        b->transform->RemoveWatch();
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
    // Its moves (and its parents') make the next sync look at the colliders again.
    slot->transform->AddWatch();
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
    syncDirty = true;
    ++queryStamp;
    quietPairsKnown = false;
    drop(triggerPairs, EventKind::TriggerExit);
    drop(contactPairs, EventKind::CollisionExit);

    if (cs->queued) std::erase(pending, cs);
    SetFree(*cs, false);
    if (cs->body) DetachPart(*cs);
    DestroyOwnObject(*cs);
    cs->transform->RemoveWatch();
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
    slot->transform->AddWatch();
    slot->layer = ClampLayer(b->gameObject()->layer());
    b->slot_ = static_cast<int>(bodies.size());
    b->physics_ = &system;
    bodies.push_back(std::move(slot));
    structureDirty = true;
    syncDirty = true;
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
    slot->transform->RemoveWatch();
    changed = true;
    const std::size_t index = static_cast<std::size_t>(b->slot_);
    if (index + 1 != bodies.size()) {
        bodies[index] = std::move(bodies.back());
        bodies[index]->body->slot_ = static_cast<int>(index);
    }
    bodies.pop_back();
    b->slot_ = -1;
    b->physics_ = nullptr;
    structureDirty = true;
    syncDirty = true;
    ++queryStamp;
}

// --- structure ---

void PhysicsSystem::Impl::SyncStructure() {
    if (!structureDirty) return;
    structureDirty = false;
    ++queryStamp;
    quietPairsKnown = false;  // the bodies above colliders (whose objects hear stays too) may change
    std::vector<ColliderSlot*> batch;
    batch.swap(pending);
    for (ColliderSlot* cs : batch) {
        cs->queued = false;
        Touched(*cs);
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
        const bool wantsFree = cs->body == nullptr && WantsFree(*cs->collider, attached);
        const bool wantsOwn = cs->body == nullptr && !wantsFree;
        const bool wantsGhost = cs->collider->isTrigger();
        if (cs->object && (!wantsOwn || cs->ghost != wantsGhost)) DestroyOwnObject(*cs);
        if (wantsOwn && !cs->object) CreateOwnObject(*cs);
        if (wantsFree && !cs->free) {
            cs->box = cs->collider->WorldBox();
            cs->rotation = cs->transform->Rotation();
            cs->version = cs->transform->worldVersion();
            cs->layer = ClampLayer(cs->collider->gameObject()->layer());
            cs->shapeDirty = false;
            triggersKnown = false;
        }
        SetFree(*cs, wantsFree);
    }
    for (auto& b : bodies)
        if (b->partsDirty || !b->rb) RebuildBody(*b);
}

void PhysicsSystem::Impl::SyncAll() {
    // Only moves of the transforms physics reads count: widgets and drawn-only parts moving leave it alone.
    const unsigned long moves = Transform::watchedMovesVersion();
    const unsigned long layers = GameObject::layersVersion();
    if (!syncDirty && moves == syncedMoves && layers == syncedLayers) return;
    syncDirty = false;
    // Layers are read again only when one changed (or something came) since the last sync.
    readLayers = readLayers || layers != syncedLayers;
    SyncStructure();
    for (auto& b : bodies) {
        if (!b->rb) continue;
        const unsigned v = b->transform->worldVersion();
        if (v != b->version) {
            b->version = v;
            Teleport(*b);
        }
        if (!readLayers) continue;
        const int layer = ClampLayer(b->body->gameObject()->layer());
        if (layer != b->layer) {
            b->layer = layer;
            b->rb->setUserIndex(layer);
            if (b->inWorld) world->refreshBroadphaseProxy(b->rb.get());
            changed = true;
        }
    }
    for (auto& cs : colliders)
        SyncCollider(*cs);
    SyncStructure();  // re-parenting found above
    for (auto& b : bodies)
        if (b->partsDirty) RebuildBody(*b);
    // What moved while syncing (nothing, as a rule) is looked at again next time.
    syncedMoves = moves;
    syncedLayers = layers;
    readLayers = false;
}

void PhysicsSystem::Impl::SyncCollider(ColliderSlot& cs) {
    const unsigned v = cs.transform->worldVersion();
    const int layer = readLayers ? ClampLayer(cs.collider->gameObject()->layer()) : cs.layer;
    if (v == cs.version && !cs.shapeDirty && layer == cs.layer) return;
    Touched(cs);
    if (layer != cs.layer) {
        ++queryStamp;
        cs.layer = layer;
        triggersKnown = false;  // which triggers it sets off may change
        if (cs.object) {
            cs.object->setUserIndex(layer);
            world->refreshBroadphaseProxy(cs.object.get());
            changed = true;
        }
    }
    if (v == cs.version && !cs.shapeDirty) return;
    cs.version = v;
    triggersKnown = false;  // its box moves
    const bool shapeChanged = cs.shapeDirty;
    cs.shapeDirty = false;
    const Obb oldBox = cs.box;
    const glm::vec3 oldHalf = oldBox.half;
    cs.box = cs.collider->WorldBox();
    cs.rotation = cs.transform->Rotation();
    NoteMove(oldBox, cs.box);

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
    if (!cs.object && !cs.free) return;
    const bool parentChanged = cs.attached ? !cs.collider->gameObject()->IsChildOf(cs.attached->gameObject())
                                           : FindBody(cs.collider) != nullptr;
    if (parentChanged) Queue(cs);
    if (cs.free) return;  // its box is all there is of it
    if (shapeChanged || !Near(oldHalf, cs.box.half)) {
        auto shape = MakeBox(cs.box.half);
        cs.object->setCollisionShape(shape.get());
        cs.shape = std::move(shape);
    }
    if (!cs.ghost) WakeAround(cs.object.get());  // bodies resting on it at its old place
    cs.object->setWorldTransform(Pose(cs.box.center, cs.rotation));
    world->updateSingleAabb(cs.object.get());
    changed = true;
    if (!cs.ghost) WakeAround(cs.object.get());
}

bool PhysicsSystem::Impl::BroadphaseOnlyStep() {
    // What the step's first part does: the boxes of the active objects (kinematic bodies never sleep, and
    // nothing else is awake here), then the broadphase pairs (the ghosts' overlap lists with them).
    for (auto& b : bodies)
        if (b->inWorld && b->rb->isKinematicObject()) world->updateSingleAabb(b->rb.get());
    broadphase->calculateOverlappingPairs(dispatcher.get());
    // A kinematic body touching a dynamic one (asleep, or it would have been awake) needs the whole step:
    // the contact, the push, the waking.
    btOverlappingPairCache* cache = broadphase->getOverlappingPairCache();
    const int n = cache->getNumOverlappingPairs();
    const btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
    for (int i = 0; i < n; ++i) {
        const auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        const auto* c = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if (!a->hasContactResponse() || !c->hasContactResponse()) continue;
        const bool meet = (a->isKinematicObject() && !c->isStaticOrKinematicObject()) ||
                          (c->isKinematicObject() && !a->isStaticOrKinematicObject());
        if (meet) return false;
    }
    return true;
}

bool PhysicsSystem::Impl::WantsFree(const Collider& c, const RigidBody* attached) {
    return c.isTrigger() && attached && attached->isKinematic();
}

void PhysicsSystem::Impl::DetachPart(ColliderSlot& cs) {
    BodySlot* b = cs.body;
    if (!b) return;
    syncDirty = true;
    std::erase(b->parts, &cs);
    b->partsDirty = true;
    cs.body = nullptr;
}

void PhysicsSystem::Impl::CreateOwnObject(ColliderSlot& cs) {
    Touched(cs);
    cs.box = cs.collider->WorldBox();
    cs.rotation = cs.transform->Rotation();
    cs.version = cs.transform->worldVersion();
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
    changed = true;
    if (!cs.ghost) WakeAround(obj);
}

void PhysicsSystem::Impl::DestroyOwnObject(ColliderSlot& cs) {
    if (!cs.object) return;
    world->removeCollisionObject(cs.object.get());
    changed = true;
    if (!cs.ghost) WakeAround(cs.object.get());
    cs.object.reset();
    cs.shape.reset();
    cs.ghost = false;
}

void PhysicsSystem::Impl::RefreshAllProxies() {
    for (auto& cs : colliders)
        if (cs->object) world->refreshBroadphaseProxy(cs->object.get());
    for (auto& b : bodies)
        if (b->inWorld) world->refreshBroadphaseProxy(b->rb.get());
    changed = true;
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
    impl_->changed = true;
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
    impl_->pairRulesChanged = true;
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

// --- counts ---

int PhysicsSystem::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}

int PhysicsSystem::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}

long PhysicsSystem::stepCount() const {
    return impl_->steps;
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
    w.stepFollows = true;
    w.SyncAll();
    w.stepFollows = false;
    w.ApplyMoves();
    // A world where nothing was added, moved or woken since the last step would step to the same state:
    // its pairs, contacts and poses stay as they are, so the step (which walks every object) is skipped.
    const bool dynamicAwake = w.AnyBodyAwake();
    const bool stepping = w.changed || w.kinematicMoved || dynamicAwake;
    // Whether anything was added, moved, switched or stepped since the triggers were last worked out.
    const bool moved = stepping || w.changed;
    // Only kinematic bodies were put somewhere else (the passers-by), nothing dynamic is awake and none
    // touches them: the step would only bring the broadphase up to date, which is done without it.
    const bool onlyKinematic = stepping && !w.changed && !dynamicAwake && w.BroadphaseOnlyStep();
    w.kinematicMoved = false;
    if (stepping && !onlyKinematic) {
        w.world->stepSimulation(dt, 0, dt);
        w.WriteBack();
        // Boxes of moved bodies, so that triggers and the queries until the next step see where things are.
        w.UpdateMovedBoxes();
        // What the step moved is synced below (each box that moved is noted there); a step in which a
        // dynamic body was or became awake ends the last cast's answer outright.
        if (dynamicAwake || w.AnyBodyAwake()) ++w.queryStamp;
        w.SyncAll();
        ++w.steps;
    }
    w.changed = false;
    // Kept between steps so that a shop full of touching things allocates nothing per frame.
    std::vector<Impl::Event>& events = w.stepEvents;
    events.clear();
    // Room for many touching pairs from the start: more passers-by meeting at once than ever before must
    // not grow the lists in the middle of play.
    constexpr std::size_t KeptPairs = 256;
    for (std::vector<Impl::Pair>* pairs : {&w.scratch, &w.triggerPairs, &w.contactPairs})
        if (pairs->capacity() < KeptPairs) pairs->reserve(KeptPairs);
    if (events.capacity() < 4 * KeptPairs) events.reserve(4 * KeptPairs);
    // In a world where nothing moved the triggers overlap what they overlapped in the last step: the pairs
    // are kept (their stay events still go out) instead of being tested again.
    w.UpdateTriggers(events, moved || !w.triggersKnown);
    w.triggersKnown = true;
    // Contacts change only in a step or when something in the world changes (which steps it): without
    // either, the manifolds, and so the touching pairs, are those of the last step.
    if (moved) w.UpdateContacts(events);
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
    impl_->syncDirty = true;
    ++impl_->queryStamp;
    // A trigger has its own object; a solid below a body is part of the body.
    const bool wantsOwn = collider->isTrigger() || !cs->attached;
    if (collider->isTrigger() != cs->ghost || wantsOwn != (cs->body == nullptr)) impl_->Queue(*cs);
}

RigidBody* PhysicsSystem::AttachedBody(const Collider* collider) {
    impl_->SyncStructure();
    const Impl::ColliderSlot* cs = impl_->SlotOf(collider);
    return cs ? cs->attached : nullptr;
}

}  // namespace mm
