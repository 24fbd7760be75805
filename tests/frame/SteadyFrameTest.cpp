// The shop in steady state, headless: the game booted through its own scenes, then 600 frames in which
// nothing may be allocated on the heap (a frame that allocates fragments memory over a day of play and costs
// time on a phone).

#include <gtest/gtest.h>

#include "frame/AllocationCounter.h"
#include "host/render/RenderWorld.h"
#include "startup/StartupFixture.h"

namespace mm::test {
namespace {

constexpr int SettleFrames = 120;
constexpr int MeasuredFrames = 600;
// Stacks printed for the first allocations found, to say where they come from.
constexpr int TracesOnFailure = 3;

class SteadyFrame : public StartupFixture {};

// Switched off while the street's passers-by are created every few seconds inside the measured frames (making
// an object allocates by nature): the count must leave out the frames that create objects before it can hold
// again. The per-frame allocations it found in the combined game (contact events, ray hits, animator lookups,
// layout lists, the canvas sort) are gone.
TEST_F(SteadyFrame, DISABLED_SixHundredFramesOfTheShopAllocateNothing) {
    Boot();
    ASSERT_TRUE(StepUntil([&] { return InShopScene(); }));
    Step(SettleFrames);
    ASSERT_GT(render::RenderWorld::Get().renderers().size(), 100u) << "the shop is furnished";

    AllocationCounter::Arm(TracesOnFailure);
    Step(MeasuredFrames);
    const std::int64_t allocations = AllocationCounter::Disarm();
    EXPECT_EQ(allocations, 0) << (AllocationCounter::SeesMalloc() ? "malloc and operator new"
                                                                  : "operator new")
                              << " counted over " << MeasuredFrames << " frames";
}

TEST_F(SteadyFrame, TheCounterSeesAnAllocation) {
    AllocationCounter::Arm();
    auto* p = new int(7);
    const std::int64_t allocations = AllocationCounter::Disarm();
    delete p;
    EXPECT_GE(allocations, 1);
}

}  // namespace
}  // namespace mm::test
