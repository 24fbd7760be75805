// The hand-over from the entry scene through the loading scene to the shop scene, on the real game: the
// managers on the singleton host, the ordered data loading and its reports, the loading screen's minimum
// time and the entry routine's handler.

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/AudioManager.h"
#include "framework/ILoadDataOnLoadingScene.h"
#include "boot/LoadManagerDateAsync.h"
#include "framework/LoadingUI.h"
#include "framework/UIManager.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "startup/StartupFixture.h"

namespace mm {
namespace {

using content::LoadingScene;
using content::ShopScene;

// Every manager the singleton host can carry, in the order they are attached.
const std::vector<std::string> ManagerOrder{
    "RoutineController",    "LocalizationManager", "TutorialManager",
    "TimeMangaer",          "ResourcesManager",    "AudioManager",
    "LoadManagerDateAsync", "BoxManager",          "SettlementManager",
    "GoodsDeliveryManager", "UIManager",           "RemoteController",
};
// The managers whose data the loading scene loads through the loading contract, in loading order.
const std::vector<std::string> LoadingContractOrder{"AudioManager", "BoxManager", "GoodsDeliveryManager",
                                                    "UIManager", "RemoteController"};
const std::vector<std::string> FirstStage{"LocalizationManager", "DataController", "UnlockData",
                                          "TaskManager"};

// The class name of a manager component ("mm::AudioManager" -> "AudioManager").
std::string ManagerName(const Component* c) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*c).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(*c).name();
    std::free(demangled);
    const std::string prefix = "mm::";
    return name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
}

bool IsSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    auto it = whole.begin();
    for (const std::string& p : part) {
        it = std::find(it, whole.end(), p);
        if (it == whole.end()) return false;
        ++it;
    }
    return true;
}

class LoadingSequenceTest : public test::StartupFixture {};

TEST_F(LoadingSequenceTest, TheManagersAreAttachedToTheSingletonHostInTheirFixedOrder) {
    Boot();
    ASSERT_TRUE(StepUntil([] { return GameObject::Find(SingletonHostName) != nullptr; }));
    const GameObject* host = GameObject::Find(SingletonHostName);
    std::vector<std::string> attached;
    for (const auto& c : host->components())
        if (c.get() != host->transform()) attached.push_back(ManagerName(c.get()));
    EXPECT_TRUE(IsSubsequence(attached, ManagerOrder)) << testing::PrintToString(attached);
    // The managers built so far are all there.
    for (const char* built : {"RoutineController", "LocalizationManager", "TimeMangaer", "ResourcesManager",
                              "AudioManager", "LoadManagerDateAsync", "UIManager"})
        EXPECT_NE(std::find(attached.begin(), attached.end(), built), attached.end()) << built;
    // The host and the main canvas survive the scene changes; the loader alone goes once it has loaded.
    ASSERT_TRUE(StepUntil([&] { return InShopScene(); }));
    ASSERT_NE(GameObject::Find(SingletonHostName), nullptr);
    EXPECT_EQ(LoadManagerDateAsync::instance(), nullptr);
    EXPECT_EQ(GameObject::Find(SingletonHostName)->GetComponent<LoadManagerDateAsync>(), nullptr);
    ASSERT_NE(UIManager::Instance(), nullptr);
    EXPECT_NE(UIManager::Instance()->Canvas(), nullptr);
}

