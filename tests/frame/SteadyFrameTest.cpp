// The shop in steady state, headless: the game booted through its own scenes, then 600 frames in which
// nothing may be allocated on the heap (a frame that allocates fragments memory over a day of play and costs
// time on a phone).

#include <gtest/gtest.h>

#include <cstdlib>

#include "frame/AllocationCounter.h"
#include "host/Object.h"
#include "host/render/RenderWorld.h"
#include "startup/StartupFixture.h"

namespace mm::test {
namespace {

constexpr int SettleFrames = 120;
constexpr int MeasuredFrames = 600;
// With MM_ALLOCATION_TRACES set, the stacks of the first allocations of each measured frame are printed
// (frames that make objects included), to say where they come from.
constexpr int TracesPerFrame = 3;

class SteadyFrame : public StartupFixture {};

// Frames in which something new comes into the scene (a passer-by on the street every few seconds) allocate
// by nature: making an object is not steady state. Those frames are left out of the count, and reported;
// every other frame must allocate nothing.
TEST_F(SteadyFrame, SixHundredFramesOfTheShopAllocateNothing) {
    Boot();
    ASSERT_TRUE(StepUntil([&] { return InShopScene(); }));
    Step(SettleFrames);
    ASSERT_GT(render::RenderWorld::Get().renderers().size(), 100u) << "the shop is furnished";

    std::int64_t allocations = 0;
    int framesCreating = 0;
    const int traces = std::getenv("MM_ALLOCATION_TRACES") ? TracesPerFrame : 0;
    int firstAllocatingFrame = -1;
    for (int frame = 0; frame < MeasuredFrames; ++frame) {
        const long createdBefore = Object::CreatedCount();
        AllocationCounter::Arm(traces);
        Step();
        const std::int64_t inFrame = AllocationCounter::Disarm();
        if (Object::CreatedCount() != createdBefore) {
            ++framesCreating;
            continue;
        }
        allocations += inFrame;
        if (inFrame > 0 && firstAllocatingFrame < 0) firstAllocatingFrame = frame;
    }
    EXPECT_EQ(allocations, 0) << (AllocationCounter::SeesMalloc() ? "malloc and operator new"
                                                                  : "operator new")
                              << " counted over " << MeasuredFrames - framesCreating << " frames ("
                              << framesCreating
                              << " frames that made objects left out); the first in measured frame "
                              << firstAllocatingFrame;
    EXPECT_LT(framesCreating, MeasuredFrames / 10) << "nearly every frame makes objects";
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
