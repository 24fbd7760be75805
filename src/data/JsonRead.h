#pragma once
// Member reads of saved JSON records that never throw: a missing member leaves the value as it is and
// counts as read; a member of the wrong kind (or a number out of range) leaves it too and answers false,
// so that the caller can log it.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace mm {

class JsonRead {
public:
    using Json = nlohmann::ordered_json;

    // Integers, and floating-point numbers without a fractional part, that fit an int.
    static bool Int(const Json& object, const char* member, int& value);
    // Finite numbers within the float range.
    static bool Float(const Json& object, const char* member, float& value);
    static bool Bool(const Json& object, const char* member, bool& value);
    static bool String(const Json& object, const char* member, std::string& value);

    // The same for a JSON value itself (an array element).
    static bool AsInt(const Json& v, int& value);
    static bool AsFloat(const Json& v, float& value);
};

}  // namespace mm
