/*
 * Turns a bus event into readable text. EventController puts the result into its mismatch errors
 * and its log entries about failing listeners, so the names serve diagnosis and do not affect
 * delivery.
 */
#include "framework/E_MessageType.h"

namespace mm {

std::string MessageTypeName(E_MessageType type) {
    // There is no default case, which lets compilers that check enum switches warn when a new
    // event has no name here.
    switch (type) {
        case E_MessageType::OnLoadingScene:
            return "OnLoadingScene";
        case E_MessageType::OnPlayerDataChange:
            return "OnPlayerDataChange";
        case E_MessageType::OnUpgradeLicence:
            return "OnUpgradeLicence";
        case E_MessageType::OnUIStateChange:
            return "OnUIStateChange";
        case E_MessageType::PlaceItemStateSwitch:
            return "PlaceItemStateSwitch";
        case E_MessageType::CheckHouseItemOutBound:
            return "CheckHouseItemOutBound";
        case E_MessageType::UpdateCardPrice:
            return "UpdateCardPrice";
        case E_MessageType::SwitchCounterUIPanel:
            return "SwitchCounterUIPanel";
        case E_MessageType::ShowTips:
            return "ShowTips";
        case E_MessageType::ShowTipsString:
            return "ShowTipsString";
        case E_MessageType::SetValueInfo:
            return "SetValueInfo";
        case E_MessageType::SwitchShopPage:
            return "SwitchShopPage";
        case E_MessageType::OneDayChange:
            return "OneDayChange";
        case E_MessageType::SwitchActive:
            return "SwitchActive";
        case E_MessageType::UpdateProductPrice:
            return "UpdateProductPrice";
        case E_MessageType::ClearAllEmptyBox:
            return "ClearAllEmptyBox";
        // This identifier is Chinese, so the returned text is not limited to ASCII.
        case E_MessageType::顾客结账完毕:
            return "顾客结账完毕";
        case E_MessageType::OnWokerChoose:
            return "OnWokerChoose";
        case E_MessageType::HasTaskComplete:
            return "HasTaskComplete";
        case E_MessageType::BoxRewardGetSuccess:
            return "BoxRewardGetSuccess";
    }
    // Reached by a number cast to the enumeration without a matching case: 42 gives "42", so the
    // message still identifies the event.
    return std::to_string(static_cast<int>(type));
}

}  // namespace mm
