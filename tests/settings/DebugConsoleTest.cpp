// The debug console: its ring of log lines (levels, filters, the oldest dropped, long lines cut between
// characters) and the overlay in the booted game (rows by level, pause, clear, the level tabs), which takes
// no line while hidden.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "hud/HudFixture.h"
#include "menus/DebugConsole.h"
#include "menus/DebugLogBuffer.h"

namespace mm {
namespace {

using Texts = std::vector<std::string>;

// The span is built from a bare pointer and max with no check, so max must not exceed Capacity or
// it would reach past the array. Newest fills the span with indices for At and returns how many it
// wrote; only those n are read.
Texts Listed(const DebugLogBuffer& buffer, DebugLogFilter filter, std::size_t max) {
    std::array<std::size_t, DebugLogBuffer::Capacity> indices{};
    const std::size_t n = buffer.Newest(filter, std::span(indices.data(), max));
    Texts texts;
    for (std::size_t i = 0; i < n; ++i)
        texts.emplace_back(buffer.At(indices[i]).Text());
    return texts;
}

TEST(DebugLogBuffer, ListsTheNewestLinesOfTheChosenLevelOldestFirst) {
    DebugLogBuffer buffer;
    // Checked ahead of the first Add: a buffer that has taken no line must not hold storage yet.
    EXPECT_FALSE(buffer.Allocated());
    buffer.Add(LogLevel::Info, "i1");
    buffer.Add(LogLevel::Warning, "w1");
    buffer.Add(LogLevel::Error, "e1");
    buffer.Add(LogLevel::Info, "i2");
    buffer.Add(LogLevel::Error, "e2");
    struct Case {
        DebugLogFilter filter;
        std::size_t max;
        Texts texts;
    };
    // The limit keeps the newest matches, yet they read oldest first: All with 2 gives i2 then e2,
    // and Error with 1 gives e2, leaving e1 out.
    const Case cases[] = {
        {DebugLogFilter::All, 10, {"i1", "w1", "e1", "i2", "e2"}},
        {DebugLogFilter::All, 2, {"i2", "e2"}},
        {DebugLogFilter::Info, 10, {"i1", "i2"}},
        {DebugLogFilter::Warning, 10, {"w1"}},
        {DebugLogFilter::Error, 1, {"e2"}},
    };
    for (const Case& c : cases) {
        // One number names the failing case: the filter's value times 100 plus the limit,
        // unambiguous while max stays below 100.
        SCOPED_TRACE(static_cast<int>(c.filter) * 100 + static_cast<int>(c.max));
        EXPECT_EQ(Listed(buffer, c.filter, c.max), c.texts);
    }
    EXPECT_EQ(buffer.Count(LogLevel::Info), 2);
    EXPECT_EQ(buffer.Count(LogLevel::Warning), 1);
    EXPECT_EQ(buffer.Count(LogLevel::Error), 2);

    // Clearing has to reset the counts by level along with the lines.
    buffer.Clear();
    EXPECT_EQ(buffer.Size(), 0u);
    EXPECT_EQ(buffer.Count(LogLevel::Error), 0);
    EXPECT_TRUE(Listed(buffer, DebugLogFilter::All, 10).empty());
}

TEST(DebugLogBuffer, AFullRingDropsItsOldestLineAndALongLineIsCutBetweenCharacters) {
    DebugLogBuffer buffer;
    // Three lines more than fit: 0, 1 and 2 are pushed out, so index 0 holds "3" and the last
    // index holds Capacity + 2.
    for (std::size_t i = 0; i < DebugLogBuffer::Capacity + 3; ++i)
        buffer.Add(LogLevel::Info, std::to_string(i));
    EXPECT_EQ(buffer.Size(), DebugLogBuffer::Capacity);
    EXPECT_EQ(buffer.At(0).Text(), "3");
    EXPECT_EQ(buffer.At(DebugLogBuffer::Capacity - 1).Text(), std::to_string(DebugLogBuffer::Capacity + 2));
    // The count by level includes lines the ring has already dropped, so it ends 3 above Size.
    EXPECT_EQ(buffer.Count(LogLevel::Info), static_cast<int>(DebugLogBuffer::Capacity + 3));

    // 80 three-byte characters are 240 bytes; one more byte in front makes the last one not fit.
    std::string chinese;
    for (int i = 0; i < 80; ++i)
        chinese += "货";
    buffer.Add(LogLevel::Warning, "x" + chinese);
    const std::string_view kept = buffer.At(buffer.Size() - 1).Text();
    // What stays is the "x" and 79 whole characters, 1 + 237 = 238 bytes. A plain cut at byte 240
    // would leave two of the last character's three bytes.
    EXPECT_EQ(kept.size(), 1u + 79u * 3u);
    EXPECT_EQ(kept, ("x" + chinese).substr(0, kept.size()));
}

class DebugConsoleTest : public test::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        BootToShop();
    }
    // The console is switched through a static call, so it is hidden here even when a failed
    // ASSERT ended the test early.
    void TearDown() override {
        DebugConsole::SetShown(false);
        HudFixture::TearDown();
    }
    // False when no child has that name as well as when the click fails, so ASSERT_TRUE stops the
    // test in both cases.
    bool Click(DebugConsole* console, const char* name) {
        Transform* t = GameTool::FindTheChild(console->gameObject(), name);
        return t && kit->Click(t->gameObject());
    }
};

