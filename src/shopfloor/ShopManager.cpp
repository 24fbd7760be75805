/*
 * Runs the shop floor: the partition walls that open with the space licence, the goods boxes and
 * their saved records, the customer queue and the steps of a payment. Init builds the walls,
 * schedules the saved boxes and then restores the open state. A box exists first as a pending
 * record and moves to caseList once its object is ready; every full save writes caseList first and
 * the pending records after it. Positions in caseList double as positions in the saved list, so
 * that order has to be kept.
 */
#include "shopfloor/ShopManager.h"

#include <algorithm>
#include <exception>

#include "data/DataManager.h"
#include "data/ItemData.h"
#include "data/TimeMangaer.h"
#include "data/UnlockData.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/LocalizationManager.h"
#include "framework/ResPath.h"
#include "framework/ResourcesManager.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/assets/PrefabAsset.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/LayerMask.h"
#include "host/render/MeshRenderer.h"
#include "platform/AnalyticsVocabulary.h"
#include "platform/TavroSdk.h"
#include "shopfloor/MyBox.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/ProductItem.h"
#include "shopfloor/SortItem.h"

namespace mm {
namespace {

namespace a = analytics;

std::string Format(std::string text, const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search resumes behind the inserted text, so an argument that contains its own mark
        // cannot loop for ever. Format("{0}x{1}", {"a", "3"}) gives "ax3".
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + args[i].size()))
            text.replace(at, mark.size(), args[i]);
    }
    return text;
}

// A copy of a model built from parts: names, poses, layers, meshes with their materials and colours, box
// colliders and children.
// The player of the scene: the object "Player" with its controller.
PBehaviour* PlayerOf() {
    GameObject* player = GameObject::Find("Player");
    return player ? player->GetComponent<PBehaviour>() : nullptr;
}

GameObject* CopyModel(const GameObject* source, GameObject* parent) {
    GameObject* copy = GameObject::Create(source->name(), parent);
    const Transform* from = source->transform();
    // Poses are copied in local terms, so the copy lands relative to its new parent and not where
    // the source stands in the world.
    copy->transform()->SetLocalPosition(from->localPosition());
    copy->transform()->SetLocalRotation(from->localRotation());
    copy->transform()->SetLocalScale(from->localScale());
    copy->SetLayer(source->layer());
    if (const auto* renderer = source->GetComponent<render::MeshRenderer>()) {
        auto* r = copy->AddComponent<render::MeshRenderer>(renderer->mesh(), renderer->material());
        r->SetColor(renderer->color());
        r->SetEnabled(renderer->enabled());
    }
    if (const auto* collider = source->GetComponent<BoxCollider>()) {
        auto* c = copy->AddComponent<BoxCollider>(collider->size(), collider->center());
        c->SetTrigger(collider->isTrigger());
    }
    for (int i = 0; i < source->childCount(); ++i)
        CopyModel(source->child(i), copy);
    // Set last, after the components and children are in place, so an inactive source gives an
    // inactive but complete copy.
    copy->SetActive(source->activeSelf());
    return copy;
}

}  // namespace

// --- lifecycle ---

void ShopManager::Awake() {
    EventDispatcher::AddListener(E_MessageType::SwitchActive, this, &ShopManager::OnSwitchActive);
    EventDispatcher::AddListener(E_MessageType::OneDayChange, this, &ShopManager::OnOneDayStartGone);
    EventDispatcher::AddListener(E_MessageType::OnUpgradeLicence, this, &ShopManager::OnShopSpaceLevelUp);
}

void ShopManager::Start() {
    Init();
    // Runs after Init, so the callback receives a shop whose walls are set and whose open state is
    // known. Saved boxes may still be on their way.
    if (onShopStarted) onShopStarted(this);
}

void ShopManager::OnDestroy() {
    EventDispatcher::RemoveListener(E_MessageType::SwitchActive, this, &ShopManager::OnSwitchActive);
    EventDispatcher::RemoveListener(E_MessageType::OneDayChange, this, &ShopManager::OnOneDayStartGone);
    EventDispatcher::RemoveListener(E_MessageType::OnUpgradeLicence, this, &ShopManager::OnShopSpaceLevelUp);
    // Another shop may have become the instance in the meantime, and its entry must survive this
    // one's end.
    if (instance_.Get() == this) instance_.Reset();
}

// --- set-up ---

