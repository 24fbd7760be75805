#pragma once
// The screen manager on a singleton host with the real asset catalogue (an empty asset folder of its own
// plus the registered prefabs), the main canvas asset with test screens, a recording platform facade and a
// capture of the log.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/MainCanvas.h"
#include "data/GameDefine.h"
#include "data/TimeMangaer.h"
#include "data/UnixTimeText.h"
#include "framework/AllAssets_SO.h"
#include "framework/AssetsManager.h"
#include "framework/BaseUI.h"
#include "framework/ComponentSingleton.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/ResPath.h"
#include "framework/ResourcesManager.h"
#include "framework/UIManager.h"
#include "host/DataPaths.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/Log.h"
#include "host/assets/ContentRegistry.h"
#include "host/assets/PrefabAsset.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "platform/AppConfig.h"
#include "platform/TavroSdk.h"
#include "platform/TavroTestSdk.h"
#include "support/EngineFixture.h"

namespace mm::test {

namespace fs = std::filesystem;

// How a test screen sets itself up in InitUiInfo; no mode keeps the UIType's (the canvas data's) mode.
struct ScreenSpec {
    E_UiId id = E_UiId::NullUI;
    std::optional<E_ShowUIMode> mode;
    E_UIRootType root = E_UIRootType::普通窗口;
    bool report = false;
};

// A screen that sets its id, mode, root and report flag after the base set-up, like the game's screens,
// and counts what the manager asks of it.
class TestScreen : public BaseUI {
public:
    explicit TestScreen(ScreenSpec layout) : spec_(layout) {}

    void InitUiInfo() override {
        BaseUI::InitUiInfo();
        uiId = spec_.id;
        if (spec_.mode) uiType->showMode = *spec_.mode;
        uiType->uiRootType = spec_.root;
        needReport = spec_.report;
    }
    void ShowUI() override {
        ++shows;
        BaseUI::ShowUI();
    }
    void HideUI() override {
        ++hides;
        BaseUI::HideUI();
    }
    void Save() override { ++saves; }
    void AddMessageListener() override { ++listenersAdded; }

    int shows = 0;
    int hides = 0;
    int saves = 0;
    int listenersAdded = 0;

private:
    ScreenSpec spec_;
};

using Ids = std::vector<E_UiId>;
using Groups = std::vector<std::vector<E_UiId>>;

// A generic screen: its id and settings come from the canvas data only.
class GenericScreen : public BaseUI {};

// The game's ids with the modes, roots and report flags their screens set.
inline const ScreenSpec HudSpec{E_UiId::HUD, std::nullopt, E_UIRootType::置顶, false};
inline const ScreenSpec ScreenControlSpec{E_UiId::ScreenControl, E_ShowUIMode::隐藏其它,
                                          E_UIRootType::普通窗口, false};
inline const ScreenSpec ShopSpec{E_UiId::Shop, E_ShowUIMode::隐藏其它, E_UIRootType::普通窗口, true};
inline const ScreenSpec CounterSpec{E_UiId::Counter, E_ShowUIMode::隐藏其它, E_UIRootType::普通窗口, false};
inline const ScreenSpec DailyCounterSpec{E_UiId::DailyCounter, E_ShowUIMode::不处理, E_UIRootType::置顶,
                                         true};
inline const ScreenSpec LevelUpSpec{E_UiId::LevelUp, std::nullopt, E_UIRootType::置顶, false};

class ScreenFixture : public EngineFixture {
protected:
    static constexpr glm::vec2 PhoneScreen{2340.0f, 1080.0f};
    // Clock state the screen reports carry: game day 3, 6 days played (last entered a minute ago).
    static constexpr float SavedGameTime = 3 * 600 + 300;
    static constexpr int SavedPlayDays = 6;

