/*
 * Checks the kind and range of a JSON value before converting it, so bad data answers false
 * instead of throwing or wrapping round. Int and Float find the member and leave the checks to
 * AsInt and AsFloat; Bool and String check the kind themselves. The output is assigned only after
 * the checks pass.
 */
#include "data/JsonRead.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace mm {

bool JsonRead::AsInt(const Json& v, int& value) {
    constexpr long long Min = std::numeric_limits<int>::min();
    constexpr long long Max = std::numeric_limits<int>::max();
    // Unsigned values come first because is_number_integer is true for them too. Read as long
    // long, 18446744073709551615 would become -1 and pass the range check below.
    if (v.is_number_unsigned()) {
        const auto u = v.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(Max)) return false;
        value = static_cast<int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto wide = v.get<long long>();
        if (wide < Min || wide > Max) return false;
        value = static_cast<int>(wide);
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 3.0 gives 3 and 3.5 is refused. The range is checked before the cast, which is undefined
        // for a double outside int.
        if (!std::isfinite(d) || d != std::trunc(d) || d < static_cast<double>(Min) ||
            d > static_cast<double>(Max))
            return false;
        value = static_cast<int>(d);
        return true;
    }
    return false;
}

bool JsonRead::AsFloat(const Json& v, float& value) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    value = static_cast<float>(d);
    return true;
}

bool JsonRead::Int(const Json& object, const char* member, int& value) {
    const auto it = object.find(member);
    return it == object.end() || AsInt(*it, value);
}

bool JsonRead::Float(const Json& object, const char* member, float& value) {
    const auto it = object.find(member);
    return it == object.end() || AsFloat(*it, value);
}

bool JsonRead::Bool(const Json& object, const char* member, bool& value) {
    const auto it = object.find(member);
    if (it == object.end()) return true;
    if (!it->is_boolean()) return false;
    value = it->get<bool>();
    return true;
}

bool JsonRead::String(const Json& object, const char* member, std::string& value) {
    const auto it = object.find(member);
    if (it == object.end()) return true;
    if (!it->is_string()) return false;
    value = it->get<std::string>();
    return true;
}

}  // namespace mm
