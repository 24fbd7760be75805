/*
 * Exercises the asset kinds one at a time: prefabs that run a builder for each instance, textures
 * that know their size and decode pixels on request, sprites made from a texture by AssetCast, and
 * text and sound read from files. Failures come back as a null pointer or an empty optional, and a
 * log recorder checks the errors that go with several of them. A recorder sees just what is logged
 * while it exists, so where it is declared decides which failures it counts.
 */
#include <gtest/gtest.h>

#include "assets/AssetTestSupport.h"
#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/assets/AssetCast.h"
#include "host/assets/AudioClipAsset.h"
#include "host/assets/PrefabAsset.h"
#include "host/assets/SpriteAsset.h"
#include "host/assets/TextAsset.h"
#include "host/assets/TextureAsset.h"
#include "host/audio/AudioClip.h"

namespace mm {
namespace {

using AssetKindsTest = test::AssetFixture;

TEST_F(AssetKindsTest, PrefabInstancesAreFreshTreesUnderTheirParent) {
    int builds = 0;
    // The builder counts its runs through a reference to builds, which is declared first and so
    // outlives the prefab.
    const PrefabAsset prefab("ItemPrefabs/Rack/果蔬货架.0", [&](GameObject* parent) {
        ++builds;
        GameObject* root = GameObject::Create("果蔬货架.0", parent);
        GameObject::Create("Layer", root);
        return root;
    });
    GameObject* shop = GameObject::Create("Shop");
    GameObject* first = prefab.Instantiate(shop);
    GameObject* second = prefab.Instantiate(shop);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(builds, 2);
    EXPECT_NE(first, second);
    // The builder names the root without a suffix, so (Clone) is added by Instantiate.
    EXPECT_EQ(first->name(), "果蔬货架.0(Clone)");
    EXPECT_EQ(first->parent(), shop);
    EXPECT_EQ(shop->childCount(), 2);
    ASSERT_EQ(first->childCount(), 1);
    EXPECT_NE(first->child(0), second->child(0));
    // Changing one instance leaves the other alone.
    first->child(0)->SetName("Changed");
    EXPECT_EQ(second->child(0)->name(), "Layer");
    // The name is the last part of the key with its .0 kept: the dot is not taken for an
    // extension.
    EXPECT_EQ(prefab.name(), "果蔬货架.0");

    GameObject* top = prefab.Instantiate();
    EXPECT_EQ(top->parent(), nullptr);
    // Three objects bear this name by now, two under shop and one without a parent, and Find is
    // expected to return the first one made.
    EXPECT_EQ(GameObject::Find("果蔬货架.0(Clone)"), first);
}

TEST_F(AssetKindsTest, PrefabInstantiationPlacesWhatTheBuilderMadeOrLogsNothingMade) {
    // This builder ignores the parent it is given, so the parent checked below must have been set
    // by Instantiate.
    const PrefabAsset loose("ItemPrefabs/Others/loose",
                            [](GameObject*) { return GameObject::Create("loose"); });
    GameObject* parent = GameObject::Create("P");
    GameObject* made = loose.Instantiate(parent);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), parent);

    test::LogRecorder log;
    const PrefabAsset empty("ItemPrefabs/Others/empty", [](GameObject*) { return nullptr; });
    EXPECT_EQ(empty.Instantiate(parent), nullptr);
    // An ASSERT, because the next line reads element 0 and needs it to exist.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("ItemPrefabs/Others/empty"), std::string::npos);
}

TEST_F(AssetKindsTest, TexturesKnowTheirSizeAndDecodeOnDemand) {
    const auto swatch =
        TextureAsset::FromFile("Image/Item/swatch", (test::TestDataFolder() / "swatch_4x2.png").string());
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->width(), 4);
    EXPECT_EQ(swatch->height(), 2);
    const auto pixels = swatch->LoadPixels();
    ASSERT_TRUE(pixels.has_value());
    // Four pixels by two rows by four bytes is 32, which keeps the iterators and the index below
    // in range.
    ASSERT_EQ(pixels->rgba.size(), 4u * 2u * 4u);
    // The first 16 bytes are one row of four pixels: red, green, blue and white, all opaque.
    const std::vector<std::uint8_t> topRow(pixels->rgba.begin(), pixels->rgba.begin() + 16);
    EXPECT_EQ(topRow, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255,
                                                 255, 255}));
    // Byte 19 is the alpha of the first pixel in the second row.
    EXPECT_EQ(pixels->rgba[16 + 3], 0);  // the bottom row is transparent

    // An RGB image comes out opaque RGBA.
    const auto orange =
        TextureAsset::FromFile("Image/Item/orange", (test::TestDataFolder() / "orange_3x5.png").string());
    ASSERT_NE(orange, nullptr);
    const auto opaque = orange->LoadPixels();
    ASSERT_TRUE(opaque.has_value());
    EXPECT_EQ(opaque->width, 3);
    EXPECT_EQ(opaque->height, 5);
    EXPECT_EQ((std::vector<std::uint8_t>(opaque->rgba.begin(), opaque->rgba.begin() + 4)),
              (std::vector<std::uint8_t>{255, 128, 0, 255}));
}

