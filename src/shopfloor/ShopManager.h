#pragma once
// The shop itself: the door state, the partition walls the space licence takes away, the queue of four places
// at the counter, the progress of the payment being taken, the baskets and bags customers carry, and every
// box lying in the shop. It builds boxes (from the saved list at start and from delivered orders) and keeps
// the saved box list ("CaseData_" + index, kept by DataManager) in step with caseList: index i of caseList is
// saved box i.
//
// The saved list is never left short while boxes are still being rebuilt: the records read at start stay
// saved (behind the boxes already built) until their box exists, so a restart at any moment brings every box
// back. Saved "boxType" codes (1 crate, 2 carton) decide the box a record is rebuilt as; a record without a
// valid code is rebuilt by its goods' type (fruit and vegetables in a crate, anything else in a carton).

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "data/CaseData.h"
#include "data/E_GoodsType.h"
#include "host/Component.h"
#include "host/Object.h"
#include "host/Routine.h"
#include "shopfloor/E_BoxType.h"
#include "shopfloor/StorageType.h"

namespace mm {

class MyBox;
class PrefabAsset;

class ShopManager final : public Component {
public:
    // --- constants ---
    static constexpr const char* SAVE_STATE_DATA_KEY_NAME = "SHOP_OPEN_DOOR_STATE";
    static constexpr int QueuePlaces = 4;
    static constexpr float WallSpacing = -1.7f;
    static constexpr const char* SpaceLicenceType = "space";
    static constexpr const char* NoSetAreaLayerName = "NoSetArea";
    // Where a new box appears, under the shop object.
    static constexpr glm::vec3 BoxSpawnLocalPosition{10.0f, 4.0f, -10.0f};
    static constexpr float SavedBoxInterval = 0.3f;
    static constexpr float DeliveredBoxDelay = 0.3f;
    static constexpr float BoxSettleSeconds = 0.1f;
    static constexpr const char* GoodsNamePrefix = "商品";

    // --- the payment progress (currentPaymentState) ---
    static constexpr int PaymentReset = 0;
    static constexpr int PaymentSubmitGoods = 1;
    static constexpr int PaymentTakeMoney = 2;
    static constexpr int PaymentSettlementStart = 3;
    static constexpr int PaymentSettlementOver = 4;

    // --- fields (editor-set ones first) ---
    bool firstTimeDoThis = false;
    // Shows the open/closed sign in a state (the sign's side of SetActive); may be empty.
    std::function<void(bool)> activeMark;
    Handle<Transform> doorTransform;
    std::shared_ptr<PrefabAsset> basketPrefab;
    std::shared_ptr<PrefabAsset> bagPrefab;
    Handle<GameObject> wallPrefab;
    Handle<GameObject> cashParent;
    std::vector<Handle<Transform>> paymentList;
    // Customers (their Npc_InShop components), front first.
    std::vector<Handle<Component>> usedPaymentList;
    std::vector<Handle<GameObject>> caseList;
    std::vector<Handle<GameObject>> walls;
    // Walls the scene's building already has standing (index m, 0 unused): the shop takes wall m from here
    // instead of making a copy, so no wall stands twice.
    std::vector<Handle<GameObject>> standingWalls;
    bool isInit = false;
    bool isOpen = false;
    int wallCount = 10;
    int currentPaymentState = PaymentReset;

    // Hands the counter table to the checkout when the shop starts (found among the shop's descendants).
    static inline std::function<void(ShopManager*)> onShopStarted;

    static ShopManager* Instance() { return instance_.Get(); }

    // --- set-up ---
    void Init();
    void SetActive(bool open);

    // --- boxes ---
    // A full box of item id, as delivered: its record is saved at once (pending) and the box is built
    // DeliveredBoxDelay later.
    void BoxGenerateByID(int caseID);
    void UpdateBoxData(MyBox* box);
    void DeleteCaseData(GameObject* box);
    void SaveCaseDataList();
    // Saved records still waiting for their box to be built.
    int PendingSavedBoxes() const { return static_cast<int>(pendingRecords_.size()); }
    // The record a box would be saved as now.
    static CaseData RecordOf(const MyBox* box);

    // --- the queue ---
    bool AddToCashList(Component* npc);
    int GetIndex(const Component* npc) const;
    glm::vec3 GetPaymentPosition(int index) const;
    glm::vec3 GetPaymentRotation(int index) const;
    // True when the queue has a free place.
    bool IsPaymentListEmpty() const;
    void RemoveFromCashList();

    // --- payment progress ---
    int GetPaymentState() const { return currentPaymentState; }
    void OnSettlementReset();
    void OnSubmitGoods();
    void OnTakeMoney();
    void OnSettlementStart(int paymentType);
    void OnSettlementOver();

    // --- other ---
    static StorageType GetStorageType(E_GoodsType type) { return GoodsStorageType(type); }
    glm::vec3 GetDoorPos() const;
    GameObject* GetBasketPrefab() const;
    GameObject* GetBagPrefab() const;
    void OnShopSpaceLevelUp(int level, std::string type);

    // --- lifecycle ---
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct PendingRecord {
        int serial;
        CaseData data;
    };

    void InitWalls();
    void ShowWalls(int level);
    void BoxGenerate(const std::vector<CaseData>& saved);
    Routine CreateBox(std::string path, E_BoxType boxType, int count, int id, float delay, int pendingSerial);
    void OnSwitchActive(bool open);
    void OnOneDayStartGone(int state);
    static E_BoxType BoxTypeForGoods(std::string_view goodsTypeName);

    std::vector<PendingRecord> pendingRecords_;
    int nextPendingSerial_ = 0;
    static inline Handle<ShopManager> instance_;
};

}  // namespace mm
