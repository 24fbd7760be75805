/*
 * Checks which locale the game starts in and how the player's choice is kept. LoadData takes the
 * locale list from the localisation service and selects the saved name, or a default if none is
 * saved or it is not in the list. NextLocale and LastLocale then step through the list. The index,
 * the service's selected locale and the saved name must agree after each choice, so the tests
 * mostly check them together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "L10nFixture.h"
#include "framework/GameTool.h"
#include "framework/LocalizationManager.h"
#include "host/GameObject.h"
#include "host/l10n/LocalizationSystem.h"

namespace mm {
namespace {

using l10n::LocalizationSystem;
using test::LogCapture;

class LocalizationManagerTest : public test::L10nFixture {
protected:
    // Writes the list and starts the service before the manager is created. LoadData is left to
    // the test, so that a saved language or another selection can be set up first.
    LocalizationManager* StartManager(const std::vector<std::string>& locales) {
        WriteLocales(locales);
        StartLocalization();
        GameObject* host = GameObject::Create(SingletonHostName);
        host->AddComponent<LocalizationManager>();
        return LocalizationManager::Instance();
    }
    // Needs a selected locale, so the test without locales does not call it.
    static std::string Selected() { return LocalizationSystem::Get().SelectedLocale()->name; }
    static std::string Saved() { return GameTool::GetString(LocalizationManager::UseLanguageNameKey); }
};

// With nothing saved and at least three locales, index 2 is taken: "C" of A to D. The choice is
// saved at once, so the next start finds it.
TEST_F(LocalizationManagerTest, ANewPlayerGetsTheThirdLocaleAndItIsSaved) {
    LocalizationManager* manager = StartManager({"A", "B", "C", "D"});
    ASSERT_NE(manager, nullptr);
    LogCapture log;
    manager->LoadData();
    EXPECT_EQ(manager->onUseLocaleIndex, 2);
    EXPECT_EQ(Selected(), "C");
    EXPECT_EQ(Saved(), "C");
    EXPECT_TRUE(manager->IsAllInit());
    EXPECT_EQ(manager->allLocales.size(), 4u);
    // The diagnostic log is on in this fixture, and each locale read is logged once.
    for (const char* name : {"A", "B", "C", "D"})
        EXPECT_EQ(log.Count(std::string("读取到多语言配置：") + name), 1);
}

TEST_F(LocalizationManagerTest, WithFewerThanThreeLocalesANewPlayerGetsTheFirst) {
    LocalizationManager* manager = StartManager({"A", "B"});
    // "A" is already the start-up locale. Selecting "B" first shows that LoadData itself goes back
    // to the first.
    LocalizationSystem::Get().SelectLocale("B");
    manager->LoadData();
    EXPECT_EQ(manager->onUseLocaleIndex, 0);
    EXPECT_EQ(Selected(), "A");
    EXPECT_EQ(Saved(), "A");
}

TEST_F(LocalizationManagerTest, TheSavedLocaleIsSelectedAgain) {
    LocalizationManager* manager = StartManager({"A", "B", "C", "D"});
    // "D" is neither the start-up locale "A" nor the new player's "C", so only the saved name can
    // lead to it.
    GameTool::SetString(LocalizationManager::UseLanguageNameKey, "D");
    manager->LoadData();
    EXPECT_EQ(manager->onUseLocaleIndex, 3);
    EXPECT_EQ(Selected(), "D");
}

// An unknown saved name leads to index 0, not to the new player's index 2, and the save is
// overwritten with the locale now in use.
TEST_F(LocalizationManagerTest, ASavedLocaleThatNoLongerExistsFallsBackToTheFirstWithAnError) {
    LocalizationManager* manager = StartManager({"A", "B", "C", "D"});
    GameTool::SetString(LocalizationManager::UseLanguageNameKey, "fr");
    GameTool::needDebugLogShow = false;  // the error is written even with the diagnostic log off
    LogCapture log;
    manager->LoadData();
    EXPECT_EQ(manager->onUseLocaleIndex, 0);
    EXPECT_EQ(Selected(), "A");
    EXPECT_EQ(Saved(), "A");
    // With the diagnostic lines off, the error is the only line left.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines[0].text,
              "语言管理：读取存档【fr】语言后设置失败，是否丢失了对应的语言配置，将会重置语言为[A]");
}

// With three locales the index goes 2, 0, 2, 1, 2, passing each end once before stepping inside
// the list.
TEST_F(LocalizationManagerTest, NextAndLastLocaleWrapAtEitherEndAndSaveTheChoice) {
    LocalizationManager* manager = StartManager({"A", "B", "C"});
    manager->LoadData();  // C, the last
    manager->NextLocale();
    EXPECT_EQ(manager->onUseLocaleIndex, 0);
    EXPECT_EQ(Selected(), "A");
    EXPECT_EQ(Saved(), "A");
    manager->LastLocale();
    EXPECT_EQ(manager->onUseLocaleIndex, 2);
    EXPECT_EQ(Selected(), "C");
    EXPECT_EQ(Saved(), "C");
    manager->LastLocale();
    EXPECT_EQ(Selected(), "B");
    manager->NextLocale();
    EXPECT_EQ(Selected(), "C");
}

// With an empty list there is no index to wrap, so stepping either way must do nothing, and no
// language name may be saved.
TEST_F(LocalizationManagerTest, WithoutLocalesNothingIsSelectedOrSaved) {
    LocalizationManager* manager = StartManager({});
    LogCapture log;
    manager->LoadData();
    manager->NextLocale();
    manager->LastLocale();
    EXPECT_TRUE(manager->allLocales.empty());
    EXPECT_FALSE(GameTool::HasKey(LocalizationManager::UseLanguageNameKey));
    EXPECT_TRUE(log.Contains("语言管理：没有可用的语言配置"));
}

TEST_F(LocalizationManagerTest, TheGamesOwnLocalesStartANewPlayerInEnglish) {
    LocalizationSystem::Get().Initialize("", std::string());
    GameObject::Create(SingletonHostName)->AddComponent<LocalizationManager>();
    LocalizationManager* manager = LocalizationManager::Instance();
    manager->LoadData();
    // English is the new player's language because it stands third in this list. Changing the
    // order, or adding a locale before it, changes the language a new player starts in.
    ASSERT_EQ(manager->allLocales.size(), 3u);
    EXPECT_EQ(manager->allLocales[0], (l10n::Locale{"zh-Hans", "简体中文"}));
    EXPECT_EQ(manager->allLocales[1], (l10n::Locale{"zh-Hant", "繁體中文"}));
    EXPECT_EQ(manager->allLocales[2], (l10n::Locale{"en", "English"}));
    EXPECT_EQ(Selected(), "en");
    EXPECT_EQ(Saved(), "en");
    // Read after LoadData has selected "en", so the text comes from the English table although its
    // key is partly Chinese.
    EXPECT_EQ(LocalizationManager::GetGameString("tips.体力不足"), "Not enough energy.");
}

}  // namespace
}  // namespace mm
