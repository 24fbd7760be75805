#pragma once
// One row of the licence page: a licence of the licence table with its name, price, icon and a state node
// holding one display per state (0 locked with the reason, 1 buyable, 2 owned). Buying pays with money
// (source "license") and unlocks the licence through UnlockData, which raises OnUpgradeLicence; without
// enough money the row offers a rewarded video for cash instead.

#include <string>

#include "host/Component.h"
#include "host/Object.h"
#include "menus/LicenceRow.h"

namespace mm {

class GameObject;
class LocalizeString;
namespace ui {
class RectTransform;
}

class LicenceGrid final : public Component {
public:
    // --- layout names ---
    static constexpr const char* StateNodeName = LicenceRow::StateNodeName;
    static constexpr const char* LevelTextName = LicenceRow::LevelTextName;
    static constexpr const char* AdName = LicenceRow::AdName;
    static constexpr const char* NormalName = "Buy.售价";
    static constexpr const char* NameTextName = LicenceRow::NameTextName;
    static constexpr const char* PriceTextName = LicenceRow::PriceTextName;
    static constexpr const char* ImageName = LicenceRow::ImageName;
    static constexpr const char* BuyButtonName = LicenceRow::BuyButtonName;

    // --- states ---
    static constexpr int NotConfigured = -1;
    static constexpr int Locked = 0;
    static constexpr int Buyable = 1;
    static constexpr int Owned = 2;
    // CheckState's argument: read the current level of the row's type.
    static constexpr int CurrentTypeLevel = -1;

    // --- texts and numbers ---
    static constexpr const char* LicenceNamePrefix = LicenceRow::LicenceNamePrefix;
    static constexpr const char* PreviousLockedKey = "ui.商店.许可证.btn.上个许可证未解锁";
    static constexpr const char* ShopLevelKey = "ui.商店.许可证.btn.需求商店等级";
    static constexpr const char* OrderConfirmedTip = "tips.订单确认";
    static constexpr const char* CashReceivedTip = "tips.获得现金";
    static constexpr const char* MoneySource = "license";
    static constexpr const char* VideoScene = "get_money";
    static constexpr const char* VideoSource = "video";
    static constexpr int VideoMoney = 300;

    // --- set-up and state ---
    // Configures the row (the name is not used: the shown name comes from "license_" + id).
    void Init(const std::string& _name, int _buyID, const std::string& _type, float _value,
              const std::string& _logo, int level, int requestLevel);
    // Recomputes the state, shows its display and answers it (-1 for a row not configured, which hides).
    int CheckState(int nowLicenceLevel);

    // --- actions ---
    // The "BUY" button: buys with money, or offers the video when the money does not cover the price.
    void GoBuy();
    // A rewarded video for 300 cash.
    void OnWatchAd();

    // --- properties ---
    const std::string& Ltype() const { return _Ltype; }
    ui::RectTransform* BuyBtnRectTransform() const;
    int OnTimeState() const { return onTimeState; }
    int LID() const { return _LID; }
    bool IsInit() const { return isInit; }
    // The string-table key of the reason a locked row shows ("" until the row was locked once).
    const std::string& ReasonKey() const;

    // --- lifecycle ---
    void OnEnable() override;

private:
    void ShowStateDisplay();

    int _LID = -1;
    int _LThisLevel = 0;
    int _LRequestLevel = 0;
    int _ShopLevel = 0;
    float _LValue = 0.0f;
    std::string _Ltype;
    Handle<Transform> tf_BtnSateNode;
    bool isInit = false;
    int onTimeState = Locked;
    Handle<LocalizeString> levelText;
    Handle<GameObject> _ad;
    Handle<GameObject> _normal;
};

}  // namespace mm
