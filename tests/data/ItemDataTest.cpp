/*
 * Drives the table loader, the raw and typed item reads and the goods type helpers, checking both
 * the returned values and the messages they log. The usual path runs from CSV text written into
 * scratch assets, through LoadItems or DataController, into dicItem, and from there into ReadCfg,
 * ReadInfo, ReadInt, ReadFloat and ReadType. The tables are shared state, so the fixture clears
 * them before and after a test. A LogRecorder has to exist before the call whose messages it
 * should catch.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "data/DataController.h"
#include "data/E_GoodsType.h"
#include "data/E_ItemKeyWord.h"
#include "data/InvariantNumber.h"
#include "data/ItemData.h"
#include "data/TableTestSupport.h"
#include "host/l10n/StringTable.h"
#include "support/EngineFixture.h"

namespace mm {
namespace {

using test::LogRecorder;
using test::ScratchAssets;

// Line one holds display headings, line two the column keys and line three the defaults for empty
// cells. Pear leaves its last two cells empty and so gets 12 and 0. Odd has an undefined type and
// a "ul" that is no number; both still load, because cells are kept as text.
constexpr std::string_view ItemTable =
    "编号,名称,类型,图标,模型,进货单价,解锁条件,每箱数量,建议售价\n"
    "ID,name,type,imgname,prefabsname,price,ul,oneitemcount,baseprice\n"
    ",,,item_default,,,0,12,0\n"
    "0,Apple,果蔬,apple,Apple,1.5,0,16,3\n"
    "1,Pear,3,pear,Pear,2.25,2,,\n"
    "2,Odd,水果,odd,Odd,12.5,x,7.5,\n";

constexpr std::string_view LicenceTable =
    "编号,名称,类别,图标,等级,许可等级,价格\n"
    "ID,name,type,imgname,ul,level,price\n"
    ",,,licence_default,99,1,\n"
    "0,License 1,goods,licence_goods,1,1,40\n";

class ItemDataTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameTool::needDebugLogShow = true;
        DataController::Instance().Clear();
    }
    void TearDown() override {
        DataController::Instance().Clear();
        EngineFixture::TearDown();
    }
    // Loads the item table (and the licence table) from text, without the loading report.
    void LoadItems(std::string_view items) {
        assets.Write("ItemCfg", items);
        ExcelData::LoadExcelFormCSV("ItemCfg", DataController::Instance().dicItem);
    }

    ScratchAssets assets{"items"};
};

// --- loading ---

TEST_F(ItemDataTest, ReadsBeforeLoadingFindEmptyTables) {
    LogRecorder log;
    EXPECT_FALSE(DataController::isInit);
    EXPECT_EQ(ItemData::ItemCount(), 0);
    EXPECT_EQ(ItemData::ReadInt(0, "ul", 5), 5);
    EXPECT_EQ(log.Count(LogLevel::Error, "CSV读取失败：表格中并没有为【ul】的属性"), 1);
}

TEST_F(ItemDataTest, LoadDataAsyncLoadsOneTableAFrameThenReportsEveryItem) {
    assets.Write("ItemCfg", ItemTable);
    assets.Write("LicenceCfg", LicenceTable);
    LogRecorder log;
    DataController& dc = DataController::Instance();
    const RoutineHandle loading = engine->routines().Start(nullptr, dc.LoadDataAsync());
    // Start runs the routine up to its first wait, so the items are there before any Step. The
    // first Step loads the licences, the second sets isInit and ends the routine.
    EXPECT_EQ(ItemData::ItemCount(), 3);
    EXPECT_TRUE(dc.dicLicence.empty());
    Step();
    EXPECT_EQ(DataController::GetCfgCount(dc.dicLicence), 1);
    EXPECT_FALSE(DataController::isInit);
    Step();
    EXPECT_TRUE(DataController::isInit);
    EXPECT_FALSE(loading.IsRunning());

    const std::vector<std::string> info = log.Texts(LogLevel::Info);
    const std::string divider(50, '-');
    // Compared as a whole list, so an extra, missing or reordered line fails. The type is printed
    // as the cell has it: Pear shows 3, not 冷冻.
    const std::vector<std::string> expected = {
        divider,
        "Data控制：读取物品配置表",
        "读取到配置表【ItemCfg】，路径：" + assets.TablePath("ItemCfg"),
        "读取到配置表【LicenceCfg】，路径：" + assets.TablePath("LicenceCfg"),
        "所有的配置表内容已读入",
        divider,
        "物品名称：Apple， 类型：果蔬， 价值：1.5， 解锁等级：0",
        "物品名称：Pear， 类型：3， 价值：2.25， 解锁等级：2",
        "物品名称：Odd， 类型：水果， 价值：12.5， 解锁等级：0",
    };
    EXPECT_EQ(info, expected);
}

TEST_F(ItemDataTest, LoadDataRunsTheSameStepsAtOnceAndClearForgetsThem) {
    assets.Write("ItemCfg", ItemTable);
    assets.Write("LicenceCfg", LicenceTable);
    DataController& dc = DataController::Instance();
    dc.LoadData();
    EXPECT_TRUE(DataController::isInit);
    EXPECT_EQ(ItemData::ItemCount(), 3);
    EXPECT_EQ(DataController::ReadCfg(dc.dicLicence, "name", 0), "License 1");
    dc.Clear();
    EXPECT_FALSE(DataController::isInit);
    EXPECT_EQ(ItemData::ItemCount(), 0);
}

TEST_F(ItemDataTest, MissingTablesLoadEmptyAndStillFinish) {
    LogRecorder log;
    DataController::Instance().LoadData();
    // isInit tells that loading has ended, not that the tables hold rows. A missing table costs
    // one error with its path.
    EXPECT_TRUE(DataController::isInit);
    EXPECT_EQ(ItemData::ItemCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "配置表【ItemCfg】读取失败或内容为空，路径：" + assets.TablePath("ItemCfg")),
              1);
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "配置表【LicenceCfg】读取失败或内容为空，路径：" + assets.TablePath("LicenceCfg")),
              1);
}

// --- raw reads ---

TEST_F(ItemDataTest, ReadCfgNamesWhatIsMissing) {
    LoadItems(ItemTable);
    const ExcelTable& items = DataController::Instance().dicItem;
    struct Case {
        const ExcelTable* table;
        const char* key;
        int id;
        std::string value;
        std::string error;  // "" for none
    };
    // Column and id fail separately: "name" with id 3 blames the id, "colour" with the valid id 0
    // blames the column. Both return an empty text, as does a null table.
    const Case cases[] = {
        {&items, "name", 1, "Pear", ""},
        {&items, "oneitemcount", 1, "12", ""},  // the default line filled it
        {&items, "baseprice", 2, "0", ""},
        {nullptr, "name", 0, "", "传入字典为空"},
        {&items, "name", 3, "", "CSV读取失败：未在找到ID为【3】的【name】"},
        {&items, "name", -1, "", "CSV读取失败：未在找到ID为【-1】的【name】"},
        {&items, "colour", 0, "", "CSV读取失败：表格中并没有为【colour】的属性"},
    };
    for (const Case& c : cases) {
        LogRecorder log;
        EXPECT_EQ(DataController::ReadCfg(c.table, c.key, c.id), c.value) << c.key << c.id;
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error})
            << c.key << c.id;
    }
}

TEST_F(ItemDataTest, GetCfgCountCountsTheIdsOfTheIdColumn) {
    EXPECT_EQ(DataController::GetCfgCount(nullptr), 0);
    // Tables map column to id to cell. This one holds two names, yet its count is 0 because only
    // the "ID" column is counted.
    const ExcelTable noIdColumn{{"name", {{"0", "a"}, {"1", "b"}}}};
    EXPECT_EQ(DataController::GetCfgCount(noIdColumn), 0);
    LoadItems(ItemTable);
    EXPECT_EQ(ItemData::ItemCount(), 3);
}

// --- typed reads ---

TEST_F(ItemDataTest, ReadInfoWarnsAboutEmptyCellsAndMissingColumns) {
    // The default line is empty too, so Apple's imgname stays empty, and prefabsname is not a
    // column at all.
    LoadItems("d,d,d\nID,name,imgname\n,,\n0,Apple,\n");
    LogRecorder log;
    EXPECT_EQ(ItemData::ReadInfo(0, "name"), "Apple");
    EXPECT_EQ(ItemData::ReadInfo(0, E_ItemKeyWord::name), "Apple");
    EXPECT_EQ(ItemData::ReadInfo(0, E_ItemKeyWord::imgname), "");
    EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{"物品ID 0 的字段 'imgname' 数据为空"}));
    log.Clear();
    // A missing column: the table's error and the empty-field warning.
    EXPECT_EQ(ItemData::ReadInfo(0, E_ItemKeyWord::prefabsname), "");
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"CSV读取失败：表格中并没有为【prefabsname】的属性"}));
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"物品ID 0 的字段 'prefabsname' 数据为空"}));
}

TEST_F(ItemDataTest, ItemKeyWordsNameTheirColumns) {
    LoadItems(ItemTable);
    const std::vector<std::pair<E_ItemKeyWord, std::string>> columns = {
        {E_ItemKeyWord::ID, "ID"},
        {E_ItemKeyWord::name, "name"},
        {E_ItemKeyWord::type, "type"},
        {E_ItemKeyWord::imgname, "imgname"},
        {E_ItemKeyWord::prefabsname, "prefabsname"},
        {E_ItemKeyWord::price, "price"},
        {E_ItemKeyWord::ul, "ul"},
        {E_ItemKeyWord::oneitemcount, "oneitemcount"},
        {E_ItemKeyWord::baseprice, "baseprice"},
    };
    // The index doubles as the expected enum value, so the list has to stay in enum order from ID
    // = 0. A keyword inserted in the middle shifts the later values and fails here.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& [keyWord, column] = columns[i];
        EXPECT_EQ(static_cast<std::size_t>(keyWord), i);
        EXPECT_EQ(ItemKeyWordName(keyWord), column);
        EXPECT_EQ(ItemData::ReadInfo(0, keyWord), ItemData::ReadInfo(0, column)) << column;
    }
}

TEST_F(ItemDataTest, NumbersReadInTheInvariantFormOrFallBackToTheDefault) {
    struct Case {
        std::string cell;
        bool intOk;
        int intValue;
        bool floatOk;
        float floatValue;
    };
    // A point or an exponent rules out an int but not a float, so 1E3 reads only as 1000.0.
    // 2147483648 is one past the largest 32-bit int, though a float takes it. 1e39 is beyond the
    // largest float, about 3.4e38, and fails instead of becoming infinite.
    const Case cases[] = {
        {"12.5", false, 0, true, 12.5f},
        {"12,5", false, 0, false, 0},
        {"7", true, 7, true, 7.0f},
        {"+7", true, 7, true, 7.0f},
        {"-3", true, -3, true, -3.0f},
        {"007", true, 7, true, 7.0f},
        {".5", false, 0, true, 0.5f},
        {"5.", false, 0, true, 5.0f},
        {"-1.25e2", false, 0, true, -125.0f},
        {"1E3", false, 0, true, 1000.0f},
        {"2147483647", true, 2147483647, true, 2147483647.0f},
        {"-2147483648", true, std::numeric_limits<int>::min(), true, -2147483648.0f},
        {"2147483648", false, 0, true, 2147483648.0f},
        {"1e39", false, 0, false, 0},
        {"abc", false, 0, false, 0},
        {"1 000", false, 0, false, 0},
        {"0x10", false, 0, false, 0},
        {"NaN", false, 0, false, 0},
        {"Infinity", false, 0, false, 0},
        {"1e", false, 0, false, 0},
        {"+-1", false, 0, false, 0},
        {".", false, 0, false, 0},
        {"", false, 0, false, 0},
    };
    for (const Case& c : cases) {
        // Set the cell directly: a table file could not even hold "12,5" in one cell.
        DataController::Instance().dicItem = {{"ID", {{"0", "0"}}}, {"v", {{"0", c.cell}}}};
        LogRecorder log;
        // The defaults -99 and 2.5 match no value in the list, so a fallback cannot be mistaken
        // for a parsed number.
        EXPECT_EQ(ItemData::ReadInt(0, "v", -99), c.intOk ? c.intValue : -99) << c.cell;
        EXPECT_FLOAT_EQ(ItemData::ReadFloat(0, "v", 2.5f), c.floatOk ? c.floatValue : 2.5f) << c.cell;
        // Built in the order of the two reads, int before float. "abc" expects both messages,
        // "12.5" only the first and "7" none.
        std::vector<std::string> errors;
        if (!c.intOk)
            errors.push_back("无法将物品ID 0 的字段 'v' 的值 '" + c.cell + "' 转换为整数，使用默认值 -99");
        if (!c.floatOk)
            errors.push_back("无法将物品ID 0 的字段 'v' 的值 '" + c.cell + "' 转换为浮点数，使用默认值 2.5");
        EXPECT_EQ(log.Texts(LogLevel::Error), errors) << c.cell;
    }
    // A failed parse leaves the value alone.
    float f = 1.0f;
    int i = 1;
    EXPECT_FALSE(InvariantNumber::TryParseFloat("12,5", f));
    EXPECT_FALSE(InvariantNumber::TryParseInt("1.0", i));
    EXPECT_FLOAT_EQ(f, 1.0f);
    EXPECT_EQ(i, 1);
}

// A number format with a decimal comma, as on a German or French device.
struct CommaDecimal : std::numpunct<char> {
    // Under these rules a stream using the global locale writes 1234.5 as 1.234,5 and 12.5 as
    // 12,5, so number code that follows that locale gives itself away.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(ItemDataTest, DecimalPointIsAPointWhateverTheLocale) {
    LoadItems("d,d\nID,v\n,\n0,12.5\n");
    // The locale owns the facet and deletes it. A locale built from a custom facet has no name, so
    // making it global need not touch the C locale, which is why setlocale is called as well.
    const std::locale cppBefore = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Copied into a string, because later setlocale calls may overwrite what the returned pointer
    // refers to.
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);
    // The C locale changes only where a comma-decimal locale is installed.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_ALL, name)) break;
    }
    // EXPECT and not ASSERT: a failed check must still reach the lines that restore both locales,
    // or later tests would run with a decimal comma.
    EXPECT_FLOAT_EQ(ItemData::ReadFloat(0, "v", 0.0f), 12.5f);
    EXPECT_EQ(InvariantNumber::FormatFloat(12.5f), "12.5");
    std::setlocale(LC_ALL, cBefore.c_str());
    std::locale::global(cppBefore);
}

TEST_F(ItemDataTest, ReadTypeAcceptsNamesAndNumbersOfDefinedValues) {
    struct Case {
        std::string cell;
        bool ok;
        E_GoodsType type;
    };
    // A cell may hold a name or the whole number of a defined value, -1 to 9. 10 and -2 fall
    // outside, 干货 merely begins with a defined name, and 3.0 is not written as a whole number.
    // Lower-case null is accepted although GoodsTypeName writes NULL.
    const Case cases[] = {
        {"冷冻", true, E_GoodsType::冷冻},  {"3", true, E_GoodsType::冷冻},
        {"+3", true, E_GoodsType::冷冻},    {"03", true, E_GoodsType::冷冻},
        {"干", true, E_GoodsType::干},      {"储物架", true, E_GoodsType::储物架},
        {"9", true, E_GoodsType::许可证},   {"null", true, E_GoodsType::Null},
        {"-1", true, E_GoodsType::Null},    {"10", false, E_GoodsType::Null},
        {"-2", false, E_GoodsType::Null},   {"水果", false, E_GoodsType::Null},
        {"干货", false, E_GoodsType::Null}, {"3.0", false, E_GoodsType::Null},
        {"", false, E_GoodsType::Null},
    };
    for (const Case& c : cases) {
        LoadItems("d,d\nID,type\n,\n0," + c.cell + "\n");
        LogRecorder log;
        // Starts as something other than Null, so the failing cases prove that ReadType overwrites
        // it with Null. The number parsers instead leave their variable alone.
        E_GoodsType type = E_GoodsType::干;
        EXPECT_EQ(ItemData::ReadType(0, type), c.ok) << c.cell;
        EXPECT_EQ(type, c.type) << c.cell;
        const std::vector<std::string> errors = log.Texts(LogLevel::Error);
        if (c.ok) {
            EXPECT_TRUE(errors.empty()) << c.cell;
        } else {
            EXPECT_EQ(errors, (std::vector<std::string>{"意外的商品类型：'" + c.cell +
                                                        "' 对应物品ID 0，该物品类型未在游戏中定义"}))
                << c.cell;
        }
    }
}

TEST(GoodsTypeName, NamesEveryValueAsTablesWriteIt) {
    EXPECT_EQ(GoodsTypeName(E_GoodsType::Null), "NULL");
    EXPECT_EQ(GoodsTypeName(E_GoodsType::果蔬), "果蔬");
    EXPECT_EQ(GoodsTypeName(E_GoodsType::冷冻架), "冷冻架");
    EXPECT_EQ(GoodsTypeName(static_cast<E_GoodsType>(12)), "");
    // Turns each value into its name and parses it back. The bounds have to follow the enum: a
    // value added after 9 is not covered until the upper one is raised.
    for (int v = -1; v <= 9; ++v) {
        E_GoodsType parsed = E_GoodsType::Null;
        ASSERT_TRUE(TryParseGoodsType(GoodsTypeName(static_cast<E_GoodsType>(v)), parsed)) << v;
        EXPECT_EQ(static_cast<int>(parsed), v);
    }
    EXPECT_TRUE(IsGoods(E_GoodsType::冷冻));
    EXPECT_FALSE(IsGoods(E_GoodsType::干架));
    EXPECT_TRUE(IsRack(E_GoodsType::储物架));
    EXPECT_FALSE(IsRack(E_GoodsType::许可证));
}

TEST_F(ItemDataTest, LogItemWritesOneLineOnlyWhileTheDiagnosticLogIsOn) {
    LoadItems(ItemTable);
    {
        LogRecorder log;
        ItemData::LogItem(0);
        EXPECT_EQ(log.Texts(LogLevel::Info),
                  (std::vector<std::string>{"物品名称：Apple， 类型：果蔬， 价值：1.5， 解锁等级：0"}));
    }
    {
        // An unreadable "ul" logs its conversion error and shows the default 0.
        LogRecorder log;
        ItemData::LogItem(2);
        EXPECT_EQ(log.Texts(LogLevel::Info),
                  (std::vector<std::string>{"物品名称：Odd， 类型：水果， 价值：12.5， 解锁等级：0"}));
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  (std::vector<std::string>{"无法将物品ID 2 的字段 'ul' 的值 'x' 转换为整数，使用默认值 0"}));
    }
    {
        // With the item-name table loaded the line shows the player's name of the item.
        auto names = std::make_shared<l10n::StringTable>("ItemNameTable", "en");
        // The key is "item_" plus the item's id; an entry found there takes precedence over the
        // name in the item table.
        names->Set("item_0", "Red Apples");
        ItemData::ScriptStringTable = names;
        ItemData::dic_OnLocaleChanged.emplace();
        LogRecorder log;
        ItemData::LogItem(0);
        // The name table is shared state, so it is dropped before the check; left in place it
        // would rename item 0 for later tests.
        ItemData::ForgetItemNameTable();
        EXPECT_EQ(log.Texts(LogLevel::Info),
                  (std::vector<std::string>{"物品名称：Red Apples， 类型：果蔬， 价值：1.5， 解锁等级：0"}));
    }
    GameTool::needDebugLogShow = false;
    LogRecorder log;
    // Item 2 is the one whose "ul" logged a conversion error above; with the flag off even that
    // message is absent. SetUp switches the flag on again for the next test.
    ItemData::LogItem(2);
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace mm
