/*
 * Takes the light's direction from its transform on each call and registers it with RenderWorld
 * while enabled.
 */
#include "host/render/Light.h"

#include "host/Transform.h"
#include "host/render/RenderWorld.h"

namespace mm::render {

glm::vec3 Light::Direction() const {
    return transform()->Forward();
}

void Light::OnEnable() {
    RenderWorld::Get().Add(this);
}
void Light::OnDisable() {
    RenderWorld::Get().Remove(this);
}

}  // namespace mm::render
