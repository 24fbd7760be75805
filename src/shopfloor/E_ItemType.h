#pragma once
// The kind of an interactable item. The on-screen controls look at it to decide what the function button
// offers (a box in sight, a rack, the trash can ...). Values are fixed.

#include <string>

namespace mm {

enum class E_ItemType : int {
    Null = 0,       // none
    容器 = 1,       // container: a box (MyBox)
    货物 = 2,       // goods (taken by no item kind)
    解锁项 = 3,     // unlockable (taken by no item kind)
    垃圾桶 = 4,     // trash can (TrashCan)
    收银台 = 5,     // checkout counter (MoneyTable)
    货架 = 6,       // rack or shelf layer (RackLayout, RackGoods)
    待收银区 = 7,   // waiting-for-checkout area (taken by no item kind)
    运营标志 = 8,   // the open/closed sign (the two sign items of ActiveMark)
    价格标签 = 9,   // price label (GoodsLabel)
    现金 = 10,      // cash (taken by no item kind)
    信用卡 = 11,    // credit card (taken by no item kind)
    订货电脑 = 12,  // ordering computer (BuyGoodsComputer)
    Woker = 13,     // the hired cashier (Npc_Woker)
    礼物箱子 = 14,  // free gift box (FreeGiftBox)
};

// The value's name ("垃圾桶"); a value outside the enumeration gives its number.
std::string ItemTypeName(E_ItemType type);

}  // namespace mm
