/*
 * Checks the map that AssetCatalogue::Build makes from a folder, first over the repository's own
 * assets and then over a scratch folder that each test fills. Keys are relative paths without the
 * extension, and each value is a prefab, sound or texture asset behind a shared base pointer. The
 * scratch tests write their files and register their prefabs before calling Build, because the map
 * reflects what exists at that moment. KeyOf is tested on plain strings and needs no fixture.
 */
#include <gtest/gtest.h>

#include "assets/AssetTestSupport.h"
#include "host/assets/AssetCatalogue.h"
#include "host/assets/AudioClipAsset.h"
#include "host/assets/PrefabAsset.h"
#include "host/assets/TextureAsset.h"
#include "host/audio/AudioClip.h"

namespace mm {
namespace {

using AssetCatalogueTest = test::AssetFixture;

// Keeps the map's iteration order, so comparing the result with a vector tests the order of the
// keys as well as their presence.
std::vector<std::string> KeysOf(const AssetMap& map) {
    std::vector<std::string> keys;
    for (const auto& [key, asset] : map)
        keys.push_back(key);
    return keys;
}

TEST_F(AssetCatalogueTest, TheGamesAssetFolderServesEverySoundClipUnderItsKey) {
    const AssetMap catalogue = AssetCatalogue::Build(test::RealAssetFolder().string());
    int clips = 0;
    for (const char* folder : {"Audio/Music", "Audio/Effect"}) {
        // The iterator does not descend into subfolders, and each entry it meets must be in the
        // catalogue, so a stray file that is not a sound would fail here.
        for (const auto& entry : test::fs::directory_iterator(test::RealAssetFolder() / folder)) {
            const std::string key = std::string(folder) + "/" + entry.path().stem().string();
            auto it = catalogue.find(key);
            ASSERT_NE(it, catalogue.end()) << key;
            const auto clip = std::dynamic_pointer_cast<AudioClipAsset>(it->second);
            ASSERT_NE(clip, nullptr) << key;
            EXPECT_EQ(clip->clip()->name(), entry.path().stem().string());
            EXPECT_EQ(clip->key(), key);
            ++clips;
        }
    }
    // Stops the test from passing when the loops found little or nothing to check.
    EXPECT_GT(clips, 20);
    // The clips the game asks for by name.
    for (const char* key : {"Audio/Music/超市bgm", "Audio/Effect/扫描商品价格", "Audio/Effect/脚步声",
                            "Audio/Effect/收银托盘打开（收取顾客纸钱时）", "Audio/Effect/肯定-女"})
        EXPECT_TRUE(catalogue.count(key)) << key;
    // With position 0, rfind can match only at the start, so a result of 0 means the key begins
    // with Cfg/.
    for (const std::string& key : KeysOf(catalogue))
        EXPECT_NE(key.rfind("Cfg/", 0), 0u) << key;
}

TEST_F(AssetCatalogueTest, HoldsPrefabsSoundsAndImagesInKeyOrderAndNothingElse) {
    test::ScopedPrefab canvas("ItemPrefabs/UI/Main.UI.Canvas", test::TwoLevelBuilder("Main.UI.Canvas"));
    test::ScopedPrefab box("ItemPrefabs/Box/纸箱", test::TwoLevelBuilder("纸箱"));
    const auto wav = test::RealAssetFolder() / "Audio/Effect/打开纸箱.wav";
    scratch.Copy(wav, "Audio/Music/loop.wav");
    scratch.Copy(wav, "Audio/Effect/打开纸箱.wav");
    // A usable sound in a different Audio folder, so its absence below is due to the folder and
    // not to its content.
    scratch.Copy(wav, "Audio/Voices/not-a-catalogue-folder.wav");
    scratch.WriteText("Audio/Effect/notes.txt", "not a sound");
    scratch.Copy(test::TestDataFolder() / "swatch_4x2.png", "Image/Item/苹果.png");
    scratch.Copy(test::TestDataFolder() / "orange_3x5.png", "Image/UI/Icons/coin.PNG");
    scratch.WriteText("Cfg/ItemCfg.csv", "id,name\n");

    const AssetMap catalogue = AssetCatalogue::Build(scratch.path().string());
    const std::vector<std::string> expected = {
        "Audio/Effect/打开纸箱", "Audio/Music/loop",     "Image/Item/苹果",
        "Image/UI/Icons/coin",   "ItemPrefabs/Box/纸箱", "ItemPrefabs/UI/Main.UI.Canvas",
    };
    EXPECT_EQ(KeysOf(catalogue), expected);
    // at() throws on a missing key, so the test still fails here if the comparison above has
    // already failed and let it go on.
    EXPECT_NE(std::dynamic_pointer_cast<PrefabAsset>(catalogue.at("ItemPrefabs/UI/Main.UI.Canvas")), nullptr);
    const auto apple = std::dynamic_pointer_cast<TextureAsset>(catalogue.at("Image/Item/苹果"));
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(apple->width(), 4);
    EXPECT_NE(std::dynamic_pointer_cast<AudioClipAsset>(catalogue.at("Audio/Music/loop")), nullptr);
}

TEST_F(AssetCatalogueTest, UnusableFilesAreLoggedAndLeftOut) {
    scratch.WriteText("Image/Item/broken.png", "no image here");
    scratch.WriteText("Audio/Effect/broken.wav", "no sound here");
    scratch.Copy(test::TestDataFolder() / "swatch_4x2.png", "Image/Item/fine.png");
    test::LogRecorder log;
    const AssetMap catalogue = AssetCatalogue::Build(scratch.path().string());
    EXPECT_EQ(KeysOf(catalogue), std::vector<std::string>{"Image/Item/fine"});
    // One error for each broken file and none for the good image.
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST(AssetCatalogueKeys, AreTheRelativePathWithoutExtension) {
    EXPECT_EQ(AssetCatalogue::KeyOf("/a/assets", "/a/assets/Audio/Effect/扫描商品价格.wav"),
              "Audio/Effect/扫描商品价格");
    // A slash at the end of the root changes nothing, and just the last extension goes: x.y.png
    // becomes x.y.
    EXPECT_EQ(AssetCatalogue::KeyOf("/a/assets/", "/a/assets/Image/Item/x.y.png"), "Image/Item/x.y");
}

}  // namespace
}  // namespace mm
