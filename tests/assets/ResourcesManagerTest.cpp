/*
 * Checks how ResourcesManager answers lookups from its own cache, htPrefab, or passes them on to
 * AssetsManager. Both managers run for real, over a catalogue holding one picture and one prefab.
 * Since a sprite is built anew by each catalogue lookup, comparing pointers shows whether an
 * answer was cached, and the logged type line shows whether a lookup took place.
 */
#include <gtest/gtest.h>

#include "assets/AssetTestSupport.h"
#include "framework/AssetsManager.h"
#include "framework/ComponentSingleton.h"
#include "framework/ResPath.h"
#include "framework/ResourcesManager.h"
#include "host/GameObject.h"
#include "host/assets/SpriteAsset.h"
#include "host/assets/TextureAsset.h"

namespace mm {
namespace {

class ResourcesManagerTest : public test::AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        // The picture must be in the folder before LoadAllAssets runs below, because lookups
        // answer from the catalogue built there.
        scratch.Copy(test::TestDataFolder() / "swatch_4x2.png", "Image/Item/牛奶.png");
        GameObject* entry = GameObject::Create("AssetsManager");
        assets = entry->AddComponent<AssetsManager>();
        resources = GameObject::Create(SingletonHostName)->AddComponent<ResourcesManager>();
        const auto load = assets->LoadAllAssets();
        ASSERT_TRUE(StepUntil([&] { return load->IsDone(); }));
        ASSERT_TRUE(assets->IsAssetDownloadSuccess);
    }

    // As a member this is constructed before SetUp runs, so the prefab exists when the catalogue
    // is loaded, and it stays until after TearDown.
    test::ScopedPrefab money{ResPath::MoneyPrefabs + "0.25", test::TwoLevelBuilder("0.25")};
    AssetsManager* assets = nullptr;
    ResourcesManager* resources = nullptr;
};

TEST_F(ResourcesManagerTest, IsFoundOnTheSingletonHost) {
    EXPECT_EQ(ResourcesManager::Instance(), resources);
}

TEST_F(ResourcesManagerTest, ACachedLookupAnswersFromTheCacheWithoutAnotherLookupOrLogLine) {
    const std::string path = ResPath::ItemImage + "牛奶";
    std::shared_ptr<SpriteAsset> first;
    {
        // The block ends this recorder before the second one starts, so the later empty log covers
        // the cached lookups alone.
        test::LogRecorder log;
        first = resources->LoadResources<SpriteAsset>(path, true);
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].text, "类型:SpriteAsset");
    }
    // Without the catalogue manager a lookup could find nothing: the answer comes from the cache.
    GameObject::DestroyImmediate(assets->gameObject());
    ASSERT_EQ(AssetsManager::Instance(), nullptr);
    test::LogRecorder log;
    EXPECT_EQ(resources->LoadResources<SpriteAsset>(path, true), first);
    // Passing false does not bypass the cache: the flag decides whether a result is stored, not
    // whether a stored one is used.
    EXPECT_EQ(resources->LoadResources<SpriteAsset>(path, false), first);
    EXPECT_TRUE(log.lines.empty());
    // A cached asset asked for as another kind answers none.
    EXPECT_EQ(resources->LoadResources<TextureAsset>(path, true), nullptr);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ResourcesManagerTest, UncachedLookupsAskTheCatalogueEveryTime) {
    const std::string path = ResPath::ItemImage + "牛奶";
    test::LogRecorder log;
    const auto a = resources->LoadResources<SpriteAsset>(path, false);
    const auto b = resources->LoadResources<SpriteAsset>(path, false);
    ASSERT_NE(a, nullptr);
    // Different pointers and two type lines both say that each call reached the catalogue.
    EXPECT_NE(a, b);  // a sprite is built anew by every lookup
    EXPECT_EQ(log.Count("类型:SpriteAsset"), 2);
    EXPECT_TRUE(resources->htPrefab.empty());
}

TEST_F(ResourcesManagerTest, AMissingAssetIsLoggedWithItsPathAndNotCached) {
    test::LogRecorder log;
    // Caching is requested, yet the miss must leave no entry behind, so a later call would look
    // the path up again.
    EXPECT_EQ(resources->LoadResources<TextureAsset>("Image/Item/none", true), nullptr);
    EXPECT_EQ(resources->LoadAsset(ResPath::OtherPrefabs + "引导箭头", true), nullptr);
    std::vector<std::string> texts;
    for (const auto& l : log.lines)
        texts.push_back(l.text);
    // Each miss writes its type line first and then the error with the full path, so two of the
    // four lines count as errors.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "类型:TextureAsset",
                         "ResourcesManager的LoadResources加载不到资源,路径: Image/Item/none",
                         "类型:PrefabAsset",
                         "ResourcesManager的LoadResources加载不到资源,路径: ItemPrefabs/Others/引导箭头",
                     }));
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_TRUE(resources->htPrefab.empty());
}

TEST_F(ResourcesManagerTest, LoadAssetMakesANewInstanceEveryCall) {
    GameObject* cashParent = GameObject::Create("cashParent");
    // What the cache keeps is the prefab, under its path. Every call makes a fresh instance from
    // it, so a and b differ while htPrefab holds one entry for that path.
    GameObject* a = resources->LoadAsset(ResPath::MoneyPrefabs + "0.25", cashParent, true);
    GameObject* b = resources->LoadAsset(ResPath::MoneyPrefabs + "0.25", cashParent, true);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->parent(), cashParent);
    EXPECT_EQ(a->name(), "0.25(Clone)");
    EXPECT_EQ(cashParent->childCount(), 2);
    EXPECT_EQ(resources->htPrefab.count(ResPath::MoneyPrefabs + "0.25"), 1u);
    // The overload without a parent puts the instance at the top level.
    GameObject* top = resources->LoadAsset(ResPath::MoneyPrefabs + "0.25", false);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->parent(), nullptr);
}

}  // namespace
}  // namespace mm
