#pragma once
// The on-screen controls (screen ScreenControl): the stick on the left, the look area on the right, the
// function button whose meaning follows what the player holds and looks at (press, hold, long press with
// a ring), jump, the carton lid, the rack placement panel, the info panel naming the item in sight, the
// crosshair and the shop button. On the desktop the same controls answer the keyboard and mouse: E or the
// left button in the view is the function button, Space jumps, Q opens or closes the carton.
//
// The layout is built in content (ScreenControlScreen); this class finds its parts by their names.

#include <optional>
#include <string>

#include "framework/BaseUI.h"
#include "framework/LayoutNames.h"
#include "host/Object.h"
#include "shopfloor/E_PlayerState.h"

namespace mm {

class BaseItem;
class GameObject;
class MQButton;
class PBehaviour;
namespace ui {
class Button;
class Image;
class Text;
class Toggle;
class VirtualJoystick;
}  // namespace ui

class UI_ScreenControl final : public BaseUI {
public:
    // --- layout names ---
    static constexpr const char* ScreenName = "UI_ScreenControl";
    static constexpr const char* ContentName = "内容";
    static constexpr const char* JoystickName = "摇杆";
    static constexpr const char* LookAreaName = LayoutNames::LookArea;
    static constexpr const char* FunctionName = "功能.btn";
    static constexpr const char* JumpName = "跳跃.btn";
    static constexpr const char* BoxPanelName = "箱子面板";
    static constexpr const char* BoxSwitchName = "开关箱子.btn";
    static constexpr const char* BoxPlaceModeName = "箱子放置.tog";
    static constexpr const char* PlaceModeName = "放置面板";
    static constexpr const char* TurnLeftName = "左.btn";
    static constexpr const char* TurnRightName = "右.btn";
    static constexpr const char* CancelPlaceName = "取消.btn";
    static constexpr const char* InfoName = "信息面板";
    static constexpr const char* InfoLogoName = "InfoLogo.img";
    static constexpr const char* AimAreaName = "准星区域.btn";
    static constexpr const char* CrosshairName = "准星";
    static constexpr const char* ShopName = "商店.btn";
    static constexpr const char* ProgressName = "长按进度";
    static constexpr const char* SellName = "卖出.btn";
    static constexpr const char* SellOkName = "卖出OK.btn";
    static constexpr const char* SellPanelName = "卖出面板";
    static constexpr const char* TutorialHandName = "教程小手";
    static constexpr const char* ShopTutorialHandName = "教程小手（点击";

    static constexpr const char* CountKey = "ui.txt.数量";
    static constexpr const char* LidSound = "打开纸箱";
    static constexpr const char* EmptyName = "Empty";
    // Seconds between two runs of the tutorial rule.
    static constexpr float TutorialRuleSeconds = 0.5f;
    // The last tutorial step during which the shop button stays hidden.
    static constexpr int ShopHiddenUpToStep = 11;

    // --- screen ---
    void InitUiInfo() override;
    // Finds the parts, wires the buttons, hides the function button and the box panel and waits for the
    // player to start its movement with the stick.
    void UIInit() override;
    void ShowUI() override;
    void HideUI() override;
    void AddMessageListener() override;
    void RemoveMessageListener() override;

    // --- the rules (public for the tests) ---
    // Shows the function button, the info panel, the box panel and the lid as the player's state and the
    // item in sight ask for.
    void RefreshControls();
    // Shows the function button's icon i (hides the others; with more than 2 children the last is left
    // alone).
    void ShowIcon(int index);
    // Fills the info panel; an empty name hides it.
    void SetInfo(int count, const std::string& name, const std::string& logo);
    // One run of the tutorial rule.
    void TutorialRule();
    // The look area and the joystick both in view (the tutorial after its walking step).
    void ShowLookAndStick(GameObject* stick);

    // --- parts ---
    MQButton* FunctionButton() const { return b_Function.Get(); }
    ui::VirtualJoystick* Joystick() const { return joystick_.Get(); }
    ui::Image* Progress() const { return l_Progress.Get(); }
    GameObject* Info() const { return t_Info.Get(); }
    E_PlayerState CurrentPlayerState() const { return _currentPlayerState; }

    void Update() override;

private:
    void Wire();
    void OnPlaceItemStateSwitch(bool on);
    void FunctionClick();
    void EmptyRing();
    void DesktopControls();
    BaseItem* ItemInSight(const PBehaviour* player) const;
    static void Show(GameObject* g, bool on);
    GameObject* Part(const char* name) const;

    Handle<MQButton> b_Function;
    Handle<ui::Button> b_Jump;
    Handle<ui::Button> b_BoxSwitch;
    Handle<ui::Toggle> t_BoxPlaceMode;
    Handle<ui::Button> t_PlaceMode;
    Handle<GameObject> t_Info;
    Handle<ui::Button> b_AimAreaBtn;
    Handle<ui::Button> b_Shop;
    Handle<ui::Text> infoName_;
    Handle<ui::Text> infoCount_;
    Handle<ui::Image> infoLogo;
    Handle<ui::Image> l_Progress;
    Handle<ui::VirtualJoystick> joystick_;
    Handle<GameObject> content_;
    Handle<GameObject> lookArea_;
    Handle<GameObject> boxPanel_;
    Handle<GameObject> sellPanel_;
    Handle<GameObject> functionHand_;
    Handle<GameObject> lidHand_;
    Handle<GameObject> shopHand_;
    E_PlayerState _currentPlayerState = E_PlayerState::空手;

    // The count text, fetched once.
    std::optional<std::string> countText_;
    // What the info panel shows now, so that an unchanged item does not rebuild the panel every frame.
    int shownCount_ = 0;
    std::string shownName_;
    std::string shownLogo_;
    bool infoShown_ = false;
    // The desktop's function press: from E, or from the left button pressed in the view.
    bool keyFunctionHeld_ = false;
    bool mouseFunctionHeld_ = false;
    bool wired_ = false;
};

}  // namespace mm
