// Ten shop days in simulated time with customers at the cap: shelves restocked by the test, the counter's
// progress moved as a cashier would, the shop closed at the end of each day until it is empty. No customer
// stays longer than a bound, the in-shop count always matches the customers that still count, and every
// day can be ended.

#include <map>

#include "customers/CustomersFixture.h"

namespace mm::test {
namespace {

using S = E_NpcInShopBehaviourState;

// A customer's whole visit, from spawn to the start of its walk home, stays under this.
constexpr double VisitBound = 150.0;
constexpr double DaySeconds = 300.0;

class Soak : public CustomersFixture {
protected:
    // The counter: once the first customer has laid its goods down, scan, take the money and finish.
    void Cashier(double now) {
        if (shop.queue.empty()) return;
        Npc_InShop* front = shop.queue.front();
        if (front->State() != S::正在结算 || shop.counter.size() < front->onBuyGoods.size()) {
            stepStarted = now;
            return;
        }
        static constexpr int Progress[] = {2, 1, 3, 4};
        const int step = static_cast<int>((now - stepStarted) / 0.7);
        if (step < 4) shop.paymentState = std::max(shop.paymentState, Progress[step]);
        if (front->State() == S::离开店铺) shop.counter.clear();
    }

    double stepStarted = 0.0;
};

TEST_F(Soak, TenDaysAtTheCapLeaveNoStuckCustomerAndNoCountDrift) {
    NpcManager* m = BuildManager(6);
    std::vector<TestShelf*> shelves = {AddShelf({-4.0f, 0.0f, 4.0f}, 0, 2.0f, 20),
                                       AddShelf({0.0f, 0.0f, 5.0f}, 1, 3.5f, 20),
                                       AddShelf({4.0f, 0.0f, 4.0f}, 2, 1.25f, 20)};
    // Customers by instance id: a customer made after another one's end may take its memory, so its address
    // would mistake it for the one before (never counted as served, its visit timed from the other's start).
    std::map<int, double> firstSeen;
    std::map<int, double> leftAt;
    double now = 0.0;
    int served = 0;
    double longest = 0.0;
    for (int day = 0; day < 10; ++day) {
        // From the sixth day the second counter licence raises the cap to six.
        if (day == 5) UnlockData::UnlockLicence(16, UnlockData::MoneytableType);
        open = true;
        const int frames = static_cast<int>(DaySeconds * 60.0);
        for (int f = 0; f < frames; ++f) {
            Step();
            now += FrameTime;
            Cashier(now);
            if (shop.paymentState == 0 && shop.queue.empty()) shop.counter.clear();
            for (TestShelf* s : shelves)
                if (shop.HasCount(s) < 5) s->Stock(10);
            int counting = 0;
            for (Npc_InShop* c : LiveCustomers()) {
                const int id = c->GetInstanceID();
                firstSeen.emplace(id, now);
                if (c->State() == S::离开店铺 && !leftAt.count(id)) {
                    leftAt[id] = now;
                    longest = std::max(longest, now - firstSeen[id]);
                    ++served;
                }
                if (c->countsInShop()) ++counting;
                ASSERT_LT(now - firstSeen[id] - (leftAt.count(id) ? now - leftAt[id] : 0.0), VisitBound)
                    << "day " << day << " state " << static_cast<int>(c->State());
            }
            ASSERT_EQ(m->InShopNpcCount(), counting) << "day " << day;
            ASSERT_LE(m->InShopNpcCount(), 3 * NpcManager::CounterLevel());
            ASSERT_LE(shop.queue.size(), 4u);
        }
        // Closing time: no new customers; the ones inside finish and the day can end.
        open = false;
        ASSERT_TRUE(StepUntil([&] {
            Cashier(now += FrameTime);
            return m->InShopNpcCount() == 0;
        }, VisitBound)) << "day " << day;
        EXPECT_EQ(GameTool::GetString("IN_SHOP_NPC_DATA"), "0@");
    }
    EXPECT_EQ(NpcManager::CounterLevel(), 2);
    EXPECT_GT(served, 100);
    EXPECT_LT(longest, VisitBound);
    EXPECT_TRUE(errors.empty()) << errors.front();
    RecordProperty("served", served);
    RecordProperty("longest_visit_s", std::to_string(longest));
}

}  // namespace
}  // namespace mm::test
