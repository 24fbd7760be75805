/*
 * Decides whether a carried item may be put down where it is. Init turns the box collider into
 * local probe points and has to run first, since Update does nothing until then. While needCheck
 * is on, Update switches the item's own box off and calls Probe, which casts the rays, then tests
 * the whole volume if they all passed, and reports one verdict.
 */
#include "shopfloor/RayCheck.h"

#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/LayerMask.h"
#include "host/physics/Physics.h"
#include "host/physics/Ray.h"

namespace mm {

void RayCheck::Init(std::uint32_t mask) {
    layerMask = mask;
    BoxCollider* box = gameObject()->GetComponent<BoxCollider>();
    cBox = box;
    const glm::vec3 s = box ? box->size() : glm::vec3(0.0f);
    const glm::vec3 c = box ? box->center() : glm::vec3(0.0f);
    const float front = c.z - s.z * 0.5f;
    const float back = c.z + s.z * 0.5f;
    // Four staggered points near the edges of the volume. For a box 3 wide and 2 deep centred on
    // the origin, front is -1 and back is 1, which gives x and z of (-1, -1), (1, 1), (1.5, -0.67)
    // and (-1.5, 0.33).
    checkPos = {glm::vec3(-s.x / 3.0f, ProbeHeight, front), glm::vec3(s.x / 3.0f, ProbeHeight, back),
                glm::vec3(s.x / 2.0f, ProbeHeight, front * 2.0f / 3.0f),
                glm::vec3(-s.x / 2.0f, ProbeHeight, back / 3.0f)};
    centre_ = {c.x, ProbeHeight, c.z};
    // The item's own down direction in world space, worked out once. Turning the item about that
    // same axis later leaves it valid.
    down_ = -(transform()->Rotation() * glm::vec3(0.0f, 1.0f, 0.0f));
    checkDis = 10.0f;
    isInit = true;
}

std::array<glm::vec3, RayCheck::RayCount> RayCheck::RayOrigins() const {
    // The full matrix applies, so the object's scale also stretches the probe height.
    const glm::mat4& m = transform()->LocalToWorld();
    std::array<glm::vec3, RayCount> out{};
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] =
            glm::vec3(m * glm::vec4(checkPos[static_cast<std::size_t>(i)], 1.0f));
    out[4] = glm::vec3(m * glm::vec4(centre_, 1.0f));
    return out;
}

bool RayCheck::Probe() {
    const std::uint32_t noSet = LayerMask::Bit(LayerMask::NoSetArea);
    bool ok = true;
    for (const glm::vec3& origin : RayOrigins()) {
        const int hits = Physics::RaycastNonAlloc(Ray{origin, down_}, hitsBuffers.data(), MaxHits, checkDis,
                                                  layerMask, QueryTriggers::Collide);
        // A ray that hits nothing fails, because there is no ground under that point.
        bool good = hits > 0;
        for (int i = 0; good && i < hits; ++i) {
            const GameObject* g = hitsBuffers[static_cast<std::size_t>(i)].gameObject;
            if (g && (LayerMask::Bit(g->layer()) & noSet)) good = false;
        }
        if (!good) {
            ok = false;
            break;
        }
    }
    // Five rays can pass either side of a thin partition wall: the whole volume must be clear as well.
    if (ok && VolumeBlocked()) ok = false;
    // Called once per probe for good and bad verdicts alike.
    if (OnCheckOver) OnCheckOver(ok);
    return ok;
}

bool RayCheck::VolumeBlocked() const {
    const BoxCollider* box = cBox.Get();
    if (!box) return false;
    const Transform* t = transform();
    // A mirrored object has a negative scale, which would turn the half extents negative.
    const glm::vec3 scale = glm::abs(t->LossyScale());
    // With a size of 2 at scale 1 the half extent is 0.98. The clamp keeps a box thinner than the
    // margins at zero instead of below it.
    const glm::vec3 half = glm::max(box->size() * scale * 0.5f - glm::vec3(VolumeMargin), glm::vec3(0.0f));
    const glm::vec3 centre = glm::vec3(t->LocalToWorld() * glm::vec4(box->center(), 1.0f));
    Physics::OverlapBox(overlaps_, centre, half, t->Rotation(), LayerMask::Bit(LayerMask::NoSetArea),
                        QueryTriggers::Collide);
    for (const Collider* c : overlaps_) {
        // Skips the item's own box, which is still enabled when Probe is called on an item that is
        // not being carried, and colliders that are switched off.
        if (c != box && c->enabled()) return true;
    }
    return false;
}

void RayCheck::Update() {
    if (!isInit) return;
    // A carried item must not see its own volume; a placed one's volume is what the others must avoid.
    if (BoxCollider* box = cBox.Get()) box->SetEnabled(!needCheck);
    if (!needCheck) return;
    Probe();
}

}  // namespace mm
