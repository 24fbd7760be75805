// Tweens at a fixed step: end values and completion frames, delays, loops, kill, destroyed targets.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/Transform.h"
#include "host/tween/Tween.h"
#include "host/tween/TweenSystem.h"
#include "host/ui/CanvasGroup.h"
#include "ui/UiFixture.h"

namespace mm::test {
namespace {

// Tweens are started through the static calls of Tween, configured by chaining on the returned
// handle, and then advanced frame by frame with Step. The checks count on 60 frames to a second,
// so 0.5 s ends on frame 30, and many of them look at both the frame before an end and the end
// itself. Progress is read from the target, from callbacks that write to locals of the test, or
// from the handle, which can still be asked after its tween has ended.
class Tweens : public UiFixture {
protected:
    // Tests rely on a new box starting at position zero and scale one, which gives their half-way
    // values.
    Transform* Box() { return GameObject::Create("box")->transform(); }
};

TEST_F(Tweens, ReachesItsEndInTheFrameItsDurationRunsOut) {
    Transform* t = Box();
    int completions = 0;
    long completedAt = -1;
    Tween tw = Tween::LocalMove(t, {3, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
        completedAt = engine->frameCount();
    });
    // 15 of 30 frames is half of 3, so 1.5. After 29 frames the tween is still active, and the
    // 30th must land on exactly 3, since that check allows no tolerance.
    Step(15);
    EXPECT_NEAR(t->localPosition().x, 1.5f, 1e-4f);
    Step(14);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_TRUE(Tween::IsTweening(t));
    EXPECT_LT(t->localPosition().x, 3.0f);
    Step(1);
    EXPECT_EQ(t->localPosition(), glm::vec3(3, 0, 0));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedAt, 30);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_TRUE(tw.IsComplete());
    EXPECT_FALSE(Tween::IsTweening(t->gameObject()));
    Step(10);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, DelayWaitsAndTheStartIsReadWhenTheTweenStarts) {
    Transform* t = Box();
    // The delay takes 15 frames and the move 30, so the end falls on frame 45. The start is read
    // as -1 after the delay, which puts the middle, on frame 30, at 0; a start read at creation
    // would give 0.5.
    Tween::MoveY(t, 1.0f, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
    Step(10);
    t->SetPosition({0, -1, 0});  // moved during the delay: the tween starts from here
    Step(5);
    EXPECT_FLOAT_EQ(t->Position().y, -1.0f);
    Step(15);
    EXPECT_NEAR(t->Position().y, 0.0f, 1e-4f);
    Step(14);
    EXPECT_LT(t->Position().y, 1.0f);
    Step(1);
    EXPECT_FLOAT_EQ(t->Position().y, 1.0f);
}

TEST_F(Tweens, LoopsRestartYoyoAndRunWithoutEnd) {
    Transform* a = Box();
    Transform* b = Box();
    Transform* c = Box();
    int steps = 0, done = 0;
    Tween::LocalMoveX(a, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Restart)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++done; });
    // Each leg of a yoyo counts as one loop, so two loops are one trip out and one back.
    Tween::LocalMoveX(b, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Tween endless = Tween::Scale(c, 1.2f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    Step(45);  // 1.5 loops
    EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(b->localPosition().x, 0.5f, 1e-4f);  // half-way back on the second leg
    Step(45);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(a->localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(b->localPosition().x, 0.0f);  // a yoyo of two legs ends where it began
    // The endless one keeps swinging between 1 and 1.2.
    for (int i = 0; i < 600; ++i) {
        Step();
        ASSERT_GE(c->localScale().x, 1.0f - 1e-4f);
        ASSERT_LE(c->localScale().x, 1.2f + 1e-4f);
    }
    EXPECT_TRUE(endless.IsActive());
    // 45 + 45 + 600 = 690 frames, and 690 / 30 = 23, so the leg that ends on this very frame is
    // already counted.
    EXPECT_EQ(endless.CompletedLoops(), 23);  // 11.5 s of 0.5 s legs
    // The result is the number of tweens ended. Killing by object also reaches the tween that was
    // started on its transform.
    EXPECT_EQ(Tween::Kill(c->gameObject()), 1);
    EXPECT_FALSE(Tween::IsTweening(c));
}

TEST_F(Tweens, KillStopsWhereItIsOrCompletesToTheEnd) {
    Transform* a = Box();
    Transform* b = Box();
    bool aDone = false, aKilled = false, bDone = false;
    // A plain kill runs OnKill but not OnComplete, so the two flags tell a stopped tween from a
    // finished one.
    Tween::LocalMove(a, {2, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { aDone = true; }).OnKill([&] {
        aKilled = true;
    });
    Tween::LocalMove(b, {2, 0, 0}, 1.0f).SetDelay(5).OnComplete([&] { bDone = true; });
    // Half of the first tween's 60 frames, so it stands at 1 of 2, while the second is still
    // inside its 5 s delay.
    Step(30);
    EXPECT_EQ(Tween::Kill(a), 1);
    EXPECT_TRUE(aKilled);
    EXPECT_FALSE(aDone);
    const float stoppedAt = a->localPosition().x;
    EXPECT_NEAR(stoppedAt, 1.0f, 1e-4f);
    // Completing a tween still in its delay jumps to the end too.
    EXPECT_EQ(Tween::Kill(b, true), 1);
    EXPECT_TRUE(bDone);
    EXPECT_FLOAT_EQ(b->localPosition().x, 2.0f);
    // Long enough for the killed tween to have reached its end, had it still been running.
    Step(60);
    EXPECT_FLOAT_EQ(a->localPosition().x, stoppedAt);
    EXPECT_EQ(TweenSystem::Get().ActiveCount(), 0);
}

TEST_F(Tweens, TweensOfADestroyedObjectEndQuietly) {
    Transform* t = Box();
    bool called = false;
    Tween tw = Tween::LocalMove(t, {1, 1, 1}, 1.0f).OnComplete([&] { called = true; }).OnUpdate([] {});
    Step(10);
    GameObject::Destroy(t->gameObject());
    // The tween had 50 frames left, so a completion that ignored the destroyed target would show
    // up within these 120.
    Step(120);
    EXPECT_FALSE(called);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(TweenSystem::Get().ActiveCount(), 0);
}

TEST_F(Tweens, NumberCountsUpAndTheLastValueIsTheEnd) {
    std::vector<float> seen;
    Tween::Number(0.0f, 250.0f, 0.8f, [&](float v) { seen.push_back(v); }).SetEase(Ease::OutQuart);
    Step(60);
    // 0.8 s is 48 frames. The callback gets no extra value at creation, and none in the 12 frames
    // after the end.
    ASSERT_EQ(seen.size(), 48u);  // one value per frame for 0.8 s
    EXPECT_FLOAT_EQ(seen.back(), 250.0f);
    // The count must never step back. The check on seen[7] is the eighth frame, 8 / 48 = 1/6 of
    // the time: 1 - (5/6)^4 is about 0.518, or 129 of 250, while the frame before is still at
    // about 117.
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i], seen[i - 1]);
    // Quartic ease-out: half the count is reached within the first sixth of the time.
    EXPECT_GT(seen[7], 125.0f);
}

TEST_F(Tweens, UnscaledTweensRunWhileGameTimeStands) {
    Transform* a = Box();
    Transform* b = Box();
    Tween::LocalMoveX(a, 1.0f, 0.5f).SetEase(Ease::Linear);
    Tween::LocalMoveX(b, 1.0f, 0.5f).SetEase(Ease::Linear).SetUnscaledTime();
    // Set after both tweens were created, so the scale has to be applied while they run and not
    // fixed at their start.
    engine->SetTimeScale(0.0f);
    Step(30);
    EXPECT_FLOAT_EQ(a->localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(b->localPosition().x, 1.0f);
}

TEST_F(Tweens, RotationsTurnTheShortWayOrBeyondAFullTurn) {
    Transform* a = Box();
    Transform* b = Box();
    a->SetLocalEulerAngles({0, 350, 0});
    // From 350 to 10 the short way is 20 degrees forward, which passes 0 at half time; the long
    // way would be at 180 there.
    Tween::LocalRotate(a, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Tween::LocalRotate(b, {0, 0, 720}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Step(30);
    // Through 0, not back through 180.
    EXPECT_NEAR(a->LocalEulerAngles().y, 0.0f, 1e-2f);
    // Compares a turned axis instead of angles, because 0 and 360 degrees are the same
    // orientation.
    const glm::vec3 forward = b->localRotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f);  // half of two turns is a whole turn
    Step(30);
    EXPECT_NEAR(a->LocalEulerAngles().y, 10.0f, 1e-2f);
}

// One row of the table: start launches the tween on a fresh panel and returns its handle, and read
// fetches a single number afterwards. The group alpha row depends on that order, since its start
// adds the CanvasGroup that its read looks up.
struct WidgetTweenCase {
    std::string name;
    std::function<Tween(GameObject*)> start;
    std::function<float(GameObject*)> read;
    float expected;
};

TEST_F(Tweens, WidgetTweensReachTheirEnds) {
    const WidgetTweenCase cases[] = {
        {"anchor x",
         [](GameObject* g) { return Tween::AnchorPosX(g->GetComponent<ui::RectTransform>(), -150, 0.8f); },
         [](GameObject* g) { return g->GetComponent<ui::RectTransform>()->anchoredPosition().x; }, -150},
        {"anchor",
         [](GameObject* g) {
             return Tween::AnchorPos(g->GetComponent<ui::RectTransform>(), {-100, 7}, 0.8f);
         },
         [](GameObject* g) { return g->GetComponent<ui::RectTransform>()->anchoredPosition().y; }, 7},
        {"image alpha", [](GameObject* g) { return Tween::Fade(g->GetComponent<ui::Image>(), 0.25f, 0.3f); },
         [](GameObject* g) { return g->GetComponent<ui::Image>()->alpha(); }, 0.25f},
        {"group alpha",
         [](GameObject* g) { return Tween::Fade(g->AddComponent<ui::CanvasGroup>(), 0.0f, 0.3f); },
         [](GameObject* g) { return g->GetComponent<ui::CanvasGroup>()->alpha(); }, 0.0f},
        {"fill", [](GameObject* g) { return Tween::FillAmount(g->GetComponent<ui::Image>(), 0.6f, 0.6f); },
         [](GameObject* g) { return g->GetComponent<ui::Image>()->fillAmount(); }, 0.6f},
        {"colour",
         [](GameObject* g) {
             return Tween::Color(g->GetComponent<ui::Image>(), {0, 1, 0, 1}, 0.2f);
         },
         [](GameObject* g) { return g->GetComponent<ui::Image>()->color().r; }, 0.0f},
    };
    for (const WidgetTweenCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* g = Panel(c.name, nullptr, {100, 100}, {50, 50});
        Tween t = c.start(g);
        EXPECT_TRUE(Tween::IsTweening(g));
        // Outlasts the longest row, 0.8 s or 48 frames.
        Step(60);
        EXPECT_NEAR(c.read(g), c.expected, 1e-5f);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(Tweens, ShakeStaysWithinItsStrengthAndReturnsToTheStart) {
    GameObject* g = Panel("price", nullptr, {100, 100}, {50, 50});
    auto* r = g->GetComponent<ui::RectTransform>();
    Tween::ShakeAnchorPos(r, 0.6f, {5, 5}, 20, 90, true);
    bool moved = false;
    // 36 frames are the whole 0.6 s, so the bounds hold on every frame and the widget is back at
    // exactly (100, 100) after the last.
    for (int i = 0; i < 36; ++i) {
        Step();
        const glm::vec2 off = r->anchoredPosition() - glm::vec2(100, 100);
        ASSERT_LE(std::abs(off.x), 5.0f + 1e-4f);
        ASSERT_LE(std::abs(off.y), 5.0f + 1e-4f);
        // Latches once the widget is more than half a unit away; without it a shake that never
        // moved would pass.
        moved = moved || glm::length(off) > 0.5f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(r->anchoredPosition(), glm::vec2(100, 100));
}

TEST_F(Tweens, DelayedCallRunsOnceAfterItsDelay) {
    int calls = 0;
    Tween::DelayedCall(0.5f, [&] { ++calls; });
    // One frame short of the 30 that make up 0.5 s, so the call must come on the next frame and
    // not before.
    Step(29);
    EXPECT_EQ(calls, 0);
    Step(1);
    EXPECT_EQ(calls, 1);
    Step(60);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace mm::test
