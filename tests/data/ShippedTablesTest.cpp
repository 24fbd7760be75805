// The tables shipped with the game: they load cleanly and hold the catalogue the game is balanced on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/DataController.h"
#include "data/E_GoodsType.h"
#include "data/GameDefine.h"
#include "data/InvariantNumber.h"
#include "data/ItemData.h"
#include "data/TableTestSupport.h"

namespace mm {
namespace {

// Four goods types at 6 products each give only 24, so a total of 32 asks for at least 8 more
// among them.
constexpr int MinProducts = 32;
constexpr int MinProductsPerType = 6;
constexpr int MinBoxSize = 4;
constexpr int MaxBoxSize = 24;
constexpr float RackSaleValue = 50.0f;  // what selling a rack pays back
constexpr int RackFromTheStart = 1;     // a rack "ul" of 1: offered without a licence
constexpr int SpaceSections = 9;        // one per partition wall beyond the first
constexpr int MinGoodsLevels = 5;
constexpr int MinCounterLevels = 4;

// One item row with its cells converted. A number of -1 marks a cell that could not be read.
struct Item {
    int id;
    std::string name;
    E_GoodsType type;
    std::string prefab;
    float price;
    int ul;
    int count;
    float baseprice;
};

struct Licence {
    int id;
    std::string name;
    std::string type;
    int ul;
    int level;
    float price;
};

// Loads the shipped tables afresh for each test and copies them into plain rows. Rows are added
// for ids 0, 1, 2 and so on, so a row's index in items or licences is its id.
class ShippedTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameTool::needDebugLogShow = true;
        DataController::Instance().Clear();
        test::LogRecorder log;
        DataController::Instance().LoadData();
        loadErrors = log.Texts(LogLevel::Error);
        loadWarnings = log.Texts(LogLevel::Warning);
        for (int id = 0; id < ItemData::ItemCount(); ++id) {
            Item item{id,
                      ItemData::ReadInfo(id, "name"),
                      E_GoodsType::Null,
                      ItemData::ReadInfo(id, "prefabsname"),
                      ItemData::ReadFloat(id, "price", -1),
                      ItemData::ReadInt(id, "ul", -1),
                      ItemData::ReadInt(id, "oneitemcount", -1),
                      ItemData::ReadFloat(id, "baseprice", -1)};
            // An undefined type gives Null and logs an error, which then counts in readErrors.
            ItemData::ReadType(id, item.type);
            items.push_back(item);
        }
        const ExcelTable& t = DataController::Instance().dicLicence;
        for (int id = 0; id < DataController::GetCfgCount(t); ++id) {
            Licence l{
                id, DataController::ReadCfg(t, "name", id), DataController::ReadCfg(t, "type", id), -1, -1,
                -1};
            // A failed parse leaves the -1 set above, and the test that requires "ul" and price to
            // be at least 0 then fails.
            InvariantNumber::TryParseInt(DataController::ReadCfg(t, "ul", id), l.ul);
            InvariantNumber::TryParseInt(DataController::ReadCfg(t, "level", id), l.level);
            InvariantNumber::TryParseFloat(DataController::ReadCfg(t, "price", id), l.price);
            licences.push_back(l);
        }
        // The recorder still holds the loading errors, so they are taken off: 2 from loading and 3
        // in total leave 1 for the reads above.
        readErrors = log.Texts(LogLevel::Error).size() - loadErrors.size();
    }
    void TearDown() override { DataController::Instance().Clear(); }

    // Copies the rows in id order, which the check of rising levels and prices depends on. An
    // unknown type gives an empty list.
    std::vector<Licence> Family(const std::string& type) const {
        std::vector<Licence> out;
        for (const Licence& l : licences) {
            if (l.type == type) out.push_back(l);
        }
        return out;
    }
    // Gives null for an id outside the table, so callers have to check first. The pointer refers
    // into licences and holds only while that vector is unchanged.
    const Licence* LicenceById(int id) const {
        return id >= 0 && id < static_cast<int>(licences.size()) ? &licences[id] : nullptr;
    }

    std::vector<std::string> loadErrors;
    std::vector<std::string> loadWarnings;
    std::size_t readErrors = 0;
    std::vector<Item> items;
    std::vector<Licence> licences;
};

