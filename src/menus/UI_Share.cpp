/*
 * Offers the last screen recording for sharing and keeps the player from moving while the screen
 * is up. OnShare asks the SDK whether the recording can be shared, then hands it three callbacks,
 * of which only the success one clears the recording and closes the screen.
 */
#include "menus/UI_Share.h"

#include "data/GameDefine.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/ui/Button.h"
#include "platform/TavroSdk.h"
#include "shopfloor/PBehaviour.h"

namespace mm {
namespace {

void LetPlayerMove(bool value) {
    if (PBehaviour* player = GameDefine::p_Control.Get()) player->CanMove(value);
}

void Tip(const char* key) {
    EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(key));
}

}  // namespace

void UI_Share::InitUiInfo() {
    BaseUI::InitUiInfo();
    uiId = E_UiId::Share;
    uiType->showMode = E_ShowUIMode::不处理;
    uiType->uiRootType = E_UIRootType::置顶;
}

void UI_Share::UIInit() {
    const Handle<UI_Share> self(this);
    b_Share.Reset(GameTool::TryFindTheChildComponent<ui::Button>(gameObject(), ShareButtonName));
    b_Cancel.Reset(GameTool::TryFindTheChildComponent<ui::Button>(gameObject(), CancelButtonName));
    if (ui::Button* b = b_Share.Get())
        b->onClick.AddListener([self] {
            if (UI_Share* s = self.Get()) s->OnShare();
        });
    if (ui::Button* b = b_Cancel.Get())
        b->onClick.AddListener([self] {
            if (UI_Share* s = self.Get()) s->HideThis();
        });
    BaseUI::UIInit();
}

void UI_Share::ShowUI() {
    BaseUI::ShowUI();
    LetPlayerMove(false);
}

void UI_Share::HideUI() {
    BaseUI::HideUI();
    LetPlayerMove(true);
}

void UI_Share::OnShare() {
    TavroSdk& sdk = TavroSdk::Instance();
    if (!sdk.CanShareRecord()) {
        // Reached only when sharing is refused: 2 seconds gives the too-short tip, 3 or more the
        // tip that there is nothing to share.
        Tip(sdk.GetRecordDuration() < MinShareSeconds ? TooShortTip : NoRecordingTip);
        return;
    }
    // The result may arrive after the screen is gone, so the callback checks the handle before
    // hiding it. Failure and cancelling leave the screen open and the recording in place for
    // another try.
    const Handle<UI_Share> self(this);
    sdk.ShareRecord(
        [self] {
            GameTool::Log("录频分享成功");
            Tip(SharedTip);
            TavroSdk::Instance().ClearRecord();
            if (UI_Share* s = self.Get()) s->HideThis();
        },
        [](const std::string& message) {
            GameTool::Log("录频分享失败:" + message);
            Tip(ShareFailedTip);
        },
        [] { GameTool::Log("取消分享"); }, ShareTitle, {ShareTopic});
}

}  // namespace mm
