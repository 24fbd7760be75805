/*
 * Checks the order in which the engine calls components and systems through creation, activation,
 * frames, destruction and scene changes. Recorder components append a line to one global log for
 * each callback, and the tests step the engine and compare the whole log with the expected
 * sequence. Handles show whether an object still exists, since a raw pointer cannot be asked after
 * a destroy. Later tests cover scene loading, lookup of inactive objects and scaled time through
 * the same fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/GameObject.h"
#include "host/System.h"
#include "host/Time.h"
#include "support/EngineFixture.h"

namespace mm {
namespace {

// Shared by all recorders, so calls from different objects land in one sequence and their relative
// order can be compared.
std::vector<std::string> g_calls;

// Writes "tag:Callback" for each engine call. The optional onUpdate hook runs after the Update
// line is logged, so whatever the hook triggers shows up behind that line.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { g_calls.push_back(tag_ + ":Awake"); }
    void OnEnable() override { g_calls.push_back(tag_ + ":OnEnable"); }
    void Start() override { g_calls.push_back(tag_ + ":Start"); }
    void Update() override {
        g_calls.push_back(tag_ + ":Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { g_calls.push_back(tag_ + ":LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag_ + ":OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag_ + ":OnDestroy"); }
    std::function<void()> onUpdate;

private:
    std::string tag_;
};

class Lifecycle : public test::EngineFixture {
protected:
    // The log outlives a single test because it is global. Without the clear, lines from an
    // earlier test would break the exact comparisons.
    void SetUp() override {
        EngineFixture::SetUp();
        g_calls.clear();
    }
};

struct CountingSystem : System {
    int updates = 0;
    void Update() override { ++updates; }
};

// A system is remembered per type once found, but only for the engine it belongs to: the next engine has
// none until it makes its own.
TEST_F(Lifecycle, ASystemFoundOnceBelongsToItsEngineOnly) {
    EXPECT_EQ(engine->FindSystem<CountingSystem>(), nullptr);
    CountingSystem& first = engine->GetSystem<CountingSystem>();
    EXPECT_EQ(engine->FindSystem<CountingSystem>(), &first);
    EXPECT_EQ(&engine->GetSystem<CountingSystem>(), &first);
    Step(2);
    EXPECT_EQ(first.updates, 2);

    // The old engine is destroyed before the new one is built. Assigning make_unique directly
    // would construct the second while the first still existed.
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_EQ(engine->FindSystem<CountingSystem>(), nullptr) << "the old engine's system is gone";
    // A fresh engine may already hold systems of its own, so the test measures growth: one more
    // entry in the update phase and none in the fixed-step phase.
    const std::size_t updating = engine->SystemPhaseSize(Engine::UpdatePhase);
    const std::size_t fixed = engine->SystemPhaseSize(Engine::FixedStepPhase);
    CountingSystem& second = engine->GetSystem<CountingSystem>();
    EXPECT_EQ(engine->FindSystem<CountingSystem>(), &second);
    Step();
    EXPECT_EQ(second.updates, 1);
    EXPECT_EQ(engine->SystemPhaseSize(Engine::UpdatePhase), updating + 1);
    EXPECT_EQ(engine->SystemPhaseSize(Engine::FixedStepPhase), fixed) << "it only updates";
}

// A system is called in every phase its type overrides, however the override is written, and in no other.
struct InheritedCounting : CountingSystem {};
// The override is private, so code outside the class cannot name it; the engine must still detect
// and call it.
class HiddenFixedStep : public System {
public:
    int steps = 0;

private:
    void FixedStep(float /*dt*/) override { ++steps; }
};
TEST_F(Lifecycle, SystemsAreCalledInThePhasesTheyOverride) {
    // SystemCallsOf gives a bit mask with one bit per phase, computed at compile time. Equality
    // with a single shifted bit also proves that no other phase is set.
    static_assert(Engine::SystemCallsOf<CountingSystem>() == 1u << Engine::UpdatePhase);
    static_assert(Engine::SystemCallsOf<InheritedCounting>() == 1u << Engine::UpdatePhase);
    static_assert(Engine::SystemCallsOf<HiddenFixedStep>() == 1u << Engine::FixedStepPhase);
    auto& inherited = engine->GetSystem<InheritedCounting>();
    auto& hidden = engine->GetSystem<HiddenFixedStep>();
    Step(3);
    EXPECT_EQ(inherited.updates, 3);
    // One fixed step fits in each frame at the default step, so three frames give three steps.
    EXPECT_EQ(hidden.steps, 3);
}

