#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/render/MeshRenderer.h"
#include "shopfloor/ObjectAligner.h"
#include "support/EngineFixture.h"

namespace mm {
namespace {

class ObjectAlignerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        layer = GameObject::Create("Layer");
        aligner = layer->AddComponent<ObjectAligner>();
    }
    // Goods of the given size: a unit box scaled to it, as a product part.
    static GameObject* Goods(const glm::vec3& size) {
        GameObject* g = GameObject::Create("Goods");
        GameObject* body = GameObject::Create("Body", g);
        body->transform()->SetLocalScale(size);
        body->AddComponent<render::MeshRenderer>(render::PrimitiveType::Box);
        return g;
    }
    glm::vec3 Place(GameObject* goods) {
        glm::vec3 pos;
        glm::quat rot;
        EXPECT_TRUE(aligner->TryGetAlignerPosAndRotation(goods, pos, rot));
        EXPECT_EQ(rot, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        return pos;
    }

    GameObject* layer = nullptr;
    ObjectAligner* aligner = nullptr;
};

TEST_F(ObjectAlignerTest, WideGoodsGoThreeToARowNarrowOnesFourCentredAndRowsGrowBack) {
    struct Case {
        float width;
        int perRow;
    };
    for (const Case c : {Case{0.2f, 3}, Case{0.16f, 3}, Case{0.15f, 4}, Case{0.1f, 4}}) {
        SCOPED_TRACE(c.width);
        GameObject* fresh = GameObject::Create("Layer");
        aligner = fresh->AddComponent<ObjectAligner>();
        const glm::vec3 size(c.width, 0.2f, 0.1f);
        std::vector<glm::vec3> slots;
        for (int i = 0; i < c.perRow + 1; ++i)
            slots.push_back(Place(Goods(size)));
        EXPECT_EQ(aligner->RowCount(), c.perRow);
        const float rowWidth = c.perRow * c.width + (c.perRow - 1) * 0.01f;
        // The first row is centred on x = 0 and starts at the layer's front edge.
        EXPECT_NEAR(slots[0].x, c.width * 0.5f - rowWidth * 0.5f, 1e-5f);
        EXPECT_NEAR(slots[0].x + slots[static_cast<std::size_t>(c.perRow - 1)].x, 0.0f, 1e-5f);
        EXPECT_NEAR(slots[0].z, 0.05f, 1e-5f);
        EXPECT_NEAR(slots[1].x - slots[0].x, c.width + 0.01f, 1e-5f);
        // The next goods open a second row, one goods depth and one gap further back.
        const glm::vec3 next = slots.back();
        EXPECT_NEAR(next.x, slots[0].x, 1e-5f);
        EXPECT_NEAR(next.z, slots[0].z + 0.1f + 0.01f, 1e-5f);
        EXPECT_FLOAT_EQ(next.y, 0.0f);
        EXPECT_EQ(fresh->childCount(), c.perRow + 1);
    }
}

TEST_F(ObjectAlignerTest, FreedSlotsAreFilledFirstInSlotOrderAndAnEmptyArrangerStartsAfresh) {
    std::vector<GameObject*> goods;
    std::vector<glm::vec3> slots;
    for (int i = 0; i < 8; ++i) {
        goods.push_back(Goods({0.2f, 0.2f, 0.2f}));
        slots.push_back(Place(goods.back()));
    }
    // Customers take three from the middle: the goods leave the layer, their slots stay.
    for (const int i : {5, 3, 4}) {
        aligner->RemoveItem(goods[static_cast<std::size_t>(i)]);
        EXPECT_EQ(goods[static_cast<std::size_t>(i)]->parent(), nullptr);
    }
    EXPECT_EQ(aligner->allPosInfo.size(), 8u);
    EXPECT_EQ(Place(Goods({0.2f, 0.2f, 0.2f})), slots[3]);
    EXPECT_EQ(Place(Goods({0.2f, 0.2f, 0.2f})), slots[4]);
    EXPECT_EQ(Place(Goods({0.2f, 0.2f, 0.2f})), slots[5]);
    // With every slot taken again, the next goods open a new one at the end.
    EXPECT_EQ(Place(Goods({0.2f, 0.2f, 0.2f})), aligner->SlotPosition(8));

    // Emptied completely, the next goods size the slots to themselves.
    while (layer->childCount() > 0)
        aligner->RemoveItem(layer->child(0));
    EXPECT_FALSE(aligner->HasInit());
    const glm::vec3 first = Place(Goods({0.1f, 0.1f, 0.1f}));
    EXPECT_EQ(aligner->RowCount(), 4);
    EXPECT_NEAR(first.z, 0.05f, 1e-5f);
}

TEST_F(ObjectAlignerTest, RestoredChildrenTakeSlotsZeroToNWhateverTheOrder) {
    std::vector<GameObject*> goods;
    for (int i = 0; i < 5; ++i) {
        goods.push_back(Goods({0.2f, 0.2f, 0.2f}));
        goods.back()->SetParent(layer);
    }
    aligner->Initialize(goods[0], ObjectAligner::DefaultSpacing, ObjectAligner::SingleLayer, -1);
    std::vector<glm::vec3> taken;
    for (GameObject* g : goods)
        taken.push_back(Place(g));
    std::vector<glm::vec3> expected;
    for (int i = 0; i < 5; ++i)
        expected.push_back(aligner->SlotPosition(i));
    for (const glm::vec3& slot : expected)
        EXPECT_EQ(std::count(taken.begin(), taken.end(), slot), 1);
    for (const ObjectAligner::PosInfo& slot : aligner->allPosInfo)
        EXPECT_TRUE(slot.obj);
}

TEST_F(ObjectAlignerTest, LayeredFormStacksFullLayersUpwards) {
    GameObject* model = Goods({0.1f, 0.1f, 0.1f});
    // 4 per row, 5 rows per layer: slot 20 starts the second layer, above slot 0.
    aligner->Initialize(model, ObjectAligner::DefaultSpacing, 5, 4);
    EXPECT_NEAR(aligner->SlotPosition(4).z - aligner->SlotPosition(0).z, 0.11f, 1e-5f);
    EXPECT_FLOAT_EQ(aligner->SlotPosition(19).y, 0.0f);
    EXPECT_NEAR(aligner->SlotPosition(20).y, 0.11f, 1e-5f);
    EXPECT_EQ(aligner->SlotPosition(20).z, aligner->SlotPosition(0).z);
    // Fewer rows per layer than goods per row is raised to the row count: 4 x 4 per layer.
    aligner->Initialize(model, ObjectAligner::DefaultSpacing, 2, 4);
    EXPECT_EQ(aligner->nextLayerRowCount, 4);
    EXPECT_NEAR(aligner->SlotPosition(16).y, 0.11f, 1e-5f);
}

TEST_F(ObjectAlignerTest, GoodsWithoutAMeshLeaveTheArrangerUninitialised) {
    aligner->Initialize(GameObject::Create("Empty"), ObjectAligner::DefaultSpacing,
                        ObjectAligner::SingleLayer, -1);
    EXPECT_FALSE(aligner->HasInit());
}

}  // namespace
}  // namespace mm