    void SetUp() override {
        EngineFixture::SetUp();
        static int counter = 0;
        folder = fs::temp_directory_path() /
                 ("minimart-screens-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(folder);
        fs::create_directories(folder / "assets");
        fs::create_directories(folder / "data");
        DataPaths::SetAssetFolder((folder / "assets").string());
        DataPaths::SetDataFolder((folder / "data").string());
        Input::Clear();
        Input::SetScreenSize(PhoneScreen);
        EventDispatcher::Cleanup();
        GameDefine::dicPath.clear();
        content::MainCanvas::ClearScreens();
        content::MainCanvas::Register();
        AllAssets_SO::Register();
        sdk = &TavroTestSdk::Install();
        GameTool::needDebugLogShow = true;
        logId = Log::AddListener([this](LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });

        GameTool::SetFloat(TimeMangaer::GameTimeKey, SavedGameTime);
        GameTool::SetInt(TimeMangaer::PlayDaysKey, SavedPlayDays);
        GameTool::SetString(TimeMangaer::LastEnterTimeKey,
                            UnixTimeText::Format(static_cast<int64_t>(FixedUnixTime) - 60));
        host = GameObject::Create(SingletonHostName);
        host->AddComponent<TimeMangaer>();
        host->AddComponent<ResourcesManager>();
        manager = host->AddComponent<UIManager>();
        assets = GameObject::Create("AssetsManager")->AddComponent<AssetsManager>();
    }

    void TearDown() override {
        Log::RemoveListener(logId);
        content::MainCanvas::ClearScreens();
        BaseUI::reportDays = nullptr;
        GameDefine::dicPath.clear();
        EventDispatcher::Cleanup();
        GameTool::needDebugLogShow = false;
        AppConfig::OverrideAsset(std::nullopt);
        TavroSdk::Shutdown();
        Input::Clear();
        EngineFixture::TearDown();
        DataPaths::SetAssetFolder("");
        DataPaths::SetDataFolder("");
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // --- building the canvas ---
    // Adds a test screen built under `builtUnder` (its own root unless a test says otherwise).
    void AddScreen(const std::string& name, const ScreenSpec& layout,
                   std::optional<E_UIRootType> builtUnder = {}) {
        content::MainCanvas::AddScreen(name, builtUnder.value_or(layout.root),
                                       [name, layout](GameObject* root) {
                                           GameObject* screen = GameObject::Create(name, root);
                                           screen->AddComponent<ui::RectTransform>();
                                           screen->AddComponent<ui::Image>();
                                           screen->AddComponent<TestScreen>(layout);
                                           return screen;
                                       });
    }
    // Adds a generic screen whose id and settings are canvas data.
    void AddGenericScreen(const std::string& name, E_UiId id, UIType type) {
        content::MainCanvas::AddScreen(name, type.uiRootType, [name, id, type](GameObject* root) {
            GameObject* screen = GameObject::Create(name, root);
            screen->AddComponent<ui::RectTransform>();
            auto* ui = screen->AddComponent<GenericScreen>();
            ui->SetUiId(id);
            ui->SetUIType(type);
            return screen;
        });
    }
    void AddGameScreens() {
        AddScreen("UI_Hud", HudSpec);
        AddScreen("UI_ScreenControl", ScreenControlSpec);
        AddScreen("UI_Shop", ShopSpec);
        AddScreen("UI_Counter", CounterSpec);
        AddScreen("UI_DailySettle", DailyCounterSpec);
        AddScreen("UI_LevelUp", LevelUpSpec);
        AddGenericScreen("UI_StorgUnlock", E_UiId::StorgUnlock, UIType{});
        AddGenericScreen("UI_CounterUpGradeUnlock", E_UiId::CounterUpGradeUnlock, UIType{});
    }

    // --- start-up as the game runs it ---
    // Loads the catalogue and creates the canvas from its asset, as the boot routine does.
    GameObject* CreateCanvas() {
        const auto load = assets->LoadAllAssets();
        for (int i = 0; i < 600 && !load->IsDone(); ++i)
            Step();
        EXPECT_TRUE(assets->IsAssetDownloadSuccess);
        const auto prefab = ResourcesManager::Instance()->LoadResources<PrefabAsset>(
            ResPath::UIPrefabs + "Main.UI.Canvas", false);
        EXPECT_NE(prefab, nullptr);
        return prefab ? prefab->Instantiate() : nullptr;
    }
    // InitUIManager and the registration routine, stepped to its end.
    void Boot() {
        canvas = CreateCanvas();
        manager->InitUIManager(canvas);
        manager->StartRoutine(manager->LoadDataAsync());
        for (int i = 0; i < 600 && !manager->IsAllInit(); ++i)
            Step();
        ASSERT_TRUE(manager->IsAllInit());
        lines.clear();
    }

    // --- reading ---
    TestScreen* Screen(E_UiId id) const { return dynamic_cast<TestScreen*>(manager->GetUI(id)); }
    bool Logged(const std::string& text) const {
        for (const auto& l : lines)
            if (l.second == text) return true;
        return false;
    }
    bool Logged(LogLevel level, const std::string& text) const {
        for (const auto& l : lines)
            if (l.first == level && l.second == text) return true;
        return false;
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.first == LogLevel::Error) out.push_back(l.second);
        return out;
    }
    fs::path folder;
    TavroTestSdk* sdk = nullptr;
    GameObject* host = nullptr;
    UIManager* manager = nullptr;
    AssetsManager* assets = nullptr;
    GameObject* canvas = nullptr;
    std::vector<std::pair<LogLevel, std::string>> lines;
    int logId = 0;
};

}  // namespace mm::test
