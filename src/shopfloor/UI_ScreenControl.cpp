/*
 * Drives the in-game control screen: it turns buttons, keys and the mouse into calls on the
 * player, and shows the controls that fit the player's state. Wire finds the widgets by name and
 * attaches the listeners once. After that Update polls the player every frame, first refreshing
 * what is visible and then reading the desktop keys, so keys act on this frame's visibility. While
 * the tutorial runs, a repeating rule also shows or hides its hands, the look area and the stick.
 * Widgets are held through handles and checked on use, so a missing one is skipped.
 */
#include "shopfloor/UI_ScreenControl.h"

#include "data/GameDefine.h"
#include "framework/AudioManager.h"
#include "framework/ComponentSingleton.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/LocalizationManager.h"
#include "framework/RoutineController.h"
#include "framework/SingletonHost.h"
#include "framework/UIManager.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/Routine.h"
#include "host/ui/Button.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Image.h"
#include "host/ui/LayoutRebuilder.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "host/ui/VirtualJoystick.h"
#include "shopfloor/BaseItem.h"
#include "shopfloor/MQButton.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/PMoveAndView.h"
#include "shopfloor/TutorialLink.h"

namespace mm {
namespace {

constexpr const char* TutorialRuleName = "TutorialRule";

// Asks for the host before any manager is touched; without a host, screens and sounds are skipped.
bool HasManagers() {
    return FindSingletonHost() != nullptr;
}

UIManager* Screens() {
    return HasManagers() ? UIManager::Instance() : nullptr;
}

void PlaySound(const char* name) {
    if (!HasManagers()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayFXAudio(name);
}

bool IsType(const BaseItem* item, E_ItemType type) {
    return item && item->WahtType() == type;
}

// Waits until the player exists, then starts its movement with this stick.
Routine StartPlayerWhenItExists(Handle<ui::VirtualJoystick> stick) {
    // Checks once per frame. The stick travels as a handle because the wait can outlast the
    // widget.
    while (!GameDefine::p_Control)
        co_await WaitFrame{};
    if (PMoveAndView* leg = GameDefine::p_Control->MyLeg()) leg->Init(stick.Get());
}

}  // namespace

// --- finding parts ---

GameObject* UI_ScreenControl::Part(const char* name) const {
    Transform* t = GameTool::FindTheChild(gameObject(), name);
    return t ? t->gameObject() : nullptr;
}

// Takes null, so callers can pass a part that was not found without checking it first.
void UI_ScreenControl::Show(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

void UI_ScreenControl::InitUiInfo() {
    BaseUI::InitUiInfo();
    uiId = E_UiId::ScreenControl;
    uiType = UIType{E_ShowUIMode::隐藏其它, E_UIRootType::普通窗口, E_UIPlayAudio::Play};
}

void UI_ScreenControl::UIInit() {
    BaseUI::UIInit();
    Wire();
}

void UI_ScreenControl::Wire() {
    // A second pass would attach each listener again, and one click would then act twice.
    if (wired_) return;
    wired_ = true;
    // The second argument is a null pointer that only carries the component type, since the lambda
    // deduces T from it. The result is null when either the named object or the component on it is
    // missing.
    auto component = [this](const char* name, auto* none) {
        using T = std::remove_pointer_t<decltype(none)>;
        GameObject* g = Part(name);
        return g ? g->GetComponent<T>() : nullptr;
    };
    content_.Reset(gameObject()->childCount() > 0 ? gameObject()->child(0) : nullptr);
    b_Function.Reset(component(FunctionName, static_cast<MQButton*>(nullptr)));
    b_Jump.Reset(component(JumpName, static_cast<ui::Button*>(nullptr)));
    b_BoxSwitch.Reset(component(BoxSwitchName, static_cast<ui::Button*>(nullptr)));
    t_BoxPlaceMode.Reset(component(BoxPlaceModeName, static_cast<ui::Toggle*>(nullptr)));
    t_PlaceMode.Reset(component(PlaceModeName, static_cast<ui::Button*>(nullptr)));
    t_Info.Reset(Part(InfoName));
    b_AimAreaBtn.Reset(component(AimAreaName, static_cast<ui::Button*>(nullptr)));
    b_Shop.Reset(component(ShopName, static_cast<ui::Button*>(nullptr)));
    l_Progress.Reset(component(ProgressName, static_cast<ui::Image*>(nullptr)));
    joystick_.Reset(component(JoystickName, static_cast<ui::VirtualJoystick*>(nullptr)));
    lookArea_.Reset(Part(LookAreaName));
    boxPanel_.Reset(Part(BoxPanelName));
    sellPanel_.Reset(Part(SellPanelName));
    if (GameObject* info = t_Info.Get()) {
        infoLogo.Reset(GameTool::FindTheChildComponent<ui::Image>(info, InfoLogoName));
        // The order of the texts below the info panel matters: the first takes the item's name,
        // the second its count.
        const std::vector<ui::Text*> texts = info->GetComponentsInChildren<ui::Text>(true);
        if (!texts.empty()) infoName_.Reset(texts[0]);
        if (texts.size() > 1) infoCount_.Reset(texts[1]);
    }
    if (MQButton* f = b_Function.Get()) {
        if (Transform* hand = GameTool::FindTheChild(f->gameObject(), TutorialHandName))
            functionHand_.Reset(hand->gameObject());
    }
    if (ui::Button* lid = b_BoxSwitch.Get()) {
        if (Transform* hand = GameTool::FindTheChild(lid->gameObject(), TutorialHandName))
            lidHand_.Reset(hand->gameObject());
    }
    if (ui::Button* shop = b_Shop.Get()) {
        if (Transform* hand = GameTool::FindTheChild(shop->gameObject(), ShopTutorialHandName))
            shopHand_.Reset(hand->gameObject());
    }

    // Listeners capture this handle instead of the raw pointer, so a call that comes after the
    // screen is gone finds null and does nothing to it.
    Handle<UI_ScreenControl> self(this);
    // Looked up anew at each event, so the listeners can be attached before the player exists.
    auto player = [] { return GameDefine::p_Control.Get(); };

    if (MQButton* f = b_Function.Get()) {
        f->OnClick.AddListener([self] {
            if (UI_ScreenControl* s = self.Get()) s->FunctionClick();
        });
        f->OnLongPress.AddListener([self, player] {
            if (PBehaviour* p = player()) p->LongPressHandleItem();
            if (UI_ScreenControl* s = self.Get()) s->EmptyRing();
        });
        f->OnLongPressProgress.AddListener([self, player](float progress) {
            UI_ScreenControl* s = self.Get();
            PBehaviour* p = player();
            // The ring fills only for empty hands looking at a box or a shelf; in other cases a
            // long press shows no progress.
            if (!s || !p || p->CurrentState() != E_PlayerState::空手) return;
            const BaseItem* h = s->ItemInSight(p);
            if (!IsType(h, E_ItemType::容器) && !IsType(h, E_ItemType::货架)) return;
            if (ui::Image* ring = s->l_Progress.Get()) ring->SetFillAmount(progress);
        });
        // A released press without a long press leaves no ring behind.
        f->OnCancelLongPress.AddListener([self] {
            if (UI_ScreenControl* s = self.Get()) s->EmptyRing();
        });
        // Press and hold with a box in hand while looking at a shelf: stock one goods after another (the
        // box keeps its own pace).
        f->OnPressing.AddListener([self, player] {
            UI_ScreenControl* s = self.Get();
            PBehaviour* p = player();
            // Pressing repeats the normal item action, but only with a box in hand and a shelf in
            // sight. Without this test, holding the button would repeat the action on whatever is
            // being looked at.
            if (!s || !p || p->CurrentState() != E_PlayerState::手拿容器) return;
            if (IsType(s->ItemInSight(p), E_ItemType::货架)) p->HandleItem();
        });
    }
    if (ui::Button* aim = b_AimAreaBtn.Get()) {
        // The aim button and the info panel share the function button's click path, so all three
        // act on the item alike.
        aim->onClick.AddListener([self] {
            if (UI_ScreenControl* s = self.Get()) s->FunctionClick();
        });
    }
    if (GameObject* info = t_Info.Get()) {
        if (auto* infoButton = info->GetComponent<ui::Button>()) {
            infoButton->onClick.AddListener([self] {
                if (UI_ScreenControl* s = self.Get()) s->FunctionClick();
            });
        }
    }
    if (ui::Button* jump = b_Jump.Get()) {
        jump->onClick.AddListener([player] {
            if (PBehaviour* p = player()) p->Jump();
        });
    }
    if (ui::Button* lid = b_BoxSwitch.Get()) {
        lid->onClick.AddListener([self, player] {
            if (PBehaviour* p = player()) p->SwitchBox();
            PlaySound(LidSound);
            UI_ScreenControl* s = self.Get();
            // The hand is hidden on the first use of the lid during the tutorial; outside it there
            // is nothing to put away.
            if (s && TutorialLink::Running()) Show(s->lidHand_.Get(), false);
        });
    }
    if (ui::Button* place = t_PlaceMode.Get()) {
        place->onClick.AddListener([player] {
            if (PBehaviour* p = player()) p->PlaceItem();
        });
        GameObject* panel = place->gameObject();
        struct Turn {
            const char* name;
            int degrees;
        };
        for (const Turn turn : {Turn{TurnLeftName, -90}, Turn{TurnRightName, 90}}) {
            if (auto* b = GameTool::FindTheChildComponent<ui::Button>(panel, turn.name)) {
                // The degrees are copied into each listener, as the loop variable is gone when the
                // click comes: left keeps -90 and right keeps 90.
                b->onClick.AddListener([player, degrees = turn.degrees] {
                    if (PBehaviour* p = player()) p->SetPlaceRotate(degrees);
                });
            }
        }
        if (auto* cancel = GameTool::FindTheChildComponent<ui::Button>(panel, CancelPlaceName)) {
            cancel->onClick.AddListener([player] {
                if (PBehaviour* p = player()) p->CancelPlace();
            });
        }
    }
    if (ui::Button* shop = b_Shop.Get()) {
        shop->onClick.AddListener([self] {
            if (UIManager* screens = Screens()) screens->ShowUI(E_UiId::Shop);
            if (UI_ScreenControl* s = self.Get()) Show(s->shopHand_.Get(), false);
        });
    }
    // Selling a rack would pay and keep the rack: the sell controls stay hidden and do nothing.
    Show(Part(SellName), false);
    Show(sellPanel_.Get(), false);

    // These start hidden. RefreshControls brings up the function button and the box panel from the
    // player's state, and the place button follows the PlaceItemStateSwitch message.
    if (MQButton* f = b_Function.Get()) Show(f->gameObject(), false);
    Show(boxPanel_.Get(), false);
    if (ui::Button* place = t_PlaceMode.Get()) Show(place->gameObject(), false);
    if (ui::Toggle* boxPlace = t_BoxPlaceMode.Get()) Show(boxPlace->gameObject(), false);

    Handle<ui::VirtualJoystick> stick(joystick_.Get());
    // The routine can wait for a player that does not exist yet. Without managers there is nothing
    // here to run it on, so the stick is handed over at once, and only if the player is already
    // there.
    if (HasManagers() && RoutineController::Instance()) {
        RoutineController::Instance()->StartRoutine(StartPlayerWhenItExists(stick));
    } else if (PBehaviour* p = GameDefine::p_Control.Get()) {
        if (PMoveAndView* leg = p->MyLeg()) leg->Init(stick.Get());
    }
}

void UI_ScreenControl::AddMessageListener() {
    EventDispatcher::AddListener(E_MessageType::PlaceItemStateSwitch, this,
                                 &UI_ScreenControl::OnPlaceItemStateSwitch);
}

void UI_ScreenControl::RemoveMessageListener() {
    EventDispatcher::RemoveListener(E_MessageType::PlaceItemStateSwitch, this,
                                    &UI_ScreenControl::OnPlaceItemStateSwitch);
}

void UI_ScreenControl::OnPlaceItemStateSwitch(bool on) {
    // A switch that arrives before there is a player is ignored, as the button could not act on
    // anything.
    if (!GameDefine::p_Control) return;
    if (ui::Button* place = t_PlaceMode.Get()) Show(place->gameObject(), on);
}

// --- showing ---

void UI_ScreenControl::ShowUI() {
    BaseUI::ShowUI();
    Show(content_.Get(), true);
    Show(t_Info.Get(), false);
    // Clearing the flag makes the next SetInfo fill the panel again even if the item is the same
    // as before.
    infoShown_ = false;
    if (MQButton* f = b_Function.Get()) Show(f->gameObject(), false);
    if (TutorialLink::Running()) {
        // Applied once directly, because the repeating call first fires after TutorialRuleSeconds.
        TutorialRule();
        Handle<UI_ScreenControl> self(this);
        InvokeRepeating(TutorialRuleName, TutorialRuleSeconds, TutorialRuleSeconds, [self] {
            if (UI_ScreenControl* s = self.Get()) s->TutorialRule();
        });
    }
}

void UI_ScreenControl::HideUI() {
    CancelInvoke(TutorialRuleName);
    // With a flag left set, a key let go while the screen is hidden would be taken as a release on
    // the next Update and click the function button.
    keyFunctionHeld_ = mouseFunctionHeld_ = false;
    BaseUI::HideUI();
}

// --- the rules ---

BaseItem* UI_ScreenControl::ItemInSight(const PBehaviour* player) const {
    return player ? player->OnGazeWhat() : nullptr;
}

void UI_ScreenControl::EmptyRing() {
    ui::Image* ring = l_Progress.Get();
    // RefreshControls comes here every frame while nothing is looked at, so the image is written
    // only when there is something to clear.
    if (ring && ring->fillAmount() != 0.0f) ring->SetFillAmount(0.0f);
}

void UI_ScreenControl::FunctionClick() {
    if (PBehaviour* p = GameDefine::p_Control.Get()) p->HandleItem();
    EmptyRing();
}

void UI_ScreenControl::ShowIcon(int index) {
    MQButton* f = b_Function.Get();
    if (!f) return;
    GameObject* button = f->gameObject();
    const int children = button->childCount();
    // With more than two children the last one is left out of the switching. With three children
    // and index 0, child 0 goes on, child 1 goes off and child 2 keeps its state; with two
    // children both are switched.
    const int last = children > 2 ? children - 1 : children;
    // Each icon goes straight to its final state: switching the shown one off and on again every frame
    // would rebuild the widget tree each frame.
    for (int i = 0; i < last; ++i)
        button->child(i)->SetActive(i == index);
    // The left-out last child can still be asked for by its own index; it is then switched on, and
    // a later call with another index does not switch it off.
    if (index >= last && index < children) button->child(index)->SetActive(true);
}

void UI_ScreenControl::SetInfo(int count, const std::string& name, const std::string& logo) {
    GameObject* info = t_Info.Get();
    if (!info) return;
    // An item without a name has nothing to show, so the panel goes away and the flag makes the
    // next named item draw in full.
    if (name.empty()) {
        Show(info, false);
        infoShown_ = false;
        return;
    }
    // The empty marker shows its name alone: -1 hides the count below, and the logo is dropped as
    // well.
    if (name == EmptyName) {
        count = -1;
    }
    // The conditional yields a temporary string, which the reference keeps alive until the
    // function ends.
    const std::string& image = name == EmptyName ? std::string() : logo;
    // This runs every frame while an item is looked at, so an unchanged panel returns before the
    // texts and the layout are touched. The activeSelf test catches a panel that was switched off
    // elsewhere.
    if (infoShown_ && info->activeSelf() && count == shownCount_ && name == shownName_ && image == shownLogo_)
        return;
    Show(info, true);
    infoShown_ = true;
    shownCount_ = count;
    shownName_ = name;
    shownLogo_ = image;

    if (ui::Image* logoImage = infoLogo.Get()) {
        // With no logo the old sprite stays in the image, and hiding the panel's first child below
        // keeps it from view.
        if (!image.empty()) logoImage->SetSprite(image);
    }
    if (info->childCount() > 0) info->child(0)->SetActive(!image.empty());
    if (ui::Text* nameText = infoName_.Get()) nameText->SetText(name);
    if (ui::Text* countText = infoCount_.Get()) {
        // Zero counts as nothing to show, just like the -1 set above.
        if (count <= 0) {
            countText->gameObject()->SetActive(false);
        } else {
            countText->gameObject()->SetActive(true);
            // The label is looked up once and kept. A failed lookup is logged once and stored as
            // an empty string, so later calls neither retry nor log again, and a count of 7 then
            // reads just "7".
            if (!countText_) {
                countText_ = LocalizationManager::GetGameString(CountKey);
                if (!countText_) {
                    GameTool::Log(std::string("文字：") + CountKey + " 获取失败");
                    countText_ = std::string();
                }
            }
            countText->SetText(*countText_ + std::to_string(count));
        }
    }
    // Texts and visible children have just changed, so the layout is recomputed now instead of
    // showing the old sizes for a frame.
    if (auto* rect = info->GetComponent<ui::RectTransform>())
        ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void UI_ScreenControl::RefreshControls() {
    PBehaviour* p = GameDefine::p_Control.Get();
    if (!p) return;
    const E_PlayerState s = p->CurrentState();
    _currentPlayerState = s;
    GameObject* function = b_Function ? b_Function->gameObject() : nullptr;
    // At the counter only the info panel is put away. The early return leaves the function button
    // and the box panel as they were.
    if (IsCounterState(s)) {
        Show(t_Info.Get(), false);
        infoShown_ = false;
        return;
    }
    if (p->OnLook()) {
        Show(function, true);
        ShowIcon(0);
        // A look without an item still shows the function button, and the info panel keeps its
        // last content.
        if (const BaseItem* h = ItemInSight(p)) {
            const bool heldBoxOnBoxOrSign = s == E_PlayerState::手拿容器 &&
                                            (IsType(h, E_ItemType::容器) || IsType(h, E_ItemType::运营标志));
            const bool emptyHandsOnTrash = s == E_PlayerState::空手 && IsType(h, E_ItemType::垃圾桶);
            // Comes after the general Show above so that it wins: a held box does nothing here
            // with another box or the sign, nor do empty hands with the trash can.
            if (heldBoxOnBoxOrSign || emptyHandsOnTrash) Show(function, false);
            SetInfo(h->hasCount, h->myName, h->myLogo);
        }
    } else {
        Show(t_Info.Get(), false);
        infoShown_ = false;
        if (s == E_PlayerState::手拿容器) {
            Show(function, true);
            ShowIcon(1);
            // Up to the pick-up step the button stays hidden while a box is held and nothing is
            // looked at. In step 5 it is hidden, in step 6 it shows.
            if (TutorialLink::Running() && TutorialLink::Step() <= TutorialLink::Step_拿取盒子)
                Show(function, false);
        } else if (s == E_PlayerState::空手) {
            // Other states match neither branch, so the button keeps the visibility it had.
            Show(function, false);
        }
        EmptyRing();
    }
    if (s == E_PlayerState::手拿容器) {
        Show(boxPanel_.Get(), true);
        // The panel appears with the box, but the lid button only while the box can be switched,
        // which is asked anew every frame.
        if (ui::Button* lid = b_BoxSwitch.Get()) Show(lid->gameObject(), p->BoxCanSwitch());
    } else if (s == E_PlayerState::空手) {
        if (ui::Button* lid = b_BoxSwitch.Get()) Show(lid->gameObject(), false);
        Show(boxPanel_.Get(), false);
    }
}

void UI_ScreenControl::ShowLookAndStick(GameObject* stick) {
    Show(lookArea_.Get(), true);
    Show(stick, true);
}

void UI_ScreenControl::TutorialRule() {
    // The rule ends its own repetition once the tutorial is over, so nobody else has to stop it
    // while the screen stays open.
    if (!TutorialLink::Running()) {
        CancelInvoke(TutorialRuleName);
        return;
    }
    PBehaviour* p = GameDefine::p_Control.Get();
    if (!p) return;
    // May be null when nothing is looked at; IsType then answers false and the hands that depend
    // on it are hidden.
    const BaseItem* h = ItemInSight(p);
    GameObject* stick = joystick_ ? joystick_->gameObject() : nullptr;
    switch (TutorialLink::Step()) {
        case TutorialLink::Step_视角控制:
            // The area and its hint (its first child) come into view.
            Show(lookArea_.Get(), true);
            if (GameObject* area = lookArea_.Get(); area && area->childCount() > 0)
                area->child(0)->SetActive(true);
            break;
        case TutorialLink::Step_移动控制:
            // The walking step takes the look area away, so for its length only the stick is
            // offered; the following steps bring the area back.
            Show(lookArea_.Get(), false);
            Show(stick, true);
            break;
        // From the box on, the player walks and looks again: the box may lie out of reach of where the
        // walking step ended, and every later step needs both.
        case TutorialLink::Step_拿取盒子:
            ShowLookAndStick(stick);
            Show(functionHand_.Get(), IsType(h, E_ItemType::容器));
            break;
        case TutorialLink::Step_摆放货物:
            ShowLookAndStick(stick);
            Show(lidHand_.Get(), false);
            Show(functionHand_.Get(), IsType(h, E_ItemType::货架));
            break;
        default:
            ShowLookAndStick(stick);
            // Only switched on here. A click on the shop button hides the hand, and it comes back
            // at the next run of the rule if the licence state still holds.
            if (TutorialLink::InState(TutorialLink::State_许可证)) Show(shopHand_.Get(), true);
            Show(functionHand_.Get(), false);
            break;
    }
}

// --- every frame ---

void UI_ScreenControl::DesktopControls() {
    MQButton* f = b_Function.Get();
    // RefreshControls has already run in this frame, so a button it has just hidden cannot start a
    // press.
    const bool functionOn = f && f->gameObject()->activeInHierarchy();
    // Ends the press before it clicks, in the order a finger would. It does not ask whether the
    // button is still visible, so a press begun earlier is ended even if the button has been
    // hidden since.
    auto release = [f] {
        if (!f) return;
        f->PressUp();
        f->Click();
    };
    // E: press, hold and long press as a finger on the function button.
    if (Input::GetKeyDown(Key::E) && functionOn && !keyFunctionHeld_ && !mouseFunctionHeld_) {
        // E and the mouse exclude each other through the two flags: while one holds the button the
        // other cannot press it, so a press is never begun twice.
        keyFunctionHeld_ = true;
        f->PressDown();
    }
    // Tests the key's present state and not a key-up event, so a release in a frame without Update
    // is still noticed later.
    if (keyFunctionHeld_ && !Input::GetKey(Key::E)) {
        keyFunctionHeld_ = false;
        release();
    }
    // The left mouse button pressed in the view (not on a widget) is the function button as well.
    if (Input::GetMouseButtonDown(MouseButton::Left) && functionOn && !keyFunctionHeld_ &&
        !mouseFunctionHeld_) {
        const ui::EventSystem* events = ui::EventSystem::Find();
        // A click on a widget belongs to that widget; counting it here too would act twice, for
        // example on the function button itself. Without an event system each click counts as
        // being in the view.
        const bool onWidget = events && events->IsScreenPointOverUi(Input::mousePosition());
        if (!onWidget) {
            mouseFunctionHeld_ = true;
            f->PressDown();
        }
    }
    if (mouseFunctionHeld_ && !Input::GetMouseButton(MouseButton::Left)) {
        mouseFunctionHeld_ = false;
        release();
    }
    if (Input::GetKeyDown(Key::Space)) {
        // The keys stand in for the buttons, so a hidden jump or lid button also silences its key.
        if (ui::Button* jump = b_Jump.Get(); jump && jump->gameObject()->activeInHierarchy()) jump->Press();
    }
    if (Input::GetKeyDown(Key::Q)) {
        if (ui::Button* lid = b_BoxSwitch.Get(); lid && lid->gameObject()->activeInHierarchy()) lid->Press();
    }
}

void UI_ScreenControl::Update() {
    PBehaviour* p = GameDefine::p_Control.Get();
    // Must come before DesktopControls, which reads the visibility set here.
    RefreshControls();
    if (ui::Button* shop = b_Shop.Get()) {
        // The step matters only while the tutorial runs; otherwise the shop button is shown.
        const bool hidden = TutorialLink::Running() && TutorialLink::Step() <= ShopHiddenUpToStep;
        Show(shop->gameObject(), !hidden);
    }
    // Without a player the keys are not read at all.
    if (p) DesktopControls();
}

}  // namespace mm
