// The goods and box models as the shop uses them: every product of the item table has a model and an icon,
// and a delivered box of it lies inside its box's goods holder once the grid has laid it out.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/BoxModels.h"
#include "content/ProductModels.h"
#include "data/DataController.h"
#include "data/E_GoodsType.h"
#include "data/ItemData.h"
#include "host/DataPaths.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/anim/Animation.h"
#include "host/assets/ContentRegistry.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/RigidBody.h"
#include "shopfloor/SortItem.h"
#include "support/EngineFixture.h"
#include "support/GameState.h"

namespace mm {
namespace {

using content::BoxModels;
using content::ProductModels;

// Loads the item table and registers the product and box models for each test. The game state is
// reset on both sides of a test, so nothing is carried in from an earlier test or left for a later
// one.
class BoxContentTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        test::ResetGameState();
        DataController::Instance().LoadData();
        ProductModels::Register();
        BoxModels::Register();
    }
    void TearDown() override {
        // Reset while the engine is still up, in the reverse order of SetUp.
        test::ResetGameState();
        EngineFixture::TearDown();
    }

    // Tells the rows that are goods from the rest of the table: the type must be readable and its
    // number must lie in 0 to 3. A row whose type cannot be read counts as no goods, whatever the
    // variable holds.
    static bool IsGoods(int id) {
        E_GoodsType type = E_GoodsType::Null;
        return ItemData::ReadType(id, type) && static_cast<int>(type) >= 0 && static_cast<int>(type) <= 3;
    }
};

TEST_F(BoxContentTest, EveryGoodsOfTheItemTableHasAModelWithItsColliderAndAnIconFile) {
    int goods = 0;
    for (int id = 0; id < ItemData::ItemCount(); ++id) {
        if (!IsGoods(id)) continue;
        ++goods;
        const std::string prefab = ItemData::ReadInfo(id, "prefabsname");
        SCOPED_TRACE(prefab);
        // Stops at the first missing model, with its name in the trace, before the prefab is made
        // and used.
        ASSERT_TRUE(ContentRegistry::HasPrefab("ItemPrefabs/Item/" + prefab));
        GameObject* model = ContentRegistry::MakePrefab("ItemPrefabs/Item/" + prefab)->Instantiate(nullptr);
        ASSERT_NE(model, nullptr);
        const auto* collider = model->GetComponent<BoxCollider>();
        ASSERT_NE(collider, nullptr);
        // The collider must match the registered size exactly, because the layout test below
        // measures goods by that size.
        EXPECT_EQ(collider->size(), ProductModels::Size(prefab));
        EXPECT_NE(model->FindChild(ProductModels::BoundsName), nullptr);
        // The icon's file name comes from a column of its own and may differ from the prefab's
        // name.
        const std::filesystem::path icon = std::filesystem::path(DataPaths::AssetFolder()) / "Image" / "Item" /
                                           (ItemData::ReadInfo(id, "imgname") + ".png");
        EXPECT_TRUE(std::filesystem::exists(icon)) << icon;
    }
    // Keeps the loop from passing on an empty or half-loaded table. The number has to change along
    // with the goods in the table.
    EXPECT_EQ(goods, 43);
}

