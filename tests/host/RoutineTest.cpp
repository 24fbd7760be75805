/*
 * Checks when coroutines started on a component run, wait, nest and end, and when delayed calls
 * fire. Each test gets a fresh object with one component. The small coroutines write through
 * references into variables of the test body, which moves the engine on with Step or StepSeconds
 * and then reads those variables. StartRoutine already runs the body up to its first wait, so
 * counts begin before any step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/GameObject.h"
#include "host/Time.h"
#include "support/EngineFixture.h"

namespace mm {
namespace {

class Host : public Component {};

class Routines : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        obj = GameObject::Create("Host");
        host = obj->AddComponent<Host>();
    }
    GameObject* obj = nullptr;
    Host* host = nullptr;
    std::vector<std::string> log;
};

// The coroutine keeps only a reference to the vector, so the caller's vector has to outlive the
// last resume.
Routine Frames(std::vector<long>& seen) {
    seen.push_back(Time::frameCount());
    co_await WaitFrame{};
    seen.push_back(Time::frameCount());
    co_await WaitFrame{};
    seen.push_back(Time::frameCount());
}

TEST_F(Routines, RunToTheFirstWaitAtOnceThenOncePerFrame) {
    std::vector<long> seen;
    host->StartRoutine(Frames(seen));
    EXPECT_EQ(seen, (std::vector<long>{0}));
    // Three steps for two waits: the coroutine ends in frame 2, so frame 3 adds no entry.
    Step(3);
    EXPECT_EQ(seen, (std::vector<long>{0, 1, 2}));
}

Routine Seconds(double& doneAt, float s, bool real) {
    if (real) {
        co_await WaitRealSeconds{s};
    } else {
        co_await WaitSeconds{s};
    }
    doneAt = Time::unscaledTime();
}

TEST_F(Routines, SecondsFollowScaledTimeAndRealSecondsDoNot) {
    engine->SetTimeScale(0.5f);
    // Minus one marks a wait that has not finished, since the clock never gives a negative time.
    double scaledDone = -1, realDone = -1;
    host->StartRoutine(Seconds(scaledDone, 1.0f, false));
    host->StartRoutine(Seconds(realDone, 1.0f, true));
    // At scale 0.5 this is 0.55 s of scaled time, too little for the scaled wait but enough for
    // the real one.
    StepSeconds(1.1);
    EXPECT_LT(scaledDone, 0);
    EXPECT_NEAR(realDone, 1.0, 0.02);
    // Now 2.1 s real and 1.05 s scaled have passed. The scaled wait ended at 1.0 / 0.5 = 2.0 s,
    // the figure stored because doneAt takes the unscaled clock in both cases.
    StepSeconds(1.0);
    EXPECT_NEAR(scaledDone, 2.0, 0.02);
}

Routine Until(bool& flag, int& stage) {
    stage = 1;
    co_await WaitUntil{[&] { return flag; }};
    stage = 2;
    co_await WaitWhile{[&] { return flag; }};
    stage = 3;
}

TEST_F(Routines, UntilAndWhileRetestOncePerFrame) {
    bool flag = false;
    int stage = 0;
    host->StartRoutine(Until(flag, stage));
    Step(3);
    EXPECT_EQ(stage, 1);
    flag = true;
    // The flag is still true when WaitWhile is reached, so the coroutine goes one stage further
    // and holds there.
    Step();
    EXPECT_EQ(stage, 2);
    flag = false;
    Step();
    EXPECT_EQ(stage, 3);
}

TEST_F(Routines, UntilAlreadyTrueGoesOnAtOnce) {
    bool flag = true;
    int stage = 0;
    flag = true;
    // The outer lambda takes parameters instead of captures: its closure dies at the end of this
    // statement, while parameters live on in the coroutine's own frame.
    host->StartRoutine([](bool& f, int& s) -> Routine {
        co_await WaitUntil{[&] { return f; }};
        s = 7;
    }(flag, stage));
    EXPECT_EQ(stage, 7);
}

Routine OwningCondition(std::shared_ptr<int> value, int& stage) {
    // A condition that owns something is named first; the awaiter refers to it.
    auto ready = [value] { return *value > 0; };
    co_await WaitUntil{ready};
    stage = 1;
    std::function<bool()> busy = [value] { return *value < 2; };
    co_await WaitWhile{busy};
    stage = 2;
}

TEST_F(Routines, NamedConditionsThatOwnResourcesAreKeptAlive) {
    auto value = std::make_shared<int>(0);
    int stage = 0;
    host->StartRoutine(OwningCondition(value, stage));
    Step(2);
    EXPECT_EQ(stage, 0);
    *value = 1;
    // A value of 1 passes the first condition and still holds the second (1 < 2), so the stage
    // stops at 1.
    Step();
    EXPECT_EQ(stage, 1);
    *value = 2;
    Step();
    EXPECT_EQ(stage, 2);
    Step();
    // The parameter and both captures each held a share; with the coroutine finished, only the
    // test's own remains.
    EXPECT_EQ(value.use_count(), 1);  // nothing released twice, nothing leaked
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child start");
    co_await WaitFrame{};
    log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent start");
    // The child runs at once to its first wait, and the parent resumes in the same frame in which
    // the child ends.
    co_await Child(log);
    log.push_back("parent after child");
    co_await WaitFrame{};
    log.push_back("parent end");
}

TEST_F(Routines, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    host->StartRoutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    Step();
    EXPECT_EQ(log,
              (std::vector<std::string>{"parent start", "child start", "child end", "parent after child"}));
    Step();
    EXPECT_EQ(log.back(), "parent end");
}

TEST_F(Routines, AwaitingAHandleWaitsForAnotherRoutine) {
    RoutineHandle first = host->StartRoutine(Child(log));
    host->StartRoutine([](RoutineHandle h, std::vector<std::string>& l) -> Routine {
        co_await h;
        l.push_back("waiter");
    }(first, log));
    Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"child start", "child end", "waiter"}));
    EXPECT_FALSE(first.IsRunning());
}

Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await WaitFrame{};
    }
}

TEST_F(Routines, StopWithTheirOwnerWhenSwitchedOffOrDestroyed) {
    int ticks = 0;
    RoutineHandle h = host->StartRoutine(Forever(ticks));
    Step(2);
    // One tick at the start plus one for each of the two steps.
    EXPECT_EQ(ticks, 3);
    obj->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    Step(2);
    EXPECT_EQ(ticks, 3);
    obj->SetActive(true);
    Step();
    EXPECT_EQ(ticks, 3);  // reactivation does not resume a stopped routine

    int other = 0;
    RoutineHandle h2 = host->StartRoutine(Forever(other));
    GameObject::Destroy(obj);
    Step(3);
    EXPECT_FALSE(h2.IsRunning());
    // One tick at the start and one more after Destroy: unlike switching off, which stops the
    // coroutine at once, destruction lets it run once more before it ends.
    EXPECT_EQ(other, 2);
}

TEST_F(Routines, NoRoutineStartsOnASwitchedOffObject) {
    int ticks = 0;
    obj->SetActive(false);
    EXPECT_FALSE(host->StartRoutine(Forever(ticks)).IsRunning());
    // Zero ticks also shows that calling Forever runs none of its body; that begins only in
    // StartRoutine.
    EXPECT_EQ(ticks, 0);
}

TEST_F(Routines, StopOneOrAll) {
    int a = 0, b = 0;
    RoutineHandle ha = host->StartRoutine(Forever(a));
    host->StartRoutine(Forever(b));
    host->StopRoutine(ha);
    Step();
    EXPECT_EQ(a, 1);
    // The stopped routine keeps its one tick from the start, while the other gets a second from
    // the step.
    EXPECT_EQ(b, 2);
    host->StopAllRoutines();
    Step();
    EXPECT_EQ(b, 2);
}

Routine StopsItself(Host* host, int& after) {
    host->StopAllRoutines();
    ++after;  // runs on until the next wait
    co_await WaitFrame{};
    ++after;
}

TEST_F(Routines, ARoutineStoppingItselfEndsAtItsNextWait) {
    int after = 0;
    host->StartRoutine(StopsItself(host, after));
    Step(2);
    EXPECT_EQ(after, 1);
}

TEST_F(Routines, TimedCallsRunOnceAfterTheirDelayAndCanBeCancelled) {
    int fired = 0, cancelled = 0, repeated = 0;
    host->Invoke("Fire", 0.5f, [&] { ++fired; });
    host->Invoke("Cancel", 0.5f, [&] { ++cancelled; });
    host->InvokeRepeating("Repeat", 0.0f, 0.25f, [&] { ++repeated; });
    EXPECT_TRUE(host->IsInvoking("Fire"));
    host->CancelInvoke("Cancel");
    EXPECT_FALSE(host->IsInvoking("Cancel"));
    StepSeconds(0.4);
    EXPECT_EQ(fired, 0);
    // 0.6 s in total, past the 0.5 s delay.
    StepSeconds(0.2);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(host->IsInvoking("Fire"));
    StepSeconds(1.0);
    EXPECT_EQ(fired, 1);
    // Every 0.25 s from the first frame through 1.6 s: at 0, 0.25 ... 1.5.
    EXPECT_EQ(repeated, 7);
    // Without a name this cancels whatever is left, here only the repeating call.
    host->CancelInvoke();
    const int r = repeated;
    StepSeconds(1.0);
    EXPECT_EQ(repeated, r);
}

TEST_F(Routines, TimedCallsEndWithTheirOwner) {
    int fired = 0;
    host->Invoke("Fire", 0.5f, [&] { ++fired; });
    GameObject::Destroy(obj);
    StepSeconds(1.0);
    EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace mm
