#include "host/l10n/CsvReader.h"

namespace mm::l10n {
namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

bool IsBlank(const CsvRecord& r) {
    return r.fields.size() == 1 && r.fields[0].empty();
}

}  // namespace

bool CsvReader::Parse(std::string_view text, std::vector<CsvRecord>& records, std::string& error) {
    if (text.starts_with(Utf8Bom)) text.remove_prefix(Utf8Bom.size());

    int line = 1;
    CsvRecord record{line, {std::string()}};
    bool quoted = false;     // inside a quoted field
    bool wasQuoted = false;  // the current field was quoted (a blank record needs an unquoted empty field)
    int quoteStartLine = 0;

    auto endRecord = [&]() {
        if (!(IsBlank(record) && !wasQuoted)) records.push_back(std::move(record));
        record = CsvRecord{line, {std::string()}};
        wasQuoted = false;
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        std::string& field = record.fields.back();
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field.push_back('"');
                    ++i;
                } else {
                    quoted = false;
                }
                continue;
            }
            // A line break inside quotes belongs to the value; CR LF and a lone CR are kept as LF.
            if (c == '\r') {
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                field.push_back('\n');
                ++line;
                continue;
            }
            if (c == '\n') ++line;
            field.push_back(c);
            continue;
        }
        switch (c) {
            case '"':
                // A quote opens a quoted field only at the field's start; elsewhere it is an ordinary
                // character.
                if (field.empty() && !wasQuoted) {
                    quoted = true;
                    wasQuoted = true;
                    quoteStartLine = line;
                } else {
                    field.push_back(c);
                }
                break;
            case ',':
                record.fields.emplace_back();
                wasQuoted = false;
                break;
            case '\r':
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                ++line;
                endRecord();
                break;
            case '\n':
                ++line;
                endRecord();
                break;
            default:
                field.push_back(c);
        }
    }
    if (quoted) {
        error = "a quoted field opened on line " + std::to_string(quoteStartLine) + " is never closed";
        return false;
    }
    endRecord();
    return true;
}

}  // namespace mm::l10n
