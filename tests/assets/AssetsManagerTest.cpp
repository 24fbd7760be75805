/*
 * Takes AssetsManager through the start-up sequence and checks what its listeners hear at each
 * stage. The order is Init, then the CheckAndDownload routine, then LoadAllAssets, after which
 * Load and LoadAll can answer from the catalogue. The work spreads over frames, so a test starts
 * an operation, steps the engine until it settles, and then reads the events, flags and log lines
 * left behind. The fixture shares one manager and one recording listener among the helpers. Asset
 * folders are small scratch ones, apart from the last test, which uses the game's own.
 */
#include <gtest/gtest.h>

#include <regex>

#include "assets/AssetTestSupport.h"
#include "framework/AllAssets_SO.h"
#include "framework/AssetsManager.h"
#include "framework/IAssetSourceListener.h"
#include "framework/ResPath.h"
#include "host/GameObject.h"
#include "host/assets/AudioClipAsset.h"
#include "host/assets/ContentRegistry.h"
#include "host/assets/SpriteAsset.h"
#include "host/assets/TextureAsset.h"

namespace mm {
namespace {

// What the start-up gate hears, in order.
class RecordingListener final : public Component, public IAssetSourceListener {
public:
    void InitSuccess() override { events.push_back("InitSuccess"); }
    void DownloadSuccess() override { events.push_back("DownloadSuccess"); }
    void DownloadError() override { events.push_back("DownloadError"); }
    // Consecutive reports fold into one "Downloading" event, so tests can compare whole event
    // lists without knowing the frame count. Every value still lands in percents.
    void Downloading(float percent) override {
        if (events.empty() || events.back() != "Downloading") events.push_back("Downloading");
        percents.push_back(percent);
    }
    std::vector<std::string> events;
    std::vector<float> percents;
};

class AssetsManagerTest : public test::AssetFixture {
protected:
    // The base fixture goes first because creating objects needs its set-up. The listener is
    // registered here, so each test starts with exactly one listener and an empty event list.
    void SetUp() override {
        AssetFixture::SetUp();
        GameObject* entry = GameObject::Create("AssetsManager");
        manager = entry->AddComponent<AssetsManager>();
        listener = GameObject::Create("TavroInit")->AddComponent<RecordingListener>();
        manager->AddListener(listener);
    }

    // Runs the gate's part: check and download "Preload" on the listener, until it has been answered.
    void Preload() {
        // The wait looks at the last event alone. Clear events before calling this a second time,
        // or an old DownloadSuccess ends the wait before the new routine has done anything.
        listener->StartRoutine(manager->CheckAndDownload({"Preload"}));
        ASSERT_TRUE(StepUntil([&] {
            const auto& e = listener->events;
            return !e.empty() && (e.back() == "DownloadSuccess" || e.back() == "DownloadError");
        }));
    }
    void LoadCatalogue() {
        const auto load = manager->LoadAllAssets();
        // IsDone also turns true for a load that failed, so success needs its own check.
        ASSERT_TRUE(StepUntil([&] { return load->IsDone(); }));
        ASSERT_TRUE(load->Succeeded());
    }

