#pragma once
// Marks an object for the walkable-surface bake: a floor to walk on, or (not walkable) a solid that blocks
// walking. Its box is the object's BoxCollider when it has one, otherwise size and centre. Sources are read
// when the surface is baked; switching one on or off rebakes the surface at the next update.

#include <glm/glm.hpp>

#include "host/Component.h"
#include "host/physics/Obb.h"

namespace mm {

class NavSurfaceSource final : public Component {
public:
    bool walkable() const { return walkable_; }
    void SetWalkable(bool walkable);
    // Used when the object has no BoxCollider; local space, scaled with the object.
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    // The box that goes into the bake.
    Obb WorldBox() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();

    bool walkable_ = true;
    glm::vec3 size_{1.0f};
    glm::vec3 center_{0.0f};
};

}  // namespace mm
