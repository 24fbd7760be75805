/*
 * Runs one customer's visit as a state machine: on each frame Update looks at myState and calls a
 * step or starts a routine, which then moves the state on. The customer walks in, goes back and
 * forth between choosing and taking goods, queues, checks out and leaves, until GoBackMyHome
 * returns it to the street. Walks start in SetTargetMove, and isMoveing stays true until
 * ArriveRoutine ends, which is what the steps wait for. The flags released_ and beingServed_
 * decide when the in-shop count and the queue place are given back.
 */
#include "customers/Npc_InShop.h"

#include <glm/gtc/quaternion.hpp>

#include "customers/NpcInShopRules.h"
#include "customers/NpcManager.h"
#include "customers/Npc_Behaviour.h"
#include "data/DataManager.h"
#include "framework/AudioManager.h"
#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/Random.h"
#include "host/Transform.h"
#include "host/anim/Animator.h"
#include "host/nav/NavMeshAgent.h"
#include "host/nav/NavSystem.h"
#include "host/tween/Tween.h"

namespace mm {
namespace {

using S = E_NpcInShopBehaviourState;
constexpr float AgentAngularSpeed = 180.0f;
constexpr float AgentSpeed = 1.5f;
constexpr float AgentStoppingDistance = 0.3f;
constexpr float TurnShare = 0.1f;
// Pose relative to the right hand that the tweens in TakeRoutine bring the picked goods to.
const glm::vec3 InHandPosition{0.0f, 0.0f, 0.00055f};
const glm::vec3 InHandEuler{0.0f, 0.0f, 90.0f};

// Searches depth first and returns the first match. The root's own name is not tested.
Transform* FindDescendant(GameObject* root, std::string_view name) {
    for (int i = 0; i < root->childCount(); ++i) {
        GameObject* c = root->child(i);
        if (c->name() == name) return c->transform();
        if (Transform* t = FindDescendant(c, name)) return t;
    }
    return nullptr;
}

void PlayFx(const std::string& name) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayFXAudio(name);
}

}  // namespace

void Npc_InShop::Awake() {
    FindParts();
}

void Npc_InShop::FindParts() {
    // Only empty handles are filled, so GetGoodsByLoadData can call this again without relying on
    // Awake having run.
    if (!myBrain) myBrain.Reset(gameObject()->GetComponent<Npc_Behaviour>());
    if (!aniCtrl) aniCtrl.Reset(gameObject()->GetComponentInChildren<Animator>(true));
    if (!myHandL) myHandL.Reset(FindDescendant(gameObject(), "Hand.L"));
    if (!myHandR) myHandR.Reset(FindDescendant(gameObject(), "Hand.R"));
}

void Npc_InShop::NpcLog(const std::string& text) const {
    GameTool::Log("顾客" + gameObject()->name() + ">>>>>>>>>" + text);
}

std::vector<int> Npc_InShop::BasketIds() const {
    std::vector<int> ids;
    // One entry per piece, in basket order: two pieces of item 5 give 5 twice, and a restore then
    // builds two models.
    for (const NpcGoods& g : onBuyGoods)
        ids.push_back(g.id);
    return ids;
}

// --- carried models ---

GameObject* Npc_InShop::Basket() const {
    // The carried models are told apart only by their order under the left hand: the basket is
    // child 0 and the bag child 1, as CreateCarriedModels attaches them. Nothing else may be put
    // in front of them.
    Transform* hand = myHandL.Get();
    return hand && hand->gameObject()->childCount() > 0 ? hand->gameObject()->child(0) : nullptr;
}
GameObject* Npc_InShop::Bag() const {
    Transform* hand = myHandL.Get();
    return hand && hand->gameObject()->childCount() > 1 ? hand->gameObject()->child(1) : nullptr;
}
GameObject* Npc_InShop::BasketFilling() const {
    GameObject* basket = Basket();
    if (!basket || basket->childCount() == 0) return nullptr;
    GameObject* first = basket->child(0);
    return first->childCount() > 0 ? first->child(0) : nullptr;
}