TEST_F(AssetKindsTest, FilesThatAreNotImagesMakeNoTexture) {
    test::LogRecorder log;
    const auto text = scratch.WriteText("Image/bad.png", "not a picture");
    EXPECT_EQ(TextureAsset::FromFile("Image/bad", text.string()), nullptr);
    EXPECT_EQ(TextureAsset::FromFile("Image/none", (scratch.path() / "none.png").string()), nullptr);
    // One error for the file that does not decode and one for the file that does not exist.
    EXPECT_EQ(log.Errors().size(), 2u);
    // A texture whose file went away after the catalogue was made decodes to nothing.
    const TextureAsset gone("Image/gone", (scratch.path() / "gone.png").string(), 2, 2);
    // The 2 by 2 size was handed straight to the constructor, so the object exists without a file
    // and the failure first shows here, as an empty optional.
    EXPECT_FALSE(gone.LoadPixels().has_value());
}

TEST_F(AssetKindsTest, ASpriteOfATextureCoversItWithThePivotAtTheOrigin) {
    const std::shared_ptr<Asset> stored =
        TextureAsset::FromFile("Image/Item/orange", (test::TestDataFolder() / "orange_3x5.png").string());
    // Stays alive to the end of the test, so the second sprite requested below cannot reuse its
    // address and compare equal by chance.
    const auto sprite = AssetCast<SpriteAsset>(stored);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->key(), "Image/Item/orange");
    EXPECT_EQ(sprite->rect(), (ui::Rect{0.0f, 0.0f, 3.0f, 5.0f}));
    EXPECT_EQ(sprite->pivot(), glm::vec2(0.0f, 0.0f));
    // Compares pointers: the sprite shares the stored texture and does not hold a copy.
    EXPECT_EQ(sprite->texture(), stored);
    // A new sprite per request.
    EXPECT_NE(AssetCast<SpriteAsset>(stored), sprite);
    // Sprites come only from textures.
    const std::shared_ptr<Asset> prefab = std::make_shared<PrefabAsset>("ItemPrefabs/Others/x", nullptr);
    // The prefab has no builder, so both casts must give null without making an instance.
    EXPECT_EQ(AssetCast<SpriteAsset>(prefab), nullptr);
    EXPECT_EQ(AssetCast<TextureAsset>(prefab), nullptr);
}

TEST_F(AssetKindsTest, TextAndSoundAssetsComeFromTheirFiles) {
    const auto file = scratch.WriteText("MissionData/day.txt", "1,2\n3,4\n");
    const auto text = TextAsset::FromFile("MissionData/day", file.string());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "1,2\n3,4\n");
    // A missing file gives null here too; the log is not checked, as no recorder exists yet.
    EXPECT_EQ(TextAsset::FromFile("MissionData/none", (scratch.path() / "none.txt").string()), nullptr);

    const auto wav = test::RealAssetFolder() / "Audio/Effect/扫描商品价格.wav";
    const auto clip = AudioClipAsset::FromFile("Audio/Effect/扫描商品价格", wav.string());
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->clip(), nullptr);
    EXPECT_EQ(clip->clip()->name(), "扫描商品价格");
    EXPECT_GT(clip->duration(), 0.0);
    // Starts after the missing text file above, so the errors counted below come from the missing
    // sound.
    test::LogRecorder log;
    EXPECT_EQ(AudioClipAsset::FromFile("Audio/Effect/none", (scratch.path() / "none.wav").string()), nullptr);
    EXPECT_FALSE(log.Errors().empty());
}

}  // namespace
}  // namespace mm
