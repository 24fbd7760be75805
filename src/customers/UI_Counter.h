#pragma once
// The overlay shown while the player works the register (screen Counter, hides the others, normal
// window): the money panel "MoneyBg" with a button per denomination, the terminal keypad "CountBg" with its
// amount "TotalNum", and the bar "BtnRoot" with the leave button and the shop button. Every counter button
// is named with its button text ("cash,20", "num,7", "function,ok") and hands that name to
// SettlementManager::OnCounterButton when pressed. A cash payment slides the money panel in, a card
// payment the keypad; the leave button shows only while no payment is being taken.

#include <string>
#include <vector>

#include "framework/BaseUI.h"
#include "host/Object.h"
#include "host/Routine.h"

namespace mm {

class MQButton;
namespace ui {
class Button;
class RectTransform;
class Text;
}  // namespace ui

class UI_Counter final : public BaseUI {
public:
    // --- layout names ---
    static constexpr const char* MoneyPanelName = "MoneyBg";
    static constexpr const char* PosPanelName = "CountBg";
    static constexpr const char* NumberTextName = "TotalNum";
    static constexpr const char* ButtonBarName = "BtnRoot";
    static constexpr const char* ExitButtonName = "退出收银.btn";
    static constexpr const char* ShopButtonName = "商店.btn";
    static constexpr const char* HandName = "教程小手";
    static constexpr const char* DotButtonName = "function,.";
    // --- rules ---
    static constexpr float PanelStartX = 600.0f;
    static constexpr float PanelEndX = -100.0f;
    static constexpr float PanelSlideSeconds = 0.8f;
    static constexpr float HandFirstCheckSeconds = 1.0f;
    static constexpr float HandCheckSeconds = 0.3f;
    static constexpr int TutorialBuyGoodsStep = 11;
    static constexpr int TutorialEndDayStep = 15;

    // --- fields ---
    // Every counter button; set by the layout (each named with its button text).
    std::vector<Handle<MQButton>> buttons;
    Handle<GameObject> moneyPenelRoot;
    Handle<GameObject> posPenelRoot;
    Handle<ui::Text> t_Number;
    Handle<GameObject> btnRootObj;
    Handle<ui::Button> b_ExitSettlement;
    Handle<ui::Button> b_Shop;
    Handle<GameObject> rt_Hand;

    // --- BaseUI ---
    void InitUiInfo() override;
    void UIInit() override;
    void ShowUI() override;
    void HideUI() override;
    void AddMessageListener() override;
    void RemoveMessageListener() override;

    // --- listeners ---
    void ShowMoneyPenel(int _type);
    void RefreshTextShow(std::string vlue);

private:
    void SlideIn(GameObject* panel);
    Routine CheckHand();
};

}  // namespace mm
