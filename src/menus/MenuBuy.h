#pragma once
// The offers page of the shop computer: rows that pay money ("CASH") or energy ("SAN") for a rewarded
// video. A row's id is the offer name, a ".", and anything after it ("CASH.1").

#include <string>

#include "menus/ShopPage.h"

namespace mm {

class MenuBuy : public ShopPage {
public:
    static constexpr float VideoMoney = 300.0f;
    static constexpr int VideoEnergy = 10;
    static constexpr const char* EnergyFullTip = "能量已满";

    void Init() override;
    // Runs the offer named by the part of _BtnID before its first ".".
    void OnWatchAD(const std::string& _BtnID);
};

}  // namespace mm
