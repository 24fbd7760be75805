/*
 * Draws how many goods a customer wants and takes, and picks its next step from basket, failed
 * visits and shelf stock.
 */
#include "customers/NpcInShopRules.h"

#include <algorithm>

#include "host/Random.h"

namespace mm {

int NpcInShopRules::DrawWantedCount(int counterLevel) {
    // The cast drops the fraction: at level 0 the draw spans 1 to 5, so 4.7 means four products.
    return static_cast<int>(Random::Range(1.0f, WantedCountUpperBound(counterLevel)));
}

int NpcInShopRules::DrawTakeCount(int needBuyCount) {
    return needBuyCount <= 1 ? 1 : Random::Range(1, needBuyCount);
}

NpcInShopRules::Choice NpcInShopRules::Choose(int basketCount, int needBuyCount, int retryCount,
                                              bool shelfAvailable) {
    if (WantsMore(basketCount, needBuyCount, retryCount) && shelfAvailable) return Choice::VisitRack;
    return basketCount == 0 ? Choice::LeaveWithoutBag : Choice::Queue;
}

bool NpcInShopRules::VisitTakes(int firstId, int shelfCount, const std::vector<int>& basketIds) {
    if (shelfCount <= 0 || firstId < 0) return false;
    return std::find(basketIds.begin(), basketIds.end(), firstId) == basketIds.end();
}

}  // namespace mm
