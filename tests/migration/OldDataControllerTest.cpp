/*
 * Saves racks as JSON text under numbered StorageData_ keys, runs the conversion, then checks the
 * converted list, the keys that remain and the log lines. The result sits in a static optional, so
 * the fixture empties it before and after each test. A log listener gathers the text meanwhile,
 * which covers damaged input that yields no rack. Racks() opens the optional unchecked, so old
 * racks must have been saved and converted first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "data/OldDataController.h"
#include "framework/GameTool.h"
#include "host/Log.h"
#include "host/PrefStore.h"
#include "support/EngineFixture.h"

namespace mm {
namespace {

constexpr const char* Prefix = "旧存档数据控制：";

class OldDataControllerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        OldDataController::allOldRack.reset();
        GameTool::needDebugLogShow = true;
        // An error lands in both lists, so Logged finds it too. The lambda holds this, so TearDown
        // has to remove the listener before the fixture goes away.
        logId = Log::AddListener([this](LogLevel level, std::string_view text) {
            lines.emplace_back(text);
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
    }
    void TearDown() override {
        Log::RemoveListener(logId);
        OldDataController::allOldRack.reset();
        GameTool::needDebugLogShow = false;
        EngineFixture::TearDown();
    }

    static void SaveOld(int index, const std::string& json) {
        GameTool::SetString("StorageData_" + std::to_string(index), json);
    }
    // Looks at the count key and then at indices 0 to last inclusive. A test that saves a higher
    // index has to pass a larger last, or a leftover key would go unseen.
    static bool AnyOldKeyLeft(int last = 200) {
        if (GameTool::HasKey("StorageData_Count")) return true;
        for (int i = 0; i <= last; ++i)
            if (GameTool::HasKey("StorageData_" + std::to_string(i))) return true;
        return false;
    }
    bool Logged(const std::string& text) const {
        for (const std::string& l : lines)
            if (l == Prefix + text) return true;
        return false;
    }
    static const std::vector<std::pair<RackItemData, std::string>>& Racks() {
        return *OldDataController::allOldRack;
    }

    std::vector<std::string> lines;
    std::vector<std::string> errors;
    int logId = 0;
};

TEST_F(OldDataControllerTest, WithoutOldKeysNothingIsConverted) {
    GameTool::SetString("CurrentMoney", "kept");
    OldDataController::StartHandleOldData();
    EXPECT_FALSE(OldDataController::allOldRack.has_value());
    EXPECT_EQ(GameTool::GetString("CurrentMoney"), "kept");
    EXPECT_TRUE(Logged("开始检索旧数据"));
    EXPECT_TRUE(Logged("旧数据处理结束"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(OldDataControllerTest, TwoOldRacksBecomeTwoRecordsAndTheOldKeysGo) {
    GameTool::SetInt("StorageData_Count", 2);
    const std::string first =
        R"({"type":0,"name":"果蔬货架.0","pos":"1,2","rot":"0","canUsed":true,"racks":[]})";
    const std::string second =
        R"({"type":2,"name":"干货架.0","pos":"3.5,-12","rot":"90","canUsed":false,"racks":[{"type":5,"count":8,"price":2.5}]})";
    SaveOld(0, first);
    SaveOld(1, second);
    OldDataController::StartHandleOldData();

    ASSERT_TRUE(OldDataController::allOldRack.has_value());
    ASSERT_EQ(Racks().size(), 2u);
    EXPECT_EQ(Racks()[0].second, "果蔬货架.0");
    const auto& [data, model] = Racks()[1];
    EXPECT_EQ(model, "干货架.0");
    // The layer's price of 2.5 has no place in the new record; type and count carry over as {5,
    // 8}.
    EXPECT_EQ(data.RackLayoutDatas, (std::vector<RackLayoutData>{{5, 8}}));
    EXPECT_EQ(data.RackGoodsID, -1);
    EXPECT_EQ(data.RackID, "null");
    EXPECT_FALSE(data.OnSet) << "the in-use flag";
    EXPECT_FALSE(AnyOldKeyLeft());

    EXPECT_TRUE(Logged("检测到【2】个旧货架，正在解析"));
    EXPECT_TRUE(Logged("从Json中解析到2个旧货架"));
    EXPECT_TRUE(Logged("旧货架名称：干货架.0,类别：2,位置：(3.5, 0, -12),旋转：90,可用：False"));
    EXPECT_TRUE(Logged("内容物品：[物品ID:5,数量:8]"));
    // The raw text of each old rack is logged at error level even when it converts, so two good
    // racks give two errors.
    EXPECT_EQ(errors, (std::vector<std::string>{Prefix + ("（旧货架数据）" + first),
                                                Prefix + ("（旧货架数据）" + second)}));
}

TEST_F(OldDataControllerTest, PositionAndTurnAreConvertedToTheFloorPose) {
    // Saved at index 1 with no count key and nothing at index 0, so the search can't stop at a
    // gap. With no name given, the model comes from kind 6.
    SaveOld(1, R"({"type":6,"pos":"3.5,-12","rot":"90"})");
    OldDataController::StartHandleOldData();
    ASSERT_EQ(Racks().size(), 1u);
    const RackItemData& data = Racks()[0].first;
    EXPECT_EQ(Racks()[0].second, "冰柜.0");
    EXPECT_EQ(data.MyPosition(), glm::vec3(3.5f, 0.0f, -12.0f));
    // A quarter turn about the vertical axis takes the rack's front (+z) to +x.
    const glm::vec3 front = data.MyRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(front.x, 1.0f, 1e-5f);
    EXPECT_NEAR(front.y, 0.0f, 1e-5f);
    EXPECT_NEAR(front.z, 0.0f, 1e-5f);
    // q and -q describe the same rotation, so the dot product may be 1 or -1; abs accepts both.
    EXPECT_NEAR(
        std::abs(glm::dot(data.MyRotation(), glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)))), 1.0f,
        1e-5f);
    EXPECT_TRUE(data.OnSet) << "in use by default";
}

// Index and kind are equal here, so the expected list also pins the order: racks come out by
// rising index. Kind 3, for example, is the fourth entry, 干货架.1.
TEST_F(OldDataControllerTest, EveryOldKindMapsToItsModel) {
    for (int kind = 0; kind < 7; ++kind)
        SaveOld(kind, R"({"pos":"0,0","rot":"0","type":)" + std::to_string(kind) + "}");
    OldDataController::StartHandleOldData();
    std::vector<std::string> models;
    for (const auto& [data, model] : Racks())
        models.push_back(model);
    EXPECT_EQ(models, (std::vector<std::string>{"果蔬货架.0", "果蔬货架.1", "干货架.0", "干货架.1", "冰箱.0",
                                                "冰箱.1", "冰柜.0"}));
}

TEST_F(OldDataControllerTest, TheAbandonedKeyIsRemovedWithOrWithoutOldRacks) {
    // The pass without racks runs first, while the optional is still empty from SetUp; the test
    // does not reset it between the two passes.
    for (const bool withRacks : {false, true}) {
        PrefStore::Get().DeleteAll();
        GameTool::SetInt("CurrentShopLevel", 3);
        if (withRacks) SaveOld(0, R"({"type":1,"pos":"0,0","rot":"0"})");
        OldDataController::StartHandleOldData();
        EXPECT_FALSE(GameTool::HasKey("CurrentShopLevel")) << withRacks;
        EXPECT_EQ(OldDataController::allOldRack.has_value(), withRacks);
    }
}

TEST_F(OldDataControllerTest, IndicesUpToTheSavedCountAreReadAndRemoved) {
    GameTool::SetInt("StorageData_Count", 120);
    SaveOld(99, R"({"type":1,"pos":"0,1","rot":"0"})");
    // The index equals the count, so the upper bound is inclusive: a loop ending at 119 would miss
    // this rack and leave its key behind.
    SaveOld(120, R"({"type":2,"pos":"0,2","rot":"0"})");
    OldDataController::StartHandleOldData();
    ASSERT_EQ(Racks().size(), 2u);
    EXPECT_EQ(Racks()[1].second, "干货架.0");
    EXPECT_FALSE(AnyOldKeyLeft(130));
}

TEST_F(OldDataControllerTest, AnAbsurdCountIsCappedAndLogged) {
    // The largest 32-bit int. An inclusive int loop up to it could not end properly, since the
    // counter would overflow before passing the bound, so the count has to be limited while index
    // 3 is still read.
    GameTool::SetInt("StorageData_Count", 2147483647);
    SaveOld(3, R"({"type":1,"pos":"0,1","rot":"0"})");
    OldDataController::StartHandleOldData();
    EXPECT_EQ(Racks().size(), 1u);
    EXPECT_FALSE(AnyOldKeyLeft());
    EXPECT_FALSE(errors.empty());
}

// Each entry is saved next to a good rack: a bad entry is skipped (or a bad member read as its default)
// with an error, and the good rack always loads.
TEST_F(OldDataControllerTest, DamagedRecordsAreSkippedAndTheOthersLoad) {
    struct Case {
        const char* name;
        std::string json;
        bool loads;
        std::vector<RackLayoutData> layers;  // when it loads
    };
    // A bad position or turn drops the rack, while a kind of the wrong type, a bad layer list,
    // flag or name falls back to a default. 1e40 is beyond the float range and 1e10 beyond a
    // 32-bit int. Bad layers keep their slot: a type of "5" with count 2 becomes {-1, 2}, the bare
    // 7 becomes {-1, 0}, and a count of 1.5 becomes 0 rather than 1.
    const Case cases[] = {
        {"not JSON", "{type:1", false, {}},
        {"a JSON array", "[1,2]", false, {}},
        {"a JSON number", "42", false, {}},
        {"a position without a comma", R"({"type":1,"pos":"1;1","rot":"0"})", false, {}},
        {"a position that is no number", R"({"type":1,"pos":"abc,1","rot":"0"})", false, {}},
        {"a position with three parts", R"({"type":1,"pos":"1,2,3","rot":"0"})", false, {}},
        {"a position out of range", R"({"type":1,"pos":"1e40,1","rot":"0"})", false, {}},
        {"no position", R"({"type":1,"rot":"0"})", false, {}},
        {"a turn that is no number", R"({"type":1,"pos":"1,1","rot":"ninety"})", false, {}},
        {"no turn", R"({"type":1,"pos":"1,1"})", false, {}},
        {"an unknown kind", R"({"type":9,"pos":"1,1","rot":"0"})", false, {}},
        {"a negative kind", R"({"type":-1,"pos":"1,1","rot":"0"})", false, {}},
        {"outside the shop", R"({"type":1,"pos":"30,30","rot":"0"})", false, {}},
        {"just outside the shop", R"({"type":1,"pos":"35.01,0","rot":"0"})", false, {}},
        {"a position given as a number", R"({"type":1,"pos":12,"rot":"0"})", false, {}},
        {"a kind given as text", R"({"type":"2","pos":"1,1","rot":"0"})", true, {}},
        {"a kind beyond int", R"({"type":1e10,"pos":"1,1","rot":"0"})", true, {}},
        {"layers that are no list", R"({"type":1,"pos":"1,1","rot":"0","racks":"many"})", true, {}},
        {"layers of the wrong kinds",
         R"({"type":1,"pos":"1,1","rot":"0","racks":[{"type":"5","count":2},7,{"type":3,"count":1.5}]})",
         true,
         {{-1, 2}, {-1, 0}, {3, 0}}},
        {"flags and names of the wrong kind",
         R"({"type":1,"pos":"1,1","rot":"0","canUsed":"yes","name":7})",
         true,
         {}},
    };
    // The saved name is "good" but the kind is 3, and the check below expects 干货架.1: the model
    // follows the kind, not the name.
    const std::string good =
        R"({"type":3,"name":"good","pos":"2,2","rot":"45","racks":[{"type":7,"count":3}]})";
    for (const Case& c : cases) {
        PrefStore::Get().DeleteAll();
        errors.clear();
        SaveOld(0, c.json);
        SaveOld(1, good);
        // The list is not reset between cases, so the exact sizes below also show that each run
        // starts a new one instead of adding to the last.
        OldDataController::StartHandleOldData();
        ASSERT_TRUE(OldDataController::allOldRack.has_value()) << c.name;
        ASSERT_EQ(Racks().size(), c.loads ? 2u : 1u) << c.name;
        EXPECT_EQ(Racks().back().second, "干货架.1") << c.name;
        EXPECT_EQ(Racks().back().first.RackLayoutDatas, (std::vector<RackLayoutData>{{7, 3}})) << c.name;
        if (c.loads) {
            EXPECT_EQ(Racks().front().first.RackLayoutDatas, c.layers) << c.name;
        }
        // Beyond the two "old rack data" lines, the damage itself is logged.
        EXPECT_GT(errors.size(), 2u) << c.name;
        EXPECT_FALSE(AnyOldKeyLeft()) << c.name;
    }
}

TEST_F(OldDataControllerTest, ARackAtTheEdgeOfTheShopStillLoads) {
    SaveOld(0, R"({"type":1,"pos":"35,0","rot":"0"})");
    SaveOld(1, R"({"type":1,"pos":"30,30","rot":"0"})");
    OldDataController::StartHandleOldData();
    ASSERT_EQ(Racks().size(), 1u);
    EXPECT_EQ(Racks()[0].first.MyPosition(), glm::vec3(35.0f, 0.0f, 0.0f));
    bool distanceLogged = false;
    // The distance of 30,30 is sqrt(900 + 900) = 42.426..., past the limit that 35 still meets.
    // The first digits are compared and the rest of the line is left open.
    for (const std::string& e : errors)
        distanceLogged |= e.starts_with(std::string(Prefix) + "出现了一个位置问题货架，距离：42.42");
    EXPECT_TRUE(distanceLogged);
}

}  // namespace
}  // namespace mm
