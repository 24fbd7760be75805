/*
 * Keeps the list of live racks and ties it to the saved text, where one key holds a JSON array of
 * ids and each id is itself the key of that rack's record. Awake clears the list and builds the
 * migrated racks, then Start loads the saved ones and skips ids that are already registered, so
 * the two must run in that order. Both generators load a model, settle its record and hand it to
 * the rack's own set-up. SaveSingleRackData is where a rack enters allRacks, and it saves
 * everything at once.
 */
#include "shopfloor/RackManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "data/E_ItemKeyWord.h"
#include "data/GameDefine.h"
#include "data/ItemData.h"
#include "data/OldDataController.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/ResPath.h"
#include "framework/ResourcesManager.h"
#include "host/GameObject.h"
#include "host/Random.h"
#include "host/Transform.h"
#include "shopfloor/LookForPlace.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/RackItem.h"
#include "shopfloor/RackLayout.h"

namespace mm {
namespace {

// Saved id lists longer than this are damaged: the shop could never hold that many racks.
constexpr std::size_t MaxSavedIds = 4096;

}  // namespace

// Parsing runs with exceptions off, so broken text comes back as a value that is not an array and
// takes the same logged path as valid JSON of another kind. The log gets at most 200 bytes of it.
// For example ["a", 5, "b"] gives a and b.
std::vector<std::string> RackManager::ParseIdList(std::string_view text) {
    std::vector<std::string> ids;
    const auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!json.is_array()) {
        GameTool::LogError("货架管理：货架ID列表不是JSON数组：" + std::string(text.substr(0, 200)));
        return ids;
    }
    for (const auto& item : json) {
        // The limit counts accepted strings, so skipped elements do not use it up.
        if (ids.size() >= MaxSavedIds) break;
        if (item.is_string()) ids.push_back(item.get<std::string>());
    }
    return ids;
}

// The instance number keeps apart racks of one item made within the same second. An item named
// "Dry Rack" with instance 42 at second 1700000000 becomes "Dry_Rack42-1700000000".
std::string RackManager::NewRackId(int itemId, int instanceNumber) {
    std::string name = ItemData::ReadInfo(itemId, E_ItemKeyWord::name);
    std::replace(name.begin(), name.end(), ' ', '_');
    return name + std::to_string(instanceNumber) + "-" + std::to_string(GameTool::GetCurrentUnixTimestamp());
}

int RackManager::FirstItemOfType(E_GoodsType type) {
    const int n = ItemData::ItemCount();
    for (int id = 0; id < n; ++id) {
        // Reset on each pass, so that a failed read cannot match with the type of the item before
        // it.
        E_GoodsType t = E_GoodsType::Null;
        if (ItemData::ReadType(id, t) && t == type) return id;
    }
    return -1;
}

int RackManager::ItemByPrefabName(std::string_view name) {
    // The scan has no early exit: a later match overwrites an earlier one, which is how the
    // highest id wins.
    int found = -1;
    const int n = ItemData::ItemCount();
    for (int id = 0; id < n; ++id)
        if (ItemData::ReadInfo(id, E_ItemKeyWord::prefabsname) == name) found = id;
    return found;
}

void RackManager::Awake() {
    // Set before the migrated racks are built, so that code running during their set-up can
    // already reach the registry through Instance().
    instance_ = this;
    EventDispatcher::AddListener(E_MessageType::PlaceItemStateSwitch, this, &RackManager::SwitchSetMode);
    allGoodsCount = 0;
    allRacks.clear();
    if (GameObject* spawn = GameObject::Find(SpawnPointName)) defaultNewRackTF = spawn->transform();
    BuildMigratedRacks();
}

void RackManager::Start() {
    // The player carries racks with its gaze: it gets the follower once the shop is set up.
    if (PBehaviour* player = GameDefine::p_Control.Get())
        player->gameObject()->GetOrAddComponent<LookForPlace>();
    Load();
    // Turns true after Load has returned, so it stays false while saved racks are still being
    // built.
    isLoaded = true;
}

void RackManager::OnDestroy() {
    EventDispatcher::RemoveListener(E_MessageType::PlaceItemStateSwitch, this, &RackManager::SwitchSetMode);
    // Cleared only when it still points here; a newer registry that has taken over keeps its
    // place.
    if (instance_ == this) instance_ = nullptr;
}

