/*
 * Runs the rating prompt from its opening animation to the final tap. InitUiOnAwake binds the
 * buttons and fills startImageList; ShowUI clears the stars and starts a timed check that offers
 * the next-time button once the animation has stopped. Tapping a star stores its index in
 * m_RateLevel and swaps that button for the OK button, whose Rate call reads the index. The page
 * address is asked for again at each use, through a hook that replaces the build's setting when
 * one is set.
 */
#include "menus/UI_RateUs.h"

#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/UrlOpener.h"
#include "host/anim/Animation.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "platform/AppConfig.h"

namespace mm {

// The hook is tested first because calling an empty std::function throws.
std::string UI_RateUs::ReviewPageUrl() {
    return reviewPageUrl ? reviewPageUrl() : AppConfig::REVIEW_PAGE_URL();
}

// Both the parse and the parsed value must be true, so stored text that is not a boolean counts as
// not rated.
bool UI_RateUs::HasRated() {
    bool rated = false;
    return GameTool::TryParseBool(GameTool::GetString(SAVE_DATA_KEY, ""), rated) && rated;
}

// --- BaseUI ---

void UI_RateUs::InitUiInfo() {
    BaseUI::InitUiInfo();
    uiId = E_UiId::FeedbackUs;
    uiType->showMode = E_ShowUIMode::不处理;
    uiType->uiRootType = E_UIRootType::置顶;
    needReport = true;
}

void UI_RateUs::InitUiOnAwake() {
    BaseUI::InitUiOnAwake();
    GameObject* root = gameObject();
    // The listeners hold a handle and look the screen up when they run, so a tap does nothing once
    // the handle no longer resolves.
    const Handle<UI_RateUs> self(this);
    b_Ok.Reset(GameTool::TryFindTheChildComponent<ui::Button>(root, OkButtonName));
    b_NextTime.Reset(GameTool::TryFindTheChildComponent<ui::Button>(root, NextTimeButtonName));
    if (ui::Button* b = b_NextTime.Get())
        b->onClick.AddListener([self] {
            if (UI_RateUs* s = self.Get()) s->HideThis();
        });
    if (ui::Button* b = b_Ok.Get())
        b->onClick.AddListener([self] {
            if (UI_RateUs* s = self.Get()) s->Rate();
        });
    startImageList.clear();
    if (Transform* content = GameTool::FindTheChild(root, StarContentName)) {
        for (int i = 0; i < content->ChildCount(); ++i) {
            GameObject* star = content->GetChild(i)->gameObject();
            auto* button = star->GetComponent<ui::Button>();
            // A skipped child still uses up an index but adds no entry to startImageList.
            // ChooseStar compares the two, so children without a button must not stand before a
            // star.
            if (!button) continue;
            // A star's rating is its place among its siblings.
            button->onClick.AddListener([self, i] {
                if (UI_RateUs* s = self.Get()) s->ChooseStar(i);
            });
            startImageList.emplace_back(GameTool::TryFindTheChildComponent<ui::Image>(star, StarImageName));
        }
    }
}

void UI_RateUs::ShowUI() {
    // A game without a review page has nothing to rate: the prompt stays hidden.
    if (ReviewPageUrl().empty()) {
        GameTool::LogWarning("评价：没有设置商店评价页地址，不显示评价弹窗");
        // The manager already counts it as shown: hide it again, without reporting a hide never shown.
        const bool report = needReport;
        needReport = false;
        HideThis();
        needReport = report;
        return;
    }
    BaseUI::ShowUI();
    // Zero is also the first star's index, so this value alone cannot tell that no star was
    // chosen; the hidden OK button keeps Rate out of the player's reach until then.
    m_RateLevel = 0;
    for (const Handle<ui::Image>& image : startImageList)
        if (ui::Image* i = image.Get()) i->SetAlpha(0.0f);
    SetButtons(false, false);
    auto* animation = gameObject()->GetComponent<Animation>();
    m_IsPlaying = animation && animation->HasClip(OpenClipName) && animation->Play(OpenClipName);
    // Drops a check left over from an earlier show, so that two chains of checks do not run side
    // by side.
    CancelInvoke();
    Invoke("CheckOpeningAnimation", AnimationCheckInterval, [this] { CheckOpeningAnimation(); });
}

// --- the stars ---

void UI_RateUs::CheckOpeningAnimation() {
    const auto* animation = gameObject()->GetComponent<Animation>();
    if (!animation) {
        // Without an animation both buttons wait for a star.
        m_IsPlaying = false;
        return;
    }
    m_IsPlaying = animation->IsPlaying();
    if (m_IsPlaying) {
        SetButtons(false, false);
        Invoke("CheckOpeningAnimation", AnimationCheckInterval, [this] { CheckOpeningAnimation(); });
        return;
    }
    // A star tapped since the previous check has already brought up the OK button; switching here
    // would hide it again and undo the player's choice.
    if (!b_Ok || !b_Ok->gameObject()->activeSelf()) SetButtons(false, true);
}

// Index 2 lights images 0, 1 and 2 and clears the later ones. The cast keeps the comparison
// signed.
void UI_RateUs::ChooseStar(int index) {
    m_RateLevel = index;
    for (std::size_t i = 0; i < startImageList.size(); ++i)
        if (ui::Image* image = startImageList[i].Get())
            image->SetAlpha(static_cast<int>(i) <= index ? 1.0f : 0.0f);
    SetButtons(true, false);
}

// Index 3 passes the test and opens the page; index 2 does not, so nothing is opened or saved. The
// prompt closes in both cases, and also after a failed opening.
void UI_RateUs::Rate() {
    if (m_RateLevel > OpenStoreAbove) {
        const std::string url = ReviewPageUrl();
        const bool opened = openReviewPage ? openReviewPage(url) : UrlOpener::Open(url);
        if (opened) {
            GameTool::SetString(SAVE_DATA_KEY, GameTool::BoolText(true));
        } else {
            // Not remembered as rated: the player never reached the page.
            EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(OpenFailedTip));
        }
    }
    HideThis();
}

// A missing image is reported as -1, outside the 0 to 1 used for real alphas, so positions still
// match the stars.
std::vector<float> UI_RateUs::StarAlphas() const {
    std::vector<float> alphas;
    for (const Handle<ui::Image>& image : startImageList)
        alphas.push_back(image ? image->color().a : -1.0f);
    return alphas;
}

void UI_RateUs::SetButtons(bool ok, bool notOk) const {
    if (ui::Button* b = b_Ok.Get()) b->gameObject()->SetActive(ok);
    if (ui::Button* b = b_NextTime.Get()) b->gameObject()->SetActive(notOk);
}

}  // namespace mm
