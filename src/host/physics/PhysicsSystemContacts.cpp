// PhysicsSystem: trigger and collision notifications.

#include "host/physics/PhysicsSystemImpl.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "host/GameObject.h"
#include "host/Log.h"

namespace mm {
using namespace physimpl;

// --- notifications ---

void PhysicsSystem::Impl::UpdateTriggers(std::vector<Event>& events, bool retest) {
    if (!retest) {
        // The same pairs as in the last step: nothing enters or leaves, every pair stays. Who hears a stay
        // changes only with the objects' components (or the pairs and bodies, which clear quietPairsKnown).
        const unsigned long stamp = GameObject::componentsStamp();
        if (quietPairsKnown && quietPairsStamp == stamp) return;
        const std::size_t before = events.size();
        for (const Pair& p : triggerPairs)
            AddStays(p, EventKind::TriggerStay, events);
        // If no pair produced an event, nobody listens for stays, and the following quiet steps
        // return at once until the components stamp changes or a retest clears the flag.
        quietPairsKnown = events.size() == before;
        quietPairsStamp = stamp;
        return;
    }
    quietPairsKnown = false;
    scratch.clear();
    for (auto& slot : colliders) {
        ColliderSlot& t = *slot;
        if (!t.ghost) continue;
        // Pairs that still stand must go into scratch as well, because Diff takes a pair missing
        // from the current list for an exit.
        if (GhostPairsStand(t)) {
            scratch.insert(scratch.end(), t.found.begin(), t.found.end());
            continue;
        }
        t.seen.clear();
        t.found.clear();
        auto* ghost = static_cast<btGhostObject*>(t.object.get());
        for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
            const btCollisionObject* obj = ghost->getOverlappingObject(i);
            // Recorded before any filtering, since GhostPairsStand compares this list entry by
            // entry with everything the ghost overlaps.
            t.seen.push_back(obj);
            ForEachCollider(obj, [&](const ColliderSlot& o) {
                // A trigger does not report itself or colliders that belong to the same body.
                if (&o == &t || (t.attached && t.attached == o.attached)) return;
                // The ghost's overlaps come from axis-aligned boxes only, so a rotated box may be
                // listed without touching. The test of the oriented boxes decides.
                if (!LayersCollide(t.layer, o.layer) || !t.box.Overlaps(o.box)) return;
                Collider* a = t.collider;
                Collider* b = o.collider;
                // Each pair is stored with the lower address first, so two triggers that find each
                // other yield the same pair and Diff can drop the duplicate. std::less orders
                // unrelated pointers, which a plain < does not guarantee.
                if (std::less<const Collider*>()(b, a)) std::swap(a, b);
                t.found.push_back({a, b});
            });
        }
        scratch.insert(scratch.end(), t.found.begin(), t.found.end());
        // Later changes stamp themselves with ++pairClock. A trigger tested at 7 is retested once
        // something it overlaps is stamped 8.
        t.testedAt = pairClock;
    }
    // Cleared only after the loop, so that every ghost has seen the changed rules and none keeps
    // its old pairs.
    pairRulesChanged = false;
    for (std::size_t i = 0; i < freeTriggers.size(); ++i)
        FindFreeTriggerPairs(i);
    Diff(scratch, triggerPairs, EventKind::TriggerEnter, EventKind::TriggerStay, EventKind::TriggerExit, true,
         events);
}

// Tells whether the pairs found last time can be used again: the layer rules, the trigger itself,
// the list of overlapped objects and each object in it must all be unchanged since testedAt. A
// testedAt of 0 always asks for a test.
bool PhysicsSystem::Impl::GhostPairsStand(const ColliderSlot& t) const {
    if (pairRulesChanged || t.testedAt == 0 || t.changedAt > t.testedAt) return false;
    const auto* ghost = static_cast<const btGhostObject*>(t.object.get());
    const int n = ghost->getNumOverlappingObjects();
    if (n != static_cast<int>(t.seen.size())) return false;
    for (int i = 0; i < n; ++i) {
        const btCollisionObject* obj = ghost->getOverlappingObject(i);
        // Old entries in seen are only compared, never followed, so it does not matter if their
        // object is gone. A mere change of order also leads to a retest, which costs time but
        // gives the same pairs.
        if (obj != t.seen[static_cast<std::size_t>(i)]) return false;
        if (obj->getUserIndex2() == KindCollider) {
            if (static_cast<const ColliderSlot*>(obj->getUserPointer())->changedAt > t.testedAt) return false;
            continue;
        }
        const auto* b = static_cast<const BodySlot*>(obj->getUserPointer());
        // A body's own stamp does not cover a change noted on one of its colliders, so the parts
        // are checked as well.
        if (b->changedAt > t.testedAt) return false;
        for (const ColliderSlot* p : b->parts)
            if (p->changedAt > t.testedAt) return false;
    }
    return true;
}

