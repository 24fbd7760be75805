/*
 * Shoots rays and box overlaps at small scenes of box colliders and checks which colliders answer,
 * in what order and at what distance. The scenes come from the shared physics fixture, and most
 * expected numbers follow from a box's centre and half its size. No test steps the simulation, so
 * the queries have to see created, moved and resized colliders straight away. The last tests leave
 * the scene aside and check the table of layer names behind the masks.
 */
#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"

namespace mm {
namespace {

using RaycastTest = test::PhysicsFixture;

// Compares axis by axis with an absolute tolerance, so a failure names the component that is off.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The ray starts at the origin and meets the three front faces at 1.5, 3.5 and 5.5, each half a
// box before its centre.
class StackedColliders : public RaycastTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because it prepares the engine in which the boxes are
        // then created.
        RaycastTest::SetUp();
        // Three 1 m boxes along +Z at 2, 4 and 6, the middle one on the "Item" layer.
        near_ = MakeBox("Near", {0, 0, 2}, {1, 1, 1});
        middle_ = MakeBox("Middle", {0, 0, 4}, {1, 1, 1});
        // The other two boxes keep the Default layer, which lets a mask pick out the middle one
        // alone.
        middle_->SetLayer(LayerMask::Item);
        far_ = MakeBox("Far", {0, 0, 6}, {1, 1, 1});
    }
    const Ray forward_{{0, 0, 0}, {0, 0, 1}};
    GameObject* near_ = nullptr;
    GameObject* middle_ = nullptr;
    GameObject* far_ = nullptr;
};

TEST_F(StackedColliders, AllHitsComeNearestFirstWithPointNormalAndDistance) {
    RaycastHit hits[5];
    const int n = Physics::RaycastNonAlloc(forward_, hits, 5);
    // An assertion rather than an expectation: the lines below read three entries, which hold
    // results only if three hits were written.
    ASSERT_EQ(n, 3);
    EXPECT_EQ(hits[0].gameObject, near_);
    EXPECT_EQ(hits[1].gameObject, middle_);
    EXPECT_EQ(hits[2].gameObject, far_);
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 3.5f, 1e-4f);
    EXPECT_NEAR(hits[2].distance, 5.5f, 1e-4f);
    ExpectNear(hits[0].point, {0, 0, 1.5f});
    ExpectNear(hits[0].normal, {0, 0, -1});
    EXPECT_EQ(hits[0].collider, near_->GetComponent<BoxCollider>());
    // These boxes have a collider but no body, so the hit carries a null rigidbody.
    EXPECT_EQ(hits[0].rigidbody, nullptr);
}

// The ray crosses three boxes but the buffer holds two. The farthest is the one dropped, so a
// short buffer still gives the nearest hits in order.
TEST_F(StackedColliders, MaxHitsKeepsTheNearestOnes) {
    RaycastHit hits[2];
    ASSERT_EQ(Physics::RaycastNonAlloc(forward_, hits, 2), 2);
    EXPECT_EQ(hits[0].gameObject, near_);
    EXPECT_EQ(hits[1].gameObject, middle_);
}

TEST_F(StackedColliders, TheMaskDecidesWhichLayersAreSeen) {
    struct Case {
        std::uint32_t mask;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {Physics::AllLayers, {"Near", "Middle", "Far"}},
        {LayerMask::GetMask("Item"), {"Middle"}},
        {LayerMask::GetMask("Default"), {"Near", "Far"}},
        {LayerMask::GetMask("NoSetArea", "CanSetArea"), {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        // The names are compared as an ordered list, so this checks nearest first as well as the
        // filter. The mask of two layers that hold no box has to give an empty list.
        for (const RaycastHit& h : Physics::RaycastAll(forward_, Physics::Infinity, c.mask))
            names.push_back(h.gameObject->name());
        EXPECT_EQ(names, c.expected) << "mask " << c.mask;
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward_, &hit, Physics::Infinity, LayerMask::GetMask("Item")));
    EXPECT_EQ(hit.gameObject, middle_);
}

TEST_F(StackedColliders, MaxDistanceEndsTheRay) {
    // A reach of 3.6 takes in the faces at 1.5 and 3.5 but not 5.5; a reach of 1.4 ends just short
    // of the first.
    EXPECT_EQ(Physics::RaycastAll(forward_, 3.6f).size(), 2u);
    EXPECT_EQ(Physics::RaycastAll(forward_, 1.4f).size(), 0u);
}

TEST_F(StackedColliders, ARayStartingInsideABoxDoesNotHitIt) {
    // The start is the centre of the near box, so only the two boxes beyond it count.
    const auto hits = Physics::RaycastAll(Ray{{0, 0, 2}, {0, 0, 1}});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, middle_);
}

TEST_F(StackedColliders, MovingAStaticColliderMovesWhatTheRaySees) {
    // The box now spans y from 4.5 to 5.5, clear of the ray. No step runs before the query, so the
    // move has to reach the physics world by itself.
    near_->transform()->SetPosition({0, 5, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward_, &hit));
    EXPECT_EQ(hit.gameObject, middle_);
}

