/*
 * Leads a new player through the game one saved step at a time, using coroutines. A long-running
 * process loop starts a routine for the current step; the routine puts up screens, tips, an arrow
 * and a camera turn, then waits until currentStep has changed, saves the new step and clears its
 * handle, so the loop's next pass starts the next one. The change itself comes through
 * SetTutorialStep, called directly or through the function hooks placed in TutorialLink. The loop,
 * the routines and the finish share currentStep, the running routine's handle and the flag
 * onTuorialState; the marking code shares the look target, the arrow and its offset.
 */
#include "progression/TutorialManager.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "data/GameDefine.h"
#include "data/TimeMangaer.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/LayoutNames.h"
#include "framework/ResPath.h"
#include "framework/ResourcesManager.h"
#include "framework/RoutineController.h"
#include "framework/UIManager.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/PrefStore.h"
#include "host/Scene.h"
#include "host/Transform.h"
#include "platform/AnalyticsVocabulary.h"
#include "platform/KVItems.h"
#include "platform/TavroSdk.h"
#include "shopfloor/BaseItem.h"
#include "shopfloor/E_PlayerState.h"
#include "shopfloor/GoodsLabel.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/RackManager.h"
#include "shopfloor/ShopManager.h"
#include "shopfloor/StorageType.h"
#include "shopfloor/TutorialLink.h"

namespace mm {
namespace {

using S = E_TutorialState;

constexpr glm::vec4 MarkColor{0.0f, 1.0f, 0.0f, 1.0f};

int Number(S step) {
    return static_cast<int>(step);
}

std::string StepText(S step) {
    return TutorialStateName(step);
}

PBehaviour* Player() {
    return GameDefine::p_Control.Get();
}

// False while there is no player, so a wait on this also waits for the player to exist.
bool HandsEmptyOrHoldingBox() {
    const PBehaviour* p = Player();
    return p && (p->CurrentState() == E_PlayerState::空手 || p->CurrentState() == E_PlayerState::手拿容器);
}

bool HandsEmpty() {
    const PBehaviour* p = Player();
    return p && p->CurrentState() == E_PlayerState::空手;
}

void ShowScreen(E_UiId id) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowUI(id);
}

void HideScreen(E_UiId id) {
    if (UIManager* ui = UIManager::Instance()) ui->HideSingleUI(id);
}

// The target's interactable item, else the first one below it.
BaseItem* ItemOf(GameObject* target) {
    if (!target) return nullptr;
    if (auto* item = target->GetComponent<BaseItem>()) return item;
    if (target->transform()->ChildCount() == 0) return nullptr;
    return target->GetComponentInChildren<BaseItem>(true);
}

// The first active object tagged tag in the loaded scenes, depth first, roots in order.
GameObject* FirstActiveTagged(GameObject* object, const std::string& tag) {
    // An inactive object ends the search of its whole branch, since nothing below it can be active
    // in the hierarchy.
    if (!object->activeInHierarchy()) return nullptr;
    if (object->tag() == tag) return object;
    for (int i = 0; i < object->childCount(); ++i)
        if (GameObject* found = FirstActiveTagged(object->child(i), tag)) return found;
    return nullptr;
}

GameObject* FirstActiveTagged(const std::string& tag) {
    for (Scene* scene : Engine::Get().LoadedScenes())
        for (int i = 0; i < scene->rootCount(); ++i)
            if (GameObject* found = FirstActiveTagged(scene->root(i), tag)) return found;
    return nullptr;
}

// Depth first below parent, without the lookup's own miss log (the search logs its own warning).
GameObject* FindBelow(GameObject* parent, std::string_view name) {
    // The direct children are all compared before any is entered, so a direct child wins over a
    // deeper object of the same name under an earlier sibling.
    for (int i = 0; i < parent->childCount(); ++i) {
        GameObject* child = parent->child(i);
        if (child->name() == name) return child;
    }
    for (int i = 0; i < parent->childCount(); ++i)
        if (GameObject* found = FindBelow(parent->child(i), name)) return found;
    return nullptr;
}

}  // namespace

// --- lifecycle ---

