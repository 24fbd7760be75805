/*
 * Checks which licences a player owns, how that state is saved as text and how licence table rows
 * are read. Looking at a row with CheckServerLock or buying it with UnlockLicence updates the
 * static state in UnlockData, the saved text and, when something is unlocked, the OnUpgradeLicence
 * events that the fixture records. The saved text holds four family ids for goods, space,
 * warehouse and money table, then entries such as "&8,True". The state outlives a single call, so
 * tests load or reset it before relying on it. The final test runs against the data DataController
 * loads itself.
 */
#include <gtest/gtest.h>

#include "licences/LicenceFixture.h"

namespace mm {
namespace {

using test::LicenceFixture;
using Entries = std::vector<std::pair<int, bool>>;
using Upgrades = std::vector<std::pair<int, std::string>>;

using UnlockDataTest = LicenceFixture;

// --- a new player and first looks ---

TEST_F(UnlockDataTest, ANewPlayerStartsWithoutLicences) {
    UnlockData::LoadData();
    // Loading with nothing saved writes the starting state at once; -1 means that no row of the
    // family is owned.
    EXPECT_EQ(Saved(), "-1;-1;-1;-1;");
    EXPECT_EQ(FamilyIDs(), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_TRUE(UnlockData::dicServerUnlockState.empty());
    EXPECT_EQ(UnlockData::LevelOnThisTime("goods"), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(UnlockDataTest, TheFirstLookAtAFreeRowOwnsItAndAnnouncesItOnce) {
    UnlockData::LoadData();
    // This look is not a plain read: row 8 is free, so it is unlocked, becomes the money table
    // family id, is saved and is announced with its level 1.
    EXPECT_TRUE(UnlockData::CheckServerLock(8));
    EXPECT_EQ(upgrades, (Upgrades{{1, "moneytable"}}));
    EXPECT_EQ(Saved(), "-1;-1;-1;8;&8,True");
    EXPECT_EQ(UnlockData::LevelOnThisTime("moneytable"), 1);
    EXPECT_TRUE(Logged("成功解锁[moneytable]许可证:8"));

    EXPECT_TRUE(UnlockData::CheckServerLock(8));
    EXPECT_EQ(upgrades.size(), 1u);
}

TEST_F(UnlockDataTest, TheFirstLookAtARowToBuyRecordsItUnowned) {
    UnlockData::LoadData();
    EXPECT_FALSE(UnlockData::CheckServerLock(1));
    EXPECT_FALSE(UnlockData::CheckServerLock(6));
    // Entries are written in the order the rows were first looked at. Unowned rows leave the
    // family ids alone and raise no event.
    EXPECT_EQ(Saved(), "-1;-1;-1;-1;&1,False&6,False");
    EXPECT_TRUE(upgrades.empty());
}

// --- buying ---

TEST_F(UnlockDataTest, BuyingRaisesAFamilyIdOnlyToTheLargerRow) {
    struct Case {
        const char* name;
        std::string saved;
        int id;
        const char* type;
        std::vector<int> families;  // goods, space, warehouse, money table afterwards
        Upgrades events;
    };
    // The type passed in decides the family, not the table's type column: row 2 is a goods row but
    // is bought here as space. The event carries the family's level after the purchase, so buying
    // row 3 while goods is at row 5 announces level 5, not row 3's level 4. A service belongs to
    // no family and announces 0.
    const Case cases[] = {
        {"goods 3 while goods is 5", "5;-1;-1;-1;&5,True", 3, "goods", {5, -1, -1, -1}, {{5, "goods"}}},
        {"space 2 while space is none", "5;-1;-1;-1;&5,True", 2, "space", {5, 2, -1, -1}, {{3, "space"}}},
        {"goods 1 from none", "-1;-1;-1;-1;", 1, "goods", {1, -1, -1, -1}, {{2, "goods"}}},
        {"a service has no family", "-1;-1;-1;-1;", 9, "server", {-1, -1, -1, -1}, {{0, "server"}}},
    };
    for (const Case& c : cases) {
        upgrades.clear();
        // There is no Reset between the cases, so loading has to replace all that the previous
        // case left behind.
        LoadFrom(c.saved);
        UnlockData::UnlockLicence(c.id, c.type);
        EXPECT_EQ(FamilyIDs(), c.families) << c.name;
        EXPECT_EQ(upgrades, c.events) << c.name;
        EXPECT_TRUE(UnlockData::CheckServerLock(c.id)) << c.name;
        // The leading "&" keeps a short id from matching the end of a longer one, as "1,True"
        // would in "&11,True".
        EXPECT_NE(Saved().find("&" + std::to_string(c.id) + ",True"), std::string::npos) << c.name;
    }
}

TEST_F(UnlockDataTest, BuyingAnOwnedRowDoesNothing) {
    LoadFrom("1;-1;-1;-1;&1,True");
    UnlockData::UnlockLicence(1, "goods");
    EXPECT_TRUE(upgrades.empty());
    EXPECT_EQ(Saved(), "1;-1;-1;-1;&1,True");
}

TEST_F(UnlockDataTest, AServiceIsFoundByNameOnceOwnedAndSaved) {
    UnlockData::LoadData();
    EXPECT_FALSE(UnlockData::CheckServerLock(9));
    EXPECT_FALSE(UnlockData::CheckServerLockByName("CashierLT"));
    UnlockData::UnlockLicence(9, "server");
    EXPECT_TRUE(UnlockData::CheckServerLockByName("CashierLT"));
    EXPECT_FALSE(UnlockData::CheckServerLockByName("ClearLT"));

    // Reset clears the state in memory but not the saved text, so the name is unknown until
    // LoadData gathers it from the owned rows again.
    UnlockData::Reset();
    EXPECT_FALSE(UnlockData::CheckServerLockByName("CashierLT"));
    UnlockData::LoadData();
    EXPECT_TRUE(UnlockData::CheckServerLockByName("CashierLT")) << "gathered again when loading";
}

TEST_F(UnlockDataTest, RowsOutsideTheTableAreRefused) {
    UnlockData::LoadData();
    // The table's ids run from 0 to 11, so LicenceRows, 12, is the first id past the end.
    for (const int id : {-1, test::LicenceRows, 500}) {
        errors.clear();
        EXPECT_FALSE(UnlockData::CheckServerLock(id)) << id;
        UnlockData::UnlockLicence(id, "goods");
        EXPECT_FALSE(errors.empty()) << id;
    }
    EXPECT_TRUE(UnlockData::dicServerUnlockState.empty());
    EXPECT_TRUE(upgrades.empty());
    EXPECT_EQ(Saved(), "-1;-1;-1;-1;");
}

// --- saving and loading ---

TEST_F(UnlockDataTest, TheSavedTextLoadsBackToTheSameState) {
    UnlockData::LoadData();
    UnlockData::CheckServerLock(0);  // free
    UnlockData::CheckServerLock(7);
    UnlockData::UnlockLicence(6, "space");
    UnlockData::UnlockLicence(9, "server");
    UnlockData::CheckServerLock(2);
    const std::string saved = Saved();
    // Goods is 0 from the free row and space is 6 from the purchase, while service 9 changes no
    // family id. The entries follow the order of the calls, which puts 7 before 6.
    EXPECT_EQ(saved, "0;6;-1;-1;&0,True&7,False&6,True&9,True&2,False");
    // Copies, because Reset clears the originals before they are compared.
    const auto state = UnlockData::dicServerUnlockState;
    const auto names = UnlockData::unlockServersName;

    UnlockData::Reset();
    UnlockData::LoadData();
    EXPECT_EQ(UnlockData::StateText(), saved);
    EXPECT_EQ(UnlockData::dicServerUnlockState, state);
    EXPECT_EQ(UnlockData::unlockServersName, names);
    EXPECT_EQ(FamilyIDs(), (std::vector<int>{0, 6, -1, -1}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(UnlockDataTest, LoadingReadsWhatItCanAndSkipsTheRest) {
    struct Case {
        const char* name;
        std::string saved;
        std::vector<int> families;
        Entries entries;
        bool logsErrors;
    };
    // The numbers in front are read first and owned entries then override their family:
    // "7;…&2,True&3,True" ends with goods 3. A number without such an entry stays if it is a row,
    // like the money table 5 in the saved example. Bad parts are dropped one by one with an error
    // and the rest still loads. Text before the first "&" is not an entry, so "1,True&2,True"
    // loses row 1.
    const Case cases[] = {
        // The last owned row of a family wins over the number in front.
        {"owned rows decide the family",
         "7;-1;-1;-1;&2,True&3,True",
         {3, -1, -1, -1},
         {{2, true}, {3, true}},
         false},
        {"a free row saved unowned is owned", "-1;-1;-1;-1;&4,False", {-1, -1, 4, -1}, {{4, true}}, false},
        {"the saved example",
         "2;-1;-1;5;&0,True&1,True&2,True&5,True&6,False",
         {5, -1, -1, 5},
         {{0, true}, {1, true}, {2, true}, {5, true}, {6, false}},
         false},
        {"flags in any case",
         "-1;-1;-1;-1;&1,true&2, FALSE ",
         {1, -1, -1, -1},
         {{1, true}, {2, false}},
         false},
        {"a repeated id keeps its first entry",
         "-1;-1;-1;-1;&1,False&1,True",
         {-1, -1, -1, -1},
         {{1, false}},
         false},
        {"an empty text is a new player", "", {-1, -1, -1, -1}, {}, false},
        {"no entries", "-1;-1;-1;-1;&", {-1, -1, -1, -1}, {}, false},
        // Hostile texts.
        {"garbage", "garbage", {-1, -1, -1, -1}, {}, true},
        {"missing parts", "1;2", {1, 2, -1, -1}, {}, true},
        {"family ids that are no rows", "99;abc;;-7;&1,True", {1, -1, -1, -1}, {{1, true}}, true},
        {"garbage entries",
         "-1;-1;-1;-1;&1,True&x,True&2,maybe&3&&99,True&-4,True&2,True,extra&6,",
         {1, -1, -1, -1},
         {{1, true}},
         true},
        {"a separator inside the entries", "-1;-1;-1;-1;&1,True;&2,True", {1, -1, -1, -1}, {{1, true}}, true},
        {"entries without the leading mark", "-1;-1;-1;-1;1,True&2,True", {2, -1, -1, -1}, {{2, true}}, true},
        {"huge numbers", "-1;-1;-1;-1;&99999999999999999999,True&1,True", {1, -1, -1, -1}, {{1, true}}, true},
    };
    for (const Case& c : cases) {
        // Errors and state are cleared for each case, so neither can come from the one before.
        errors.clear();
        UnlockData::Reset();
        LoadFrom(c.saved);
        EXPECT_EQ(FamilyIDs(), c.families) << c.name;
        EXPECT_EQ(UnlockData::dicServerUnlockState, c.entries) << c.name;
        EXPECT_EQ(!errors.empty(), c.logsErrors) << c.name;
    }
    // This includes row 4, which loading turns from unowned into owned because it is free.
    EXPECT_TRUE(upgrades.empty()) << "loading announces nothing";
}

TEST_F(UnlockDataTest, LoadingWritesNothingButANewPlayersState) {
    const std::string damaged = "garbage;&1,True";
    LoadFrom(damaged);
    EXPECT_EQ(Saved(), damaged) << "a damaged text is kept until the next change";
}

// --- table reads ---

TEST_F(UnlockDataTest, NamesAreTranslatedByTheFirstWordTheyContain) {
    // "CounterLT 1" also contains "Counter", so the longer word must be tried first; otherwise row
    // 8 would read as a 计数器 instead of a 收银台. Text after the word, such as the number, is kept,
    // and a name with no known word comes back unchanged.
    const std::pair<int, std::string> cases[] = {
        {0, "进货许可证 1"}, {6, "扩建许可证 1"}, {8, "收银台 1"},  {4, "计数器 1"},
        {10, "纸箱"},        {9, "收银员"},       {11, "Odd name"},
    };
    for (const auto& [id, expected] : cases)
        EXPECT_EQ(UnlockData::ReadInfoAndTransLate(id, "name"), expected) << id;
    EXPECT_EQ(UnlockData::ReadInfoAndTransLate(8, E_ItemKeyWord::name), "收银台 1");
    EXPECT_EQ(UnlockData::ReadInfoAndTransLate(8, "type"), "moneytable") << "other columns stay raw";
}

TEST_F(UnlockDataTest, TableReadsAnswerNumbersOrZero) {
    EXPECT_EQ(UnlockData::ItemCount(), test::LicenceRows);
    EXPECT_EQ(UnlockData::ReadInfo(7, "name"), "Section 2");
    EXPECT_EQ(UnlockData::ReadInt(7, "level"), 2);
    // A column can be given by its text name or by the enum; both forms read the same table.
    EXPECT_EQ(UnlockData::ReadInt(1, E_ItemKeyWord::ul), 3);
    EXPECT_FLOAT_EQ(UnlockData::ReadFloat(11, "price"), 1.5f);
    EXPECT_FLOAT_EQ(UnlockData::ReadFloat(3, E_ItemKeyWord::price), 800.0f);
    EXPECT_TRUE(errors.empty());

    // "oops" is no number, so the answer is 0 with exactly one error that names the row, the
    // column and the value.
    EXPECT_EQ(UnlockData::ReadInt(11, "level"), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "无法将许可证ID 11 的字段 'level' 的值 'oops' 转换为整数，使用默认值 0");
    errors.clear();
    EXPECT_EQ(UnlockData::ReadInt(40, "level"), 0) << "a row beyond the table reads empty";
    EXPECT_EQ(UnlockData::ReadInfo(40, "name"), "");
    EXPECT_FALSE(errors.empty());
    // Neither a service nor an unknown type has a family, so both answer level 0.
    EXPECT_EQ(UnlockData::LevelOnThisTime("server"), 0);
    EXPECT_EQ(UnlockData::LevelOnThisTime("bogus"), 0);
}

// --- the shipped table ---

class ShippedLicenceTest : public test::EngineFixture {
protected:
    // Clear comes before LoadData so that no rows from another test's table remain when the game's
    // own data is loaded.
    void SetUp() override {
        EngineFixture::SetUp();
        EventDispatcher::Cleanup();
        UnlockData::Reset();
        DataController::Instance().Clear();
        DataController::Instance().LoadData();
    }
    // UnlockData, DataController and EventDispatcher are shared by the whole test program, so they
    // are emptied here for the tests that follow.
    void TearDown() override {
        UnlockData::Reset();
        DataController::Instance().Clear();
        EventDispatcher::Cleanup();
        EngineFixture::TearDown();
    }
};

TEST_F(ShippedLicenceTest, TheShippedLicencesWorkAsTheGameUsesThem) {
    ASSERT_GT(UnlockData::ItemCount(), 0);

    UnlockData::LoadData();
    int free = -1;
    int cashier = -1;
    // Finds the rows by their content instead of fixed ids, so the shipped table may be reordered.
    // If several rows match, the last one is used.
    for (int id = 0; id < UnlockData::ItemCount(); ++id) {
        if (UnlockData::ReadInt(id, "ul") == 0 && UnlockData::ReadInfo(id, "type") == "moneytable") free = id;
        if (UnlockData::ReadInfo(id, "name") == "CashierLT") cashier = id;
    }
    ASSERT_GE(free, 0) << "the first checkout counter is owned from the start";
    ASSERT_GE(cashier, 0);
    // This first look is what takes ownership of the free counter; before it, the money table
    // level would still be 0.
    EXPECT_TRUE(UnlockData::CheckServerLock(free));
    EXPECT_EQ(UnlockData::LevelOnThisTime("moneytable"), 1);
    // rfind with position 0 can match only at the very start, so this asks whether the translated
    // name begins with 收银台.
    EXPECT_EQ(UnlockData::ReadInfoAndTransLate(free, "name").rfind("收银台", 0), 0u);
    EXPECT_FALSE(UnlockData::CheckServerLockByName("CashierLT"));
    UnlockData::UnlockLicence(cashier, "server");
    EXPECT_TRUE(UnlockData::CheckServerLockByName("CashierLT"));
}

}  // namespace
}  // namespace mm
