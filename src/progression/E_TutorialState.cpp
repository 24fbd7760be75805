/*
 * Converts tutorial steps to text and back through one table, in which the position of a name is
 * the numeric value of its state.
 */
#include "progression/E_TutorialState.h"

#include <array>
#include <cctype>
#include <charconv>

namespace mm {
namespace {

// Order must match the enum values. Too many names fail to compile, but one too few leaves an
// empty entry at the end.
constexpr std::array<std::string_view, TutorialLastStep + 1> Names{
    "NULL",     "介绍游戏",     "弹窗引导", "视角控制", "移动控制", "拿取盒子",       "摆放货物",
    "丢弃盒子", "设置价格标签", "引导开店", "收银台",   "购买商品", "结算购物车商品", "等待关闭商店",
    "商品派送", "结束一天",     "结账五次", "许可证",   "新货架",   "商店拓展",       "引导完成",
};

std::string_view Trim(std::string_view text) {
    // The cast matters because the bytes of the Chinese names can be negative as char, which
    // std::isspace does not accept.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string TutorialStateName(E_TutorialState state) {
    const int value = static_cast<int>(state);
    // A value outside the table becomes its number, which ParseTutorialState rejects.
    if (value < 0 || value > TutorialLastStep) return std::to_string(value);
    return std::string(Names[static_cast<std::size_t>(value)]);
}

std::optional<E_TutorialState> ParseTutorialState(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    // Only text that is a number to its end counts as one: " 16 " is trimmed and gives 结账五次, while
    // "16a" goes on to the names and finds none.
    if (auto [ptr, ec] = std::from_chars(text.data(), end, value); ec == std::errc() && ptr == end) {
        if (value < 0 || value > TutorialLastStep) return std::nullopt;
        return static_cast<E_TutorialState>(value);
    }
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (SameIgnoringCase(text, Names[i])) return static_cast<E_TutorialState>(i);
    return std::nullopt;
}

}  // namespace mm
