#pragma once
// What every parsed table must look like, whatever text it came from; shared by the randomized parser test
// and the libFuzzer target.

#include <cmath>
#include <string>
#include <string_view>

#include "data/E_GoodsType.h"
#include "data/ExcelData.h"
#include "data/InvariantNumber.h"

namespace mm::test {

// One of the parser's own messages, at its level.
inline bool IsParserMessage(LogLevel level, std::string_view text) {
    const bool aboutALine = text.starts_with("第");
    if (level == LogLevel::Error) {
        return text == "配置表格式不正确，至少需要四行数据" ||
               (aboutALine && text.find("行的列数不匹配预期列数(") != std::string_view::npos);
    }
    if (level == LogLevel::Warning) {
        return (aboutALine && text.ends_with("行的ID为空，跳过该行")) ||
               (text.starts_with("重复的ID '") && text.ends_with("' 中，覆盖旧值"));
    }
    return false;
}

inline bool HasSeparator(std::string_view s) {
    return s.find_first_of(",\r\n") != std::string_view::npos;
}

// Keys, ids and cells are trimmed and hold no separator, ids are not empty; a refused parse leaves an empty
// table and names its error. Every cell also goes through the typed parses: a whole number reads as the
// same float, floats are finite, a goods type names a value.
inline bool IsWellFormed(bool parsed, const ExcelTable& table, const std::string& error) {
    if (!parsed) return table.empty() && !error.empty();
    for (const auto& [key, cells] : table) {
        if (HasSeparator(key) || ExcelData::Trim(key) != key) return false;
        for (const auto& [id, value] : cells) {
            if (id.empty() || HasSeparator(id) || ExcelData::Trim(id) != id) return false;
            if (HasSeparator(value) || ExcelData::Trim(value) != value) return false;
            int i = 0;
            float f = 0.0f;
            const bool isInt = InvariantNumber::TryParseInt(value, i);
            const bool isFloat = InvariantNumber::TryParseFloat(value, f);
            if (isFloat && !std::isfinite(f)) return false;
            if (isInt && (!isFloat || f != static_cast<float>(i))) return false;
            E_GoodsType type = E_GoodsType::Null;
            if (TryParseGoodsType(value, type) && GoodsTypeName(type).empty()) return false;
        }
    }
    return true;
}

}  // namespace mm::test
