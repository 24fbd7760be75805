// Scripts played on a small screen of real widgets: every touch goes through Input, the event system and
// the widgets' handlers, as a finger's would.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "boot/script/ScriptPlayer.h"
#include "boot/script/ScriptRunner.h"
#include "host/Component.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/PrefStore.h"
#include "host/Transform.h"
#include "host/physics/BoxCollider.h"
#include "host/render/Camera.h"
#include "host/ui/Button.h"
#include "host/ui/PointerHandlers.h"
#include "host/ui/Text.h"
#include "host/ui/VirtualJoystick.h"
#include "ui/UiFixture.h"

namespace mm::test {
namespace {

using script::ScriptRunner;

// Steps the test's engine; `limit` frames at most when set.
class TestHost : public script::ScriptHost {
public:
    explicit TestHost(std::unique_ptr<Engine>& engine) : engine_(engine) {}
    bool StepFrame() override {
        if (limit >= 0 && frames >= limit) return false;
        engine_->Step(FrameTime);
        ++frames;
        return true;
    }
    bool Screenshot(const std::string&, std::string& error) override {
        error = "no window";
        return false;
    }
    bool windowed() const override { return false; }

    long frames = 0;
    long limit = -1;

private:
    std::unique_ptr<Engine>& engine_;
};

// A stand-in body for the player hooks: walks on the floor along the joystick (forward +y, right +x) at
// 2 m/s, turns with drags on the look area, and reports through ScriptPlayer.
class Walker : public Component, public ui::IDragHandler {
public:
    static constexpr float Speed = 2.0f;
    static constexpr float DegreesPerPixel = 0.2f;

    void Update() override {
        if (!stick) return;
        const glm::vec2 v = stick->Direction();
        const glm::vec3 f = Forward();
        const glm::vec3 r{f.z, 0.0f, -f.x};
        position += (r * v.x + f * v.y) * Speed * Engine::Get().deltaTime();
        if (camera) {
            camera->transform()->SetPosition(position + glm::vec3(0.0f, 1.6f, 0.0f));
            camera->transform()->SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
                                             glm::angleAxis(glm::radians(-pitch), glm::vec3(1, 0, 0)));
        }
    }
    void OnDrag(ui::PointerEventData& e) override {
        yaw += e.delta.x * DegreesPerPixel;
        pitch = std::clamp(pitch + e.delta.y * DegreesPerPixel, -pitchLimit, pitchLimit);
    }
    glm::vec3 Forward() const { return {std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw))}; }

    ui::VirtualJoystick* stick = nullptr;
    render::Camera* camera = nullptr;
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
    float pitch = 0.0f;
    float pitchLimit = 80.0f;
};

class ScriptRunnerTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* ok = Panel("OK", nullptr, {100, 100}, {200, 80});
        ok->AddComponent<ui::Button>()->onClick.AddListener([this] { ++clicks; });
        GameObject* label = Widget("Label", ok, {0, 0}, {200, 80});
        label->AddComponent<ui::Text>()->SetText("Buy 3 boxes");
        // A panel over the right half of "Covered".
        GameObject* covered = Panel("Covered", nullptr, {400, 100}, {200, 80});
        covered->AddComponent<ui::Button>()->onClick.AddListener([this] { ++clicks; });
        Panel("Sheet", nullptr, {380, 80}, {300, 200});
        GameObject* hidden = Panel("Hidden", nullptr, {700, 100}, {100, 100});
        hidden->SetActive(false);
        PrefStore::Get().SetFloat("GameTime", 225.0f);
        PrefStore::Get().SetString("USE_LANGUAGE_NAME", "en");
        script::ScriptPlayer::Clear();
    }
    void TearDown() override {
        script::ScriptPlayer::Clear();
        UiFixture::TearDown();
    }

    // The joystick on the left and the look area on the right, as the control screen lays them out.
    ui::VirtualJoystick* AddControls() {
        GameObject* pad = Panel("Joystick", nullptr, {200, 200}, {240, 240});
        auto* stick = pad->AddComponent<ui::VirtualJoystick>();
        stick->SetDeadZone(0.1f);
        Panel("视角移动区域", nullptr, {700, 0}, {580, 720});
        return stick;
    }

    Walker* AddWalker(ui::VirtualJoystick* stick) {
        walker = GameObject::Find("视角移动区域")->AddComponent<Walker>();
        walker->stick = stick;
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag(render::Camera::MainCameraTag);
        walker->camera = eye->AddComponent<render::Camera>();
        const Handle<Walker> w(walker);
        script::ScriptPlayer::Set({
            .present = [w] { return static_cast<bool>(w); },
            .position = [w] { return w ? w->position : glm::vec3(0.0f); },
            .forward = [w] { return w ? w->Forward() : glm::vec3(0.0f, 0.0f, 1.0f); },
            .state = [] { return std::string("空手"); },
        });
        return walker;
    }

    // Runs the script; answers the exit code and keeps the output.
    int Run(const std::string& text) {
        const script::Script s = script::ScriptParser::Parse(text);
        EXPECT_TRUE(s.ok()) << (s.errors.empty() ? "" : s.errors[0].message);
        std::FILE* out = std::tmpfile();
        int code = -1;
        {
            ScriptRunner runner(*engine, host, out);
            code = runner.Run(s, "test");
            failedLine = runner.failedLine();
            quitByScript = runner.quitByScript();
        }
        std::rewind(out);
        output.clear();
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, out))
            output += buffer;
        std::fclose(out);
        return code;
    }

    bool Said(const std::string& text) const { return output.find(text) != std::string::npos; }

    TestHost host{engine};
    int clicks = 0;
    int failedLine = 0;
    bool quitByScript = false;
    std::string output;
    Walker* walker = nullptr;
};