// Awake and OnEnable run inside AddComponent, before any frame. Start waits for the first frame
// and does not repeat in the second.
TEST_F(Lifecycle, RunsAwakeEnableStartThenUpdatesInOrder) {
    GameObject* g = GameObject::Create("A");
    g->AddComponent<Recorder>("A");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:Awake", "A:OnEnable"}));
    Step(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:Awake", "A:OnEnable", "A:Start", "A:Update",
                                                 "A:LateUpdate", "A:Update", "A:LateUpdate"}));
}

// The object is switched off before the component is added, which holds back even Awake. On the
// second activation OnEnable runs again, but Awake and Start do not.
TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivationAndStopsUpdatingWhileOff) {
    GameObject* g = GameObject::Create("A");
    g->SetActive(false);
    g->AddComponent<Recorder>("A");
    Step();
    EXPECT_TRUE(g_calls.empty());
    g->SetActive(true);
    Step();
    g->SetActive(false);
    Step();
    g->SetActive(true);
    Step();
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate",
                                        "A:OnDisable", "A:OnEnable", "A:Update", "A:LateUpdate"}));
}

// No frame is stepped, so the log shows that the enable and disable calls happen inside SetActive
// itself. The child keeps its own active flag while its parent is off.
TEST_F(Lifecycle, DeactivatingAParentSwitchesOffTheSubtree) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent);
    child->AddComponent<Recorder>("C");
    parent->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C:Awake", "C:OnEnable", "C:OnDisable", "C:OnEnable"}));
}

// The component is disabled after Awake and OnEnable but before its first frame. Start is
// therefore held back until it is enabled again.
TEST_F(Lifecycle, DisabledComponentGetsNoUpdateButAwakes) {
    GameObject* g = GameObject::Create("A");
    auto* r = g->AddComponent<Recorder>("A");
    r->SetEnabled(false);
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:Awake", "A:OnEnable", "A:OnDisable"}));
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(g_calls.back(), "A:LateUpdate");
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "A:Start"), g_calls.end());
}

TEST_F(Lifecycle, DestroyDuringUpdateIsDeferredToTheEndOfTheFrame) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* ra = a->AddComponent<Recorder>("A");
    b->AddComponent<Recorder>("B");
    Handle<GameObject> handleB(b);
    // This frame gets both Start calls out of the way, so the log after the clear holds just the
    // frame of the destroy.
    Step();
    g_calls.clear();
    ra->onUpdate = [b] { GameObject::Destroy(b); };
    Step();
    // B still updates and late-updates in the frame of the destroy, then goes away.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate",
                                                 "B:OnDisable", "B:OnDestroy"}));
    EXPECT_FALSE(handleB);
    EXPECT_EQ(GameObject::Find("B"), nullptr);
}

// Only the root is destroyed, yet the handles to the child and to its component empty as well.
TEST_F(Lifecycle, DestroyingAnObjectDestroysItsSubtreeAndEmptiesHandles) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root);
    auto* rec = child->AddComponent<Recorder>("C");
    Handle<GameObject> hRoot(root), hChild(child);
    Handle<Recorder> hRec(rec);
    GameObject::Destroy(root);
    EXPECT_TRUE(hChild);  // still there until the end of the frame
    Step();
    EXPECT_FALSE(hRoot);
    EXPECT_FALSE(hChild);
    EXPECT_FALSE(hRec);
    EXPECT_EQ(hRec.Get(), nullptr);
    // The doomed object still lives through the frame of its destroy.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C:Awake", "C:OnEnable", "C:Start", "C:Update",
                                                 "C:LateUpdate", "C:OnDisable", "C:OnDestroy"}));
}

