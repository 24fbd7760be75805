/*
 * Offers money for watching a video, with an offer that grows after each one. ShowUI fixes the
 * amount, OnAd requests the video and OnVideoWatched pays, announces the success and hides the
 * screen.
 */
#include "progression/UI_BoxReward.h"

#include <string>

#include "data/DataManager.h"
#include "data/GameDefine.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"
#include "shopfloor/PBehaviour.h"

namespace mm {

void UI_BoxReward::InitUiInfo() {
    BaseUI::InitUiInfo();
    uiId = E_UiId::BoxReward;
    uiType->showMode = E_ShowUIMode::不处理;
    uiType->uiRootType = E_UIRootType::置顶;
}

void UI_BoxReward::UIInit() {
    t_Count.Reset(GameTool::FindTheChildComponent<ui::Text>(gameObject(), CountTextName));
    const Handle<UI_BoxReward> self(this);
    if (auto* ad = GameTool::FindTheChildComponent<ui::Button>(gameObject(), AdButtonName))
        ad->onClick.AddListener([self] {
            if (UI_BoxReward* screen = self.Get()) screen->OnAd();
        });
    if (auto* close = GameTool::FindTheChildComponent<ui::Button>(gameObject(), CloseButtonName))
        close->onClick.AddListener([self] {
            if (UI_BoxReward* screen = self.Get()) screen->HideThis();
        });
    BaseUI::UIInit();
}

void UI_BoxReward::ShowUI() {
    BaseUI::ShowUI();
    if (PBehaviour* player = GameDefine::p_Control.Get()) player->CanMove(false);
    // The offer is worked out once per opening. getCount starts at 1, so the first offer is 500 ×
    // 1 = 500, and after two watched videos it is 500 × 3 = 1500. Closing without a video leaves
    // the count and the offer unchanged.
    addMoneyReward = startMoneyCount * getCount;
    if (ui::Text* count = t_Count.Get()) count->SetText("+" + std::to_string(addMoneyReward));
}

void UI_BoxReward::HideUI() {
    BaseUI::HideUI();
    if (PBehaviour* player = GameDefine::p_Control.Get()) player->CanMove(true);
}

void UI_BoxReward::OnAd() {
    // The amount is 0 until ShowUI has run once, so nothing can be requested before an offer was
    // shown.
    if (addMoneyReward <= 0) return;
    const Handle<UI_BoxReward> self(this);
    GameTool::ShowRewordAD(VideoScene, [self] {
        if (UI_BoxReward* screen = self.Get()) screen->OnVideoWatched();
    });
}

void UI_BoxReward::OnVideoWatched() {
    const int paid = addMoneyReward;
    // Raises only the next offer; addMoneyReward keeps the paid amount until ShowUI runs again.
    ++getCount;
    DataManager::AddMoney(static_cast<float>(paid), VideoScene, "");
    EventDispatcher::TriggerEvent(E_MessageType::BoxRewardGetSuccess);
    HideThis();
}

}  // namespace mm
