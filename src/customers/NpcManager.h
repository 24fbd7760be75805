#pragma once
// The street and its people: the line map (the manager object's children are the lines "Line00"...,
// their children the waypoints in order), the passers-by created at start, the customer spawner while the
// shop is open, the count of customers inside the shop, the saved customers ("IN_SHOP_NPC_DATA" and one
// record per customer) and the cashier worker's upkeep. One per scene, reachable as Instance().

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "host/Component.h"
#include "host/Object.h"
#include "host/Routine.h"

namespace mm {

class GameObject;
class Npc_Behaviour;
class Npc_Woker;
class PrefabAsset;

class NpcManager final : public Component {
public:
    // --- status texts of the spawner ---
    static constexpr const char* StateTooMany =
        "已停止生成，原因：商店内人数过多，升级许可证或等待顾客完成结算离开";
    static constexpr const char* StateNoGoods = "已停止生成，原因：商店没货了";
    static constexpr const char* StateClosed = "已停止生成，原因：商店已经关门了";
    static constexpr const char* StateCreated = "已经生成NPC，目前顾客NPC总数：{0}";
    static constexpr const char* WorkerKey = "WOKER_CASHIER";
    static constexpr const char* CustomerIdPrefix = "Customer-";
    static constexpr const char* WokerIdPrefix = "Woker-";
    static constexpr const char* WokerObjectName = "Woker";
    static constexpr const char* HomeLine = "Line00";
    static constexpr int CustomersPerCounterLevel = 3;
    static constexpr int RestoreAboveCounterLevel = 4;

    // What the spawner needs to know of the shop, set by the shop floor once it exists.
    struct ShopQueries {
        std::function<bool()> shopExists;
        std::function<bool()> isOpen;
        // Goods on the racks.
        std::function<int()> goodsCount;
        // Loads a product model of an item id for a restored customer's basket (nullptr when unknown).
        std::function<GameObject*(int itemId)> productModel;
    };
    static inline ShopQueries shop;
    // The cashier worker, set by the worker's feature: creates an idle worker (random sex, no appearance, no
    // hire time) when none is present and the service is unlocked; restores one from its saved record.
    static inline std::function<void()> createIdleWorker;
    static inline std::function<bool(int sex, const std::string& dressedID, int remaining)> restoreWorker;
    // Gives a character taken back from the pool what a newly built one draws at random besides its dress
    // (set by the characters' builder; nothing when unset).
    static inline std::function<void(GameObject* character)> renewCharacter;

    static NpcManager* Instance();

    // --- scene content ---
    std::vector<glm::vec3> CustomerSpawnPoint;
    glm::vec3 WokerSpawnPoint{0.0f};
    glm::quat WokerSpawnRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Where a restored customer is placed: a point of the shop's walkable floor.
    glm::vec3 restorePosition{0.0f};
    std::shared_ptr<PrefabAsset> walkMan;
    std::shared_ptr<PrefabAsset> walkWoMan;
    int maxCount = 12;

    // --- state ---
    std::string s_hasSaveData;
    std::map<std::string, std::vector<glm::vec3>> lineDic;
    // Recent line starts, oldest first (a queue of a few: kept in a vector, which keeps its room, where a
    // deque would take and free a block every few walks).
    std::vector<std::string> lastUsePoint;
    std::string CustomerSpawnState;
    bool canHireCashier = false;

    int InShopNpcCount() const { return inShopNpcCount; }
    // A customer no longer counts as in the shop: lowers the count by one when above 0.
    void ReleaseInShopNpc();
    int WokerCount() const { return wokerCount; }
    void SetWokerCount(int count) { wokerCount = count; }
    void OnRemoveWoker();
    // The cashier worker at the worker spawn point: npcType 1 male, 0 female, -1 random; an appearance
    // "s,h,b" and a time above 0 restore a hired one (an appearance the character does not have refuses
    // the saved record: logged and deleted, the worker stays idle). The worker, or nullptr when no
    // character could be made.
    Npc_Woker* CreateWokerNpc(int npcType, const std::string& dressedID, int hasTime);

    // --- lines ---
    // Moves the cursor "line,index,step" on: true when the line is finished, otherwise the waypoint in
    // targetPos.
    bool NextPos(std::string& _lineMapString, glm::vec3& targetPos) const;
    // A line id drawn uniformly ("" without lines).
    std::string GetRandomKey() const;
    // The end-of-line routine of a walker whose cursor is mapId.
    void SomeoneNeedNewStart(Npc_Behaviour* npcBrain, const std::string& mapId);

    // --- characters ---
    // A street character from a template, walking a random line (from its middle when needCloseShop): one
    // switched off in the pool when there is one of that template, otherwise a new one.
    GameObject* CreateAWalkMan(const std::shared_ptr<PrefabAsset>& baby, bool needCloseShop);
    // Takes a character whose walk home has ended off the street: switched off and kept for the next one
    // the street needs. False when it cannot be kept (a former worker, a full pool); it is destroyed then.
    bool Retire(Npc_Behaviour* brain);
    // Characters switched off and waiting to be used again.
    int PooledCount() const { return static_cast<int>(pool_.size()); }
    static constexpr std::size_t MaxPooled = 16;
    // A customer: npcType 1 male, 0 female, -1 random; a saved id restores that customer.
    Npc_Behaviour* CreateInShopNpc(int npcType, const std::string& thisNpcID);
    // "Customer-" + Unix seconds, with "-2", "-3"... when a customer of this run or a saved one has it.
    std::string NewCustomerID();

    // --- saved customers ---
    void SaveInshopNpcDataIndex(const std::string& npcID, int sex);
    void DeleteOneSaveData(const std::string& npcID);
    // Creates the saved customers (at most counter level + 4) and the worker.
    void RestoreSavedCustomers();

    // --- spawner ---
    // One pass of the spawner (status, maybe a customer, the worker's upkeep).
    void SpawnerPass();
    // The counter-licence level; the free first counter licence counts as owned before it is recorded.
    static int CounterLevel();
    bool spawnerStarted() const { return spawnerStarted_; }

    // --- lifecycle ---
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void BuildLineMap();
    static Routine PassersBy(Handle<NpcManager> self);
    static Routine Spawner(Handle<NpcManager> self);
    static Routine NewStart(Handle<NpcManager> self, Handle<Npc_Behaviour> brain, std::string finished);

    int inShopNpcCount = 0;
    int wokerCount = 0;
    bool duplicate_ = false;
    bool firstEnable_ = true;
    bool spawnerStarted_ = false;
    std::set<std::string> issuedIds_;
    struct Pooled {
        Handle<GameObject> character;
        const PrefabAsset* baby = nullptr;
        long retiredFrame = 0;
    };
    // Taken back the frame after it was retired at the earliest: what was destroyed with it is gone then.
    GameObject* TakeFromPool(const PrefabAsset* baby);
    std::vector<Pooled> pool_;
    static inline Handle<NpcManager> instance_;
};

}  // namespace mm