void TutorialManager::Start() {
    // The step must be loaded first, because the box flag below is worked out from it.
    LoadStep();
    CreateArrow();
    // A new box is due only when the loaded step is 移动控制 or earlier. A game resumed at 拿取盒子, or
    // moved back to it from 摆放货物, gets no second one.
    canGetNewBoxOfGoods = Number(currentStep) <= Number(S::移动控制);
    AttachLink();
    if (RoutineController* runner = RoutineController::Instance())
        runner->StartRoutine(TutorialProcess());
    else
        StartRoutine(TutorialProcess());
    // The process started above waits for camGroupRoot, which this search fills in, so it makes no
    // difference which of the two runs first.
    rootSearch = StartRoutine(FindRoots());
}

void TutorialManager::OnDestroy() {
    TutorialLink::Reset();
}

void TutorialManager::AttachLink() {
    // The hooks capture a handle instead of this and look it up on each call. When it is empty
    // they answer false or -1, or do nothing.
    const Handle<TutorialManager> self(this);
    TutorialLink::InTuorialState = [self] {
        const TutorialManager* t = self.Get();
        return t && t->InTuorialState();
    };
    TutorialLink::TutorialStep = [self] {
        const TutorialManager* t = self.Get();
        return t ? Number(t->TutorialStep()) : -1;
    };
    TutorialLink::SetTutorialStep = [self](int step) {
        // The number is cast unchecked; SetTutorialStep compares it with the first and last step
        // and refuses the rest. Its bool result is dropped here, so a caller of the hook is not
        // told of a refusal.
        if (TutorialManager* t = self.Get()) t->SetTutorialStep(static_cast<S>(step));
    };
    TutorialLink::CheckInWahtState = [self](int state) {
        const TutorialManager* t = self.Get();
        return t && t->CheckInWahtState(static_cast<S>(state));
    };
}

// --- loading ---

void TutorialManager::LoadStep() {
    try {
        const std::string saved = GameTool::GetString(SAVE_DATA_KEYWORD);
        // Nothing saved means a first game: the first step is written at once, so the next start
        // finds a value and does not count as a first game again.
        if (saved.empty()) {
            currentStep = S::介绍游戏;
            GameTool::LogWarning("第一次进入游戏开始教程");
            GameDefine::isFirstTimeGame = true;
            SaveStep();
            return;
        }
        const std::optional<S> parsed = ParseTutorialState(saved);
        if (!parsed) {
            // The fallback is set in memory only. The unreadable text stays in the store until
            // MoveOn saves a step over it.
            currentStep = S::介绍游戏;
            GameDefine::isFirstTimeGame = true;
            GameTool::LogError("无法解析教程步骤: " + saved + ", 设置为默认值: " + StepText(currentStep));
            return;
        }
        currentStep = *parsed;
        // These steps start again one step earlier: their routine's set-up belongs to the step before.
        if (currentStep == S::摆放货物) currentStep = S::拿取盒子;
        // At most one of these three moves applies, since none leads to a step that a later test
        // matches. The earlier step is not saved here either.
        if (currentStep == S::收银台) currentStep = S::引导开店;
        if (currentStep == S::结算购物车商品) currentStep = S::购买商品;
    } catch (const std::exception& e) {
        currentStep = S::介绍游戏;
        GameTool::LogError(std::string("加载教程状态时发生错误: ") + e.what());
    }
}

void TutorialManager::CreateArrow() {
    ResourcesManager* resources = ResourcesManager::Instance();
    GameObject* arrow =
        resources ? resources->LoadAsset(ResPath::OtherPrefabs + ArrowName, gameObject(), true) : nullptr;
    if (!arrow) {
        GameTool::LogError(std::string("教程控制：未找到引导箭头 ") + ResPath::OtherPrefabs + ArrowName);
        // Going on without an arrow is allowed: the marking code tests the handle and then only
        // lights the item.
        return;
    }
    arrow->SetActive(false);
    arrowObj.Reset(arrow);
}

Routine TutorialManager::FindRoots() {
    while (true) {
        if (GameObject* root = GameObject::Find(CamGroupRootName)) {
            camGroupRoot.Reset(root);
            // Both roots are set in the same pass with no wait between them, so once the process
            // sees camGroupRoot the lookup of the supermarket root has been made too.
            superMarketRoot.Reset(GameObject::Find(LayoutNames::SupermarketPosition));
            co_return;
        }
        co_await WaitSeconds{SearchInterval};
    }
}

void TutorialManager::SaveCompletedUnlessStarted() {
    // A key that is already there is left alone, so a tutorial under way is not overwritten as
    // completed.
    if (PrefStore::Get().HasKey(SAVE_DATA_KEYWORD)) return;
    PrefStore::Get().SetString(SAVE_DATA_KEYWORD, std::to_string(TutorialLastStep));
}

