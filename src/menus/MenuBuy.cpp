/*
 * Turns a press on an offer row into a rewarded video and its payout. Init gives each row a handle
 * back to this page, through which a row can reach OnWatchAD. That method picks the offer from the
 * id, and the reward and its analytics event happen only inside the callback passed to the video
 * call.
 */
#include "menus/MenuBuy.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/LocalizationManager.h"
#include "host/GameObject.h"
#include "host/l10n/TextArg.h"
#include "menus/CashBuyGrid.h"
#include "platform/AnalyticsVocabulary.h"
#include "platform/KVItems.h"
#include "platform/TavroSdk.h"

namespace mm {
namespace {

constexpr const char* VideoSource = "video";
constexpr const char* CashTip = "tips.获得现金";

}  // namespace

void MenuBuy::Init() {
    Handle<MenuBuy> self(this);
    // The search includes inactive rows, so a row that is hidden at this point gets its master
    // too.
    for (CashBuyGrid* row : gameObject()->GetComponentsInChildren<CashBuyGrid>(true))
        row->master = self;
    gameObject()->SetActive(false);
}

void MenuBuy::OnWatchAD(const std::string& _BtnID) {
    // "CASH.1" gives "CASH". Without a dot, find returns npos and the whole id is the offer; an
    // unknown offer does nothing.
    const std::string offer = _BtnID.substr(0, _BtnID.find('.'));
    namespace a = analytics;
    if (offer == "CASH") {
        GameTool::ShowRewordAD(a::value::get_money, [] {
            DataManager::AddMoney(VideoMoney, VideoSource, "");
            const l10n::TextArg args[] = {l10n::TextArg(static_cast<int>(VideoMoney))};
            // If the text is missing, the tip shows its key.
            std::string tip = LocalizationManager::GetGameString(CashTip, args).value_or(CashTip);
            std::erase(tip, '$');
            EventDispatcher::TriggerEvent(E_MessageType::ShowTipsString, tip);
            TavroSdk::Instance().Track(a::event::vu_rewardAd,
                                       KVItems{{a::key::scene, std::string(a::value::get_money)}});
        });
        return;
    }
    if (offer == "SAN") {
        // Tested before the video starts, so nobody watches one with energy already at the
        // maximum.
        if (DataManager::GetCurrentEnergy() >= DataManager::MaxEnergy) {
            EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(EnergyFullTip));
            return;
        }
        GameTool::ShowRewordAD(a::value::get_energy, [] {
            DataManager::AddEnergy(VideoEnergy, VideoSource, "");
            TavroSdk::Instance().Track(a::event::vu_rewardAd,
                                       KVItems{{a::key::scene, std::string(a::value::get_energy)}});
        });
    }
}

}  // namespace mm
