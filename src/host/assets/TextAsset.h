#pragma once
// An asset that is plain text (tables, mission data, settings read as text).

#include <memory>
#include <string>

#include "host/assets/Asset.h"

namespace mm {

class TextAsset final : public Asset {
public:
    static constexpr const char* TypeName = "TextAsset";

    TextAsset(std::string key, std::string text) : Asset(std::move(key)), text_(std::move(text)) {}

    // The whole file as text; nullptr, logged, when it cannot be read.
    static std::shared_ptr<TextAsset> FromFile(std::string key, const std::string& path);

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace mm
