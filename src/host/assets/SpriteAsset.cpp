/*
 * Makes sprites that share ownership of their texture and cut a pixel rectangle from it.
 */
#include "host/assets/SpriteAsset.h"

namespace mm {

SpriteAsset::SpriteAsset(std::string key, std::shared_ptr<const TextureAsset> texture, ui::Rect rect,
                         glm::vec2 pivot)
    : Asset(std::move(key)), texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}

// A null texture gives nullptr, unlogged. A 64 x 32 texture gives a 64 x 32 rect at the origin.
std::shared_ptr<SpriteAsset> SpriteAsset::FromTexture(const std::shared_ptr<const TextureAsset>& texture) {
    if (!texture) return nullptr;
    const ui::Rect whole{0.0f, 0.0f, static_cast<float>(texture->width()),
                         static_cast<float>(texture->height())};
    return std::make_shared<SpriteAsset>(texture->key(), texture, whole, glm::vec2(0.0f, 0.0f));
}

}  // namespace mm