TEST_F(LoadingSequenceTest, TheOrderedLoadingReportsEachStageInOrderAndProcessCountsTheContractManagers) {
    std::vector<float> processValues;
    std::vector<std::string> contractManagers;
    EveryFrame([&] {
        const LoadManagerDateAsync* loader = LoadManagerDateAsync::instance();
        if (!loader) return;
        if (contractManagers.empty())
            for (ILoadDataOnLoadingScene* m : loader->gameObject()->GetComponents<ILoadDataOnLoadingScene>())
                contractManagers.push_back(m->GetScriptsName());
        if (processValues.empty() || processValues.back() != loader->process)
            processValues.push_back(loader->process);
    });
    Boot();
    ASSERT_TRUE(StepUntil([&] { return InShopScene(); }));

    ASSERT_FALSE(contractManagers.empty());
    EXPECT_TRUE(IsSubsequence(contractManagers, LoadingContractOrder))
        << testing::PrintToString(contractManagers);
    // process steps through 1/n, 2/n ... 1 (0.2 ... 1.0 once all five managers exist).
    const std::size_t n = contractManagers.size();
    std::vector<float> expected{0.0f};
    for (std::size_t i = 1; i <= n; ++i)
        expected.push_back(static_cast<float>(i) / static_cast<float>(n));
    ASSERT_EQ(processValues.size(), expected.size()) << testing::PrintToString(processValues);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(processValues[i], expected[i]);

    std::vector<std::string> reported;
    for (const auto& e : Tracked("Load_check")) {
        reported.push_back(Text(e.items, "part"));
        EXPECT_TRUE(Has(e.items, "load_time"));
    }
    std::vector<std::string> expectedParts = FirstStage;
    expectedParts.insert(expectedParts.end(), contractManagers.begin(), contractManagers.end());
    EXPECT_EQ(reported, expectedParts);

    // The whole sequence in the order it was tracked: Load start, the checks, Load end.
    std::vector<std::string> sequence;
    for (const auto& e : sdk->tracked) {
        if (e.eventName == "Load") sequence.push_back(Has(e.items, "load_start") ? "start" : "end");
        if (e.eventName == "Load_check") sequence.push_back(Text(e.items, "part"));
    }
    std::vector<std::string> expectedSequence{"start"};
    expectedSequence.insert(expectedSequence.end(), expectedParts.begin(), expectedParts.end());
    expectedSequence.push_back("end");
    EXPECT_EQ(sequence, expectedSequence);
    for (const auto& e : sdk->tracked)
        EXPECT_EQ(e.level, EventLevel::Level_0) << e.eventName;
}

TEST_F(LoadingSequenceTest, TheLoadingScreenStaysAtLeastOneSecondEvenThoughTheSceneIsLoadedAtOnce) {
    double loadingShown = -1.0, sceneReady = -1.0, shopActive = -1.0;
    EveryFrame([&] {
        if (loadingShown < 0.0 && ActiveScene() == LoadingScene::Name) loadingShown = Now();
        if (const GameObject* screen = GameObject::Find(LoadingScene::ScreenName)) {
            const auto* loading = screen->GetComponent<LoadingUI>();
            if (sceneReady < 0.0 && loading && loading->asynHandle.IsDone()) sceneReady = Now();
        }
        if (shopActive < 0.0 && InShopScene()) shopActive = Now();
    });
    Boot();
    ASSERT_TRUE(StepUntil([&] { return InShopScene(); }));
    ASSERT_GE(loadingShown, 0.0);
    ASSERT_GE(sceneReady, 0.0);
    // The shop scene was ready well within the second and waited for it.
    EXPECT_LT(sceneReady - loadingShown, 0.5);
    EXPECT_GE(shopActive - loadingShown, 1.0 - 0.5 * test::FrameTime);
    EXPECT_LT(shopActive - loadingShown, 1.0 + 3.0 * test::FrameTime);
}

TEST_F(LoadingSequenceTest, TheEntryHandlerRunsOnceInTheActiveShopSceneThenTheLoadEndIsReported) {
    // What the handler leaves behind at the moment it asks for the HUD: the screen manager's line for it.
    auto isHudRequest = [](const test::StartupFixture::LogLine& l) {
        return l.text == "显示UI：HUD" ||
               (l.level == LogLevel::Error && l.text.find("HUD的预制体") != std::string::npos);
    };
    std::size_t trackedAtHud = 0;
    bool musicAtHud = false;
    const int listener = Log::AddListener([&](LogLevel level, std::string_view text) {
        if (!isHudRequest({level, std::string(text), "", 0.0})) return;
        trackedAtHud = sdk->tracked.size();
        const AudioSource* music =
            AudioManager::Instance() ? AudioManager::Instance()->MusicSource() : nullptr;
        musicAtHud = music && music->isPlaying() && music->clip() && music->clip()->name() == "超市bgm";
    });
    Boot();
    ASSERT_TRUE(StepUntil([&] { return InShopScene(); }));
    StepSeconds(3.0);
    Log::RemoveListener(listener);

    int hudRequests = 0;
    for (const auto& l : lines) {
        if (!isHudRequest(l)) continue;
        ++hudRequests;
        EXPECT_EQ(l.scene, ShopScene::Name);
    }
    EXPECT_EQ(hudRequests, 1);
    EXPECT_TRUE(musicAtHud);
    // The end report comes right after the handler, once.
    const auto loads = Tracked("Load");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_TRUE(Has(loads.back().items, "load_end"));
    ASSERT_GT(sdk->tracked.size(), trackedAtHud);
    EXPECT_EQ(sdk->tracked[trackedAtHud].eventName, "Load");
    EXPECT_TRUE(Has(sdk->tracked[trackedAtHud].items, "load_end"));
    EXPECT_EQ(SceneController::Instance().handlerAsync, nullptr);
}

}  // namespace
}  // namespace mm
