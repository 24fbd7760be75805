/*
 * Loads a comma-separated table into a map of columns, each mapping row ids to cells. Loading
 * reads the file, drops a byte order mark and hands the text to the parser, which cuts it into
 * non-blank lines and then into fields. The parser reports through a sink, so it is not tied to
 * the game log. The head lines must come first and in order, because the rows need their keys and
 * defaults. Fields stay views into the text until they are stored as strings.
 */
#include "data/ExcelData.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "framework/GameTool.h"
#include "host/DataPaths.h"
#include "host/Log.h"

namespace mm {
namespace {

constexpr int DescriptionLine = 1;
constexpr int KeyLine = 2;
constexpr int DefaultLine = 3;

// The cast matters where char is signed: a byte such as 0xC2 would otherwise be negative and never
// equal b.
bool Byte(std::string_view s, std::size_t i, unsigned char b) {
    return static_cast<unsigned char>(s[i]) == b;
}

// Length of the white-space character that starts s (0 when none). The UTF-8 forms of the characters that
// count as white space: U+0009..000D, U+0020, U+0085, U+00A0, U+1680, U+2000..200A, U+2028, U+2029, U+202F,
// U+205F, U+3000.
std::size_t LeadingSpace(std::string_view s) {
    if (s.empty()) return 0;
    const unsigned char c = static_cast<unsigned char>(s[0]);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (s.size() >= 2 && c == 0xC2 && (Byte(s, 1, 0x85) || Byte(s, 1, 0xA0))) return 2;
    // The tests below look at three bytes, so shorter text has to leave here.
    if (s.size() < 3) return 0;
    const unsigned char c1 = static_cast<unsigned char>(s[1]);
    const unsigned char c2 = static_cast<unsigned char>(s[2]);
    if (c == 0xE1 && c1 == 0x9A && c2 == 0x80) return 3;
    // After the bytes E2 80, the third byte picks the character: 80 to 8A are U+2000 to U+200A,
    // and A8, A9 and AF are U+2028, U+2029 and U+202F.
    const bool generalSpace = (c2 >= 0x80 && c2 <= 0x8A) || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF;
    if (c == 0xE2 && c1 == 0x80 && generalSpace) return 3;
    if (c == 0xE2 && c1 == 0x81 && c2 == 0x9F) return 3;
    if (c == 0xE3 && c1 == 0x80 && c2 == 0x80) return 3;
    return 0;
}

// Length of the white-space character that ends s (0 when none).
std::size_t TrailingSpace(std::string_view s) {
    for (std::size_t len = 1; len <= 3 && len <= s.size(); ++len) {
        const std::string_view tail = s.substr(s.size() - len);
        // The tail as a whole must be one space character. For text ending in E3 80 80, lengths 1
        // and 2 fail and length 3 matches, so the ideographic space is removed in one piece.
        if (LeadingSpace(tail) == len) return len;
    }
    return 0;
}

// Splits at CR LF, LF and CR and keeps the lines that are not blank.
std::vector<std::string_view> NonBlankLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    const auto take = [&](std::size_t end) {
        const std::string_view line = text.substr(start, end - start);
        if (!ExcelData::IsBlank(line)) lines.push_back(line);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        take(i);
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // The last line may have no line end. If the text does end with one, this piece is empty and
    // is dropped as blank.
    take(text.size());
    return lines;
}

void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    std::size_t start = 0;
    // Running one step past the last character lets the end of the line close a field as a comma
    // does: "a,,b" gives three fields, "a," gives two and an empty line gives one.
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != ',') continue;
        fields.push_back(ExcelData::Trim(line.substr(start, i - start)));
        start = i + 1;
    }
}

void WriteToGameLog(LogLevel level, const std::string& text) {
    switch (level) {
        case LogLevel::Info:
            GameTool::Log(text);
            break;
        case LogLevel::Warning:
            GameTool::LogWarning(text);
            break;
        case LogLevel::Error:
            GameTool::LogError(text);
            break;
    }
}

// The whole file, or false when there is no readable file at path.
bool ReadTextFile(const std::string& path, std::string& text) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

std::string_view ExcelData::Trim(std::string_view text) {
    while (const std::size_t n = LeadingSpace(text)) {
        text.remove_prefix(n);
    }
    while (const std::size_t n = TrailingSpace(text)) {
        text.remove_suffix(n);
    }
    return text;
}

