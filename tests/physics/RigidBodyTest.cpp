/*
 * Drops, pushes, carries and reparents boxes, then compares where they end up with simple
 * mechanics. Each test builds its scene through the shared fixture, advances it in fixed steps and
 * reads transforms, velocities or downward rays. Resting heights follow from half sizes above a
 * floor whose top is y = 0. Changes to bodies and parents are followed by a step before they are
 * checked, whereas moved transforms and switched colliders are queried at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics/PhysicsFixture.h"

namespace mm {
namespace {

using RigidBodyTest = test::PhysicsFixture;
// Used for the expected jump height. No test here sets the world's gravity, so the two have to
// agree.
constexpr float Gravity = 9.81f;

TEST_F(RigidBodyTest, DroppedBoxComesToRestOnTheFloorAndSleeps) {
    MakeFloor();
    GameObject* box = MakeBody("Box", {0, 3, 0}, {1, 1, 1});
    box->transform()->SetEulerAngles({0, 30, 0});
    StepSeconds(0.2);
    EXPECT_LT(Pos(box).y, 3.0f);  // falling
    // The 2.5 m fall takes about 0.7 s; the rest of the time lets the box settle and go to sleep.
    StepSeconds(5.0);
    // Half the box's height above the floor.
    EXPECT_NEAR(Pos(box).y, 0.5f, 0.02f);
    EXPECT_NEAR(Pos(box).x, 0.0f, 0.01f);
    EXPECT_NEAR(Pos(box).z, 0.0f, 0.01f);
    EXPECT_LT(glm::length(Body(box)->velocity()), 0.01f);
    EXPECT_TRUE(Body(box)->IsSleeping());
    // Resting keeps its turn about the vertical axis.
    EXPECT_NEAR(box->transform()->EulerAngles().y, 30.0f, 0.5f);
}

TEST_F(RigidBodyTest, StackedBoxesRestOnEachOther) {
    MakeFloor();
    GameObject* low = MakeBody("Low", {0, 0.5f, 0}, {1, 1, 1});
    // Starts with a gap of half a metre: its underside is at 1.5 and the lower box's top at 1.0.
    // It has to land without pushing the lower one into the floor or off its place.
    GameObject* high = MakeBody("High", {0, 2.0f, 0}, {1, 1, 1});
    StepSeconds(4.0);
    EXPECT_NEAR(Pos(low).y, 0.5f, 0.03f);
    EXPECT_NEAR(Pos(high).y, 1.5f, 0.05f);
}

// One push and the velocity it should give a body that starts at rest.
struct ForceCase {
    ForceMode mode;
    glm::vec3 amount;
    float mass;
    glm::vec3 expectedVelocity;  // after one fixed step
};

// The physics fixture combined with googletest's parameter interface, so that each case runs in a
// scene of its own.
class ForceModeTest : public test::PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityAsTheModeSays) {
    const ForceCase c = GetParam();
    GameObject* box = MakeBody("Box", {0, 10, 0}, {1, 1, 1}, c.mass);
    // Without gravity the push is the only influence, which is why the height has to stay at 10.
    Body(box)->SetUseGravity(false);
    Step();
    // Added once, before a single step. A force or acceleration thus acts for 1/60 s: 120 / 2 / 60
    // = 1 m/s, and 90 / 60 = 1.5 m/s whatever the mass. An impulse of 4 on 2 kg gives 2 m/s at
    // once.
    Body(box)->AddForce(c.amount, c.mode);
    Step();
    const glm::vec3 v = Body(box)->velocity();
    EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-3f);
    EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-3f);
    // The body then keeps moving at that speed: one second later it is that far along.
    const float x0 = Pos(box).x;
    // Over exactly one second the distance equals the speed, so the expected velocity serves as
    // the expected distance. A force that went on acting after its step would carry the box too
    // far.
    StepSeconds(1.0);
    EXPECT_NEAR(Pos(box).x - x0, c.expectedVelocity.x, 0.02f);
    EXPECT_NEAR(Pos(box).y, 10.0f, 1e-3f);
}

// One fixed step is 1/60 s: a force F acting over it gives F / m / 60.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Impulse, {4, 0, 0}, 2.0f, {2, 0, 0}},
                                           ForceCase{ForceMode::VelocityChange, {3, 0, 0}, 2.0f, {3, 0, 0}},
                                           ForceCase{ForceMode::Force, {120, 0, 0}, 2.0f, {1, 0, 0}},
                                           ForceCase{
                                               ForceMode::Acceleration, {90, 0, 0}, 2.0f, {1.5f, 0, 0}}));

TEST_F(RigidBodyTest, UpwardImpulseLiftsABoxToTheBallisticHeight) {
    MakeFloor();
    GameObject* box = MakeBody("Box", {0, 0.5f, 0}, {1, 1, 1}, 1.0f);
    // Lets the box settle first, so that the rise is measured from its real resting height.
    StepSeconds(0.5);
    const float start = Pos(box).y;
    constexpr float Jump = 5.0f;  // N*s on 1 kg: 5 m/s upwards
    Body(box)->AddForce({0, Jump, 0}, ForceMode::Impulse);
    float peak = start;
    // 90 steps are 1.5 s. The top is reached after 5 / 9.81, about 0.51 s, so the peak is well
    // inside the loop.
    for (int i = 0; i < 90; ++i) {
        Step();
        peak = std::max(peak, Pos(box).y);
    }
    // Height is v squared over 2g: 25 / 19.62, about 1.27 m. On 1 kg the impulse and the speed are
    // the same number.
    const float expected = Jump * Jump / (2.0f * Gravity);
    EXPECT_NEAR(peak - start, expected, 0.05f);
    StepSeconds(2.0);
    EXPECT_NEAR(Pos(box).y, 0.5f, 0.02f);
}

TEST_F(RigidBodyTest, KinematicBodyIgnoresGravityAndItsTransformMovesItsCollider) {
    GameObject* platform = MakeBody("Platform", {0, 5, 0}, {2, 0.2f, 2}, 1.0f, true);
    StepSeconds(1.0);
    EXPECT_NEAR(Pos(platform).y, 5.0f, 1e-5f);
    EXPECT_EQ(glm::length(Body(platform)->velocity()), 0.0f);

    // Placed through the transform, with no step before the rays: the old place has to be empty
    // and the new one filled at once. The top face is at 5 + 0.1.
    platform->transform()->SetPosition({10, 5, 0});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0, 10, 0), glm::vec3(0, -1, 0), &hit));
    ASSERT_TRUE(Physics::Raycast(glm::vec3(10, 10, 0), glm::vec3(0, -1, 0), &hit));
    EXPECT_EQ(hit.gameObject, platform);
    EXPECT_EQ(hit.rigidbody, Body(platform));
    EXPECT_NEAR(hit.point.y, 5.1f, 1e-4f);
}

TEST_F(RigidBodyTest, KinematicMovePositionCarriesWhatRestsOnIt) {
    GameObject* lift = MakeBody("Lift", {0, 0, 0}, {4, 0.2f, 4}, 1.0f, true);
    // The lift's top is at 0.1, so the box starts exactly in its resting place at 0.1 + 0.5.
    GameObject* box = MakeBody("Box", {0, 0.6f, 0}, {1, 1, 1});
    StepSeconds(1.0);
    EXPECT_NEAR(Pos(box).y, 0.6f, 0.03f);
    // Rise 1 m over one second.
    for (int i = 0; i < 60; ++i) {
        // Each target is worked out from the position the previous step reached, so every move
        // needs its own step. Sixty moves of 1/60 m make the full metre.
        Body(lift)->MovePosition(Pos(lift) + glm::vec3(0, 1.0f / 60.0f, 0));
        Step();
    }
    EXPECT_NEAR(Pos(lift).y, 1.0f, 1e-4f);
    EXPECT_NEAR(Pos(box).y, 1.6f, 0.05f);
    // The kinematic body moved through the step, so it reports the speed of the move.
    EXPECT_NEAR(Body(lift)->velocity().y, 1.0f, 0.01f);
}

TEST_F(RigidBodyTest, SwitchingKinematicOffLetsTheBodyFallAgain) {
    MakeFloor();
    GameObject* box = MakeBody("Box", {0, 2, 0}, {1, 1, 1}, 1.0f, true);
    StepSeconds(0.5);
    EXPECT_NEAR(Pos(box).y, 2.0f, 1e-5f);
    // The switch alone has to bring the body back under gravity; nothing pushes or moves it here.
    Body(box)->SetKinematic(false);
    StepSeconds(3.0);
    EXPECT_NEAR(Pos(box).y, 0.5f, 0.02f);
}

TEST_F(RigidBodyTest, FrozenRotationKeepsATiltedBoxFromTurning) {
    MakeFloor();
    // Both boxes start tilted by 30 degrees. Their lowest corner is about 0.68 below the centre,
    // so at 1.2 they begin clear of the floor and land on an edge.
    GameObject* free = MakeBody("Free", {-3, 1.2f, 0}, {1, 1, 1});
    GameObject* frozen = MakeBody("Frozen", {3, 1.2f, 0}, {1, 1, 1});
    free->transform()->SetEulerAngles({0, 0, 30});
    frozen->transform()->SetEulerAngles({0, 0, 30});
    Body(frozen)->SetFreezeRotation(true);
    StepSeconds(3.0);
    EXPECT_NEAR(frozen->transform()->EulerAngles().z, 30.0f, 0.1f);
    // The free one tips over onto a face.
    const float z = free->transform()->EulerAngles().z;
    // Which face it lands on does not matter. The remainder is the signed distance to the nearest
    // quarter turn, so 89 and 359 degrees both give -1.
    EXPECT_LT(std::fabs(std::remainder(z, 90.0f)), 2.0f);
}

TEST_F(RigidBodyTest, ChildCollidersBelongToTheBodyAndBecomeStaticWhenItGoes) {
    MakeFloor();
    GameObject* box = MakeBody("Crate", {0, 3, 0}, {1, 1, 1});
    GameObject* lid = GameObject::Create("Lid", box);
    lid->transform()->SetLocalPosition({0, 0.6f, 0});
    // The lid is 1.2 wide on a crate 1 wide, so it sticks out by 0.1 on each side. It spans 0.5 to
    // 0.7 above the crate's centre.
    auto* lidCollider = lid->AddComponent<BoxCollider>(glm::vec3(1.2f, 0.2f, 1.2f));
    StepSeconds(3.0);
    // The lid falls with the crate and rests with it.
    EXPECT_NEAR(Pos(box).y, 0.5f, 0.03f);
    EXPECT_EQ(lidCollider->attachedRigidbody(), Body(box));
    RaycastHit hit;
    // At x = 0.55 the ray passes the crate, which ends at 0.5, and can meet only the lid's rim.
    // With the crate at rest the lid's top is at 0.5 + 0.7 = 1.2.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.55f, 5, 0), glm::vec3(0, -1, 0), &hit));
    EXPECT_EQ(hit.collider, lidCollider);
    EXPECT_EQ(hit.rigidbody, Body(box));
    // For a collider that belongs to a body, the hit's transform is that of the body's object, not
    // of the child that was struck.
    EXPECT_EQ(hit.transform(), box->transform());
    EXPECT_NEAR(hit.point.y, 1.2f, 0.04f);

    // Only the body goes; the objects and their colliders stay. After the step the lid is still
    // hit, now as a static collider.
    GameObject::Destroy(Body(box));
    Step();
    EXPECT_EQ(lidCollider->attachedRigidbody(), nullptr);
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.55f, 5, 0), glm::vec3(0, -1, 0), &hit));
    EXPECT_EQ(hit.collider, lidCollider);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(RigidBodyTest, ReparentedCollidersBelongToTheirNewParent) {
    MakeFloor();
    GameObject* crate = MakeBody("Crate", {0, 0.5f, 0}, {1, 1, 1});
    GameObject* goods = GameObject::Create("Goods", crate);
    goods->transform()->SetLocalPosition({0, 0.6f, 0});
    auto* goodsCollider = goods->AddComponent<BoxCollider>(glm::vec3(0.2f, 0.2f, 0.2f));
    GameObject* shelf = MakeBox("Shelf", {3, 1, 0}, {1, 0.1f, 1});
    StepSeconds(1.0);
    ASSERT_EQ(goodsCollider->attachedRigidbody(), Body(crate));

    // Onto the shelf: static there, and it stays when the crate is pushed away.
    goods->SetParent(shelf, false);
    // The local position is set right after the change of parent, so the place does not depend on
    // what that change kept. At 1.15 the goods stand exactly on the shelf's top at 1.05.
    goods->transform()->SetLocalPosition({0, 0.15f, 0});
    Step();
    EXPECT_EQ(goodsCollider->attachedRigidbody(), nullptr);
    // Pushes the crate away to show that the old tie is gone: goods still tied to it would leave x
    // = 3, and the ray there would find the shelf.
    Body(crate)->AddForce({0, 0, 3}, ForceMode::VelocityChange);
    StepSeconds(1.0);
    EXPECT_GT(Pos(crate).z, 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(3, 5, 0), glm::vec3(0, -1, 0), &hit));
    EXPECT_EQ(hit.collider, goodsCollider);
    EXPECT_EQ(hit.rigidbody, nullptr);

    // Back into the crate: it moves with the crate again.
    goods->SetParent(crate, false);
    goods->transform()->SetLocalPosition({0, 0.6f, 0});
    Step();
    EXPECT_EQ(goodsCollider->attachedRigidbody(), Body(crate));
    const float z = Pos(crate).z;
    Body(crate)->AddForce({0, 0, 2}, ForceMode::VelocityChange);
    StepSeconds(0.5);
    // Aimed at where the crate is now. Goods left behind would let the ray through to the crate
    // itself, so this hit shows that they travelled along.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 5, Pos(crate).z), glm::vec3(0, -1, 0), &hit));
    EXPECT_EQ(hit.collider, goodsCollider);
    EXPECT_GT(Pos(crate).z, z + 0.3f);
}

TEST_F(RigidBodyTest, InactiveObjectsAndDisabledCollidersNeitherCollideNorGetHit) {
    GameObject* floor = MakeFloor();
    floor->SetActive(false);
    GameObject* box = MakeBody("Box", {0, 1, 0}, {1, 1, 1});
    StepSeconds(0.5);
    EXPECT_LT(Pos(box).y, 0.0f);  // fell through the switched-off floor
    // Cast at x = 5, z = 5, away from the falling box, so the floor is the one thing it could hit.
    EXPECT_FALSE(Physics::Raycast(glm::vec3(5, 5, 5), glm::vec3(0, -1, 0)));

    floor->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(glm::vec3(5, 5, 5), glm::vec3(0, -1, 0)));
    // Switches off the collider alone while the object stays active; the ray has to miss just as
    // it did with the whole object off.
    floor->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(glm::vec3(5, 5, 5), glm::vec3(0, -1, 0)));

    // A body on a switched-off object is out of the world too: it stays where it was.
    floor->GetComponent<BoxCollider>()->SetEnabled(true);
    GameObject* parked = MakeBody("Parked", {5, 3, 5}, {1, 1, 1});
    parked->SetActive(false);
    StepSeconds(1.0);
    EXPECT_NEAR(Pos(parked).y, 3.0f, 1e-5f);
    RaycastHit hit;
    // The ray passes through the spot where the parked box stands and reaches the floor, so its
    // collider is out of the world as well as its body.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(5, 10, 5), glm::vec3(0, -1, 0), &hit));
    EXPECT_EQ(hit.gameObject, floor);
}

TEST_F(RigidBodyTest, DebugLinesOutlineEveryColliderInTheColourOfItsKind) {
    MakeBox("Static", {0, 0, 0}, {1, 1, 1});
    MakeBody("Kinematic", {3, 0, 0}, {1, 1, 1}, 1.0f, true);
    GameObject* moving = MakeBody("Dynamic", {6, 0, 0}, {1, 1, 1});
    Body(moving)->SetUseGravity(false);
    MakeBox("Zone", {9, 0, 0}, {2, 2, 2})->GetComponent<BoxCollider>()->SetTrigger(true);
    Step();
    const std::vector<DebugLine> lines = PhysicsSystem::Get().DebugLines();
    // Four boxes of twelve edges each. The loop below relies on this count, as it reads the list
    // in runs of twelve.
    ASSERT_EQ(lines.size(), 4u * 12u);
    // Each box's twelve edges come together; its edges are its size long.
    std::vector<glm::vec4> colours;
    for (std::size_t i = 0; i < lines.size(); i += 12) {
        for (std::size_t k = i; k < i + 12; ++k)
            EXPECT_EQ(lines[k].colour, lines[i].colour);
        // A linear search collects the distinct colours, since glm vectors have no ordering for a
        // sorted set.
        if (std::find(colours.begin(), colours.end(), lines[i].colour) == colours.end())
            colours.push_back(lines[i].colour);
    }
    EXPECT_EQ(colours.size(), 4u);  // static, kinematic, dynamic and trigger all differ
    EXPECT_NEAR(glm::length(lines[0].to - lines[0].from), 1.0f, 1e-4f);
}

TEST_F(RigidBodyTest, IgnoredLayerPairsPassThroughEachOther) {
    MakeFloor();
    GameObject* ghostBox = MakeBody("Ghost", {-2, 1, 0}, {1, 1, 1});
    ghostBox->SetLayer(LayerMask::Item);
    GameObject* solidBox = MakeBody("Solid", {2, 1, 0}, {1, 1, 1});
    // Set as Item and Default, then read back the other way round: the order of the pair does not
    // matter. The floor is on Default, so the Item box falls through it.
    Physics::IgnoreLayerCollision(LayerMask::Item, LayerMask::Default);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::Default, LayerMask::Item));
    StepSeconds(1.0);
    // One second of free fall is about 4.9 m, from 1 down to roughly -3.9. The other box shares
    // the floor's layer and still lands on it.
    EXPECT_LT(Pos(ghostBox).y, -1.0f);
    EXPECT_NEAR(Pos(solidBox).y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace mm
