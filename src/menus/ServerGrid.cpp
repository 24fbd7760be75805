#include "menus/ServerGrid.h"

#include "data/DataManager.h"
#include "data/UnlockData.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/InforData.h"
#include "framework/LocalizeString.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "menus/LicenceTutorial.h"

namespace mm {
namespace {

LocalizeString* LocalizedChild(const GameObject* row, const char* name) {
    auto* text = GameTool::TryFindTheChildComponent<ui::Text>(row, name);
    if (!text) return nullptr;
    auto* label = text->gameObject()->GetComponent<LocalizeString>();
    return label ? label : text->gameObject()->AddComponent<LocalizeString>();
}

}  // namespace

// --- set-up ---

void ServerGrid::Init(const std::string& /*_name*/, int _buyID, const std::string& _type, int _value,
                      const std::string& _logo, int level, int requestLevel) {
    _LID = _buyID;
    serviceName = UnlockData::ReadInfo(_LID, "name");
    if (LocalizeString* reason = LocalizedChild(gameObject(), LevelTextName)) {
        unLockLevel.Reset(reason);
        reason->SetArgument(0, requestLevel);
        reason->RefreshString();
    }
    if (LocalizeString* name = LocalizedChild(gameObject(), NameTextName))
        name->SetEntry(ItemNameTable, LicenceNamePrefix + std::to_string(_LID));
    if (auto* price = GameTool::TryFindTheChildComponent<ui::Text>(gameObject(), PriceTextName))
        price->SetText(std::to_string(_value));
    if (auto* image = GameTool::TryFindTheChildComponent<ui::Image>(gameObject(), ImageName))
        image->SetSprite(_logo);
    _LThisLevel = level;
    _LRequestLevel = requestLevel;
    _Ltype = _type;
    _LValue = _value;
    isInit = true;
    if (auto* buy = GameTool::TryFindTheChildComponent<ui::Button>(gameObject(), BuyButtonName)) {
        const Handle<ServerGrid> self(this);
        buy->onClick.AddListener([self] {
            if (ServerGrid* row = self.Get()) row->GoBuy();
        });
    }
    tf_BtnSateNode.Reset(GameTool::TryFindTheChildComponent<Transform>(gameObject(), StateNodeName));
    if (Transform* ad = GameTool::TryFindTheChildComponent<Transform>(gameObject(), AdName))
        _ad.Reset(ad->gameObject());
    if (Transform* normal = GameTool::TryFindTheChildComponent<Transform>(gameObject(), NormalName))
        _normal.Reset(normal->gameObject());
}

// --- state ---

int ServerGrid::CheckState(int /*nowLicenceLevel*/) {
    if (!isInit) {
        gameObject()->SetActive(false);
        return NotConfigured;
    }
    if (onTimeState == Owned) return Owned;
    if (UnlockData::CheckServerLock(_LID)) {
        onTimeState = Owned;
    } else if (DataManager::GetCurrentLevel() < _LRequestLevel) {
        onTimeState = Locked;
        if (LocalizeString* reason = unLockLevel.Get()) {
            reason->SetArgument(0, _LRequestLevel);
            reason->RefreshString();
        }
    } else {
        onTimeState = Available;
        const bool short_ = DataManager::GetCurrentEnergy() < _LValue;
        if (GameObject* ad = _ad.Get()) ad->SetActive(short_);
        if (GameObject* normal = _normal.Get()) normal->SetActive(!short_);
    }
    ShowStateDisplay();
    return onTimeState;
}

void ServerGrid::ShowStateDisplay() {
    Transform* node = tf_BtnSateNode.Get();
    if (!node) return;
    for (int i = 0; i < node->ChildCount(); ++i)
        node->GetChild(i)->gameObject()->SetActive(i == onTimeState);
}

void ServerGrid::RefreshState(const InforData& data) {
    if (data.type == E_InforDataType::San) CheckState(-1);
}

ui::RectTransform* ServerGrid::BuyBtnRectTransform() const {
    Transform* node = tf_BtnSateNode.Get();
    return node ? node->gameObject()->GetComponent<ui::RectTransform>() : nullptr;
}

// --- actions ---

void ServerGrid::GoBuy() {
    if (!isInit) return;
    if (DataManager::GetCurrentEnergy() < _LValue) {
        OnWatchAd();
        return;
    }
    // The button sits in the available display; a stale press on an owned or locked row buys nothing.
    if (CheckState(-1) != Available) return;
    if (serviceName == ClearService) {
        EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(OrderConfirmedTip));
        EventDispatcher::TriggerEvent(E_MessageType::ClearAllEmptyBox);
    } else {
        UnlockData::UnlockLicence(_LID, _Ltype);
        EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(OrderConfirmedTip));
        if (serviceName == CashierService)
            EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(CashierComingTip));
        CheckState(-1);
    }
    DataManager::AddEnergy(-_LValue, EnergySource, "");
    LicenceTutorial::AfterPurchase();
}

void ServerGrid::OnWatchAd() {
    if (DataManager::GetCurrentEnergy() >= DataManager::MaxEnergy) {
        EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(EnergyFullTip));
        return;
    }
    GameTool::ShowRewordAD(VideoScene, [] { DataManager::AddEnergy(VideoEnergy, VideoSource, ""); });
}

// --- lifecycle ---

void ServerGrid::OnEnable() {
    if (!listening) {
        EventDispatcher::AddListener(E_MessageType::OnPlayerDataChange, this, &ServerGrid::RefreshState);
        listening = true;
    }
    CheckState(-1);
}

void ServerGrid::OnDisable() {
    if (!listening) return;
    EventDispatcher::RemoveListener(E_MessageType::OnPlayerDataChange, this, &ServerGrid::RefreshState);
    listening = false;
}

void ServerGrid::OnDestroy() {
    OnDisable();
}

}  // namespace mm
