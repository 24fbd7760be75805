// Routines started and ended again and again in play (a passer-by setting off on a new walk) reuse their
// frames and states: after the first run nothing is allocated.

#include <gtest/gtest.h>

#include "frame/AllocationCounter.h"
#include "host/BlockPool.h"
#include "host/GameObject.h"
#include "host/Routine.h"
#include "support/EngineFixture.h"

namespace mm::test {
namespace {

class Walker : public Component {
public:
    int walks = 0;
    void SetOff(int legs) { StartRoutine(Walk(this, legs)); }

private:
    // Waits one frame per leg and only then counts the walk, so a routine stopped midway leaves
    // walks unchanged. With two legs it suspends twice before adding one.
    static Routine Walk(Walker* self, int legs) {
        for (int i = 0; i < legs; ++i)
            co_await WaitFrame{};
        ++self->walks;
    }
};

using RoutinePool = EngineFixture;

TEST_F(RoutinePool, ARoutineStartedAgainAfterItEndedAllocatesNothing) {
    auto* walker = GameObject::Create("Walker")->AddComponent<Walker>();
    walker->SetOff(2);  // the first walk takes its blocks from the heap
    Step(3);
    ASSERT_EQ(walker->walks, 1);

    // Armed only after the first walk has ended, so its blocks are free to be reused; three steps
    // per round let each two-leg walk end before the next begins.
    AllocationCounter::Arm();
    for (int i = 0; i < 10; ++i) {
        walker->SetOff(2);
        Step(3);
    }
    const std::int64_t allocations = AllocationCounter::Disarm();
    EXPECT_EQ(walker->walks, 11);
    EXPECT_EQ(allocations, 0);
}

TEST_F(RoutinePool, StoppedRoutinesGiveTheirBlocksBackAndSeveralRunAtOnce) {
    auto* walker = GameObject::Create("Walker")->AddComponent<Walker>();
    for (int i = 0; i < 3; ++i)
        walker->SetOff(100);
    Step();
    walker->StopAllRoutines();
    Step();
    EXPECT_EQ(walker->walks, 0) << "stopped before the end";
    // At least six, not exactly six: the pool's count is static and can include blocks released
    // before this test.
    EXPECT_GE(BlockPool::KeptBlocks(), 6u) << "three frames and three states kept";
    for (int i = 0; i < 3; ++i)
        walker->SetOff(1);
    Step(2);
    EXPECT_EQ(walker->walks, 3);
}

TEST(BlockPoolTest, KeepsBlocksBySizeAndHandsBigOnesToTheHeap) {
    void* a = BlockPool::Allocate(100);
    BlockPool::Release(a, 100);
    EXPECT_EQ(BlockPool::Allocate(120), a) << "100 and 120 bytes share a size";
    void* b = BlockPool::Allocate(200);
    EXPECT_NE(b, a);
    BlockPool::Release(b, 200);
    // The 120-byte request was given this block again, so it is returned with that size. Both
    // small blocks are back before the count is read, leaving the 65536-byte block as the only one
    // that could change it.
    BlockPool::Release(a, 120);
    const std::size_t kept = BlockPool::KeptBlocks();
    void* big = BlockPool::Allocate(64 * 1024);
    BlockPool::Release(big, 64 * 1024);
    EXPECT_EQ(BlockPool::KeptBlocks(), kept) << "a big block is not kept";
}

}  // namespace
}  // namespace mm::test
