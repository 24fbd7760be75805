// Hostile saved values as the game reads them: JSON nested too deep or too large in every JSON key, floats
// that are not finite or beyond the game's range, the largest float, restarts within the same second, a
// damaged install of the mission definitions and values too long for a log line.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "data/CaseData.h"
#include "data/DataManager.h"
#include "data/InvariantNumber.h"
#include "data/JsonRead.h"
#include "data/OldDataController.h"
#include "data/RackItemData.h"
#include "host/BoundedJson.h"
#include "tasks/TaskFixture.h"

namespace mm::test {
namespace {

// The record that crashed the game at every start: about 90,000 arrays inside each other.
std::string DeepArrays(int depth) {
    // Each bracket run is built by the count-and-character constructor, so DeepArrays(2) is
    // "[[]]". The arrays hold nothing, and the text grows by only two bytes a level: 90,000 levels
    // take 180,000 bytes.
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// Nests objects instead of arrays, with the number 1 at the centre: DeepObjects(2) is
// {"a":{"a":1}}. The innermost number is not a level of its own, so `depth` counts objects only.
std::string DeepObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "{\"a\":";
    return text + "1" + std::string(static_cast<std::size_t>(depth), '}');
}

// Each limit is tried from both sides where it matters: MaxDepth levels must pass and MaxDepth + 1
// must fail, for arrays and for objects alike. The expected reasons spell out 64, so a change of
// MaxDepth needs these texts changed too.
TEST(BoundedJson, RefusesTextsNestedTooDeepOrTooLargeBeforeBuildingThem) {
    const std::string atLimit = DeepArrays(BoundedJson::MaxDepth);
    // Valid JSON only one level deep, MaxBytes + 2 bytes long with its brackets, so nothing but
    // its size can get it refused.
    const std::string tooLarge = "[" + std::string(BoundedJson::MaxBytes, ' ') + "]";
    const struct {
        const char* name;
        std::string text;
        bool accepted;
        const char* reason;
    } cases[] = {
        {"nested to the limit", atLimit, true, ""},
        {"one level deeper", DeepArrays(BoundedJson::MaxDepth + 1), false, "nested deeper than 64"},
        {"objects one level deeper", DeepObjects(BoundedJson::MaxDepth + 1), false, "nested deeper than 64"},
        {"objects nested to the limit", DeepObjects(BoundedJson::MaxDepth), true, ""},
        {"the crashing record", DeepArrays(90000), false, "nested deeper than 64"},
        {"over the size limit", tooLarge, false, "bytes, more than the"},
        {"not JSON", "[1,", false, "not valid JSON"},
        {"trailing text", "[1] x", false, "not valid JSON"},
        {"a plain record", R"({"boxType":1,"price":2.5})", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A recognisable value goes in before the parse, so a refusal that cleared or half filled
        // the target would show.
        nlohmann::json json = "kept";
        std::string error;
        EXPECT_EQ(BoundedJson::Parse(c.text, json, error), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(json, "kept") << "a refused text leaves the value as it was";
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

// Adds counts over the captured log lines to the task fixture. The counts cover everything since
// `lines` was last cleared, so a test that expects exact numbers for each case clears it at the
// start of the case.
class SavedRecords : public TaskFixture {
protected:
    // Counts lines, not occurrences: a line holding the part twice still counts once, and lines of
    // other levels are passed over.
    int ErrorsContaining(std::string_view part) const {
        int count = 0;
        for (const auto& line : lines)
            count += line.level == LogLevel::Error && line.text.find(part) != std::string::npos ? 1 : 0;
        return count;
    }
    std::size_t LongestLine() const {
        std::size_t longest = 0;
        for (const auto& line : lines)
            longest = std::max(longest, line.text.size());
        return longest;
    }
};

TEST_F(SavedRecords, DeepOrHugeJsonInEveryJsonKeyIsRefusedAsADamagedRecordAndTheSaveRepairsItself) {
    // The first text breaks the depth limit, the second is flat but over 2 MiB, so each JSON
    // reader below meets both kinds of refusal.
    const std::string hostile[] = {DeepArrays(90000), "[" + std::string(2 << 20, ' ') + "]"};
    WriteTasks("daily.json", "[" + Daily(1, "Online", 5) + "]");
    for (const std::string& text : hostile) {
        SCOPED_TRACE(text.size());
        lines.clear();
        GameTool::SetFloat(DataManager::CurrentMoneyKey, 4321.0f);

        // Tasks: refused, the tasks start at zero, and the next save writes a sound list.
        GameTool::SetString(TaskManager::AllTaskProcessKey, text);
        // The task manager is used through static calls and outlives the host, so it is reset
        // before Start() to make it load the hostile text rather than go on with the tasks of the
        // previous pass.
        TaskManager::ResetForTests();
        Start();
        EXPECT_EQ(Task(1).currentCount, 0);
        nlohmann::json saved;
        std::string error;
        EXPECT_TRUE(BoundedJson::Parse(GameTool::GetString(TaskManager::AllTaskProcessKey), saved, error));
        EXPECT_TRUE(saved.is_array() && saved.size() == 1u);
        EXPECT_EQ(ErrorsContaining("加载任务进度时发生错误"), 1);
        DestroyHost();

        // Boxes, racks and old racks: each refused with its error.
        EXPECT_FALSE(CaseData::FromJson(text).has_value());
        EXPECT_EQ(ErrorsContaining("箱子数据不是JSON对象"), 1);
        EXPECT_FALSE(RackItemData::FromJson(text).has_value());
        // The shorter text is part of the box's message as well, hence two. The old rack's message
        // further down contains it too, so this count has to be taken before that step.
        EXPECT_EQ(ErrorsContaining("不是JSON对象"), 2);  // the box and the rack
        GameTool::SetInt(OldDataController::CountKey, 1);
        GameTool::SetString(std::string(OldDataController::EntryKeyPrefix) + "0", text);
        OldDataController::StartHandleOldData();
        // The refused entry is removed as well, so the next start does not meet the same damaged
        // record again.
        EXPECT_FALSE(GameTool::HasKey(std::string(OldDataController::EntryKeyPrefix) + "0"));
        EXPECT_EQ(ErrorsContaining("旧货架数据不是JSON对象"), 1);

        EXPECT_EQ(DataManager::GetCurrentMoney(), 4321.0f) << "the other values are untouched";
        EXPECT_LT(LongestLine(), 1000u) << "a quoted record is cut";
    }
}

TEST(InvariantFloat, TheLargestFloatAndEveryFloatTheGameWritesReadBackAsThemselves) {
    // Covers the edges of the float format: the largest values, the smallest normal and subnormal
    // ones, and negative zero. 16777217 is 2^24 + 1, which a float cannot hold, so the value
    // really written is 16777216.
    const float written[] = {FLT_MAX,    -FLT_MAX, FLT_MIN, std::numeric_limits<float>::denorm_min(),
                             0.1f,       -0.0f,    2.5f,    1e10f,
                             16777217.0f};
    for (const float value : written) {
        SCOPED_TRACE(value);
        float read = 0.0f;
        ASSERT_TRUE(InvariantNumber::TryParseFloat(InvariantNumber::FormatFloat(value), read));
        // Compares bits because -0.0f == 0.0f is true, and a lost sign would otherwise go
        // unnoticed.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(value));
    }
    const struct {
        const char* text;
        bool parses;
        float value;
    } texts[] = {
        {"3.4028235e38", true, FLT_MAX},
        {"-3.4028235E+38", true, -FLT_MAX},
        {"3.40282356e38", true, FLT_MAX},  // below the halfway point to the next power of two
        {"3.4028236e38", false, 0.0f},     // rounds to infinity
        {"1e39", false, 0.0f},
        {"1e-50", true, 0.0f},  // too small for a float: zero, as before
        {"inf", false, 0.0f},
        {"nan", false, 0.0f},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        // The 7 shows whether a refused text leaves the target alone; a zero here could not be
        // told from a result of zero.
        float read = 7.0f;
        EXPECT_EQ(InvariantNumber::TryParseFloat(t.text, read), t.parses);
        EXPECT_EQ(read, t.parses ? t.value : 7.0f);
    }

    // The JSON reader: the box record the game writes for the largest price reads back as that price.
    CaseData box;
    box.boxType = 1;
    box.price = FLT_MAX;
    const std::optional<CaseData> again = CaseData::FromJson(box.ToJson());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->price, FLT_MAX);
    float fromJson = 0.0f;
    // 3.5e38 is an ordinary double, so the JSON itself parses; only the narrowing to float, whose
    // largest value is about 3.4028e38, has to be refused.
    EXPECT_FALSE(JsonRead::AsFloat(nlohmann::ordered_json::parse("3.5e38"), fromJson));
}

TEST_F(SavedRecords, MoneyAndPricesThatAreNotFiniteOrBeyondTheGamesRangeReadAsTheDefault) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        float money;
        bool damaged;
    } money[] = {
        {"infinity", inf, true},     {"minus infinity", -inf, true}, {"beyond 1e9", 2e9f, true},
        {"below -1e9", -2e9f, true}, {"1e9 itself", 1e9f, false},    {"a debt", -150.5f, false},
    };
    for (const auto& c : money) {
        SCOPED_TRACE(c.name);
        lines.clear();
        // Writes the key directly, so the damaged value reaches the store without passing through
        // the DataManager methods that change money.
        GameTool::SetFloat(DataManager::CurrentMoneyKey, c.money);
        EXPECT_EQ(DataManager::GetCurrentMoney(), c.damaged ? DataManager::DefaultMoney : c.money);
        EXPECT_EQ(ErrorsContaining("无效"), c.damaged ? 1 : 0);
        EXPECT_EQ(DataManager::GetCurrentMoney(), c.damaged ? DataManager::DefaultMoney : c.money)
            << "the damaged value was replaced, so it is reported once";
        EXPECT_EQ(ErrorsContaining("无效"), c.damaged ? 1 : 0);
    }
    GameTool::SetFloat(DataManager::IncomeKey, inf);
    EXPECT_EQ(DataManager::Income(), 0.0f);

    // A rich shop stays within the range rather than being read back as damaged.
    GameTool::SetFloat(DataManager::CurrentMoneyKey, 9.99e8f);
    // 9.99e8 + 5e7 is 1.049e9, past the 1e9 that the table above still accepts, so the sum has to
    // be held at MaxMoney when it is added.
    DataManager::AddMoney(5e7f, "test", "");
    EXPECT_EQ(DataManager::GetCurrentMoney(), DataManager::MaxMoney);

    // With a purchase price of 1.5 the accepted cases are 6.375 and 0.6. The cap is relative to
    // the purchase price, so the same stored price can be sound for one product and damaged for
    // another.
    const float purchase = 1.5f;
    const struct {
        const char* name;
        float price;
        bool damaged;
    } prices[] = {
        {"infinity", inf, true},
        {"negative", -1.0f, true},
        {"far beyond the cap", purchase * DataManager::MaxPriceOverPurchase * 2.0f, true},
        {"the top of the price screen", purchase * 4.25f, false},
        {"a cut price", purchase * 0.4f, false},
    };
    for (const auto& c : prices) {
        SCOPED_TRACE(c.name);
        const std::string key = std::string(DataManager::ProductPricePrefix) + "3";
        GameTool::SetFloat(key, c.price);
        EXPECT_EQ(DataManager::GetProductPrice(3, purchase), c.damaged ? purchase : c.price);
        // Reads the key itself: the fallback must also have been written back, not just returned.
        EXPECT_EQ(GameTool::GetFloat(key), c.damaged ? purchase : c.price);
    }
}

TEST_F(SavedRecords, AHundredRestartsWithinOneSecondAreOneFirstStartOfTheDay) {
    WriteTasks("daily.json", "[" + Daily(1, "Online", 5) + "]");
    Start();
    EXPECT_TRUE(Clock().FirstTimeEnterGameToday());
    const int days = Clock().PlayDays();
    // Three of the five needed leaves the task unfinished with progress to lose: a restart wrongly
    // taken for a new day would set it back to zero.
    TaskManager::UpdateTasksByTriggerID(E_TaskTriggerId::Online, 3);
    for (int restart = 0; restart < 100; ++restart) {
        DestroyHost();
        TaskManager::ResetForTests();
        Start();  // the wall clock stands still: the same second as the first start
        ASSERT_FALSE(Clock().FirstTimeEnterGameToday()) << restart;
    }
    EXPECT_EQ(Clock().PlayDays(), days);
    EXPECT_EQ(GameTool::GetInt(TimeMangaer::PlayDaysKey), days);
    EXPECT_EQ(Task(1).currentCount, 3) << "the daily tasks were not reset by the restarts";
}

// Progress of a task without a definition may be dropped only if the definitions were read
// soundly. Each pass damages b.json, checks that the saved progress outlives a start without the
// task, then repairs the file and expects the count of 4 back, which is also the state the next
// pass begins from.
TEST_F(SavedRecords, ATaskWhoseDefinitionCannotBeReadKeepsItsProgressUntilTheDefinitionIsValidlyGone) {
    const std::string second = "[" + Daily(2, "Online", 9) + "]";
    WriteTasks("a.json", "[" + Daily(1, "Online", 5) + "]");
    WriteTasks("b.json", second);
    Start();
    TaskManager::UpdateTasksByTriggerID(E_TaskTriggerId::Online, 4);
    ASSERT_EQ(Task(2).currentCount, 4);
    const fs::path b = assets / TaskManager::MissionDataFolder / "b.json";

    const struct {
        const char* name;
        void (*damage)(const fs::path& file);
    } damages[] = {
        {"a truncated file",
         [](const fs::path& file) { std::ofstream(file, std::ios::binary) << "[{\"taskId\":2,"; }},
        {"a folder in its place",
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_directory(file);
         }},
        {"a dangling link",
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_symlink(file.parent_path() / "missing-target.json", file);
         }},
        {"an invalid entry",
         [](const fs::path& file) { std::ofstream(file, std::ios::binary) << R"([{"taskId":"two"}])"; }},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.name);
        DestroyHost();
        TaskManager::ResetForTests();
        d.damage(b);
        Start();
        EXPECT_EQ(TaskManager::GetTaskById(2), nullptr);
        // Looks for the exact text, so it relies on taskId being written directly before
        // currentCount with no spaces between.
        EXPECT_NE(GameTool::GetString(TaskManager::AllTaskProcessKey).find("\"taskId\":2,\"currentCount\":4"),
                  std::string::npos)
            << "the progress is saved again: " << GameTool::GetString(TaskManager::AllTaskProcessKey);