void RackManager::BuildMigratedRacks() {
    if (!OldDataController::allOldRack) return;
    // The pair is taken by value, so filling in the goods id and the placed flag does not touch
    // the stored list.
    for (auto [record, modelName] : *OldDataController::allOldRack) {
        record.RackGoodsID = ItemByPrefabName(modelName);
        if (record.RackGoodsID < 0) {
            GameTool::LogError("货架管理：旧货架模型【" + modelName + "】没有对应的物品");
            continue;
        }
        record.OnSet = true;
        GenerateRackByData(record);
    }
    // Built once: a second registry in the same run must not build them again.
    OldDataController::allOldRack.reset();
}

void RackManager::Load() {
    std::string text;
    // A missing key means a new game. A key holding an empty or unreadable list does not: it
    // restores nothing and makes no starter racks.
    if (!GameTool::CheckStringKey(SAVE_DATA_KEY_NAME, text)) {
        CreateStarterRacks();
        return;
    }
    for (const std::string& id : ParseIdList(text)) {
        // Racks migrated from an older save this run are registered (and listed) already.
        if (IsRegistered(id)) continue;
        std::string record;
        if (!GameTool::CheckStringKey(id, record)) {
            GameTool::LogError("货架管理：找不到货架记录：" + id);
            continue;
        }
        std::optional<RackItemData> data = RackItemData::FromJson(record);
        if (!data) continue;
        // A record without its own id takes the key it was stored under. Otherwise
        // GenerateRackByData would invent a new id and the listed one would lose its rack.
        if (data->RackID.empty()) data->RackID = id;
        GenerateRackByData(*data);
    }
}

void RackManager::CreateStarterRacks() {
    const int fruit = FirstItemOfType(E_GoodsType::果蔬架);
    if (fruit >= 0) GenerateNewRackByID(fruit, defaultFuritRackTF.Get(), true);
    const int dry = FirstItemOfType(E_GoodsType::干架);
    if (dry >= 0) GenerateNewRackByID(dry, defaultDryRackTF.Get(), true);
    // Writes the id list even when neither rack could be made, so the next start finds the key and
    // does not come back here.
    SaveData();
}

GameObject* RackManager::LoadRackModel(int itemId) {
    if (itemId < 0) return nullptr;
    const std::string prefab = ItemData::ReadInfo(itemId, E_ItemKeyWord::prefabsname);
    if (prefab.empty()) return nullptr;
    ResourcesManager* resources = ResourcesManager::Instance();
    return resources ? resources->LoadAsset(ResPath::RackPrefabs + prefab, gameObject(), true) : nullptr;
}

RackItem* RackManager::GenerateRackByData(RackItemData data) {
    GameObject* model = LoadRackModel(data.RackGoodsID);
    // An empty id and the literal text "null" both count as having none. The instance number falls
    // back to 0 because the model is checked further down.
    if (data.RackID == "null" || data.RackID.empty())
        data.RackID = NewRackId(data.RackGoodsID, model ? model->GetInstanceID() : 0);
    if (!model) {
        GameTool::LogError("货架生成管理：给定的物品ID-【" + std::to_string(data.RackGoodsID) +
                           "】找不到对应的货架预制体");
        return nullptr;
    }
    RackItem* rack = model->GetComponent<RackItem>();
    if (!rack) {
        GameTool::LogError("货架管理：生成的货架没有货架脚本，错误创建，已销毁");
        GameObject::Destroy(model);
        return nullptr;
    }
    rack->InitForRackItemData(data, this, true);
    return rack;
}

