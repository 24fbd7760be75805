// The start-up gate on the real game: platform retries, the three conditions, the download failure and the
// missing main canvas.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/MainCanvas.h"
#include "framework/AssetsManager.h"
#include "framework/TavroInit.h"
#include "host/assets/ContentRegistry.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "host/ui/UiTestKit.h"
#include "startup/StartupFixture.h"

namespace mm {
namespace {

using content::EntryScene;

// What the entry screen shows (the fixture's locale is English).
constexpr const char* FailureText = "Couldn't get the resources. Please restart the game.";
constexpr const char* ReadyText = "Resources ready, loading…";
constexpr double RetrySeconds = 3.0;

class StartupGateTest : public test::StartupFixture {
protected:
    std::string StatusText() const {
        return ui::UiTestKit::TextOf(ui::UiTestKit::Find(std::string(EntryScene::ScreenName) + "/Status/" +
                                                         EntryScene::StatusTextName));
    }
    static bool HostExists() { return GameObject::Find(SingletonHostName) != nullptr; }
};

// An asset folder with the build's assets and one file that cannot be read (a link to nothing).
class BrokenAssetFolder {
public:
    explicit BrokenAssetFolder(const test::fs::path& under) : path_(under / "assets") {
        test::fs::copy(MINIMART_ASSET_DIR, path_, test::fs::copy_options::recursive);
        test::fs::create_symlink(path_ / "Audio/Effect/gone.wav", path_ / "Audio/Effect/unreadable.wav");
    }
    std::string path() const { return path_.string(); }

private:
    test::fs::path path_;
};

TEST_F(StartupGateTest, PlatformInitialisationFailingTwiceIsRetriedEveryThreeSecondsThenTheGameGoesOn) {
    sdk->initSdkFailures = 2;
    std::vector<double> initTimes;
    int seen = 0;
    EveryFrame([&] {
        if (sdk->CallCount("InitSdk") == seen) return;
        seen = sdk->CallCount("InitSdk");
        initTimes.push_back(Now());
    });
    // The first attempt is made while the entry scene is built, before the first frame.
    Boot();
    ASSERT_EQ(sdk->CallCount("InitSdk"), 1);
    seen = 1;
    initTimes.push_back(Now());

    ASSERT_TRUE(StepUntil([&] { return sdk->CallCount("InitSdk") == 3; }, 7.0));
    ASSERT_EQ(initTimes.size(), 3u);
    EXPECT_NEAR(initTimes[1] - initTimes[0], RetrySeconds, 1.5 * test::FrameTime);
    EXPECT_NEAR(initTimes[2] - initTimes[1], RetrySeconds, 1.5 * test::FrameTime);
    // Login follows the successful attempt only, and the gate opens with it (the assets were ready long ago).
    EXPECT_EQ(sdk->CallCount("Login"), 1);
    EXPECT_EQ(CountLines("sdk初始化失败"), 2);
    EXPECT_EQ(CountLines("sdk初始化成功"), 1);
    EXPECT_EQ(CountLines("登录成功"), 1);
    EXPECT_FALSE(HostExists());

    ASSERT_TRUE(StepUntil([&] { return InShopScene(); }));
    // The managers were made only once the gate had opened.
    const test::StartupFixture::LogLine* created =
        FindLine([](const auto& l) { return l.text == "UIManager: Init"; });
    ASSERT_NE(created, nullptr);
    EXPECT_GE(created->time, initTimes[2]);
    EXPECT_FALSE(TavroInit::Instance()->retryRoutine().IsRunning());
    EXPECT_EQ(sdk->CallCount("InitSdk"), 3);
}

TEST_F(StartupGateTest, TheGateOpensOnlyWhenAllThreeConditionsHold) {
    struct Case {
        const char* name;
        int loginFailures;
        bool brokenAssets;
        bool sdkInit, assetInit, assetsLoaded;
        const char* status;
    };
    const Case cases[] = {
        {"all three hold", 0, false, true, true, true, ReadyText},
        {"login keeps failing", 1000, false, false, true, true, ReadyText},
        {"download failed", 0, true, true, true, false, FailureText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        sdk->loginFailures = c.loginFailures;
        std::unique_ptr<BrokenAssetFolder> broken;
        if (c.brokenAssets) {
            broken = std::make_unique<BrokenAssetFolder>(dataDir);
            DataPaths::SetAssetFolder(broken->path());
        }
        Boot();
        // Long enough for the assets and several login attempts; the entry screen hands over within frames
        // once the gate is open.
        bool wasOpen = false;
        for (int i = 0; i < 600 && ActiveScene() == EntryScene::Name; ++i) {
            wasOpen = wasOpen || TavroInit::IsStartupGateOpen();
            Step();
        }
        const bool open = c.sdkInit && c.assetInit && c.assetsLoaded;
        if (open) {
            EXPECT_TRUE(wasOpen);
            EXPECT_EQ(StatusText(), "");  // the entry screen has gone with its scene
            EXPECT_TRUE(StepUntil([&] { return InShopScene(); }));
            continue;
        }
        EXPECT_FALSE(wasOpen);
        EXPECT_FALSE(TavroInit::IsStartupGateOpen());
        EXPECT_EQ(ActiveScene(), EntryScene::Name);
        EXPECT_FALSE(HostExists());
        ASSERT_NE(TavroInit::Instance(), nullptr);
        EXPECT_EQ(TavroInit::Instance()->IsSdkInit, c.sdkInit);
        EXPECT_EQ(AssetsManager::Instance()->IsAssetInit, c.assetInit);
        EXPECT_EQ(AssetsManager::Instance()->IsAssetDownloadSuccess, c.assetsLoaded);
        EXPECT_EQ(StatusText(), c.status);
    }
}

TEST_F(StartupGateTest, AnUnreadableAssetFileFailsTheDownloadAndTheEntryScreenStaysWithTheFailureText) {
    const BrokenAssetFolder broken(dataDir);
    DataPaths::SetAssetFolder(broken.path());
    Boot();
    ASSERT_TRUE(StepUntil([&] { return StatusText() == FailureText; }, 5.0));
    EXPECT_EQ(CountLines("下载失败"), 1);

    // Nothing is retried, and pressing start only waits at the closed gate.
    ui::UiTestKit kit(*engine);
    EXPECT_TRUE(kit.Click(std::string(EntryScene::ScreenName) + "/" + EntryScene::StartButtonName));
    StepSeconds(10.0);
    EXPECT_EQ(ActiveScene(), EntryScene::Name);
    EXPECT_EQ(StatusText(), FailureText);
    EXPECT_EQ(CountLines("下载失败"), 1);
    EXPECT_FALSE(AssetsManager::Instance()->IsAssetDownloadSuccess);
    EXPECT_FALSE(HostExists());
    EXPECT_TRUE(Tracked("Load_check").empty());
    EXPECT_EQ(Tracked("Load").size(), 1u);
}

TEST_F(StartupGateTest, ASecondGateInTheSceneDoesNothing) {
    Boot();
    TavroInit* first = TavroInit::Instance();
    ASSERT_NE(first, nullptr);
    GameObject* second = GameObject::Create("TavroInit.Second");
    second->AddComponent<TavroInit>();
    EXPECT_EQ(TavroInit::Instance(), first);
    EXPECT_EQ(sdk->CallCount("InitSdk"), 1);
    EXPECT_EQ(second->scene(), &engine->activeScene());
    ASSERT_TRUE(StepUntil([&] { return InShopScene(); }));
    EXPECT_EQ(TavroInit::Instance(), first);
    EXPECT_EQ(sdk->CallCount("InitSdk"), 1);
    EXPECT_EQ(GameObject::Find("TavroInit.Second"), nullptr);
}

TEST_F(StartupGateTest, WithoutTheMainCanvasAssetNoManagerIsCreated) {
    ASSERT_TRUE(ContentRegistry::UnregisterPrefab(content::MainCanvas::AssetKey));
    Boot();
    const bool opened = StepUntil([] { return TavroInit::IsStartupGateOpen(); }, 5.0);
    Step(5);
    content::MainCanvas::Register();
    ASSERT_TRUE(opened);
    EXPECT_EQ(CountLines("非法：未指定全局Canvas（" + std::string(EntryScene::BootName) + "）"), 1);
    EXPECT_FALSE(HostExists());
}

}  // namespace
}  // namespace mm