void ShopManager::Init() {
    // Running twice would schedule the saved boxes a second time.
    if (isInit) return;
    InitWalls();
    BoxGenerate(DataManager::GetCaseDataList());
    isInit = true;
    instance_.Reset(this);
    TimeMangaer* clock = TimeMangaer::Instance();
    firstTimeDoThis = clock && clock->FirstTimeEnterGameToday();
    // The current flag is the default when nothing is stored or the text cannot be parsed.
    bool saved = isOpen;
    std::string text;
    if (GameTool::CheckStringKey(SAVE_STATE_DATA_KEY_NAME, text)) GameTool::TryParseBool(text, saved);
    isOpen = saved;
    const bool dayEnded = clock && clock->IsNight();
    // A shop saved as open stays closed when the game is entered at night, and SetActive stores
    // that closed state.
    SetActive(isOpen && !dayEnded);
}

void ShopManager::SetActive(bool open) {
    isOpen = open;
    if (activeMark) activeMark(open);
    GameTool::SetString(SAVE_STATE_DATA_KEY_NAME, GameTool::BoolText(open));
}

void ShopManager::OnSwitchActive(bool open) {
    // Takes over the flag alone; SetActive is the one that also calls activeMark and writes the
    // store.
    isOpen = open;
}

void ShopManager::OnOneDayStartGone(int state) {
    if (state == 0) SetActive(false);
}

// --- partition walls ---

void ShopManager::InitWalls() {
    GameObject* first = wallPrefab.Get();
    if (!first) {
        GameTool::LogError("商店管理：隔离墙预制体为空！");
        return;
    }
    try {
        walls.clear();
        // The first wall is the scene object itself and takes index 0; the copies are modelled on
        // it.
        walls.emplace_back(first);
        // Copies keep the first wall's height and depth, read in the shop object's frame.
        const glm::vec3 at = transform()->InverseTransformPoint(first->transform()->Position());
        for (int m = 1; m < wallCount; ++m) {
            // A wall already standing in the scene at this index is used where it stands. Entry 0
            // of standingWalls is not read, because the loop starts at 1.
            GameObject* standing =
                m < static_cast<int>(standingWalls.size()) ? standingWalls[static_cast<std::size_t>(m)].Get() : nullptr;
            if (standing) {
                walls.emplace_back(standing);
                continue;
            }
            GameObject* copy = CopyModel(first, gameObject());
            copy->SetName(first->name() + " (" + std::to_string(m) + ")");
            // The index sets the distance along x from the shop's origin, so wall 3 stands at
            // three spacings.
            copy->transform()->SetLocalPosition({static_cast<float>(m) * WallSpacing, at.y, at.z});
            walls.emplace_back(copy);
        }
        const int layer = LayerMask::NameToLayer(NoSetAreaLayerName);
        // Done after the list is complete, so that copies and walls from the scene end up on the
        // same layer.
        for (const Handle<GameObject>& wall : walls)
            if (GameObject* w = wall.Get()) w->SetLayer(layer);
        ShowWalls(UnlockData::LevelOnThisTime(SpaceLicenceType));
    } catch (const std::exception&) {
        // A failure here ends the wall set-up but not Init, so boxes and the open state are still
        // restored.
        GameTool::LogError("商店管理：隔离墙初始化错误，已停止隔离墙的初始化");
    }
}

void ShopManager::ShowWalls(int level) {
    // The level is the number of walls opened from the start of the row. With five walls, level 2
    // hides walls 0 and 1 and shows 2 to 4, and level 0 shows them all. Each wall is set either
    // way, so the call can be repeated with any level.
    for (int i = 0; i < static_cast<int>(walls.size()); ++i)
        if (GameObject* w = walls[static_cast<std::size_t>(i)].Get()) w->SetActive(i >= level);
}

void ShopManager::OnShopSpaceLevelUp(int level, std::string type) {
    if (walls.empty()) {
        GameTool::LogError("Walls is null!");
        return;
    }
    // The event is raised for other licence types as well, and those must not move the walls.
    if (type != SpaceLicenceType) return;
    ShowWalls(level);
}

// --- boxes ---

E_BoxType ShopManager::BoxTypeForGoods(std::string_view goodsTypeName) {
    // Any other name, including an empty or unknown one, gets the carton.
    return goodsTypeName == GoodsTypeName(E_GoodsType::果蔬) ? E_BoxType::木架箱 : E_BoxType::纸箱;
}

