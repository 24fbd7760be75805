// A box played with through the game's own controls, as a finger would: the shop delivers a carton
// (BoxGenerateByID); a script walks to it, takes it, opens it, throws it, takes it again and throws it into
// the trash can for its tenth of money; a restart keeps the other box. The script runs in-process on the
// booted game through the script runner, because only the shop can place a box (no control does).

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "boot/script/ScriptParser.h"
#include "boot/script/ScriptRunner.h"
#include "boxes/BoxGameFixture.h"
#include "host/Engine.h"

namespace mm {
namespace {

class Host final : public script::ScriptHost {
public:
    explicit Host(std::unique_ptr<Engine>& engine) : engine_(engine) {}
    bool StepFrame() override {
        engine_->Step(test::FrameTime);
        return true;
    }
    bool Screenshot(const std::string&, std::string& error) override {
        error = "headless";
        return false;
    }
    bool windowed() const override { return false; }

private:
    std::unique_ptr<Engine>& engine_;
};

class BoxScenarioTest : public test::BoxGameFixture {
protected:
    int RunScript(const std::string& text) {
        const script::Script s = script::ScriptParser::Parse(text);
        EXPECT_TRUE(s.ok()) << (s.errors.empty() ? "" : s.errors[0].message);
        std::FILE* out = std::tmpfile();
        Host host(engine);
        int code = -1;
        {
            script::ScriptRunner runner(*engine, host, out);
            code = runner.Run(s, "boxes");
        }
        std::rewind(out);
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, out))
            output += buffer;
        std::fclose(out);
        return code;
    }
    std::string output;
};

TEST_F(BoxScenarioTest, ACartonIsWalkedToTakenOpenedThrownTakenAgainAndThrownAway) {
    BootToShop();
    Shop()->BoxGenerateByID(8);  // a carton of milk
    ASSERT_TRUE(WaitForBoxes(1));
    Boxes()[0]->gameObject()->SetName("Milk.Box");
    Shop()->BoxGenerateByID(0);  // a crate of apples, left alone
    ASSERT_TRUE(WaitForBoxes(2));
    Boxes()[1]->gameObject()->SetName("Apple.Box");
    StepSeconds(2.0);
    const std::string script = R"(wait until screen ScreenControl = shown timeout 5
walk-to Milk.Box within 2.8
look-at Milk.Box
tap 功能.btn
wait seconds 1
expect state = 手拿容器
tap 开关箱子.btn
wait seconds 0.8
tap 功能.btn
wait seconds 1.5
expect state = 空手
walk-to Milk.Box within 2.8
look-at Milk.Box
tap 功能.btn
wait seconds 1
expect state = 手拿容器
walk-to 垃圾桶 within 2.3
look-at 垃圾桶
tap 功能.btn
wait seconds 2.5
expect state = 空手
expect money > 20.09
expect money < 20.11
expect count Milk.Box = 0
)";
    ASSERT_EQ(RunScript(script), script::ScriptRunner::Passed) << output;
    ASSERT_EQ(SavedBoxes().size(), 1u);
    EXPECT_EQ(SavedBoxes()[0].type, 0);
    Restart();
    ASSERT_TRUE(WaitForBoxes(1));
    EXPECT_EQ(Boxes()[0]->thisID, 0);
    EXPECT_EQ(Boxes()[0]->hasCount, 16);
}

}  // namespace
}  // namespace mm
