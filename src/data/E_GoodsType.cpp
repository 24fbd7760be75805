/*
 * Converts item categories to and from text through one table that pairs enum values with their
 * written names. Writing scans the table for the value. Reading trims the text, tries the names
 * and then falls back to a whole number. Both directions share the table, so a value missing from
 * it can be neither written nor read.
 */
#include "data/E_GoodsType.h"

#include <array>
#include <utility>

#include "data/InvariantNumber.h"
#include "host/TextTrim.h"

namespace mm {
namespace {

constexpr std::array<std::pair<E_GoodsType, std::string_view>, 11> Names{{
    {E_GoodsType::Null, "NULL"},
    {E_GoodsType::干, "干"},
    {E_GoodsType::果蔬, "果蔬"},
    {E_GoodsType::冰鲜, "冰鲜"},
    {E_GoodsType::冷冻, "冷冻"},
    {E_GoodsType::干架, "干架"},
    {E_GoodsType::果蔬架, "果蔬架"},
    {E_GoodsType::冰鲜架, "冰鲜架"},
    {E_GoodsType::冷冻架, "冷冻架"},
    {E_GoodsType::储物架, "储物架"},
    {E_GoodsType::许可证, "许可证"},
}};

// Bytes of multi-byte UTF-8 characters lie outside A to Z, so the Chinese names pass through
// unchanged and must match exactly.
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string_view GoodsTypeName(E_GoodsType type) {
    for (const auto& [value, name] : Names) {
        if (value == type) return name;
    }
    return "";
}

bool TryParseGoodsType(std::string_view text, E_GoodsType& type) {
    text = TrimAsciiSpace(text);
    for (const auto& [value, name] : Names) {
        if (EqualsIgnoringAsciiCase(text, name)) {
            type = value;
            return true;
        }
    }
    int number = 0;
    if (!InvariantNumber::TryParseInt(text, number)) return false;
    for (const auto& [value, name] : Names) {
        // "+3" gives 冷冻, while "10" matches no pair and fails, so no undefined value gets into the
        // enum.
        if (static_cast<int>(value) == number) {
            type = value;
            return true;
        }
    }
    return false;
}

}  // namespace mm
