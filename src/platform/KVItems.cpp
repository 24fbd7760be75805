/*
 * Keeps a small property list as a vector of pairs and turns it into JSON. Lookups scan the
 * vector, which preserves insertion order and leaves at most one entry per key, since additions go
 * through Add. Each value is converted by its stored type, and the ordered JSON object carries the
 * same order into the text.
 */
#include "platform/KVItems.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace mm {

// Goes through Add, so a repeated key keeps its first place and takes the last value: a=1, b=2,
// a=3 becomes a=3, b=2.
KVItems::KVItems(std::initializer_list<Item> items) {
    for (const Item& item : items)
        Add(item.first, item.second);
}

KVItems& KVItems::Add(std::string key, Value value) {
    const auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.first == key; });
    if (it != items_.end()) {
        it->second = std::move(value);
    } else {
        items_.emplace_back(std::move(key), std::move(value));
    }
    return *this;
}

bool KVItems::Remove(std::string_view key) {
    return std::erase_if(items_, [&](const Item& i) { return i.first == key; }) > 0;
}

// The pointer refers into the vector, so a later Add or Remove can invalidate it.
const KVItems::Value* KVItems::Find(std::string_view key) const {
    const auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.first == key; });
    return it == items_.end() ? nullptr : &it->second;
}

nlohmann::ordered_json ToJson(const KVItems::Value& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, float>) {
                // JSON has no infinities or NaN: they are written as null.
                if (!std::isfinite(v)) return nullptr;
                // 0.1f as 0.1, not as the double nearest to it (0.10000000149011612).
                char text[32];
                const auto written = std::to_chars(text, text + sizeof(text), v);
                // Starts as the plain widened value, then takes the double parsed from the float's
                // shortest text.
                double shortest = v;
                std::from_chars(text, written.ptr, shortest);
                return shortest;
            } else if constexpr (std::is_same_v<V, double>) {
                if (!std::isfinite(v)) return nullptr;
                return v;
            } else {
                return v;
            }
        },
        value);
}

nlohmann::ordered_json KVItems::ToJson() const {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : items_)
        object[key] = mm::ToJson(value);
    return object;
}

std::string KVItems::ToJsonString() const {
    return ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace mm
