#pragma once
// Migration of racks saved by earlier versions ("StorageData_Count", "StorageData_" + index) into the
// current rack records, run once at every start before any manager exists. The old keys are removed
// afterwards, as is the abandoned "CurrentShopLevel".

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/RackItemData.h"

namespace mm {

class OldDataController {
public:
    static constexpr const char* CountKey = "StorageData_Count";
    static constexpr const char* EntryKeyPrefix = "StorageData_";
    static constexpr const char* AbandonedKey = "CurrentShopLevel";
    // Old entries are read and removed from index 0 up to the larger of this and the saved count.
    static constexpr int MinLastIndex = 99;
    // An old rack farther from the origin than this is a damaged record and is left out.
    static constexpr float MaxRackDistance = 35.0f;
    // Model names of the old rack kinds 0 to 6.
    static constexpr std::string_view OldRackModelNames[] = {
        "果蔬货架.0", "果蔬货架.1", "干货架.0", "干货架.1", "冰箱.0", "冰箱.1", "冰柜.0",
    };

    // Converted racks with the model name of their old kind, in the order they were saved; none when no old
    // data was found. The rack registry builds them when it builds the shop.
    static inline std::optional<std::vector<std::pair<RackItemData, std::string>>> allOldRack;

    // Runs the whole migration.
    static void StartHandleOldData();
};

}  // namespace mm
