/*
 * Runs a hired cashier from the tap to the walk home. BeingHired stores the paid time, saves it
 * and starts the Work routine, which moves phase_ along and waits on the agent, the clock and the
 * checkout. Update is where the time is used up, and only in the Working phase; Work just watches
 * remainingWorkingTime reach zero. SettlementManager is the partner: Work switches its automatic
 * mode on at the counter and must get its consent before walking off. Leave ends the job and
 * removes this component, while the character itself lives on.
 */
#include "customers/Npc_Woker.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "customers/NpcManager.h"
#include "customers/Npc_Behaviour.h"
#include "customers/Npc_Dressed.h"
#include "customers/SettlementManager.h"
#include "customers/WokerRules.h"
#include "data/TimeMangaer.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/LocalizationManager.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/anim/Animator.h"
#include "host/nav/NavMeshAgent.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/LayerMask.h"
#include "host/physics/RigidBody.h"
#include "host/render/Camera.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "shopfloor/ShopManager.h"

namespace mm {

// The animator handle is filled before SetMainState, which does nothing without it. The agent is
// set up but left disabled; Work enables it once there is a counter to walk to.
void Npc_Woker::Awake() {
    WahtType(E_ItemType::Woker);
    openUi = E_UiId::HireWorker;
    myBrain.Reset(gameObject()->GetComponent<Npc_Behaviour>());
    if (Npc_Behaviour* brain = myBrain.Get()) aniCtrl.Reset(brain->AniCtrl());
    SetMainState(0);
    if (RigidBody* body = gameObject()->GetComponent<RigidBody>()) body->SetKinematic(true);
    NavMeshAgent* agent = gameObject()->GetComponent<NavMeshAgent>();
    if (!agent) agent = gameObject()->AddComponent<NavMeshAgent>();
    agent->SetAngularSpeed(AgentAngularSpeed);
    agent->SetSpeed(AgentSpeed);
    agent->SetStoppingDistance(AgentStoppingDistance);
    agent->SetObstacleAvoidance(false);
    agent->SetEnabled(false);
    navCtrl.Reset(agent);
    // Seen by the player's eye line (the street characters' layer is not).
    gameObject()->SetLayer(0);
    BuildNameTag();
    SetLocalizedName(ItemNameTable, NameKey);
    BaseItem::Awake();
}

// The tag measures 420 x 96 canvas units, at 0.004 m each about 1.68 x 0.38 m. A corner radius of
// half the height rounds the ends fully. The parts take no raycasts, and the tag stays hidden
// until the worker is hired.
void Npc_Woker::BuildNameTag() {
    constexpr glm::vec2 Size{420.0f, 96.0f};
    GameObject* holder = GameObject::Create(TagName, gameObject());
    holder->transform()->SetLocalPosition({0.0f, TagHeight, 0.0f});
    GameObject* canvas = GameObject::Create("Canvas", holder);
    canvas->AddComponent<ui::RectTransform>();
    canvas->AddComponent<ui::Canvas>()->SetWorldSize(Size, TagUnits);
    GameObject* pill = GameObject::Create("Pill", canvas);
    pill->AddComponent<ui::RectTransform>()->FillParent();
    auto* back = pill->AddComponent<ui::Image>();
    back->SetColor({0.10f, 0.34f, 0.38f, 0.92f});
    back->SetCornerRadius(Size.y * 0.5f);
    back->SetRaycastTarget(false);
    GameObject* label = GameObject::Create("Text", pill);
    label->AddComponent<ui::RectTransform>()->FillParent();
    auto* text = label->AddComponent<ui::Text>();
    text->SetFontSize(48.0f);
    text->SetColor({1.0f, 0.98f, 0.94f, 1.0f});
    text->SetAlignment(ui::TextAnchor::MiddleCenter);
    text->SetFontStyle(ui::FontStyle::Bold);
    text->SetRaycastTarget(false);
    tag_.Reset(holder);
    tagText_.Reset(text);
    holder->SetActive(false);
}

void Npc_Woker::ShowNameTag(bool on) {
    if (GameObject* t = tag_.Get()) t->SetActive(on);
    if (ui::Text* text = tagText_.Get()) text->SetText(myName);
}

void Npc_Woker::LateUpdate() {
    GameObject* t = tag_.Get();
    if (!t || !t->activeSelf()) return;
    if (ui::Text* text = tagText_.Get(); text && text->text() != myName) text->SetText(myName);
    // Turned to the camera, upright.
    if (const render::Camera* camera = render::Camera::main()) {
        // The tag's forward axis points away from the camera. Dropping the height keeps it
        // upright, and the length test skips a camera straight above or below, where normalizing
        // would divide by zero.
        glm::vec3 away = t->transform()->Position() - camera->transform()->Position();
        away.y = 0.0f;
        if (glm::dot(away, away) > 1e-6f)
            t->transform()->SetRotation(glm::quatLookAtLH(glm::normalize(away), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
}

// The box is a trigger whatever the argument says. Its centre is lifted by half the height less
// the agent's base offset: with the fallback values 2.0 and 0.0 that is 1.0 above the origin.
void Npc_Woker::EyelineColliderInit(bool /*isTrigger*/) {
    const NavMeshAgent* agent = navCtrl.Get();
    const float radius = agent ? agent->radius() : 0.5f;
    const float height = agent ? agent->height() : 2.0f;
    const float base = agent ? agent->baseOffset() : 0.0f;
    auto* box = gameObject()->AddComponent<BoxCollider>(glm::vec3(radius, height, radius),
                                                        glm::vec3(0.0f, height * 0.5f - base, 0.0f));
    box->SetTrigger(true);
}

// The bare name is kept apart from myName, because ShowTime rebuilds myName from it on each update
// of the time. Idle or leaving, the name is shown without a time.
void Npc_Woker::SetName(const std::string& str) {
    workerName_ = str;
    if (hasJob && phase_ != Phase::Leaving)
        ShowTime();
    else
        myName = str;
}

// lastChosen_ is set before the event and the base handling, so whatever reacts to either can
// already ask LastChosen for this worker.
void Npc_Woker::OnHandleByPlayer(PBehaviour* player) {
    if (hasJob) return;
    lastChosen_.Reset(this);
    EventDispatcher::TriggerEvent(E_MessageType::OnWokerChoose, this);
    BaseItem::OnHandleByPlayer(player);
}

void Npc_Woker::OnLookMe(PBehaviour* player) {
    // A hired worker is not offered any more.
    if (hasJob) return;
    BaseItem::OnLookMe(player);
}

void Npc_Woker::SetMainState(int state) {
    if (Animator* a = aniCtrl.Get()) a->SetInteger("MainState", state);
}

// A second hire is ignored while the job lasts. The time is stored before ShowTime and SaveData,
// which both read it. The checkout hears of the worker now, but its automatic mode waits until
// Work reaches the counter.
void Npc_Woker::BeingHired(float hiredTime) {
    if (hasJob) return;
    CancelKeepLight();
    remainingWorkingTime = hiredTime;
    if (SettlementManager* checkout = SettlementManager::Instance()) checkout->HasWoker(true);
    SetMainState(1);
    hasJob = true;
    phase_ = Phase::Walking;
    ShowTime();
    ShowNameTag(true);
    SaveData();
    StartRoutine(Work(Handle<Npc_Woker>(this)));
}

// The time is cut to whole units and never goes below zero: 37.8 is stored as 37. A character
// without a known appearance is stored as "0,0,0".
std::string Npc_Woker::BuildSaveRecord() const {
    woker::Record r;
    const Npc_Behaviour* brain = myBrain.Get();
    r.sex = brain && brain->Man() ? 1 : 0;
    if (brain)
        if (const Npc_Dressed* d = brain->myDressed.Get()) r.dressedID = d->DressedID();
    if (r.dressedID.empty()) r.dressedID = "0,0,0";
    r.remaining = static_cast<int>(std::max(0.0f, remainingWorkingTime));
    return woker::BuildRecord(r);
}

void Npc_Woker::SaveData() {
    // Remembered so that Update does not write again in each frame in which the whole number stays
    // the same.
    lastSavedWhole_ = static_cast<int>(std::max(0.0f, remainingWorkingTime));
    GameTool::SetString(NpcManager::WorkerKey, BuildSaveRecord());
}

// Without an agent the worker counts as arrived, or the waiting loops in Work would never end.
// While a path is still pending the remaining distance says nothing yet, so that counts as not
// arrived.
bool Npc_Woker::Arrived() const {
    const NavMeshAgent* agent = navCtrl.Get();
    if (!agent) return true;
    return !agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance();
}

void Npc_Woker::ShowTime() {
    myName = workerName_ + woker::RemainingTime2Info(remainingWorkingTime);
}

// Static, with a handle instead of this: the worker may be destroyed during a wait, so self is
// tested after each co_await before it is used again.
Routine Npc_Woker::Work(Handle<Npc_Woker> self) {
    // 1. To the counter's view point (once the counter is there: a restored worker may be made first).
    SettlementManager* checkout = SettlementManager::Instance();
    Transform* point = checkout ? checkout->TableTrasnform() : nullptr;
    while (!point) {
        co_await WaitSeconds{PollSeconds};
        if (!self) co_return;
        checkout = SettlementManager::Instance();
        point = checkout ? checkout->TableTrasnform() : nullptr;
    }
    self->targetPosTransform.Reset(point);
    if (NavMeshAgent* agent = self->navCtrl.Get()) {
        agent->SetEnabled(true);
        agent->SetDestination(point->Position());
    }
    // One pause before the first arrival test gives the agent time to take up its new destination.
    co_await WaitSeconds{PollSeconds};
    while (self && !self->Arrived())
        co_await WaitSeconds{PollSeconds};
    if (!self) co_return;
    // 2. Face the counter.
    if (NavMeshAgent* agent = self->navCtrl.Get()) agent->ResetPath();
    {
        // The turn blends from the fixed start rotation, not from the current one, so it runs
        // evenly: after 0.5 s of 1 s it is half done, and the clamp makes the last step land on
        // the target rotation. If the target is gone, both ends are equal and the second passes
        // without a turn.
        const glm::quat from = self->transform()->Rotation();
        Transform* target = self->targetPosTransform.Get();
        const glm::quat to = target ? target->Rotation() : from;
        float t = 0.0f;
        while (self && t < TurnSeconds) {
            co_await WaitFrame{};
            if (!self) co_return;
            t += Engine::Get().deltaTime();
            self->transform()->SetRotation(glm::slerp(from, to, std::min(1.0f, t / TurnSeconds)));
        }
    }
    if (!self) co_return;
    // 3. At work.
    self->SetMainState(0);
    checkout = SettlementManager::Instance();
    // Goods already waiting on the counter are taken up by this call. The phase changes only
    // afterwards, so the walk and the turn use up no paid time.
    if (checkout) checkout->EnterAutoState();
    self->phase_ = Phase::Working;
    self->ShowTime();
    // 4. The paid time runs with the shop day (Update).
    while (self && self->remainingWorkingTime > 0.0f)
        co_await WaitFrame{};
    if (!self) co_return;
    // 5. The checkout in progress is finished first.
    for (;;) {
        checkout = SettlementManager::Instance();
        // QuitAutoState refuses while an automatic checkout runs, so it is asked again each frame.
        // Without a checkout there is nothing to wait for.
        if (!checkout || checkout->QuitAutoState()) break;
        co_await WaitFrame{};
        if (!self) co_return;
    }
    // 6. Out of the door.
    self->phase_ = Phase::Leaving;
    self->myName = self->workerName_;
    self->SetMainState(1);
    const ShopManager* shop = ShopManager::Instance();
    // Without a door the walk is left out and the worker goes home from where it stands.
    Transform* door = shop ? shop->doorTransform.Get() : nullptr;
    if (door) {
        self->targetPosTransform.Reset(door);
        if (NavMeshAgent* agent = self->navCtrl.Get()) agent->SetDestination(door->Position());
        co_await WaitSeconds{PollSeconds};
        while (self && !self->Arrived())
            co_await WaitSeconds{PollSeconds};
        if (!self) co_return;
    }
    // 7. Home.
    self->Leave();
}

// No time passes without a clock, and the rest is held at zero, which ends the wait in Work.
void Npc_Woker::Update() {
    BaseItem::Update();
    if (phase_ != Phase::Working || remainingWorkingTime <= 0.0f) return;
    const TimeMangaer* clock = TimeMangaer::Instance();
    remainingWorkingTime -= clock ? clock->WorkTime() : 0.0f;
    if (remainingWorkingTime < 0.0f) remainingWorkingTime = 0.0f;
    ShowTime();
    // Saved once each time the whole time left reaches a multiple of 5.
    const int whole = static_cast<int>(remainingWorkingTime);
    // Hired for 40 units, the worker is saved at 40 by BeingHired; the next save here comes when
    // the whole part becomes 35, and one more at 30.
    if (whole % SaveEvery == 0 && whole != lastSavedWhole_) SaveData();
}

// Clearing hasJob and setting left_ keep OnDestroy from writing back the record deleted here. Only
// this component and the agent are destroyed, so the brain's handle is copied first and used last
// to send the character home.
void Npc_Woker::Leave() {
    if (left_) return;
    left_ = true;
    hasJob = false;
    phase_ = Phase::Idle;
    ShowNameTag(false);
    Handle<Npc_Behaviour> brain = myBrain;
    if (NavMeshAgent* agent = navCtrl.Get()) GameObject::Destroy(agent);
    navCtrl.Reset();
    GameTool::DeleteKey(NpcManager::WorkerKey);
    if (NpcManager* manager = NpcManager::Instance()) manager->OnRemoveWoker();
    GameObject::Destroy(this);
    if (Npc_Behaviour* b = brain.Get()) {
        b->isCustomer = true;
        b->GoBackMyHome();
    }
}

void Npc_Woker::OnDestroy() {
    // A game stopped while the worker works keeps the time it has left.
    if (hasJob && !left_) SaveData();
    // The static handle is cleared only if it still means this worker; another one may have been
    // tapped since.
    if (lastChosen_.Get() == this) lastChosen_.Reset();
    // The character outlives this component, so the tag and the layer set in Awake have to be
    // undone by hand.
    if (GameObject* t = tag_.Get()) GameObject::Destroy(t);
    gameObject()->SetLayer(LayerMask::Npc);
    BaseItem::OnDestroy();
}

}  // namespace mm
