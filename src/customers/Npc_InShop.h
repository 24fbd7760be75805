#pragma once
// A customer inside the shop, from its spawn point to the door again: a per-frame state machine over
// E_NpcInShopBehaviourState with routines for taking goods and for the checkout. It walks on the shop's
// walkable surface with a navigation agent, visits shelves drawn at random, takes goods into its basket at
// the price of the moment, joins the four-place checkout queue, lays its goods on the counter one by one,
// pays and leaves with its bag, handing the character back to the street walker.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "customers/E_NpcInShopBehaviourState.h"
#include "customers/NpcShopFloor.h"
#include "host/Component.h"
#include "host/Object.h"
#include "host/Routine.h"

namespace mm {

class Animator;
class NavMeshAgent;
class Npc_Behaviour;
class Transform;

class Npc_InShop final : public Component {
public:
    static constexpr float DoorStoppingDistance = 5.0f;
    static constexpr float RackStoppingDistance = 0.5f;
    static constexpr float QueueStoppingDistance = 0.15f;
    static constexpr float WanderRadius = 3.0f;
    static constexpr float RetrySeconds = 5.0f;
    static constexpr float LayGoodsInterval = 0.1f;
    static constexpr float SurfaceCheckDistance = 1.0f;

    // --- state ---
    E_NpcInShopBehaviourState State() const { return myState; }
    void SetState(E_NpcInShopBehaviourState state) { myState = state; }

    E_NpcInShopBehaviourState myState = E_NpcInShopBehaviourState::准备入店;
    bool isMoveing = false;
    int queueIndex = -1;
    int needBuyCount = -1;
    int retryCount = 0;
    Handle<Npc_Behaviour> myBrain;
    Handle<NavMeshAgent> navCtrl;
    Handle<Animator> aniCtrl;
    Handle<Transform> myHandL;
    Handle<Transform> myHandR;
    Handle<Transform> t_Target;
    glm::vec3 v_TargetPos{0.0f};
    Handle<Component> rl_TargetRack;
    std::vector<NpcGoods> onBuyGoods;

    // --- operations ---
    // Starts a walk to pos. A customer that does not stand on the walkable surface is removed from the game
    // (false).
    bool SetTargetMove(const glm::vec3& pos);
    // A restored customer's product: attached to the right hand, hidden, added to the basket.
    void GetGoodsByLoadData(const NpcGoods& goods);
    void PlayReciveAni(float _reactionType);
    // The item ids in the basket, in order.
    std::vector<int> BasketIds() const;
    // Removes the customer from the game at once (off the walkable surface): it leaves the queue, gives up
    // its count and its save record.
    void RemoveFromGame();
    // Whether the customer still counts in the shop's in-shop count.
    bool countsInShop() const { return !released_; }

    // --- lifecycle ---
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FindParts();
    bool CreateCarriedModels();
    GameObject* Basket() const;
    GameObject* Bag() const;
    GameObject* BasketFilling() const;
    void Enter();
    void Choose();
    void QueueStep();
    void WaitOver();
    void TurnToCounter();
    void LeaveStep(bool bought);
    void Leaving();
    // Gives up the in-shop count and the queue place; resets the checkout when it was being served.
    void ReleaseShopPlaces();
    bool CheckOnSurface();
    void NpcLog(const std::string& text) const;
    Routine TakeRoutine();
    Routine CheckoutRoutine();
    Routine ArriveRoutine();

    bool released_ = false;
    bool beingServed_ = false;
    bool modelsPending_ = false;
};

}  // namespace mm
