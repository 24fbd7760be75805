/*
 * Checks the saved form of one box record and the list of boxes kept in the preference store under
 * CaseData_Count and one CaseData_ key per index. The first two tests turn records into JSON and
 * back without touching the store. The others go through DataManager and then look at the raw
 * keys, because saving, reading, updating and deleting each change which keys exist. Reading is
 * destructive, so the order of calls inside a test matters: a list that has been read must be
 * saved again before its keys can be expected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "account/AccountFixture.h"
#include "data/CaseData.h"
#include "data/DataManager.h"
#include "host/PrefStore.h"

namespace mm {
namespace {

using CaseListTest = test::AccountFixture;

// The text is compared character by character, so member order and number format are part of the
// contract: 3.0f must give 3.0 and not 3, and 2.3f must give 2.3 without the digits of its binary
// value.
TEST(CaseData, TheSavedFormKeepsTheMemberOrderAndADecimalPoint) {
    struct Case {
        CaseData data;
        const char* json;
    };
    const Case cases[] = {
        {{1, 12, 8, 2.5f}, R"({"boxType":1,"type":12,"count":8,"price":2.5})"},
        {{2, -1, 0, 0.0f}, R"({"boxType":2,"type":-1,"count":0,"price":0.0})"},
        {{1, 3, 16, 3.0f}, R"({"boxType":1,"type":3,"count":16,"price":3.0})"},
        {{1, 3, 16, 2.3f}, R"({"boxType":1,"type":3,"count":16,"price":2.3})"},
        {{1, 3, 16, 0.01f}, R"({"boxType":1,"type":3,"count":16,"price":0.01})"},
        {{}, R"({"boxType":-1,"type":-1,"count":0,"price":0.0})"},
        {{1, 3, 16, std::nanf("")}, R"({"boxType":1,"type":3,"count":16,"price":0.0})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.data.ToJson(), c.json);
        const std::optional<CaseData> back = CaseData::FromJson(c.json);
        ASSERT_TRUE(back.has_value()) << c.json;
        // A NaN price is written as 0.0 and NaN equals nothing, not even itself, so that row can
        // only be checked for being readable.
        if (std::isfinite(c.data.price)) {
            EXPECT_EQ(*back, c.data) << c.json;
        }
    }
}

// Each member is judged on its own: a wrong one falls back to its default (-1, -1, 0, 0.0) while
// its neighbours are kept. A whole number written as 8.0 passes as a count, but 8.5, 1e20 and
// 99999999999 do not fit an int and leave 0. Only text that is no JSON object at all gives
// nullopt, which callers can tell apart from a record full of defaults.
TEST(CaseData, DamagedRecordsKeepTheDefaultsOfWhatIsMissingOrWrong) {
    struct Case {
        const char* text;
        std::optional<CaseData> expected;
    };
    const Case cases[] = {
        {R"({"boxType":1,"type":12,"count":8,"price":2.5})", CaseData{1, 12, 8, 2.5f}},
        {R"({"price":2.5,"count":8,"type":12,"boxType":1})", CaseData{1, 12, 8, 2.5f}},
        {R"({})", CaseData{}},
        {R"({"boxType":1})", CaseData{1, -1, 0, 0.0f}},
        {R"({"boxType":"1","type":4})", CaseData{-1, 4, 0, 0.0f}},
        {R"({"count":8.0,"price":2})", CaseData{-1, -1, 8, 2.0f}},
        {R"({"count":8.5})", CaseData{}},
        {R"({"count":1e20})", CaseData{}},
        {R"({"count":99999999999})", CaseData{}},
        {R"({"price":"2.5"})", CaseData{}},
        {R"({"price":1e300})", CaseData{}},
        {R"({"type":null,"count":true})", CaseData{}},
        {R"({"boxType":1,"extra":[1,2]})", CaseData{1, -1, 0, 0.0f}},
        {"not json", std::nullopt},
        {"[1,2]", std::nullopt},
        {"null", std::nullopt},
        {"12", std::nullopt},
        {R"({"boxType":1,)", std::nullopt},
        {"", std::nullopt},
        {"\xff\xfe{", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaseData::FromJson(c.text), c.expected) << c.text;
}

TEST_F(CaseListTest, ReadingConsumesTheSavedBoxesAndTheListIsRewrittenShorter) {
    const std::vector<CaseData> three{{1, 0, 16, 1.5f}, {2, 5, 12, 0.8f}, {1, -1, 0, 0.0f}};
    DataManager::SaveCaseDataList(three);
    EXPECT_EQ(GameTool::GetInt("CaseData_Count"), 3);

    // Reading hands over the boxes and removes their keys, so a second read without a save in
    // between would not find these three again.
    EXPECT_EQ(DataManager::GetCaseDataList(), three);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(GameTool::HasKey("CaseData_" + std::to_string(i)));

    DataManager::SaveCaseDataList({three[0], three[1]});
    EXPECT_EQ(GameTool::GetInt("CaseData_Count"), 2);
    EXPECT_TRUE(GameTool::HasKey("CaseData_0"));
    EXPECT_TRUE(GameTool::HasKey("CaseData_1"));
    EXPECT_FALSE(GameTool::HasKey("CaseData_2"));
    EXPECT_EQ(GameTool::GetString("CaseData_1"), R"({"boxType":2,"type":5,"count":12,"price":0.8})");
}

// No read happens between the two saves, so the second save itself has to clear indexes 1 and 2.
// Otherwise the old boxes would come back with the next read, which also looks past the saved
// count.
TEST_F(CaseListTest, ASaveOfFewerBoxesRemovesTheKeysWrittenBefore) {
    DataManager::SaveCaseDataList({{1, 0, 16, 1.5f}, {1, 1, 20, 0.8f}, {2, 2, 16, 1.0f}});
    DataManager::SaveCaseDataList({{1, 7, 4, 2.0f}});
    EXPECT_EQ(GameTool::GetInt("CaseData_Count"), 1);
    EXPECT_EQ(GameTool::GetString("CaseData_0"), R"({"boxType":1,"type":7,"count":4,"price":2.0})");
    EXPECT_FALSE(GameTool::HasKey("CaseData_1"));
    EXPECT_FALSE(GameTool::HasKey("CaseData_2"));
    EXPECT_EQ(DataManager::GetCaseDataList(), (std::vector<CaseData>{{1, 7, 4, 2.0f}}));
}

TEST_F(CaseListTest, DamagedSavedBoxesAreSkippedAndTheRestIsRead) {
    struct Case {
        const char* name;
        int count;
        std::vector<std::pair<int, std::string>> stored;
        std::vector<CaseData> expected;
        // Indexes whose key must still exist after the read; the other stored keys must be gone,
        // including those whose text could not be parsed.
        std::vector<int> keptKeys;
    };
    // The saved count is only a hint. With a count of 1 the boxes at 50 and 98 are still found
    // while 99 stays untouched, and with a count of 2000000000 the box at 120 is found without
    // walking through two billion keys.
    const Case cases[] = {
        {"not JSON among good ones",
         3,
         {{0, R"({"boxType":1,"type":2,"count":3,"price":1.0})"},
          {1, "garbage"},
          {2, R"({"boxType":2,"type":4,"count":5,"price":0.5})"}},
         {{1, 2, 3, 1.0f}, {2, 4, 5, 0.5f}},
         {}},
        {"empty text is skipped and kept", 2, {{0, ""}, {1, R"({"type":3})"}}, {{-1, 3, 0, 0.0f}}, {0}},
        {"a gap and an index past the count",
         1,
         {{0, R"({"count":1})"}, {50, R"({"count":2})"}, {98, R"({"count":3})"}, {99, R"({"count":4})"}},
         {{-1, -1, 1, 0.0f}, {-1, -1, 2, 0.0f}, {-1, -1, 3, 0.0f}},
         {99}},
        {"a count beyond the cap",
         2000000000,
         {{0, R"({"count":1})"}, {120, R"({"count":2})"}},
         {{-1, -1, 1, 0.0f}, {-1, -1, 2, 0.0f}},
         {}},
        {"a negative count", -5, {{0, R"({"count":1})"}}, {{-1, -1, 1, 0.0f}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so keys left by the case before would show up as extra boxes.
        // The clearing has to come before the count and the texts are written.
        GameTool::DeleteAll();
        DataManager::ResetForTests();
        GameTool::SetInt("CaseData_Count", c.count);
        for (const auto& [index, text] : c.stored)
            GameTool::SetString("CaseData_" + std::to_string(index), text);

        EXPECT_EQ(DataManager::GetCaseDataList(), c.expected);
        for (const auto& [index, text] : c.stored) {
            const bool kept = std::find(c.keptKeys.begin(), c.keptKeys.end(), index) != c.keptKeys.end();
            EXPECT_EQ(GameTool::HasKey("CaseData_" + std::to_string(index)), kept) << index;
        }
    }
}

TEST_F(CaseListTest, OnlyBoxesOfThisRunAreUpdatedAndDeletionsFlush) {
    PrefStore::Get().Open((dataDir / "prefs.sqlite").string());
    // A key that was neither written nor read in this run is left alone.
    GameTool::SetString("CaseData_0", R"({"count":1})");
    DataManager::UpdateCaseData(0, {2, 2, 2, 2.0f});
    EXPECT_EQ(GameTool::GetString("CaseData_0"), R"({"count":1})");

    DataManager::SaveCaseDataList({{1, 1, 1, 1.0f}, {1, 2, 2, 2.0f}});
    DataManager::UpdateCaseData(1, {2, 9, 3, 4.5f});
    EXPECT_EQ(GameTool::GetString("CaseData_1"), R"({"boxType":2,"type":9,"count":3,"price":4.5})");
    EXPECT_EQ(PrefStore::Get().PendingChanges(), 0u);
    DataManager::UpdateCaseData(5, {2, 9, 3, 4.5f});
    EXPECT_FALSE(GameTool::HasKey("CaseData_5"));

    // Leaves an unrelated change pending, so the zero below shows that the deletion flushed the
    // store as a whole.
    GameTool::SetInt("unrelated", 1);
    DataManager::DeleteCaseData(0);
    EXPECT_FALSE(GameTool::HasKey("CaseData_0"));
    EXPECT_EQ(PrefStore::Get().PendingChanges(), 0u);
    // An updated box that was deleted is not written back.
    DataManager::UpdateCaseData(0, {2, 9, 3, 4.5f});
    EXPECT_FALSE(GameTool::HasKey("CaseData_0"));
    // Only index 1 is left, and it holds the values of the update, not those of the save.
    EXPECT_EQ(DataManager::GetCaseDataList(), (std::vector<CaseData>{{2, 9, 3, 4.5f}}));
}

}  // namespace
}  // namespace mm
