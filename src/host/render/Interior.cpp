/*
 * Describes a room as a local box with openings and tests points against it after bringing them
 * into local space.
 */
#include "host/render/Interior.h"

#include <glm/matrix.hpp>

#include "host/Transform.h"
#include "host/render/RenderWorld.h"

namespace mm::render {

void Interior::AddOpening(const Bounds& rect) {
    Opening o;
    o.rect = rect;
    const glm::vec3 size = rect.size();
    // A 2 x 3 x 0 rectangle gives axis 2; on ties the earlier axis wins.
    o.axis = size.x <= size.y && size.x <= size.z ? 0 : (size.y <= size.z ? 1 : 2);
    o.plane = rect.center()[o.axis];
    // Uses the bounds of this moment, so they must be set before openings are added.
    o.outward = o.plane < bounds_.center()[o.axis] ? -1.0f : 1.0f;
    openings_.push_back(o);
}

bool Interior::Contains(const glm::vec3& worldPoint) const {
    const glm::vec3 p = glm::vec3(WorldToLocal() * glm::vec4(worldPoint, 1.0f));
    for (int i = 0; i < 3; ++i)
        if (p[i] < bounds_.min[i] || p[i] > bounds_.max[i]) return false;
    return true;
}

glm::mat4 Interior::WorldToLocal() const {
    return glm::inverse(transform()->LocalToWorld());
}

const glm::mat4& Interior::LocalToWorld() const {
    return transform()->LocalToWorld();
}

void Interior::OnEnable() {
    RenderWorld::Get().Add(this);
}
void Interior::OnDisable() {
    RenderWorld::Get().Remove(this);
}

}  // namespace mm::render
