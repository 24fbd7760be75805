/*
 * Checks how comma-separated text becomes an ExcelTable, a map from column key to a map from row
 * id to cell text. The parse tests hand a string to ExcelData::Parse through ParseTable, which
 * gathers the logged messages, the return value and the error text for comparison. The load tests
 * go through a real file in a scratch asset folder and look for the same messages in a
 * LogRecorder. Both rely on one layout: a description line that sets the field count, a key line,
 * a line of defaults, then the rows. Problems in single rows are logged and skipped, while a lost
 * key line fails the whole parse.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/ExcelData.h"
#include "data/TableTestSupport.h"

namespace mm {
namespace {

using test::LogRecorder;
using test::ScratchAssets;

// Equality covers both level and text, so comparing two vectors of these also pins the order and
// number of messages.
struct Message {
    LogLevel level;
    std::string text;
    bool operator==(const Message&) const = default;
};

// Two channels are kept apart: messages holds what was logged along the way, error the reason
// given when Parse returns false.
struct ParseResult {
    ExcelTable table;
    std::vector<Message> messages;
    bool ok = true;
    std::string error;
};

ParseResult ParseTable(std::string_view text) {
    ParseResult r;
    r.ok = ExcelData::Parse(
        text, r.table,
        [&](LogLevel level, const std::string& message) {
            r.messages.push_back({level, message});
        },
        r.error);
    return r;
}

// Looks up with find so that a miss adds nothing to the table. The two marker texts tell a missing
// column or row from a cell that is there but empty, which comes back as "".
std::string Cell(const ExcelTable& table, const std::string& column, const std::string& id) {
    const auto c = table.find(column);
    if (c == table.end()) return "<no column>";
    const auto v = c->second.find(id);
    return v == c->second.end() ? "<no row>" : v->second;
}

std::string ColumnCountError(int line, int expected, int actual) {
    return "第" + std::to_string(line) + "行的列数不匹配预期列数(" + std::to_string(expected) +
           ")，实际列数(" + std::to_string(actual) + ")";
}

constexpr std::string_view SmallTable =
    "编号,名称,价格\n"
    "ID,name,price\n"
    ",无名,1\n"
    "0,Apple,1.5\n"
    "1,,\n"
    "2,Pear,2.25\n";

// --- parse rules ---

TEST(ExcelDataParse, StoresCellsColumnMajorAndFillsEmptyCellsFromTheDefaultLine) {
    const ParseResult r = ParseTable(SmallTable);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(r.table.size(), 3u);
    EXPECT_EQ(Cell(r.table, "ID", "2"), "2");
    EXPECT_EQ(Cell(r.table, "name", "0"), "Apple");
    EXPECT_EQ(Cell(r.table, "price", "2"), "2.25");
    EXPECT_EQ(Cell(r.table, "name", "1"), "无名");
    EXPECT_EQ(Cell(r.table, "price", "1"), "1");
    // Three ids for six lines: the default line only lends its values and adds no row of its own.
    EXPECT_EQ(r.table.at("ID").size(), 3u);
}

TEST(ExcelDataParse, EmptyCellStaysEmptyWhenItsDefaultIsEmptyAndEveryKeyHasAColumn) {
    const ParseResult r = ParseTable("d,d,d,d\nID,a,b,unused\n,,x,\n0,,,\n");
    ASSERT_TRUE(r.ok);
    // An empty string here, not the missing-row marker, shows that the cell was stored although
    // neither the row nor the default line had a value.
    EXPECT_EQ(Cell(r.table, "a", "0"), "");
    EXPECT_EQ(Cell(r.table, "b", "0"), "x");
    // A column with no row but its key still has an entry.
    const ParseResult noRows = ParseTable("d,d\nID,name\n,\n,orphan\n");
    // The fourth line, ",orphan", has no id and is skipped, so the columns can only come from the
    // key line.
    ASSERT_TRUE(noRows.ok);
    ASSERT_EQ(noRows.table.size(), 2u);
    EXPECT_TRUE(noRows.table.at("name").empty());
}

TEST(ExcelDataParse, FewerThanFourLinesIsRejectedAndReadsAsEmpty) {
    // The second text has six lines, but three are blank, leaving d, ID and 0: one short of the
    // minimum.
    for (const std::string_view text :
         {std::string_view("d\nID\n0\n"), std::string_view("d\n\n  \nID\n\r\n0")}) {
        const ParseResult r = ParseTable(text);
        // Too few lines is logged as an error yet still counts as a successful parse of an empty
        // table.
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(r.table.empty());
        EXPECT_EQ(r.messages,
                  (std::vector<Message>{{LogLevel::Error, "配置表格式不正确，至少需要四行数据"}}));
    }
}

TEST(ExcelDataParse, BlankLinesAnywhereAreDroppedAndDoNotCountInLineNumbers) {
    // Blank means empty or white space only, ideographic and no-break spaces included.
    const std::string text =
        "\n\n  d,d\n\t\nID,name\n \xE3\x80\x80 \n,\n\r\n0,Apple\n\xC2\xA0\n1,Pear,extra\n\n2,Plum\n\n";
    const ParseResult r = ParseTable(text);
    ASSERT_TRUE(r.ok);
    // The lines kept are the descriptions, the keys, the lone comma, 0, 1 and 2, so the row with
    // "extra" is number 5 although it stands much further down in the raw text. The lone comma is
    // not blank: it is the default line with two empty fields.
    EXPECT_EQ(r.messages, (std::vector<Message>{{LogLevel::Error, ColumnCountError(5, 2, 3)}}));
    EXPECT_EQ(Cell(r.table, "name", "0"), "Apple");
    EXPECT_EQ(Cell(r.table, "name", "1"), "<no row>");
    EXPECT_EQ(Cell(r.table, "name", "2"), "Plum");
}

TEST(ExcelDataParse, LinesWithTheWrongFieldCountAreSkippedWithTheirLineNumber) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Message> messages;
        std::vector<std::string> ids;  // the ids left in column "ID"
    };
    // The first line is the measure even when it is the odd one out: with a single "d", the key,
    // default and data lines are all refused. A refused default line costs only the defaults, so
    // row 0 is still stored.
    const Case cases[] = {
        {"one field too many",
         "d,d,d\nID,a,b\n,,\n0,x,y\n1,x,y,z\n2,x,y\n",
         {{LogLevel::Error, ColumnCountError(5, 3, 4)}},
         {"0", "2"}},
        {"one field too few",
         "d,d,d\nID,a,b\n,,\n0,x\n1,x,y\n",
         {{LogLevel::Error, ColumnCountError(4, 3, 2)}},
         {"1"}},
        {"trailing comma on one row",
         "d,d\nID,a\n,\n0,x,\n1,y\n",
         {{LogLevel::Error, ColumnCountError(4, 2, 3)}},
         {"1"}},
        {"the description line sets the count",
         "d\nID,a\n,\n0,x\n",
         {{LogLevel::Error, ColumnCountError(2, 1, 2)},
          {LogLevel::Error, ColumnCountError(3, 1, 2)},
          {LogLevel::Error, ColumnCountError(4, 1, 2)}},
         {}},
        {"the default line", "d,d\nID,a\n,,\n0,x\n", {{LogLevel::Error, ColumnCountError(3, 2, 3)}}, {"0"}},
    };
    for (const Case& c : cases) {
        const ParseResult r = ParseTable(c.text);
        // This holds even where the key line was refused, because there the only row was refused
        // too and nothing had to be stored without keys.
        EXPECT_TRUE(r.ok) << c.name;
        EXPECT_EQ(r.messages, c.messages) << c.name;
        std::vector<std::string> ids;
        // With the key line refused there is no "ID" column, and at() would throw.
        if (r.table.contains("ID")) {
            for (const auto& [id, value] : r.table.at("ID"))
                ids.push_back(id);
        }
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

TEST(ExcelDataParse, AKeyLineWithTheWrongFieldCountLeavesNowhereForTheRows) {
    // The row has the two fields the description line asks for, so it passes the count check and
    // needs a column. The key line had three and was dropped, which makes this a failure instead
    // of a skipped row.
    const ParseResult r = ParseTable("d,d\nID,a,b\n,\n0,x\n");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.table.empty());
    EXPECT_EQ(r.error, "第2行的列键未能读入，无法存放第4行的数据");
    EXPECT_EQ(r.messages, (std::vector<Message>{{LogLevel::Error, ColumnCountError(2, 2, 3)}}));
}

TEST(ExcelDataParse, ASecondRowWithTheSameIdOverwritesWithOneWarningPerColumn) {
    // The id column is overwritten like the others, so a repeated row in a table of three columns
    // gives three warnings, in column order.
    const ParseResult r = ParseTable("d,d,d\nID,name,price\n,,\n0,Apple,1\n0,Pear,2\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Cell(r.table, "name", "0"), "Pear");
    EXPECT_EQ(Cell(r.table, "price", "0"), "2");
    EXPECT_EQ(r.messages, (std::vector<Message>{
                              {LogLevel::Warning, "重复的ID '0' 在字段 'ID' 中，覆盖旧值"},
                              {LogLevel::Warning, "重复的ID '0' 在字段 'name' 中，覆盖旧值"},
                              {LogLevel::Warning, "重复的ID '0' 在字段 'price' 中，覆盖旧值"},
                          }));
}

TEST(ExcelDataParse, ARowWithAnEmptyIdIsSkippedWithOneWarningPerColumn) {
    // The id of two spaces trims to empty, and the default 7 in the ID column is not used for it:
    // defaults fill ordinary cells, never an id.
    const ParseResult r = ParseTable("d,d,d\nID,name,price\n7,,\n  ,Apple,1\n1,Pear,2\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.table.at("ID").size(), 1u);
    EXPECT_EQ(Cell(r.table, "name", "1"), "Pear");
    const Message skipped{LogLevel::Warning, "第4行的ID为空，跳过该行"};
    EXPECT_EQ(r.messages, (std::vector<Message>{skipped, skipped, skipped}));
}

TEST(ExcelDataParse, RepeatedColumnKeysShareTheFirstColumnAndKeepTheLastDefault) {
    const ParseResult r = ParseTable("d,d,d\nID,a,a\n,first,last\n0,,\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.table.size(), 2u);
    // Both cells of row 0 are empty and share one column, whose default is the later "last".
    // Storing the second cell counts as a repeat of id 0, hence the single warning.
    EXPECT_EQ(Cell(r.table, "a", "0"), "last");
    EXPECT_EQ(r.messages,
              (std::vector<Message>{{LogLevel::Warning, "重复的ID '0' 在字段 'a' 中，覆盖旧值"}}));
}

TEST(ExcelDataParse, FieldsAreTrimmedOfUnicodeSpaceAndQuotesAreOrdinaryCharacters) {
    // The literal is split before the 0 because a hex escape takes in as many hex digits as follow
    // it.
    const std::string text =
        "d,d,d\n"
        " ID ,\tname\t, price\n"
        ",,\n"
        "\xE3\x80\x80"
        "0\xC2\xA0, Green  Apple ,\xE2\x80\x83 1.5 \n"
        "1,\"quoted\",'x'\n"
        "2,\"a,b\"\n";
    const ParseResult r = ParseTable(text);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Cell(r.table, "name", "0"), "Green  Apple");
    EXPECT_EQ(Cell(r.table, "price", "0"), "1.5");
    EXPECT_EQ(Cell(r.table, "name", "1"), "\"quoted\"");
    EXPECT_EQ(Cell(r.table, "price", "1"), "'x'");
    // A quoted comma still separates: the row has three fields.
    EXPECT_EQ(Cell(r.table, "name", "2"), "\"a");
    EXPECT_EQ(Cell(r.table, "price", "2"), "b\"");
}

TEST(ExcelDataParse, CrLfLoneLfAndLoneCrAllEndALine) {
    const std::string lf = "d,d\nID,a\n,\n0,x\n1,y\n2,z\n";
    std::string crlf;
    std::string cr;
    for (const char c : lf) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        cr += c == '\n' ? '\r' : c;
    }
    // Line ends of all three kinds, two places where extra ones leave blank lines, and a last row
    // with no line end at all.
    const std::string mixed = "d,d\r\nID,a\r,\n0,x\r\n\r1,y\n\n\r2,z";
    const ParseResult expected = ParseTable(lf);
    for (const std::string& text : {crlf, cr, mixed}) {
        const ParseResult r = ParseTable(text);
        EXPECT_EQ(r.table, expected.table);
        EXPECT_TRUE(r.messages.empty());
    }
    EXPECT_EQ(Cell(expected.table, "a", "2"), "z");
}

TEST(ExcelDataTrim, StripsUnicodeWhiteSpaceButNotOtherCharacters) {
    EXPECT_EQ(ExcelData::Trim(" \t\r\n\v\fa b\xC2\x85"), "a b");
    EXPECT_EQ(ExcelData::Trim("\xE1\x9A\x80\xE2\x80\x8A\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\x9F x"),
              "x");
    EXPECT_EQ(ExcelData::Trim("\xE2\x80\x8B"
                              "x"),
              "\xE2\x80\x8B"
              "x");                                                // zero-width space is no white space
    EXPECT_EQ(ExcelData::Trim("\xEF\xBB\xBFx"), "\xEF\xBB\xBFx");  // nor is the byte order mark
    EXPECT_EQ(ExcelData::Trim("\xC2"), "\xC2");                    // a cut character stays
    EXPECT_TRUE(ExcelData::IsBlank("\xE3\x80\x80 \xC2\xA0"));
    // The first two bytes of the wide space accepted above are not white space by themselves.
    EXPECT_FALSE(ExcelData::IsBlank("\xE3\x80"));
}

// --- table files ---

struct FileCase {
    const char* name;
    std::optional<std::string> text;  // none: no file
    int rows;                         // ids in column "ID"
    std::vector<Message> expected;    // each appears as often as listed ({path}: the table's file)
    // The cell is checked when column or id is given. An empty column with an id is a real check,
    // for a key line with an empty key.
    std::string column = "";          // a cell to check
    std::string id = "";
    std::string value = "";
};

TEST(ExcelDataLoad, HostileTableFilesLoadWithTheirLoggedErrorsAndNeverCrash) {
    GameTool::needDebugLogShow = true;
    const std::string good = "编号,名称\nID,name\n,无名\n0,Apple\n1,Pear\n";
    std::string crlf;
    for (const char c : good)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The scratch folder differs from case to case, so the path is filled in just before the
    // comparison.
    const std::string readFailed = "配置表【T】读取失败或内容为空，路径：{path}";
    // The binary case passes its length, 18, because the text holds zero bytes that would
    // otherwise end it. Its rows count is 0 since no column is called "ID", yet its one row is
    // stored under the first key, a single zero byte. In the case of unparsable numbers, "0,12,5"
    // is lost for having three fields, while "abc" is kept as plain text.
    const FileCase cases[] = {
        {"missing file", std::nullopt, 0, {{LogLevel::Error, readFailed}}},
        {"empty file", std::string(), 0, {{LogLevel::Error, readFailed}}},
        {"white space only", std::string(" \r\n\t\xE3\x80\x80\n"), 0, {{LogLevel::Error, readFailed}}},
        {"byte order mark only", std::string(ExcelData::Bom) + "\n", 0, {{LogLevel::Error, readFailed}}},
        {"byte order mark before a blank line",
         std::string(ExcelData::Bom) + "\r\n" + good,
         2,
         {{LogLevel::Info, "读取到配置表【T】，路径：{path}"}},
         "name",
         "1",
         "Pear"},
        {"CR LF line ends", crlf, 2, {}, "name", "0", "Apple"},
        {"trailing commas on every line", "d,d,\nID,name,\n,,\n0,Apple,\n", 1, {}, "", "0", ""},
        {"wrong column counts",
         "d,d\nID,name\n,\n0,Apple,x\n1\n2,Plum\n",
         1,
         {{LogLevel::Error, ColumnCountError(4, 2, 3)}, {LogLevel::Error, ColumnCountError(5, 2, 1)}},
         "name",
         "2",
         "Plum"},
        {"empty ids",
         "d,d\nID,name\n,\n,Apple\n1,Pear\n",
         1,
         {{LogLevel::Warning, "第4行的ID为空，跳过该行"}, {LogLevel::Warning, "第4行的ID为空，跳过该行"}}},
        {"duplicate ids",
         "d,d\nID,name\n,\n0,Apple\n0,Pear\n",
         1,
         {{LogLevel::Warning, "重复的ID '0' 在字段 'name' 中，覆盖旧值"}},
         "name",
         "0",
         "Pear"},
        {"unparsable numbers stay text",
         "d,d\nID,price\n,\n0,12,5\n1,abc\n",
         1,
         {{LogLevel::Error, ColumnCountError(4, 2, 3)}},
         "price",
         "1",
         "abc"},
        {"three lines", "d,d\nID,name\n,\n", 0, {{LogLevel::Error, "配置表格式不正确，至少需要四行数据"}}},
        {"broken key line",
         "d,d\nID\n,\n0,Apple\n",
         0,
         {{LogLevel::Error, "解析配置表【T】时发生错误: 第2行的列键未能读入，无法存放第4行的数据"}}},
        {"binary junk",
         std::string("\x00\xFF,\xC3\x28\n\x00,\x01\n,\n\xF0\x9F,\xE2\x82\n", 18),
         0,
         {},
         std::string(1, '\0'),
         "\xF0\x9F",
         "\xF0\x9F"},
    };
    for (const FileCase& c : cases) {
        ScratchAssets assets(c.name);
        if (c.text) assets.Write("T", *c.text);
        LogRecorder log;
        // Starts with an old entry so that a load which fails is also seen to drop what the table
        // held before.
        ExcelTable table{{"stale", {{"0", "x"}}}};
        ExcelData::LoadExcelFormCSV("T", table);
        const int rows = table.contains("ID") ? static_cast<int>(table.at("ID").size()) : 0;
        EXPECT_EQ(rows, c.rows) << c.name;
        EXPECT_FALSE(table.contains("stale")) << c.name;
        for (Message m : c.expected) {
            // Counted before the placeholder is replaced, since afterwards m would no longer equal
            // its own entry in the list.
            const int times = static_cast<int>(std::count(c.expected.begin(), c.expected.end(), m));
            if (const auto at = m.text.find("{path}"); at != std::string::npos) {
                m.text.replace(at, 6, assets.TablePath("T"));
            }
            // Only listed messages are counted, and exactly. Others may be logged too: the
            // repeated id also warns for the 'ID' column, which that case leaves out.
            EXPECT_EQ(log.Count(m.level, m.text), times) << c.name << ": " << m.text;
        }
        if (!c.column.empty() || !c.id.empty()) {
            EXPECT_EQ(Cell(table, c.column, c.id), c.value) << c.name;
        }
    }
}

TEST(ExcelDataLoad, ADirectoryInPlaceOfTheFileCountsAsMissing) {
    ScratchAssets assets("dir");
    // Creates a folder under the very name of the table's file, so the path exists but has no text
    // to read.
    std::filesystem::create_directories(assets.TablePath("T"));
    LogRecorder log;
    ExcelTable table;
    ExcelData::LoadExcelFormCSV("T", table);
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "配置表【T】读取失败或内容为空，路径：" + assets.TablePath("T")), 1);
}

TEST(ExcelDataLoad, TablesLiveUnderCfgInTheAssetFolder) {
    ScratchAssets assets("path");
    EXPECT_EQ(ExcelData::TablePath("ItemCfg"), (assets.Root() / "Cfg" / "ItemCfg.csv").string());
}

}  // namespace
}  // namespace mm