void PhysicsSystem::Impl::FindFreeTriggerPairs(std::size_t i) {
    const ColliderSlot& t = *freeTriggers[i];
    // The length of the half extents is the radius of the sphere around the box: (3, 4, 0) gives
    // 5.
    const float reach = glm::length(t.box.half);
    auto test = [&](const ColliderSlot& o) {
        if (&o == &t || (t.attached && t.attached == o.attached)) return;
        if (!LayersCollide(t.layer, o.layer)) return;
        // Boxes whose bounding spheres are apart cannot overlap: most pairs end here.
        const glm::vec3 d = o.box.center - t.box.center;
        const float both = reach + glm::length(o.box.half);
        // Squared distances avoid a square root. Radii 1 and 2 with centres 4 apart give 16 > 9,
        // so the pair is dropped before the costlier box test.
        if (glm::dot(d, d) > both * both || !t.box.Overlaps(o.box)) return;
        Collider* a = t.collider;
        Collider* b = o.collider;
        if (std::less<const Collider*>()(b, a)) std::swap(a, b);
        scratch.push_back({a, b});
    };
    // What Bullet holds (static solids and triggers, bodies), found as a ghost would find it: by box.
    const glm::vec3 h = t.box.AabbHalf() + glm::vec3(FreeTriggerPad);
    // Fills candidates, which the loop below reads. The padded axis-aligned box encloses the
    // rotated one, so nothing that overlaps it is missed.
    GatherInBox(t.box.center - h, t.box.center + h);
    for (const btCollisionObject* obj : candidates)
        ForEachCollider(obj, test);
    // The free triggers after it (those before it have tested their pair with it).
    for (std::size_t j = i + 1; j < freeTriggers.size(); ++j)
        test(*freeTriggers[j]);
}

// Finds the collider behind a Bullet object. For a body the child index equals the position in
// parts, as RebuildBody adds the children in that order. An index out of range, such as the -1
// Bullet gives for a plain shape, falls back to the first part, and a body without parts answers
// nullptr.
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
            // Bullet keeps contact points while the shapes are still slightly apart, so a point
            // counts only when its distance is at most TouchDistance.
            if (pt.getDistance() > TouchDistance) continue;
            Collider* a = ColliderOf(m->getBody0(), pt.m_index0);
            Collider* b = ColliderOf(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) break;
            if (std::less<const Collider*>()(b, a)) std::swap(a, b);
            scratch.push_back({a, b});
            // One touching point is enough, so each manifold adds at most one pair.
            break;
        }
    }
    // The second CollisionEnter only fills the place of the stay kind; with reportStay false it is
    // not used.
    Diff(scratch, contactPairs, EventKind::CollisionEnter, EventKind::CollisionEnter,
         EventKind::CollisionExit, false, events);
}

// Asks the same objects that Deliver would send to: the collider's own, and the attached body's if
// that is a different one.
bool PhysicsSystem::Impl::HearsStay(const Collider* self) const {
    const GameObject* g = self->gameObject();
    if (g->hearsTriggerStays()) return true;
    const ColliderSlot* cs = SlotOf(self);
    const RigidBody* body = cs ? cs->attached : nullptr;
    return body && body->gameObject() != g && body->gameObject()->hearsTriggerStays();
}

// Each direction is added only if its receiver listens, unlike enter and exit, which Diff always
// reports to both sides.
void PhysicsSystem::Impl::AddStays(const Pair& p, EventKind stay, std::vector<Event>& events) const {
    if (HearsStay(p.a)) events.push_back({Handle<Collider>(p.a), Handle<Collider>(p.b), stay});
    if (HearsStay(p.b)) events.push_back({Handle<Collider>(p.b), Handle<Collider>(p.a), stay});
}

// Walks two sorted lists side by side to find what changed. With previous pairs {1, 3} and current
// {1, 2}, 1 stays, 2 enters and 3 exits. The previous list needs no sorting, as it is the sorted
// current list of an earlier call.
void PhysicsSystem::Impl::Diff(std::vector<Pair>& current, std::vector<Pair>& previous, EventKind enter,
                               EventKind stay, EventKind exit, bool reportStay,
                               std::vector<Event>& events) const {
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
            if (reportStay) AddStays(current[i], stay, events);
            ++i;
            ++j;
        }
    }
    // The swap keeps the storage of both vectors. The caller's list now holds the old pairs and
    // must be cleared before it is filled again.
    previous.swap(current);
}

void PhysicsSystem::Impl::Deliver(const Event& e, bool onlyInWorld) const {
    // Events hold handles because earlier handlers may have destroyed either collider; such an
    // event is dropped.
    Collider* self = e.self.Get();
    Collider* other = e.other.Get();
    if (!self || !other) return;
    // A collider switched off by an earlier handler of the same step has had its exits already.
    if (onlyInWorld && (!self->inWorld() || !other->inWorld())) return;
    GameObject* g = self->gameObject();
    const ColliderSlot* cs = SlotOf(self);
    RigidBody* body = cs ? cs->attached : nullptr;
    // Left empty when the body sits on the collider's own object, so that object hears the event
    // once. A handle is used because the first SendTo runs handlers that may destroy the body's
    // object.
    Handle<GameObject> bodyObject(body && body->gameObject() != g ? body->gameObject() : nullptr);
    SendTo(g, e.kind, e.other);
    if (GameObject* bo = bodyObject.Get()) SendTo(bo, e.kind, e.other);
}

void PhysicsSystem::Impl::SendTo(GameObject* g, EventKind kind, const Handle<Collider>& other) {
    const Handle<GameObject> life(g);
    // Index 0 is the Transform. Handlers may add or remove components, so the list is re-read each time.
    for (std::size_t i = 1; life && i < g->components().size(); ++i) {
        Component* c = g->components()[i].get();
        // Looked up anew for each component, since the previous handler may have destroyed the
        // other collider. The loop condition checks the receiving object in the same way.
        Collider* o = other.Get();
        if (!o) return;
        if (c->IsDestroying()) continue;
        if (kind == EventKind::TriggerStay && !c->hearsTriggerStay()) continue;  // the no-op of Component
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

}  // namespace mm
