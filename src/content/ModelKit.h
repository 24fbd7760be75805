#pragma once
// Helpers for models built from primitives: a part (a primitive with a material, placed under a parent), a
// soft contact shadow on the ground, and the shared materials most parts use. Parts that differ only in
// colour share a material (the renderer's colour multiplies into it), so they are drawn together.

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "host/render/Material.h"
#include "host/render/Primitives.h"

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class ModelKit {
public:
    // Materials shared by every model (white, tinted by each part's colour).
    struct Materials {
        std::shared_ptr<render::Material> matte;   // plaster, fabric, cardboard
        std::shared_ptr<render::Material> satin;   // painted wood, plastic
        std::shared_ptr<render::Material> glossy;  // metal, ceramics, lacquer
        std::shared_ptr<render::Material> glass;   // see-through panes, both faces
        std::shared_ptr<render::Material> glow;  // lamps and lit signs: shows its colour regardless of light
        std::shared_ptr<render::Material> shadow;  // contact shadows
    };
    // Made on first use and kept for the run.
    static const Materials& Shared();

    // A primitive named `name` under parent at a local position, Euler rotation (degrees) and scale.
    static GameObject* Part(const std::string& name, GameObject* parent, render::PrimitiveType shape,
                            const std::shared_ptr<render::Material>& material, const glm::vec3& position,
                            const glm::vec3& scale, const glm::vec4& color = glm::vec4(1.0f),
                            const glm::vec3& euler = glm::vec3(0.0f));
    // A box part: the most common kind.
    static GameObject* Box(const std::string& name, GameObject* parent, const glm::vec3& position,
                           const glm::vec3& scale, const glm::vec4& color,
                           const std::shared_ptr<render::Material>& material = nullptr);
    // A soft dark spot on the ground under an object; footprint in metres (x, z), at local ground position.
    static GameObject* Shadow(GameObject* parent, const glm::vec3& at, const glm::vec2& footprint,
                              float strength = 0.45f);
    // An empty object placed under parent.
    static GameObject* Group(const std::string& name, GameObject* parent, const glm::vec3& position,
                             const glm::vec3& euler = glm::vec3(0.0f));
};

}  // namespace mm::content
