// Animator parameters and named clips with keyed tracks, events and wrap modes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/anim/Animation.h"
#include "host/anim/Animator.h"
#include "support/EngineFixture.h"

namespace mm::test {
namespace {

class Animations : public EngineFixture {
protected:
    // A box with a lid that opens by turning -110 degrees about x in 0.5 s.
    Animation* MakeBox() {
        GameObject* box = GameObject::Create("Box");
        GameObject::Create("Lid", box);
        auto* anim = box->AddComponent<Animation>();
        AnimationClip open;
        open.name = "Box_Open";
        open.length = 0.5f;
        open.AddTrack("Lid", TrackProperty::LocalEulerAngles, {0, 0, 0}, {-110, 0, 0});
        open.AddEvent(0.25f, "half", [this] { ++halfway; });
        // The copy brings the track and the event along, so the two key values are swapped and the
        // event list is emptied; left in, the event would raise halfway on closing too.
        AnimationClip close = open;
        close.name = "Box_Close";
        close.tracks[0].keys[0].value = {-110, 0, 0};
        close.tracks[0].keys[1].value = {0, 0, 0};
        close.events.clear();
        anim->AddClip(open);
        anim->AddClip(close);
        return anim;
    }
    static float LidAngle(Animation* a) {
        // For a turn about x alone, q.x is sin(angle/2) and q.w is cos(angle/2), so twice the
        // atan2 gives the signed angle: 0.574 and -0.819 for w and x read as -110 degrees.
        const glm::quat q = a->transform()->Find("Lid")->localRotation();
        return glm::degrees(2.0f * std::atan2(q.x, q.w));
    }
    int halfway = 0;
};

TEST(Animator, ParametersKeepTheirTypesAndTriggersLastUntilConsumed) {
    // A plain TEST has no fixture, so it makes its own engine before the first object.
    Engine engine;
    auto* a = GameObject::Create("npc")->AddComponent<Animator>();
    std::vector<std::string> changes;
    a->onParameterChanged = [&](const std::string& n) { changes.push_back(n); };
    a->SetInteger("MainState", 1);
    a->SetFloat("ReactionType", 0.5f);
    a->SetBool("Sit", true);
    a->SetTrigger("Pay_Trigger");
    EXPECT_EQ(a->GetInteger("MainState"), 1);
    EXPECT_FLOAT_EQ(a->GetFloat("ReactionType"), 0.5f);
    EXPECT_TRUE(a->GetBool("Sit"));
    EXPECT_TRUE(a->IsTriggerSet("Pay_Trigger"));
    EXPECT_FALSE(a->GetBool("Missing"));
    EXPECT_EQ(a->GetInteger("Missing"), 0);
    // Setting the same value again is no change; a trigger consumed once reads unset.
    a->SetInteger("MainState", 1);
    EXPECT_EQ(changes, (std::vector<std::string>{"MainState", "ReactionType", "Sit", "Pay_Trigger"}));
    EXPECT_TRUE(a->ConsumeTrigger("Pay_Trigger"));
    EXPECT_FALSE(a->ConsumeTrigger("Pay_Trigger"));
    a->SetTrigger("CashCollect_Trigger");
    a->ResetTrigger("CashCollect_Trigger");
    EXPECT_FALSE(a->IsTriggerSet("CashCollect_Trigger"));
}

TEST_F(Animations, AnimatorStateTimeRunsBySpeedOverLength) {
    auto* a = GameObject::Create("npc")->AddComponent<Animator>();
    a->SetStateLength("Walk", 2.0f);
    a->Play("Walk");
    a->SetSpeed(2.0f);
    StepSeconds(1.5);
    EXPECT_TRUE(a->IsInState("Walk"));
    // 1.5 s at speed 2 over a length of 2 s gives 1.5; the value runs on past 1 instead of
    // wrapping.
    EXPECT_NEAR(a->normalizedTime(), 1.5f, 1e-3f);
}

TEST_F(Animations, ClipPlaysItsTrackToTheEndFiresEventsAndStops) {
    Animation* anim = MakeBox();
    Step();
    ASSERT_TRUE(anim->Play("Box_Open"));
    EXPECT_TRUE(anim->IsPlaying("Box_Open"));
    EXPECT_FALSE(anim->IsPlaying("Box_Close"));
    Step(15);
    EXPECT_NEAR(LidAngle(anim), -55.0f, 0.05f);
    EXPECT_EQ(halfway, 1);
    // Frame 29 is at about 0.483 s and still plays; frame 30 reaches 0.5 s, which stops the clip
    // and leaves the lid in its last pose.
    Step(14);
    EXPECT_TRUE(anim->IsPlaying("Box_Open"));
    Step(1);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_NEAR(LidAngle(anim), -110.0f, 0.05f);
    EXPECT_EQ(halfway, 1);

    // Closing runs the other way; an unknown clip is refused.
    anim->Play("Box_Close");
    Step(30);
    EXPECT_NEAR(LidAngle(anim), 0.0f, 0.05f);
    EXPECT_FALSE(anim->Play("Box_Spin"));
    // The refused call leaves the last clip's name in place, although that clip has run out.
    EXPECT_EQ(anim->currentClip(), "Box_Close");
}

TEST_F(Animations, LoopingAndCallbackClipsKeepPlaying) {
    GameObject* g = GameObject::Create("pulse");
    auto* anim = g->AddComponent<Animation>();
    std::vector<float> times;
    int beats = 0;
    AnimationClip pulse;
    pulse.name = "Pulse";
    pulse.length = 0.5f;
    pulse.wrapMode = WrapMode::Loop;
    pulse.sample = [&](float t) { times.push_back(t); };
    pulse.AddEvent(0.5f, "beat", [&] { ++beats; });
    anim->AddClip(pulse);
    anim->SetDefaultClip("Pulse");
    // The event sits on the clip's end and fires once per round: 2 s over 0.5 s makes four beats.
    Step(121);  // starts with the first frame, then two seconds
    EXPECT_TRUE(anim->IsPlaying("Pulse"));
    EXPECT_EQ(beats, 4);
    for (float t : times) {
        EXPECT_GE(t, 0.0f);
        EXPECT_LT(t, 0.5f);
    }
    anim->Stop();
    // Thirty frames would be one more whole round, with a beat, if the clip still ran.
    Step(30);
    EXPECT_EQ(beats, 4);
}

}  // namespace
}  // namespace mm::test
