/*
 * Drives the delivery widget: its texts, its sliding views and the two ways to hurry a package.
 * Initialized must run first, since OnEnable does nothing until the children and positions are
 * known. Activating the object then starts the slide in, the periodic refresh and the timer for
 * the simple view, and OnDisable stops all three. Every slide goes through Slide, which owns the
 * single tween and the two flags telling a show or hide slide from a view switch. Refresh reads
 * the delivery manager and asks for hiding once the queue is empty.
 */
#include "shopfloor/GoodsDeliveryInfo.h"

#include <utility>

#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/tween/Easing.h"
#include "host/ui/Button.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "shopfloor/GoodsDeliveryManager.h"
#include "shopfloor/TutorialLink.h"

namespace mm {
namespace {

// The tutorial state in which the hand points at the widget.
constexpr int State_商品派送 = 14;

template <class T>
T* Child(const GameObject* root, std::string_view name) {
    return GameTool::FindTheChildComponent<T>(root, name);
}

}  // namespace

// --- texts ---

std::string GoodsDeliveryInfo::GetNextGoodsOnTime(int restTime) {
    // An overdue arrival reads "0:0" instead of showing negative numbers.
    if (restTime < 0) restTime = 0;
    return std::to_string(restTime / 60) + ":" + std::to_string(restTime % 60);
}

std::string GoodsDeliveryInfo::MoreGoodsText(int count) {
    if (count <= 0) return "";
    if (count == 1) return "1";
    return "+" + std::to_string(count - 1);
}

// --- set-up ---

void GoodsDeliveryInfo::Initialized() {
    if (hasInit) return;
    GameObject* root = gameObject();
    myBody.Reset(root->GetComponent<ui::RectTransform>());
    if (Transform* hand = GameTool::FindTheChild(root, GuideHandName))
        guideHand.Reset(hand->gameObject()->GetComponent<ui::RectTransform>());
    t_TimeCount.Reset(Child<ui::Text>(root, TimeTextName));
    t_NeedSanCount.Reset(Child<ui::Text>(root, NeedSanTextName));
    t_MoreGoodsCount.Reset(Child<ui::Text>(root, MoreTextName));
    tog_SimpleMode.Reset(Child<ui::Toggle>(root, SimpleToggleName));

    // The views' places follow the layout: the full view where the widget stands, the simple view with only
    // the tab out of the screen's left edge, hidden wholly off it.
    if (const ui::RectTransform* body = myBody.Get()) {
        // Read before the widget is moved to hiddenX below, as this is the only record of its
        // laid-out place.
        fullX = body->anchoredPosition().x;
        const float width = body->sizeDelta().x;
        float tabWidth = 0.0f;
        if (const ui::Toggle* tab = tog_SimpleMode.Get())
            if (const auto* rect = tab->gameObject()->GetComponent<ui::RectTransform>())
                tabWidth = rect->sizeDelta().x;
        // With a width of 300 and a tab of 60, simpleX becomes -240 and hiddenX -360. Without a
        // tab the width counts in full, giving -300 for simpleX.
        simpleX = -(width - tabWidth);
        hiddenX = -(width + 60.0f);
    }

    const Handle<GoodsDeliveryInfo> self(this);
    if (ui::Toggle* tab = tog_SimpleMode.Get()) {
        // The tab being on means the simple view; OnEnable switches it off again when the full
        // view appears.
        tab->SetIsOnWithoutNotify(true);
        tab->onValueChanged.AddListener([self](bool on) {
            if (GoodsDeliveryInfo* info = self.Get()) info->SetGoodsDeliveryInfoSimpleMode(on, true);
        });
    }
    if (ui::Button* video = Child<ui::Button>(root, VideoButtonName))
        video->onClick.AddListener([self] {
            if (GoodsDeliveryInfo* info = self.Get()) info->SpeedUpByVideo();
        });
    if (ui::Button* energy = Child<ui::Button>(root, EnergyButtonName))
        energy->onClick.AddListener([self] {
            if (GoodsDeliveryInfo* info = self.Get()) info->SpeedUpBySan();
        });
    if (ui::RectTransform* body = myBody.Get()) body->SetAnchoredPositionX(hiddenX);
    hasInit = true;
    root->SetActive(false);
}

// --- showing and hiding ---

void GoodsDeliveryInfo::OnEnable() {
    if (!hasInit) return;
    // Shown (by SetShowHide or by the heads-up display switching it on): slide in from the left.
    onSimpleMove = false;
    if (ui::RectTransform* body = myBody.Get()) body->SetAnchoredPositionX(hiddenX);
    // This sets onShowHideMove, so SetShowHide ignores calls until the slide ends. If the Refresh
    // below finds an empty queue, hiding therefore waits for a later refresh.
    Slide(fullX, ShowSlideSeconds, false, &onShowHideMove);
    Refresh();
    refresh_ = StartRoutine(RefreshRoutine());
    if (ui::RectTransform* hand = guideHand.Get())
        hand->gameObject()->SetActive(TutorialLink::InState(State_商品派送));
    // Not animated, so the slide in that has just started keeps running; only the children, the
    // tab and the state are set.
    SetGoodsDeliveryInfoSimpleMode(false, false);
    const Handle<GoodsDeliveryInfo> self(this);
    simpleTimer_ = Tween::DelayedCall(
        SimpleAfterSeconds,
        [self] {
            if (GoodsDeliveryInfo* info = self.Get()) info->SetGoodsDeliveryInfoSimpleMode(true, true);
        },
        this);
}

void GoodsDeliveryInfo::OnDisable() {
    // The refresh routine and the timer belong to one showing; OnEnable starts new ones.
    if (refresh_) StopRoutine(refresh_);
    refresh_ = {};
    simpleTimer_.Kill();
    slide_.Kill();
    // Cleared by hand because the slide was cut short: a flag left set would make SetShowHide
    // ignore every later call.
    onShowHideMove = false;
    onSimpleMove = false;
    if (ui::RectTransform* body = myBody.Get()) body->SetAnchoredPositionX(hiddenX);
}

void GoodsDeliveryInfo::OnDestroy() {
    simpleTimer_.Kill();
    slide_.Kill();
}

void GoodsDeliveryInfo::SetShowHide(bool show) {
    // A running show or hide slide is never interrupted by another request.
    if (onShowHideMove) return;
    GameObject* root = gameObject();
    if (show) {
        // Showing a widget that is shown already changes nothing.
        if (!root->activeSelf()) root->SetActive(true);
        return;
    }
    if (!root->activeSelf()) return;
    // Stops the pending switch to the simple view from changing the children during the slide out.
    simpleTimer_.Kill();
    const Handle<GameObject> self(root);
    // The object is deactivated only after the slide, as OnDisable would stop the movement at
    // once.
    Slide(hiddenX, HideSlideSeconds, true, &onShowHideMove, [self] {
        if (GameObject* g = self.Get()) g->SetActive(false);
    });
}

void GoodsDeliveryInfo::SetGoodsDeliveryInfoSimpleMode(bool simple, bool animated) {
    // A repeated request for the view already being slid to must not restart the slide.
    if (onSimpleMove && animated && simple == simpleModeState) return;
    simpleModeState = simple;
    // The tab follows the view, so that one tap always switches it.
    if (ui::Toggle* tab = tog_SimpleMode.Get()) tab->SetIsOnWithoutNotify(simple);
    // Showing and hiding take precedence: a view slide would kill the running tween, and with a
    // hide slide the step that deactivates the object would be lost.
    if (animated && !onShowHideMove) {
        if (simple) {
            Slide(simpleX, HideSlideSeconds, true, &onSimpleMove);
        } else {
            Slide(fullX, ShowSlideSeconds, false, &onSimpleMove);
        }
    }
    // On an animated switch to the simple view everything but the tab and the hand disappears as
    // the slide starts; in the other cases all children are shown.
    ShowChildren(animated && simple);
}

void GoodsDeliveryInfo::Slide(float x, float seconds, bool easeIn, bool* flag, std::function<void()> done) {
    ui::RectTransform* body = myBody.Get();
    if (!body) return;
    slide_.Kill();
    // Both flags are reset because the one tween just killed may have been of either kind; then
    // only the new slide's flag is set.
    onSimpleMove = false;
    onShowHideMove = false;
    *flag = true;
    const Handle<GoodsDeliveryInfo> self(this);
    slide_ = Tween::AnchorPosX(body, x, seconds)
                 .SetEase(easeIn ? Ease::InQuart : Ease::OutQuart)
                 .OnComplete([self, flag, done = std::move(done)] {
                     // The flag is a member of this widget, so it may be written only while the
                     // widget lives. The done step runs regardless and has to check its own
                     // objects.
                     if (self.Get()) *flag = false;
                     if (done) done();
                 });
}

void GoodsDeliveryInfo::ShowChildren(bool onlyToggle) {
    Transform* root = transform();
    const ui::Toggle* tab = tog_SimpleMode.Get();
    for (int i = 0; i < root->ChildCount(); ++i) {
        GameObject* child = root->GetChild(i)->gameObject();
        const bool isTab = tab && child == tab->gameObject();
        // The hand is left alone, since its visibility depends on the tutorial and not on the
        // view.
        if (child == (guideHand.Get() ? guideHand.Get()->gameObject() : nullptr)) continue;
        child->SetActive(!onlyToggle || isTab);
    }
}

// --- refresh ---

Routine GoodsDeliveryInfo::RefreshRoutine() {
    for (;;) {
        // Waits first, because OnEnable has already refreshed once.
        co_await WaitSeconds{RefreshSeconds};
        Refresh();
    }
}

void GoodsDeliveryInfo::Refresh() {
    GoodsDeliveryManager* delivery = GoodsDeliveryManager::Live();
    // -1 stands for no known arrival; the time, the price text and needSanCount then keep their
    // last values.
    const int rest = delivery ? delivery->NextGoodsArriveTimeBySeconds() : -1;
    if (rest >= 0) {
        if (ui::Text* time = t_TimeCount.Get()) time->SetText(GetNextGoodsOnTime(rest));
        needSanCount = GoodsDeliveryManager::HurryPrice(rest);
        if (ui::Text* price = t_NeedSanCount.Get()) price->SetText(std::to_string(needSanCount));
    }
    const int count = delivery ? delivery->Count() : 0;
    ui::Text* more = t_MoreGoodsCount.Get();
    if (more) more->gameObject()->SetActive(count > 0);
    ui::Toggle* tab = tog_SimpleMode.Get();
    if (count <= 0) {
        if (tab) tab->gameObject()->SetActive(false);
        // Called again on each refresh while the queue stays empty, which is harmless: SetShowHide
        // ignores it during a slide and when already hidden.
        SetShowHide(false);
        return;
    }
    if (tab) tab->gameObject()->SetActive(true);
    if (more) more->SetText(MoreGoodsText(count));
}

// --- hurrying ---

void GoodsDeliveryInfo::SpeedUpBySan() {
    GoodsDeliveryManager* delivery = GoodsDeliveryManager::Live();
    if (!delivery || delivery->IsEmpty()) return;
    // Passes the price from the last refresh, the one the player sees, without working it out
    // again at the press.
    if (delivery->HurryByEnergy(needSanCount)) OnArrivedNow();
}

void GoodsDeliveryInfo::SpeedUpByVideo() {
    GoodsDeliveryManager* delivery = GoodsDeliveryManager::Live();
    if (!delivery || delivery->IsEmpty()) return;
    const Handle<GoodsDeliveryInfo> self(this);
    // The video may outlast the widget, hence the handle.
    delivery->HurryByVideo([self] {
        if (GoodsDeliveryInfo* info = self.Get()) info->OnArrivedNow();
    });
}

void GoodsDeliveryInfo::OnArrivedNow() {
    // Hurrying a package is what the hand pointed at, so it goes away at the first success.
    if (ui::RectTransform* hand = guideHand.Get(); hand && hand->gameObject()->activeSelf())
        hand->gameObject()->SetActive(false);
    // When the widget was hidden in the meantime the refresh is skipped; OnEnable makes up for it
    // at the next showing.
    if (gameObject()->activeInHierarchy()) Refresh();
}

}  // namespace mm