TEST_F(ShippedTablesTest, LoadWithoutAnyErrorOrWarningAndReadInFull) {
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(loadErrors.empty()) << loadErrors.front();
    EXPECT_TRUE(loadWarnings.empty()) << loadWarnings.front();
    EXPECT_EQ(readErrors, 0u);
    const ExcelTable& itemTable = DataController::Instance().dicItem;
    const ExcelTable& licenceTable = DataController::Instance().dicLicence;
    // Ids are 0 to n - 1 in their plain decimal form, every cell is filled.
    for (const auto* table : {&itemTable, &licenceTable}) {
        const int count = DataController::GetCfgCount(table);
        ASSERT_GT(count, 0);
        for (const auto& [column, cells] : *table) {
            // An equal size plus a hit for each id leaves no room for odd keys: a row numbered 01
            // would make the lookup of "1" fail.
            EXPECT_EQ(static_cast<int>(cells.size()), count) << column;
            for (int id = 0; id < count; ++id) {
                const auto cell = cells.find(std::to_string(id));
                ASSERT_NE(cell, cells.end()) << column << " " << id;
                EXPECT_FALSE(cell->second.empty()) << column << " " << id;
            }
        }
    }
}

TEST_F(ShippedTablesTest, GoodsMakeAFullCatalogueWithHonestBoxes) {
    std::map<E_GoodsType, int> perType;
    int maxUl = 0;
    for (const Item& item : items) {
        if (!IsGoods(item.type)) continue;
        ++perType[item.type];
        maxUl = std::max(maxUl, item.ul);
        EXPECT_GE(item.count, MinBoxSize) << item.name;
        EXPECT_LE(item.count, MaxBoxSize) << item.name;
        EXPECT_GT(item.price, 0.0f) << item.name;
        // Rounding to two decimals must give the price back: 2.25 becomes 225 and then 2.25 again,
        // while 1.234 becomes 123 and then 1.23, and fails.
        EXPECT_FLOAT_EQ(std::round(item.price * 100.0f) / 100.0f, item.price) << item.name << ": whole cents";
        EXPECT_GE(item.ul, 0) << item.name;
        // The suggested shelf price stays within the energy-free range of the price screen.
        EXPECT_GE(item.baseprice, item.price) << item.name;
        // With a purchase price of 2.00 the shelf price may run from 2.00 to 4.10.
        EXPECT_LE(item.baseprice, 2.05f * item.price) << item.name;
    }
    int products = 0;
    for (const E_GoodsType t : {E_GoodsType::干, E_GoodsType::果蔬, E_GoodsType::冰鲜, E_GoodsType::冷冻}) {
        EXPECT_GE(perType[t], MinProductsPerType) << GoodsTypeName(t);
        products += perType[t];
    }
    EXPECT_GE(products, MinProducts);
    // Every goods licence level brings new products, and none needs a level the licences do not reach.
    int goodsLevels = 0;
    for (const Licence& l : Family("goods"))
        goodsLevels = std::max(goodsLevels, l.level);
    EXPECT_LE(maxUl, goodsLevels);
    // Starts at 0, the goods that need no licence level. With a top level of 5 the loop wants
    // products at six levels, 0 to 5.
    for (int level = 0; level <= goodsLevels; ++level) {
        EXPECT_TRUE(std::any_of(items.begin(), items.end(),
                                [&](const Item& i) { return IsGoods(i.type) && i.ul == level; }))
            << "goods level " << level;
    }
}