    AssetsManager* manager = nullptr;
    RecordingListener* listener = nullptr;
};

TEST_F(AssetsManagerTest, TheFirstManagerRegistersAndSurvivesSceneChanges) {
    EXPECT_EQ(AssetsManager::Instance(), manager);
    GameObject* second = GameObject::Create("AssetsManager2");
    second->AddComponent<AssetsManager>();
    // The duplicate is looked for after a frame has run, and by then its whole object has gone,
    // not just the component. The first manager keeps the instance.
    Step();
    EXPECT_EQ(GameObject::Find("AssetsManager2"), nullptr);
    EXPECT_EQ(AssetsManager::Instance(), manager);

    // The scene builder is empty, so an AssetsManager object found after the load must have
    // survived the change; the new scene did not create one.
    engine->RegisterScene("Loading", [](Scene&) {});
    engine->LoadScene("Loading");
    EXPECT_EQ(AssetsManager::Instance(), manager);
    EXPECT_NE(GameObject::Find("AssetsManager"), nullptr);
}

TEST_F(AssetsManagerTest, InitAnswersInALaterFrameWhateverTheOutcome) {
    for (const bool folderExists : {true, false}) {
        listener->events.clear();
        // The second round points at a folder this test does not create. Init still answers
        // InitSuccess, so a missing folder first shows up in the download stage.
        DataPaths::SetAssetFolder(folderExists ? scratch.path().string()
                                               : (scratch.path() / "none").string());
        // Both flags are raised first so that finding them down afterwards proves Init lowers
        // them, rather than that they were down all along.
        manager->IsAssetInit = true;
        manager->IsAssetDownloadSuccess = true;
        manager->Init();
        EXPECT_FALSE(manager->IsAssetInit);
        EXPECT_FALSE(manager->IsAssetDownloadSuccess);
        // Nothing may be heard inside the Init call itself. The answer arrives during the next
        // Step, which gives a caller time to finish its own work first.
        EXPECT_TRUE(listener->events.empty());
        Step();
        EXPECT_EQ(listener->events, std::vector<std::string>{"InitSuccess"}) << folderExists;
    }
}

TEST_F(AssetsManagerTest, PreloadReadsTheAssetFilesWithRisingProgress) {
    scratch.Write("Audio/Effect/a.wav", 2000);
    scratch.Write("Cfg/ItemCfg.csv", 1000);
    ReadOneChunkPerFrame(256);
    test::LogRecorder log;
    Preload();
    EXPECT_EQ(listener->events, (std::vector<std::string>{"Downloading", "DownloadSuccess"}));
    const auto& p = listener->percents;
    // Read file by file, 2000 bytes take 8 chunks and 1000 take 4, which makes 12 reports at
    // least.
    ASSERT_GE(p.size(), 12u);  // 3000 bytes at 256 per frame
    EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
    // Progress is a fraction from 0 to 1. One chunk of 256 out of 3000 bytes is about 0.085, so
    // the first report has to stay under 0.1.
    EXPECT_LT(p.front(), 0.1f);
    EXPECT_FLOAT_EQ(p.back(), 1.0f);
    EXPECT_FALSE(manager->isDownloading());
    std::vector<std::string> texts;
    for (const auto& l : log.lines)
        texts.push_back(l.text);
    // The list is compared whole, so an extra log line during the preload fails the test just as a
    // missing one does.
    EXPECT_EQ(texts, (std::vector<std::string>{"预加载:Preload", "下载成功"}));
}

TEST_F(AssetsManagerTest, NothingToFetchGoesStraightToDownloadSuccess) {
    struct Case {
        const char* name;
        bool fetchFirst;  // content already fetched in this run
        bool emptyFolder;
    };
    for (const Case c : {Case{"already fetched", true, false}, Case{"empty asset folder", false, true}}) {
        test::ScratchFolder folder;
        DataPaths::SetAssetFolder(folder.path().string());
        if (!c.emptyFolder) folder.Write("Cfg/ItemCfg.csv", 100);
        // The first round downloads its single file for real, so that the Preload further down
        // finds the same content already fetched.
        if (c.fetchFirst) {
            Preload();
            ASSERT_EQ(listener->events.back(), "DownloadSuccess") << c.name;
        }
        // Without this, the DownloadSuccess from the fetch above, or from the previous case, would
        // satisfy Preload's wait at once and the checks would read old events.
        listener->events.clear();
        listener->percents.clear();
        test::LogRecorder log;
        Preload();
        EXPECT_EQ(listener->events, std::vector<std::string>{"DownloadSuccess"}) << c.name;
        EXPECT_TRUE(listener->percents.empty()) << c.name;
        EXPECT_TRUE(log.Has("下载成功")) << c.name;
    }
}

TEST_F(AssetsManagerTest, UnreadableContentReportsDownloadErrorAndNothingElse) {
    struct Case {
        const char* name;
        // Either hook may be left null, and the loop tests it before calling. Each takes the
        // folder as a parameter because a new one is made for every case.
        std::function<void(const test::ScratchFolder&)> before;        // before the download starts
        std::function<void(const test::ScratchFolder&)> whileReading;  // once reading has begun
    };
    const Case cases[] = {
        {"dangling link",
         [](const test::ScratchFolder& f) {
             // The link's target is not created, so the folder lists an entry that cannot be
             // opened.
             test::fs::create_directories(f.path() / "Audio/Effect");
             test::fs::create_symlink(f.path() / "gone.wav", f.path() / "Audio/Effect/b.wav");
         },
         nullptr},
        {"file replaced by a folder while reading", nullptr,
         [](const test::ScratchFolder& f) {
             // The swap has to land before z.bin is read. At 256 bytes a frame the 4000 bytes of
             // a.bin take 16 frames, which leaves room for it when a.bin is read first.
             test::fs::remove(f.path() / "z.bin");
             test::fs::create_directory(f.path() / "z.bin");
         }},
        {"asset folder gone", [](const test::ScratchFolder& f) { test::fs::remove_all(f.path()); }, nullptr},
    };
    for (const Case& c : cases) {
        test::ScratchFolder folder;
        DataPaths::SetAssetFolder(folder.path().string());
        folder.Write("a.bin", 4000);
        folder.Write("z.bin", 100);
        ReadOneChunkPerFrame(256);
        listener->events.clear();
        if (c.before) c.before(folder);
        test::LogRecorder log;
        // The routine is started directly here because Preload would wait for the final answer,
        // leaving no moment to change the folder halfway through.
        listener->StartRoutine(manager->CheckAndDownload({"Preload"}));
        if (c.whileReading) {
            // A first percentage together with isDownloading shows that reading has begun and has
            // not yet ended.
            ASSERT_TRUE(StepUntil([&] { return !listener->percents.empty() && manager->isDownloading(); }));
            c.whileReading(folder);
        }
        ASSERT_TRUE(StepUntil([&] {
            return !listener->events.empty() && listener->events.back() != "Downloading";
        })) << c.name;
        EXPECT_EQ(listener->events.back(), "DownloadError") << c.name;
        // The last event alone would not rule out a success reported before the error, so the
        // whole list is counted.
        EXPECT_EQ(std::count(listener->events.begin(), listener->events.end(), "DownloadSuccess"), 0)
            << c.name;
        EXPECT_EQ(log.Count("下载失败"), 1) << c.name;
        EXPECT_FALSE(manager->isDownloading()) << c.name;
        EXPECT_FALSE(manager->IsAssetDownloadSuccess) << c.name;
        // The mid-read wait tests for a non-empty percents, so values left from one case would let
        // the next one through too early.
        listener->percents.clear();
    }
}

// A listener that writes into a list kept outside it, so that its silence can be checked after it is gone.
class SinkListener final : public Component, public IAssetSourceListener {
public:
    explicit SinkListener(std::vector<std::string>* sink) : sink_(sink) {}
    void InitSuccess() override { sink_->push_back("InitSuccess"); }
    void DownloadSuccess() override { sink_->push_back("DownloadSuccess"); }
    void DownloadError() override { sink_->push_back("DownloadError"); }
    void Downloading(float) override { sink_->push_back("Downloading"); }

private:
    // Not owned. The list must outlive the component, which writes to it on every callback.
    std::vector<std::string>* sink_;
};

TEST_F(AssetsManagerTest, ForgottenOrDestroyedListenersHearNothing) {
    scratch.Write("Cfg/ItemCfg.csv", 1000);
    ReadOneChunkPerFrame(100);
    manager->ClearAllListener();
    manager->Init();
    // The listener is no longer registered, but its object is alive and can still host the
    // routine. Silence therefore comes from the cleared list, not from a routine that did not run.
    listener->StartRoutine(manager->CheckAndDownload({"Preload"}));
    // 1000 bytes at 100 a frame need 10 frames, so 30 leave ample time for a stray report to show
    // up.
    Step(30);
    EXPECT_TRUE(listener->events.empty());

    std::vector<std::string> heard;
    auto* gone = GameObject::Create("Gone")->AddComponent<SinkListener>(&heard);
    manager->AddListener(gone);
    manager->Init();
    GameObject::DestroyImmediate(gone->gameObject());  // gone before the service answers
    Step(3);
    EXPECT_TRUE(heard.empty());
}

TEST_F(AssetsManagerTest, LookupsAnswerNoneUntilTheCatalogueIsLoaded) {
    scratch.Copy(test::TestDataFolder() / "orange_3x5.png", "Image/Item/橙子.png");
    test::ScopedPrefab canvas(ResPath::UIPrefabs + "Main.UI.Canvas", test::TwoLevelBuilder("Main.UI.Canvas"));
    // Both assets already exist at this point. The lookups answer none because the catalogue has
    // not been loaded.
    EXPECT_EQ(manager->Load<Asset>("Image/Item/橙子"), nullptr);
    EXPECT_EQ(manager->Load<PrefabAsset>("ItemPrefabs/UI/Main.UI.Canvas"), nullptr);
    EXPECT_TRUE(manager->LoadAll<Asset>("").empty());

    test::LogRecorder log;
    const auto load = manager->LoadAllAssets();
    EXPECT_EQ(manager->Load<Asset>("Image/Item/橙子"), nullptr);  // still loading
    ASSERT_TRUE(StepUntil([&] { return load->IsDone(); }));
    EXPECT_TRUE(manager->IsAssetDownloadSuccess);
    ASSERT_NE(manager->AllAssets(), nullptr);
    // One entry is the picture and one the prefab. The picture counts once, although it can be
    // asked for both as a texture and as a sprite.
    EXPECT_EQ(manager->AllAssets()->size(), 2u);
    ASSERT_EQ(log.lines.size(), 1u);
    // The elapsed time varies from run to run, so the pattern accepts any plain or exponent number
    // and fixes just the text and the count of 2.
    EXPECT_TRUE(
        std::regex_match(log.lines[0].text, std::regex("加载AllAssets花费时间:[0-9.e+-]+, AllAssets.Count2")))
        << log.lines[0].text;

    EXPECT_NE(manager->Load<PrefabAsset>("ItemPrefabs/UI/Main.UI.Canvas"), nullptr);
    EXPECT_EQ(manager->Load<PrefabAsset>("ItemPrefabs/UI/None"), nullptr);
    EXPECT_EQ(manager->Load<TextureAsset>("ItemPrefabs/UI/Main.UI.Canvas"), nullptr);  // another kind
    const auto texture = manager->Load<TextureAsset>(ResPath::ItemImage + "橙子");
    ASSERT_NE(texture, nullptr);
    const auto sprite = manager->Load<SpriteAsset>(ResPath::ItemImage + "橙子");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), texture);
    // The sprite covers the whole 3 by 5 picture and has its pivot at the origin corner, not the
    // centre.
    EXPECT_EQ(sprite->rect(), (ui::Rect{0, 0, 3, 5}));
    EXPECT_EQ(sprite->pivot(), glm::vec2(0, 0));
    EXPECT_NE(manager->Load<SpriteAsset>(ResPath::ItemImage + "橙子"), sprite);  // built anew every time
    EXPECT_EQ(manager->Load<SpriteAsset>("ItemPrefabs/UI/Main.UI.Canvas"), nullptr);
}

