// A customer's decisions: wanted counts per counter level, take counts per visit, what it does next and
// which visits take anything.

#include <gtest/gtest.h>

#include <algorithm>

#include "customers/NpcInShopRules.h"
#include "host/Random.h"

namespace mm::test {
namespace {

using Rules = NpcInShopRules;

TEST(NpcInShopRules, WantedCountLiesInItsRangePerCounterLevel) {
    struct Case {
        int level;
        int most;  // the largest count drawn short of an exact upper draw
    };
    const Case cases[] = {{0, 4}, {1, 6}, {2, 8}, {4, 12}};
    Random::Seed(21);
    for (const Case& c : cases) {
        int low = 100, high = 0;
        for (int i = 0; i < 4000; ++i) {
            const int n = Rules::DrawWantedCount(c.level);
            low = std::min(low, n);
            high = std::max(high, n);
        }
        EXPECT_EQ(low, 1) << c.level;
        // The exact upper bound may be drawn once in a long while.
        EXPECT_GE(high, c.most) << c.level;
        EXPECT_LE(high, c.most + 1) << c.level;
        EXPECT_FLOAT_EQ(Rules::WantedCountUpperBound(c.level), static_cast<float>(c.most + 1));
    }
    // Not decided yet, or drawn as 1: drawn again at the next choice.
    EXPECT_TRUE(Rules::NeedsNewWantedCount(-1));
    EXPECT_TRUE(Rules::NeedsNewWantedCount(1));
    EXPECT_FALSE(Rules::NeedsNewWantedCount(2));
}

TEST(NpcInShopRules, ATakeAsksForOneToOneLessThanWanted) {
    Random::Seed(7);
    EXPECT_EQ(Rules::DrawTakeCount(1), 1);
    EXPECT_EQ(Rules::DrawTakeCount(2), 1);
    int low = 100, high = 0;
    for (int i = 0; i < 2000; ++i) {
        const int n = Rules::DrawTakeCount(5);
        low = std::min(low, n);
        high = std::max(high, n);
    }
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 4);
}

TEST(NpcInShopRules, ChoiceVisitsQueuesOrLeaves) {
    using C = Rules::Choice;
    struct Case {
        const char* name;
        int basket, wanted, failed;
        bool shelf;
        C choice;
    };
    const Case cases[] = {
        {"wants more, a shelf exists", 0, 3, 0, true, C::VisitRack},
        {"two failed visits still look", 1, 3, 2, true, C::VisitRack},
        {"three failed visits give up and queue", 1, 3, 3, true, C::Queue},
        {"three failed visits with nothing leave", 0, 3, 3, true, C::LeaveWithoutBag},
        {"has enough", 3, 3, 0, true, C::Queue},
        {"took more than wanted", 5, 3, 0, true, C::Queue},
        {"no shelf with goods, holds some", 2, 5, 0, false, C::Queue},
        {"no shelf with goods, holds none", 0, 5, 0, false, C::LeaveWithoutBag},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rules::Choose(c.basket, c.wanted, c.failed, c.shelf), c.choice) << c.name;
}

TEST(NpcInShopRules, AVisitTakesOnlyAProductNotInTheBasketYet) {
    EXPECT_TRUE(Rules::VisitTakes(7, 3, {}));
    EXPECT_TRUE(Rules::VisitTakes(7, 3, {1, 2}));
    EXPECT_FALSE(Rules::VisitTakes(7, 3, {1, 7}));
    EXPECT_FALSE(Rules::VisitTakes(7, 0, {}));
    EXPECT_FALSE(Rules::VisitTakes(-1, 2, {}));
    EXPECT_TRUE(Rules::LeavesWhenShopEmpty(E_NpcInShopBehaviourState::正在取货, 0));
    EXPECT_FALSE(Rules::LeavesWhenShopEmpty(E_NpcInShopBehaviourState::正在取货, 1));
    EXPECT_FALSE(Rules::LeavesWhenShopEmpty(E_NpcInShopBehaviourState::离开店铺, 0));
}

}  // namespace
}  // namespace mm::test