TEST_F(Lifecycle, DestroyingAComponentKeepsTheObject) {
    GameObject* g = GameObject::Create("A");
    auto* r = g->AddComponent<Recorder>("A");
    GameObject::Destroy(r);
    Step();
    // After the step r points to a destroyed component, so the check looks it up by type instead
    // of using the pointer.
    EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:Awake", "A:OnEnable", "A:Start", "A:Update",
                                                 "A:LateUpdate", "A:OnDisable", "A:OnDestroy"}));
    EXPECT_NE(g->transform(), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyWaitsItsGameTime) {
    GameObject* g = GameObject::Create("A");
    Handle<GameObject> h(g);
    GameObject::Destroy(g, 1.0f);
    // 0.9 s is short of the 1.0 s delay; 0.2 s more makes 1.1 s and passes it.
    StepSeconds(0.9);
    EXPECT_TRUE(h);
    StepSeconds(0.2);
    EXPECT_FALSE(h);
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdate) {
    GameObject* g = GameObject::Create("A");
    auto* r = g->AddComponent<Recorder>("A");
    Step();
    g_calls.clear();
    // The hook clears itself after adding N, otherwise the second frame would add another. N
    // awakes at once in the middle of the update, but its Start waits for the next frame.
    r->onUpdate = [g, r] {
        g->AddComponent<Recorder>("N");
        r->onUpdate = nullptr;
    };
    Step(2);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"A:Update", "N:Awake", "N:OnEnable", "A:LateUpdate", "N:Start",
                                        "A:Update", "N:Update", "A:LateUpdate", "N:LateUpdate"}));
}

TEST_F(Lifecycle, SurvivorsOutliveSceneChanges) {
    engine->RegisterScene("Next", [](Scene&) { GameObject::Create("FromNext"); });
    GameObject* keep = GameObject::Create("Keep");
    GameObject::DontDestroyOnLoad(keep);
    GameObject* lose = GameObject::Create("Lose");
    Handle<GameObject> hKeep(keep), hLose(lose);
    // The checks follow without a step, because LoadScene swaps the scenes before it returns.
    ASSERT_TRUE(engine->LoadScene("Next"));
    EXPECT_TRUE(hKeep);
    EXPECT_FALSE(hLose);
    EXPECT_NE(GameObject::Find("FromNext"), nullptr);
    EXPECT_EQ(engine->activeScene().name(), "Next");
}

TEST_F(Lifecycle, AsyncSceneLoadWaitsForActivation) {
    bool built = false;
    engine->RegisterScene("Shop", [&](Scene&) { built = true; });
    auto op = engine->LoadSceneAsync("Shop", false);
    ASSERT_TRUE(op);
    // With activation withheld, the load parks at progress 0.9 however many frames pass, and the
    // scene builder does not run until the flag is set.
    Step(5);
    EXPECT_FALSE(built);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(built);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine->LoadSceneAsync("Nowhere"), nullptr);
}

TEST_F(Lifecycle, FindSkipsInactiveButChildLookupIncludesThem) {
    GameObject* root = GameObject::Create("Root");
    GameObject* hidden = GameObject::Create("Hidden", root);
    GameObject* deep = GameObject::Create("Deep", hidden);
    hidden->SetActive(false);
    // Deep is active itself but sits under an inactive parent, and that is enough to hide it from
    // the global Find. The path lookup through the transform still reaches it.
    EXPECT_EQ(GameObject::Find("Deep"), nullptr);
    EXPECT_EQ(root->transform()->Find("Hidden/Deep"), deep->transform());
    deep->AddComponent<Recorder>("D");
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 1u);
}

TEST_F(Lifecycle, TimeAdvancesWithFramesAndScale) {
    Step(60);
    EXPECT_NEAR(Time::time(), 1.0, 1e-4);
    EXPECT_EQ(Time::frameCount(), 60);
    engine->SetTimeScale(0.5f);
    // At half scale 60 frames add 0.5 s of game time, giving 1.5, while unscaled time gains a full
    // second and reaches 2.0.
    Step(60);
    EXPECT_NEAR(Time::time(), 1.5, 1e-4);
    EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-4);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0, 1e-4);
}

}  // namespace
}  // namespace mm