void ShopManager::BoxGenerate(const std::vector<CaseData>& saved) {
    GameTool::Log(Format("商店管理：共有【{0}】个存档BOX数据需要实例化", {std::to_string(saved.size())}));
    // Reading the list took the records out of the store: they stay saved, behind the boxes already built,
    // until their own box exists.
    for (const CaseData& record : saved)
        pendingRecords_.push_back({nextPendingSerial_++, record});
    SaveCaseDataList();
    for (std::size_t i = 0; i < saved.size(); ++i) {
        const CaseData& record = saved[i];
        E_GoodsType goodsType = E_GoodsType::Null;
        // A negative type marks an empty box: it has no goods to look up and no prefab path.
        const bool hasGoods = record.type >= 0;
        if (hasGoods) ItemData::ReadType(record.type, goodsType);
        const std::string path =
            hasGoods ? ResPath::ItemPrefabs + ItemData::ReadInfo(record.type, E_ItemKeyWord::prefabsname) : "";
        // The type derived from the goods is filled in first, and the code saved in the record can
        // then replace it.
        E_BoxType boxType = BoxTypeForGoods(GoodsTypeName(goodsType));
        BoxTypeFromSaveCode(record.boxType, boxType);
        // Box i waits i intervals, which spreads the loading over time. Taking the serial by the
        // same index needs pendingRecords_ to be empty on entry, as it is when Init makes its one
        // call before any delivery.
        StartRoutine(CreateBox(path, boxType, record.count, record.type,
                               static_cast<float>(i) * SavedBoxInterval, pendingRecords_[i].serial));
    }
}

void ShopManager::BoxGenerateByID(int caseID) {
    const std::string path = ResPath::ItemPrefabs + ItemData::ReadInfo(caseID, E_ItemKeyWord::prefabsname);
    const int count = ItemData::ReadInt(caseID, E_ItemKeyWord::oneitemcount, 0);
    const std::string typeName = ItemData::ReadInfo(caseID, E_ItemKeyWord::type);
    GameTool::Log(Format("创建{0}: 一箱有{1}个", {path, std::to_string(count)}));
    // The delivered box is saved at once, as a record waiting for its box, so that it is kept even when the
    // game ends before the box has been built.
    const E_BoxType boxType = BoxTypeForGoods(typeName);
    CaseData record;
    record.boxType = BoxTypeSaveCode(boxType);
    record.type = caseID;
    record.count = count;
    record.price =
        DataManager::GetProductPrice(caseID, ItemData::ReadFloat(caseID, E_ItemKeyWord::price, 0.0f));
    // A serial and not a list position identifies the record, because positions shift when another
    // box finishes first, and two deliveries of the same goods look alike.
    const int serial = nextPendingSerial_++;
    pendingRecords_.push_back({serial, record});
    SaveCaseDataList();
    StartRoutine(CreateBox(path, boxType, count, caseID, DeliveredBoxDelay, serial));
}

// Builds one box as a routine: wait, load the model, fill it, let it settle, then swap its pending
// record for the real object. The path is taken by value because it has to outlive the caller
// across the waits.
Routine ShopManager::CreateBox(std::string path, E_BoxType boxType, int count, int id, float delay,
                               int pendingSerial) {
    co_await WaitSeconds{delay};
    ResourcesManager* resources = ResourcesManager::Instance();
    const std::string boxPath = ResPath::BoxPrefabs + std::string(BoxTypeName(boxType));
    GameObject* boxObject = resources ? resources->LoadAsset(boxPath, gameObject(), true) : nullptr;
    MyBox* box = boxObject ? boxObject->GetComponent<MyBox>() : nullptr;
    if (!box) {
        // The record stays saved (pending) so that the box is not lost with its model.
        GameTool::LogError("商店管理：" + boxPath + " 路径预制体加载错误");
        // A model without the box script is of no use and would stay in the scene as an orphan.
        if (boxObject) GameObject::Destroy(boxObject);
        co_return;
    }
    boxObject->transform()->SetLocalPosition(BoxSpawnLocalPosition);
    box->hasCount = 0;
    // An empty box gets the name for empty boxes and no logo, and its goods id is left alone.
    if (id < 0) {
        box->SetLocalizedName(ItemNameTable, MyBox::EmptyBoxNameKey);
        box->myLogo.clear();
    } else {
        box->thisID = id;
        box->SetLocalizedName(ItemNameTable, "item_" + std::to_string(id));
        box->myLogo = ResPath::ItemImage + ItemData::ReadInfo(id, E_ItemKeyWord::imgname);
        E_GoodsType goodsType = E_GoodsType::Null;
        const bool typeRead = ItemData::ReadType(id, goodsType);
        const float price = DataManager::GetProductPrice(id, ItemData::ReadFloat(id, E_ItemKeyWord::price, 0.0f));
        GameObject* holder = box->Holder();
        for (int i = 0; holder && i < count; ++i) {
            GameObject* goods = resources->LoadAsset(path, holder, true);
            if (!goods) {
                GameTool::LogError("商店管理：" + path + " 路径预制体加载错误");
                // One failed load does not end the filling. The box then holds fewer goods, and
                // the count taken from the holder below reflects that.
                continue;
            }
            goods->SetName(GoodsNamePrefix + std::to_string(id));
            auto* product = goods->AddComponent<ProductItem>();
            product->id = id;
            product->price = price;
            // If the type cannot be read, the product keeps its default storage class.
            if (typeRead) product->type = GetStorageType(goodsType);
        }
        // What the box holds is what was built, not what the record said.
        box->hasCount = holder ? holder->childCount() : 0;
    }
    co_await WaitSeconds{BoxSettleSeconds};
    if (!boxObject->transform()) co_return;
    // The box joins the list and its pending record goes with no wait in between, so a save made
    // by other code sees the box exactly once.
    caseList.emplace_back(boxObject);
    std::erase_if(pendingRecords_, [&](const PendingRecord& p) { return p.serial == pendingSerial; });
    box->RefreshItem(false);
    GameTool::Log(Format("生成[{0}]箱子,Goods是：【{1}】X{2}个",
                         {std::string(BoxTypeName(boxType)), path, std::to_string(box->hasCount)}));
    co_await WaitFrame{};
    // Rewrites the saved list in the order of caseList, which UpdateBoxData and DeleteCaseData
    // rely on for their indexes.
    SaveCaseDataList();
}

