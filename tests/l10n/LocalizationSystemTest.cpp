/*
 * Drives the localization system through CSV files that the tests write into the fixture's folder.
 * A typical test writes a locale list and perhaps some tables, starts the system, and then checks
 * the selection, the lookups or the listeners. The files have to be in place before the start.
 * Nearly all tests share the one instance behind Get(), so its selection, table cache and
 * listeners are state that one step leaves for the next; the last test builds an instance of its
 * own.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "L10nFixture.h"
#include "host/l10n/LocalizationSystem.h"

namespace mm {
namespace {

using l10n::LocalizationSystem;
using l10n::TextArg;
using test::LogCapture;

class LocalizationSystemTest : public test::L10nFixture {
protected:
    LocalizationSystem& system = LocalizationSystem::Get();
};

std::vector<std::string> NamesOf(const std::vector<l10n::Locale>& locales) {
    std::vector<std::string> names;
    for (const auto& l : locales)
        names.push_back(l.name);
    return names;
}

TEST_F(LocalizationSystemTest, OffersTheLocalesInTheOrderOfTheListAndStartsWithTheSystemLanguage) {
    WriteFile("Locales.csv", "name,displayName\nzh-Hans,简体中文\nzh-Hant,繁體中文\nen,English\n");
    struct Case {
        std::string language;
        std::string expected;
    };
    // An encoding suffix such as ".UTF-8" plays no part in the match. A region can decide the
    // script: zh_TW and zh_HK lead to zh-Hant, while zh_CN and a bare zh lead to zh-Hans. "C" and
    // fr_FR match nothing and get the first locale of the list.
    const Case cases[] = {
        {"", "zh-Hans"},
        {"C", "zh-Hans"},
        {"en_GB.UTF-8", "en"},
        {"en", "en"},
        {"zh_CN.UTF-8", "zh-Hans"},
        {"zh_TW.UTF-8", "zh-Hant"},
        {"zh_HK", "zh-Hant"},
        {"zh-Hant-TW", "zh-Hant"},
        {"zh", "zh-Hans"},
        {"fr_FR.UTF-8", "zh-Hans"},
    };
    // The same instance is initialised again for each case, so a selection left over would show:
    // "zh" follows "zh-Hant-TW" and must still give zh-Hans.
    for (const Case& c : cases) {
        ASSERT_TRUE(system.Initialize(folder.string(), c.language));
        EXPECT_EQ(NamesOf(system.AvailableLocales()), (std::vector<std::string>{"zh-Hans", "zh-Hant", "en"}));
        ASSERT_NE(system.SelectedLocale(), nullptr);
        EXPECT_EQ(system.SelectedLocale()->name, c.expected) << c.language;
    }
    EXPECT_EQ(system.FindLocale("zh-Hant")->displayName, "繁體中文");
    // Names are compared exactly; "EN" does not find "en".
    EXPECT_EQ(system.FindLocale("EN"), nullptr);
}

TEST_F(LocalizationSystemTest, WithoutALocaleListThereAreNoLocalesAndNoTables) {
    LogCapture log;
    // Initialize reports failure yet leaves the system initialised, so later queries answer with
    // an empty list or null.
    EXPECT_FALSE(system.Initialize(folder.string(), std::string()));
    EXPECT_TRUE(system.IsInitialized());
    EXPECT_TRUE(system.AvailableLocales().empty());
    EXPECT_EQ(system.SelectedLocale(), nullptr);
    EXPECT_EQ(system.GetTable("GameStringTable"), nullptr);
    EXPECT_FALSE(system.SelectLocale("en"));
    EXPECT_TRUE(log.Contains("cannot read the locale list"));
}

TEST_F(LocalizationSystemTest, SelectingALocaleTellsEveryListenerOnceAndOnlyOnARealChange) {
    WriteLocales({"A", "B", "C"});
    StartLocalization();
    std::vector<std::string> heard;
    // Registered after the start, so the initial selection is not among the names heard.
    const int id =
        system.AddSelectedLocaleChangedListener([&](const l10n::Locale& l) { heard.push_back(l.name); });
    EXPECT_TRUE(system.SelectLocale("C"));
    EXPECT_TRUE(system.SelectLocale("C"));   // already selected: no news
    EXPECT_FALSE(system.SelectLocale("D"));  // unknown: the selection stays
    EXPECT_EQ(system.SelectedLocale()->name, "C");
    EXPECT_TRUE(system.SelectLocale("A"));
    EXPECT_EQ(heard, (std::vector<std::string>{"C", "A"}));
    system.RemoveSelectedLocaleChangedListener(id);
    // B is a real change, so only the removal can keep the count at 2.
    system.SelectLocale("B");
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(LocalizationSystemTest, AListenerRemovedDuringANotificationIsNotCalled) {
    WriteLocales({"A", "B"});
    StartLocalization();
    int second = 0;
    int secondCalls = 0;
    // Captures second by reference because that id is known only once the next registration
    // returns. The test relies on listeners being called in the order they were added.
    system.AddSelectedLocaleChangedListener(
        [&](const l10n::Locale&) { system.RemoveSelectedLocaleChangedListener(second); });
    second = system.AddSelectedLocaleChangedListener([&](const l10n::Locale&) { ++secondCalls; });
    system.SelectLocale("B");
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(system.ListenerCount(), 1u);
}

TEST_F(LocalizationSystemTest, LooksEntriesUpInTheSelectedLocaleWithArguments) {
    WriteLocales({"en", "zh-Hans"});
    WriteTable("en", "GameStringTable", "key,value\ntips.体力.得到,Energy +{0}\n");
    WriteTable("zh-Hans", "GameStringTable", "key,value\ntips.体力.得到,体力 +{0}\n");
    StartLocalization();
    const TextArg five[] = {5};
    EXPECT_EQ(system.GetLocalizedString("GameStringTable", "tips.体力.得到", five), "Energy +5");
    system.SelectLocale("zh-Hans");
    EXPECT_EQ(system.GetLocalizedString("GameStringTable", "tips.体力.得到", five), "体力 +5");
    // A key or table that does not exist gives nullopt, which callers can tell from an entry whose
    // text is empty.
    EXPECT_EQ(system.GetLocalizedString("GameStringTable", "tips.没有"), std::nullopt);
    EXPECT_EQ(system.GetLocalizedString("NoSuchTable", "tips.体力.得到"), std::nullopt);
}

TEST_F(LocalizationSystemTest, ATableIsReadOnceAndAMissingOneIsLoggedOnce) {
    WriteLocales({"en"});
    WriteTable("en", "GameStringTable", "key,value\na,A\n");
    StartLocalization();
    const auto first = system.GetTable("GameStringTable");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->localeName(), "en");
    // The same pointer shows that naming the selected locale and leaving it out share one cached
    // table.
    EXPECT_EQ(system.GetTable("GameStringTable", "en"), first);

    // Capturing starts here so that only the two failed lookups are counted. The second must
    // remember the first failure, which gives one error instead of two.
    LogCapture log;
    EXPECT_EQ(system.GetTable("ItemNameTable"), nullptr);
    EXPECT_EQ(system.GetTable("ItemNameTable"), nullptr);
    int errors = 0;
    for (const auto& l : log.lines)
        errors += l.level == LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(system.GetTable("GameStringTable", "fr"), nullptr);
}

TEST_F(LocalizationSystemTest, WaitersRunOnceWhenTheSystemIsInitialisedOrAtOnceAfterwards) {
    WriteLocales({"en"});
    // A fresh instance, because the first waiter needs a system that has not been initialised yet.
    LocalizationSystem own;
    int runs = 0;
    own.WhenInitialized([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    own.Initialize(folder.string(), std::string());
    EXPECT_EQ(runs, 1);
    // The first waiter was used up by the first Initialize, so runs stays 1; the waiter added
    // afterwards runs at once and makes it 2.
    own.Initialize(folder.string(), std::string());
    EXPECT_EQ(runs, 1);
    own.WhenInitialized([&] { ++runs; });
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace mm
