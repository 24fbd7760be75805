#pragma once
// The entries of one string table ("GameStringTable", "ItemNameTable" ...) in one locale: key -> text. Read
// from CSV with a header record "key,value" and one record per entry; values that hold commas, quotes or line
// breaks are quoted (CsvReader).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace mm::l10n {

class StringTable {
public:
    using Entries = std::map<std::string, std::string, std::less<>>;

    StringTable(std::string name, std::string localeName);

    // --- identity ---
    const std::string& name() const { return name_; }
    const std::string& localeName() const { return localeName_; }

    // --- entries ---
    // The entry's text, or nullptr when the table has no such key.
    const std::string* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    std::size_t size() const { return entries_.size(); }
    const Entries& entries() const { return entries_; }
    void Set(std::string key, std::string value);

    // --- reading ---
    // Parses CSV text. Faults are logged with `source` and line; a faulty record is skipped, a repeated key
    // keeps its last value, an unclosed quote ends the table where it opens.
    static std::shared_ptr<StringTable> FromCsv(std::string_view text, std::string name,
                                                std::string localeName, const std::string& source);
    // Reads a CSV file; nullptr (logged) when it cannot be read.
    static std::shared_ptr<StringTable> LoadFile(const std::string& path, std::string name,
                                                 std::string localeName);

private:
    std::string name_;
    std::string localeName_;
    Entries entries_;
};

}  // namespace mm::l10n
