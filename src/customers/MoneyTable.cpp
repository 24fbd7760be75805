/*
 * Runs the checkout counter: it lays goods into slots, sends scanned goods away, shows the model
 * for the counter level and drives the screens. Products become children of the counter area, and
 * a separate count follows them; laying raises it, removal lowers it, and when it reaches zero the
 * settlement manager is told that the counter is empty. The automatic scan hands products to the
 * settlement manager one at a time. Setup finds the layout objects by name first, because the
 * level display needs both the models and the screens.
 */
#include "customers/MoneyTable.h"

#include <algorithm>

#include "customers/CashTableScreenUI.h"
#include "customers/SettlementManager.h"
#include "data/UnlockData.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/LocalizationManager.h"
#include "framework/UIManager.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/tween/Tween.h"
#include "shopfloor/ObjectAligner.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/ProductItem.h"
#include "shopfloor/TutorialLink.h"

namespace mm {

// --- creation ---

void MoneyTable::Awake() {
    myType = E_ItemType::收银台;
    SetLocalizedName(ItemNameTable, NameKey);
    GameObject* root = gameObject();
    if (Transform* view = GameTool::FindTheChild(root, TableCameraName)) obj_TableCamera.Reset(view);
    if (Transform* area = GameTool::FindTheChild(root, ProductParentName))
        productParent.Reset(area->gameObject());
    screenUI.Reset(root->GetOrAddComponent<CashTableScreenUI>());
    BaseItem::Awake();
    AudioInit(AnnoyanceClip, AnnoyanceMinDistance, AnnoyanceMaxDistance);

    allTables.clear();
    if (Transform* models = GameTool::FindTheChild(root, TableModelsName)) {
        GameObject* holder = models->gameObject();
        for (int i = 0; i < holder->childCount(); ++i) {
            GameObject* model = holder->child(i);
            // All models start hidden; the level display below then turns on a single one. It must
            // run after this list and the screens are set up, since it returns early without them.
            model->SetActive(false);
            allTables.emplace_back(model);
        }
    }
    EventDispatcher::AddListener(E_MessageType::OnUpgradeLicence, this, &MoneyTable::OnUpgradeLicence);
    ShowTableForLevel(UnlockData::LevelOnThisTime(LicenceType));
}

void MoneyTable::OnEnable() {
    BaseItem::OnEnable();
    // The setup below happens on the first enable alone. Enabling the counter again must not blank
    // a screen or recount goods in the middle of a settlement.
    if (!firstEnable_) return;
    firstEnable_ = false;
    if (GameObject* area = productParent.Get()) hasCount = area->childCount();
    if (CashTableScreenUI* screens = screenUI.Get()) {
        screens->SetScreenMode(E_PaymentType::None);
        screens->SetNormalScreen("");
    }
}

void MoneyTable::OnDestroy() {
    // Undoes the registration made in Awake, so the dispatcher does not keep calling a destroyed
    // counter.
    EventDispatcher::RemoveListener(E_MessageType::OnUpgradeLicence, this, &MoneyTable::OnUpgradeLicence);
    BaseItem::OnDestroy();
}

void MoneyTable::EyelineColliderInit(bool /*isTrigger*/) {
    // The counter's own solid collider is what the gaze finds.
}

// --- the counter level ---

int MoneyTable::ModelIndexForLevel(int level, int modelCount) {
    // Levels start at 1 and models at 0. With 3 models, level 0 gives 0, level 2 gives 1 and level
    // 5 gives 2. With no models it still gives 0, so the caller has to rule out an empty list
    // before indexing.
    return std::max(0, std::min(level - 1, modelCount - 1));
}

void MoneyTable::ShowTableForLevel(int level) {
    if (allTables.empty()) return;
    const int index = ModelIndexForLevel(level, static_cast<int>(allTables.size()));
    for (std::size_t i = 0; i < allTables.size(); ++i)
        if (GameObject* model = allTables[i].Get()) model->SetActive(static_cast<int>(i) == index);
    shownModel_ = index;
    GameObject* model = allTables[static_cast<std::size_t>(index)].Get();
    CashTableScreenUI* screens = screenUI.Get();
    if (!model || !screens) return;
    // Each model has its own screen points, so the shared screens must be moved whenever the shown
    // model changes.
    screens->SetNewScreenPos(GameTool::FindTheChild(model, ComputerScreenPointName),
                             GameTool::FindTheChild(model, PosScreenPointName));
}

void MoneyTable::OnUpgradeLicence(int level, std::string type) {
    // The event reports upgrades of every licence type; the others do not concern the counter.
    if (type == LicenceType) ShowTableForLevel(level);
}

// --- using the counter ---

void MoneyTable::OnHandleByPlayer(PBehaviour* player) {
    SettlementManager* checkout = SettlementManager::Instance();
    // A worker at the counter and an early tutorial step both refuse the player before anything
    // has changed, so a refusal leaves no half-entered state.
    if (checkout && checkout->hasWoker) {
        EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(WorkerAtCounterTip));
        return;
    }
    if (TutorialLink::Running() && TutorialLink::Step() < TutorialCounterStep) {
        EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(CannotInteractTip));
        return;
    }
    // The settlement manager learns which counter is in use before the view moves; the counter
    // panel opens only when that move ends.
    if (checkout) checkout->SetCashTable(this);
    if (player) {
        player->EnterMakeMoneyState();
        player->MoveMyEyes(obj_TableCamera.Get(), ViewMoveSeconds, Ease::InQuart, [] {
            if (UIManager* screens = UIManager::Instance()) screens->ShowUI(E_UiId::Counter);
        });
    }
    BaseItem::OnHandleByPlayer(player);
}

