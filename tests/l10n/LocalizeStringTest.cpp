/*
 * Checks the component that keeps a label's text in step with a table entry, its arguments and the
 * selected locale. The fixture builds one object with a text and a LocalizeString, and the tests
 * then change the entry, the arguments, the locale or the active state. Results are read in two
 * places: the text component, and the list filled by the text-changed callback. Locale changes go
 * through the shared localization system, which the component listens to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "L10nFixture.h"
#include "framework/LocalizeString.h"
#include "host/GameObject.h"
#include "host/l10n/LocalizationSystem.h"
#include "host/ui/Text.h"

namespace mm {
namespace {

using l10n::LocalizationSystem;
using l10n::TextArg;
using test::LogCapture;

class LocalizeStringTest : public test::L10nFixture {
protected:
    // The tables are written before StartLocalization. The text component is added before the
    // LocalizeString, which drives it without any SetTarget call.
    void SetUp() override {
        L10nFixture::SetUp();
        WriteLocales({"en", "zh-Hans"});
        WriteTable(
            "en", "GameStringTable",
            "key,value\nui.hud.日期,Day {0}\nui.txt.数量,\"Count: \"\nui.定价.利润,Profit: {f_Profit:F2}\n");
        WriteTable("zh-Hans", "GameStringTable",
                   "key,value\nui.hud.日期,第{0}天\nui.txt.数量,数量：\nui.定价.利润,利润：{f_Profit:F2}\n");
        WriteTable("en", "ItemNameTable", "key,value\nmission.daily.CashCounter,Serve customers ({0}/{1})\n");
        WriteTable("zh-Hans", "ItemNameTable", "key,value\nmission.daily.CashCounter,结账（{0}/{1}）\n");
        StartLocalization();
        label = GameObject::Create("日期.text");
        text = label->AddComponent<ui::Text>();
        localized = label->AddComponent<LocalizeString>();
        localized->SetOnTextChanged([this](const std::string& t) { heard.push_back(t); });
    }
    static void Select(const char* name) { LocalizationSystem::Get().SelectLocale(name); }

    // text and localized are components of label, so none of the three pointers may be used once
    // label has been destroyed.
    GameObject* label = nullptr;
    ui::Text* text = nullptr;
    LocalizeString* localized = nullptr;
    std::vector<std::string> heard;
};

TEST_F(LocalizeStringTest, ShowsItsEntryWithArgumentsOnTheTextOfItsObject) {
    localized->SetEntry(GameStringTable, "ui.hud.日期");
    localized->SetArgument(0, 3);
    EXPECT_EQ(text->text(), "Day 3");
    EXPECT_EQ(localized->text(), "Day 3");
    localized->SetEntry(ItemNameTable, "mission.daily.CashCounter");
    // Replaces the whole argument list, so the 3 set for the previous entry is gone and {0}/{1}
    // becomes 2/5.
    localized->SetArguments({2, 5});
    EXPECT_EQ(text->text(), "Serve customers (2/5)");
}

TEST_F(LocalizeStringTest, TheListenerHearsTheNewTextOnceForEveryLocaleChange) {
    localized->SetEntry(GameStringTable, "ui.hud.日期");
    localized->SetArgument(0, 7);
    // Drops whatever SetEntry and SetArgument reported, leaving only the news of locale changes to
    // compare.
    heard.clear();
    Select("zh-Hans");
    EXPECT_EQ(heard, (std::vector<std::string>{"第7天"}));
    EXPECT_EQ(text->text(), "第7天");
    Select("zh-Hans");  // no change, no news
    Select("en");
    EXPECT_EQ(heard, (std::vector<std::string>{"第7天", "Day 7"}));
}

TEST_F(LocalizeStringTest, NamedArgumentsPickTheirFields) {
    localized->SetEntry(GameStringTable, "ui.定价.利润");
    // f_Price stands first but is not used: the placeholder picks f_Profit by name, and F2 turns
    // 4.5 into "4.50". Picking by position would show 9.00.
    localized->SetArguments({TextArg::Named("f_Price", 9.0f), TextArg::Named("f_Profit", 4.5f)});
    EXPECT_EQ(text->text(), "Profit: 4.50");
}

TEST_F(LocalizeStringTest, AMissingEntryShowsNothingAndWarns) {
    LogCapture log;
    localized->SetEntry(GameStringTable, "ui.没有这个");
    EXPECT_EQ(text->text(), "");
    EXPECT_EQ(log.Count("多语言：表【GameStringTable】中没有【ui.没有这个】"), 1);
    // No key at all is an empty label, not a fault.
    localized->SetEntry(GameStringTable, "");
    // Still the one warning from the unknown key; the empty key added no line.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(LocalizeStringTest, ASwitchedOffLabelCatchesUpWhenSwitchedOnAgain) {
    localized->SetEntry(GameStringTable, "ui.txt.数量");
    // While switched off, the label neither hears the change to zh-Hans nor alters its text.
    // Switching it on refreshes the text and reports it once.
    label->SetActive(false);
    heard.clear();
    Select("zh-Hans");
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(text->text(), "Count: ");
    label->SetActive(true);
    EXPECT_EQ(text->text(), "数量：");
    EXPECT_EQ(heard, (std::vector<std::string>{"数量："}));
}

TEST_F(LocalizeStringTest, ADestroyedLabelNoLongerListens) {
    localized->SetEntry(GameStringTable, "ui.txt.数量");
    // Compared with the count before, so the check does not depend on how many other listeners
    // exist.
    const std::size_t before = LocalizationSystem::Get().ListenerCount();
    GameObject::DestroyImmediate(label);
    EXPECT_EQ(LocalizationSystem::Get().ListenerCount(), before - 1);
    Select("zh-Hans");  // must not reach the destroyed label
}

TEST_F(LocalizeStringTest, DrivesAnotherTextWhenGivenOne) {
    GameObject* other = GameObject::Create("other");
    ui::Text* target = other->AddComponent<ui::Text>();
    // Set before the entry, so the first text already goes to the other object's component.
    localized->SetTarget(target);
    localized->SetEntry(GameStringTable, "ui.hud.日期");
    localized->SetArgument(0, 1);
    EXPECT_EQ(target->text(), "Day 1");
}

}  // namespace
}  // namespace mm