TEST_F(ShippedTablesTest, TheFirstDayWorks) {
    // The tutorial box is item 0 and goes onto the starter produce rack; it is free to have.
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].type, E_GoodsType::果蔬);
    EXPECT_EQ(items[0].ul, 0);
    // The first dry good the tutorial points at can be bought with the starting money alone.
    const auto firstDry = std::find_if(items.begin(), items.end(),
                                       [](const Item& i) { return i.type == E_GoodsType::干 && i.ul == 0; });
    ASSERT_NE(firstDry, items.end());
    // The price is for one piece, so a box costs price times count: 16 pieces at 1.5 come to 24.
    EXPECT_LE(firstDry->price * static_cast<float>(firstDry->count), GameDefine::Default_Money)
        << firstDry->name;
    // The starter racks are the first of their kind, with the names the tutorial looks for.
    const auto first = [&](E_GoodsType t) {
        // Finds the lowest id, since items are in id order, and gives end() when the type is
        // absent. The two ASSERTs below rule that out before the iterators are dereferenced.
        return std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.type == t; });
    };
    ASSERT_NE(first(E_GoodsType::果蔬架), items.end());
    ASSERT_NE(first(E_GoodsType::干架), items.end());
    // Renaming one of these prefabs, or putting another rack of its type before it, breaks the
    // match with the tutorial's names.
    EXPECT_EQ(first(E_GoodsType::果蔬架)->prefab + "(Clone)", GameDefine::TutorialObjName[0]);
    EXPECT_EQ(first(E_GoodsType::干架)->prefab + "(Clone)", GameDefine::TutorialObjName[5]);
}

TEST_F(ShippedTablesTest, RacksAreTheShopsModelsAndEachIsUnlockedByALicence) {
    // Keyed by model name, so the comparison after the loop catches a missing, an extra and a
    // wrongly typed rack. The storage rack is left out and counted on its own.
    const std::map<std::string, E_GoodsType> expected = {
        {"果蔬货架.0", E_GoodsType::果蔬架}, {"果蔬货架.1", E_GoodsType::果蔬架},
        {"干货架.0", E_GoodsType::干架},     {"干货架.1", E_GoodsType::干架},
        {"冰箱.0", E_GoodsType::冰鲜架},     {"冰箱.1", E_GoodsType::冰鲜架},
        {"冰柜.0", E_GoodsType::冷冻架},
    };
    std::map<std::string, E_GoodsType> found;
    int storageRacks = 0;
    for (const Item& item : items) {
        if (!IsRack(item.type)) continue;
        EXPECT_EQ(item.count, 1) << item.prefab << ": one rack per order";
        EXPECT_GT(item.price, RackSaleValue) << item.prefab;
        if (item.type == E_GoodsType::储物架) {
            ++storageRacks;
        } else {
            // emplace reports false for a model that is already there, a duplicate that the
            // finished map would hide.
            EXPECT_TRUE(found.emplace(item.prefab, item.type).second) << item.prefab << " twice";
        }
        // A rack's "ul" is a licence id, not a level, but 1 is reserved for racks without a
        // licence and has to be filtered out before the lookup. Licence id 1 can therefore not be
        // what unlocks a rack.
        if (item.ul == RackFromTheStart) continue;
        const Licence* unlock = LicenceById(item.ul);
        ASSERT_NE(unlock, nullptr) << item.prefab;
        EXPECT_NE(unlock->type, "server") << item.prefab;
        EXPECT_NE(unlock->type, "warehouse") << item.prefab << ": the warehouse tab is never shown";
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(storageRacks, 1);

    // The first chilled and frozen racks are offered with the goods licence that brings their goods.
    for (const auto& [goods, rack] : {std::pair{E_GoodsType::冰鲜, E_GoodsType::冰鲜架},
                                      std::pair{E_GoodsType::冷冻, E_GoodsType::冷冻架}}) {
        // Goods carry a licence level in "ul" and racks a licence id, so the two meet only through
        // the licence row. If the earliest chilled goods have "ul" 2, the first chilled rack must
        // name the id of the goods licence with level 2.
        int firstUl = 1000;
        for (const Item& i : items) {
            if (i.type == goods) firstUl = std::min(firstUl, i.ul);
        }
        const auto r =
            std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.type == rack; });
        ASSERT_NE(r, items.end());
        const Licence* unlock = LicenceById(r->ul);
        ASSERT_NE(unlock, nullptr) << r->prefab;
        EXPECT_EQ(unlock->type, "goods") << r->prefab;
        EXPECT_EQ(unlock->level, firstUl) << r->prefab;
    }
}