TEST_F(AssetsManagerTest, LoadAllAnswersExactlyTheKeysContainingTheText) {
    const auto wav = test::RealAssetFolder() / "Audio/Effect/打开纸箱.wav";
    scratch.Copy(wav, "Audio/Music/超市bgm.wav");
    scratch.Copy(wav, "Audio/Music/夜晚.wav");
    scratch.Copy(wav, "Audio/Effect/打开纸箱.wav");
    // This key holds "Audio/Music/" in its middle, not at its start, so it tells a substring match
    // from a prefix match.
    test::ScopedPrefab odd("ItemPrefabs/Others/Audio/Music/音箱", test::TwoLevelBuilder("音箱"));
    test::ScopedPrefab other("ItemPrefabs/Others/垃圾桶", test::TwoLevelBuilder("垃圾桶"));
    LoadCatalogue();

    std::vector<std::string> keys;
    for (const auto& a : manager->LoadAll<Asset>(ResPath::MusicAudioRes))
        keys.push_back(a->key());
    // 超市bgm was copied first yet comes second: the expected order is that of the keys' UTF-8
    // bytes, where 夜 begins with E5 and 超 with E8, and "Audio" sorts before "ItemPrefabs".
    EXPECT_EQ(keys, (std::vector<std::string>{"Audio/Music/夜晚", "Audio/Music/超市bgm",
                                              "ItemPrefabs/Others/Audio/Music/音箱"}));
    std::vector<std::string> clips;
    for (const auto& c : manager->LoadAll<AudioClipAsset>(ResPath::MusicAudioRes))
        clips.push_back(c->name());
    // The same text asked for as audio clips drops the prefab, so the type filters the matches as
    // well.
    EXPECT_EQ(clips, (std::vector<std::string>{"夜晚", "超市bgm"}));
    EXPECT_EQ(manager->LoadAll<Asset>("Audio/Effect/").size(), 1u);
    EXPECT_TRUE(manager->LoadAll<Asset>("Materials/").empty());
}