// --- the step ---

bool TutorialManager::SetTutorialStep(S value) {
    const int next = Number(value);
    const bool defined = next >= TutorialFirstStep && next <= TutorialLastStep;
    // Steps advance by exactly one: at step 4, 5 is accepted, while 4 again, 3 or 6 is refused.
    // 结账五次 is the exception and may be set from any step.
    if (!defined || (next != Number(currentStep) + 1 && value != S::结账五次)) {
        GameTool::LogWarning("教程控制：不允许跳步进行");
        return false;
    }
    KVItems items;
    // The event reports the step being left, so it has to be filled before currentStep changes.
    // Without a clock both day numbers are 0.
    items.Add(analytics::key::step, Number(currentStep));
    const TimeMangaer* clock = TimeMangaer::Instance();
    items.Add(analytics::key::game_day, clock ? clock->GameDay() : 0);
    items.Add(analytics::key::life_day, clock ? clock->PlayDays() : 0);
    TavroSdk::Instance().Track(GuideEvent, items);
    // This assignment is what releases the routine waiting in WaitStepLeaves. Nothing is saved
    // here; that happens in MoveOn when the routine ends, so quitting in between resumes at the
    // step saved before.
    currentStep = value;
    GameTool::Log("教程控制：Next步骤->" + StepText(currentStep));
    return true;
}

bool TutorialManager::StepRoutineRunning() const {
    return currentTutorialRoutine.IsRunning();
}

void TutorialManager::SaveStep() const {
    GameTool::SetString(SAVE_DATA_KEYWORD, std::to_string(Number(currentStep)));
}

// Ends the tutorial for good in this run: clearing onTuorialState makes TutorialProcess leave its
// loop.
void TutorialManager::FinishTutorial() {
    if (currentTutorialRoutine.IsRunning()) StopRoutine(currentTutorialRoutine);
    currentTutorialRoutine = RoutineHandle();
    HideScreen(E_UiId::Tutorial);
    onTuorialState = false;
}

// --- the process ---

Routine TutorialManager::TutorialProcess() {
    onTuorialState = true;
    co_await WaitUntil{[this] { return camGroupRoot.Get() != nullptr; }};
    co_await WaitUntil{[] { return Player() != nullptr; }};
    while (onTuorialState) {
        // A new routine starts only when none is running, so two steps never run side by side.
        // StartStepRoutine returns false only after an error.
        if (!currentTutorialRoutine.IsRunning() && !StartStepRoutine()) break;
        // FinishTutorial may have run inside StartStepRoutine, which still returns true; this test
        // ends the loop without another wait.
        if (!onTuorialState) break;
        co_await WaitSeconds{ProcessInterval};
    }
    onTuorialState = false;
    GameTool::LogWarning("教程控制：自此，引导已经全部完成");
}

// True means the loop may go on, even if no routine was started. While the step stays at 等待关闭商店
// with no routine, every pass comes through here again, and lastEnteredStep keeps the log line and
// the hiding of the screen to the first pass.
bool TutorialManager::StartStepRoutine() {
    try {
        if (lastEnteredStep != currentStep) {
            GameTool::Log("教程控制:进入【" + StepText(currentStep) + "】教程");
            // A step without a routine of its own (13) leaves the screen shown; shown again as it is, it
            // would keep that step's menu.
            if (UIManager* ui = UIManager::Instance(); ui && ui->IsShown(E_UiId::Tutorial))
                HideScreen(E_UiId::Tutorial);
            lastEnteredStep = currentStep;
        }
        ShowScreen(E_UiId::Tutorial);
        if (currentStep == S::引导完成) {
            FinishTutorial();
            return true;
        }
        // Resumed at 13, no routine runs: the shop screen's closing moves on to 14.
        if (currentStep == S::等待关闭商店) return true;
        // The throw is caught just below, so an unknown step is logged and ends the tutorial.
        if (Number(currentStep) < TutorialFirstStep || Number(currentStep) > TutorialLastStep)
            throw std::runtime_error("unknown step " + std::to_string(Number(currentStep)));
        currentTutorialRoutine = StartRoutine(StepRoutine(currentStep));
        return true;
    } catch (const std::exception& e) {
        GameTool::LogError(std::string("教程控制过程中发生错误: ") + e.what());
        FinishTutorial();
        return false;
    }
}