TEST_F(ShippedTablesTest, LicenceFamiliesClimbOneLevelAtATime) {
    const std::set<std::string> types = {"goods", "space", "warehouse", "moneytable", "server"};
    ASSERT_FALSE(licences.empty());
    // The licence page opens on its first tab, "Goods".
    EXPECT_EQ(licences[0].type, "goods");
    for (const Licence& l : licences) {
        // "server" is a known type but is missing from the loop below, so its rows are not held to
        // the order of levels and prices.
        EXPECT_TRUE(types.contains(l.type)) << l.name;
        EXPECT_GE(l.price, 0.0f) << l.name;
        EXPECT_GE(l.ul, 0) << l.name;
    }
    for (const std::string type : {"goods", "space", "warehouse", "moneytable"}) {
        const std::vector<Licence> family = Family(type);
        ASSERT_FALSE(family.empty()) << type;
        for (std::size_t i = 0; i < family.size(); ++i) {
            // A family's level is that of its highest owned id, so ids rise with the levels.
            EXPECT_EQ(family[i].level, static_cast<int>(i) + 1) << family[i].name;
            const std::string word = type == "goods" ? "License" : type == "space" ? "Section" : "Counter";
            EXPECT_NE(family[i].name.find(word), std::string::npos) << family[i].name;
            if (i == 0) continue;
            // "ul" may repeat from row to row, but the price has to rise: 3, 3, 5 passes as "ul",
            // while 100, 100 fails as price.
            EXPECT_GE(family[i].ul, family[i - 1].ul) << family[i].name;
            EXPECT_GT(family[i].price, family[i - 1].price) << family[i].name;
        }
    }
    EXPECT_GE(Family("goods").size(), static_cast<std::size_t>(MinGoodsLevels));
    // An exact count, where the checks around it are minimums, so an extra section fails as well
    // as a missing one.
    EXPECT_EQ(Family("space").size(), static_cast<std::size_t>(SpaceSections));
    EXPECT_GE(Family("moneytable").size(), static_cast<std::size_t>(MinCounterLevels));
}

TEST_F(ShippedTablesTest, EveryPlayerLevelUpToTheLastLicenceUnlocksSomething) {
    int last = 0;
    std::set<int> unlocking;
    for (const Licence& l : licences) {
        // A licence's "ul" is a player level, and rows with 0 are owned from the start, so they
        // unlock nothing. Levels 1, 2 and 4 alone would fail at 3.
        if (l.ul == 0) continue;
        unlocking.insert(l.ul);
        last = std::max(last, l.ul);
    }
    for (int level = 1; level <= last; ++level)
        EXPECT_TRUE(unlocking.contains(level)) << "level " << level;
}

TEST_F(ShippedTablesTest, OnlyTheFirstCounterAndWarehouseAreOwnedFromTheStart) {
    for (const Licence& l : licences) {
        const bool ownedAtStart = (l.type == "moneytable" || l.type == "warehouse") && l.level == 1;
        // Compared both ways: a first counter with "ul" 2 fails, and so does a goods licence with
        // "ul" 0.
        EXPECT_EQ(l.ul == 0, ownedAtStart) << l.name;
    }
    // Customers come only while the counter family has a level: its first row is free and owned.
    const std::vector<Licence> counters = Family("moneytable");
    ASSERT_FALSE(counters.empty());
    EXPECT_EQ(counters[0].ul, 0);
    EXPECT_EQ(counters[0].price, 0.0f);
}

TEST_F(ShippedTablesTest, TheThreeServicesAreOnSaleForEnergy) {
    std::map<std::string, int> services;
    for (const Licence& l : licences) {
        const bool named = l.name == "ClearLT" || l.name == "CounterLT" || l.name == "CashierLT";
        // Name and type have to agree in both directions: a service under a fourth name fails, and
        // so does a service name on another type of licence.
        EXPECT_EQ(named, l.type == "server") << l.name;
        if (l.type != "server") continue;
        ++services[l.name];
        // Energy is a whole number; a service with "ul" 0 would be owned at once and never on sale.
        EXPECT_EQ(l.price, std::floor(l.price)) << l.name;
        EXPECT_GE(l.ul, 1) << l.name;
        // Each service alone is within the starting energy; the three together need not be.
        EXPECT_LE(l.price, static_cast<float>(GameDefine::Default_Energy)) << l.name;
    }
    // The counts catch a service listed twice, which the checks on single rows would let pass.
    EXPECT_EQ(services, (std::map<std::string, int>{{"CashierLT", 1}, {"ClearLT", 1}, {"CounterLT", 1}}));
}

}  // namespace
}  // namespace mm
