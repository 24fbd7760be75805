// A long randomized run of the table parser over mutated copies of the shipped tables: byte flips,
// truncations, inserted separators, quotes, line breaks, byte order marks and cut UTF-8 characters. Every
// input must parse without fault into a table whose keys, ids and cells obey the format, and every message
// must be one of the parser's own.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "data/ExcelData.h"
#include "data/TableChecks.h"

namespace mm {
namespace {

// 200,000 inputs in shards of their own, so that the test runner can spread them over its jobs.
constexpr int ShardCount = 8;
constexpr int InputsPerShard = 25000;
constexpr uint64_t Seed = 0x5EED7AB1E5ULL;

// SplitMix64: the same sequence on every compiler and library.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n); 0 when n is 0.
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }

private:
    uint64_t state_;
};

const std::array<std::string_view, 26> Tokens = {
    ",",
    ",,",
    "\"",
    "\"\"",
    "\"a,b\"",
    "\n",
    "\r",
    "\r\n",
    "\n\n",
    ExcelData::Bom,
    "\xE4",
    "\xE4\xB8",
    "\xF0\x9F\x98",
    "\xF0\x9F\x98\x80",
    "冷冻",
    "\xE3\x80\x80",
    "\xC2\xA0",
    "\xE2\x80\xA8",
    " ",
    "\t",
    std::string_view("\0", 1),
    "ID",
    "-1",
    "1e39",
    "NaN",
    "\xC2",
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            if (start < text.size()) lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < lines.size(); ++i)
        out += lines[i] + "\n";
    return out;
}

// The three head lines and a short run of rows (now and then the whole table), then 1 to 8 mutations.
std::string MakeInput(const std::vector<std::string>& lines, Rng& rng) {
    std::string text;
    if (rng.Below(256) == 0) {
        text = Join(lines, 0, lines.size());
    } else {
        const std::size_t first = 3 + rng.Below(lines.size() - 3);
        text = Join(lines, 0, 3) + Join(lines, first, first + 1 + rng.Below(4));
    }
    const std::size_t mutations = 1 + rng.Below(8);
    for (std::size_t m = 0; m < mutations; ++m) {
        const std::size_t at = rng.Below(text.size() + 1);
        switch (rng.Below(9)) {
            case 0:
                if (!text.empty()) text[rng.Below(text.size())] ^= static_cast<char>(1u << rng.Below(8));
                break;
            case 1:
                if (!text.empty()) text[rng.Below(text.size())] = static_cast<char>(rng.Below(256));
                break;
            case 2:
            case 3:
                text.insert(at, Tokens[rng.Below(Tokens.size())]);
                break;
            case 4:
                text.erase(at, 1 + rng.Below(8));
                break;
            case 5:
                text.resize(at);
                break;
            case 6: {  // repeat a line: duplicate ids
                const std::size_t begin = text.rfind('\n', at == 0 ? 0 : at - 1);
                const std::size_t from = begin == std::string::npos ? 0 : begin + 1;
                const std::size_t end = text.find('\n', from);
                const std::string line =
                    text.substr(from, end == std::string::npos ? std::string::npos : end - from);
                text.insert(from, line + "\n");
                break;
            }
            case 7: {  // empty the field at a random place: empty ids and default cells
                std::size_t from = at;
                while (from > 0 && text[from - 1] != ',' && text[from - 1] != '\n') {
                    --from;
                }
                std::size_t to = at;
                while (to < text.size() && text[to] != ',' && text[to] != '\n') {
                    ++to;
                }
                text.erase(from, to - from);
                break;
            }
            default:
                text.insert(at, 1, static_cast<char>(rng.Below(256)));
                break;
        }
    }
    return text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TableFuzz : public ::testing::TestWithParam<int> {};

TEST_P(TableFuzz, MutatedShippedTablesParseIntoWellFormedTables) {
    std::vector<std::vector<std::string>> seeds;
    for (const char* name : {"ItemCfg", "LicenceCfg"}) {
        const std::string text = ReadFile(ExcelData::TablePath(name));
        ASSERT_FALSE(text.empty()) << name;
        seeds.push_back(Lines(text));
        ASSERT_GT(seeds.back().size(), 4u) << name;
    }

    Rng rng(Seed + static_cast<uint64_t>(GetParam()));
    int badMessages = 0;
    int badTables = 0;
    int tablesWithRows = 0;
    int refused = 0;
    std::array<int, 4> messageKinds{};  // too few lines, column count, empty id, duplicate id
    ExcelTable table;
    std::string error;
    for (int n = 0; n < InputsPerShard; ++n) {
        const std::string input = MakeInput(seeds[rng.Below(seeds.size())], rng);
        const bool ok = ExcelData::Parse(
            input, table,
            [&](LogLevel level, const std::string& text) {
                if (!test::IsParserMessage(level, text)) ++badMessages;
                if (text.starts_with("配置表格式")) {
                    ++messageKinds[0];
                } else if (text.find("列数") != std::string::npos) {
                    ++messageKinds[1];
                } else if (text.find("ID为空") != std::string::npos) {
                    ++messageKinds[2];
                } else {
                    ++messageKinds[3];
                }
            },
            error);
        if (!ok) ++refused;
        const auto ids = table.find("ID");
        if (ok && ids != table.end() && !ids->second.empty()) ++tablesWithRows;
        if (!test::IsWellFormed(ok, table, error)) ++badTables;
        if (badMessages + badTables > 0) {
            ADD_FAILURE() << "shard " << GetParam() << " input " << n << " broke the table format:\n"
                          << input;
            break;
        }
    }
    EXPECT_EQ(badMessages, 0);
    EXPECT_EQ(badTables, 0);
    // The mutations reach every path: good tables, refused key lines and each kind of message.
    EXPECT_GT(tablesWithRows, InputsPerShard / 4);
    EXPECT_GT(refused, 0);
    for (const int kind : messageKinds)
        EXPECT_GT(kind, 100);
}

INSTANTIATE_TEST_SUITE_P(Shards, TableFuzz, ::testing::Range(0, ShardCount));

}  // namespace
}  // namespace mm
