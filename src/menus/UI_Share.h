#pragma once
// Sharing a screen recording (Share, kept on top), opened by the HUD's recording button where the channel
// records. Shown, it holds the player; "分享.btn" shares the recording with the game's title and topic,
// "取消.btn" closes. A recording the channel cannot share is explained with a tip instead.

#include <string>
#include <vector>

#include "framework/BaseUI.h"
#include "host/Object.h"

namespace mm {

namespace ui {
class Button;
}

class UI_Share final : public BaseUI {
public:
    static constexpr const char* ShareTitle = "rodora";
    static constexpr const char* ShareTopic = "Dovrel";
    // Recordings shorter than this cannot be shared.
    static constexpr float MinShareSeconds = 3.0f;
    static constexpr const char* TooShortTip = "tips.大于3秒的视频才可分享";
    static constexpr const char* NoRecordingTip = "tips.暂无录屏可分享";
    static constexpr const char* SharedTip = "tips.录频分享成功";
    static constexpr const char* ShareFailedTip = "tips.录频分享失败";

    // --- layout names ---
    static constexpr const char* ShareButtonName = "分享.btn";
    static constexpr const char* CancelButtonName = "取消.btn";

    // --- BaseUI ---
    void InitUiInfo() override;
    void UIInit() override;
    void ShowUI() override;
    void HideUI() override;

    // --- buttons ---
    void OnShare();

private:
    Handle<ui::Button> b_Share;
    Handle<ui::Button> b_Cancel;
};

}  // namespace mm