// Last act of every step routine. currentStep has already advanced, so leaving step 4 for 5 saves
// 5. Clearing the handle lets the process loop start the next routine.
void TutorialManager::MoveOn() {
    currentTutorialRoutine = RoutineHandle();
    HideScreen(E_UiId::Tutorial);
    SaveStep();
}

Routine TutorialManager::WaitStepLeaves(S step) {
    // Tests the state instead of waiting for a signal, so it returns at once if the step changed
    // earlier, for example during a camera pause.
    co_await WaitWhile{[this, step] { return currentStep == step; }};
}

// --- the step routines ---

Routine TutorialManager::StepRoutine(S step) {
    switch (step) {
        case S::介绍游戏:
            HideScreen(E_UiId::ScreenControl);
            co_await WaitStepLeaves(step);
            break;
        case S::弹窗引导:
            co_await WaitStepLeaves(step);
            break;
        case S::视角控制:
            ShowScreen(E_UiId::ScreenControl);
            co_await WaitStepLeaves(step);
            HideScreen(E_UiId::ScreenControl);
            break;
        case S::移动控制:
            ShowScreen(E_UiId::ScreenControl);
            co_await WaitStepLeaves(step);
            break;
        case S::拿取盒子:
            if (canGetNewBoxOfGoods) {
                if (ShopManager* shop = ShopManager::Instance()) shop->BoxGenerateByID(TutorialBoxItemId);
                // Cleared so that the box is made once per run.
                canGetNewBoxOfGoods = false;
            }
            co_await WaitUntil{[] { return HandsEmptyOrHoldingBox(); }};
            ShowTip("tips.引导.拿取箱子");
            ShowScreen(E_UiId::Tutorial);
            if (GameObject* root = camGroupRoot.Get(); root && root->childCount() > 0)
                OnFindTheTarget(root->child(0));
            co_await SetCamMove(0.6f, 1.5f);
            co_await WaitStepLeaves(step);
            break;
        case S::摆放货物: {
            ShowTip("tips.引导.商品上架");
            // The offset must be set before the target is marked, because marking uses it up and
            // puts it back to 0.
            arrowOffsetY = 2.0f;
            const RackManager* racks = RackManager::Instance();
            Transform* rack = racks ? racks->GetTFOfRackByType(StorageType::果蔬) : nullptr;
            OnFindTheTarget(rack ? rack->gameObject() : nullptr);
            co_await SetCamMove(0.6f, 1.5f);
            co_await WaitStepLeaves(step);
            break;
        }
        case S::丢弃盒子:
            ShowTip("tips.引导.丢弃盒子");
            arrowOffsetY = 0.3f;
            co_await FindTargetByName(GameDefine::TutorialObjName[1]);
            co_await SetCamMove(0.6f, 1.5f);
            co_await WaitStepLeaves(step);
            break;
        case S::设置价格标签:
            arrowOffsetY = -0.3f;
            co_await FindPriceLabel();
            co_await SetCamMove(0.6f, 1.5f);
            co_await WaitStepLeaves(step);
            // The label's own highlight is separate from the item light and arrow that
            // OnFindTheTarget removes, so it is stopped here.
            if (GoodsLabel* label = highlightedLabel.Get()) label->StopHighlight();
            highlightedLabel.Reset(nullptr);
            break;
        case S::引导开店:
            // A clock standing at night is moved on to the next day before the player is told to
            // open the shop.
            if (TimeMangaer* clock = TimeMangaer::Instance(); clock && clock->IsNight()) clock->NextDay();
            ShowTip("tips.引导.开店");
            co_await FindTargetByName(GameDefine::TutorialObjName[2]);
            co_await SetCamMove(0.3f, 1.5f);
            co_await WaitStepLeaves(step);
            break;
        case S::收银台:
            ShowTip("tips.引导.进入收银");
            co_await FindTargetByName(GameDefine::TutorialObjName[3]);
            co_await SetCamMove(0.8f, 1.5f);
            co_await WaitStepLeaves(step);
            break;
        case S::购买商品:
            co_await FindTargetByName(GameDefine::TutorialObjName[4]);
            // The target is already marked while this waits; the camera turns only once the hands
            // are empty. Holding a box, which the 拿取盒子 step accepts, is not enough here.
            co_await WaitUntil{[] { return HandsEmpty(); }};
            co_await SetCamMove(0.3f, 1.5f);
            co_await WaitStepLeaves(step);
            break;
        case S::结算购物车商品:
            OnFindTheTarget(nullptr);
            co_await WaitStepLeaves(step);
            // This routine also covers 等待关闭商店: if that step follows, it stays alive until it is
            // left as well, and the step is saved only then. For any other step the wait ends at
            // once.
            co_await WaitStepLeaves(S::等待关闭商店);
            break;
        case S::结束一天:
            OnFindTheTarget(nullptr);
            // Night must have come and the step must have changed before the routine ends, in
            // whichever order they happen. Without a clock the test stays false.
            co_await WaitUntil{[] {
                const TimeMangaer* clock = TimeMangaer::Instance();
                return clock && clock->IsNight();
            }};
            co_await WaitStepLeaves(step);
            break;
        default:
            co_await WaitStepLeaves(step);
            break;
    }
    MoveOn();
}

