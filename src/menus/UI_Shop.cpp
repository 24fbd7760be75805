/*
 * Runs the shop screen: its tabs, its pages and the two tutorial hands that point into it.
 * InitUiOnAwake first fills the page handles and then sets up the tabs, because a tab is locked by
 * its empty handle. A tab change, whether from a press or from SwitchPage, arrives at
 * OnPageToggle, which either calls ShowOnly or turns the old tab back on. ShowUI stops the clock
 * and the player, and places the licence hand; HideUI restarts the clock and moves a waiting
 * tutorial on. tutorialStep links PlaceTutorialHand to OnLicencePageEnable, so that the hand goes
 * from tab to button once per placement.
 */
#include "menus/UI_Shop.h"

#include <string>

#include "data/GameDefine.h"
#include "data/TimeMangaer.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/UIManager.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/tween/Tween.h"
#include "host/ui/Button.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Toggle.h"
#include "menus/ShopPage.h"
#include "shopfloor/E_PlayerState.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/TutorialLink.h"

namespace mm {
namespace {

// The goods page slides in from far right each time the screen opens.
constexpr float SlideFromX = 10000.0f;
constexpr float SlideSeconds = 0.8f;

GameObject* FindChildObject(const GameObject* root, const char* name) {
    const Transform* t = GameTool::FindTheChild(root, name);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

void UI_Shop::InitUiInfo() {
    BaseUI::InitUiInfo();
    uiId = E_UiId::Shop;
    // The type is edited as a local copy, so neither change counts until it is assigned to uiType
    // below.
    UIType type = GetUIType();
    type.showMode = E_ShowUIMode::隐藏其它;
    type.uiRootType = E_UIRootType::普通窗口;
    uiType = type;
    needReport = true;
}

void UI_Shop::InitUiOnAwake() {
    BaseUI::InitUiOnAwake();
    GameObject* root = gameObject();
    if (GameObject* back = FindChildObject(root, BackButtonName)) {
        b_Back = back->GetComponent<ui::Button>();
        if (ui::Button* button = b_Back.Get()) button->onClick.AddListener([this] { OnBack(); });
    }
    // This has to run before the tab loop, which asks IsPageUnlocked. A container without a
    // ShopPage puts null in its slot, and that locks the tab.
    for (int i = 0; i < PageCount; ++i)
        if (GameObject* page = FindChildObject(root, PageNames[static_cast<size_t>(i)])) {
            ShopPage* p = page->GetComponent<ShopPage>();
            Handle<ShopPage>& slot = i == PageGoods     ? menuGoods
                                     : i == PageLicence ? menuLience
                                     : i == PageServer  ? menuServer
                                                        : menuBuyMoney;
            slot = p;
        }
    tog_pageSwitch.clear();
    if (GameObject* group = FindChildObject(root, PageToggleGroupName))
        for (ui::Toggle* toggle : group->GetComponentsInChildren<ui::Toggle>(true)) {
            // The size before the append is the toggle's own position, so the index caught by the
            // listener matches both tog_pageSwitch and the page constants. This holds only while
            // the toggles are found in tab order. A fifth toggle would get index 4, for which Page
            // gives nullptr, and stay locked.
            const int index = static_cast<int>(tog_pageSwitch.size());
            tog_pageSwitch.emplace_back(toggle);
            toggle->onValueChanged.AddListener([this, index](bool on) { OnPageToggle(index, on); });
            const bool unlocked = IsPageUnlocked(index);
            toggle->SetInteractable(unlocked);
            if (GameObject* lock = toggle->gameObject()->FindChild(TabLockName)) lock->SetActive(!unlocked);
        }
    // The first tab is forced off and on once, so that its page and only its page is shown.
    if (firstTime && !tog_pageSwitch.empty()) {
        if (ui::Toggle* first = tog_pageSwitch.front().Get()) {
            first->SetIsOn(false);
            first->SetIsOn(true);
        }
        firstTime = false;
    }
    // No page is recorded yet if there are no toggles or if the goods tab is locked, since
    // OnPageToggle then returns early. The goods container is shown anyway, so that the screen
    // does not open with several containers active.
    if (currentPage_ < 0) ShowOnly(PageGoods);
}

void UI_Shop::UIInit() {
    BaseUI::UIInit();
    if (ShopPage* goods = menuGoods.Get()) goods->Init();
    if (ShopPage* licence = menuLience.Get()) {
        licence->Init();
        // Lets the tutorial hand move on from the tab once the licence page is really open.
        licence->onPageEnable = [this] { OnLicencePageEnable(); };
    }
    if (ShopPage* server = menuServer.Get()) server->Init();
    if (ShopPage* buy = menuBuyMoney.Get()) buy->Init();
}

void UI_Shop::AddMessageListener() {
    // Event, object and method must stay the same as in RemoveMessageListener, which names the
    // listener by these three.
    EventDispatcher::AddListener(E_MessageType::SwitchShopPage, this, &UI_Shop::SwitchPage);
}

void UI_Shop::RemoveMessageListener() {
    EventDispatcher::RemoveListener(E_MessageType::SwitchShopPage, this, &UI_Shop::SwitchPage);
}

ShopPage* UI_Shop::Page(int index) const {
    switch (index) {
        case PageGoods:
            return menuGoods.Get();
        case PageLicence:
            return menuLience.Get();
        case PageServer:
            return menuServer.Get();
        case PageBuy:
            return menuBuyMoney.Get();
        default:
            return nullptr;
    }
}

void UI_Shop::SwitchPage(int index) {
    // Both limits are needed: with only three toggles in the layout, index 3 is a valid page but
    // has no tab to turn on.
    if (index < 0 || index >= PageCount || index >= static_cast<int>(tog_pageSwitch.size())) return;
    // Only the toggle is changed here; the page follows through OnPageToggle, so the lock check
    // applies to events as well.
    if (ui::Toggle* toggle = tog_pageSwitch[static_cast<size_t>(index)].Get()) toggle->SetIsOn(true);
}

void UI_Shop::OnPageToggle(int index, bool on) {
    // The tab that goes off needs no work, because ShowOnly hides its page when the other tab
    // comes on.
    if (!on) return;
    // A locked tab never shows its empty page; the shown page's tab takes the selection back.
    if (!IsPageUnlocked(index)) {
        // During set-up currentPage_ is still -1, and there is no earlier tab to go back to.
        if (currentPage_ >= 0 && currentPage_ < static_cast<int>(tog_pageSwitch.size()))
            if (ui::Toggle* shown = tog_pageSwitch[static_cast<size_t>(currentPage_)].Get())
                shown->SetIsOn(true);
        return;
    }
    ShowOnly(index);
}

void UI_Shop::ShowOnly(int index) {
    currentPage_ = index;
    // Containers are found by name and not through the page handles, so that one without a
    // ShopPage is hidden too.
    for (int i = 0; i < PageCount; ++i)
        if (GameObject* page = FindChildObject(gameObject(), PageNames[static_cast<size_t>(i)]))
            page->SetActive(i == index);
}

void UI_Shop::ShowUI() {
    if (UIManager* manager = UIManager::Instance()) manager->HideSingleUI(E_UiId::ScreenControl);
    if (ShopPage* goods = menuGoods.Get())
        if (GameObject* parent = goods->gameObject()->parent())
            if (auto* rect = parent->GetComponent<ui::RectTransform>()) {
                // The resting x is read before the rect is moved to SlideFromX, as it is the
                // target of the slide.
                const float x = rect->anchoredPosition().x;
                Tween::Kill(rect);
                rect->SetAnchoredPositionX(SlideFromX);
                Tween::AnchorPosX(rect, x, SlideSeconds).SetEase(Ease::OutQuart);
            }
    if (TimeMangaer* clock = TimeMangaer::Instance()) clock->SetIsPause(true);
    SetPlayerCanMove(false);
    PlaceTutorialHand();
    BaseUI::ShowUI();
}

void UI_Shop::HideUI() {
    // The slide is ended on closing because the next ShowUI takes the rect's current x as its
    // target.
    if (ShopPage* goods = menuGoods.Get())
        if (GameObject* parent = goods->gameObject()->parent())
            if (auto* rect = parent->GetComponent<ui::RectTransform>()) Tween::Kill(rect, true);
    if (TimeMangaer* clock = TimeMangaer::Instance()) clock->SetIsPause(false);
    // Closing the shop is what this tutorial step waits for, so the hand on the back button goes
    // and the tutorial moves from 13 to 14. At other steps closing leaves the tutorial alone.
    if (TutorialLink::RunningAt(Step_等待关闭商店)) {
        if (ui::Button* back = b_Back.Get())
            if (GameObject* hand = back->gameObject()->FindChild(BackHandName)) hand->SetActive(false);
        TutorialLink::GoTo(Step_关闭商店后);
    }
    BaseUI::HideUI();
}

void UI_Shop::OnBack() {
    if (UIManager* manager = UIManager::Instance()) manager->ReturnBeforeUI();
    // Walking is given back here; HideUI restarts only the clock.
    SetPlayerCanMove(true);
}

void UI_Shop::SetPlayerCanMove(bool value) {
    PBehaviour* player = GameDefine::p_Control.Get();
    if (!player) return;
    const E_PlayerState state = player->CurrentState();
    // The state is read at the moment of the call, so the true passed by OnBack still becomes
    // false in these two states.
    const bool busy = state == E_PlayerState::收银 || state == E_PlayerState::结算;
    player->CanMove(busy ? false : value);
}

void UI_Shop::PlaceTutorialHand() {
    // The search runs only while the handle is empty. The hand is hidden when found, because the
    // branch below places it only if it is inactive.
    if (!rt_Hand)
        if (GameObject* hand = FindChildObject(gameObject(), HandName)) {
            rt_Hand = hand->GetComponent<ui::RectTransform>();
            hand->SetActive(false);
        }
    ui::RectTransform* hand = rt_Hand.Get();
    if (!hand) return;
    if (TutorialLink::Step() == State_许可证 && !hand->gameObject()->activeSelf()) {
        // 1 means that the hand points at the licence tab and waits for the page to open;
        // OnLicencePageEnable makes it 2.
        tutorialStep = 1;
        if (GameObject* tab = FindChildObject(gameObject(), TabNames[PageLicence])) {
            hand->transform()->SetPosition(tab->transform()->Position());
        }
        hand->gameObject()->SetActive(true);
    } else if (hand->gameObject()->activeSelf()) {
        hand->gameObject()->SetActive(false);
    }
}

void UI_Shop::OnLicencePageEnable() {
    // Opening the licence page again later must not move the hand a second time.
    if (tutorialStep != 1) return;
    tutorialStep = 2;
    ui::RectTransform* hand = rt_Hand.Get();
    ShopPage* licence = menuLience.Get();
    if (!hand || !licence) return;
    if (Transform* target = licence->GetTheFirstCanBuyBtnTF()) {
        // As a child of the button the hand follows it; the zero offset then puts it on its
        // anchor.
        hand->transform()->SetParent(target, false);
        hand->SetAnchoredPosition({0.0f, 0.0f});
    }
}

void UI_Shop::Update() {
    // The step can change while the screen stays open, and PlaceTutorialHand runs only in ShowUI,
    // so both hands are matched to the step here.
    if (!isInit || !TutorialLink::Running()) return;
    const int step = TutorialLink::Step();
    if (step == Step_等待关闭商店)
        if (ui::Button* back = b_Back.Get())
            if (GameObject* hand = back->gameObject()->FindChild(BackHandName)) hand->SetActive(true);
    if (step != State_许可证)
        if (ui::RectTransform* hand = rt_Hand.Get())
            if (hand->gameObject()->activeSelf()) hand->gameObject()->SetActive(false);
}

}  // namespace mm
