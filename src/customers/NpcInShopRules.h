#pragma once
// The decisions of a customer inside the shop, apart from the scene: how many goods it wants, how many it
// takes in one visit, what it does next, and whether a visit takes anything.

#include <vector>

#include "customers/E_NpcInShopBehaviourState.h"

namespace mm {

class NpcInShopRules {
public:
    static constexpr int MaxFailedVisits = 3;
    static constexpr int MaxQueuePlaces = 4;
    static constexpr float ChatChance = 0.8f;

    // The integer part of a uniform draw in [1, 2 (L + 1) + 3], L the counter-licence level.
    static int DrawWantedCount(int counterLevel);
    // The upper bound of that draw.
    static float WantedCountUpperBound(int counterLevel) { return 2.0f * (counterLevel + 1) + 3.0f; }
    // Products asked of a shelf in one visit: uniform in [1, needBuyCount - 1]; 1 when needBuyCount is 1.
    static int DrawTakeCount(int needBuyCount);
    // Whether the wanted count must be drawn (again): not decided yet, or drawn as 1 last time.
    static bool NeedsNewWantedCount(int needBuyCount) { return needBuyCount <= 1; }

    enum class Choice { VisitRack, Queue, LeaveWithoutBag };
    // What a customer that stands still in the choosing state does: visit another shelf while it wants more,
    // has failed fewer than three visits and a shelf with goods exists; otherwise queue with what it holds,
    // or leave when it holds nothing.
    static Choice Choose(int basketCount, int needBuyCount, int retryCount, bool shelfAvailable);
    // Whether asking for more is still allowed (before a shelf is drawn).
    static bool WantsMore(int basketCount, int needBuyCount, int retryCount) {
        return basketCount < needBuyCount && retryCount < MaxFailedVisits;
    }
    // Whether a visit to a shelf whose first product is firstId takes anything: the shelf holds goods and
    // no product of that id is in the basket yet.
    static bool VisitTakes(int firstId, int shelfCount, const std::vector<int>& basketIds);
    // Whether a state leaves the shop when the shop holds no goods and the basket is empty.
    static bool LeavesWhenShopEmpty(E_NpcInShopBehaviourState state, int basketCount) {
        return state != E_NpcInShopBehaviourState::离开店铺 && basketCount == 0;
    }
};

}  // namespace mm
