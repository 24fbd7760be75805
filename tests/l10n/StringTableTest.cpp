/*
 * Checks how CSV text becomes records and how records become the entries of a string table. Most
 * tests feed text straight into StringTable::FromCsv and compare the entries, and the tests for
 * bad input also read the log. One test calls CsvReader directly for the line numbers that the
 * warnings depend on, and the last tries a file that does not exist.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "L10nFixture.h"
#include "host/l10n/CsvReader.h"
#include "host/l10n/StringTable.h"

namespace mm {
namespace {

using l10n::CsvReader;
using l10n::CsvRecord;
using l10n::StringTable;
using test::LogCapture;

// Copies the entries into an ordered map, so comparisons do not depend on the table's own
// container. The table is used without a null check: faulty text must still give a table. The name
// "test.csv" is what the log messages repeat.
std::map<std::string, std::string> EntriesOf(std::string_view csv) {
    const auto table = StringTable::FromCsv(csv, "T", "en", "test.csv");
    return {table->entries().begin(), table->entries().end()};
}

TEST(StringTable, ReadsQuotedValuesLineEndingsAndTheByteOrderMark) {
    struct Case {
        const char* name;
        std::string csv;
        std::map<std::string, std::string> expected;
    };
    // A first record "key,value" is dropped as a header, while any other first record is data.
    // Quotes count only at the start of a field, so 5" screen keeps its mark, and inside quotes ""
    // stands for one quote. The last record needs no line ending. Keys are trimmed but values keep
    // their spaces.
    const Case cases[] = {
        {"plain", "key,value\na,Alpha\nb,Beta\n", {{"a", "Alpha"}, {"b", "Beta"}}},
        {"no header", "a,Alpha\n", {{"a", "Alpha"}}},
        {"comma in quotes", "key,value\na,\"one, two\"\n", {{"a", "one, two"}}},
        {"doubled quotes", "key,value\na,\"say \"\"hi\"\"\"\n", {{"a", "say \"hi\""}}},
        {"line break in quotes",
         "key,value\na,\"first\nsecond\"\nb,B\n",
         {{"a", "first\nsecond"}, {"b", "B"}}},
        {"CR LF in quotes becomes LF", "key,value\r\na,\"x\r\ny\"\r\n", {{"a", "x\ny"}}},
        {"CR LF records", "key,value\r\na,A\r\nb,B", {{"a", "A"}, {"b", "B"}}},
        {"lone CR records", "key,value\ra,A\rb,B\r", {{"a", "A"}, {"b", "B"}}},
        {"byte order mark", "\xEF\xBB\xBFkey,value\na,A\n", {{"a", "A"}}},
        {"blank lines", "\nkey,value\n\n\na,A\n\n", {{"a", "A"}}},
        {"empty value", "key,value\na,\n", {{"a", ""}}},
        {"UTF-8 key and value", "key,value\ntips.体力不足,体力不足\n", {{"tips.体力不足", "体力不足"}}},
        {"quote inside an unquoted value", "key,value\na,5\" screen\n", {{"a", "5\" screen"}}},
        {"key trimmed, value kept", "key,value\n a ,  spaced  \n", {{"a", "  spaced  "}}},
        {"placeholders kept", "key,value\na,\"{0}, {1}\"\n", {{"a", "{0}, {1}"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EntriesOf(c.csv), c.expected) << c.name;
    }
}

TEST(StringTable, SkipsFaultyRecordsWithAWarningNamingTheLine) {
    LogCapture log;
    const auto entries = EntriesOf(
        "key,value\n"
        "a,A\n"
        "b,one, two\n"  // unquoted comma: three fields
        "lonely\n"      // no value
        ",orphan\n"     // no key
        "c,C\n");
    EXPECT_EQ(entries, (std::map<std::string, std::string>{{"a", "A"}, {"c", "C"}}));
    EXPECT_TRUE(log.Contains("test.csv line 3 has 3 fields"));
    EXPECT_TRUE(log.Contains("test.csv line 4 has 1 fields"));
    EXPECT_TRUE(log.Contains("test.csv line 5 has an empty key"));
}

TEST(StringTable, ARepeatedKeyKeepsTheLaterValueAndWarns) {
    LogCapture log;
    EXPECT_EQ(EntriesOf("key,value\na,first\nb,B\na,second\n"),
              (std::map<std::string, std::string>{{"a", "second"}, {"b", "B"}}));
    EXPECT_TRUE(log.Contains("test.csv line 4 repeats the key 'a'"));
}

TEST(StringTable, AnUnclosedQuoteKeepsTheRecordsBeforeItAndLogsAnError) {
    LogCapture log;
    EXPECT_EQ(EntriesOf("key,value\na,A\nb,\"never closed\nc,C\n"),
              (std::map<std::string, std::string>{{"a", "A"}}));
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back().level, LogLevel::Error);
    EXPECT_TRUE(log.Contains("opened on line 3 is never closed"));
}

TEST(CsvReader, RecordsKnowTheLineTheyStartOn) {
    std::vector<CsvRecord> records;
    std::string error;
    ASSERT_TRUE(CsvReader::Parse("a,1\n\nb,\"x\ny\"\nc,3", records, error));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].line, 1);
    EXPECT_EQ(records[1].line, 3);
    EXPECT_EQ(records[2].line, 5);
    EXPECT_EQ(records[2].fields, (std::vector<std::string>{"c", "3"}));
    // A quoted empty field is a record, an empty line is not.
    records.clear();
    ASSERT_TRUE(CsvReader::Parse("\"\"\n\n", records, error));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{""}));
}

TEST(StringTable, AMissingFileIsNoTableAndAnError) {
    LogCapture log;
    // A file that cannot be opened gives null, unlike faulty text, which still gives a table.
    EXPECT_EQ(StringTable::LoadFile("/nonexistent/GameStringTable.csv", "GameStringTable", "en"), nullptr);
    EXPECT_TRUE(log.Contains("cannot open the string table /nonexistent/GameStringTable.csv"));
}

}  // namespace
}  // namespace mm
