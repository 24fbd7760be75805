/*
 * Takes a rack record to JSON text and back, feeds the reader damaged text, and records a pose
 * from a transform. The height that ends up in the record depends on OnSet, so a caller has to set
 * the flag before it records the pose.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/RackItemData.h"
#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/Log.h"
#include "support/EngineFixture.h"

namespace mm {
namespace {

using RackItemDataTest = test::EngineFixture;

TEST_F(RackItemDataTest, TheRecordIsWrittenWithItsMembersInOrderAndReadsBack) {
    RackItemData data;
    data.OnSet = true;
    data.SetMyPosition({3.5f, 0.0f, -12.0f});
    // glm::quat takes w first here, while Rot is written x, y, z, w, so the leading 0.7071068
    // appears last in the JSON.
    data.SetMyRotation(glm::quat(0.7071068f, 0.0f, 0.7071068f, 0.0f));
    data.RackGoodsID = 31;
    data.RackID = "干货架-120-1798027200";
    data.RackLayoutDatas = {{5, 8}, {-1, 0}};
    const std::string json = data.ToJson();
    EXPECT_EQ(
        json,
        R"({"OnSet":true,"Pos":[3.5,0.0,-12.0],"Rot":[0.0,0.7071068,0.0,0.7071068],"RackGoodsID":31,)"
        R"("RackID":"干货架-120-1798027200","RackLayoutDatas":[{"GoodsID":5,"Count":8},{"GoodsID":-1,"Count":0}]})");
    const std::optional<RackItemData> back = RackItemData::FromJson(json);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, data);
}

TEST_F(RackItemDataTest, DamagedRecordsReadTheirDefaults) {
    std::vector<std::string> errors;
    const int id = Log::AddListener([&](LogLevel level, std::string_view t) {
        if (level == LogLevel::Error) errors.emplace_back(t);
    });
    EXPECT_FALSE(RackItemData::FromJson("not json").has_value());
    EXPECT_FALSE(RackItemData::FromJson("[]").has_value());
    const auto data = RackItemData::FromJson(
        R"({"OnSet":"yes","Pos":[1,2],"Rot":[0,0,0,"w"],"RackGoodsID":1.5,"RackID":3,"RackLayoutDatas":[{"GoodsID":4},8]})");
    // Removed before the ASSERT below, which can return early and would leave a listener holding a
    // dangling reference to errors.
    Log::RemoveListener(id);
    ASSERT_TRUE(data.has_value());
    EXPECT_FALSE(data->OnSet);
    // A Pos of two numbers is dropped whole: the result is 0, 0, 0 and not 1, 2, 0.
    EXPECT_EQ(data->MyPosition(), glm::vec3(0.0f));
    EXPECT_EQ(data->Rot, (std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(data->RackGoodsID, -1);
    EXPECT_EQ(data->RackID, "");
    EXPECT_EQ(data->RackLayoutDatas, (std::vector<RackLayoutData>{{4, 0}, {-1, 0}}));
    // Eight matches one each for the two unreadable texts, the five bad members and the bare layer
    // 8; the missing Count adds none.
    EXPECT_EQ(errors.size(), 8u);
}

TEST_F(RackItemDataTest, RecordingAPlacedRackPutsItOnTheFloor) {
    GameObject* rack = GameObject::Create("Rack");
    rack->transform()->SetLocalPosition({1.0f, 0.4f, 2.0f});
    RackItemData data;
    data.RecordPosAndRot(*rack->transform());
    EXPECT_EQ(data.MyPosition(), glm::vec3(1.0f, 0.4f, 2.0f)) << "an unplaced rack keeps its height";
    data.OnSet = true;
    data.RecordPosAndRot(*rack->transform());
    EXPECT_EQ(data.MyPosition(), glm::vec3(1.0f, 0.0f, 2.0f));
}

}  // namespace
}  // namespace mm
