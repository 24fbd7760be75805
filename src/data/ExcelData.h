#pragma once
// The configuration tables: comma-separated UTF-8 text in the assets folder under "Cfg/", parsed into a
// column-major map (column key -> row id -> cell).
//
// Table text: lines end in CR LF, LF or CR; the whole text is trimmed and blank lines are dropped first
// (line numbers in messages count the remaining lines from 1). Fields are split at every comma (no quoting)
// and trimmed. Line 1 describes the columns and fixes their number, line 2 holds the column keys (the key
// "ID" is the row key), line 3 a default per column for empty cells, lines 4 on the rows, whose first field
// is the row id.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "host/Log.h"

namespace mm {

// Column key -> row id -> cell; a cell is table[column][id].
using ExcelTable = std::map<std::string, std::map<std::string, std::string>>;

class ExcelData {
public:
    // Receives one finished message of the parser.
    using MessageSink = std::function<void(LogLevel, const std::string&)>;

    static constexpr int MinLineCount = 4;
    static constexpr std::string_view Bom = "\xEF\xBB\xBF";

    // --- loading ---
    // Reads the table file of cfgName ("ItemCfg") and parses it, logging through GameTool. The table is
    // always replaced; it is empty when the file is missing, blank or cannot be parsed.
    static void LoadExcelFormCSV(std::string_view cfgName, ExcelTable& table);
    // The file of a table: asset folder + "/Cfg/" + cfgName + ".csv".
    static std::string TablePath(std::string_view cfgName);

    // --- parsing ---
    // Parses table text into table (replaced), reporting every message to sink. Answers false with error set
    // (and an empty table) when the rows cannot be stored because the column keys were never read.
    static bool Parse(std::string_view text, ExcelTable& table, const MessageSink& sink, std::string& error);

    // --- text helpers ---
    // Strips the Unicode white space around text (space, tab, line breaks, no-break and ideographic spaces
    // ...).
    static std::string_view Trim(std::string_view text);
    // Empty or white space only.
    static bool IsBlank(std::string_view text) { return Trim(text).empty(); }
};

}  // namespace mm
