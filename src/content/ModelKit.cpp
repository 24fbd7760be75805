/*
 * Builds model pieces as game objects with a local transform and, for visible parts, a mesh
 * renderer. Box and Shadow choose a shape and material and pass through Part; Group makes a bare
 * parent to hang parts on. The default materials come from one set created on first use, and
 * colour is set on each renderer, so tinting a part leaves the others alone.
 */
#include "content/ModelKit.h"

#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/render/MeshRenderer.h"

namespace mm::content {
namespace {

constexpr float MatteShine = 0.04f;
constexpr float SatinShine = 0.25f;
constexpr float GlossyShine = 0.6f;
constexpr float GlassShine = 0.8f;
// Raises the shadow plane just off the ground; two surfaces at the same height would flicker
// through each other.
constexpr float ShadowLift = 0.006f;
constexpr glm::vec4 ShadowTone{0.16f, 0.10f, 0.06f, 1.0f};

// Glass is double-sided so that a pane also shows from behind. Glow and shadow are unlit, which
// keeps their colours the same in light and shade.
ModelKit::Materials MakeMaterials() {
    ModelKit::Materials m;
    m.matte = render::Material::Create("Kit.Matte");
    m.matte->SetSpecular(MatteShine);
    m.satin = render::Material::Create("Kit.Satin");
    m.satin->SetSpecular(SatinShine);
    m.glossy = render::Material::Create("Kit.Glossy");
    m.glossy->SetSpecular(GlossyShine);
    m.glass = render::Material::Create("Kit.Glass");
    m.glass->SetSpecular(GlassShine);
    m.glass->SetBlendMode(render::BlendMode::Transparent);
    m.glass->SetDoubleSided(true);
    m.glow = render::Material::Create("Kit.Glow");
    m.glow->SetLit(false);
    m.shadow = render::Material::Create("Kit.Shadow", ShadowTone);
    m.shadow->SetTexture("Builtin/BlobShadow");
    m.shadow->SetLit(false);
    m.shadow->SetBlendMode(render::BlendMode::Transparent);
    return m;
}

}  // namespace

// The set is const but the materials behind its pointers are not: changing one here changes each
// part that uses it. Per-part differences belong in the renderer's colour.
const ModelKit::Materials& ModelKit::Shared() {
    static const Materials materials = MakeMaterials();
    return materials;
}

GameObject* ModelKit::Part(const std::string& name, GameObject* parent, render::PrimitiveType shape,
                           const std::shared_ptr<render::Material>& material, const glm::vec3& position,
                           const glm::vec3& scale, const glm::vec4& color, const glm::vec3& euler) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->SetLocalPosition(position);
    g->transform()->SetLocalEulerAngles(euler);
    g->transform()->SetLocalScale(scale);
    auto* renderer = g->AddComponent<render::MeshRenderer>(shape, material);
    renderer->SetColor(color);
    return g;
}

GameObject* ModelKit::Box(const std::string& name, GameObject* parent, const glm::vec3& position,
                          const glm::vec3& scale, const glm::vec4& color,
                          const std::shared_ptr<render::Material>& material) {
    // A null material means the shared matte one. The header cannot name that as the default
    // argument without creating the set at each call, so null stands in for it.
    return Part(name, parent, render::PrimitiveType::Box, material ? material : Shared().matte, position,
                scale, color);
}

// The plane lies in x and z, so the footprint's y becomes the z scale: {0.8, 0.5} gives a scale of
// {0.8, 1, 0.5}. The white colour keeps the material's dark tone, and its alpha carries the
// strength.
GameObject* ModelKit::Shadow(GameObject* parent, const glm::vec3& at, const glm::vec2& footprint,
                             float strength) {
    return Part("Shadow", parent, render::PrimitiveType::Plane, Shared().shadow,
                {at.x, at.y + ShadowLift, at.z}, {footprint.x, 1.0f, footprint.y},
                glm::vec4(1.0f, 1.0f, 1.0f, strength));
}

// Carries no renderer and leaves the scale alone, so parts below it keep their own sizes while
// moving and turning with it.
GameObject* ModelKit::Group(const std::string& name, GameObject* parent, const glm::vec3& position,
                            const glm::vec3& euler) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->SetLocalPosition(position);
    g->transform()->SetLocalEulerAngles(euler);
    return g;
}

}  // namespace mm::content
