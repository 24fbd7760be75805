/*
 * Converts a rack record to compact JSON text and back, and copies a transform's placement into
 * the record. FromJson begins with a default record and overwrites the members it can read, so one
 * damaged member does not cost the whole rack. ToJson and FromJson share the member names and
 * array lengths: a name changed in only one of them makes saved values fall back to defaults
 * without a log line.
 */
#include "data/RackItemData.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "data/JsonNumber.h"
#include "data/JsonRead.h"
#include "framework/GameTool.h"
#include "host/BoundedJson.h"
#include "host/Log.h"
#include "host/Transform.h"

namespace mm {
namespace {

using Json = JsonRead::Json;
constexpr const char* LogPrefix = "货架数据：";

// The float as the double its shortest decimal text stands for ("2.3", not the digits of its binary value);
// a value that is not finite is written as 0.
double Written(float value) {
    // JSON has no number for NaN or infinity. The library would write null, and ReadFloats would
    // then refuse the whole array on loading.
    return std::isfinite(value) ? ShortestJsonNumber(value) : 0.0;
}

// All or nothing: the numbers go into a local array first, so a wrong length or one bad element
// leaves out as it was, never half old and half new.
template <std::size_t N>
bool ReadFloats(const Json& object, const char* member, std::array<float, N>& out) {
    const auto it = object.find(member);
    if (it == object.end()) return true;
    if (!it->is_array() || it->size() != N) return false;
    std::array<float, N> read{};
    for (std::size_t i = 0; i < N; ++i)
        if (!JsonRead::AsFloat((*it)[i], read[i])) return false;
    out = read;
    return true;
}

void WrongKind(const char* member, const Json& json) {
    // The replace handler puts a substitute character in place of invalid UTF-8, where dump would
    // otherwise throw.
    GameTool::LogError(std::string(LogPrefix) + "成员\"" + member + "\"的类型不对，使用默认值：" +
                       Log::Quote(json.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

}  // namespace

void RackItemData::RecordPosAndRot(const Transform& transform) {
    glm::vec3 p = transform.localPosition();
    // Depends on OnSet as it is now, so set it before recording: a height of 0.4 is stored as 0
    // for a placed rack and as 0.4 for an unplaced one.
    if (OnSet) p.y = 0.0f;
    SetMyPosition(p);
    SetMyRotation(transform.localRotation());
}

std::string RackItemData::ToJson() const {
    Json json;
    // The JSON type keeps insertion order, so the order of these assignments is the order in the
    // saved text.
    json["OnSet"] = OnSet;
    json["Pos"] = Json::array({Written(Pos[0]), Written(Pos[1]), Written(Pos[2])});
    json["Rot"] = Json::array({Written(Rot[0]), Written(Rot[1]), Written(Rot[2]), Written(Rot[3])});
    json["RackGoodsID"] = RackGoodsID;
    json["RackID"] = RackID;
    // Made an array explicitly, so a rack without layers is written as []; a default Json would be
    // written as null, which FromJson logs as the wrong kind.
    Json layers = Json::array();
    for (const RackLayoutData& layer : RackLayoutDatas)
        layers.push_back({{"GoodsID", layer.GoodsID}, {"Count", layer.Count}});
    json["RackLayoutDatas"] = std::move(layers);
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<RackItemData> RackItemData::FromJson(std::string_view text) {
    Json json;
    std::string error;
    if (!BoundedJson::Parse(text, json, error) || !json.is_object()) {
        GameTool::LogError(std::string(LogPrefix) + "不是JSON对象：" + Log::Quote(text));
        return std::nullopt;
    }
    RackItemData data;
    if (!JsonRead::Bool(json, "OnSet", data.OnSet)) WrongKind("OnSet", json);
    if (!ReadFloats(json, "Pos", data.Pos)) WrongKind("Pos", json);
    if (!ReadFloats(json, "Rot", data.Rot)) WrongKind("Rot", json);
    if (!JsonRead::Int(json, "RackGoodsID", data.RackGoodsID)) WrongKind("RackGoodsID", json);
    if (!JsonRead::String(json, "RackID", data.RackID)) WrongKind("RackID", json);
    if (const auto it = json.find("RackLayoutDatas"); it != json.end()) {
        if (!it->is_array()) {
            WrongKind("RackLayoutDatas", json);
        } else {
            for (const Json& item : *it) {
                RackLayoutData layer;
                // A layer that cannot be read stays in its place as an empty layer.
                if (!item.is_object()) {
                    WrongKind("RackLayoutDatas", json);
                    data.RackLayoutDatas.push_back(layer);
                    continue;
                }
                // With {"GoodsID":5,"Count":"x"} the layer keeps goods 5 and gets count 0.
                if (!JsonRead::Int(item, "GoodsID", layer.GoodsID)) WrongKind("GoodsID", json);
                if (!JsonRead::Int(item, "Count", layer.Count)) WrongKind("Count", json);
                data.RackLayoutDatas.push_back(layer);
            }
        }
    }
    return data;
}

}  // namespace mm
