/*
 * Translates between a customer's state and its stored name through one table indexed by the
 * enum's integer value, so the table order must match the enum order.
 */
#include "customers/E_NpcInShopBehaviourState.h"

#include <array>

namespace mm {
namespace {
constexpr std::array<std::string_view, NpcInShopStateCount> Names = {
    "准备入店", "抉择选购商品", "正在货架前", "正在取货", "游荡",
    "去排队",   "等待结算",     "正在结算",   "排队闲聊", "离开店铺",
};
}  // namespace

std::string_view NpcInShopStateName(E_NpcInShopBehaviourState state) {
    const int i = static_cast<int>(state);
    // A value cast from a bad integer gives an empty name instead of reading past the table.
    return i >= 0 && i < NpcInShopStateCount ? Names[static_cast<std::size_t>(i)] : std::string_view();
}

std::optional<E_NpcInShopBehaviourState> NpcInShopStateFromName(std::string_view name) {
    for (int i = 0; i < NpcInShopStateCount; ++i)
        if (Names[static_cast<std::size_t>(i)] == name) return static_cast<E_NpcInShopBehaviourState>(i);
    return std::nullopt;
}

}  // namespace mm
