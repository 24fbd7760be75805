// The shop in steady state, headless: the game booted through its own scenes, then 600 frames in which
// nothing may be allocated on the heap (a frame that allocates fragments memory over a day of play and costs
// time on a phone).

#include <gtest/gtest.h>

#include <cstdlib>

#include "customers/NpcManager.h"
#include "customers/Npc_Behaviour.h"
#include "customers/Npc_Wandering.h"
#include "frame/AllocationCounter.h"
#include "host/GameObject.h"
#include "host/Object.h"
#include "host/Scene.h"
#include "host/render/RenderWorld.h"
#include "progression/TaskManager.h"
#include "startup/StartupFixture.h"

// Bullet's allocator hook (LinearMath), declared here as its header declares it.
void btAlignedAllocSetCustom(void* (*allocFunc)(std::size_t), void (*freeFunc)(void*));

namespace mm::test {
namespace {

constexpr int SettleFrames = 120;
constexpr int MeasuredFrames = 600;
// With MM_ALLOCATION_TRACES set, the first allocations of every measured frame print their stacks (frames
// left out included), to say where they come from.
constexpr int TracesPerFrame = 3;

// Bullet's own allocations, told apart from the game's (its blocks are plain malloc blocks either way).
bool g_bulletArmed = false;
std::int64_t g_bulletFrame = 0;
void* CountedBulletAlloc(std::size_t size) {
    if (g_bulletArmed) ++g_bulletFrame;
    return std::malloc(size);
}

class SteadyFrame : public StartupFixture {};

// Frames in which someone comes into the scene allocate by nature: a passer-by made for the street, and the
// next frame, in which the newcomer's body joins the physics world. Those frames are left out of the count,
// and reported; in every other frame the game must allocate nothing (a passer-by setting off on a new walk,
// dressed anew and given a line, included), and Bullet (counted on its own) only rarely.
TEST_F(SteadyFrame, SixHundredFramesOfTheShopAllocateNothing) {
    Boot();
    ASSERT_TRUE(StepUntil([&] { return InShopScene(); }));
    Step(SettleFrames);
    ASSERT_GT(render::RenderWorld::Get().renderers().size(), 100u) << "the shop is furnished";

    const int traces = std::getenv("MM_ALLOCATION_TRACES") ? TracesPerFrame : 0;
    std::int64_t allocations = 0;
    std::int64_t bulletAllocations = 0;
    btAlignedAllocSetCustom(CountedBulletAlloc, std::free);
    int arrivals = 0;
    long walksCounted = 0;  // walks begun in frames that were counted
    int firstAllocatingFrame = -1;
    int lastArrival = -2;
    for (int frame = 0; frame < MeasuredFrames; ++frame) {
        const long madeBefore = Object::CreatedCount();
        const long walksBefore = Npc_Wandering::WalksBegun();
        g_bulletFrame = 0;
        AllocationCounter::Arm(traces);
        g_bulletArmed = true;
        Step();
        g_bulletArmed = false;
        const std::int64_t inFrame = AllocationCounter::Disarm();
        if (Object::CreatedCount() != madeBefore) {
            lastArrival = frame;
            ++arrivals;
            continue;
        }
        // The newcomer's physics body joins the world at the next step.
        if (frame == lastArrival + 1) {
            ++arrivals;
            continue;
        }
        walksCounted += Npc_Wandering::WalksBegun() - walksBefore;
        bulletAllocations += g_bulletFrame;
        const std::int64_t ours = inFrame - (AllocationCounter::SeesMalloc() ? g_bulletFrame : 0);
        allocations += ours;
        if (ours > 0 && firstAllocatingFrame < 0) firstAllocatingFrame = frame;
    }
    EXPECT_EQ(allocations, 0) << (AllocationCounter::SeesMalloc() ? "malloc and operator new"
                                                                  : "operator new")
                              << " counted over " << MeasuredFrames - arrivals << " frames (" << arrivals
                              << " frames in which someone came were left out); the first in measured frame "
                              << firstAllocatingFrame << "; " << walksCounted
                              << " walks begun in the counted frames";
    EXPECT_LT(arrivals, MeasuredFrames / 10) << "nearly every frame brings someone";
    // Bullet's broadphase keeps what it grew: its pair cache and trees grow only when passers-by meet more
    // at once than ever before, a few times over the measured frames.
    EXPECT_LE(bulletAllocations, MeasuredFrames / 20) << "Bullet allocates in steady state";
    btAlignedAllocSetCustom(std::malloc, std::free);
}

// Passers-by on the street now (made and not yet gone).
int PassersBy(Engine& engine) {
    int n = 0;
    Scene& scene = engine.activeScene();
    for (int i = 0; i < scene.rootCount(); ++i)
        for (Npc_Behaviour* person : scene.root(i)->GetComponentsInChildren<Npc_Behaviour>())
            n += person->isCustomer ? 0 : 1;
    return n;
}

// Once the street has filled, every frame counts: the passers-by walk, meet, turn away from each other and
// set off on new lines (dressed anew), and nothing is allocated, in the game or in Bullet.
TEST_F(SteadyFrame, OnceTheStreetHasFilledNoFrameAllocates) {
    Boot();
    ASSERT_TRUE(StepUntil([&] { return InShopScene(); }));
    NpcManager* manager = NpcManager::Instance();
    ASSERT_NE(manager, nullptr);
    const int full = manager->maxCount;
    ASSERT_GT(full, 0);
    // One passer-by every one to two seconds.
    ASSERT_TRUE(StepUntil([&] { return PassersBy(*engine) >= full; }, 2.5 * full + 5.0));
    Step(SettleFrames);

    const int traces = std::getenv("MM_ALLOCATION_TRACES") ? TracesPerFrame : 0;
    btAlignedAllocSetCustom(CountedBulletAlloc, std::free);
    const long madeBefore = Object::CreatedCount();
    const long walksBefore = Npc_Wandering::WalksBegun();
    std::int64_t allocations = 0;
    int allocatingFrames = 0;
    int firstAllocatingFrame = -1;
    // At least the measured frames, and on until twenty walks have begun anew (a line takes up to a minute
    // to walk): what a walk's start keeps (the recent line starts) is reused, not grown.
    constexpr long Walks = 20;
    constexpr int MaxFrames = 60 * 180;
    int frames = 0;
    // Once a minute of play the play-time task counts on and its progress is saved: a game event, not the
    // street's frame. Frames in which a task moved are left out, and reported.
    bool taskMoved = false;
    int taskFrames = 0;
    int lastTaskFrame = -2;
    const int taskListener =
        TaskManager::TaskStatusChanged.Subscribe([&taskMoved](int) { taskMoved = true; });
    for (int frame = 0; frame < MaxFrames; ++frame) {
        if (frame >= MeasuredFrames && Npc_Wandering::WalksBegun() >= walksBefore + Walks) break;
        ++frames;
        AllocationCounter::Arm(traces);
        g_bulletArmed = true;
        Step();
        g_bulletArmed = false;
        const std::int64_t inFrame = AllocationCounter::Disarm();
        // The frame after it too: the heads-up display shows what the task's progress changed.
        if (taskMoved || frame == lastTaskFrame + 1) {
            if (taskMoved) lastTaskFrame = frame;
            taskMoved = false;
            ++taskFrames;
            continue;
        }
        allocations += inFrame;
        if (inFrame > 0) {
            ++allocatingFrames;
            if (firstAllocatingFrame < 0) firstAllocatingFrame = frame;
        }
    }
    btAlignedAllocSetCustom(std::malloc, std::free);
    TaskManager::TaskStatusChanged.Unsubscribe(taskListener);
    EXPECT_LE(taskFrames, 2 * (frames / (60 * 50) + 1)) << "the play-time task counts once a minute";
    EXPECT_EQ(allocations, 0) << allocatingFrames << " of " << frames - taskFrames
                              << " frames allocated, the first at frame " << firstAllocatingFrame;
    EXPECT_EQ(Object::CreatedCount(), madeBefore) << "nobody new came";
    EXPECT_EQ(PassersBy(*engine), full);
    EXPECT_GE(Npc_Wandering::WalksBegun(), walksBefore + Walks)
        << "passers-by set off on new lines while counted";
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
