#pragma once
// The one registry of the shop's racks: restores them when the shop scene starts (or makes the two starter
// racks of a new game), builds racks migrated from older saves and delivered racks, gives each a unique id,
// keeps the list of ids ("ALL_RACK_SAVE_KEY") and the shop-wide count of goods on shelves, shows the
// standing areas while a rack is carried and picks racks for customers.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/RackItemData.h"
#include "host/Component.h"
#include "host/Object.h"
#include "shopfloor/StorageType.h"

namespace mm {

class GameObject;
class RackItem;
class RackLayout;
class Transform;

class RackManager : public Component {
public:
    static constexpr const char* SAVE_DATA_KEY_NAME = "ALL_RACK_SAVE_KEY";
    static constexpr const char* SpawnPointName = "Rack.Spawn.Point";

    static RackManager* Instance() { return instance_.Get(); }

    std::vector<Handle<RackItem>> allRacks;
    Handle<Transform> defaultNewRackTF;
    Handle<Transform> defaultFuritRackTF;
    Handle<Transform> defaultDryRackTF;
    int allGoodsCount = 0;
    int lastTimeGetRackIndex = -1;
    // The saved racks have been restored (or the starter racks made).
    bool isLoaded = false;

    // --- racks ---
    // A new rack of item id at location (placed when needSet), or unplaced at the spawn point without one.
    RackItem* GenerateNewRackByID(int id, Transform* location, bool needSet);
    // A rack from its record, as restored.
    RackItem* GenerateRackByData(RackItemData data);
    // Registers a rack (once) and saves all.
    void SaveSingleRackData(RackItem* rack);
    bool CheckHasKeyToSave(const RackItem* rack) const;
    // Every rack writes its record; the id list gains the new ids.
    void SaveData();

    // --- customers and the tutorial ---
    RackLayout* GetRandomRack();
    Transform* GetTFOfRackByType(StorageType type) const;
    bool HasGoodsInShop() const { return allGoodsCount > 0; }
    int AllGoodsCount() const { return allGoodsCount; }
    void SetAllGoodsCount(int count) { allGoodsCount = count; }
    Transform* DefaultNewRackTF() const { return defaultNewRackTF.Get(); }
    Transform* DefaultFuritRackTF() const { return defaultFuritRackTF.Get(); }
    Transform* DefaultDryRackTF() const { return defaultDryRackTF.Get(); }
    // Standing areas of the placed racks on (a rack is being carried) or off.
    void SwitchSetMode(bool isBuildMode);

    // --- ids and saved text ---
    // "name with '_' for spaces" + instance number + "-" + Unix seconds.
    static std::string NewRackId(int itemId, int instanceNumber);
    // The saved id list; an empty list for text that is not a JSON array (logged), non-strings skipped.
    static std::vector<std::string> ParseIdList(std::string_view text);
    // The lowest item id of the given type; -1 when there is none.
    static int FirstItemOfType(E_GoodsType type);
    // The item whose prefabsname is `name`, the highest id when several are; -1 when none.
    static int ItemByPrefabName(std::string_view name);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Load();
    void CreateStarterRacks();
    void BuildMigratedRacks();
    GameObject* LoadRackModel(int itemId);
    bool IsRegistered(std::string_view rackId) const;

    static inline Handle<RackManager> instance_;
};

}  // namespace mm