TEST_F(AssetsManagerTest, AFailedCatalogueLoadLeavesTheFlagDown) {
    // With the catalogue object unregistered the load has nothing to find, which forces the
    // failure path without touching the asset files.
    ContentRegistry::UnregisterObject(AllAssets_SO::AssetName);
    const auto load = manager->LoadAllAssets();
    ASSERT_TRUE(StepUntil([&] { return load->IsDone(); }));
    EXPECT_EQ(load->status(), AsyncOperationStatus::Failed);
    EXPECT_FALSE(manager->IsAssetDownloadSuccess);
    EXPECT_EQ(manager->AllAssets(), nullptr);
    // Puts back the registration taken away at the start of the test.
    AllAssets_SO::Register();
}

TEST_F(AssetsManagerTest, SceneLoadsGoThroughTheServiceAtPriority100) {
    // LoadingUI is created by the builder alone, so finding it later proves that the scene was
    // really built.
    engine->RegisterScene("Loading", [](Scene&) { GameObject::Create("LoadingUI"); });
    const SceneLoadHandle load = manager->LoadSceneAsync("Loading", LoadSceneMode::Single, true);
    ASSERT_TRUE(load.IsValid());
    EXPECT_EQ(load.operation()->priority, AssetsManager::SceneLoadPriority);
    ASSERT_TRUE(StepUntil([&] { return load.IsActivated(); }));
    EXPECT_NE(GameObject::Find("LoadingUI"), nullptr);
    EXPECT_EQ(AssetsManager::Instance(), manager);
}

