#pragma once
// One row of the services page: a "server" row of the licence table, bought with energy. "ClearLT" is a
// one-off action that can be bought again and again (it sends the empty boxes to the trash); every other
// service is a permanent unlock recorded like a licence ("CounterLT" opens the counter licences' tab,
// "CashierLT" lets a cashier be hired). States: 0 locked by the player level, 1 available, 2 owned.

#include <string>

#include "host/Component.h"
#include "host/Object.h"
#include "menus/LicenceRow.h"

namespace mm {

class GameObject;
class LocalizeString;
struct InforData;
namespace ui {
class RectTransform;
}

class ServerGrid final : public Component {
public:
    // --- layout names ---
    static constexpr const char* StateNodeName = LicenceRow::StateNodeName;
    static constexpr const char* LevelTextName = LicenceRow::LevelTextName;
    static constexpr const char* AdName = LicenceRow::AdName;
    static constexpr const char* NormalName = "Normal";
    static constexpr const char* NameTextName = LicenceRow::NameTextName;
    static constexpr const char* PriceTextName = LicenceRow::PriceTextName;
    static constexpr const char* ImageName = LicenceRow::ImageName;
    static constexpr const char* BuyButtonName = LicenceRow::BuyButtonName;

    // --- states ---
    static constexpr int NotConfigured = -1;
    static constexpr int Locked = 0;
    static constexpr int Available = 1;
    static constexpr int Owned = 2;

    // --- the services the game knows ---
    static constexpr const char* ClearService = "ClearLT";
    static constexpr const char* CounterService = "CounterLT";
    static constexpr const char* CashierService = "CashierLT";

    // --- texts and numbers ---
    static constexpr const char* LicenceNamePrefix = LicenceRow::LicenceNamePrefix;
    static constexpr const char* OrderConfirmedTip = "tips.订单确认";
    static constexpr const char* EnergyFullTip = "能量已满";
    static constexpr const char* EnergySource = "license";
    static constexpr const char* VideoScene = "get_energy";
    static constexpr const char* VideoSource = "video";
    static constexpr int VideoEnergy = 10;

    // --- set-up and state ---
    void Init(const std::string& _name, int _buyID, const std::string& _type, int _value,
              const std::string& _logo, int level, int requestLevel);
    int CheckState(int nowLicenceLevel);
    // Re-checks the row when the energy changed.
    void RefreshState(const InforData& data);

    // --- actions ---
    void GoBuy();
    void OnWatchAd();

    // --- properties ---
    const std::string& Ltype() const { return _Ltype; }
    const std::string& ServiceName() const { return serviceName; }
    ui::RectTransform* BuyBtnRectTransform() const;
    int OnTimeState() const { return onTimeState; }
    int LID() const { return _LID; }
    int Cost() const { return _LValue; }

    // --- lifecycle ---
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowStateDisplay();

    int _LID = -1;
    int _LThisLevel = 0;
    int _LRequestLevel = 0;
    int _LValue = 0;
    std::string _Ltype;
    std::string serviceName;
    Handle<Transform> tf_BtnSateNode;
    bool isInit = false;
    int onTimeState = Locked;
    Handle<GameObject> _ad;
    Handle<GameObject> _normal;
    Handle<LocalizeString> unLockLevel;
    bool listening = false;
};

}  // namespace mm