TEST_F(BoxContentTest, AFullDeliveredBoxOfEveryProductLiesInsideItsBoxHolder) {
    for (int id = 0; id < ItemData::ItemCount(); ++id) {
        if (!IsGoods(id)) continue;
        const std::string prefab = ItemData::ReadInfo(id, "prefabsname");
        const int count = ItemData::ReadInt(id, "oneitemcount", 0);
        E_GoodsType type = E_GoodsType::Null;
        ItemData::ReadType(id, type);
        // Goods of this type come in the open crate, all others in the carton.
        const bool crate = type == E_GoodsType::果蔬;
        SCOPED_TRACE(prefab + " x" + std::to_string(count));
        GameObject* box = crate ? BoxModels::BuildCrate(nullptr) : BoxModels::BuildCarton(nullptr);
        GameObject* holder = box->FindChild(BoxModels::HolderChildName);
        ASSERT_NE(holder, nullptr);
        // The goods must be under the holder before the grid sorts, since the sorted children are
        // what gets measured.
        for (int i = 0; i < count; ++i)
            ProductModels::Build(prefab, holder);
        auto* grid = holder->AddComponent<SortItem>();
        grid->Sort(false);

        const glm::vec3 size = ProductModels::Size(prefab);
        // The grid's cell must have taken on the footprint of the goods; a wrong one would spread
        // or overlap them.
        EXPECT_FLOAT_EQ(grid->itemBody.x, size.x);
        EXPECT_FLOAT_EQ(grid->itemBody.z, size.z);
        // Half the holder's size, as positions are measured from its centre. Goods 0.2 wide
        // centred at 0.3 reach out to 0.4, so they need a holder at least 0.8 wide.
        const glm::vec3 room = BoxModels::HolderSize * 0.5f;
        for (int i = 0; i < holder->childCount(); ++i) {
            const glm::vec3 at = holder->child(i)->transform()->localPosition();
            EXPECT_LE(std::abs(at.x) + size.x * 0.5f, room.x + 1e-4f) << "goods " << i;
            EXPECT_LE(std::abs(at.z) + size.z * 0.5f, room.z + 1e-4f) << "goods " << i;
        }
        // Height is limited for the carton only, as the crate has no lid to close.
        if (!crate) {
            EXPECT_LE(size.y, BoxModels::HolderSize.y) << "the carton lid must close over its goods";
        }
        // Removed at once so that boxes do not pile up in the scene over the whole table.
        engine->DestroyImmediate(box);
    }
}

TEST_F(BoxContentTest, TheBoxesHaveTheirBodyModelColliderHolderAndTheCartonItsLidClips) {
    // Both boxes are left in the scene after the loop, because the checks below find them again by
    // name.
    for (GameObject* box : {BoxModels::BuildCrate(nullptr), BoxModels::BuildCarton(nullptr)}) {
        SCOPED_TRACE(box->name());
        EXPECT_NE(box->GetComponent<RigidBody>(), nullptr);
        GameObject* model = box->FindChild(BoxModels::ModelChildName);
        ASSERT_NE(model, nullptr);
        EXPECT_NE(model->GetComponent<BoxCollider>(), nullptr);
        EXPECT_NE(box->FindChild(BoxModels::HolderChildName), nullptr);
    }
    GameObject* carton = GameObject::Find(BoxModels::CartonName);
    ASSERT_NE(carton, nullptr);
    auto* lid = carton->GetComponent<Animation>();
    ASSERT_NE(lid, nullptr);
    // The path goes through the model child to the left flap, one of the parts the lid clips turn.
    Transform* flap = carton->transform()->Find("模型/Flap.L");
    ASSERT_NE(flap, nullptr);
    // The angle before any clip has played is the reference for both opening and closing.
    const float closed = flap->LocalEulerAngles().z;
    ASSERT_TRUE(lid->Play(BoxModels::OpenClip));
    // The extra 0.1 s takes the clip past its end, so the flap is read at rest and not in
    // mid-swing.
    StepSeconds(BoxModels::LidSeconds + 0.1);
    EXPECT_FALSE(lid->IsPlaying());
    // The flap has to swing past upright, by more than 90 degrees, to count as open.
    EXPECT_GT(flap->LocalEulerAngles().z - closed, 90.0f);
    ASSERT_TRUE(lid->Play(BoxModels::CloseClip));
    StepSeconds(BoxModels::LidSeconds + 0.1);
    // Closing must bring the flap back to where it began, within half a degree, or repeated use
    // would let it drift.
    EXPECT_NEAR(flap->LocalEulerAngles().z, closed, 0.5f);
    // The crate has no lid, so it must not carry an animation.
    EXPECT_EQ(GameObject::Find(BoxModels::CrateName)->GetComponent<Animation>(), nullptr);
}

}  // namespace
}  // namespace mm
