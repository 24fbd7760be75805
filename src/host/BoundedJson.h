#pragma once
// The one way to parse JSON that comes from outside the program: saved records (tasks, boxes, racks,
// customers, any later record) and fetched settings. A text over MaxBytes or nested deeper than MaxDepth is
// refused before a document is built, so that a damaged or hostile save can neither exhaust the stack (the
// writer and the destructor recurse over the nesting) nor the memory; the caller treats a refusal like any
// other damaged record. Member reads that never throw are in data/JsonRead.h.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace mm {

class BoundedJson {
public:
    BoundedJson() = delete;

    // Arrays and objects inside each other, the outermost counting 1.
    static constexpr int MaxDepth = 64;
    // 1 MiB: far above any record the game writes.
    static constexpr std::size_t MaxBytes = std::size_t{1} << 20;

    // Parses text into out. Answers false, with a short reason in error and out left as it was, for a text
    // over a limit or not valid JSON (one value with nothing after it but white space).
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& error);
    static bool Parse(std::string_view text, nlohmann::ordered_json& out, std::string& error);
};

}  // namespace mm
