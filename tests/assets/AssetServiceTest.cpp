/*
 * Drives AssetService through engine frames: a request returns its operation at once, and the
 * tests step the engine before reading the status, result or error. Preload requests work on the
 * files of the current asset folder, where a size query gives the bytes still to be read and a
 * download reads them in chunks and then marks the label present. Named assets come from
 * ContentRegistry, and scenes from those registered with the engine. The service is reached
 * through a static Get, so tests set the folder and the chunk size before the request that depends
 * on them.
 */
#include <gtest/gtest.h>

#include "assets/AssetTestSupport.h"
#include "host/GameObject.h"
#include "host/assets/AssetService.h"
#include "host/assets/ContentRegistry.h"

namespace mm {
namespace {

using test::fs::path;
using AssetServiceTest = test::AssetFixture;

TEST_F(AssetServiceTest, RequestsCompleteInALaterFrame) {
    AssetService& service = AssetService::Get();
    const auto init = service.InitializeAsync();
    const auto check = service.CheckForCatalogUpdates();
    const auto update = service.UpdateCatalogs({"remote"});
    EXPECT_FALSE(init->IsDone());
    EXPECT_FALSE(check->IsDone());
    EXPECT_FALSE(update->IsDone());
    EXPECT_FALSE(service.initialized());
    // All three requests were made before this step, and a single frame must finish them all.
    Step();
    EXPECT_TRUE(init->Succeeded());
    EXPECT_TRUE(service.initialized());
    ASSERT_TRUE(check->Succeeded());
    EXPECT_TRUE(check->result().empty());  // the catalogue is part of the build: nothing to update
    ASSERT_TRUE(update->Succeeded());
    // The result repeats the names that were passed in.
    EXPECT_EQ(update->result(), std::vector<std::string>{"remote"});
}

TEST_F(AssetServiceTest, InitialisationFailsWithoutAnAssetFolder) {
    // Replaces the folder set by the fixture, whose TearDown clears the setting again.
    DataPaths::SetAssetFolder((scratch.path() / "missing").string());
    const auto init = AssetService::Get().InitializeAsync();
    Step();
    EXPECT_EQ(init->status(), AsyncOperationStatus::Failed);
    EXPECT_FALSE(AssetService::Get().initialized());
}

TEST_F(AssetServiceTest, PreloadSizeIsEveryFileUntilItHasBeenReadOnce) {
    // The sizes add up to 10 + 300 + 5 = 315. The files hold filler bytes, which is enough because
    // preloading counts and reads bytes without decoding them. Cfg files count here, although the
    // asset catalogue leaves them out.
    scratch.Write("Cfg/ItemCfg.csv", 10);
    scratch.Write("Audio/Effect/a.wav", 300);
    scratch.Write("Image/Item/deep/b.png", 5);
    AssetService& service = AssetService::Get();
    const auto size = service.GetDownloadSizeAsync({"Preload", "Preload"});
    Step();
    ASSERT_TRUE(size->Succeeded());
    EXPECT_EQ(size->result(), 315);  // the union: a label named twice counts once

    const auto download = service.DownloadDependenciesAsync({"Preload"});
    ASSERT_TRUE(StepUntil([&] { return download->IsDone(); }));
    EXPECT_TRUE(download->Succeeded());
    EXPECT_TRUE(service.IsPresent("Preload"));

    const auto again = service.GetDownloadSizeAsync({"Preload"});
    Step();
    ASSERT_TRUE(again->Succeeded());
    // The files are still on disk with the same sizes; the answer drops from 315 to 0 because the
    // label is now present.
    EXPECT_EQ(again->result(), 0);
}

TEST_F(AssetServiceTest, UnknownLabelsAndMissingContentFailTheSizeQuery) {
    AssetService& service = AssetService::Get();
    // One unknown label fails the whole query even next to a known one, and the error has to name
    // it.
    const auto unknown = service.GetDownloadSizeAsync({"Preload", "Remote"});
    Step();
    EXPECT_EQ(unknown->status(), AsyncOperationStatus::Failed);
    EXPECT_NE(unknown->Error().find("Remote"), std::string::npos);

    // The label is known this time, so a missing folder must be reported as a failure and not as a
    // size of 0.
    DataPaths::SetAssetFolder((scratch.path() / "missing").string());
    const auto missing = service.GetDownloadSizeAsync({"Preload"});
    Step();
    EXPECT_EQ(missing->status(), AsyncOperationStatus::Failed);
}

TEST_F(AssetServiceTest, DownloadReadsEveryByteInChunksWithRisingProgress) {
    // At 64 bytes a chunk, 700 bytes take 11 chunks and 300 take 5, so the total is 16 whether or
    // not a chunk may run from one file into the next.
    scratch.Write("Audio/Music/a.wav", 700);
    scratch.Write("Cfg/b.csv", 300);
    ReadOneChunkPerFrame(64);
    AssetService& service = AssetService::Get();
    const auto download = service.DownloadDependenciesAsync({"Preload"});
    std::vector<float> seen;
    // The limit of 100 steps ends the loop if the download never finishes, and the ASSERT after it
    // then fails.
    while (!download->IsDone() && seen.size() < 100) {
        Step();
        seen.push_back(download->PercentComplete());
    }
    ASSERT_TRUE(download->Succeeded());
    // 1000 bytes in 64-byte chunks: at least 16 frames of reading, each one further on.
    EXPECT_GE(seen.size(), 16u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.front(), 0.0f);
    // After one chunk the progress should be about 64 / 1000 = 0.064; a higher value would mean
    // that more than one chunk was read in the frame.
    EXPECT_LT(seen.front(), 0.1f);
    // The whole content was read one frame before the download reported success.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[seen.size() - 2], 1.0f);
}

TEST_F(AssetServiceTest, DownloadFailsWhenAListedFileCannotBeRead) {
    struct Case {
        const char* name;
        std::function<void(const path&)> spoil;
    };
    const Case cases[] = {
        {"removed after listing", [](const path& f) { test::fs::remove(f); }},
        {"replaced by a folder",
         [](const path& f) {
             test::fs::remove(f);
             test::fs::create_directory(f);
         }},
        {"replaced by a dangling link",
         [](const path& f) {
             test::fs::remove(f);
             test::fs::create_symlink(f.parent_path() / "nowhere", f);
         }},
    };
    for (const Case& c : cases) {
        // Each case gets a new folder, since the previous one was spoiled and is deleted at the
        // end of its pass.
        test::ScratchFolder folder;
        DataPaths::SetAssetFolder(folder.path().string());
        folder.Write("a.bin", 50);
        const path spoiled = folder.Write("z/last.bin", 50);
        ReadOneChunkPerFrame(16);
        const auto download = AssetService::Get().DownloadDependenciesAsync({"Preload"});
        // Runs after the request but before the first frame. The file is already listed by then,
        // so the download has to fail on reading it; a listing made later would simply miss a
        // removed file and succeed.
        c.spoil(spoiled);
        ASSERT_TRUE(StepUntil([&] { return download->IsDone(); })) << c.name;
        EXPECT_EQ(download->status(), AsyncOperationStatus::Failed) << c.name;
        // The error must name the spoiled file, not a.bin, which stays readable.
        EXPECT_NE(download->Error().find("last.bin"), std::string::npos)
            << c.name << ": " << download->Error();
        // A failed download must not mark the label present, even though a.bin could be read.
        EXPECT_FALSE(AssetService::Get().IsPresent("Preload")) << c.name;
    }
}

TEST_F(AssetServiceTest, NamedAssetsLoadInALaterFrame) {
    test::ScopedPrefab prefab("ItemPrefabs/Others/垃圾桶", test::TwoLevelBuilder("垃圾桶"));
    ContentRegistry::RegisterObject("Catalogue", [] { return std::make_shared<Asset>("Catalogue"); });
    AssetService& service = AssetService::Get();
    const auto object = service.LoadAssetAsync("Catalogue");
    const auto fromPrefab = service.LoadAssetAsync("ItemPrefabs/Others/垃圾桶");
    // An unregistered key still returns an operation, and the failure appears on it after the
    // step.
    const auto unknown = service.LoadAssetAsync("ItemPrefabs/Others/none");
    EXPECT_FALSE(object->IsDone());
    Step();
    ASSERT_TRUE(object->Succeeded());
    EXPECT_EQ(object->result()->key(), "Catalogue");
    ASSERT_TRUE(fromPrefab->Succeeded());
    EXPECT_NE(std::dynamic_pointer_cast<PrefabAsset>(fromPrefab->result()), nullptr);
    EXPECT_EQ(unknown->status(), AsyncOperationStatus::Failed);
    ContentRegistry::UnregisterObject("Catalogue");
}

TEST_F(AssetServiceTest, SceneLoadWaitsForActivationAndReportsItsFraction) {
    // The scene's builder makes Shop, so finding that object later proves that the builder has
    // run.
    engine->RegisterScene("Main_Game_1", [](Scene&) { GameObject::Create("Shop"); });
    AssetService& service = AssetService::Get();
    // The false holds activation back until Activate is called, and 100 is the priority read back
    // below.
    SceneLoadHandle load = service.LoadSceneAsync("Main_Game_1", LoadSceneMode::Single, false, 100);
    ASSERT_TRUE(load.IsValid());
    EXPECT_EQ(load.operation()->priority, 100);
    EXPECT_FALSE(load.IsDone());
    std::vector<float> fractions;
    // The condition is evaluated before each step, so it also records one fraction per frame,
    // starting before the first.
    ASSERT_TRUE(StepUntil([&] {
        fractions.push_back(load.DownloadFraction());
        return load.IsDone();
    }));
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_FLOAT_EQ(load.DownloadFraction(), 1.0f);
    // Three more frames show that a finished load does not activate by itself.
    Step(3);
    EXPECT_FALSE(load.IsActivated());
    EXPECT_NE(engine->activeScene().name(), "Main_Game_1");
    load.Activate();
    Step();
    EXPECT_TRUE(load.IsActivated());
    EXPECT_EQ(engine->activeScene().name(), "Main_Game_1");
    EXPECT_NE(GameObject::Find("Shop"), nullptr);

    // Both requests are refused at the call, without a step: the first for a scene that was not
    // registered, the second for Additive mode although its scene is registered.
    EXPECT_FALSE(service.LoadSceneAsync("Nowhere", LoadSceneMode::Single, true, 100).IsValid());
    EXPECT_FALSE(service.LoadSceneAsync("Main_Game_1", LoadSceneMode::Additive, true, 100).IsValid());
}

}  // namespace
}  // namespace mm
