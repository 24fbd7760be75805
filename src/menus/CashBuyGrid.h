#pragma once
// One row of the offers page: its button runs the offer ItemID on the page.

#include <string>

#include "host/Component.h"
#include "host/Object.h"

namespace mm {

class MenuBuy;

class CashBuyGrid : public Component {
public:
    static constexpr const char* ButtonName = "观看.btn";

    Handle<MenuBuy> master;
    std::string ItemID;

    void GoBuy();
    void Awake() override;
};

}  // namespace mm
