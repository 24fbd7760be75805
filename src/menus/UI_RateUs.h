#pragma once
// The rating prompt (FeedbackUs, kept on top, reported): five stars, "ok.btn" to rate and "notok.btn" for
// next time. A rating of four or five stars opens the game's review page and remembers that the player has
// rated ("HAS_FINISH_FEEDBACK"). Without a review page address the prompt never shows.

#include <functional>
#include <string>
#include <vector>

#include "framework/BaseUI.h"
#include "host/Object.h"

namespace mm {

namespace ui {
class Button;
class Image;
}  // namespace ui

class UI_RateUs final : public BaseUI {
public:
    static constexpr const char* SAVE_DATA_KEY = "HAS_FINISH_FEEDBACK";
    // A chosen index above this (the fourth or fifth star) opens the review page.
    static constexpr int OpenStoreAbove = 2;
    // The opening animation is looked at every half second.
    static constexpr float AnimationCheckInterval = 0.5f;
    static constexpr const char* OpenFailedTip = "tips.跳转失败";

    // --- layout names ---
    static constexpr const char* OkButtonName = "ok.btn";
    static constexpr const char* NextTimeButtonName = "notok.btn";
    static constexpr const char* StarContentName = "StartContent";
    static constexpr const char* StarImageName = "Image";
    // The screen's opening animation, played on every show when the layout has it.
    static constexpr const char* OpenClipName = "Open";

    // The review page address (the build's setting by default); "" when the game has none.
    static inline std::function<std::string()> reviewPageUrl;
    // Opens the address; true when the page opened. The desktop browser by default.
    static inline std::function<bool(const std::string&)> openReviewPage;
    static std::string ReviewPageUrl();
    static bool HasRated();

    // --- BaseUI ---
    void InitUiInfo() override;
    void InitUiOnAwake() override;
    void ShowUI() override;

    // --- the stars ---
    void ChooseStar(int index);
    void Rate();
    int RateLevel() const { return m_RateLevel; }
    bool IsPlaying() const { return m_IsPlaying; }
    std::size_t StarCount() const { return startImageList.size(); }
    // The star images' alphas, first star first.
    std::vector<float> StarAlphas() const;

private:
    void CheckOpeningAnimation();
    void SetButtons(bool ok, bool notOk) const;

    int m_RateLevel = 0;
    bool m_IsPlaying = false;
    Handle<ui::Button> b_Ok;
    Handle<ui::Button> b_NextTime;
    std::vector<Handle<ui::Image>> startImageList;
};

}  // namespace mm