CaseData ShopManager::RecordOf(const MyBox* box) {
    CaseData record;
    record.boxType = BoxTypeSaveCode(box->boxType);
    const GameObject* holder = box->Holder();
    const int goods = holder ? holder->childCount() : 0;
    // The record follows what is really in the holder. With no goods left, or a count of zero, the
    // box is saved as empty with type -1, whatever it held before.
    if (goods > 0 && box->hasCount > 0) {
        // A box holds one kind of goods, so the first child speaks for the rest. Without a product
        // record the box's own id is used and the price is 0.
        const ProductItem* first = holder->child(0)->GetComponent<ProductItem>();
        record.type = first ? first->id : box->thisID;
        record.count = goods;
        record.price = first ? first->price : 0.0f;
    } else {
        record.type = -1;
        record.count = 0;
        record.price = 0.0f;
    }
    return record;
}

void ShopManager::SaveCaseDataList() {
    std::vector<CaseData> list;
    // Built boxes come first so that their index here matches the one in caseList. Pending records
    // follow, which keeps a box that is still waiting, or whose model failed to load, in the saved
    // list.
    for (const Handle<GameObject>& handle : caseList) {
        const GameObject* boxObject = handle.Get();
        const MyBox* box = boxObject ? boxObject->GetComponent<MyBox>() : nullptr;
        if (box) list.push_back(RecordOf(box));
    }
    for (const PendingRecord& pending : pendingRecords_)
        list.push_back(pending.data);
    DataManager::SaveCaseDataList(list);
}

void ShopManager::UpdateBoxData(MyBox* box) {
    if (!box) return;
    const auto it = std::find_if(caseList.begin(), caseList.end(),
                                 [&](const Handle<GameObject>& h) { return h.Get() == box->gameObject(); });
    // A box that is not in caseList yet is passed on with index -1.
    const int index = it == caseList.end() ? -1 : static_cast<int>(it - caseList.begin());
    DataManager::UpdateCaseData(index, RecordOf(box));
}

void ShopManager::DeleteCaseData(GameObject* box) {
    const auto it =
        std::find_if(caseList.begin(), caseList.end(), [&](const Handle<GameObject>& h) { return h.Get() == box; });
    // Null is refused explicitly, since it could match a handle whose box is already gone.
    if (!box || it == caseList.end()) return;
    // The index must be taken before the erase, which invalidates the iterator and moves the later
    // boxes down.
    const int index = static_cast<int>(it - caseList.begin());
    caseList.erase(it);
    DataManager::DeleteCaseData(index);
    SaveCaseDataList();
}

// --- the queue ---

bool ShopManager::AddToCashList(Component* npc) {
    // Customers who have left the scene are dropped first, so that they do not hold a place
    // against a new one.
    std::erase_if(usedPaymentList, [](const Handle<Component>& h) { return h.Get() == nullptr; });
    if (static_cast<int>(usedPaymentList.size()) >= QueuePlaces) return false;
    usedPaymentList.emplace_back(npc);
    return true;
}

