/*
 * Runs one licence row from set-up through state display to purchase. Init stores the licence's
 * values and lets LicenceRow bind the widgets; until it has run, CheckState hides the row and
 * GoBuy does nothing. CheckState is the centre: enabling the row and pressing its button both go
 * through it, and it picks the state from the unlock record, the level of the row's type, the shop
 * level and the money held. GoBuy then either pays and unlocks or offers the video.
 */
#include "menus/LicenceGrid.h"

#include <cmath>

#include "data/DataManager.h"
#include "data/UnlockData.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/LocalizeString.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/l10n/TextArg.h"
#include "host/ui/Button.h"
#include "menus/LicenceTutorial.h"

namespace mm {
namespace {

// A price the way the row shows it: a whole number, halves away from zero.
std::string WholeNumber(float value) {
    return std::to_string(std::lround(value));
}

}  // namespace

// --- set-up ---

void LicenceGrid::Init(const std::string& /*_name*/, int _buyID, const std::string& _type, float _value,
                       const std::string& _logo, int level, int requestLevel) {
    // Configure a row once: each call adds a listener to the buy button, so after a second call
    // one press would run GoBuy twice.
    _LID = _buyID;
    if (LocalizeString* reason = LicenceRow::LocalizedChild(gameObject(), LevelTextName)) {
        levelText.Reset(reason);
        reason->SetArgument(0, _ShopLevel);
    }
    LicenceRow::Bind(gameObject(), _LID, WholeNumber(_value), _logo, NormalName, tf_BtnSateNode, _ad,
                     _normal);
    _LThisLevel = level;
    _LRequestLevel = requestLevel;
    _LValue = _value;
    _Ltype = _type;
    isInit = true;
    if (auto* buy = GameTool::TryFindTheChildComponent<ui::Button>(gameObject(), BuyButtonName)) {
        // The listener holds a handle, so a press after the row is gone finds null and does
        // nothing.
        const Handle<LicenceGrid> self(this);
        buy->onClick.AddListener([self] {
            if (LicenceGrid* row = self.Get()) row->GoBuy();
        });
    }
}

// --- state ---

int LicenceGrid::CheckState(int nowLicenceLevel) {
    if (!isInit) {
        gameObject()->SetActive(false);
        return NotConfigured;
    }
    _ShopLevel = DataManager::GetCurrentLevel();
    if (nowLicenceLevel == CurrentTypeLevel) nowLicenceLevel = UnlockData::LevelOnThisTime(_Ltype);

    // The order of these tests matters. Ownership wins over both locks, and a required shop level
    // of 0 counts as owned without a purchase.
    if (UnlockData::CheckServerLock(_LID) || _LRequestLevel == 0) {
        onTimeState = Owned;
    } else if (_LThisLevel - nowLicenceLevel > 1) {
        // With the type at level 1, a level 3 licence stops here (3 - 1 = 2), while a level 2
        // licence goes on to the shop level test.
        onTimeState = Locked;
        if (LocalizeString* reason = levelText.Get()) reason->SetKey(PreviousLockedKey);
    } else if (_ShopLevel < _LRequestLevel) {
        onTimeState = Locked;
        if (LocalizeString* reason = levelText.Get()) {
            reason->SetKey(ShopLevelKey);
            reason->SetArgument(0, _LRequestLevel);
        }
    } else if (_LThisLevel - nowLicenceLevel == 1) {
        onTimeState = Buyable;
        LicenceRow::ShowShort(_ad, _normal, _LValue > DataManager::GetCurrentMoney());
    }
    // Any other case (a level below the type's current one that is not recorded as owned) keeps its state.
    ShowStateDisplay();
    return onTimeState;
}

void LicenceGrid::ShowStateDisplay() {
    LicenceRow::ShowState(tf_BtnSateNode, onTimeState);
}

const std::string& LicenceGrid::ReasonKey() const {
    static const std::string none;
    const LocalizeString* reason = levelText.Get();
    return reason ? reason->key() : none;
}

ui::RectTransform* LicenceGrid::BuyBtnRectTransform() const {
    return LicenceRow::StateRect(tf_BtnSateNode);
}

void LicenceGrid::OnEnable() {
    CheckState(CurrentTypeLevel);
}

// --- actions ---

void LicenceGrid::GoBuy() {
    if (!isInit) return;
    if (_LValue > DataManager::GetCurrentMoney()) {
        // Nothing is bought, so the tutorial waits for a real purchase.
        OnWatchAd();
        CheckState(CurrentTypeLevel);
        return;
    }
    // The button sits in the buyable display; a stale press on a row that is no longer buyable buys nothing.
    if (CheckState(CurrentTypeLevel) != Buyable) return;
    // Unlocking has to come before the next CheckState, which reads the unlock record to switch
    // the row to its owned display.
    DataManager::AddMoney(-_LValue, MoneySource, "");
    UnlockData::UnlockLicence(_LID, _Ltype);
    EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(OrderConfirmedTip));
    CheckState(CurrentTypeLevel);
    LicenceTutorial::AfterPurchase();
}

void LicenceGrid::OnWatchAd() {
    GameTool::ShowRewordAD(VideoScene, [] {
        DataManager::AddMoney(static_cast<float>(VideoMoney), VideoSource, "");
        const l10n::TextArg args[] = {VideoMoney};
        // A missing text gives an empty tip; the money has already been added by then.
        std::string text = LocalizationManager::GetGameString(CashReceivedTip, args).value_or("");
        std::erase(text, '$');
        EventDispatcher::TriggerEvent(E_MessageType::ShowTipsString, text);
    });
}

}  // namespace mm
