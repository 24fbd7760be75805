#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"

namespace mm {
namespace {

using test::EventLog;

class TriggerTest : public test::PhysicsFixture {
protected:
    // A 2 m trigger cube at the origin.
    void SetUp() override {
        PhysicsFixture::SetUp();
        zone_ = MakeBox("Zone", {0, 0, 0}, {2, 2, 2});
        zone_->GetComponent<BoxCollider>()->SetTrigger(true);
        zoneLog_ = zone_->AddComponent<EventLog>();
    }
    GameObject* zone_ = nullptr;
    EventLog* zoneLog_ = nullptr;
};

// Components that hear stays: one inheriting the override, one hiding it; and one that only hears enters.
class InheritedStay : public EventLog {};
class HiddenStay : public Component {
public:
    int stays = 0;

private:
    void OnTriggerStay(Collider& /*other*/) override { ++stays; }
};
class EnterOnly : public Component {
public:
    int enters = 0;
    void OnTriggerEnter(Collider& /*other*/) override { ++enters; }
};

TEST_F(TriggerTest, StaysReachEveryComponentThatOverridesThemAndNoOther) {
    EXPECT_TRUE(HearsTriggerStay<EventLog>());
    EXPECT_TRUE(HearsTriggerStay<InheritedStay>());
    EXPECT_TRUE(HearsTriggerStay<HiddenStay>());
    EXPECT_FALSE(HearsTriggerStay<EnterOnly>());
    GameObject* visitor = MakeBox("Visitor", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto* inherited = visitor->AddComponent<InheritedStay>();
    auto* hidden = visitor->AddComponent<HiddenStay>();
    auto* enterOnly = visitor->AddComponent<EnterOnly>();
    Step(5);
    EXPECT_EQ(inherited->Count("enter", "Zone"), 1);
    EXPECT_EQ(inherited->Count("stay", "Zone"), 4);
    EXPECT_EQ(hidden->stays, 4);
    EXPECT_EQ(enterOnly->enters, 1);
    EXPECT_EQ(zoneLog_->Count("stay", "Visitor"), 4);
}

// Stays are gathered only for the sides that hear them: a listener added to a pair already inside hears from
// the next step on, in a still world and in a moving one, on the collider's object and on the object of the
// body above it; one taken off hears no more.
TEST_F(TriggerTest, AStayListenerAddedLaterHearsFromTheNextStepWhereverItSits) {
    GameObject* crate = MakeBox("Crate", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
    GameObject* cart = MakeBody("Cart", {-0.5f, 0, 0}, {0.3f, 0.3f, 0.3f}, 1.0f, true);
    GameObject* basket = GameObject::Create("Basket", cart);
    basket->AddComponent<BoxCollider>(glm::vec3(0.2f))->SetTrigger(true);
    Step(5);
    ASSERT_EQ(zoneLog_->Count("enter", "Crate"), 1);
    ASSERT_EQ(zoneLog_->Count("enter", "Basket"), 1);

    auto* crateEar = crate->AddComponent<HiddenStay>();
    auto* cartEar = cart->AddComponent<HiddenStay>();
    Step();
    EXPECT_EQ(crateEar->stays, 1) << "still world";
    EXPECT_EQ(cartEar->stays, 2) << "its own box and its basket, both inside";
    for (int i = 1; i <= 3; ++i) {
        crate->transform()->SetPosition({0.5f - 0.1f * static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_EQ(crateEar->stays, 4) << "moving inside";
    EXPECT_EQ(cartEar->stays, 8);

    GameObject::DestroyImmediate(crateEar);
    auto* enterOnly = crate->AddComponent<EnterOnly>();
    const int zoneStays = zoneLog_->Count("stay", "Crate");
    Step(2);
    EXPECT_EQ(zoneLog_->Count("stay", "Crate"), zoneStays + 2) << "the zone still hears";
    EXPECT_EQ(enterOnly->enters, 0);
    EXPECT_EQ(cartEar->stays, 12);
}

TEST_F(TriggerTest, AnObjectMovedByItsTransformEntersOnceStaysAndExitsOnce) {
    GameObject* walker = MakeBox("Walker", {-5, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto* walkerLog = walker->AddComponent<EventLog>();
    // Walk 10 m along X in 100 frames; inside the zone while |x| < 1.25.
    for (int i = 1; i <= 100; ++i) {
        walker->transform()->SetPosition({-5.0f + 0.1f * static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_EQ(zoneLog_->Count("enter", "Walker"), 1);
    EXPECT_EQ(zoneLog_->Count("exit", "Walker"), 1);
    // The walk is deterministic: inside for x in (-1.25, 1.25), 24 stays between the enter and the exit.
    EXPECT_EQ(zoneLog_->Count("stay", "Walker"), 24);
    // The other side hears the same, about the zone.
    EXPECT_EQ(walkerLog->Count("enter", "Zone"), 1);
    EXPECT_EQ(walkerLog->Count("exit", "Zone"), 1);
    // Enter comes before the stays and exit after them.
    ASSERT_FALSE(zoneLog_->entries.empty());
    EXPECT_EQ(zoneLog_->entries.front().kind, "enter");
    EXPECT_EQ(zoneLog_->entries.back().kind, "exit");
}

TEST_F(TriggerTest, AFallingBodyPassesThroughAndIsReportedOnce) {
    GameObject* box = MakeBody("Box", {0, 4, 0}, {0.5f, 0.5f, 0.5f});
    StepSeconds(1.5);
    EXPECT_LT(Pos(box).y, -3.0f);  // triggers do not hold anything up
    EXPECT_EQ(zoneLog_->Count("enter", "Box"), 1);
    EXPECT_EQ(zoneLog_->Count("exit", "Box"), 1);
}

TEST_F(TriggerTest, ATriggerBelowAKinematicBodyReportsToTheBodysObjectToo) {
    // A walker: kinematic body on the root, the sensing volume on a child.
    GameObject* npc = MakeBody("Npc", {-4, 0, 0}, {0.4f, 1.8f, 0.4f}, 1.0f, true);
    auto* npcLog = npc->AddComponent<EventLog>();
    GameObject* sense = GameObject::Create("Sense", npc);
    sense->transform()->SetLocalPosition({0, 0, 0});
    sense->AddComponent<BoxCollider>(glm::vec3(1, 1, 1))->SetTrigger(true);
    auto* senseLog = sense->AddComponent<EventLog>();
    for (int i = 0; i < 30; ++i) {
        Body(npc)->MovePosition(Pos(npc) + glm::vec3(0.1f, 0, 0));
        Step();
    }
    EXPECT_EQ(senseLog->Count("enter", "Zone"), 1);
    EXPECT_EQ(npcLog->Count("enter", "Zone"), 2);  // as the body's own box and as its sensing volume
    EXPECT_EQ(zoneLog_->Count("enter", "Sense"), 1);
    EXPECT_EQ(zoneLog_->Count("enter", "Npc"), 1);
}

TEST_F(TriggerTest, SwitchingTheOtherOffInsideReportsOneExitToTheTrigger) {
    GameObject* crate = MakeBox("Crate", {3, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto* crateLog = crate->AddComponent<EventLog>();
    crate->transform()->SetPosition({0, 0, 0});
    Step(3);
    ASSERT_EQ(zoneLog_->Count("enter", "Crate"), 1);
    crate->SetActive(false);
    EXPECT_EQ(zoneLog_->Count("exit", "Crate"), 1);
    Step(3);
    EXPECT_EQ(zoneLog_->Count("exit", "Crate"), 1);
    EXPECT_EQ(crateLog->Count("exit"), 0);  // the switched-off side hears nothing
    // Back on, it enters again.
    crate->SetActive(true);
    Step();
    EXPECT_EQ(zoneLog_->Count("enter", "Crate"), 2);
}

TEST_F(TriggerTest, IgnoredLayersAreNotReported) {
    GameObject* ghost = MakeBox("Ghost", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    ghost->SetLayer(LayerMask::Npc);
    Physics::IgnoreLayerCollision(LayerMask::Npc, LayerMask::Default);
    Step(3);
    EXPECT_EQ(zoneLog_->Count("enter", "Ghost"), 0);
}

TEST_F(TriggerTest, ACollisionIsReportedOnceWhenABoxLandsAndOnceWhenItLeaves) {
    MakeFloor();
    GameObject* box = MakeBody("Box", {5, 2, 5}, {1, 1, 1});
    auto* log = box->AddComponent<EventLog>();
    StepSeconds(3.0);
    EXPECT_EQ(log->Count("hit", "Floor"), 1);
    EXPECT_EQ(log->Count("apart", "Floor"), 0);
    Body(box)->AddForce({0, 8, 0}, ForceMode::VelocityChange);
    StepSeconds(0.3);
    EXPECT_EQ(log->Count("apart", "Floor"), 1);
}

}  // namespace
}  // namespace mm