// Returns only once the object is found and marked; the root is read again on each try.
Routine TutorialManager::FindTargetByName(std::string_view name) {
    while (true) {
        if (GameObject* root = superMarketRoot.Get()) {
            if (GameObject* found = FindBelow(root, name)) {
                OnFindTheTarget(found);
                co_return;
            }
        }
        GameTool::LogWarning("未能找到教程关注目标：" + std::string(name));
        co_await WaitSeconds{SearchInterval};
    }
}

Routine TutorialManager::FindPriceLabel() {
    OnFindTheTarget(nullptr);
    // Without the supermarket root the step goes on with no label marked.
    if (!superMarketRoot.Get()) co_return;
    while (true) {
        if (GameObject* label = FirstActiveTagged(GoodsLabelTag)) {
            OnFindTheTarget(label);
            // A tagged object without a GoodsLabel still becomes the look target; it just gets no
            // highlight.
            if (auto* goodsLabel = label->GetComponent<GoodsLabel>()) {
                goodsLabel->StartHighlight();
                highlightedLabel.Reset(goodsLabel);
            }
            GameTool::LogWarning("找到标签：" + label->name());
            co_return;
        }
        co_await WaitFrame{};
    }
}

Routine TutorialManager::SetCamMove(float moveTime, float lookTime) {
    if (PBehaviour* player = Player(); player && lookTarget.Get())
        player->GoToLookAtGameObj(lookTarget.Get(), moveTime, Ease::OutQuart, nullptr);
    // The pause is the turn plus the time to look, 0.6 + 1.5 = 2.1 seconds for the box step, and
    // it is kept even when there was no player or target to turn to.
    co_await WaitSeconds{moveTime + lookTime};
}

// --- marking ---

void TutorialManager::OnFindTheTarget(GameObject* target) {
    // The old mark is removed before the handle is replaced, because SetLightOnTheLookTarget works
    // on whatever lookTarget holds. Passing nullptr therefore just clears the mark.
    if (lookTarget.Get()) {
        SetLightOnTheLookTarget(false);
        lookTarget.Reset(nullptr);
    }
    if (!target) return;
    lookTarget.Reset(target);
    SetLightOnTheLookTarget(true);
}

void TutorialManager::SetLightOnTheLookTarget(bool isOn) {
    GameObject* target = lookTarget.Get();
    if (!target) return;
    BaseItem* item = ItemOf(target);
    GameObject* arrow = arrowObj.Get();
    if (!isOn) {
        if (item) item->CancelKeepLight();
        if (arrow) arrow->SetActive(false);
        return;
    }
    // A target with no item gets neither light nor arrow, but it stays the look target, so the
    // camera still turns to it.
    if (!item) return;
    item->SetHightLightShow(MarkColor, MarkOutlineWidth, true, true, false);
    if (arrow) {
        // The arrow is placed at the target afresh each time and then shifted, so offsets do not
        // add up from one target to the next.
        arrow->transform()->SetPosition(target->transform()->Position());
        arrow->transform()->Translate({0.0f, arrowOffsetY, 0.0f}, false);
        arrow->SetActive(true);
    }
    // Back to 0, so a step that sets no offset does not inherit the last one, such as the 2.0 used
    // for the rack.
    arrowOffsetY = 0.0f;
    GameTool::Log("已设置玩家视角注视：" + target->name());
}

void TutorialManager::ShowTip(const char* key) {
    EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(key));
}

}  // namespace mm
