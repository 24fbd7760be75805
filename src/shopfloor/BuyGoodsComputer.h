#pragma once
// The ordering computer: handling it opens the shop computer screen (Shop).

#include "shopfloor/BaseItem.h"

namespace mm {

class BuyGoodsComputer final : public BaseItem {
public:
    static constexpr const char* NameKey = "item.buyGoodsComputer";

    void Awake() override;
};

}  // namespace mm
