/*
 * Numbers materials from an atomic counter starting at 1, so materials constructed on different
 * threads at once still get distinct ids.
 */
#include "host/render/Material.h"

#include <atomic>

namespace mm::render {
namespace {
std::atomic<std::uint64_t> g_nextMaterialId{1};
}  // namespace

Material::Material(std::string name, const glm::vec4& color)
    : name_(std::move(name)), id_(g_nextMaterialId++), color_(color) {}

std::shared_ptr<Material> Material::Create(std::string name, const glm::vec4& color) {
    return std::make_shared<Material>(std::move(name), color);
}

}  // namespace mm::render