// The trigger stands in front of the wall, so the name of the first hit tells whether triggers
// were counted. An explicit choice in the query wins over the world setting in both directions;
// without one the world setting decides.
TEST_F(RaycastTest, TriggersAreSeenUnlessTheQueryOrTheWorldSaysOtherwise) {
    GameObject* zone = MakeBox("Zone", {0, 0, 2}, {1, 1, 1});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    MakeBox("Wall", {0, 0, 5}, {1, 1, 1});
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, &hit));
    EXPECT_EQ(hit.gameObject->name(), "Zone");
    ASSERT_TRUE(Physics::Raycast(ray, &hit, Physics::Infinity, Physics::AllLayers, QueryTriggers::Ignore));
    EXPECT_EQ(hit.gameObject->name(), "Wall");
    PhysicsSystem::Get().SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(ray, &hit));
    EXPECT_EQ(hit.gameObject->name(), "Wall");
    ASSERT_TRUE(Physics::Raycast(ray, &hit, Physics::Infinity, Physics::AllLayers, QueryTriggers::Collide));
    EXPECT_EQ(hit.gameObject->name(), "Zone");
}

// Without a mask this layer is skipped, while passing AllLayers explicitly brings it back.
TEST_F(RaycastTest, TheIgnoreRaycastLayerIsLeftOutByDefault) {
    GameObject* hidden = MakeBox("Hidden", {0, 0, 2}, {1, 1, 1});
    hidden->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    EXPECT_FALSE(Physics::Raycast(ray));
    EXPECT_TRUE(Physics::Raycast(ray, nullptr, Physics::Infinity, Physics::AllLayers));
}

TEST_F(RaycastTest, RotatedAndScaledBoxesAreHitOnTheirFaces) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* box = GameObject::Create("Box", parent);
    // This is a world position, so the parent's scale of 2 enlarges the box without pushing its
    // centre out to 10.
    box->transform()->SetPosition({0, 0, 5});
    box->transform()->SetEulerAngles({0, 45, 0});
    box->AddComponent<BoxCollider>()->SetSize({1, 1, 1});  // 2 m once scaled
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, &hit));
    // Seen along a diagonal: the near corner sits sqrt(2) in front of the centre.
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(2.0f), 1e-3f);
    // The ray meets the vertical edge where two faces join, and either face may be reported. Hence
    // the sign of x is left open while z has to point back at the ray.
    EXPECT_NEAR(std::fabs(hit.normal.x), std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(hit.normal.z, -std::sqrt(0.5f), 1e-3f);
}

TEST_F(RaycastTest, ResizingOrMovingTheCentreChangesWhatIsHit) {
    auto* box = MakeBox("Box", {0, 0, 5}, {1, 1, 1})->GetComponent<BoxCollider>();
    // This ray runs at x = 2, past a box that reaches only to 0.5. At size 5 the box reaches 2.5
    // and is hit at 5 - 0.5 = 4.5; with its centre shifted by (2, 0, 1) the front face lies at 6 -
    // 0.5 = 5.5.
    const Ray aside{{2, 0, 0}, {0, 0, 1}};
    EXPECT_FALSE(Physics::Raycast(aside));
    box->SetSize({5, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(aside, &hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    box->SetSize({1, 1, 1});
    box->SetCenter({2, 0, 1});
    ASSERT_TRUE(Physics::Raycast(aside, &hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
}

TEST_F(RaycastTest, OverlapBoxFindsTheCollidersItTouches) {
    MakeBox("A", {0, 0, 0}, {1, 1, 1});
    MakeBox("B", {3, 0, 0}, {1, 1, 1});
    // The second argument is half the size: the query spans x from 0.4 to 1.6, overlapping A,
    // which ends at 0.5, and missing B, which starts at 2.5. Read as a full size it would span 0.7
    // to 1.3 and find nothing.
    const auto found = Physics::OverlapBox({1, 0, 0}, {0.6f, 0.5f, 0.5f});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->name(), "A");
    // Spans x from 1.1 to 1.9, inside the gap between the two boxes.
    EXPECT_EQ(Physics::OverlapBox({1.5f, 0, 0}, {0.4f, 0.4f, 0.4f}).size(), 0u);
}

TEST(LayerMask, NamesAndMasksFollowTheFixedTable) {
    struct Case {
        const char* name;
        int layer;
    };
    const Case cases[] = {{"Default", 0},    {"Ignore Raycast", 2}, {"Player", 3}, {"NoSetArea", 6},
                          {"CanSetArea", 7}, {"Item", 8},           {"Npc", 9},    {"NoSuchLayer", -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
        // An unknown name answers -1, which has no name to look up in return.
        if (c.layer >= 0) {
            EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
        }
    }
    EXPECT_EQ(LayerMask::GetMask("NoSetArea", "CanSetArea"), (1u << 6) | (1u << 7));
    // An unknown name adds no bit, so a mask made of it alone matches no layer.
    EXPECT_EQ(LayerMask::GetMask("NoSuchLayer"), 0u);
    EXPECT_EQ(LayerMask::LayerToName(40), "");
}

TEST(LayerMask, TheGameMayNameOnlyFreeLayers) {
    EXPECT_FALSE(LayerMask::SetLayerName(LayerMask::Player, "Hero"));
    // Masks have 32 bits, so the last layer is 31.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Outside"));
    EXPECT_FALSE(LayerMask::SetLayerName(LayerMask::FirstFreeLayer, "Item"));  // taken by layer 8
    const int shelf = LayerMask::AddLayer("TestShelf");
    ASSERT_GE(shelf, LayerMask::FirstFreeLayer);
    // Adding a name that is already there gives back its layer instead of using up another.
    EXPECT_EQ(LayerMask::AddLayer("TestShelf"), shelf);
    EXPECT_EQ(LayerMask::NameToLayer("TestShelf"), shelf);
    EXPECT_EQ(LayerMask::GetMask("TestShelf"), 1u << shelf);
}

}  // namespace
}  // namespace mm