TEST_F(ScriptRunnerTest, TapPressesAndReleasesTheWidgetThroughTheEventSystem) {
    EXPECT_EQ(Run("tap OK\ntap OK\nexpect text OK contains \"3 boxes\""), ScriptRunner::Passed) << output;
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(Said("script line 1, frame 2: tap OK -> ok")) << output;
    EXPECT_TRUE(
        Said("script line 3, frame 4: expect text OK contains \"3 boxes\" -> ok (text OK is Buy 3 boxes)"))
        << output;
    EXPECT_TRUE(Said("test: passed, 3 commands"));
}

TEST_F(ScriptRunnerTest, AWidgetThatCannotBeTouchedFailsWithWhatWasInTheWay) {
    struct Case {
        const char* path;
        const char* says;
    };
    const Case cases[] = {
        {"Covered", "'Covered' is covered by 'Sheet'"},
        {"Hidden", "'Hidden' is not shown"},
        {"Nowhere", "no object named 'Nowhere' in the loaded scenes"},
        {"OK/Missing", "'OK' has no child 'Missing'"},
    };
    for (const Case& c : cases) {
        const long before = engine->frameCount();
        EXPECT_EQ(Run(std::string("wait frames 1\ntap ") + c.path + "\nwait frames 1"), ScriptRunner::Failed);
        EXPECT_EQ(failedLine, 2) << c.path;
        EXPECT_TRUE(Said(std::string("-> FAILED: ") + c.says + " (waited 5 s)")) << output;
        EXPECT_TRUE(Said("test: FAILED at line 2")) << output;
        // It waited the 5 s for the widget before giving up, then stopped.
        EXPECT_NEAR(engine->frameCount() - before, 1 + 300, 2) << c.path;
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptRunnerTest, TapWaitsForAWidgetThatAppearsLater) {
    GameObject* hidden = GameObject::Find("OK");
    hidden->SetActive(false);
    engine->AddFrameListener([&] {
        if (engine->frameCount() == 30) hidden->SetActive(true);
    });
    EXPECT_EQ(Run("tap OK"), ScriptRunner::Passed) << output;
    EXPECT_EQ(clicks, 1);
    EXPECT_GE(engine->frameCount(), 30);
}

TEST_F(ScriptRunnerTest, ChecksCompareValuesAndAFailedCheckStopsTheRunAtItsLine) {
    const std::string script =
        "expect pref GameTime = 225\n"  // a saved 225.0
        "expect pref USE_LANGUAGE_NAME = en\n"
        "expect money = 20\n"  // the account's default
        "expect count O? = 1\n"
        "expect count * >= 5\n"
        "print pref GameTime\n"
        "print pref NoSuchKey\n"
        "expect money = 21\n"
        "tap OK\n";
    EXPECT_EQ(Run(script), ScriptRunner::Failed) << output;
    EXPECT_EQ(failedLine, 8);
    EXPECT_TRUE(Said("print pref GameTime -> ok (pref GameTime = 225)")) << output;
    EXPECT_TRUE(Said("print pref NoSuchKey -> ok (pref NoSuchKey: no saved key 'NoSuchKey')")) << output;
    EXPECT_TRUE(Said("expect money = 21 -> FAILED: money is 20")) << output;
    EXPECT_EQ(clicks, 0) << "nothing runs after the failed check";
}

TEST_F(ScriptRunnerTest, WaitUntilStepsUntilTheConditionHoldsOrTimesOut) {
    engine->AddFrameListener([&] {
        if (engine->frameCount() == 90) PrefStore::Get().SetInt("Ready", 1);
        if (engine->frameCount() == 95) Log::Info("货物物流：到达");
    });
    EXPECT_EQ(Run("wait until pref Ready = 1\nexpect frame = 90\nwait until log \"货物物流\" timeout 1\n"
                  "expect frame = 95"),
              ScriptRunner::Passed)
        << output;
    EXPECT_EQ(Run("wait until pref Ready = 2 timeout 0.5"), ScriptRunner::Failed);
    EXPECT_TRUE(Said("-> FAILED: not within 0.5 s: pref Ready is 1")) << output;
}

TEST_F(ScriptRunnerTest, WaitCountsFramesAndGameSeconds) {
    EXPECT_EQ(Run("wait frames 7\nexpect frame = 7\nwait seconds 0.5\nexpect frame = 37\nwait frames 0"),
              ScriptRunner::Passed)
        << output;
    // Slowed game time takes more frames for the same game seconds.
    engine->SetTimeScale(0.5f);
    EXPECT_EQ(Run("wait seconds 0.5\nexpect frame = 97"), ScriptRunner::Passed) << output;
    // A stopped clock does not hang the script.
    engine->SetTimeScale(0.0f);
    EXPECT_EQ(Run("wait seconds 0.5"), ScriptRunner::Failed);
    EXPECT_TRUE(Said("game time stands still")) << output;
}

TEST_F(ScriptRunnerTest, TheRunEndingStopsTheScriptAsAFailure) {
    host.limit = 10;
    EXPECT_EQ(Run("wait frames 5\nwait frames 50\nexpect money = 20"), ScriptRunner::Failed);
    EXPECT_EQ(failedLine, 2);
    EXPECT_TRUE(Said("the run ended")) << output;
}

TEST_F(ScriptRunnerTest, QuitEndsTheScriptThere) {
    EXPECT_EQ(Run("tap OK\nquit\ntap OK"), ScriptRunner::Passed) << output;
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(quitByScript);
    EXPECT_EQ(Run("tap OK"), ScriptRunner::Passed) << output;
    EXPECT_FALSE(quitByScript) << "a script that runs to its end leaves a windowed game playing";
}

TEST_F(ScriptRunnerTest, HoldKeepsTheFingerDownForTheSecondsAndDragMovesIt) {
    GameObject* ok = GameObject::Find("OK");
    struct Recorder : Component, ui::IPointerDownHandler, ui::IPointerUpHandler, ui::IDragHandler {
        void OnPointerDown(ui::PointerEventData&) override { downAt = Engine::Get().frameCount(); }
        void OnPointerUp(ui::PointerEventData&) override { upAt = Engine::Get().frameCount(); }
        void OnDrag(ui::PointerEventData& e) override { dragged += e.delta; }
        long downAt = -1, upAt = -1;
        glm::vec2 dragged{0.0f};
    };
    auto* rec = ok->AddComponent<Recorder>();
    EXPECT_EQ(Run("hold OK 1"), ScriptRunner::Passed) << output;
    EXPECT_NEAR(rec->upAt - rec->downAt, 61, 1);
    EXPECT_EQ(clicks, 1) << "a held button still clicks on release";
    EXPECT_EQ(Run("drag OK 0 -150"), ScriptRunner::Passed) << output;
    // The drag threshold keeps the first pixels of the way.
    EXPECT_NEAR(rec->dragged.x, 0.0f, 1e-3f);
    EXPECT_LT(rec->dragged.y, -100.0f);
    EXPECT_GE(rec->dragged.y, -150.0f);
}

TEST_F(ScriptRunnerTest, KeyHoldsTheKeyForTheSeconds) {
    int framesHeld = 0;
    engine->AddFrameListener([&] { framesHeld += Input::GetKey(Key::Space) ? 1 : 0; });
    EXPECT_EQ(Run("key Space 0.5\nkey E 0"), ScriptRunner::Passed) << output;
    EXPECT_NEAR(framesHeld, 31, 1);
    EXPECT_FALSE(Input::GetKey(Key::Space));
}

TEST_F(ScriptRunnerTest, StickHoldsTheJoystickAtTheVector) {
    ui::VirtualJoystick* stick = AddControls();
    std::vector<glm::vec2> seen;
    engine->AddFrameListener([&] {
        if (stick->IsHeld()) seen.push_back(stick->Direction());
    });
    EXPECT_EQ(Run("stick 0.6 -0.8 1\nstick 0 0.5 0.2"), ScriptRunner::Passed) << output;
    ASSERT_GT(seen.size(), 60u);
    // After the press frame, the stick reads the vector for the whole hold.
    EXPECT_NEAR(seen[30].x, 0.6f, 1e-3f);
    EXPECT_NEAR(seen[30].y, -0.8f, 1e-3f);
    EXPECT_NEAR(seen.back().y, 0.5f, 1e-3f);
    EXPECT_FALSE(stick->IsHeld());
}

TEST_F(ScriptRunnerTest, BodyCommandsNeedTheControlsAndThePlayer) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case withoutControls[] = {
        {"stick 0 1 1", "no joystick shown in this scene"},
        {"look 10 0", "no look area '视角移动区域' shown in this scene"},
        {"walk-to OK", "no player in this scene"},
        {"look-at OK", "no player in this scene"},
        {"expect state 空手", "no player in this scene"},
        {"print state", "state: no player in this scene"},
    };
    for (const Case& c : withoutControls) {
        Run(std::string("wait frames 1\n") + c.line);
        EXPECT_TRUE(Said(c.says)) << c.line << ": " << output;
        if (std::string(c.line).starts_with("print")) continue;
        EXPECT_EQ(failedLine, 2) << c.line;
    }
    AddWalker(AddControls());
    EXPECT_EQ(Run("expect state 空手\nwalk-to Nowhere"), ScriptRunner::Failed);
    EXPECT_TRUE(Said("no object named 'Nowhere' shown in this scene")) << output;
}

