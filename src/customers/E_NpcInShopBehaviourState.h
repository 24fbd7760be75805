#pragma once
// The states of a customer inside the shop, stored as an int; the names are also written into the
// customer's save record.

#include <optional>
#include <string_view>

namespace mm {

enum class E_NpcInShopBehaviourState {
    准备入店 = 0,    // just spawned; nothing done yet
    抉择选购商品 = 1,  // decides whether to visit another rack, queue, or leave
    正在货架前 = 2,  // a rack has been chosen and the walk to it started; lasts one frame
    正在取货 = 3,    // the take routine runs
    游荡 = 4,        // the queue was full; strolls nearby and retries after 5 s
    去排队 = 5,      // joins or keeps its place in the checkout queue
    等待结算 = 6,    // first in the queue and standing at the counter; lasts one frame
    正在结算 = 7,    // the checkout routine runs
    排队闲聊 = 8,    // idle chat while waiting in the queue; back to 5 after 5 s
    离开店铺 = 9,    // walks to the door, then hands over to the street walker
};

inline constexpr int NpcInShopStateCount = 10;

// The state's name as the save record writes it.
std::string_view NpcInShopStateName(E_NpcInShopBehaviourState state);
// The state of that name; nothing for an unknown name.
std::optional<E_NpcInShopBehaviourState> NpcInShopStateFromName(std::string_view name);

}  // namespace mm