RackItem* RackManager::GenerateNewRackByID(int id, Transform* location, bool needSet) {
    if (!location) {
        location = defaultNewRackTF.Get();
        // Without a location the rack starts unplaced, whatever the caller asked for. If the spawn
        // point is missing too, the model keeps the pose it was loaded with.
        needSet = false;
    }
    GameObject* model = LoadRackModel(id);
    if (!model) {
        GameTool::LogError("货架生成管理：给定的物品ID-【" + std::to_string(id) + "】找不到对应的货架预制体");
        return nullptr;
    }
    // The object keeps the model's instance name ("果蔬货架.0(Clone)"), which the tutorial looks for; the
    // unique id lives in the record.
    if (location) model->transform()->SetPositionAndRotation(location->Position(), location->Rotation());
    RackItemData data;
    data.RackGoodsID = id;
    data.RackID = NewRackId(id, model->GetInstanceID());
    data.OnSet = needSet;
    // Reads the pose back from the model, so it has to follow the move to the location above.
    data.RecordPosAndRot(*model->transform());
    RackItem* rack = model->GetComponent<RackItem>();
    if (!rack) {
        GameTool::LogError("货架管理：生成的货架没有货架脚本，错误创建，已销毁");
        GameObject::Destroy(model);
        return nullptr;
    }
    rack->InitForRackItemData(data, this, false);
    return rack;
}

bool RackManager::IsRegistered(std::string_view rackId) const {
    for (const Handle<RackItem>& r : allRacks)
        if (const RackItem* rack = r.Get(); rack && rack->myData.RackID == rackId) return true;
    return false;
}

// Compares objects, not ids. SaveSingleRackData rules out null first, because null would equal a
// handle whose rack is gone.
bool RackManager::CheckHasKeyToSave(const RackItem* rack) const {
    for (const Handle<RackItem>& r : allRacks)
        if (r.Get() == rack) return true;
    return false;
}

void RackManager::SaveSingleRackData(RackItem* rack) {
    if (!rack || CheckHasKeyToSave(rack)) return;
    allRacks.emplace_back(rack);
    SaveData();
}

void RackManager::SaveData() {
    std::vector<std::string> ids;
    std::string text;
    // Starts from the stored list and not from allRacks, so that a save made while Load is part
    // way keeps the ids whose racks are not built yet. With A and B stored and racks B and C
    // alive, the result is A, B, C. Nothing here removes an id.
    if (GameTool::CheckStringKey(SAVE_DATA_KEY_NAME, text)) ids = ParseIdList(text);
    for (const Handle<RackItem>& r : allRacks) {
        RackItem* rack = r.Get();
        if (!rack) continue;
        const std::string id = rack->SaveData(false);
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
        ids.push_back(id);
        GameTool::LogWarning("货架管理：已记录一个新的货架ID：" + id);
    }
    GameTool::SetString(SAVE_DATA_KEY_NAME, nlohmann::json(ids).dump());
    GameTool::Save();
}

void RackManager::SwitchSetMode(bool isBuildMode) {
    for (const Handle<RackItem>& r : allRacks)
        if (RackItem* rack = r.Get(); rack && rack->myState == MovableItemState::置立)
            rack->SetUserAreaShow(isBuildMode);
}

RackLayout* RackManager::GetRandomRack() {
    if (allRacks.empty()) return nullptr;
    const int n = static_cast<int>(allRacks.size());
    int index = Random::Range(0, n);
    if (allGoodsCount <= 0) return nullptr;
    // Walks the ring from a random start and passes over the last picked rack once, so customers
    // are spread out. Two laps are needed when that rack is the only one with goods: with three
    // racks, rack 1 stocked and picked last, and a start at 2, the third look skips it and clears
    // the memory, and the sixth look returns it.
    for (int look = 0; look < 2 * n; ++look) {
        RackItem* rack = allRacks[static_cast<std::size_t>(index)].Get();
        if (rack && rack->HasGoods()) {
            if (index != lastTimeGetRackIndex) {
                lastTimeGetRackIndex = index;
                return rack->GetHasGoodsRackLayout();
            }
            lastTimeGetRackIndex = -1;
        } else if (index == lastTimeGetRackIndex) {
            // The last picked rack has run out of goods, so there is no longer a reason to pass
            // over it.
            lastTimeGetRackIndex = -1;
        }
        if (allGoodsCount <= 0) break;
        index = (index + 1) % n;
    }
    return nullptr;
}

Transform* RackManager::GetTFOfRackByType(StorageType type) const {
    // Takes the first match in order of registration, not the nearest one.
    for (const Handle<RackItem>& r : allRacks)
        if (RackItem* rack = r.Get(); rack && rack->RackType() == type) return rack->transform();
    return nullptr;
}

}  // namespace mm
