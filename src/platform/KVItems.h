#pragma once
// The property set of one analytics event or user-property report: text keys with integer, float, double or
// text values, kept in the order they were added.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace mm {

class KVItems {
public:
    using Value = std::variant<int, float, double, std::string>;
    using Item = std::pair<std::string, Value>;

    KVItems() = default;
    KVItems(std::initializer_list<Item> items);

    // Sets key to value: a new key goes to the end, an existing one keeps its place.
    KVItems& Add(std::string key, Value value);
    bool Remove(std::string_view key);
    const Value* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    std::size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    std::vector<Item>::const_iterator begin() const { return items_.begin(); }
    std::vector<Item>::const_iterator end() const { return items_.end(); }

    // A JSON object in insertion order; numbers stay numbers, floats are written in their shortest form.
    nlohmann::ordered_json ToJson() const;
    // ToJson() as compact text (invalid UTF-8 in texts is replaced, never thrown).
    std::string ToJsonString() const;

    bool operator==(const KVItems&) const = default;

private:
    std::vector<Item> items_;
};

// A value as JSON (shared by the analytics writers).
nlohmann::ordered_json ToJson(const KVItems::Value& value);

}  // namespace mm
