/*
 * Checks how local and world poses follow from each other in a tree of objects, and how
 * reparenting, Euler conversion, look-at and sibling order behave. The later tests cover poses
 * that are owed: a PoseSource is registered on a transform and writes its values only when
 * something at or below that transform is read. They count the applications as well as comparing
 * positions, because a pose applied too early or twice would still give the right coordinates.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "host/GameObject.h"
#include "support/EngineFixture.h"

namespace mm {
namespace {

using TransformTest = test::EngineFixture;

// Compares each axis with an absolute tolerance, as rotations leave small float errors.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, ParentPoseComposesWithChild) {
    GameObject* p = GameObject::Create("P");
    GameObject* c = GameObject::Create("C", p);
    p->transform()->SetLocalPosition({1, 0, 0});
    p->transform()->SetLocalEulerAngles({0, 90, 0});
    // The parent's turn makes this offset (2, 0, 0), and its position adds (1, 0, 0), giving (3,
    // 0, 0).
    c->transform()->SetLocalPosition({0, 0, 2});
    // +90 about Y turns forward (+Z) into right (+X).
    ExpectNear(c->transform()->Position(), {3, 0, 0});
    ExpectNear(p->transform()->Forward(), {1, 0, 0});
    // The world setter works back through the parent: (1, 5, 0) less (1, 0, 0) leaves (0, 5, 0),
    // which a turn about Y does not change.
    c->transform()->SetPosition({1, 5, 0});
    ExpectNear(c->transform()->localPosition(), {0, 5, 0});
}

TEST_F(TransformTest, SetParentKeepsOrResetsTheWorldPose) {
    GameObject* p = GameObject::Create("P");
    p->transform()->SetLocalPosition({10, 0, 0});
    GameObject* a = GameObject::Create("A");
    a->transform()->SetLocalPosition({1, 2, 3});
    // Keeping the world pose rewrites the local one: 1 - 10 = -9 on X.
    a->SetParent(p, true);
    ExpectNear(a->transform()->Position(), {1, 2, 3});
    ExpectNear(a->transform()->localPosition(), {-9, 2, 3});
    GameObject* b = GameObject::Create("B");
    b->transform()->SetLocalPosition({1, 2, 3});
    // Here the local numbers stay and the world position moves: 10 + 1 = 11 on X.
    b->SetParent(p, false);
    ExpectNear(b->transform()->Position(), {11, 2, 3});
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {45, 180, 5}, {350, 10, 0}};
    for (const glm::vec3& e : cases) {
        const glm::quat q = Transform::Euler(e);
        const glm::quat back = Transform::Euler(Transform::ToEuler(q));
        // Rotations are compared, not angles, since different Euler triples can describe the same
        // turn. The absolute value is needed because q and -q are the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    // Negative angles come back in the range from 0 up to 360, so -90 reads as 270.
    ExpectNear(Transform::ToEuler(Transform::Euler({0, -90, 0})), {0, 270, 0}, 1e-3f);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    GameObject* g = GameObject::Create("G");
    g->transform()->SetPosition({0, 1, 0});
    // The target is at the same height, so the direction is purely +X and up stays vertical.
    g->transform()->LookAt({5, 1, 0});
    ExpectNear(g->transform()->Forward(), {1, 0, 0});
    ExpectNear(g->transform()->Up(), {0, 1, 0});
}

TEST_F(TransformTest, WorldVersionChangesWhenAParentMoves) {
    GameObject* p = GameObject::Create("P");
    GameObject* c = GameObject::Create("C", p);
    const unsigned v = c->transform()->worldVersion();
    p->transform()->SetLocalPosition({0, 1, 0});
    // Only a difference is asked for, so the version may grow by any amount.
    EXPECT_NE(c->transform()->worldVersion(), v);
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
    GameObject* p = GameObject::Create("P");
    GameObject* a = GameObject::Create("A", p);
    GameObject* b = GameObject::Create("B", p);
    b->SetSiblingIndex(0);
    EXPECT_EQ(p->child(0), b);
    EXPECT_EQ(a->siblingIndex(), 1);
    a->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->child(0), a);
}

// A source that owes a turn of its arm joint and a lift of its own transform.
struct ArmPose final : PoseSource {
    Transform* root = nullptr;
    Transform* arm = nullptr;
    float degrees = 0.0f;
    int applied = 0;
    // Writes to the very transform the pose is pending on; the counts below show that this does
    // not set off a second application.
    void ApplyPendingPose() override {
        ++applied;
        root->SetLocalPosition({0.0f, 1.0f, 0.0f});
        arm->SetLocalEulerAngles({0.0f, degrees, 0.0f});
    }
};

// A chain of Body, Root, Arm and Hand. Members are initialised in the order they are declared, so
// each parent has to stand above its child. The pose lives inside the tree and is registered by
// address, so the tree must outlive its use.
struct PendingPoseTree {
    GameObject* body = GameObject::Create("Body");
    GameObject* root = GameObject::Create("Root", body);
    GameObject* arm = GameObject::Create("Arm", root);
    GameObject* hand = GameObject::Create("Hand", arm);
    ArmPose pose;
    PendingPoseTree() {
        body->transform()->SetLocalPosition({5.0f, 0.0f, 0.0f});
        hand->transform()->SetLocalPosition({0.0f, 0.0f, 1.0f});
        pose.root = root->transform();
        pose.arm = arm->transform();
        // Without the pose the hand is at (5, 0, 1). With it, the arm's turn takes the hand's
        // offset (0, 0, 1) to (1, 0, 0) and the root lifts it by 1, giving (6, 1, 0).
        pose.degrees = 90.0f;
    }
};

TEST_F(TransformTest, APendingPoseIsAppliedByTheFirstReadBelowIt) {
    // Each way of reading a world pose below the source sees the pose as if it had been set at once.
    struct Case {
        const char* read;
        std::function<void(Transform*)> reads;
    };
    const std::vector<Case> cases = {
        {"position",
         [](Transform* t) {
             ExpectNear(t->Position(), {6.0f, 1.0f, 0.0f});
         }},
        {"rotation",
         [](Transform* t) {
             ExpectNear(t->Forward(), {1.0f, 0.0f, 0.0f});
         }},
        {"matrix",
         [](Transform* t) {
             // Column 3 of the matrix holds the translation.
             ExpectNear(glm::vec3(t->LocalToWorld()[3]), {6.0f, 1.0f, 0.0f});
         }},
        {"inverse",
         [](Transform* t) {
             // The hand's own world position has to map back to its local origin.
             ExpectNear(t->InverseTransformPoint({6.0f, 1.0f, 0.0f}), {0, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        PendingPoseTree tree;
        Transform* hand = tree.hand->transform();
        const unsigned before = hand->worldVersion();
        tree.root->transform()->SetPendingPose(&tree.pose);
        // Registering a pose applies nothing by itself.
        EXPECT_EQ(tree.pose.applied, 0);
        EXPECT_NE(hand->worldVersion(), before) << "the subtree counts as moved";
        EXPECT_EQ(tree.pose.applied, 1) << "reading the version applies the pose";
        // The version read above used up the pose, so it is registered again to let this case's
        // own read apply it.
        tree.root->transform()->SetPendingPose(&tree.pose);
        c.reads(hand);
        EXPECT_EQ(tree.pose.applied, 2);
        c.reads(hand);
        EXPECT_EQ(tree.pose.applied, 2) << "applied once per pending pose";
    }
}

TEST_F(TransformTest, APendingPoseIsNotAppliedForReadsOutsideItOrWhenCleared) {
    PendingPoseTree tree;
    GameObject* beside = GameObject::Create("Beside", tree.body);
    tree.root->transform()->SetPendingPose(&tree.pose);
    ExpectNear(beside->transform()->Position(), {5.0f, 0.0f, 0.0f});
    ExpectNear(tree.body->transform()->Position(), {5.0f, 0.0f, 0.0f});
    EXPECT_EQ(tree.pose.applied, 0) << "the parent and a sibling do not depend on the pose";
    tree.root->transform()->ClearPendingPose(&tree.pose);
    // With the pose cleared, the hand stays at body plus offset, (5, 0, 1).
    ExpectNear(tree.hand->transform()->Position(), {5.0f, 0.0f, 1.0f});
    EXPECT_EQ(tree.pose.applied, 0);
    // A child taken out with its world pose kept is placed where the pose puts it.
    tree.root->transform()->SetPendingPose(&tree.pose);
    // Keeping the world pose means reading it first, which applies the pending pose before the
    // hand leaves the tree.
    tree.hand->SetParent(nullptr, true);
    ExpectNear(tree.hand->transform()->Position(), {6.0f, 1.0f, 0.0f});
    EXPECT_EQ(tree.pose.applied, 1);
}

}  // namespace
}  // namespace mm
