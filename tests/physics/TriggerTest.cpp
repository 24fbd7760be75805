#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "host/physics/LayerMask.h"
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

// Walkers as the street has them: a kinematic body on the root moved by its transform, its sensing volume
// (a trigger) on the root and its solid on a child. Two walk towards each other through the zone and past a
// post. Every frame, each log must be inside exactly what the boxes overlap: enters and exits at the step the
// overlap begins and ends, from both sides, whichever way the trigger is tested.
TEST_F(TriggerTest, WalkersSensingVolumesEnterAndExitAtTheStepsTheirBoxesMeetAndPart) {
    struct Walker {
        GameObject* root;
        EventLog* log;
        float z;
    };
    auto makeWalker = [&](const char* name, float x, float z) {
        GameObject* root = GameObject::Create(name);
        root->transform()->SetPosition({x, 0, z});
        auto* body = root->AddComponent<RigidBody>();
        body->SetKinematic(true);
        body->SetUseGravity(false);
        root->AddComponent<BoxCollider>(glm::vec3(1.0f, 1.0f, 1.0f))->SetTrigger(true);
        GameObject* solid = GameObject::Create(std::string(name) + ".Body", root);
        solid->AddComponent<BoxCollider>(glm::vec3(0.4f, 1.8f, 0.4f));
        return Walker{root, root->AddComponent<EventLog>(), z};
    };
    Walker a = makeWalker("A", -6.03f, 0.0f);
    Walker b = makeWalker("B", 6.04f, 0.35f);
    GameObject* post = MakeBox("Post", {-3.0f, 0, 0.55f}, {0.2f, 2.0f, 0.2f});
    auto* postLog = post->AddComponent<EventLog>();

    struct Box {
        glm::vec3 c, h;
    };
    auto overlap = [](const Box& p, const Box& q) {
        return glm::all(glm::lessThan(glm::abs(p.c - q.c), p.h + q.h)) ? 1 : 0;
    };
    auto sense = [](const Walker& w) { return Box{w.root->transform()->Position(), {0.5f, 0.5f, 0.5f}}; };
    auto solid = [](const Walker& w) { return Box{w.root->transform()->Position(), {0.2f, 0.9f, 0.2f}}; };
    const Box zone{{0, 0, 0}, {1, 1, 1}};
    const Box postBox{{-3.0f, 0, 0.55f}, {0.1f, 1.0f, 0.1f}};
    auto inside = [](const EventLog* log, const char* other) {
        return log->Count("enter", other) - log->Count("exit", other);
    };
    int met = 0;
    for (int frame = 0; frame < 125; ++frame) {
        a.root->transform()->SetPosition(a.root->transform()->Position() + glm::vec3(0.1f, 0, 0));
        b.root->transform()->SetPosition(b.root->transform()->Position() - glm::vec3(0.1f, 0, 0));
        Step();
        SCOPED_TRACE("frame " + std::to_string(frame));
        // The zone hears each walker's volume and its solid.
        EXPECT_EQ(inside(zoneLog_, "A"), overlap(sense(a), zone));
        EXPECT_EQ(inside(zoneLog_, "A.Body"), overlap(solid(a), zone));
        EXPECT_EQ(inside(zoneLog_, "B"), overlap(sense(b), zone));
        // A walker hears, on its root, what its volume meets, and the triggers its solid is inside.
        EXPECT_EQ(inside(a.log, "Zone"), overlap(sense(a), zone) + overlap(solid(a), zone));
        EXPECT_EQ(inside(a.log, "Post"), overlap(sense(a), postBox));
        EXPECT_EQ(inside(postLog, "A"), overlap(sense(a), postBox));
        EXPECT_EQ(inside(a.log, "B"), overlap(sense(a), sense(b)) + overlap(sense(b), solid(a)));
        EXPECT_EQ(inside(a.log, "B.Body"), overlap(sense(a), solid(b)));
        EXPECT_EQ(inside(b.log, "A"), overlap(sense(a), sense(b)) + overlap(sense(a), solid(b)));
        EXPECT_EQ(inside(b.log, "A.Body"), overlap(sense(b), solid(a)));
        EXPECT_EQ(inside(b.log, "Post"), overlap(sense(b), postBox));
        met += overlap(sense(a), sense(b));
        if (HasFailure()) break;
    }
    EXPECT_GT(met, 3) << "the walkers met";
    EXPECT_EQ(a.log->Count("enter", "Zone"), 2);
    EXPECT_EQ(a.log->Count("exit", "Zone"), 2);
    EXPECT_EQ(a.log->Count("enter", "Post"), 1);
    EXPECT_EQ(a.log->Count("enter", "B"), 2);
}

