#pragma once
// A rectangle of a texture with a pivot, as image widgets draw it. Built from a texture on request (a
// sprite covering the whole texture with its pivot at (0, 0)), so callers that ask often cache it.

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "host/assets/Asset.h"
#include "host/assets/TextureAsset.h"
#include "host/ui/Rect.h"

namespace mm {

class SpriteAsset final : public Asset {
public:
    static constexpr const char* TypeName = "SpriteAsset";

    // rect in texture pixels from the lower-left corner; pivot in pixels from the rect's lower-left corner.
    SpriteAsset(std::string key, std::shared_ptr<const TextureAsset> texture, ui::Rect rect, glm::vec2 pivot);

    // The whole texture, from (0, 0), width x height, pivot (0, 0); keyed like the texture.
    static std::shared_ptr<SpriteAsset> FromTexture(const std::shared_ptr<const TextureAsset>& texture);

    const std::shared_ptr<const TextureAsset>& texture() const { return texture_; }
    const ui::Rect& rect() const { return rect_; }
    glm::vec2 pivot() const { return pivot_; }

private:
    std::shared_ptr<const TextureAsset> texture_;
    ui::Rect rect_;
    glm::vec2 pivot_;
};

}  // namespace mm
