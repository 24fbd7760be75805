// A fixed step in which nothing was added, moved or awake leaves Bullet alone; anything that could change the
// world steps it again, and notifications go on as before.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <span>
#include <string>

#include "host/Transform.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/LayerMask.h"
#include "host/physics/Physics.h"
#include "host/physics/PhysicsSystem.h"
#include "physics/PhysicsFixture.h"

namespace mm {
namespace {

using IdleStepTest = test::PhysicsFixture;

// The name of the first collider the ray meets within 20 m, or "none".
std::string FirstHit(const Ray& ray) {
    RaycastHit hit;
    return Physics::Raycast(ray, &hit, 20.0f) && hit.collider ? hit.collider->name() : std::string("none");
}

// A change of the world and what the ray meets right after it.
struct RayCase {
    const char* what;
    std::function<void()> change;
    const char* hit;
};

// Casts the ray just before each change (the world synced as it stands), makes the change and casts again.
void ExpectEachChangeSeen(const Ray& ray, std::span<const RayCase> cases) {
    for (const RayCase& c : cases) {
        (void)FirstHit(ray);
        c.change();
        EXPECT_EQ(FirstHit(ray), c.hit) << c.what;
    }
}

TEST_F(IdleStepTest, AStillWorldIsNotSteppedUntilSomethingMovesOrWakes) {
    MakeFloor();
    GameObject* box = MakeBody("Box", {0, 0.5f, 0}, {1, 1, 1});
    PhysicsSystem& physics = PhysicsSystem::Get();
    // Settling until the box sleeps takes steps.
    StepSeconds(4.0);
    ASSERT_TRUE(Body(box)->IsSleeping());
    const long settled = physics.stepCount();
    StepSeconds(1.0);
    EXPECT_EQ(physics.stepCount(), settled) << "nothing moved: no step";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    GameObject* wall = MakeBox("Wall", {5, 1, 0}, {1, 2, 1});
    Step();
    const Case cases[] = {
        {"a static collider moved",
         [&] {
             wall->transform()->SetPosition({6, 1, 0});
         }},
        {"a body woken", [&] { Body(box)->WakeUp(); }},
        {"a collider added",
         [&] {
             MakeBox("Shelf", {-5, 1, 0}, {1, 2, 1});
         }},
        {"gravity changed",
         [&] {
             physics.SetGravity({0, -9.0f, 0});
         }},
    };
    for (const Case& c : cases) {
        StepSeconds(4.0);  // back to rest
        const long before = physics.stepCount();
        Step();
        ASSERT_EQ(physics.stepCount(), before) << c.what << ": the world was still before";
        c.change();
        Step();
        EXPECT_EQ(physics.stepCount(), before + 1) << c.what;
    }
}

// A walker (a kinematic body moved by its transform) crosses a trigger zone and then walks into a crate that
// has come to rest: while nothing dynamic is near, its steps need only the broadphase (no Bullet step), and
// the zone still hears it enter and leave at the steps its box meets and leaves the zone's; once it reaches
// the crate, the crate is woken and pushed aside as before.
TEST_F(IdleStepTest, AWalkerAmongStillThingsIsSeenByTriggersAndStillPushesWhatItWalksInto) {
    PhysicsSystem& physics = PhysicsSystem::Get();
    MakeFloor();
    GameObject* crate = MakeBody("Crate", {6, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    GameObject* zone = MakeBox("Zone", {0, 1, 0}, {1, 2, 1});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<test::EventLog>();
    GameObject* walker = MakeBody("Walker", {-4.03f, 1, 0}, {0.4f, 1.8f, 0.4f}, 1.0f, true);
    StepSeconds(4.0);
    ASSERT_EQ(physics.awakeBodyCount(), 0) << "the crate rests";
    const glm::vec3 crateAt = crate->transform()->Position();
    const long stepsBefore = physics.stepCount();
    long stepsFar = -1;
    for (int frame = 0; frame < 200; ++frame) {
        walker->transform()->SetPosition(walker->transform()->Position() + glm::vec3(0.05f, 0, 0));
        Step();
        const float x = walker->transform()->Position().x;
        // The walker's box (half 0.2) meets the zone's (half 0.5) while |x| < 0.7.
        EXPECT_EQ(zoneLog->Count("enter", "Walker") - zoneLog->Count("exit", "Walker"),
                  std::abs(x) < 0.7f ? 1 : 0)
            << "x " << x;
        if (x > 3.0f && stepsFar < 0) stepsFar = physics.stepCount();
    }
    EXPECT_EQ(zoneLog->Count("enter", "Walker"), 1);
    EXPECT_EQ(zoneLog->Count("exit", "Walker"), 1);
    EXPECT_EQ(stepsFar, stepsBefore) << "nothing dynamic near: no Bullet step";
    EXPECT_GT(physics.stepCount(), stepsFar) << "at the crate the world is stepped";
    EXPECT_GT(glm::length(crate->transform()->Position() - crateAt), 0.2f) << "the crate was pushed";
}

TEST_F(IdleStepTest, TriggerStayGoesOnWhileTheWorldIsStill) {
    GameObject* zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* log = zone->AddComponent<test::EventLog>();
    MakeBox("Crate", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
    Step(3);
    ASSERT_EQ(log->Count("enter", "Crate"), 1);
    const int stays = log->Count("stay", "Crate");
    Step(10);
    EXPECT_EQ(log->Count("stay", "Crate"), stays + 10);
    EXPECT_EQ(log->Count("exit", "Crate"), 0);
}

// The pairs of a still world are kept from step to step; whatever could change them is seen at once.
TEST_F(IdleStepTest, KeptTriggerPairsFollowALayerChangeAMoveAndARemoval) {
    GameObject* zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* log = zone->AddComponent<test::EventLog>();
    GameObject* crate = MakeBox("Crate", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
    GameObject* tin = MakeBox("Tin", {-0.5f, 0, 0}, {0.2f, 0.2f, 0.2f});
    Physics::IgnoreLayerCollision(LayerMask::Npc, LayerMask::Default);
    Step(10);
    ASSERT_EQ(log->Count("enter", "Crate"), 1);
    ASSERT_EQ(log->Count("enter", "Tin"), 1);

    crate->SetLayer(LayerMask::Npc);
    Step();
    EXPECT_EQ(log->Count("exit", "Crate"), 1) << "moved to a layer the zone ignores";
    crate->SetLayer(LayerMask::Default);
    Step();
    EXPECT_EQ(log->Count("enter", "Crate"), 2) << "back on a layer the zone sees";
    crate->transform()->SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(log->Count("exit", "Crate"), 2) << "moved out";
    GameObject::Destroy(tin);
    Step(2);
    EXPECT_EQ(log->Count("exit", "Tin"), 1) << "removed";
    const int stays = log->Count("stay");
    Step(5);
    EXPECT_EQ(log->Count("stay"), stays) << "nothing is left inside";
}

// Queries sync the world only when something moved, changed layer or shape, or came or went since the last
// sync: whatever changed between two casts in the same frame, the second sees it.
TEST_F(IdleStepTest, ARayCastRightAfterAChangeSeesIt) {
    MakeFloor();
    GameObject* target = MakeBox("Target", {0, 1, 5}, {1, 1, 1});
    GameObject* carrier = MakeBody("Carrier", {3, 1, 5}, {1, 1, 1});
    Body(carrier)->SetKinematic(true);
    // A walker: a kinematic body with its sensing volume (a trigger) on the root and its solid on a child.
    GameObject* walker = MakeBody("Walker", {-6, 1, 5}, {1, 1, 1}, 1.0f, true);
    walker->GetComponent<BoxCollider>()->SetTrigger(true);
    GameObject::Create("Walker.Body", walker)->AddComponent<BoxCollider>(glm::vec3(0.4f, 1.8f, 0.4f));
    Step();
    const Ray ray{{0, 1, 0}, {0, 0, 1}};
    auto hitName = [&] { return FirstHit(ray); };
    ASSERT_EQ(hitName(), "Target");
    GameObject* added = nullptr;
    const RayCase cases[] = {
        {"the target moved off the ray",
         [&] {
             target->transform()->SetPosition({4, 1, 5});
         },
         "none"},
        {"the target moved back, further away",
         [&] {
             target->transform()->SetPosition({0, 1, 12});
         },
         "Target"},
        {"a collider added nearer",
         [&] {
             added = MakeBox("Near", {0, 1, 3}, {1, 1, 1});
         },
         "Near"},
        {"its box moved off the ray",
         [&] {
             added->GetComponent<BoxCollider>()->SetCenter({3, 0, 0});
         },
         "Target"},
        {"a walker moved, away from the ray",
         [&] {
             walker->transform()->SetPosition({-9, 1, 6});
         },
         "Target"},
        {"a walker jumped onto the ray",
         [&] {
             walker->transform()->SetPosition({0, 1, 1.5f});
         },
         "Walker"},
        {"its sensing volume left out of the cast",
         [&] { PhysicsSystem::Get().SetQueriesHitTriggers(false); }, "Walker.Body"},
        {"the walker jumped away",
         [&] {
             walker->transform()->SetPosition({9, 1, 1.5f});
         },
         "Target"},
        {"a kinematic body moved onto the ray",
         [&] {
             carrier->transform()->SetPosition({0, 1, 2});
         },
         "Carrier"},
        {"its layer left out of the cast", [&] { carrier->SetLayer(LayerMask::IgnoreRaycast); }, "Target"},
        {"the target switched off", [&] { target->SetActive(false); }, "none"},
    };
    ExpectEachChangeSeen(ray, cases);
    // A body the steps carry onto the ray, with the same ray cast all the while.
    MakeBody("Falling", {0, 4, 0.8f}, {1, 2, 1});
    Step();
    EXPECT_EQ(hitName(), "none");
    StepSeconds(2.0);
    EXPECT_EQ(hitName(), "Falling") << "a body a step moved onto the ray";
}

// The sync polls the colliders only after a move of a transform that carries a collider or a body (its own or
// a parent's): whatever reaches a collider is seen by the next cast; moves of anything else leave the poll
// alone.
TEST_F(IdleStepTest, TheCollidersArePolledAfterEveryMoveThatReachesOneAndNoOther) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* target = MakeBox("Target", {0, 1, 5}, {1, 1, 1});
    target->SetParent(holder);
    GameObject* shelf = GameObject::Create("Shelf");
    shelf->transform()->SetPosition({10, 0, 0});
    GameObject* sign = GameObject::Create("Sign");
    GameObject* signChild = GameObject::Create("SignText", sign);
    Step();
    const Ray ray{{0, 1, 0}, {0, 0, 1}};
    auto hitName = [&] { return FirstHit(ray); };
    ASSERT_EQ(hitName(), "Target");

    const RayCase cases[] = {
        {"the plain parent moved the collider off the ray",
         [&] {
             holder->transform()->SetPosition({3, 0, 0});
         },
         "none"},
        {"the parent turned it back onto the ray",
         [&] {
             holder->transform()->SetPositionAndRotation({0, 0, 0}, Transform::Euler({0, 180, 0}));
             holder->transform()->SetPosition({0, 0, 10});
         },
         "Target"},
        {"re-parented under an object elsewhere, keeping its local pose",
         [&] { target->transform()->SetParent(shelf->transform(), false); }, "none"},
        {"that object moved it back onto the ray",
         [&] {
             shelf->transform()->SetPosition({0, 0, 0});
         },
         "Target"},
        {"scaled up by its parent", [&] { shelf->transform()->SetLocalScale(glm::vec3(0.1f)); }, "none"},
    };
    ExpectEachChangeSeen(ray, cases);

    // Objects without a collider anywhere in or below them do not count as moves for the poll.
    const unsigned long polled = Transform::watchedMovesVersion();
    sign->transform()->SetPosition({1, 2, 3});
    signChild->transform()->SetLocalEulerAngles({0, 45, 0});
    EXPECT_EQ(Transform::watchedMovesVersion(), polled) << "nothing physics reads moved";
    target->transform()->SetLocalPosition({0, 0, 1});
    EXPECT_NE(Transform::watchedMovesVersion(), polled) << "a collider moved";
    // A collider taken off: its object's moves no longer count.
    GameObject::DestroyImmediate(target->GetComponent<BoxCollider>());
    const unsigned long afterRemoval = Transform::watchedMovesVersion();
    target->transform()->SetLocalPosition({0, 0, 2});
    EXPECT_EQ(Transform::watchedMovesVersion(), afterRemoval) << "nothing physics reads moved";
}

}  // namespace
}  // namespace mm