// --- the goods ---

ObjectAligner* MoneyTable::Aligner() {
    // The arranger is fetched on first use and then kept. Without a counter area this stays null,
    // and callers check for that.
    if (!sortItemManager) {
        if (GameObject* area = productParent.Get())
            sortItemManager.Reset(area->GetOrAddComponent<ObjectAligner>());
    }
    return sortItemManager.Get();
}

bool MoneyTable::IsOnTable(const ProductItem* product) const {
    const GameObject* area = productParent.Get();
    return product && area && product->gameObject()->parent() == area;
}

void MoneyTable::AddProduct(ProductItem* product) {
    ObjectAligner* aligner = Aligner();
    GameObject* area = productParent.Get();
    if (!product || !aligner || !area) return;
    GameObject* goods = product->gameObject();
    Transform* t = goods->transform();
    // The slot is in the area's local space and the tweens below move local coordinates, so the
    // product has to be a child of the area first.
    t->SetParent(area->transform(), true);
    // The arranger is set up from the first product of a batch, or whenever it has not been set up
    // yet. Later products of the batch reuse that grid.
    if (hasCount <= 0 || !aligner->HasInit())
        aligner->Initialize(goods, AlignSpacing, AlignLayerRows, AlignRowCount);
    glm::vec3 slot{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    if (aligner->TryGetAlignerPosAndRotation(goods, slot, rotation)) {
        // Stops earlier movement of this product, which would otherwise compete with the glide for
        // its position.
        Tween::Kill(goods);
        Tween::LocalMoveX(t, slot.x, LayMoveSeconds).SetEase(Ease::InOutSine).SetTarget(goods);
        Tween::LocalMoveZ(t, slot.z, LayMoveSeconds).SetEase(Ease::InOutSine).SetTarget(goods);
        const Handle<Transform> handle(t);
        const float lowY = slot.y;
        // The height is animated apart from x and z to make an arc: 0.25 s up by 0.35 and 0.25 s
        // down, which together match the 0.5 s sideways glide.
        Tween::LocalMoveY(t, slot.y + LayLiftHeight, LayLiftSeconds)
            .SetEase(Ease::Linear)
            .SetTarget(goods)
            .OnComplete([handle, lowY] {
                // The product may be destroyed while it rises, so the second half goes through a
                // handle and not the raw pointer.
                if (Transform* tt = handle.Get())
                    Tween::LocalMoveY(tt, lowY, LayLiftSeconds)
                        .SetEase(Ease::Linear)
                        .SetTarget(tt->gameObject());
            });
        Tween::LocalRotateQuaternion(t, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), LayMoveSeconds)
            .SetEase(Ease::InOutSine)
            .SetTarget(goods);
    }
    // Counted even when the arranger had no slot, because the product is already in the area and
    // its removal will subtract one.
    ++hasCount;
}