TEST_F(ScriptRunnerTest, WalkToSteersTheJoystickUntilThePlayerStandsWithinTheDistance) {
    AddWalker(AddControls());
    walker->yaw = 90.0f;  // facing +x; the goal lies behind and to the left
    GameObject* goal = GameObject::Create("Computer");
    goal->transform()->SetPosition({-3.0f, 0.0f, 4.0f});
    EXPECT_EQ(Run("walk-to Computer within 0.5\nexpect distance Computer <= 0.5"), ScriptRunner::Passed)
        << output;
    EXPECT_LT(glm::length(glm::vec2(walker->position.x + 3.0f, walker->position.z - 4.0f)), 0.5f);
    // 5 m at 2 m/s, slowing at the end: a few seconds, not the minute of the limit.
    EXPECT_LT(engine->frameCount(), 60 * 5);
}

TEST_F(ScriptRunnerTest, LookAtDragsTheLookAreaUntilTheObjectIsUnderTheScreenCentre) {
    AddWalker(AddControls());
    GameObject* goal = GameObject::Create("Computer");
    goal->transform()->SetPosition({4.0f, 2.5f, 3.0f});
    Step();
    EXPECT_EQ(Run("look-at Computer"), ScriptRunner::Passed) << output;
    const glm::vec3 p = walker->camera->WorldToScreenPoint(goal->transform()->Position(), Screen);
    EXPECT_GT(p.z, 0.0f);
    EXPECT_LT(std::abs(p.x - Screen.x * 0.5f), Screen.y * 0.02f + 1.0f);
    EXPECT_LT(std::abs(p.y - Screen.y * 0.5f), Screen.y * 0.02f + 1.0f);
    // Behind the player: it turns round first.
    goal->transform()->SetPosition({-1.0f, 1.6f, -6.0f});
    EXPECT_EQ(Run("look-at Computer"), ScriptRunner::Passed) << output;
}