bool Npc_InShop::CreateCarriedModels() {
    NpcShopFloor* floor = NpcShopFloor::Current();
    Transform* hand = myHandL.Get();
    // False is returned only when there is no shop to supply the models, which is the case worth
    // retrying. A missing hand counts as done.
    if (!hand) return true;
    // Existing children are taken to be the models, so a repeated call does not attach a second
    // set.
    if (hand->gameObject()->childCount() > 0) return true;
    if (!floor || !floor->ShopExists()) return false;
    for (GameObject* model : {floor->NewBasketModel(), floor->NewBagModel()}) {
        if (!model) continue;
        model->SetParent(hand->gameObject(), false);
        model->transform()->SetLocalPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        model->transform()->SetLocalScale(glm::vec3(1.0f));
        // Both start hidden: the basket appears in TakeRoutine, the bag in LeaveStep after a
        // purchase.
        model->SetActive(false);
    }
    if (GameObject* filling = BasketFilling()) filling->SetActive(false);
    return true;
}

void Npc_InShop::GetGoodsByLoadData(const NpcGoods& goods) {
    FindParts();
    // True only for the first restored piece. Later pieces find the basket already under the hand
    // and skip this.
    if (Transform* hand = myHandL.Get(); hand && hand->gameObject()->childCount() == 0) {
        CreateCarriedModels();
        if (GameObject* basket = Basket()) basket->SetActive(true);
        if (GameObject* filling = BasketFilling()) filling->SetActive(true);
    }
    if (GameObject* model = goods.model.Get()) {
        if (Transform* right = myHandR.Get()) {
            model->SetParent(right->gameObject(), false);
            model->transform()->SetLocalPositionAndRotation(glm::vec3(0.0f),
                                                            glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        model->SetActive(false);
    }
    // The piece counts as bought even if it has no model, because the checkout and the save record
    // work from this list.
    onBuyGoods.push_back(goods);
}

void Npc_InShop::PlayReciveAni(float _reactionType) {
    if (Animator* a = aniCtrl.Get()) {
        a->SetFloat("ReactionType", _reactionType);
        a->SetTrigger("CashCollect_Trigger");
    }
    // Zero plays the angry line and other values the approving one. Only male characters make a
    // sound here.
    if (myBrain && myBrain->Man())
        PlayFx(_reactionType != 0.0f ? std::string("肯定-") + "男" + "（结账时金额正确）"
                                     : std::string("生气-") + "男" + "（找零钱少了）");
}

// --- per frame ---

void Npc_InShop::Update() {
    NpcShopFloor* floor = NpcShopFloor::Current();
    if (!floor || !floor->ShopExists()) return;
    // Tested ahead of the switch, so a customer that gives up on an empty shop is handled as
    // leaving in this same frame.
    if (!floor->HasGoodsInShop() && NpcInShopRules::LeavesWhenShopEmpty(myState, static_cast<int>(onBuyGoods.size())))
        LeaveStep(false);
    switch (myState) {
        case S::准备入店: Enter(); break;
        case S::抉择选购商品: Choose(); break;
        // TakeRoutine changes myState before its first wait. Without that, the next frame would
        // start a second routine; CheckoutRoutine follows the same rule.
        case S::正在货架前: StartRoutine(TakeRoutine()); break;
        case S::正在取货:
        // Nothing to do per frame: TakeRoutine ends the first of these states and the WaitOver
        // timer the second.
        case S::游荡: break;
        case S::去排队:
        case S::排队闲聊: QueueStep(); break;
        case S::等待结算: StartRoutine(CheckoutRoutine()); break;
        case S::正在结算: TurnToCounter(); break;
        case S::离开店铺: Leaving(); break;
    }
}

void Npc_InShop::Enter() {
    if (!CreateCarriedModels()) {
        // Enter can run on several frames, and this flag keeps it to one pending retry.
        if (!modelsPending_) {
            modelsPending_ = true;
            Invoke("CreateCarriedModels", 0.5f, [this] {
                modelsPending_ = false;
                CreateCarriedModels();
            });
        }
    }
    // Set both before and after SetTargetMove. An existing agent gets the value before its new
    // destination, while a first walk has no agent yet: CheckOnSurface creates it with
    // AgentStoppingDistance, which the second call replaces.
    if (NavMeshAgent* agent = navCtrl.Get()) agent->SetStoppingDistance(DoorStoppingDistance);
    // False means the customer was taken out of the game, so the state must not move on.
    if (!SetTargetMove(NpcShopFloor::Current()->GetDoorPos())) return;
    if (NavMeshAgent* agent = navCtrl.Get()) agent->SetStoppingDistance(DoorStoppingDistance);
    PlayFx("顾客进店");
    myState = S::抉择选购商品;
}

void Npc_InShop::Choose() {
    if (isMoveing) return;
    NpcShopFloor* floor = NpcShopFloor::Current();
    if (NpcInShopRules::NeedsNewWantedCount(needBuyCount))
        needBuyCount = NpcInShopRules::DrawWantedCount(NpcManager::CounterLevel());
    const int basket = static_cast<int>(onBuyGoods.size());
    Handle<Component> shelf;
    // The floor is asked for a rack only if the customer wants more. Otherwise shelf stays empty
    // and the choice below is made without one.
    if (NpcInShopRules::WantsMore(basket, needBuyCount, retryCount)) shelf = floor->GetRandomRack();
    switch (NpcInShopRules::Choose(basket, needBuyCount, retryCount, static_cast<bool>(shelf))) {
        case NpcInShopRules::Choice::VisitRack:
            rl_TargetRack = shelf;
            if (NavMeshAgent* agent = navCtrl.Get()) agent->SetStoppingDistance(RackStoppingDistance);
            if (!SetTargetMove(floor->GetSetPos(shelf.Get()))) return;
            if (NavMeshAgent* agent = navCtrl.Get()) agent->SetStoppingDistance(RackStoppingDistance);
            NpcLog("打算去[" + floor->ShelfLogName(shelf.Get()) + "货架]拿取货物");
            myState = S::正在货架前;
            return;
        case NpcInShopRules::Choice::LeaveWithoutBag: LeaveStep(false); return;
        case NpcInShopRules::Choice::Queue:
            // Set before SaveData, because the record takes its state from this component.
            myState = S::去排队;
            if (Npc_Behaviour* brain = myBrain.Get()) brain->SaveData();
            return;
    }
}

Routine Npc_InShop::TakeRoutine() {
    myState = S::正在取货;
    if (GameObject* basket = Basket()) basket->SetActive(true);
    // The state changed as soon as the walk to the rack began, so the arrival still has to be
    // awaited.
    co_await WaitWhile{[this] { return isMoveing; }};
    NpcShopFloor* floor = NpcShopFloor::Current();
    std::vector<NpcGoods> taken;
    Component* shelf = rl_TargetRack.Get();
    // The rack is judged on arrival, not when it was chosen: during the walk it may have gone or
    // been emptied by someone else.
    if (floor && shelf && floor->HasCount(shelf) > 0 &&
        NpcInShopRules::VisitTakes(floor->FirstGoodsId(shelf), floor->HasCount(shelf), BasketIds()))
        taken = floor->TakeGoods(shelf, NpcInShopRules::DrawTakeCount(needBuyCount));
    rl_TargetRack.Reset();
    if (!taken.empty()) {
        for (const NpcGoods& g : taken)
            onBuyGoods.push_back(g);
        // Saved as soon as the goods are off the rack, ahead of the 2.6 seconds of waits below
        // (0.8 + 0.8 + 1.0), so that leaving the game midway does not lose them.
        if (Npc_Behaviour* brain = myBrain.Get()) brain->SaveData();
        if (Animator* a = aniCtrl.Get()) {
            a->SetFloat("PickType", 0.5f);
            a->SetTrigger("PickBlend_Trigger");
        }
        co_await WaitSeconds{0.8f};
        for (const NpcGoods& g : taken)
            if (GameObject* m = g.model.Get(); m && myHandR) {
                m->SetParent(myHandR->gameObject(), true);
                Tween::LocalMove(m->transform(), InHandPosition, 0.1f);
                Tween::LocalRotate(m->transform(), InHandEuler, 0.1f);
            }
        co_await WaitSeconds{0.8f};
        GameObject* basket = Basket();
        for (const NpcGoods& g : taken)
            if (GameObject* m = g.model.Get()) {
                m->SetActive(false);
                if (basket) {
                    m->SetParent(basket, false);
                    m->transform()->SetLocalPositionAndRotation(glm::vec3(0.0f),
                                                                glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                }
            }
        if (GameObject* filling = BasketFilling()) filling->SetActive(true);
        co_await WaitSeconds{1.0f};
    } else {
        // A visit that yields nothing counts as a failed try. Choose passes the count to the
        // rules, which weigh it when deciding whether to go on.
        ++retryCount;
        co_await WaitSeconds{0.3f};
    }
    // LeaveStep may have run during the waits. Overwriting its state would send a leaving customer
    // back to the racks.
    if (myState != S::离开店铺) myState = S::抉择选购商品;
}

void Npc_InShop::QueueStep() {
    if (isMoveing) return;
    NpcShopFloor* floor = NpcShopFloor::Current();
    if (queueIndex == -1 && floor->GetIndex(this) < 0) {
        // When the queue takes no more, the customer strolls nearby and WaitOver puts it back to
        // 去排队 after RetrySeconds for another try.
        if (!floor->AddToCashList(this)) {
            myState = S::游荡;
            Invoke("WaitOver", RetrySeconds, [this] { WaitOver(); });
            // The random point lies in a flat circle around the customer: its y becomes the world
            // z, and the height stays unchanged.
            const glm::vec2 d = Random::InsideUnitCircle() * WanderRadius;
            SetTargetMove(transform()->Position() + glm::vec3(d.x, 0.0f, d.y));
            return;
        }
    }
    const int i = floor->GetIndex(this);
    // The place changes when someone ahead leaves. Going from 2 to 1, the customer walks to
    // position 1, and only on a later frame, once it has arrived, does it get past this test.
    if (i != queueIndex) {
        queueIndex = i;
        if (NavMeshAgent* agent = navCtrl.Get()) agent->SetStoppingDistance(QueueStoppingDistance);
        if (SetTargetMove(floor->GetPaymentPosition(i)))
            if (NavMeshAgent* agent = navCtrl.Get()) agent->SetStoppingDistance(QueueStoppingDistance);
        return;
    }
    TurnToCounter();
    if (queueIndex == 0) {
        myState = S::等待结算;
        return;
    }
    Animator* a = aniCtrl.Get();
    // MainState stays at 3 after the chat ends, until the next walk resets it, so a customer chats
    // at most once per place in the queue.
    if (myState != S::排队闲聊 && a && a->GetInteger("MainState") != 3 && Random::Value() > NpcInShopRules::ChatChance) {
        a->SetInteger("MainState", 3);
        a->SetFloat("WaitingType", Random::Value());
        myState = S::排队闲聊;
        Invoke("WaitOver", RetrySeconds, [this] { WaitOver(); });
        if (!floor->PlayerAtRegister() && Random::Value() > 0.5f) {
            floor->PlayNpcAnnoyanceAudio();
            NpcLog("按了铃（播放催促音效");
        }
    }
}

void Npc_InShop::WaitOver() {
    // The timer may fire late: a customer that has moved on to the checkout or is leaving must
    // keep its state.
    if (myState == S::排队闲聊 || myState == S::游荡) myState = S::去排队;
}

void Npc_InShop::TurnToCounter() {
    // A disabled agent cannot steer against the rotation set below. SetTargetMove enables it again
    // for the next walk.
    if (NavMeshAgent* agent = navCtrl.Get()) agent->SetEnabled(false);
    NpcShopFloor* floor = NpcShopFloor::Current();
    if (!floor || queueIndex < 0) return;
    const glm::vec3 target = floor->GetPaymentRotation(queueIndex) * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 forward = transform()->Forward();
    // Each call covers a tenth of the difference, which gives a smooth turn over many frames. From
    // forward (1,0,0) to target (0,0,1) the first call gives (0.9,0,0.1), about 6 degrees.
    glm::vec3 f = forward + (target - forward) * TurnShare;
    f.y = 0.0f;
    // A flat vector of almost no length cannot be normalised, so the rotation is then left as it
    // is.
    if (glm::length(f) > 1e-4f) transform()->SetRotation(glm::quatLookAtLH(glm::normalize(f), glm::vec3(0, 1, 0)));
}

Routine Npc_InShop::CheckoutRoutine() {
    myState = S::正在结算;
    // While this is set, LeaveStep does not give up the queue place; the end of this routine does
    // it instead.
    beingServed_ = true;
    co_await WaitWhile{[this] { return isMoveing; }};
    NpcShopFloor* floor = NpcShopFloor::Current();
    for (std::size_t i = 0; i < onBuyGoods.size(); ++i) {
        // The floor is fetched again after each wait, since it may have gone meanwhile. The flag
        // marks the last piece: with 3 goods it is true for i = 2.
        if ((floor = NpcShopFloor::Current())) floor->AddProductsToArea(onBuyGoods[i], i + 1 == onBuyGoods.size());
        co_await WaitSeconds{LayGoodsInterval};
    }
    co_await WaitSeconds{0.3f};
    // The agent stops within its stopping distance, so the customer is moved onto the exact spot
    // here.
    if ((floor = NpcShopFloor::Current())) transform()->SetPosition(floor->GetPaymentPosition(queueIndex));
    co_await WaitSeconds{0.1f};
    auto progressAbove = [](int n) {
        NpcShopFloor* f = NpcShopFloor::Current();
        // Without a floor the answer is false, so the routine goes on waiting instead of skipping
        // a payment stage.
        return f && f->GetPaymentState() > n;
    };
    co_await WaitUntil{[&progressAbove] { return progressAbove(0); }};
    if (GameObject* basket = Basket()) basket->SetActive(false);
    if (Animator* a = aniCtrl.Get()) {
        a->SetTrigger("Pay_Trigger");
        a->SetInteger("MainState", 1);
    }
    co_await WaitUntil{[&progressAbove] { return progressAbove(1); }};
    if (Animator* a = aniCtrl.Get()) a->SetInteger("MainState", 0);
    co_await WaitSeconds{0.5f};
    co_await WaitUntil{[&progressAbove] { return progressAbove(2); }};
    co_await WaitUntil{[&progressAbove] { return progressAbove(3); }};
    DataManager::AddCustomersNum();
    co_await WaitSeconds{0.45f};
    // The customer walks off first and frees its place a second later, so the next one does not
    // move up into it at once.
    LeaveStep(true);
    co_await WaitSeconds{1.0f};
    if ((floor = NpcShopFloor::Current())) {
        // RemoveFromCashList is not told whom to remove, so it is called only while this customer
        // is at the front.
        if (floor->GetIndex(this) == 0) floor->RemoveFromCashList();
        floor->OnSettlementReset();
    }
    beingServed_ = false;
    queueIndex = -1;
}

void Npc_InShop::LeaveStep(bool bought) {
    // A customer on its way out must not be restored as a queueing one, so its record goes first.
    if (Npc_Behaviour* brain = myBrain.Get()) brain->DeleteSaveData();
    if (GameObject* basket = Basket()) basket->SetActive(false);
    if (GameObject* bag = Bag()) bag->SetActive(bought);
    if (Animator* a = aniCtrl.Get()) a->SetFloat("WalkType", 1.0f);
    myState = S::离开店铺;
    if (NpcShopFloor* floor = NpcShopFloor::Current()) SetTargetMove(floor->GetDoorPos());
    // The in-shop count is given back once per visit. ReleaseShopPlaces tests the same flag, so a
    // later destruction does not count the customer twice.
    if (!released_) {
        released_ = true;
        if (NpcManager* manager = NpcManager::Instance()) manager->ReleaseInShopNpc();
    }
    // A customer that leaves before its own checkout gives its queue place up.
    if (!beingServed_)
        if (NpcShopFloor* floor = NpcShopFloor::Current(); floor && floor->GetIndex(this) >= 0) floor->LeaveCashList(this);
    NpcLog("开始离开");
}

void Npc_InShop::Leaving() {
    if (isMoveing) return;
    if (NavMeshAgent* agent = navCtrl.Get()) GameObject::Destroy(agent);
    navCtrl.Reset();
    // This also switches the component off through SwichBehaviour, after the agent used for the
    // shop is gone.
    if (Npc_Behaviour* brain = myBrain.Get()) brain->GoBackMyHome();
}

// --- movement ---

bool Npc_InShop::CheckOnSurface() {
    NavMeshAgent* agent = navCtrl.Get();
    // The agent is created on the first walk, and again if its handle has become empty.
    if (!agent) {
        agent = gameObject()->AddComponent<NavMeshAgent>();
        agent->SetAngularSpeed(AgentAngularSpeed);
        agent->SetSpeed(AgentSpeed);
        agent->SetStoppingDistance(AgentStoppingDistance);
        agent->SetObstacleAvoidance(false);
        navCtrl.Reset(agent);
    }
    NavMeshHit hit;
    return NavSystem::Get().SamplePosition(transform()->Position(), SurfaceCheckDistance, &hit);
}

bool Npc_InShop::SetTargetMove(const glm::vec3& pos) {
    // On false the customer has already been removed, so callers must not carry on with their
    // step.
    if (!CheckOnSurface()) {
        RemoveFromGame();
        return false;
    }
    NavMeshAgent* agent = navCtrl.Get();
    // TurnToCounter may have switched the agent off, and it has to be on before it gets a
    // destination.
    agent->SetEnabled(true);
    t_Target.Reset();
    v_TargetPos = pos;
    agent->SetDestination(pos);
    StartRoutine(ArriveRoutine());
    return true;
}

Routine Npc_InShop::ArriveRoutine() {
    isMoveing = true;
    if (Animator* a = aniCtrl.Get()) a->SetInteger("MainState", 1);
    auto arrived = [this] {
        NavMeshAgent* agent = navCtrl.Get();
        // A missing or disabled agent counts as arrived, or isMoveing would stay true and block
        // the steps that wait for it. While a path is pending, the remaining distance says nothing
        // yet.
        return !agent || !agent->enabled() ||
               (!agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance());
    };
    co_await WaitUntil{arrived};
    co_await WaitSeconds{0.1f};
    if (Animator* a = aniCtrl.Get()) a->SetInteger("MainState", 0);
    isMoveing = false;
}

// --- removal ---

void Npc_InShop::ReleaseShopPlaces() {
    if (!released_) {
        released_ = true;
        if (NpcManager* manager = NpcManager::Instance()) manager->ReleaseInShopNpc();
    }
    NpcShopFloor* floor = NpcShopFloor::Current();
    if (!floor) return;
    // Read before LeaveCashList, because afterwards it can no longer be told whether this customer
    // stood at the counter.
    const int index = floor->GetIndex(this);
    if (index >= 0) floor->LeaveCashList(this);
    // The customer at the counter takes its checkout's progress with it.
    if (index == 0 || beingServed_) floor->OnSettlementReset();
    beingServed_ = false;
    queueIndex = -1;
}

void Npc_InShop::RemoveFromGame() {
    NpcLog("不在可行走区域内，移除");
    // Deleted here because this customer is gone for good. OnDestroy leaves the record alone.
    if (Npc_Behaviour* brain = myBrain.Get()) brain->DeleteSaveData();
    ReleaseShopPlaces();
    GameObject::Destroy(gameObject());
}

void Npc_InShop::OnDestroy() {
    // Covers destruction from elsewhere, such as PrepareForReuse or a refused record. After
    // RemoveFromGame it runs a second time, and released_ keeps the count right.
    ReleaseShopPlaces();
}

}  // namespace mm
