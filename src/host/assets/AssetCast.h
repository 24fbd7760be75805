#pragma once
// An asset as the kind a caller asks for, or nullptr. A sprite asked of a texture is made on the spot: the
// whole texture with its pivot at (0, 0), a new sprite on every call.

#include <memory>
#include <type_traits>

#include "host/assets/Asset.h"
#include "host/assets/SpriteAsset.h"
#include "host/assets/TextureAsset.h"

namespace mm {

template <class T>
std::shared_ptr<T> AssetCast(const std::shared_ptr<Asset>& asset) {
    static_assert(std::is_base_of_v<Asset, T>);
    if constexpr (std::is_same_v<T, SpriteAsset>) {
        if (auto texture = std::dynamic_pointer_cast<TextureAsset>(asset))
            return SpriteAsset::FromTexture(texture);
    }
    return std::dynamic_pointer_cast<T>(asset);
}

}  // namespace mm