// The player's eyes at 1.6 m look 45° up or down at most, as the shop's player does: a crate lying close by
// is looked at when the screen centre falls on it, wherever the view was; what the centre cannot reach fails.
TEST_F(ScriptRunnerTest, LookAtTurnsWithinThePlayersPitchLimits) {
    AddWalker(AddControls());
    walker->pitchLimit = 45.0f;
    GameObject* crate = GameObject::Create("Crate");
    crate->AddComponent<BoxCollider>()->SetSize({0.5f, 0.3f, 0.4f});
    GameObject* sign = GameObject::Create("Sign");
    sign->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.05f});
    struct Case {
        const char* what;
        glm::vec3 crateAt;
        float startYaw;
        float startPitch;
        bool lookable;
        const char* says;
    };
    const Case cases[] = {
        // 1.2 m ahead, its middle 50° below the eyes: the view stops at 45° with the centre on its top.
        {"close crate", {0.3f, 0.15f, 1.2f}, 0.0f, 0.0f, true, "the screen centre falls on it"},
        // The same after looking far down and away.
        {"after looking down", {0.3f, 0.15f, 1.2f}, 150.0f, -45.0f, true, "the screen centre falls on it"},
        // Far enough to be centred, behind the player who looks at the floor.
        {"far behind", {-1.0f, 0.15f, -4.0f}, 20.0f, -45.0f, true, "centred after"},
        // At the player's feet: 80° down, out of every view the player has.
        {"at the feet", {0.0f, 0.15f, 0.25f}, 0.0f, 0.0f, false, "cannot be looked at from here"},
    };
    for (const Case& c : cases) {
        crate->transform()->SetPosition(c.crateAt);
        walker->yaw = c.startYaw;
        walker->pitch = c.startPitch;
        Step(2);
        EXPECT_EQ(Run("look-at Crate"), c.lookable ? ScriptRunner::Passed : ScriptRunner::Failed)
            << c.what << ": " << output;
        EXPECT_TRUE(Said(c.says)) << c.what << ": " << output;
        EXPECT_LE(std::abs(walker->pitch), 45.0f) << c.what;
        if (c.lookable) {
            const render::Ray ray = walker->camera->ScreenPointToRay(Screen * 0.5f, Screen);
            // The gaze's ray, followed to the crate's distance, lies within its box.
            const glm::vec3 to = c.crateAt - ray.origin;
            const glm::vec3 at = ray.origin + ray.direction * glm::dot(to, ray.direction);
            EXPECT_LT(glm::length(glm::vec2(at.x - c.crateAt.x, at.z - c.crateAt.z)), 0.35f) << c.what;
        }
    }
    // An object high above is met at the upper limit the same way.
    sign->transform()->SetPosition({0.0f, 4.0f, 0.5f});
    EXPECT_EQ(Run("look-at Sign"), ScriptRunner::Failed) << output;
    EXPECT_TRUE(Said("above eye level, the player looks 45° up at most")) << output;
}

