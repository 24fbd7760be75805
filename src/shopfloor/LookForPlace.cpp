/*
 * Moves the carried object each frame to the spot under the screen centre. Update takes the object
 * from the player, casts a ray from the camera and lets Target turn the result into a position,
 * with reach measured from the player and not from the camera.
 */
#include "shopfloor/LookForPlace.h"

#include <glm/geometric.hpp>

#include "host/GameObject.h"
#include "host/Input.h"
#include "host/Transform.h"
#include "host/physics/LayerMask.h"
#include "host/physics/Physics.h"
#include "host/render/Camera.h"
#include "shopfloor/PBehaviour.h"

namespace mm {

// With maxOffset 5, a hit 3 units away is used as it is, while a hit at 12 or no hit gives the
// point 5 units ahead. This relies on forward having length 1.
glm::vec3 LookForPlace::Target(const glm::vec3& player, const glm::vec3& forward, const glm::vec3* hitPoint,
                               float maxOffset) {
    if (hitPoint && glm::distance(*hitPoint, player) <= maxOffset) return *hitPoint;
    return player + maxOffset * forward;
}

void LookForPlace::Awake() {
    centerPos = Input::screenSize() * 0.5f;
}

void LookForPlace::Update() {
    // The player says what it carries; without a player the carried object is set directly.
    if (const PBehaviour* brain = gameObject()->GetComponent<PBehaviour>())
        onHoldItem = brain->OnPlaceObject();
    GameObject* held = onHoldItem.Get();
    if (!held) return;
    const render::Camera* camera = render::Camera::main();
    if (!camera) return;
    // The screen centre, read each frame: the window may have been resized since creation.
    centerPos = Input::screenSize() * 0.5f;
    const glm::vec2 centre = centerPos;
    RaycastHit hit;
    const render::Ray view = camera->ScreenPointToRay(centre);
    const bool found = Physics::Raycast(view.origin, view.direction, &hit, maxDetectionDistance,
                                        LayerMask::Bit(LayerMask::CanSetArea), QueryTriggers::Ignore);
    const glm::vec3 player = transform()->Position();
    const glm::vec3 target = Target(player, transform()->Forward(), found ? &hit.point : nullptr, maxOffset);
    // A target almost on top of the player is ignored, and the object stays where it was.
    if (glm::distance(target, player) > MinMove) held->transform()->SetPosition(target);
}

}  // namespace mm
