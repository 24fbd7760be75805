#include <gtest/gtest.h>

#include "host/GameObject.h"
#include "support/EngineFixture.h"

namespace mm {
namespace {

using TransformTest = test::EngineFixture;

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
    c->transform()->SetLocalPosition({0, 0, 2});
    // +90 about Y turns forward (+Z) into right (+X).
    ExpectNear(c->transform()->Position(), {3, 0, 0});
    ExpectNear(p->transform()->Forward(), {1, 0, 0});
    c->transform()->SetPosition({1, 5, 0});
    ExpectNear(c->transform()->localPosition(), {0, 5, 0});
}

TEST_F(TransformTest, SetParentKeepsOrResetsTheWorldPose) {
    GameObject* p = GameObject::Create("P");
    p->transform()->SetLocalPosition({10, 0, 0});
    GameObject* a = GameObject::Create("A");
    a->transform()->SetLocalPosition({1, 2, 3});
    a->SetParent(p, true);
    ExpectNear(a->transform()->Position(), {1, 2, 3});
    ExpectNear(a->transform()->localPosition(), {-9, 2, 3});
    GameObject* b = GameObject::Create("B");
    b->transform()->SetLocalPosition({1, 2, 3});
    b->SetParent(p, false);
    ExpectNear(b->transform()->Position(), {11, 2, 3});
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {45, 180, 5}, {350, 10, 0}};
    for (const glm::vec3& e : cases) {
        const glm::quat q = Transform::Euler(e);
        const glm::quat back = Transform::Euler(Transform::ToEuler(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(Transform::ToEuler(Transform::Euler({0, -90, 0})), {0, 270, 0}, 1e-3f);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    GameObject* g = GameObject::Create("G");
    g->transform()->SetPosition({0, 1, 0});
    g->transform()->LookAt({5, 1, 0});
    ExpectNear(g->transform()->Forward(), {1, 0, 0});
    ExpectNear(g->transform()->Up(), {0, 1, 0});
}

TEST_F(TransformTest, WorldVersionChangesWhenAParentMoves) {
    GameObject* p = GameObject::Create("P");
    GameObject* c = GameObject::Create("C", p);
    const unsigned v = c->transform()->worldVersion();
    p->transform()->SetLocalPosition({0, 1, 0});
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

}  // namespace
}  // namespace mm
