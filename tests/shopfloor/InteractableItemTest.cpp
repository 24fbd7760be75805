/*
 * Runs shop floor items on bare game objects and checks their outline, callbacks, names and gaze
 * collider. A BaseItem tries to set up its outline once, at creation, from the meshes present
 * then, so renderers are added before the item unless the failure is what is tested. LightUp and
 * SetHightLightShow light a prepared outline, which goes out after about a second without refresh
 * or stays while it is held. Tests that need an item ready to light take it from the fixture's
 * MakeItem, and the fixture's steps move the time on.
 */
#include <gtest/gtest.h>

#include "framework/LocalizationManager.h"
#include "host/GameObject.h"
#include "host/l10n/LocalizationSystem.h"
#include "host/physics/BoxCollider.h"
#include "host/render/MeshRenderer.h"
#include "host/render/Outline.h"
#include "shopfloor/BaseItem.h"
#include "shopfloor/E_ItemType.h"
#include "shopfloor/ShopfloorFixture.h"

namespace mm {
namespace {

class InteractableItemTest : public test::ShopfloorFixture {};

TEST_F(InteractableItemTest, CreationNamesTheItemPreparesItsOutlineAndGivesItAGazeCollider) {
    GameObject* g = GameObject::Create("进货电脑");
    // The mesh must be there before the item is added, because the outline is prepared during that
    // AddComponent call.
    g->AddComponent<render::MeshRenderer>(render::PrimitiveType::Box);
    auto* item = g->AddComponent<BaseItem>();

    EXPECT_EQ(item->myName, "进货电脑");
    EXPECT_TRUE(item->LightHasInit());
    ASSERT_NE(item->MyLight(), nullptr);
    EXPECT_FALSE(item->IsLightOn());
    EXPECT_EQ(item->MyLight()->color(), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(item->MyLight()->width(), 2.0f);
    ASSERT_NE(g->GetComponent<BoxCollider>(), nullptr);
    EXPECT_FALSE(g->GetComponent<BoxCollider>()->isTrigger());
}

TEST_F(InteractableItemTest, AnItemWithoutAnyMeshNeverLightsUp) {
    auto* item = GameObject::Create("Empty")->AddComponent<BaseItem>();
    // Two calls, since the first on an untried outline would only prepare it. LightHasInit then
    // tells that the set-up was tried, not that it worked: the outline itself stays null.
    item->LightUp();
    item->LightUp();
    EXPECT_TRUE(item->LightHasInit());
    EXPECT_EQ(item->MyLight(), nullptr);
    EXPECT_FALSE(item->IsLightOn());
}

TEST_F(InteractableItemTest, AModelOfSeveralPartsIsOutlinedAsAWhole) {
    GameObject* g = GameObject::Create("收银台");
    // The renderers sit two levels below the item. One outline on the item's own object covers
    // them by including its children, so the parts need none of their own.
    GameObject* model = GameObject::Create("模型", g);
    GameObject::Create("Top", model)->AddComponent<render::MeshRenderer>(render::PrimitiveType::Box);
    GameObject::Create("Side", model)->AddComponent<render::MeshRenderer>(render::PrimitiveType::Box);
    auto* item = g->AddComponent<BaseItem>();
    ASSERT_NE(item->MyLight(), nullptr);
    EXPECT_EQ(item->MyLight()->gameObject(), g);
    EXPECT_TRUE(item->MyLight()->includeChildren());
}

TEST_F(InteractableItemTest, TheFirstLightUpOnAnUnpreparedOutlineOnlyPreparesIt) {
    GameObject* g = GameObject::Create("Late");
    auto* item = g->AddComponent<BaseItem>();  // no mesh yet: the creation-time set-up fails once
    ASSERT_EQ(item->MyLight(), nullptr);

    // A fresh item whose set-up has not been tried: the first LightUp prepares, the second lights.
    GameObject* h = GameObject::Create("Fresh");
    h->AddComponent<render::MeshRenderer>(render::PrimitiveType::Box);
    // OutLineItem, unlike BaseItem, does not prepare the outline when it is created, so its first
    // LightUp still has that work to do.
    auto* fresh = h->AddComponent<OutLineItem>();
    fresh->LightUp();
    ASSERT_NE(fresh->MyLight(), nullptr);
    EXPECT_FALSE(fresh->IsLightOn());
    fresh->LightUp();
    EXPECT_TRUE(fresh->IsLightOn());
}

TEST_F(InteractableItemTest, AnOutlineNoLongerRefreshedGoesOutAboutASecondLater) {
    auto* item = MakeItem<BaseItem>("Box", 3.0f);
    item->LightUp();
    ASSERT_TRUE(item->IsLightOn());
    // The two steps bracket the time limit: still lit at 0.9 s, out at 1.1 s, with no LightUp in
    // between.
    StepSeconds(0.9);
    EXPECT_TRUE(item->IsLightOn());
    StepSeconds(0.2);
    EXPECT_FALSE(item->IsLightOn());
}

TEST_F(InteractableItemTest, KeepLightHoldsTheOutlineUntilCancelled) {
    auto* item = MakeItem<BaseItem>("Target", 3.0f);
    // The first of the three flags holds the light. While it is set, neither 3 s without refresh
    // nor LightDown puts the outline out; CancelKeepLight does so at once, without a frame in
    // between.
    item->SetHightLightShow({0.0f, 1.0f, 0.0f, 1.0f}, 10.0f, true, false, false);
    StepSeconds(3.0);
    item->LightDown();
    EXPECT_TRUE(item->IsLightOn());
    item->CancelKeepLight();
    EXPECT_FALSE(item->IsLightOn());
}

TEST_F(InteractableItemTest, HighlightWidthIsClampedAndNeedSetChangesTheDefaults) {
    struct Case {
        float width;
        bool needSet;
        float drawn;
        float defaultAfter;
    };
    // The width is capped at 10, so 12 is drawn as 10. With needSet the capped width and the
    // colour become the defaults; without it the default width stays 2 although 10 is drawn.
    for (const Case c : {Case{12.0f, false, 10.0f, 2.0f}, Case{12.0f, true, 10.0f, 10.0f},
                         Case{4.0f, true, 4.0f, 4.0f}}) {
        auto* item = MakeItem<BaseItem>("Item", 3.0f);
        const glm::vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
        item->SetHightLightShow(red, c.width, false, false, c.needSet);
        EXPECT_TRUE(item->IsLightOn());
        EXPECT_FLOAT_EQ(item->MyLight()->width(), c.drawn);
        EXPECT_FLOAT_EQ(item->f_defaultOutLineWidth, c.defaultAfter);
        EXPECT_EQ(item->defaultOutLineColor == red, c.needSet);
        // LightUp keeps the colour SetHightLightShow gave.
        item->LightUp();
        EXPECT_EQ(item->MyLight()->color(), red);
    }
}

TEST_F(InteractableItemTest, DefaultHandlingRunsTheCallbacksInOrder) {
    auto* item = MakeItem<BaseItem>("Sign", 3.0f);
    std::string ran;
    item->OnPlayerControl.push_back([&] { ran += "a"; });
    item->OnPlayerControl.push_back([&] { ran += "b"; });
    item->OnPlayerLongPressControl.push_back([&] { ran += "L"; });
    item->OnHandleByPlayer(nullptr);
    // Mind the two similar names: this one handles a long press by default and runs nothing, while
    // OnHandleByPlayerLongPress below runs the long press callbacks.
    item->OnLongPressHandleByPlayer(nullptr);  // the default long press does nothing
    EXPECT_EQ(ran, "ab");
    item->OnHandleByPlayerLongPress();
    EXPECT_EQ(ran, "abL");
}

TEST_F(InteractableItemTest, TheHandleScriptIsTheItemItselfWhenItIsOfTheAskedKind) {
    auto* item = MakeItem<test::RecordingItem>("Item", 3.0f);
    BaseItem* asBase = nullptr;
    EXPECT_TRUE(item->TryGetHandleScript<BaseItem>(asBase));
    EXPECT_EQ(asBase, item);
    auto* plain = MakeItem<BaseItem>("Plain", 4.0f);
    // Starts as null and must still be null after the failed lookup, so callers can test either
    // the result or the pointer.
    test::RecordingItem* asRecording = nullptr;
    EXPECT_FALSE(plain->TryGetHandleScript<test::RecordingItem>(asRecording));
    EXPECT_EQ(asRecording, nullptr);
}

TEST_F(InteractableItemTest, PlayAudioWithoutASourceDoesNothing) {
    auto* item = MakeItem<BaseItem>("Quiet", 3.0f);
    item->PlayAudio();
    item->PlayAudio("拿起纸箱", 1.0f, 10.0f);
    EXPECT_EQ(item->Audio(), nullptr);
}

TEST_F(InteractableItemTest, ALanguageChangeRenamesAnItemThatTookItsNameFromATable) {
    l10n::LocalizationSystem& l10n = l10n::LocalizationSystem::Get();
    // The localization must be running before the item asks for its name, or there would be no
    // table to take "Trash Can" from.
    ASSERT_TRUE(l10n.Initialize("", "en"));
    auto* item = MakeItem<BaseItem>("垃圾桶", 3.0f);
    item->SetLocalizedName(ItemNameTable, "item.trashcan");
    EXPECT_EQ(item->myName, "Trash Can");
    ASSERT_TRUE(l10n.SelectLocale("zh-Hans"));
    EXPECT_EQ(item->myName, "垃圾桶");
    GameObject::Destroy(item->gameObject());
    // The step lets the destruction finish, so the next change of language meets an item that is
    // really gone.
    Step();
    EXPECT_TRUE(l10n.SelectLocale("en"));  // the destroyed item no longer listens
}

TEST_F(InteractableItemTest, ItemTypeNamesAreTheSystemsOwn) {
    EXPECT_EQ(ItemTypeName(E_ItemType::Null), "NULL");
    EXPECT_EQ(ItemTypeName(E_ItemType::订货电脑), "订货电脑");
    // Pins the number behind the enumerator, so inserting a type before it fails here.
    EXPECT_EQ(static_cast<int>(E_ItemType::礼物箱子), 14);
    // A value without an enumerator gives its number as text.
    EXPECT_EQ(ItemTypeName(static_cast<E_ItemType>(40)), "40");
}

}  // namespace
}  // namespace mm
