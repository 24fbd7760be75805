// The animator's state graph: states chosen from parameters, triggers consumed by the transition that
// fires, exit times and cross-fades.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/anim/Animator.h"
#include "support/EngineFixture.h"

namespace mm::test {
namespace {

using Mode = AnimatorConditionMode;

// A character's graph: idle and walk chosen by "MainState", a one-shot pick fired by a trigger from any
// state, back to idle once it has played through.
class AnimatorGraph : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        a = GameObject::Create("npc")->AddComponent<Animator>();
        a->AddState("Idle", 2.0f);
        a->AddState("Walk", 1.0f);
        a->AddState("Pick", 0.5f);
        a->AddTransition({"Idle", "Walk", {{Mode::Equals, "MainState", 1}}, 0.25f});
        a->AddTransition({"Walk", "Idle", {{Mode::Equals, "MainState", 0}}, 0.25f});
        a->AddTransition({"", "Pick", {{Mode::If, "PickBlend_Trigger", 0}}, 0.1f});
        a->AddTransition({"Pick", "Idle", {}, 0.2f, 1.0f});
        a->onStateEntered = [this](const std::string& s) { entered.push_back(s); };
    }
    Animator* a = nullptr;
    std::vector<std::string> entered;
};

TEST_F(AnimatorGraph, StartsInTheDefaultStateAndFollowsItsParameters) {
    Step();
    EXPECT_TRUE(a->IsInState("Idle"));
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_FLOAT_EQ(a->transitionWeight(), 1.0f);

    a->SetInteger("MainState", 1);
    Step();
    EXPECT_TRUE(a->IsInState("Walk"));
    ASSERT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->previousState(), "Idle");
    // The weight rises over the cross-fade's 0.25 s while the state left keeps running.
    const float prevTime = a->previousNormalizedTime();
    Step(6);
    EXPECT_NEAR(a->transitionWeight(), 0.4f, 0.02f);
    EXPECT_GT(a->previousNormalizedTime(), prevTime);
    Step(10);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(a->previousState(), "");
    EXPECT_FLOAT_EQ(a->transitionWeight(), 1.0f);

    a->SetInteger("MainState", 0);
    Step();
    EXPECT_TRUE(a->IsInState("Idle"));
    EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Walk", "Idle"}));
}

TEST_F(AnimatorGraph, TriggerFiresOnceFromAnyStateAndTheOneShotLeavesAfterItsExitTime) {
    Step();
    a->SetInteger("MainState", 1);
    Step();
    a->SetTrigger("PickBlend_Trigger");
    Step();
    EXPECT_TRUE(a->IsInState("Pick"));
    EXPECT_FALSE(a->IsTriggerSet("PickBlend_Trigger"));  // consumed by the transition
    // Before its exit time the pick stays, even though "MainState" would choose walking.
    StepSeconds(0.4);
    EXPECT_TRUE(a->IsInState("Pick"));
    // Then idle, from which the parameters choose walking again; the trigger does not fire twice.
    StepSeconds(0.2);
    EXPECT_TRUE(a->IsInState("Walk"));
    EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Walk", "Pick", "Idle", "Walk"}));
}

TEST_F(AnimatorGraph, PlayAndCrossFadeByHand) {
    Step();
    a->CrossFade("Walk", 0.5f, 0.25f);
    EXPECT_TRUE(a->IsInState("Walk"));
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.25f);
    EXPECT_FLOAT_EQ(a->transitionWeight(), 0.0f);
    EXPECT_EQ(a->previousState(), "Idle");
    // Play cuts the fade; a cross-fade of no length is a cut as well.
    a->Play("Idle");
    EXPECT_FALSE(a->IsInTransition());
    a->CrossFade("Pick", 0.0f);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_TRUE(a->IsInState("Pick"));
    EXPECT_FLOAT_EQ(a->StateLength("Pick"), 0.5f);
    EXPECT_FLOAT_EQ(a->StateLength("Unknown"), 1.0f);
}

TEST(AnimatorConditions, EachModeComparesItsParameter) {
    struct Case {
        Mode mode;
        float threshold;
        float value;
        bool fires;
    };
    const Case cases[] = {
        {Mode::Greater, 0.5f, 0.6f, true}, {Mode::Greater, 0.5f, 0.5f, false},
        {Mode::Less, 0.5f, 0.4f, true},    {Mode::Less, 0.5f, 0.5f, false},
        {Mode::Equals, 3, 3, true},        {Mode::Equals, 3, 2, false},
        {Mode::NotEqual, 3, 2, true},      {Mode::NotEqual, 3, 3, false},
        {Mode::If, 0, 1, true},            {Mode::If, 0, 0, false},
        {Mode::IfNot, 0, 0, true},         {Mode::IfNot, 0, 1, false},
    };
    for (const Case& c : cases) {
        Engine engine;
        engine.SetSimulatedTime(true);
        auto* a = GameObject::Create("npc")->AddComponent<Animator>();
        a->AddState("A", 1.0f);
        a->AddState("B", 1.0f);
        a->AddTransition({"A", "B", {{c.mode, "P", c.threshold}}, 0.0f});
        a->SetFloat("P", c.value);
        engine.Step(FrameTime);
        engine.Step(FrameTime);
        EXPECT_EQ(a->IsInState("B"), c.fires) << static_cast<int>(c.mode) << " " << c.value;
    }
}

}  // namespace
}  // namespace mm::test
