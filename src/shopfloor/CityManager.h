#pragma once
// Puts the shop building ("单独超市", from the buildings folder) into the street when the scene starts, at
// its place superMarketPos.

#include "host/Component.h"
#include "host/Object.h"

namespace mm {

class CityManager final : public Component {
public:
    static constexpr const char* SuperMarketName = "单独超市";

    Handle<Transform> superMarketPos;

    void Start() override;
};

}  // namespace mm
