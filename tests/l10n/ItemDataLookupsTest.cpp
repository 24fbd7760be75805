/*
 * Checks how item names and labels are read from the string table of the selected locale and how
 * readers learn of a locale change. InitItem loads the table and follows later changes; a read
 * returns the current text and, given a callback, registers it for that entry. On a change the new
 * table is loaded first and the live callbacks are then told their new texts. The registrations
 * are static in ItemData, so the fixture base clears them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "L10nFixture.h"
#include "data/ItemData.h"
#include "host/l10n/LocalizationSystem.h"

namespace mm {
namespace {

using l10n::LocalizationSystem;
using l10n::MakeLocaleTextCallback;
using test::LogCapture;

class ItemDataLookupsTest : public test::L10nFixture {
protected:
    void SetUp() override {
        L10nFixture::SetUp();
        // "en" comes first and is therefore the start-up locale. The list and the tables are
        // written before the service starts on the folder.
        WriteLocales({"en", "zh-Hans"});
        WriteTable("en", "ItemNameTable",
                   "key,value\nitem_0,Apple\nitem_1,Milk\nitem.trashcan,Trash Can\nitem.state.empty,Empty\n");
        WriteTable("zh-Hans", "ItemNameTable",
                   "key,value\nitem_0,苹果\nitem_1,牛奶\nitem.trashcan,垃圾桶\nitem.state.empty,空\n");
        StartLocalization();
    }
    static void Select(const char* name) { LocalizationSystem::Get().SelectLocale(name); }
};

// InitItem is left out on purpose. Each of the two reads logs its own error and returns an empty
// text.
TEST_F(ItemDataLookupsTest, ReadsBeforeTheTableIsLoadedLogAndYieldNothing) {
    LogCapture log;
    EXPECT_EQ(ItemData::ReadItemName(0), "");
    EXPECT_EQ(ItemData::ReadLocalizationString("item.trashcan"), "");
    EXPECT_EQ(log.Count("ItemNameTable未初始化"), 2);
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
}

TEST_F(ItemDataLookupsTest, ReadsItemNamesAndLabelsOfTheSelectedLocale) {
    ItemData::InitItem();
    EXPECT_EQ(ItemData::ReadItemName(0), "Apple");
    EXPECT_EQ(ItemData::ReadItemName(1), "Milk");
    EXPECT_EQ(ItemData::ReadLocalizationString("item.trashcan"), "Trash Can");
    // Missing entries are simply empty.
    LogCapture log;
    EXPECT_EQ(ItemData::ReadItemName(99), "");
    EXPECT_EQ(ItemData::ReadLocalizationString("item.nothing"), "");
    EXPECT_TRUE(log.lines.empty());
    // Reads follow the locale even with no callback registered.
    Select("zh-Hans");
    EXPECT_EQ(ItemData::ReadItemName(0), "苹果");
}

TEST_F(ItemDataLookupsTest, ACallbackIsToldTheNewTextOnceAfterEachLocaleChange) {
    ItemData::InitItem();
    std::vector<std::string> heard;
    const auto callback = MakeLocaleTextCallback([&](const std::string& t) { heard.push_back(t); });
    EXPECT_EQ(ItemData::ReadItemName(1, callback), "Milk");
    // Registering does not call back: the current text is the return value, and the callback hears
    // changes only.
    EXPECT_TRUE(heard.empty());
    Select("zh-Hans");
    EXPECT_EQ(heard, (std::vector<std::string>{"牛奶"}));
    Select("en");
    EXPECT_EQ(heard, (std::vector<std::string>{"牛奶", "Milk"}));
}

// A callback is registered for one entry at a time. After the second read it hears only the label
// and no longer the apple, and the dictionary still holds a single registration.
TEST_F(ItemDataLookupsTest, ReadingAnotherEntryWithTheSameCallbackMovesItThere) {
    ItemData::InitItem();
    std::vector<std::string> heard;
    const auto callback = MakeLocaleTextCallback([&](const std::string& t) { heard.push_back(t); });
    ItemData::ReadItemName(0, callback);
    ItemData::ReadLocalizationString("item.state.empty", callback);
    Select("zh-Hans");
    EXPECT_EQ(heard, (std::vector<std::string>{"空"}));
    // And back to an item by id: the whole number is read as an item name again.
    ItemData::ReadItemName(0, callback);
    Select("en");
    EXPECT_EQ(heard, (std::vector<std::string>{"空", "Apple"}));
    EXPECT_EQ(ItemData::dic_OnLocaleChanged->size(), 1u);
}

// Reading inside a callback registers it again while the callbacks are being told. That must
// neither lose the other callback nor tell this one twice: two changes give two texts in each
// list.
TEST_F(ItemDataLookupsTest, EveryCallbackHearsItsOwnEntryAndACallbackThatReadsAgainStaysRegistered) {
    ItemData::InitItem();
    std::vector<std::string> a;
    std::vector<std::string> b;
    // Declared before the lambda, which captures it by reference and uses the value assigned
    // afterwards.
    l10n::LocaleTextCallback self;
    const auto first = MakeLocaleTextCallback([&](const std::string& t) { a.push_back(t); });
    // Like a rack's SetName that reads its name once more while being told it.
    self = MakeLocaleTextCallback([&](const std::string& t) {
        b.push_back(t);
        ItemData::ReadLocalizationString("item.trashcan", self);
    });
    ItemData::ReadItemName(0, first);
    ItemData::ReadLocalizationString("item.trashcan", self);
    Select("zh-Hans");
    Select("en");
    EXPECT_EQ(a, (std::vector<std::string>{"苹果", "Apple"}));
    EXPECT_EQ(b, (std::vector<std::string>{"垃圾桶", "Trash Can"}));
}

TEST_F(ItemDataLookupsTest, ACallbackWhoseOwnerLetGoIsDropped) {
    ItemData::InitItem();
    int calls = 0;
    auto callback = MakeLocaleTextCallback([&](const std::string&) { ++calls; });
    ItemData::ReadItemName(0, callback);
    // ItemData does not keep a callback alive. Once the owner releases it, the next locale change
    // removes its entry without a call.
    callback.reset();
    Select("zh-Hans");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(ItemData::dic_OnLocaleChanged->empty());
}

TEST_F(ItemDataLookupsTest, AFailedTableRequestOnALocaleChangeKeepsTheOldTable) {
    // Replaces the locale list only; the tables written in SetUp stay in the folder.
    WriteLocales({"en", "zh-Hans", "xx"});
    StartLocalization();
    ItemData::InitItem();
    int calls = 0;
    const auto callback = MakeLocaleTextCallback([&](const std::string&) { ++calls; });
    ItemData::ReadItemName(0, callback);
    LogCapture log;
    Select("xx");  // has no tables
    EXPECT_EQ(log.Count("异步设置ItemNameTable失败"), 1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ItemData::ReadItemName(0), "Apple");
}

TEST_F(ItemDataLookupsTest, RemoveMessageListenerStopsFollowingLocaleChanges) {
    ItemData::InitItem();
    int calls = 0;
    // The callback stays alive throughout, so the missing call comes from the removed listener and
    // not from a released owner.
    const auto callback = MakeLocaleTextCallback([&](const std::string&) { ++calls; });
    ItemData::ReadItemName(0, callback);
    ItemData::RemoveMessageListener();
    Select("zh-Hans");
    EXPECT_EQ(calls, 0);
    // Names can still be read; a second InitItem follows changes again.
    EXPECT_EQ(ItemData::ReadItemName(0), "Apple");
    // The name above was still "Apple" with zh-Hans selected, because the old table stays in use.
    // InitItem follows changes again, and the callback is registered anew before the switch to
    // "en" gives the one call.
    ItemData::InitItem();
    ItemData::ReadItemName(0, callback);
    Select("en");
    EXPECT_EQ(calls, 1);
}

// The only locale has no table, so the pointer stays null and reads behave as they do before
// InitItem.
TEST_F(ItemDataLookupsTest, WithoutAnItemTableInitItemLeavesItMissing) {
    WriteLocales({"fr"});
    StartLocalization();
    ItemData::InitItem();
    EXPECT_EQ(ItemData::ScriptStringTable, nullptr);
    LogCapture log;
    EXPECT_EQ(ItemData::ReadItemName(0), "");
    EXPECT_EQ(log.Count("ItemNameTable未初始化"), 1);
}

}  // namespace
}  // namespace mm