// The whole start-up path over the game's own asset folder, as the start-up gate drives it.
TEST_F(AssetsManagerTest, StartUpOverTheGamesAssetsEndsWithTheSoundClipsLoaded) {
    DataPaths::SetAssetFolder(test::RealAssetFolder().string());
    manager->Init();
    ASSERT_TRUE(StepUntil([&] { return !listener->events.empty(); }));
    EXPECT_EQ(listener->events.front(), "InitSuccess");
    // Init lowers this flag and InitSuccess does not bring it back in this test, so the test
    // raises it itself, in the gate's place, before the download.
    manager->IsAssetInit = true;
    Preload();
    EXPECT_EQ(listener->events.back(), "DownloadSuccess");
    EXPECT_TRUE(AssetService::Get().IsPresent("Preload"));
    LoadCatalogue();
    EXPECT_TRUE(manager->IsAssetDownloadSuccess);
    EXPECT_NE(manager->Load<AudioClipAsset>(ResPath::MusicAudioRes + "超市bgm"), nullptr);
    EXPECT_NE(manager->Load<AudioClipAsset>(ResPath::EffectAudioRes + "扫描商品价格"), nullptr);
    // A lower bound rather than an exact count lets effect clips be added without changing the
    // test.
    EXPECT_GT(manager->LoadAll<AudioClipAsset>(ResPath::EffectAudioRes).size(), 20u);
}

}  // namespace
}  // namespace mm
