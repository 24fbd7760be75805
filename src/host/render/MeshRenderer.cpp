/*
 * Supplies a renderer's material and world bounding sphere, and lists it in the shared RenderWorld
 * from OnEnable until OnDisable.
 */
#include "host/render/MeshRenderer.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "host/Transform.h"
#include "host/render/RenderWorld.h"

namespace mm::render {

MeshRenderer::MeshRenderer(PrimitiveType primitive, std::shared_ptr<Material> material)
    : mesh_(Primitives::Get(primitive)), material_(std::move(material)) {}

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh)), material_(std::move(material)) {}

// Built on first use and shared, so changing it alters every renderer that has no material of its
// own.
const std::shared_ptr<Material>& MeshRenderer::DefaultMaterial() {
    static const std::shared_ptr<Material> white = Material::Create("Default", glm::vec4(1.0f));
    return white;
}

const std::shared_ptr<Material>& MeshRenderer::material() const {
    return material_ ? material_ : DefaultMaterial();
}

glm::vec4 MeshRenderer::WorldSphere() const {
    const Transform* t = transform();
    if (!mesh_ || !t) return glm::vec4(0.0f);
    const unsigned version = t->worldVersion();
    // The mesh is compared as well as the version because SetMesh swaps it without touching the
    // cached sphere.
    if (version == sphereVersion_ && sphereMesh_ == mesh_.get()) return sphere_;
    const glm::mat4& m = t->LocalToWorld();
    const glm::vec3 centre = glm::vec3(m * glm::vec4(mesh_->bounds().center(), 1.0f));
    // The matrix columns' lengths are the axis scales; the longest sizes the sphere, so scales of
    // 1, 3 and 2 triple the radius and uneven stretching stays covered.
    const float scale =
        std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    sphere_ = glm::vec4(centre, mesh_->boundingRadius() * scale);
    sphereVersion_ = version;
    sphereMesh_ = mesh_.get();
    return sphere_;
}

void MeshRenderer::OnEnable() {
    RenderWorld::Get().Add(this);
}
void MeshRenderer::OnDisable() {
    RenderWorld::Get().Remove(this);
}

}  // namespace mm::render
