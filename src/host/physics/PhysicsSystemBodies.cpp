// PhysicsSystem: rigid bodies (their compound shapes, settings, moves, write-back and the body API).

#include "host/Engine.h"
#include "host/physics/PhysicsSystemImpl.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "host/GameObject.h"
#include "host/Log.h"

namespace mm {
using namespace physimpl;

namespace {

// A body without colliders gets the inertia of a unit cube of its mass.
constexpr float UnitCubeInertiaFactor = 1.0f / 6.0f;

}  // namespace

// --- bodies ---

void PhysicsSystem::Impl::RebuildBody(BodySlot& b) {
    // The body leaves the world before its shape is swapped, because Bullet's broadphase box and
    // cached contacts belong to the old shape. ApplyBodySettings, called at the end, puts it back.
    if (b.inWorld) {
        world->removeRigidBody(b.rb.get());
        changed = true;
        b.inWorld = false;
    }
    const glm::vec3 pos = b.transform->Position();
    const glm::quat rot = b.transform->Rotation();
    // For a unit quaternion the conjugate is the inverse, so this turns world offsets into the
    // body's own frame.
    const glm::quat inv = glm::conjugate(rot);
    float minHalf = 0.5f;
    float totalVolume = 0.0f;
    glm::vec3 weighted(0.0f);
    // A fresh stamp is larger than the testedAt of any trigger tested so far, so GhostPairsStand
    // drops cached pairs that involve this body.
    b.changedAt = ++pairClock;
    for (ColliderSlot* p : b.parts) {
        Touched(*p);
        p->box = p->collider->WorldBox();
        p->rotation = p->transform->Rotation();
        p->version = p->transform->worldVersion();
        p->shapeDirty = false;
        p->relPos = inv * (p->box.center - pos);
        p->relRot = glm::normalize(inv * p->rotation);
        const glm::vec3 h = glm::max(p->box.half, glm::vec3(MinHalfExtent));
        const float volume = h.x * h.y * h.z;
        totalVolume += volume;
        weighted += p->relPos * volume;
        // Starting from 0.5 caps the result: half extents (2, 0.1, 1) give 0.1, while (2, 3, 4)
        // leave 0.5. The sweep settings further down use it.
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
        // A single box stays centred on the Bullet body, and the offset carries its place and turn
        // relative to the transform, so no compound is needed.
        const ColliderSlot& p = *b.parts.front();
        b.shape = MakeBox(p.box.half);
        b.offset = Pose(p.relPos, p.relRot);
    } else {
        // Bullet takes a shape's origin as the centre of mass, so the children are shifted around
        // their volume-weighted centre. Volumes 1 at x = 0 and 3 at x = 4 give 12 / 4 = 3, which
        // puts the children at -3 and 1.
        const glm::vec3 com = totalVolume > 0.0f ? weighted / totalVolume : glm::vec3(0.0f);
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
        for (ColliderSlot* p : b.parts) {
            auto child = MakeBox(p->box.half);
            // The compound keeps only a raw pointer, so childShapes must own the box. Children go
            // in the order of parts, and ColliderOf relies on that to turn a child index into a
            // collider.
            compound->addChildShape(Pose(p->relPos - com, p->relRot), child.get());
            b.childShapes.push_back(std::move(child));
        }
        b.shape = std::move(compound);
        b.offset = btTransform(btQuaternion::getIdentity(), ToBt(com));
    }

    if (!b.rb) {
        // There is no motion state: poses go in through setWorldTransform and come out in
        // WriteBack. The final mass and inertia are set by ApplyBodySettings.
        btRigidBody::btRigidBodyConstructionInfo info(b.body->mass(), nullptr, b.shape.get());
        info.m_friction = 0.6f;
        b.rb = std::make_unique<btRigidBody>(info);
        // The user pointer may lead to a BodySlot or a ColliderSlot. User index 2 tells which, and
        // must be checked before the pointer is cast.
        b.rb->setUserPointer(&b);
        b.rb->setUserIndex2(KindBody);
    } else {
        b.rb->setCollisionShape(b.shape.get());
    }
    // The offset leads from the transform's frame to Bullet's centre of mass frame. Whatever
    // places the body multiplies by it, and WriteBack multiplies by its inverse.
    const btTransform t = Pose(pos, rot) * b.offset;
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    // Bullet sweeps a body only when it moves further than the threshold in one step. A thinnest
    // half extent of 0.1 gives a threshold of 0.1 and a swept sphere of radius 0.05, which stays
    // inside the box.
    b.rb->setCcdMotionThreshold(minHalf);
    b.rb->setCcdSweptSphereRadius(0.5f * minHalf);
    b.version = b.transform->worldVersion();
    b.layer = ClampLayer(b.body->gameObject()->layer());
    b.rb->setUserIndex(b.layer);
    b.partsDirty = false;
    ApplyBodySettings(b);
}

// Writes the component's settings into the Bullet body while it is out of the world, then adds it
// again, since addRigidBody decides from the flags and mass how the body is handled. Without a
// Bullet body it does nothing; RebuildBody calls it once there is one.
void PhysicsSystem::Impl::ApplyBodySettings(BodySlot& b) {
    if (!b.rb) return;
    const RigidBody& body = *b.body;
    btRigidBody& rb = *b.rb;
    b.changedAt = ++pairClock;
    if (b.inWorld) {
        world->removeRigidBody(&rb);
        changed = true;
        b.inWorld = false;
    }
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body.isKinematic()) {
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass means zero inverse mass, so neither forces nor contacts can push the body.
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        // Bullet's setActivationState leaves this state alone, so adding the body to the world
        // cannot put it to sleep. That is why both branches use the forcing call.
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setCollisionFlags(flags);
        const float mass = body.mass();
        btVector3 inertia(0, 0, 0);
        if (b.parts.empty()) {
            // The empty shape has no extent to compute an inertia from. A mass of 3 gives 0.5 on
            // each axis.
            inertia = btVector3(1, 1, 1) * (mass * UnitCubeInertiaFactor);
        } else {
            b.shape->calculateLocalInertia(mass, inertia);
        }
        rb.setMassProps(mass, inertia);
        rb.updateInertiaTensor();
        // appliedKinematic still holds the previous mode here. A body that turns dynamic starts at
        // rest instead of flying on with the velocity Bullet derived from its kinematic moves.
        if (b.appliedKinematic) {
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        }
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0.0f);
    }
    // Triggers below it are tested by the system while it is kinematic, by Bullet otherwise.
    if (b.appliedKinematic != body.isKinematic())
        for (auto& cs : colliders)
            if (cs->attached == &body && cs->collider->isTrigger()) Queue(*cs);
    // This must follow the velocity reset and the trigger queueing above, which both compare the
    // old mode with the new one.
    b.appliedKinematic = body.isKinematic();
    rb.setDamping(body.drag(), body.angularDrag());
    const unsigned c = body.constraints();
    // A factor of 0 stops forces and impulses along that axis: freezing X and Z gives (0, 1, 0).
    rb.setLinearFactor(btVector3((c & BodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                 (c & BodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                 (c & BodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
    rb.setAngularFactor(btVector3((c & BodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                  (c & BodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                  (c & BodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
    const bool gravity = body.useGravity() && !body.isKinematic();
    if (gravity) {
        // The flag has to be right before addRigidBody, which gives the world's gravity to each
        // dynamic body that lacks it.
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    world->addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    changed = true;
    // The flag only keeps the world from assigning gravity; a value from earlier settings would
    // stay, so it is overwritten with zero when gravity is off.
    rb.setGravity(gravity ? ToBt(system.gravity()) : btVector3(0, 0, 0));
    b.inWorld = true;
    // Makes WriteBack write the pose at least once, even if the body falls asleep in the very next
    // step.
    b.wasActive = true;
}

// Puts the body where its transform now stands. Both the world and the interpolation pose are set,
// so Bullet sees no travelled distance and derives no velocity for a kinematic body; a dynamic
// body keeps the velocity it had.
void PhysicsSystem::Impl::Teleport(BodySlot& b) {
    // Queries see the body's colliders, whose boxes the same sync brings up to date (and notes).
    const btTransform t = Pose(b.transform->Position(), b.transform->Rotation()) * b.offset;
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    if (!b.body->isKinematic()) b.rb->activate(true);
    // Just before a step the step itself brings the box up to date (the body is active: kinematic bodies
    // never sleep, a dynamic one was just woken, and `changed` makes the step run).
    if (b.inWorld && !stepFollows) world->updateSingleAabb(b.rb.get());
    if (b.inWorld && b.appliedKinematic) {
        kinematicMoved = true;
    } else {
        changed = true;
    }
}

// Carries out the moves stored by QueueMove. A half that was not queued is filled from the
// transform, so a move with only a rotation keeps the current position. A body without a Bullet
// body is skipped with its flags still set, so the move waits.
void PhysicsSystem::Impl::ApplyMoves() {
    for (auto& slot : bodies) {
        BodySlot& b = *slot;
        if (!b.rb || (!b.movePosition && !b.moveRotation)) continue;
        const glm::vec3 p = b.movePosition ? b.targetPosition : b.transform->Position();
        const glm::quat q = b.moveRotation ? glm::normalize(b.targetRotation) : b.transform->Rotation();
        b.movePosition = false;
        b.moveRotation = false;
        ++queryStamp;
        const btTransform t = Pose(p, q) * b.offset;
        b.rb->setWorldTransform(t);
        // A kinematic body keeps its last pose as the start of the move, so the step gives it a velocity.
        if (!b.body->isKinematic()) {
            b.rb->setInterpolationWorldTransform(t);
            b.rb->activate(true);
        }
        b.transform->SetPositionAndRotation(p, q);
        // Read after the transform was written, so the stored version already includes this
        // change.
        b.version = b.transform->worldVersion();
        if (b.inWorld) world->updateSingleAabb(b.rb.get());
        changed = true;
    }
}

void PhysicsSystem::Impl::WriteBack() {
    for (auto& slot : bodies) {
        BodySlot& b = *slot;
        if (!b.rb || b.body->isKinematic()) continue;
        const bool active = b.rb->isActive();
        // A body that fell asleep in this step still has wasActive set and gets one last write of
        // its resting pose. After that it is skipped until it wakes.
        if (!active && !b.wasActive) continue;
        b.wasActive = active;
        // Undoes the offset: with an unrotated body at height 5 and an offset of (0, 1, 0), the
        // transform goes to height 4.
        const btTransform t = b.rb->getWorldTransform() * b.offset.inverse();
        b.transform->SetPositionAndRotation(ToGlm(t.getOrigin()), ToGlm(t.getRotation()));
        b.version = b.transform->worldVersion();
    }
}

void PhysicsSystem::Impl::UpdateMovedBoxes() {
    // Only awake dynamic bodies move in a step: static objects and triggers stay, and kinematic bodies
    // stand where the last sync put them (their boxes were brought up to date then, or by the step).
    for (auto& slot : bodies) {
        // Bullet refreshes its boxes before it moves the bodies, so after a step they lag behind
        // and queries would search the old places.
        BodySlot& b = *slot;
        if (b.rb && b.inWorld && !b.body->isKinematic() && b.rb->isActive())
            world->updateSingleAabb(b.rb.get());
    }
}

// Wakes the sleeping dynamic bodies near an object, because Bullet does not wake them by itself
// when something they rest on goes away or changes. The box is padded by TouchDistance to include
// bodies that merely touch it.
void PhysicsSystem::Impl::WakeAround(const btCollisionObject* obj) {
    struct Waker final : public btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            // Forced activation would act on static objects too, so they are ruled out first.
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

// --- used by the bodies ---

void PhysicsSystem::Add(RigidBody* body) {
    impl_->AddBody(body);
}

void PhysicsSystem::Remove(RigidBody* body) {
    impl_->RemoveBody(body);
}

// Nothing is lost when there is no Bullet body yet, as RebuildBody reads all the settings when it
// makes one.
void PhysicsSystem::BodySettingsChanged(RigidBody* body) {
    Impl::BodySlot* b = impl_->SlotOf(body);
    if (b && b->rb) impl_->ApplyBodySettings(*b);
}

// SyncStructure comes first so that a body added a moment ago already has its Bullet body. The
// linear velocity is that of the centre of mass, which may lie away from the transform's origin.
glm::vec3 PhysicsSystem::Velocity(const RigidBody* body, bool angular) {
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
    // Setting a velocity does not wake a sleeping body, and a sleeping body is not moved by the
    // step.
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
        // Forces and torques add up in Bullet until the next step applies them; the impulse cases
        // change the velocity at once.
        case ForceMode::Force:
            if (torque) {
                rb.applyTorque(v);
            } else {
                rb.applyCentralForce(v);
            }
            break;
        case ForceMode::Acceleration:
            if (torque) {
                // Adds one fixed step's worth of angular velocity directly, so the inertia plays
                // no part: 10 about Y with a step of 0.02 adds 0.2.
                rb.setAngularVelocity(rb.getAngularVelocity() +
                                      v * rb.getAngularFactor() * Engine::Get().fixedDeltaTime());
            } else {
                // Multiplying by the mass cancels Bullet's division by it: an acceleration of 5 on
                // a mass of 2 becomes a force of 10.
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
                // Writing the velocity directly bypasses the axis factors that Bullet's impulse
                // calls apply, so frozen axes are masked out here.
                rb.setLinearVelocity(rb.getLinearVelocity() + v * rb.getLinearFactor());
            }
            break;
    }
}

// Only stores copies of the targets; ApplyMoves uses them later. Position and rotation are kept
// apart, so two calls can each set one, and a repeated call replaces the earlier target.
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

bool PhysicsSystem::IsSleeping(const RigidBody* body) {
    impl_->SyncStructure();
    const Impl::BodySlot* b = impl_->SlotOf(body);
    // A body the system does not hold counts as sleeping, while a kinematic one never does.
    if (!b || !b->rb) return true;
    return !body->isKinematic() && !b->rb->isActive();
}

void PhysicsSystem::SetSleeping(RigidBody* body, bool sleeping) {
    impl_->SyncStructure();
    Impl::BodySlot* b = impl_->SlotOf(body);
    if (!b || !b->rb || body->isKinematic()) return;
    if (sleeping) {
        // The velocities are cleared so that the body does not resume its old motion when it
        // wakes.
        b->rb->setLinearVelocity(btVector3(0, 0, 0));
        b->rb->setAngularVelocity(btVector3(0, 0, 0));
        b->rb->setActivationState(ISLAND_SLEEPING);
    } else {
        b->rb->activate(true);
    }
}

}  // namespace mm
