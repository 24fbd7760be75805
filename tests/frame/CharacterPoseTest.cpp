// A character's parts are posed only when something reads them; whenever that is, they stand exactly where
// a character posed every frame stands at that moment.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/Characters.h"
#include "host/GameObject.h"
#include "host/Random.h"
#include "host/Transform.h"
#include "host/anim/Animator.h"
#include "support/EngineFixture.h"

namespace mm::test {
namespace {

using CharacterPose = EngineFixture;

GameObject* Build(bool man) {
    Random::Seed(11);  // the same skin, build and motion seed for both
    GameObject* g = content::Characters::BuildCharacter(man);
    g->transform()->SetPosition({2.0f, 0.0f, 3.0f});
    return g;
}

Animator* AnimatorOf(GameObject* g) {
    return g->GetComponentInChildren<Animator>(true);
}

Transform* Part(GameObject* g, const char* name) {
    for (Transform* t : g->GetComponentsInChildren<Transform>(true))
        if (t->gameObject()->name() == name) return t;
    return nullptr;
}

// What a frame of the game does to both: the same parameters at the same frames.
void Drive(GameObject* g, int frame) {
    Animator* a = AnimatorOf(g);
    if (frame == 1) a->SetInteger("MainState", 1);
    if (frame == 40) {
        a->SetFloat("PickType", 0.7f);
        a->SetTrigger("PickBlend_Trigger");
    }
    if (frame == 60) {
        // A basket in the left hand: that arm hangs still.
        GameObject* basket = GameObject::Create("Basket", Part(g, "Hand.L")->gameObject());
        basket->SetActive(true);
    }
    if (frame == 100) a->SetInteger("MainState", 0);
    if (frame == 150) a->SetInteger("MainState", 3);
}

TEST_F(CharacterPose, PartsReadAfterManyFramesStandWhereAnEveryFramePoseHasThem) {
    for (const bool man : {true, false}) {
        SCOPED_TRACE(man ? "man" : "woman");
        GameObject* everyFrame = Build(man);
        GameObject* lazy = Build(man);
        const std::vector<std::string> parts = {"Hips",    "Spine",   "Neck",   "Arm.L", "Arm.R",
                                                "Elbow.L", "Elbow.R", "Leg.L",  "Leg.R", "Knee.L",
                                                "Knee.R",  "Hand.L",  "Hand.R", "Shoe",  "Head"};
        // Read at a walk, in the pick's cross-fade, with the basket, standing, chatting.
        const std::vector<int> readAt = {30, 45, 80, 120, 200};
        for (int frame = 1; frame <= 200; ++frame) {
            Drive(everyFrame, frame);
            Drive(lazy, frame);
            Step();
            // Posed every frame: something reads its parts each frame (as the renderer does).
            (void)Part(everyFrame, "Hand.R")->Position();
            if (std::find(readAt.begin(), readAt.end(), frame) == readAt.end()) continue;
            SCOPED_TRACE("frame " + std::to_string(frame));
            for (const std::string& name : parts) {
                const Transform* a = Part(everyFrame, name.c_str());
                const Transform* b = Part(lazy, name.c_str());
                ASSERT_TRUE(a && b) << name;
                const glm::vec3 offset = everyFrame->transform()->Position() - lazy->transform()->Position();
                const glm::vec3 pa = a->Position();
                const glm::vec3 pb = b->Position() + offset;
                EXPECT_NEAR(pa.x, pb.x, 1e-5f) << name;
                EXPECT_NEAR(pa.y, pb.y, 1e-5f) << name;
                EXPECT_NEAR(pa.z, pb.z, 1e-5f) << name;
                const glm::quat ra = a->Rotation();
                const glm::quat rb = b->Rotation();
                EXPECT_NEAR(std::abs(glm::dot(ra, rb)), 1.0f, 1e-5f) << name;
            }
        }
        // The pose does move: the walk swings the legs between two reads.
        AnimatorOf(lazy)->SetInteger("MainState", 1);
        Step(30);
        const glm::vec3 before = Part(lazy, "Shoe")->Position();
        Step(10);
        EXPECT_GT(glm::length(Part(lazy, "Shoe")->Position() - before), 1e-3f);
        GameObject::DestroyImmediate(everyFrame);
        GameObject::DestroyImmediate(lazy);
    }
}

TEST_F(CharacterPose, ACharacterNobodyLooksAtIsNotPosedAndFreesCleanly) {
    GameObject* g = Build(true);
    AnimatorOf(g)->SetInteger("MainState", 1);
    Step(5);
    Transform* hips = Part(g, "Hips");
    ASSERT_TRUE(hips);
    const glm::vec3 localBefore = Part(g, "Leg.L")->localRotation() * glm::vec3(0, 0, 1);
    Step(20);
    EXPECT_TRUE(hips->HasPendingPose()) << "nothing read the parts: the pose is still owed";
    const glm::vec3 localAfter = Part(g, "Leg.L")->localRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::length(localAfter - localBefore), 0.0f, 1e-6f) << "the parts were not touched";
    (void)Part(g, "Leg.L")->Position();
    EXPECT_FALSE(hips->HasPendingPose());
    // Freed while a pose is owed: the parts and the motion go together without a call into freed memory.
    Step(1);
    EXPECT_TRUE(hips->HasPendingPose());
    GameObject::DestroyImmediate(g);
    Step(2);
}

}  // namespace
}  // namespace mm::test
