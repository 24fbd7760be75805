/*
 * Turns the old rack entries in the preferences into current rack records held in allOldRack.
 * StartHandleOldData runs ConvertOldRacks, which reads each entry's text, has ParseStorageData
 * make a StorageData of it and Convert make the new record with its model name. A damaged entry is
 * logged and skipped without stopping the others. The keys are deleted whatever came of the
 * conversion, so from then on the converted racks exist only in memory until something saves them.
 */
#include "data/OldDataController.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "data/InvariantNumber.h"
#include "data/JsonRead.h"
#include "framework/GameTool.h"
#include "host/Transform.h"

namespace mm {
namespace {

using Json = JsonRead::Json;

constexpr int DividerLength = 50;
// A saved count above this is damaged; the index range stops there.
constexpr int MaxOldRackCount = 9999;
constexpr const char* RackIdNull = "null";
const std::string Prefix = "旧存档数据控制：";

// An old layer: goods id and count (its price is not carried over).
struct RackData {
    int type = -1;
    int count = 0;
};

// An old rack as the earlier versions saved it.
struct StorageData {
    int type = 0;
    std::string name;
    std::string pos;
    std::string rot;
    bool canUsed = true;
    std::vector<RackData> racks;
};

// Index 7 gives "StorageData_7".
std::string EntryKey(int index) {
    return OldDataController::EntryKeyPrefix + std::to_string(index);
}

void Warn(const std::string& text) {
    GameTool::LogWarning(Prefix + text);
}
void Error(const std::string& text) {
    GameTool::LogError(Prefix + text);
}

// Logs a member that kept its default; text is the whole saved entry, so the log shows the record
// the member came from.
void WrongKind(const char* member, const std::string& text) {
    Error("旧货架数据的成员\"" + std::string(member) + "\"类型不对，使用默认值：" + text);
}

// The last index of the old entries: the larger of 99 and the saved count.
int LastIndex() {
    int count = GameTool::GetInt(OldDataController::CountKey);
    // A count of 12 or a negative one ends at index 99, 150 ends at 150, and 20000 is cut to 9999,
    // which also bounds the loops over the keys.
    if (count > MaxOldRackCount) {
        Error("旧货架数量" + std::to_string(count) + "不可信，按" + std::to_string(MaxOldRackCount) + "处理");
        count = MaxOldRackCount;
    }
    return std::max(OldDataController::MinLastIndex, count);
}

// The count key alone is enough, even with no entries behind it. Without it the entries are probed
// one by one, so racks whose count was lost are still found.
bool HasOldData(int lastIndex) {
    if (GameTool::HasKey(OldDataController::CountKey)) return true;
    for (int i = 0; i <= lastIndex; ++i)
        if (GameTool::HasKey(EntryKey(i))) return true;
    return false;
}

// Members missing from the JSON keep their defaults; members of the wrong kind are logged and keep them too.
std::optional<StorageData> ParseStorageData(const std::string& text) {
    // The last argument turns parse exceptions off: malformed text gives a discarded value, which
    // the is_object check then refuses.
    const Json json = Json::parse(text, nullptr, false);
    if (!json.is_object()) {
        Error("旧货架数据不是JSON对象，已跳过：" + text);
        return std::nullopt;
    }
    StorageData data;
    if (!JsonRead::Int(json, "type", data.type)) WrongKind("type", text);
    if (!JsonRead::String(json, "name", data.name)) WrongKind("name", text);
    if (!JsonRead::String(json, "pos", data.pos)) WrongKind("pos", text);
    if (!JsonRead::String(json, "rot", data.rot)) WrongKind("rot", text);
    if (!JsonRead::Bool(json, "canUsed", data.canUsed)) WrongKind("canUsed", text);
    if (const auto it = json.find("racks"); it != json.end()) {
        if (!it->is_array()) {
            WrongKind("racks", text);
        } else {
            for (const Json& item : *it) {
                RackData layer;
                // A layer that cannot be read stays in its place as an empty layer.
                if (!item.is_object()) {
                    WrongKind("racks", text);
                } else {
                    // Each field fails by itself: a layer with a good type and a bad count keeps
                    // its type and gets count 0.
                    if (!JsonRead::Int(item, "type", layer.type)) WrongKind("type", text);
                    if (!JsonRead::Int(item, "count", layer.count)) WrongKind("count", text);
                }
                data.racks.push_back(layer);
            }
        }
    }
    return data;
}

// "x,z": two invariant decimal numbers.
bool ParsePos(const std::string& text, float& x, float& z) {
    const std::vector<std::string> parts = GameTool::SplitString(text, ',');
    // "1.5,-2" gives x 1.5 and z -2, while "1,2,3" is refused for its three parts. x may already
    // be written when z fails, so both count only when the answer is true.
    return parts.size() == 2 && InvariantNumber::TryParseFloat(parts[0], x) &&
           InvariantNumber::TryParseFloat(parts[1], z);
}

std::string FormatVector(const glm::vec3& v) {
    return "(" + InvariantNumber::FormatFloat(v.x) + ", " + InvariantNumber::FormatFloat(v.y) + ", " +
           InvariantNumber::FormatFloat(v.z) + ")";
}

// Converts one old rack; nullopt (logged) when it cannot be placed.
std::optional<std::pair<RackItemData, std::string>> Convert(const StorageData& old) {
    float x = 0.0f;
    float z = 0.0f;
    if (!ParsePos(old.pos, x, z)) {
        Error("旧货架【" + old.name + "】的位置【" + old.pos + "】无法解析，已跳过");
        return std::nullopt;
    }
    float angle = 0.0f;
    if (!InvariantNumber::TryParseFloat(old.rot, angle)) {
        Error("旧货架【" + old.name + "】的旋转【" + old.rot + "】无法解析，已跳过");
        return std::nullopt;
    }
    // The old position has no height, so the rack is put at y 0, as the new record expects of a
    // placed rack.
    const glm::vec3 position(x, 0.0f, z);
    Warn("旧货架名称：" + old.name + ",类别：" + std::to_string(old.type) + ",位置：" +
         FormatVector(position) + ",旋转：" + old.rot + ",可用：" + GameTool::BoolText(old.canUsed));

    std::vector<RackLayoutData> layers;
    std::string contents = "内容物品：";
    for (const RackData& layer : old.racks) {
        layers.push_back(RackLayoutData{layer.type, layer.count});
        contents += "[物品ID:" + std::to_string(layer.type) + ",数量:" + std::to_string(layer.count) + "]";
    }
    Warn(contents);

    // With y at 0 this is the distance along the floor: x 21 and z 28 give 35 and are kept, x 30
    // and z 20 give about 36.06 and are left out.
    const float distance = glm::length(position);
    if (distance > OldDataController::MaxRackDistance) {
        // A rack outside the shop can only come from a damaged record; the other racks still load.
        Error("出现了一个位置问题货架，距离：" + InvariantNumber::FormatFloat(distance));
        return std::nullopt;
    }
    // Taken from the array itself, so the check keeps the index below within OldRackModelNames
    // even when a name is added. Saved type numbers are positions in that array, so its order must
    // not change.
    constexpr int KindCount = static_cast<int>(std::size(OldDataController::OldRackModelNames));
    if (old.type < 0 || old.type >= KindCount) {
        Error("旧货架【" + old.name + "】的类别【" + std::to_string(old.type) + "】未知，已跳过");
        return std::nullopt;
    }

    RackItemData data;
    // The record carries no item id; the model name returned beside it is what still tells the old
    // kind.
    data.RackGoodsID = -1;
    data.RackID = RackIdNull;
    data.SetMyPosition(position);
    // The old rotation is a single angle, applied about the vertical axis.
    data.SetMyRotation(Transform::Euler(glm::vec3(0.0f, angle, 0.0f)));
    data.OnSet = old.canUsed;
    data.RackLayoutDatas = std::move(layers);
    return std::pair{std::move(data), std::string(OldDataController::OldRackModelNames[old.type])};
}

void ConvertOldRacks() {
    const int lastIndex = LastIndex();
    if (HasOldData(lastIndex)) {
        // Created before any entry is parsed, so an empty list means old data was found but
        // nothing could be used, while nullopt means there was none.
        OldDataController::allOldRack.emplace();
        Warn("检测到【" + std::to_string(GameTool::GetInt(OldDataController::CountKey)) +
             "】个旧货架，正在解析");
        std::vector<StorageData> parsed;
        for (int i = 0; i <= lastIndex; ++i) {
            const std::string text = GameTool::GetString(EntryKey(i));
            if (text.empty()) continue;
            // Logged before parsing, because the key is deleted below and the log is then the only
            // place left for an entry that cannot be converted.
            Error("（旧货架数据）" + text);
            if (std::optional<StorageData> old = ParseStorageData(text)) parsed.push_back(std::move(*old));
        }
        Warn("从Json中解析到" + std::to_string(parsed.size()) + "个旧货架");
        for (const StorageData& old : parsed)
            if (auto converted = Convert(old))
                OldDataController::allOldRack->push_back(std::move(*converted));
    }
    // Covers the same indices that were read, and runs even when no old data was found. The count
    // was read into lastIndex at the start, so deleting its key last does not affect the range.
    for (int i = 0; i <= lastIndex; ++i)
        GameTool::DeleteKey(EntryKey(i));
    GameTool::DeleteKey(OldDataController::CountKey);
}

}  // namespace

void OldDataController::StartHandleOldData() {
    // A second run would find the keys gone and leave allOldRack empty, so the racks must be taken
    // over before this is called again.
    allOldRack.reset();
    GameTool::LogDivider(DividerLength);
    Warn("开始检索旧数据");
    ConvertOldRacks();
    if (GameTool::HasKey(AbandonedKey)) GameTool::DeleteKey(AbandonedKey);
    Warn("旧数据处理结束");
    GameTool::LogDivider(DividerLength);
}

}  // namespace mm
