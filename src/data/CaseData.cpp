/*
 * Converts one delivered box between its members and a line of JSON. Writing replaces a price that
 * JSON cannot hold, and reading starts from a default box, so that a damaged member costs that
 * member and not the whole record.
 */
#include "data/CaseData.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "data/JsonNumber.h"
#include "data/JsonRead.h"
#include "framework/GameTool.h"
#include "host/BoundedJson.h"
#include "host/Log.h"

namespace mm {
namespace {

using Json = JsonRead::Json;

}  // namespace

std::string CaseData::ToJson() const {
    float written = price;
    // JSON has no form for NaN or infinity, and nlohmann would write null, which is no number when
    // read back.
    if (!std::isfinite(written)) {
        GameTool::LogError("数据管理：箱子数据的价格无效，按0保存");
        written = 0.0f;
    }
    Json json;
    json["boxType"] = boxType;
    json["type"] = type;
    json["count"] = count;
    // nlohmann writes every floating-point number with a decimal point ("0.0", "3.0").
    json["price"] = ShortestJsonNumber(written);
    return json.dump();
}

std::optional<CaseData> CaseData::FromJson(std::string_view text) {
    Json json;
    std::string error;
    if (!BoundedJson::Parse(text, json, error) || !json.is_object()) {
        GameTool::LogError("数据管理：箱子数据不是JSON对象：" + Log::Quote(text));
        return std::nullopt;
    }
    CaseData data;
    bool intact = JsonRead::Int(json, "boxType", data.boxType);
    // The read stands left of && so that it runs even after an earlier member failed.
    intact = JsonRead::Int(json, "type", data.type) && intact;
    intact = JsonRead::Int(json, "count", data.count) && intact;
    intact = JsonRead::Float(json, "price", data.price) && intact;
    if (!intact) GameTool::LogError("数据管理：箱子数据的成员类型错误，使用默认值：" + Log::Quote(text));
    return data;
}

}  // namespace mm
