#pragma once
// The real game, headless and in-process: the game's scenes registered as the program registers them, a
// fresh data folder and preference store, the real string tables in English, and a recording platform
// implementation (TavroTestSdk) whose answers a test can turn into failures. Boot() opens the entry scene;
// the game goes on from there as it does in a run of the program. Every log line is kept with the active
// scene and the simulated time at which it was written.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "boot/GameBoot.h"
#include "content/EntryScene.h"
#include "content/LoadingScene.h"
#include "content/ShopScene.h"
#include "data/DataController.h"
#include "data/DataManager.h"
#include "data/ItemData.h"
#include "data/OldDataController.h"
#include "data/TimeMangaer.h"
#include "data/UnlockData.h"
#include "framework/ComponentSingleton.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/SceneController.h"
#include "host/DataPaths.h"
#include "host/GameObject.h"
#include "host/Log.h"
#include "host/l10n/LocalizationSystem.h"
#include "platform/AppConfig.h"
#include "platform/TavroSdk.h"
#include "platform/TavroTestSdk.h"
#include "progression/TaskManager.h"
#include "support/EngineFixture.h"
#include "support/GameState.h"
#include "support/TutorialDone.h"

namespace mm::test {

namespace fs = std::filesystem;

class StartupFixture : public EngineFixture {
protected:
    struct LogLine {
        LogLevel level;
        std::string text;
        std::string scene;  // the active scene when it was written
        double time;        // simulated seconds since the engine started
    };

    void SetUp() override {
        EngineFixture::SetUp();
        static int counter = 0;
        dataDir = fs::temp_directory_path() /
                  ("minimart-startup-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        DataPaths::SetDataFolder(dataDir.string());
        ResetGameState();
        l10n::LocalizationSystem::Get().Initialize((fs::path(MINIMART_ASSET_DIR) / "Localization").string(),
                                                    "en");
        sdk = &TavroTestSdk::Install();
        logId = Log::AddListener([this](LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text), engine ? engine->activeScene().name() : "", Now()});
        });
        boot::GameBoot::Register(*engine);
    }

    void TearDown() override {
        Log::RemoveListener(logId);
        EngineFixture::TearDown();
        ResetGameState();
        AppConfig::OverrideAsset(std::nullopt);
        TavroSdk::Shutdown();
        DataPaths::SetAssetFolder("");
        DataPaths::SetDataFolder("");
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }

    // --- running the game ---
    void Boot() {
        test::StartWithTutorialDone();
        ASSERT_TRUE(boot::GameBoot::Boot(*engine));
    }
    double Now() const { return engine ? engine->time() : 0.0; }
    std::string ActiveScene() const { return engine->activeScene().name(); }
    bool InShopScene() const { return ActiveScene() == content::ShopScene::Name; }
    // Steps until done() holds; false when it did not within maxSeconds of game time.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds = 20.0) {
        const int frames = static_cast<int>(maxSeconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Runs a callback after every frame from now on.
    void EveryFrame(std::function<void()> fn) { engine->AddFrameListener(std::move(fn)); }

    // --- what happened ---
    std::vector<TavroTestSdk::TrackedEvent> Tracked(std::string_view eventName) const {
        return sdk->TrackedNamed(eventName);
    }
    const LogLine* FindLine(const std::function<bool(const LogLine&)>& match) const {
        for (const LogLine& l : lines)
            if (match(l)) return &l;
        return nullptr;
    }
    int CountLines(std::string_view text) const {
        int n = 0;
        for (const LogLine& l : lines)
            n += l.text == text ? 1 : 0;
        return n;
    }
    static std::string Text(const KVItems& items, std::string_view key) {
        const KVItems::Value* v = items.Find(key);
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "";
    }
    static bool Has(const KVItems& items, std::string_view key) { return items.Find(key) != nullptr; }

    fs::path dataDir;
    TavroTestSdk* sdk = nullptr;
    std::vector<LogLine> lines;
    int logId = 0;
};

}  // namespace mm::test
