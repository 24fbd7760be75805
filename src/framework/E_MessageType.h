#pragma once
// The events of the typed event bus (EventDispatcher) and of MessageCenter. Values are fixed; each event's
// argument list is noted beside it.

#include <string>

namespace mm {

enum class E_MessageType : int {
    OnLoadingScene = 0,          // reserved; never sent
    OnPlayerDataChange = 1,      // InforData
    OnUpgradeLicence = 2,        // int level, std::string licence type
    OnUIStateChange = 3,         // bool shown, BaseUI* screen
    PlaceItemStateSwitch = 4,    // bool
    CheckHouseItemOutBound = 5,  // reserved; never sent
    UpdateCardPrice = 6,         // std::string
    SwitchCounterUIPanel = 7,    // int (E_PaymentType)
    ShowTips = 8,                // std::string, a key of the game's string table
    ShowTipsString = 9,          // std::string, finished text
    SetValueInfo = 10,           // int item id
    SwitchShopPage = 11,         // int page
    OneDayChange = 12,           // int: 0 opening time over, 1 new day
    SwitchActive = 13,           // bool
    UpdateProductPrice = 14,     // int item id, float price
    ClearAllEmptyBox = 15,       // none
    顾客结账完毕 = 16,           // none: one customer's checkout was completed
    OnWokerChoose = 17,          // Npc_Woker*
    HasTaskComplete = 18,        // TaskType
    BoxRewardGetSuccess = 19,    // none
};

// The identifier as text ("UpdateProductPrice"); a value outside the enumeration gives its number.
std::string MessageTypeName(E_MessageType type);

}  // namespace mm
