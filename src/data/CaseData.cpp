#include "data/CaseData.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "data/JsonRead.h"
#include "framework/GameTool.h"
#include "host/BoundedJson.h"
#include "host/Log.h"

namespace mm {
namespace {

using Json = nlohmann::ordered_json;

// The float as the double its shortest decimal text stands for, so that 2.3f is written "2.3" rather than
// the digits of its binary value.
double ShortestDouble(float value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    if (ec != std::errc()) return static_cast<double>(value);
    double out = 0.0;
    std::from_chars(text, end, out);
    return out;
}

bool ReadInt(const Json& object, const char* member, int& value) {
    const auto it = object.find(member);
    if (it == object.end()) return true;
    const Json& v = *it;
    if (v.is_number_integer()) {
        const auto wide = v.get<long long>();
        if (v.is_number_unsigned() &&
            v.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
            return false;
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return false;
        value = static_cast<int>(wide);
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int>::min() ||
            d > std::numeric_limits<int>::max())
            return false;
        value = static_cast<int>(d);
        return true;
    }
    return false;
}

bool ReadFloat(const Json& object, const char* member, float& value) {
    const auto it = object.find(member);
    if (it == object.end()) return true;
    return JsonRead::AsFloat(*it, value);
}

}  // namespace

std::string CaseData::ToJson() const {
    float written = price;
    if (!std::isfinite(written)) {
        GameTool::LogError("数据管理：箱子数据的价格无效，按0保存");
        written = 0.0f;
    }
    Json json;
    json["boxType"] = boxType;
    json["type"] = type;
    json["count"] = count;
    // nlohmann writes every floating-point number with a decimal point ("0.0", "3.0").
    json["price"] = ShortestDouble(written);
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
    bool intact = ReadInt(json, "boxType", data.boxType);
    intact = ReadInt(json, "type", data.type) && intact;
    intact = ReadInt(json, "count", data.count) && intact;
    intact = ReadFloat(json, "price", data.price) && intact;
    if (!intact) GameTool::LogError("数据管理：箱子数据的成员类型错误，使用默认值：" + Log::Quote(text));
    return data;
}

}  // namespace mm