// A value takes the kind the game reads its key as (the account reads its money as a number with a
// fraction and ignores a whole number stored there), else the kind the key holds, else the kind it reads as.
TEST_F(ScriptRunnerTest, SetPrefStoresTheKindTheKeyIsReadAs) {
    PrefStore& prefs = PrefStore::Get();
    prefs.SetString("FreeText", "abc");
    prefs.SetFloat("HeldNumber", 1.5f);
    struct Case {
        const char* line;
        const char* key;
        PrefKind kind;
    };
    const Case cases[] = {
        {"set pref CurrentMoney 3000", "CurrentMoney", PrefKind::Float},
        {"set pref ProductPrice_4 2", "ProductPrice_4", PrefKind::Float},
        {"set pref GameTime 300", "GameTime", PrefKind::Float},
        {"set pref CurrentLevel 3", "CurrentLevel", PrefKind::Int},
        {"set pref FreeText 12", "FreeText", PrefKind::String},
        {"set pref HeldNumber 7", "HeldNumber", PrefKind::Float},
        {"set pref NewWhole 7", "NewWhole", PrefKind::Int},
        {"set pref NewNumber 7.25", "NewNumber", PrefKind::Float},
        {"set pref NewText seven", "NewText", PrefKind::String},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line), ScriptRunner::Passed) << c.line << ": " << output;
        EXPECT_EQ(prefs.KindOf(c.key), c.kind) << c.line;
    }
    EXPECT_EQ(Run("expect money = 3000\nexpect pref CurrentMoney = 3000"), ScriptRunner::Passed) << output;
    // A whole number's key refuses a fraction and keeps its value.
    EXPECT_EQ(Run("set pref CurrentLevel 3.5"), ScriptRunner::Failed);
    EXPECT_TRUE(Said("pref CurrentLevel takes a whole number, not '3.5'")) << output;
    EXPECT_EQ(prefs.GetInt("CurrentLevel"), 3);
    EXPECT_EQ(Run("set pref CurrentMoney lots"), ScriptRunner::Failed);
    EXPECT_EQ(prefs.GetFloat("CurrentMoney"), 3000.0f);
}

TEST_F(ScriptRunnerTest, ScreenshotsAreSkippedHeadless) {
    EXPECT_EQ(Run("screenshot /tmp/never.png"), ScriptRunner::Passed);
    EXPECT_TRUE(Said("skipped: a headless run draws nothing")) << output;
}

}  // namespace
}  // namespace mm::test
