/*
 * Turns CSV text into a key-to-text map for one locale. LoadFile reads the file and hands its
 * contents to FromCsv, which checks the records one by one and stores the good ones through Set. A
 * file that cannot be opened gives nullptr, whereas faulty contents still give a table with
 * whatever could be used.
 */
#include "host/l10n/StringTable.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

#include "host/Log.h"
#include "host/TextTrim.h"
#include "host/l10n/CsvReader.h"

namespace mm::l10n {
namespace {

constexpr std::size_t KeyField = 0;
constexpr std::size_t ValueField = 1;
constexpr std::size_t FieldsPerEntry = 2;
constexpr const char* HeaderKey = "key";

std::string Trimmed(std::string_view s) {
    return std::string(TrimWhere(s, [](char c) { return c == ' ' || c == '\t'; }));
}

bool IsHeaderKey(std::string_view s) {
    const std::string t = Trimmed(s);
    // Equal lengths are required first, so the loop cannot index past HeaderKey and a key such as
    // "keyboard" is not taken for the header.
    if (t.size() != std::char_traits<char>::length(HeaderKey)) return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(t[i])) != HeaderKey[i]) return false;
    }
    return true;
}

std::string Where(const std::string& source, int line) {
    return source + " line " + std::to_string(line);
}

}  // namespace

StringTable::StringTable(std::string name, std::string localeName)
    : name_(std::move(name)), localeName_(std::move(localeName)) {}

const std::string* StringTable::Find(std::string_view key) const {
    // The map's transparent comparison accepts the string_view directly, without building a
    // temporary string. The pointer returned stays valid while other entries are added, but a
    // later Set of the same key changes the text behind it.
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

void StringTable::Set(std::string key, std::string value) {
    entries_[std::move(key)] = std::move(value);
}

std::shared_ptr<StringTable> StringTable::FromCsv(std::string_view text, std::string name,
                                                  std::string localeName, const std::string& source) {
    auto table = std::make_shared<StringTable>(std::move(name), std::move(localeName));
    std::vector<CsvRecord> records;
    std::string error;
    if (!CsvReader::Parse(text, records, error)) Log::Error("localisation: " + source + ": " + error);

    for (std::size_t r = 0; r < records.size(); ++r) {
        const CsvRecord& rec = records[r];
        // Tested before the field count, so a header with extra columns is still recognised and
        // not reported as faulty. The index is safe because the reader gives each record at least
        // one field.
        if (r == 0 && IsHeaderKey(rec.fields[KeyField])) continue;
        // An unquoted comma splits a value: greeting,Hello, you has three fields and is skipped,
        // while greeting,"Hello, you" has two.
        if (rec.fields.size() != FieldsPerEntry) {
            Log::Warning("localisation: " + Where(source, rec.line) + " has " +
                         std::to_string(rec.fields.size()) +
                         " fields instead of key,value (quote values that hold commas); skipped");
            continue;
        }
        std::string key = Trimmed(rec.fields[KeyField]);
        if (key.empty()) {
            Log::Warning("localisation: " + Where(source, rec.line) + " has an empty key; skipped");
            continue;
        }
        if (table->Contains(key)) {
            Log::Warning("localisation: " + Where(source, rec.line) + " repeats the key '" + key +
                         "'; the later value wins");
        }
        // Keys are trimmed but the value is stored as written, so spaces at its ends reach the
        // player. The key is moved last because the warnings above still need it.
        table->Set(std::move(key), rec.fields[ValueField]);
    }
    return table;
}

std::shared_ptr<StringTable> StringTable::LoadFile(const std::string& path, std::string name,
                                                   std::string localeName) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("localisation: cannot open the string table " + path);
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        Log::Error("localisation: cannot read the string table " + path);
        return nullptr;
    }
    return FromCsv(text.str(), std::move(name), std::move(localeName), path);
}

}  // namespace mm::l10n
