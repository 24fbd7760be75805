// The start of the shipped game from a fresh data folder to the shop scene, on the desktop channel.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ShopBuilding.h"
#include "data/TimeMangaer.h"
#include "host/render/Camera.h"
#include "host/render/Light.h"
#include "platform/AnalyticsLog.h"
#include "platform/DesktopSdk.h"
#include "startup/StartupFixture.h"

namespace mm {
namespace {

using content::ShopBuilding;
using content::ShopScene;

class StartupScenarioTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        // The build's own channel configuration: the desktop implementation.
        AppConfig::OverrideAsset(std::nullopt);
        TavroSdk::Shutdown();
        ASSERT_NE(dynamic_cast<DesktopSdk*>(TavroSdk::Instance().Sdk()), nullptr);
    }

    std::vector<nlohmann::json> Analytics() const {
        std::vector<nlohmann::json> events;
        std::ifstream in(dataDir / AnalyticsLog::FileName);
        for (std::string line; std::getline(in, line);)
            events.push_back(nlohmann::json::parse(line));
        return events;
    }
};

TEST_F(StartupScenarioTest, AFreshDataFolderReachesTheShopSceneWithItsCityLightsAndShop) {
    ASSERT_TRUE(test::fs::is_empty(dataDir));
    bool sunFound = false, fillFound = false;
    EveryFrame([&] {
        if (!InShopScene() || sunFound) return;
        // Looked at in the frame the scene became active, before the clock takes the lights over.
        const GameObject* sun = GameObject::Find(ShopScene::SunName);
        const GameObject* fill = GameObject::Find(ShopScene::FillLightName);
        sunFound = sun && sun->GetComponent<render::Light>();
        fillFound = fill && fill->GetComponent<render::Light>();
    });
    Boot();
    ASSERT_TRUE(StepUntil([&] { return InShopScene(); }));
    Step(2);
    EXPECT_TRUE(sunFound);
    EXPECT_TRUE(fillFound);
    ASSERT_NE(TimeMangaer::Instance(), nullptr);
    EXPECT_EQ(TimeMangaer::Instance()->ControlledLights().size(), TimeMangaer::ControlledLightCount);

    // The shop on its plot, with what later features look for.
    const GameObject* plot = GameObject::Find(ShopScene::SuperMarketPosName);
    ASSERT_NE(plot, nullptr);
    const GameObject* shop = plot->FindChild(ShopBuilding::AssetName);
    ASSERT_NE(shop, nullptr);
    for (int i = 0; i < ShopBuilding::PartitionWallCount; ++i)
        EXPECT_NE(shop->FindChild(ShopBuilding::PartitionWallName(i)), nullptr) << i;
    EXPECT_NE(shop->FindChild(ShopBuilding::FloorName), nullptr);
    EXPECT_NE(GameObject::Find(ShopBuilding::DoorName), nullptr);
    EXPECT_NE(GameObject::Find(ShopScene::BoxSpawnPointName), nullptr);
    ASSERT_NE(render::Camera::main(), nullptr);
    EXPECT_NEAR(render::Camera::main()->transform()->localPosition().y, ShopScene::EyeHeight, 1e-4);

    // The desktop channel's analytics of the loading: the start, one check per stage, the end (the shop's
    // own events, such as its racks being placed, may follow).
    std::vector<nlohmann::json> events;
    for (const nlohmann::json& e : Analytics())
        if (e.contains("event") && (e["event"] == "Load" || e["event"] == "Load_check")) events.push_back(e);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front()["event"], "Load");
    EXPECT_EQ(events.front()["properties"]["load_start"], 1);
    EXPECT_EQ(events.back()["event"], "Load");
    EXPECT_EQ(events.back()["properties"]["load_end"], 1);
    EXPECT_GE(events.back()["properties"]["load_time"].get<double>(), 1.0);
    std::vector<std::string> parts;
    for (std::size_t i = 1; i + 1 < events.size(); ++i) {
        EXPECT_EQ(events[i]["event"], "Load_check");
        parts.push_back(events[i]["properties"]["part"]);
    }
    ASSERT_GE(parts.size(), 4u);
    EXPECT_EQ(
        std::vector<std::string>(parts.begin(), parts.begin() + 4),
        (std::vector<std::string>{"LocalizationManager", "DataController", "UnlockData", "TaskManager"}));
}

}  // namespace
}  // namespace mm