// A walker's sensing volume is seen by queries that see triggers (and not by the others), and it keeps its
// pairs without a new enter while its body switches between kinematic and dynamic inside the zone.
TEST_F(TriggerTest, AWalkersSensingVolumeIsSeenByQueriesAndKeepsItsPairsWhenItsBodyChangesKind) {
    GameObject* npc = MakeBody("Npc", {0.3f, 0, 0}, {0.4f, 1.8f, 0.4f}, 1.0f, true);
    Body(npc)->SetUseGravity(false);
    GameObject* sense = GameObject::Create("Sense", npc);
    sense->transform()->SetLocalPosition({0, 0, 1.0f});
    sense->AddComponent<BoxCollider>(glm::vec3(1, 1, 1))->SetTrigger(true);
    auto* senseLog = sense->AddComponent<EventLog>();
    Step(2);
    ASSERT_EQ(senseLog->Count("enter", "Zone"), 1);

    struct Case {
        QueryTriggers triggers;
        const char* firstHit;
        bool overlapSeesSense;
    };
    for (const Case& c :
         {Case{QueryTriggers::Collide, "Sense", true}, Case{QueryTriggers::Ignore, "Npc", false}}) {
        // Down onto the volume, beside the zone's centre line: the volume's top is nearer than the body's.
        const std::vector<RaycastHit> hits =
            Physics::RaycastAll(Ray{{0.3f, 5.0f, 1.3f}, {0, -1, 0}}, 10.0f, Physics::AllLayers, c.triggers);
        bool sawSense = false;
        for (const RaycastHit& h : hits)
            sawSense = sawSense || h.gameObject == sense;
        EXPECT_EQ(sawSense, c.overlapSeesSense);
        if (c.triggers == QueryTriggers::Collide) {
            ASSERT_FALSE(hits.empty());
            EXPECT_EQ(hits.front().gameObject->name(), c.firstHit);
            EXPECT_EQ(hits.front().rigidbody, Body(npc));
            EXPECT_NEAR(hits.front().distance, 4.5f, 1e-3f);
        }
        const std::vector<Collider*> found = Physics::OverlapBox(
            {0.3f, 0, 1.4f}, {0.05f, 0.05f, 0.05f}, glm::quat(1, 0, 0, 0), Physics::AllLayers, c.triggers);
        EXPECT_EQ(std::count(found.begin(), found.end(), sense->GetComponent<Collider>()),
                  c.overlapSeesSense ? 1 : 0);
    }

    // Kinematic -> dynamic -> kinematic while inside: the pair stays, nothing exits or enters again.
    Body(npc)->SetKinematic(false);
    Step(3);
    Body(npc)->SetKinematic(true);
    Step(3);
    EXPECT_EQ(senseLog->Count("enter", "Zone"), 1);
    EXPECT_EQ(senseLog->Count("exit", "Zone"), 0);
    EXPECT_EQ(zoneLog_->Count("exit", "Sense"), 0);
    // Moved away with the body, it exits once.
    npc->transform()->SetPosition({6.0f, 0, 0});
    Step(2);
    EXPECT_EQ(senseLog->Count("exit", "Zone"), 1);
    EXPECT_EQ(zoneLog_->Count("exit", "Sense"), 1);
}

// While a walker moves elsewhere (so that triggers are worked out every step), the zone's own pairs follow
// every change of what it overlaps, in the step of the change.
TEST_F(TriggerTest, AZonesPairsFollowWhatItOverlapsWhileSomethingElseMoves) {
    GameObject* walker = MakeBody("Walker", {-8, 0, 8}, {0.4f, 1.8f, 0.4f}, 1.0f, true);
    GameObject* crate = MakeBox("Crate", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
    GameObject* cart = MakeBody("Cart", {-0.5f, 0, 0}, {0.1f, 0.1f, 0.1f}, 1.0f, true);
    GameObject* wheel = GameObject::Create("Wheel", cart);
    wheel->AddComponent<BoxCollider>(glm::vec3(0.3f, 0.3f, 0.3f));
    auto walk = [&] {
        walker->transform()->SetPosition(walker->transform()->Position() + glm::vec3(0.05f, 0, 0));
        Step();
    };
    for (int i = 0; i < 3; ++i)
        walk();
    ASSERT_EQ(zoneLog_->Count("enter", "Crate"), 1);
    ASSERT_EQ(zoneLog_->Count("enter", "Wheel"), 1);
    auto inside = [&](const char* other) {
        return zoneLog_->Count("enter", other) - zoneLog_->Count("exit", other);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* other;
        int inside;
    };
    const Case cases[] = {
        // Beside the zone's corner, turned: its bounding box still meets the zone's, the box itself does not.
        {"the crate turned beside a corner",
         [&] {
             crate->transform()->SetPositionAndRotation(
                 {1.3f, 0, 1.3f}, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
         },
         "Crate", 0},
        {"the crate turned back inside",
         [&] {
             crate->transform()->SetPositionAndRotation({0.5f, 0, 0}, glm::quat(1, 0, 0, 0));
         },
         "Crate", 1},
        {"the crate moved out",
         [&] {
             crate->transform()->SetPosition({3, 0, 0});
         },
         "Crate", 0},
        {"the crate moved back in",
         [&] {
             crate->transform()->SetPosition({0.5f, 0, 0});
         },
         "Crate", 1},
        {"the crate shrunk to its corner outside",
         [&] {
             auto* box = crate->GetComponent<BoxCollider>();
             box->SetCenter({2.0f, 0, 0});
             box->SetSize({0.2f, 0.2f, 0.2f});
         },
         "Crate", 0},
        {"the crate grew back",
         [&] {
             crate->GetComponent<BoxCollider>()->SetCenter({0, 0, 0});
         },
         "Crate", 1},
        {"the crate's layer ignored",
         [&] {
             crate->SetLayer(LayerMask::Npc);
             Physics::IgnoreLayerCollision(LayerMask::Npc, LayerMask::Default);
         },
         "Crate", 0},
        {"the layers meet again",
         [&] { Physics::IgnoreLayerCollision(LayerMask::Npc, LayerMask::Default, false); }, "Crate", 1},
        {"the cart's wheel switched off", [&] { wheel->SetActive(false); }, "Wheel", 0},
        {"the wheel on again", [&] { wheel->SetActive(true); }, "Wheel", 1},
        {"the cart carried out",
         [&] {
             cart->transform()->SetPosition({-4, 0, 0});
         },
         "Wheel", 0},
    };
    for (const Case& c : cases) {
        c.change();
        walk();
        EXPECT_EQ(inside(c.other), c.inside) << c.what;
        walk();
        EXPECT_EQ(inside(c.other), c.inside) << c.what << ", a step later";
    }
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
