/*
 * Runs one service row, from its table values to the purchase paid in energy. Init stores the
 * values and binds the widgets, and CheckState then works out the state from ownership, player
 * level and energy and draws it. It runs on enable, on energy changes and from the page's timer,
 * and GoBuy calls it again before charging. Owned is final for the row's lifetime, while the
 * clearing service is never recorded by a purchase and so stays available.
 */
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
#include "menus/LicenceTutorial.h"

namespace mm {

// --- set-up ---

void ServerGrid::Init(const std::string& /*_name*/, int _buyID, const std::string& _type, int _value,
                      const std::string& _logo, int level, int requestLevel) {
    _LID = _buyID;
    // The service name comes from the table by id and not from the _name argument; GoBuy and
    // MenuServer::RowOf compare against it.
    serviceName = UnlockData::ReadInfo(_LID, "name");
    if (LocalizeString* reason = LicenceRow::LocalizedChild(gameObject(), LevelTextName)) {
        unLockLevel.Reset(reason);
        reason->SetArgument(0, requestLevel);
        reason->RefreshString();
    }
    LicenceRow::Bind(gameObject(), _LID, std::to_string(_value), _logo, NormalName, tf_BtnSateNode, _ad,
                     _normal);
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
}

// --- state ---

int ServerGrid::CheckState(int /*nowLicenceLevel*/) {
    // A row without data hides itself; this can happen when OnEnable comes before Init.
    if (!isInit) {
        gameObject()->SetActive(false);
        return NotConfigured;
    }
    if (onTimeState == Owned) return Owned;
    // Despite its name, a true result means the service has been bought.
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
        // Too little energy does not change the state: at price 20 and energy 15 the row stays
        // Available and only the short display is asked for, so a press can still lead to the ad.
        LicenceRow::ShowShort(_ad, _normal, DataManager::GetCurrentEnergy() < _LValue);
    }
    ShowStateDisplay();
    return onTimeState;
}

void ServerGrid::ShowStateDisplay() {
    LicenceRow::ShowState(tf_BtnSateNode, onTimeState);
}

void ServerGrid::RefreshState(const InforData& data) {
    if (data.type == E_InforDataType::San) CheckState(-1);
}

ui::RectTransform* ServerGrid::BuyBtnRectTransform() const {
    return LicenceRow::StateRect(tf_BtnSateNode);
}

// --- actions ---

void ServerGrid::GoBuy() {
    if (!isInit) return;
    // A short press ends with the ad offer. The reward only adds energy, so the player has to
    // press again to buy.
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
        // The row turns Owned before the energy is taken, so a re-check set off by the payment
        // returns early.
        CheckState(-1);
    }
    DataManager::AddEnergy(-_LValue, EnergySource, "");
    LicenceTutorial::AfterPurchase();
}

void ServerGrid::OnWatchAd() {
    // Reached from GoBuy, this means the price is above MaxEnergy, and an ad could not help.
    if (DataManager::GetCurrentEnergy() >= DataManager::MaxEnergy) {
        EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(EnergyFullTip));
        return;
    }
    // The callback captures nothing from the row, so the reward is paid even if the row is gone
    // when the ad ends.
    GameTool::ShowRewordAD(VideoScene, [] { DataManager::AddEnergy(VideoEnergy, VideoSource, ""); });
}

// --- lifecycle ---

void ServerGrid::OnEnable() {
    if (!listening) {
        EventDispatcher::AddListener(E_MessageType::OnPlayerDataChange, this, &ServerGrid::RefreshState);
        listening = true;
    }
    // Catches up on changes missed while the row was hidden and not listening.
    CheckState(-1);
}

void ServerGrid::OnDisable() {
    if (!listening) return;
    EventDispatcher::RemoveListener(E_MessageType::OnPlayerDataChange, this, &ServerGrid::RefreshState);
    listening = false;
}

void ServerGrid::OnDestroy() {
    // The listening flag makes this a no-op when the row was already disabled.
    OnDisable();
}

}  // namespace mm