int ShopManager::GetIndex(const Component* npc) const {
    // A null customer gives -1 and does not match a handle whose customer is gone.
    for (std::size_t i = 0; i < usedPaymentList.size(); ++i)
        if (npc && usedPaymentList[i].Get() == npc) return static_cast<int>(i);
    return -1;
}

glm::vec3 ShopManager::GetPaymentPosition(int index) const {
    const int spots = static_cast<int>(paymentList.size());
    const int queued = static_cast<int>(usedPaymentList.size());
    // A negative index asks for the last customer's place: with three queued it becomes 2. When
    // the queue is empty or full it stays negative and the answer is the zero vector.
    if (index < 0 && queued > 0 && queued < QueuePlaces) index = queued - 1;
    if (index < 0 || index >= spots) return glm::vec3(0.0f);
    const Transform* spot = paymentList[static_cast<std::size_t>(index)].Get();
    return spot ? spot->Position() : glm::vec3(0.0f);
}

glm::vec3 ShopManager::GetPaymentRotation(int index) const {
    if (index < 0 || index >= static_cast<int>(paymentList.size())) return glm::vec3(0.0f);
    const Transform* spot = paymentList[static_cast<std::size_t>(index)].Get();
    // Despite the name this is a facing direction, not a set of angles. A negative index is not
    // replaced here as it is for the position.
    return spot ? spot->Forward() : glm::vec3(0.0f);
}

bool ShopManager::IsPaymentListEmpty() const {
    // True while a place is still free, not just when nobody queues. Customers who have gone still
    // count until AddToCashList drops them.
    return static_cast<int>(usedPaymentList.size()) < QueuePlaces;
}

void ShopManager::RemoveFromCashList() {
    // Those behind move up one index, so GetIndex followed by GetPaymentPosition sends each of
    // them to the next spot.
    if (!usedPaymentList.empty()) usedPaymentList.erase(usedPaymentList.begin());
}

// --- payment progress ---

void ShopManager::OnSettlementReset() {
    // The payment steps set the state without checking the one before, so keeping their order is
    // up to the caller.
    GameTool::Log("收银台：：收银状态重置（由Npc触发");
    currentPaymentState = PaymentReset;
}

void ShopManager::OnSubmitGoods() {
    GameTool::Log("收银台：：等待玩家滴滴货");
    currentPaymentState = PaymentSubmitGoods;
}

void ShopManager::OnTakeMoney() {
    GameTool::Log("收银台：：等待玩家收取支付手段");
    currentPaymentState = PaymentTakeMoney;
}

void ShopManager::OnSettlementStart(int paymentType) {
    GameTool::Log("收银台：：显示面板，开始结算");
    // Set before the event goes out, so listeners that open the panel already see the new state.
    currentPaymentState = PaymentSettlementStart;
    EventDispatcher::TriggerEvent(E_MessageType::SwitchCounterUIPanel, paymentType);
}

void ShopManager::OnSettlementOver() {
    GameTool::Log("收银台：：完成所有结算步骤");
    // Reports the first sale after the day's first entry into the game. Init sets the flag and it
    // is cleared here, so later sales in this run are not tracked.
    if (firstTimeDoThis) {
        KVItems items;
        items.Add(a::key::game_action, a::value::cash);
        TimeMangaer* clock = TimeMangaer::Instance();
        items.Add(a::key::game_day, clock ? clock->GameDay() : 0);
        items.Add(a::key::life_day, clock ? clock->PlayDays() : 0);
        TavroSdk::Instance().Track(a::event::Game, items);
        firstTimeDoThis = false;
    }
    // With no callback set, the checkout counts as manual.
    const bool automatic = PBehaviour::checkoutIsAutomatic && PBehaviour::checkoutIsAutomatic();
    if (!automatic) {
        if (PBehaviour* player = PlayerOf()) player->EnterMakeMoneyState();
    }
    // Changes last, so the previous state is still in force while the player enters the money
    // state.
    currentPaymentState = PaymentSettlementOver;
}

// --- other ---

glm::vec3 ShopManager::GetDoorPos() const {
    const Transform* door = doorTransform.Get();
    return door ? door->Position() : glm::vec3(0.0f);
}

GameObject* ShopManager::GetBasketPrefab() const {
    // Each call makes a new object without a parent, not a shared prefab.
    return basketPrefab ? basketPrefab->Instantiate(nullptr) : nullptr;
}

GameObject* ShopManager::GetBagPrefab() const {
    return bagPrefab ? bagPrefab->Instantiate(nullptr) : nullptr;
}

}  // namespace mm
