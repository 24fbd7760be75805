#pragma once
// The checkout counter as an item (kind 收银台): handling it flies the player's view to the register's view
// point and puts the player into 收银. Customers lay their goods in its counter area, where an arranger
// gives each product a slot; scanned goods fly to the register and are gone. It shows the model of the
// current counter level (the children of "桌模型") and carries the register and terminal screens to that
// model's screen points.
//
// Object layout (built in the content layer): "桌模型" with one model per counter level, each holding the
// points "电脑屏幕点" and "Pos机屏幕点"; the view point "TableCamera"; the counter area "ProductParent"; the
// world screens "收银机屏幕" and "Pos机屏幕".

#include <deque>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "customers/E_PaymentType.h"
#include "host/Object.h"
#include "host/Routine.h"
#include "shopfloor/BaseItem.h"

namespace mm {

class CashTableScreenUI;
class ObjectAligner;
class ProductItem;

class MoneyTable final : public BaseItem {
public:
    // --- layout names ---
    static constexpr const char* TableModelsName = "桌模型";
    static constexpr const char* ComputerScreenPointName = "电脑屏幕点";
    static constexpr const char* PosScreenPointName = "Pos机屏幕点";
    static constexpr const char* TableCameraName = "TableCamera";
    static constexpr const char* ProductParentName = "ProductParent";
    // Where the change the player places is stacked (the shop's money holder when it has none).
    static constexpr const char* CashParentName = "CashParent";
    static constexpr const char* NameKey = "item.moneytable";
    static constexpr const char* LicenceType = "moneytable";

    // --- rules ---
    static constexpr const char* AnnoyanceClip = "顾客催促结账（顾客等待结账，同时收银处没有服务员或玩家）";
    static constexpr float AnnoyanceMinDistance = 3.0f;
    static constexpr float AnnoyanceMaxDistance = 100.0f;
    static constexpr const char* WorkerAtCounterTip = "tips.员工在收银台";
    static constexpr const char* CannotInteractTip = "tips.现在不可交互";
    // The tutorial step from which the counter may be used (收银台).
    static constexpr int TutorialCounterStep = 10;
    static constexpr float ViewMoveSeconds = 1.2f;
    // The arranger of the counter area: spacing, rows per layer, goods per row (-1: by width).
    static constexpr glm::vec3 AlignSpacing{0.05f, 0.0f, 0.05f};
    static constexpr int AlignLayerRows = 5;
    static constexpr int AlignRowCount = -1;
    static constexpr float LayMoveSeconds = 0.5f;
    static constexpr float LayLiftHeight = 0.35f;
    static constexpr float LayLiftSeconds = 0.25f;
    // Scanned goods and money fly to (from) this far below the view point.
    static constexpr float BelowViewPoint = 0.5f;
    static constexpr float ScannedFlySeconds = 0.5f;
    static constexpr float AutoScanSeconds = 0.5f;

    // --- fields ---
    Handle<Transform> obj_TableCamera;
    Handle<CashTableScreenUI> screenUI;
    Handle<GameObject> productParent;
    Handle<ObjectAligner> sortItemManager;
    std::deque<Handle<ProductItem>> onTableProducts;
    std::vector<Handle<GameObject>> allTables;
    float receivedCash = 0.0f;

    // --- accessors ---
    Transform* LookTransform() const { return obj_TableCamera.Get(); }
    GameObject* ProductParent() const { return productParent.Get(); }
    CashTableScreenUI* ScreenUI() const { return screenUI.Get(); }
    bool HasProductOnTable() const { return hasCount > 0; }
    // The model index shown for a counter level: max(0, min(level - 1, models - 1)).
    static int ModelIndexForLevel(int level, int modelCount);
    int ShownModelIndex() const { return shownModel_; }

    // --- the goods ---
    // Parents the product to the counter area and glides it into its slot.
    void AddProduct(ProductItem* product);
    // A scanned product leaves the counter; with the counter empty the payment is taken.
    void DelProduct(ProductItem* product);
    // Removes goods a customer who left without paying had laid down; the counter starts empty.
    void ClearLeftovers();
    // Whether the product lies in the counter area now.
    bool IsOnTable(const ProductItem* product) const;
    // The automatic scan: every product on the counter, one each 0.5 s.
    Routine AutoDiDiProducts();

    // --- the screens ---
    // Takes the customer's cash for the running settlement.
    void SetReceived();
    // Shows a page of the register screen with its text.
    void SetDisplay(E_PaymentType type, const std::string& text);

    // --- the counter level ---
    void ShowTableForLevel(int level);

    // --- BaseItem ---
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnHandleByPlayer(PBehaviour* player) override;
    void EyelineColliderInit(bool isTrigger) override;

private:
    void OnUpgradeLicence(int level, std::string type);
    ObjectAligner* Aligner();

    int shownModel_ = -1;
    bool firstEnable_ = true;
};

}  // namespace mm