std::string ExcelData::TablePath(std::string_view cfgName) {
    return DataPaths::AssetFolder() + "/Cfg/" + std::string(cfgName) + ".csv";
}

void ExcelData::LoadExcelFormCSV(std::string_view cfgName, ExcelTable& table) {
    table.clear();
    const std::string name(cfgName);
    const std::string path = TablePath(cfgName);
    std::string text;
    const bool found = ReadTextFile(path, text);
    // A text resource reads without its byte order mark.
    if (found && std::string_view(text).starts_with(Bom)) text.erase(0, Bom.size());
    if (!found || IsBlank(text)) {
        GameTool::LogError("配置表【" + name + "】读取失败或内容为空，路径：" + path);
        return;
    }
    GameTool::Log("读取到配置表【" + name + "】，路径：" + path);
    std::string error;
    bool parsed = false;
    try {
        parsed = Parse(text, table, WriteToGameLog, error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!parsed) {
        // A refusal or an exception can come after some cells are stored, so the table is emptied
        // rather than left half filled.
        table.clear();
        GameTool::LogError("解析配置表【" + name + "】时发生错误: " + error);
    }
}

bool ExcelData::Parse(std::string_view text, ExcelTable& table, const MessageSink& sink, std::string& error) {
    table.clear();
    error.clear();
    const std::vector<std::string_view> lines = NonBlankLines(Trim(text));
    if (lines.size() < static_cast<std::size_t>(MinLineCount)) {
        sink(LogLevel::Error, "配置表格式不正确，至少需要四行数据");
        // Too few lines is reported to the sink but does not count as a failure: the caller gets
        // true and an empty table.
        return true;
    }

    std::vector<std::string_view> fields;
    SplitFields(lines[0], fields);
    const std::size_t columnCount = fields.size();
    std::vector<std::string> keys(columnCount);
    std::map<std::string, std::string, std::less<>> defaults;

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        SplitFields(lines[i], fields);
        if (fields.size() != columnCount) {
            sink(LogLevel::Error, "第" + std::to_string(lineNumber) + "行的列数不匹配预期列数(" +
                                      std::to_string(columnCount) + ")，实际列数(" +
                                      std::to_string(fields.size()) + ")");
            continue;
        }
        if (lineNumber == DescriptionLine) continue;
        if (lineNumber == KeyLine) {
            for (std::size_t j = 0; j < columnCount; ++j) {
                keys[j] = std::string(fields[j]);
                // Creating the columns here keeps them present even when every row is skipped. A
                // repeated key shares one column.
                table.try_emplace(keys[j]);
            }
            continue;
        }
        if (lineNumber == DefaultLine) {
            for (std::size_t j = 0; j < columnCount; ++j) {
                defaults[keys[j]] = std::string(fields[j]);
            }
            continue;
        }

        const std::string_view id = fields[0];
        for (std::size_t j = 0; j < columnCount; ++j) {
            if (id.empty()) {
                sink(LogLevel::Warning, "第" + std::to_string(lineNumber) + "行的ID为空，跳过该行");
                continue;
            }
            const auto column = table.find(keys[j]);
            if (column == table.end()) {
                // Only when the key line itself was skipped: there is nowhere to put the rows.
                error = "第" + std::to_string(KeyLine) + "行的列键未能读入，无法存放第" +
                        std::to_string(lineNumber) + "行的数据";
                table.clear();
                return false;
            }
            std::string value(fields[j]);
            // Only an empty cell takes the default: if the second column's default is 5, the row
            // "7,,2" stores 5 there under id 7.
            if (value.empty()) {
                if (const auto d = defaults.find(keys[j]); d != defaults.end()) value = d->second;
            }
            auto& cells = column->second;
            auto [cell, inserted] = cells.try_emplace(std::string(id));
            // Columns are checked one by one, so a repeated id warns for each of them. The later
            // row wins even where its cell is empty, since the default then replaces the older
            // value.
            if (!inserted) {
                sink(LogLevel::Warning,
                     "重复的ID '" + Log::Quote(id) + "' 在字段 '" + Log::Quote(keys[j]) + "' 中，覆盖旧值");
            }
            cell->second = std::move(value);
        }
    }
    return true;
}

}  // namespace mm
