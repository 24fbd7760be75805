// The debug console costs nothing while hidden: once built and hidden again, the log's lines cost exactly
// the allocations they cost before it ever showed. Shown, its ring takes lines without allocating (the ring
// is allocated once, with the first line).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "frame/AllocationCounter.h"
#include "host/Log.h"
#include "menus/DebugConsole.h"
#include "menus/DebugLogBuffer.h"
#include "startup/StartupFixture.h"

namespace mm::test {
namespace {

class DebugConsoleCost : public StartupFixture {
protected:
    void TearDown() override {
        DebugConsole::SetShown(false);
        StartupFixture::TearDown();
    }
    // Allocations made by writing `lines` log lines.
    static std::int64_t LogCost(int lines) {
        AllocationCounter::Arm();
        for (int i = 0; i < lines; ++i)
            Log::Info("货物物流：检查一次配送队列");
        return AllocationCounter::Disarm();
    }
};

TEST_F(DebugConsoleCost, HiddenTheConsoleAddsNoAllocationToTheLog) {
    Boot();
    ASSERT_TRUE(StepUntil([&] { return InShopScene(); }));
    Step(10);
    // The fixture's own record of the log grows as it likes; the measure leaves it out.
    Log::RemoveListener(logId);
    LogCost(1);  // warms the log's own paths
    const std::int64_t before = LogCost(50);

    DebugConsole::SetShown(true);
    DebugConsole* console = DebugConsole::Current();
    ASSERT_NE(console, nullptr);
    LogCost(50);
    EXPECT_GE(console->Buffer().Size(), 50u);

    DebugConsole::SetShown(false);
    const std::size_t kept = console->Buffer().Size();
    EXPECT_EQ(LogCost(50), before);
    EXPECT_EQ(console->Buffer().Size(), kept);
}

TEST(DebugLogBufferCost, TakingLinesAllocatesOnlyTheRingOnce) {
    DebugLogBuffer buffer;
    AllocationCounter::Arm();
    buffer.Add(LogLevel::Info, "the first line");
    EXPECT_EQ(AllocationCounter::Disarm(), 1);
    const std::string longLine(1000, 'x');
    AllocationCounter::Arm();
    for (std::size_t i = 0; i < DebugLogBuffer::Capacity * 2; ++i)
        buffer.Add(LogLevel::Warning, longLine);
    buffer.Clear();
    buffer.Add(LogLevel::Error, "after clearing");
    EXPECT_EQ(AllocationCounter::Disarm(), 0);
}

}  // namespace
}  // namespace mm::test
