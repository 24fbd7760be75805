#include <gtest/gtest.h>

#include <cmath>

#include "host/render/MeshRenderer.h"
#include "racks/RackGameFixture.h"
#include "shopfloor/RackGoods.h"

namespace mm::test {
namespace {

class RackPlacement : public RackGameFixture {
protected:
    // Picks the dry rack up and waits for the pick-up snap to end.
    RackItem* Carry() {
        RackItem* rack = Rack(1);
        rack->PickUp(nullptr);
        EXPECT_EQ(rack->myState, MovableItemState::移动中);
        StepSeconds(1.0);
        return rack;
    }
    // Floats the carried rack to a floor point and lets its probe look once.
    void FloatTo(RackItem* rack, const glm::vec3& at) {
        rack->transform()->SetPosition(at);
        Step(2);
    }
    static float SavedYaw(const RackItem* rack) {
        const glm::vec3 f = Record(rack)->MyRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        float yaw = glm::degrees(std::atan2(f.x, f.z));
        return yaw < 0.0f ? yaw + 360.0f : yaw;
    }
    int Tips(const std::string& key) const { return CountLines(key); }
};

TEST_F(RackPlacement, TheGhostIsRedOverAWallOrAnotherRacksStandingAreaAndGreenOnOpenFloor) {
    BootToShop();
    RackItem* rack = Carry();
    // Carrying a rack shows the other racks' standing areas, which its probe must avoid.
    EXPECT_TRUE(Rack(0)->usedAreaObj->activeSelf());
    EXPECT_FALSE(rack->normalModeObj->activeSelf());
    EXPECT_TRUE(rack->moveModeObj->activeSelf());

    struct Case {
        const char* where;
        glm::vec3 at;
        bool fits;
    };
    const Case cases[] = {
        {"over the first partition wall", {0.1f, 0.0f, 6.0f}, false},
        {"open floor", {5.0f, 0.0f, 6.5f}, true},
        {"in the produce rack's standing area", {3.6f, 0.0f, 9.3f}, false},
        {"front edge past the front wall", {5.0f, 0.0f, 0.4f}, false},
        {"open floor again", {5.5f, 0.0f, 6.0f}, true},
        {"through the checkout counter", {1.9f, 0.0f, 3.4f}, false},
        {"through the ordering computer's desk", {8.0f, 0.0f, 8.4f}, false},
        {"open floor once more", {5.0f, 0.0f, 6.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        FloatTo(rack, c.at);
        EXPECT_EQ(rack->isCanSet, c.fits);
        const auto* ghost = rack->moveModeObj->GetComponentInChildren<render::MeshRenderer>(true);
        EXPECT_EQ(ghost->material(), c.fits ? rack->canMaterial : rack->noMaterial);
    }

    FloatTo(rack, {0.1f, 0.0f, 6.0f});
    EXPECT_FALSE(rack->TryPlace());
    EXPECT_EQ(rack->myState, MovableItemState::移动中);

    FloatTo(rack, {5.0f, 0.0f, 6.5f});
    ASSERT_TRUE(rack->TryPlace());
    EventDispatcher::TriggerEvent(E_MessageType::PlaceItemStateSwitch, false);
    EXPECT_EQ(rack->myState, MovableItemState::置立);
    EXPECT_FALSE(Rack(0)->usedAreaObj->activeSelf());
    EXPECT_NEAR(glm::distance(Record(rack)->MyPosition(), glm::vec3(5.0f, 0.0f, 6.5f)), 0.0f, 1e-3f);

    Restart(2);
    EXPECT_NEAR(glm::distance(Rack(1)->transform()->Position(), glm::vec3(5.0f, 0.0f, 6.5f)), 0.0f, 1e-3f);
}

TEST_F(RackPlacement, CancellingSavesTheStartPoseAtOnceAndGlidesBack) {
    BootToShop();
    const glm::vec3 start = Rack(1)->transform()->Position();
    RackItem* rack = Carry();
    FloatTo(rack, {0.1f, 0.0f, 6.0f});  // an invalid place
    rack->CancelPlace();
    EXPECT_EQ(rack->myState, MovableItemState::置立);
    // Saved at once, before the glide back is over: the pose the move started from.
    ASSERT_TRUE(Record(rack));
    EXPECT_NEAR(glm::distance(Record(rack)->MyPosition(), start), 0.0f, 1e-3f);
    EXPECT_TRUE(Record(rack)->OnSet);
    StepSeconds(1.0);
    EXPECT_NEAR(glm::distance(rack->transform()->Position(), start), 0.0f, 1e-3f);
}

TEST_F(RackPlacement, TurnsAddUpInQuarterTurnsAndPlacingDuringATurnSavesTheFinishedTurn) {
    BootToShop();
    RackItem* rack = Carry();
    FloatTo(rack, {5.0f, 0.0f, 6.5f});
    rack->SetPlaceRotate(90);
    Step(3);
    rack->SetPlaceRotate(90);
    Step(3);
    EXPECT_TRUE(rack->IsTurning());
    ASSERT_TRUE(rack->TryPlace());
    EXPECT_NEAR(SavedYaw(rack), 180.0f, 0.01f);
    EXPECT_FALSE(rack->IsTurning());
}

TEST_F(RackPlacement, WhileCarriedTheRecordKeepsTheLastPlacedPose) {
    BootToShop();
    const glm::vec3 start = Rack(1)->transform()->Position();
    ASSERT_EQ(Stock(Layer(1, 0), Cola, 1), 1);
    RackItem* rack = Carry();
    FloatTo(rack, {0.1f, 0.0f, 6.0f});
    // A goods change while the rack floats (a customer taking goods) rewrites the record: still the old pose.
    EXPECT_EQ(Layer(1, 0)->TakeGoods(1).size(), 1u);
    EXPECT_NEAR(glm::distance(Record(rack)->MyPosition(), start), 0.0f, 1e-3f);
    // A kill now: the restart finds the rack where it stood.
    Restart(2);
    EXPECT_NEAR(glm::distance(Rack(1)->transform()->Position(), start), 0.0f, 1e-3f);
    EXPECT_EQ(Rack(1)->myState, MovableItemState::置立);
}

TEST_F(RackPlacement, ADeliveredRackLiesUnplacedUntilItsFirstPlacement) {
    BootToShop();
    RackItem* delivered = Manager()->GenerateNewRackByID(ProduceRackId, nullptr, false);
    ASSERT_NE(delivered, nullptr);
    EXPECT_EQ(delivered->myState, MovableItemState::未放置);
    EXPECT_FALSE(delivered->layoutRootObj->activeSelf());
    ASSERT_TRUE(delivered->rackGoods);
    StepSeconds(1.0);
    delivered->rackGoods->OnHandleByPlayer(nullptr);
    StepSeconds(1.0);
    EXPECT_EQ(delivered->myState, MovableItemState::移动中);
    // Cancelling a delivered rack drops it where it is held.
    FloatTo(delivered, {6.0f, 0.5f, 6.0f});
    delivered->CancelPlace();
    EXPECT_EQ(delivered->myState, MovableItemState::未放置);
    EXPECT_FALSE(delivered->myData.OnSet);
    StepSeconds(2.0);
    EXPECT_LT(delivered->transform()->Position().y, 0.2f);
    // Placed: its contents show, the handle and the free body go, the record says so.
    delivered->rackGoods->OnHandleByPlayer(nullptr);
    StepSeconds(1.0);
    FloatTo(delivered, {6.0f, 0.0f, 6.0f});
    ASSERT_TRUE(delivered->TryPlace());
    Step(1);
    EXPECT_TRUE(delivered->layoutRootObj->activeSelf());
    EXPECT_FALSE(delivered->rackGoods);
    EXPECT_FALSE(delivered->body);
    EXPECT_TRUE(Record(delivered)->OnSet);
    EXPECT_EQ(Stock(delivered->layoutScripts[0].Get(), Apple, 1), 1);
}

}  // namespace
}  // namespace mm::test
