/*
 * Picks the body's transform over that of the collider's object; an empty hit gives null.
 */
#include "host/physics/RaycastHit.h"

#include "host/GameObject.h"
#include "host/physics/RigidBody.h"

namespace mm {

Transform* RaycastHit::transform() const {
    if (rigidbody) return rigidbody->transform();
    return gameObject ? gameObject->transform() : nullptr;
}

}  // namespace mm
