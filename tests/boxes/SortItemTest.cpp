// The goods grid inside a box.

#include <gtest/gtest.h>

#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/physics/BoxCollider.h"
#include "host/render/MeshRenderer.h"
#include "shopfloor/SortItem.h"
#include "support/EngineFixture.h"

namespace mm {
namespace {

// Builds holders of mesh-bearing goods, lets SortItem lay them out, and checks the resulting grid
// through the children's local positions and the grid's public fields. Goods must hang under the
// holder before Sort runs, because both the footprint and the layout come from them. Sort(false)
// places them at once, so results are read without stepping; Sort(true) moves them over time and
// needs Step.
class SortItemTest : public test::EngineFixture {
protected:
    // A goods object whose mesh (a unit box on a child) is scaled to size.
    static GameObject* Goods(GameObject* holder, const glm::vec3& size) {
        GameObject* goods = GameObject::Create("商品", holder);
        GameObject* mesh = GameObject::Create("Mesh", goods);
        mesh->AddComponent<render::MeshRenderer>(render::PrimitiveType::Box);
        mesh->transform()->SetLocalScale(size);
        // The scale sits on the mesh child, so the returned root stays unscaled; it is the root
        // that the grid moves.
        return goods;
    }
};

TEST_F(SortItemTest, TenGoodsInRowsOfFourCentreTheFractionalRowCount) {
    GameObject* holder = GameObject::Create("内容");
    const glm::vec3 body(0.1f, 0.1f, 0.2f);
    for (int i = 0; i < 10; ++i)
        Goods(holder, body);
    auto* grid = holder->AddComponent<SortItem>();
    grid->Sort(false);
    ASSERT_EQ(grid->oneRowCount, 4);
    const float d = body.z;
    struct Case {
        int index;
        float x, z;
    };
    // Ten goods in fours make 10 / 4 = 2.5 rows, so the first row lies at -(2.5 - 1) / 2 = -0.75
    // depths. Index 9 is row 2, column 1: z = -0.75d + 2d = 1.25d and x = -0.15 + 0.1 = -0.05.
    for (const Case c : {Case{0, -0.15f, -0.75f * d}, Case{3, 0.15f, -0.75f * d}, Case{4, -0.15f, 0.25f * d},
                         Case{9, -0.05f, 1.25f * d}}) {
        const glm::vec3 at = holder->child(c.index)->transform()->localPosition();
        EXPECT_NEAR(at.x, c.x, 1e-5f) << c.index;
        EXPECT_NEAR(at.y, 0.0f, 1e-5f) << c.index;
        EXPECT_NEAR(at.z, c.z, 1e-5f) << c.index;
    }
    EXPECT_EQ(grid->currentX, 2);
    EXPECT_EQ(grid->currentY, 1);
}

TEST_F(SortItemTest, TheFootprintIsTheSmallestGoodsAndWideGoodsGoThreeToARow) {
    struct Case {
        glm::vec3 small, large;
        int rowCount;
    };
    for (const Case c : {Case{{0.12f, 0.1f, 0.05f}, {0.2f, 0.3f, 0.2f}, 3},  // 0.12 - 0.05 > 0.05
                         Case{{0.1f, 0.1f, 0.06f}, {0.2f, 0.3f, 0.2f}, 4},
                         Case{{0.1f, 0.05f, 0.1f}, {0.1f, 0.05f, 0.1f}, 4}}) {
        GameObject* holder = GameObject::Create("内容");
        // The larger goods come first, so a footprint simply taken from the first child would
        // fail.
        Goods(holder, c.large);
        Goods(holder, c.small);
        auto* grid = holder->AddComponent<SortItem>();
        grid->Sort(false);
        EXPECT_EQ(grid->itemBody, glm::min(c.small, c.large));
        EXPECT_EQ(grid->oneRowCount, c.rowCount);
    }
}

TEST_F(SortItemTest, AnimatedGoodsArriveOneAfterTheOtherWithAHop) {
    GameObject* holder = GameObject::Create("内容");
    for (int i = 0; i < 4; ++i)
        Goods(holder, glm::vec3(0.1f))->transform()->SetLocalPosition({1.0f, 0.0f, 1.0f});
    auto* grid = holder->AddComponent<SortItem>();
    grid->Sort(true);
    Step(6);  // 0.1 s: the first goods is in the air, the last has not started
    // Start and target are both at height 0, so any height here comes from the hop.
    EXPECT_GT(holder->child(0)->transform()->localPosition().y, 0.05f);
    EXPECT_EQ(holder->child(3)->transform()->localPosition(), glm::vec3(1.0f, 0.0f, 1.0f));
    StepSeconds(1.0);
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 at = holder->child(i)->transform()->localPosition();
        EXPECT_NEAR(at.x, -0.15f + 0.1f * static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(at.y, 0.0f, 1e-4f);
        EXPECT_NEAR(at.z, 0.0f, 1e-4f);
    }
}

TEST_F(SortItemTest, AnEmptyHolderKeepsItsGridAndPlacesNothing) {
    GameObject* holder = GameObject::Create("内容");
    auto* grid = holder->AddComponent<SortItem>();
    grid->Sort(false);
    // With no goods to measure, Sort picks neither 3 nor 4.
    EXPECT_EQ(grid->oneRowCount, SortItem::AutoRowCount);
    EXPECT_EQ(grid->itemBody, glm::vec3(SortItem::NoGoodsSize));
}

}  // namespace
}  // namespace mm