void MoneyTable::DelProduct(ProductItem* product) {
    // Null, or a product no longer in the area, skips the removal but still reaches the empty
    // check below. The automatic scan passes null for just that purpose.
    if (product && IsOnTable(product)) {
        GameObject* goods = product->gameObject();
        if (ObjectAligner* aligner = Aligner()) aligner->RemoveItem(goods);
        // Leaving the area at once makes IsOnTable false, so a second call for the same product
        // during its flight cannot lower the count twice.
        goods->transform()->SetParent(nullptr, true);
        // Ends a laying glide still in progress before the flight to the register starts.
        Tween::Kill(goods);
        const Transform* view = obj_TableCamera.Get();
        const glm::vec3 to =
            (view ? view->Position() : transform()->Position()) - glm::vec3(0.0f, BelowViewPoint, 0.0f);
        const Handle<GameObject> handle(goods);
        Tween::Move(goods->transform(), to, ScannedFlySeconds).SetTarget(goods).OnComplete([handle] {
            if (GameObject* g = handle.Get()) GameObject::Destroy(g);
        });
        --hasCount;
    }
    if (hasCount > 0) return;
    if (SettlementManager* checkout = SettlementManager::Instance()) checkout->OnCounterEmptied();
}

void MoneyTable::ClearLeftovers() {
    GameObject* area = productParent.Get();
    if (!area) return;
    // Goes backwards so that a child leaving the list does not shift the ones still to be visited.
    for (int i = area->childCount() - 1; i >= 0; --i) {
        GameObject* goods = area->child(i);
        if (ObjectAligner* aligner = Aligner()) aligner->RemoveItem(goods);
        Tween::Kill(goods);
        GameObject::Destroy(goods);
    }
    hasCount = 0;
}

// Works in rounds: collect what can be scanned now, scan it with a pause after each product, then
// look again for goods laid meanwhile. It ends once nothing can be scanned and either all goods
// are laid, no customer is being served, or the settlement manager is gone.
Routine MoneyTable::AutoDiDiProducts() {
    if (!HasProductOnTable()) {
        DelProduct(nullptr);
        co_return;
    }
    for (;;) {
        onTableProducts.clear();
        const SettlementManager* checkout = SettlementManager::Instance();
        if (GameObject* area = productParent.Get())
            for (int i = 0; i < area->childCount(); ++i)
                if (ProductItem* p = area->child(i)->GetComponent<ProductItem>();
                    p && checkout && checkout->CanScan(p))
                    onTableProducts.emplace_back(p);
        if (onTableProducts.empty()) {
            // Goods still on their way are scanned as they land; a customer who left ends the scan.
            if (!checkout || checkout->AllGoodsLaid() || !checkout->ServedCustomer()) break;
            co_await WaitSeconds{AutoScanSeconds};
            continue;
        }
        while (!onTableProducts.empty()) {
            ProductItem* product = onTableProducts.front().Get();
            onTableProducts.pop_front();
            SettlementManager* scanner = SettlementManager::Instance();
            // Checked again because the pauses give a collected product time to be destroyed or
            // scanned in another way.
            if (!product || !scanner || !scanner->CanScan(product)) continue;
            scanner->CounterProduct(product);
            co_await WaitSeconds{AutoScanSeconds};
        }
    }
    if (SettlementManager* checkout = SettlementManager::Instance(); checkout && hasCount <= 0)
        checkout->OnCounterEmptied();
}

// --- the screens ---

void MoneyTable::SetReceived() {
    SettlementManager* checkout = SettlementManager::Instance();
    // Must be stored before the display call, since the cash page shows this field and ignores the
    // text.
    receivedCash = checkout ? checkout->GetRandomCash() : 0.0f;
    SetDisplay(E_PaymentType::Cash, "");
}

void MoneyTable::SetDisplay(E_PaymentType type, const std::string& text) {
    CashTableScreenUI* screens = screenUI.Get();
    if (!screens) return;
    screens->SetScreenMode(type);
    switch (type) {
        case E_PaymentType::None:
            screens->SetNormalScreen(text);
            break;
        case E_PaymentType::Cash:
            screens->SetCashScreen(receivedCash);
            break;
        case E_PaymentType::Card:
            screens->SetCardScreen(text);
            break;
    }
}

}  // namespace mm