        // The install repaired: the progress is back.
        DestroyHost();
        TaskManager::ResetForTests();
        // The damage may have left a file, a folder or a link here; remove_all takes away each of
        // them, and for a link it removes the link rather than its target.
        fs::remove_all(b);
        WriteTasks("b.json", second);
        Start();
        EXPECT_EQ(Task(2).currentCount, 4);
    }

    // The definition validly gone: its progress goes with it.
    DestroyHost();
    TaskManager::ResetForTests();
    fs::remove(b);
    Start();
    // The comma after the 2 keeps an id such as 20 from matching.
    EXPECT_EQ(GameTool::GetString(TaskManager::AllTaskProcessKey).find("\"taskId\":2,"), std::string::npos);
}

TEST_F(SavedRecords, ASavedValueOfAMegabyteIsQuotedInTheLogCutAt200Characters) {
    const std::string huge(1 << 20, 'z');
    GameTool::SetString(TimeMangaer::LastEnterTimeKey, huge);
    GameTool::SetString(TimeMangaer::GameTimeStateKey, huge);
    GameTool::SetString(TaskManager::AllTaskProcessKey, "[" + huge);
    WriteTasks("daily.json", "[" + Daily(1, "Online", 5) + "]");
    Start();
    std::size_t total = 0;
    for (const auto& line : lines)
        total += line.text.size();
    EXPECT_LT(LongestLine(), 400u);
    EXPECT_LT(total, 20000u);
    // 1 << 20 is 1048576, the length of the two time values. The task text has a bracket in front
    // and is one byte longer, so a quote of it would carry another total and does not count here.
    EXPECT_GE(ErrorsContaining("(1048576 bytes in all)"), 2);
    EXPECT_EQ(Log::Quote(std::string(300, 'a')), std::string(200, 'a') + "…(300 bytes in all)");
    EXPECT_EQ(Log::Quote("短い"), "短い");
    // Cut between characters, never inside one (货 is three bytes).
    std::string hanzi;
    for (int i = 0; i < 201; ++i)
        hanzi += "货";
    // 201 characters of three bytes make 603 bytes. The first 200 are kept, which is 600 bytes:
    // the limit counts characters, while the total in the note counts bytes.
    EXPECT_EQ(Log::Quote(hanzi), hanzi.substr(0, 600) + "…(603 bytes in all)");
}

}  // namespace
}  // namespace mm::test
