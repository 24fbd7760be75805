// The engine walks, per frame call, only the components whose type overrides that call, in the order they
// were switched on, and keeps those lists in step with enabling, disabling and destruction.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/GameObject.h"
#include "support/EngineFixture.h"

namespace mm {
namespace {

std::vector<std::string> g_calls;

class Quiet : public Component {};

class Updater : public Component {
public:
    explicit Updater(std::string tag) : tag_(std::move(tag)) {}
    void Update() override { g_calls.push_back(tag_ + ":Update"); }

protected:
    std::string tag_;
};

// Inherits its Update from Updater and adds the other two calls.
class EveryCall : public Updater {
public:
    using Updater::Updater;
    void FixedUpdate() override { g_calls.push_back(tag_ + ":FixedUpdate"); }
    void LateUpdate() override { g_calls.push_back(tag_ + ":LateUpdate"); }
};

// An override the engine cannot name from outside still counts.
class HiddenLate : public Component {
private:
    void LateUpdate() override { g_calls.push_back("hidden:LateUpdate"); }
};

class FrameLists : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_calls.clear();
    }
    std::size_t Walked(FrameCall call) const { return engine->FrameListSize(call); }
};

TEST_F(FrameLists, EachTypeIsWalkedOnlyForTheCallsItOverrides) {
    struct Case {
        const char* what;
        std::uint8_t expected;
        std::uint8_t actual;
    };
    const Case cases[] = {
        {"nothing overridden", 0, FrameCallsOf<Quiet>()},
        {"Update only", UpdateCall, FrameCallsOf<Updater>()},
        {"inherited Update plus two", AllFrameCalls, FrameCallsOf<EveryCall>()},
        {"private LateUpdate", LateUpdateCall, FrameCallsOf<HiddenLate>()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;

    GameObject* g = GameObject::Create("g");
    for (int i = 0; i < 100; ++i)
        g->AddComponent<Quiet>();
    g->AddComponent<Updater>("u");
    g->AddComponent<EveryCall>("e");
    g->AddComponent<HiddenLate>();
    EXPECT_EQ(Walked(FixedUpdateCall), 1u);
    EXPECT_EQ(Walked(UpdateCall), 2u);
    EXPECT_EQ(Walked(LateUpdateCall), 2u);

    Step();
    // A fixed step of 1/60 s runs once per 1/60 s frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"e:FixedUpdate", "u:Update", "e:Update", "e:LateUpdate",
                                                 "hidden:LateUpdate"}));
}

TEST_F(FrameLists, OrderFollowsEnablingAndSurvivesDisablingAndDestruction) {
    GameObject* g = GameObject::Create("g");
    auto* a = g->AddComponent<Updater>("a");
    auto* b = g->AddComponent<Updater>("b");
    auto* c = g->AddComponent<Updater>("c");
    Step();
    g_calls.clear();

    // Switched off, b leaves its place; switched on again it goes to the end.
    b->SetEnabled(false);
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Update", "c:Update"}));
    b->SetEnabled(true);
    g_calls.clear();
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Update", "c:Update", "b:Update"}));

    // Destroyed at the end of the frame: the list closes up and keeps the others' order.
    GameObject::Destroy(a);
    Step();
    g_calls.clear();
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:Update", "b:Update"}));
    EXPECT_EQ(Walked(UpdateCall), 2u);

    // Switching the object off takes all of its components off the list.
    g->SetActive(false);
    Step();
    EXPECT_EQ(Walked(UpdateCall), 0u);
    g->SetActive(true);
    EXPECT_EQ(Walked(UpdateCall), 2u);
    (void)c;
}

TEST_F(FrameLists, AComponentSwitchedOffDuringTheWalkIsSkippedAtOnce) {
    GameObject* g = GameObject::Create("g");
    class Switcher : public Component {
    public:
        Component* victim = nullptr;
        void Update() override {
            g_calls.push_back("switcher:Update");
            victim->SetEnabled(false);
        }
    };
    auto* s = g->AddComponent<Switcher>();
    auto* v = g->AddComponent<Updater>("victim");
    s->victim = v;
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"switcher:Update"}));
}

}  // namespace
}  // namespace mm
