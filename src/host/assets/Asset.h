#pragma once
// Base of every loadable asset: prefabs, textures, sprites, audio clips, texts and catalogue objects. An
// asset is known by its key, a folder followed by the asset's name without extension
// ("Audio/Effect/扫描商品价格", "ItemPrefabs/UI/Main.UI.Canvas").

#include <string>

namespace mm {

class Asset {
public:
    static constexpr const char* TypeName = "Asset";

    explicit Asset(std::string key) : key_(std::move(key)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    const std::string& key() const { return key_; }
    // The last part of the key (what follows the last '/').
    std::string name() const {
        const std::size_t slash = key_.rfind('/');
        return slash == std::string::npos ? key_ : key_.substr(slash + 1);
    }

private:
    std::string key_;
};

}  // namespace mm