TEST_F(DebugConsoleTest, ShownItListsTheLogByLevelAndPausesClearsAndFiltersHiddenItTakesNothing) {
    DebugConsole::SetShown(true);
    DebugConsole* console = DebugConsole::Current();
    ASSERT_NE(console, nullptr);
    Log::Info("console info");
    Log::Warning("console warning");
    Log::Error("console error");
    Step();
    Texts rows = console->RowTexts();
    const Texts logged{"console info", "console warning", "console error"};
    // Booting may log lines of its own, so the three are searched for as one unbroken run in
    // logging order, wherever it starts.
    EXPECT_NE(std::search(rows.begin(), rows.end(), logged.begin(), logged.end()), rows.end());

    // The level tabs.
    ASSERT_TRUE(Click(console, DebugConsole::FilterButtonNames[static_cast<int>(DebugLogFilter::Warning)]));
    EXPECT_EQ(console->Filter(), DebugLogFilter::Warning);
    rows = console->RowTexts();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "console warning"), 1);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "console info"), 0);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "console error"), 0);
    // The names are indexed by the filter's value. Leaving the Warning tab matters for the end of
    // the test, where an info line has to be listed.
    ASSERT_TRUE(Click(console, DebugConsole::FilterButtonNames[0]));

    // Paused, new lines are not taken; going on, they are again.
    ASSERT_TRUE(Click(console, DebugConsole::PauseButtonName));
    EXPECT_TRUE(console->Paused());
    const std::size_t kept = console->Buffer().Size();
    Log::Info("while paused");
    Step();
    EXPECT_EQ(console->Buffer().Size(), kept);
    ASSERT_TRUE(Click(console, DebugConsole::PauseButtonName));
    EXPECT_FALSE(console->Paused());

    // Cleared, the list is empty and says so.
    ASSERT_TRUE(Click(console, DebugConsole::ClearButtonName));
    EXPECT_EQ(console->Buffer().Size(), 0u);
    EXPECT_TRUE(console->RowTexts().empty());
    EXPECT_TRUE(GameTool::FindTheChild(console->gameObject(), DebugConsole::EmptyTextName)
                    ->gameObject()
                    ->activeSelf());

    // Hidden: no listener, switched off (so out of the engine's frame lists), no line taken.
    DebugConsole::SetShown(false);
    EXPECT_FALSE(console->IsListening());
    EXPECT_FALSE(console->isActiveAndEnabled());
    Log::Error("while hidden");
    Step(3);
    EXPECT_EQ(console->Buffer().Size(), 0u);

    DebugConsole::SetShown(true);
    // Hiding keeps the console object, so the pointer taken at the start stays valid and showing
    // again must not build a second one.
    EXPECT_EQ(DebugConsole::Current(), console);
    Log::Info("shown again");
    Step();
    rows = console->RowTexts();
    // Exactly one row: a listener added twice by the second showing would list the line twice.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "shown again"), 1);
}

}  // namespace
}  // namespace mm
