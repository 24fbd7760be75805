// The game's own string tables: every key the game reads has a text in every locale.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "L10nFixture.h"
#include "framework/LocalizationManager.h"
#include "host/l10n/LocalizationSystem.h"

namespace mm {
namespace {

namespace fs = std::filesystem;
using l10n::LocalizationSystem;
using l10n::StringTable;

// The asset folder comes from a macro set at build time. Both paths are initialised in order of
// declaration, so AssetDir must stay above SourceDir, which is the "src" folder beside it:
// "/x/assets" gives "/x/src". A trailing slash in the macro would break this, as parent_path would
// then only drop the slash.
const fs::path AssetDir = MINIMART_ASSET_DIR;
const fs::path SourceDir = AssetDir.parent_path() / "src";
// Section of keys.txt for literals that look like keys but name no entry; the scan of the source
// code passes over them.
constexpr const char* NotKeysSection = "NotKeys";

// Binary mode keeps carriage returns, so the callers deal with them. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// keys.txt: "[Table]" starts a section, "#" a comment; every other non-blank line is one key.
std::map<std::string, std::set<std::string>> ReadKeyList() {
    std::map<std::string, std::set<std::string>> keys;
    std::istringstream in(ReadText(AssetDir / "Localization" / "keys.txt"));
    std::string section;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // A line made of "[" alone ends in "[", not "]", so the length passed to substr cannot
        // wrap below zero.
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        // Keys are stored untrimmed, so a trailing space would make a different key. Keys above
        // the first header land under the empty section name, and the set merges repeats.
        keys[section].insert(line);
    }
    return keys;
}

// The row ids of a configuration table (line 4 onwards of its non-blank lines, first field, trimmed).
std::vector<std::string> ConfigIds(const std::string& table) {
    const fs::path path = AssetDir / "Cfg" / (table + ".csv");
    std::vector<std::string> ids;
    std::string text = ReadText(path);
    // Turning CR into LF makes CR LF a line plus an empty line, and the loop skips blank lines, so
    // all three styles of line ending give the same count.
    for (char& c : text)
        c = c == '\r' ? '\n' : c;
    std::istringstream in(text);
    int line = 0;
    for (std::string l; std::getline(in, l);) {
        if (l.find_first_not_of(" \t") == std::string::npos) continue;
        // Blank lines were skipped before counting, so the three header lines are found even with
        // gaps between them.
        if (++line < 4) continue;
        std::string id = l.substr(0, l.find(','));
        // For a field of blanks alone both searches give npos: the first erase empties the string
        // and the second, starting at npos + 1 = 0, has nothing to remove. An empty id is still
        // added to the list.
        id.erase(0, id.find_first_not_of(" \t"));
        id.erase(id.find_last_not_of(" \t") + 1);
        ids.push_back(id);
    }
    return ids;
}

// Every "description" text of the task definitions under MissionData (JSON).
std::set<std::string> TaskDescriptions() {
    std::set<std::string> keys;
    const fs::path dir = AssetDir / "MissionData";
    if (!fs::is_directory(dir)) return keys;
    // Group 1 is the raw value between the quotes. A value with a backslash does not match at all,
    // so no JSON escape has to be decoded.
    const std::regex description("\"description\"\\s*:\\s*\"([^\"\\\\]*)\"");
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const std::string text = ReadText(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), description), end; it != end; ++it) {
            keys.insert((*it)[1].str());
        }
    }
    return keys;
}

// String literals in src/ that look like table keys, with the file each was first seen in.
std::map<std::string, std::string> KeysWrittenInTheCode() {
    std::map<std::string, std::string> found;
    // Matches a whole literal that starts with one of the four prefixes and a dot, plus the one
    // key that has no prefix.
    const std::regex literal("\"((?:tips|ui|item|mission)\\.[^\"\\\\\\n]*|能量已满)\"");
    for (const auto& entry : fs::recursive_directory_iterator(SourceDir)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string text = ReadText(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            const std::string key = (*it)[1].str();
            // A prefix the code completes ("ui.商店.许可证.btn." + reason) is not a key of its own.
            if (key.ends_with('.')) continue;
            // emplace keeps the file already recorded when the same key turns up again; the file
            // serves only the failure message.
            found.emplace(key, fs::relative(entry.path(), SourceDir).string());
        }
    }
    return found;
}

// "{0}", "{f_Price:F2}" ... as written in a text.
std::multiset<std::string> Placeholders(const std::string& text) {
    std::multiset<std::string> out;
    // A multiset ignores order but keeps counts and formats: "{0}/{1}" equals "{1}/{0}", while
    // "{0}" differs from both "{0} {0}" and "{0:F2}".
    static const std::regex placeholder("\\{[^{}]+\\}");
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
        out.insert(it->str());
    return out;
}

class StringTableCoverageTest : public ::testing::Test {
protected:
    // Collects the locales the other checks loop over. With none, ExpectEverywhere would pass
    // without testing anything; TheGameShipsItsThreeLocales fails in that case.
    void SetUp() override {
        LocalizationSystem::Main().Initialize("", std::string());
        for (const auto& locale : LocalizationSystem::Main().AvailableLocales())
            locales.push_back(locale.name);
        keyList = ReadKeyList();
    }
    std::shared_ptr<const StringTable> Table(const std::string& table, const std::string& locale) {
        return LocalizationSystem::Main().GetTable(table, locale);
    }
    // Fails for every locale in which `table` has no text for `key`.
    void ExpectEverywhere(const std::string& table, const std::string& key, const std::string& why) {
        for (const auto& locale : locales) {
            const auto t = Table(table, locale);
            // ASSERT leaves only this helper: the remaining locales are skipped for this key, and
            // the calling test goes on with its next key.
            ASSERT_NE(t, nullptr) << locale << "/" << table << ".csv cannot be read";
            const std::string* text = t->Find(key);
            // A table may hold an empty value, so finding the key is not enough.
            EXPECT_TRUE(text && !text->empty())
                << "\"" << key << "\" (" << why << ") has no text in " << locale << "/" << table << ".csv";
        }
    }

    std::vector<std::string> locales;
    std::map<std::string, std::set<std::string>> keyList;
};

TEST_F(StringTableCoverageTest, TheGameShipsItsThreeLocales) {
    EXPECT_EQ(locales, (std::vector<std::string>{"zh-Hans", "zh-Hant", "en"}));
}

TEST_F(StringTableCoverageTest, EveryListedKeyHasATextInEveryLocale) {
    // Without these checks an absent section would let the loops below pass with nothing tested,
    // since operator[] creates an empty set for it.
    ASSERT_FALSE(keyList[ItemNameTable].empty());
    ASSERT_FALSE(keyList[GameStringTable].empty());
    for (const char* table : {ItemNameTable, GameStringTable}) {
        for (const auto& key : keyList[table])
            ExpectEverywhere(table, key, "keys.txt");
    }
}

TEST_F(StringTableCoverageTest, EveryItemAndLicenceHasANameInEveryLocale) {
    // Row ids become entry keys through a prefix: item 3 needs "item_3". Licence rows use
    // "license_", spelled with an s unlike the table's name.
    const auto items = ConfigIds("ItemCfg");
    const auto licences = ConfigIds("LicenceCfg");
    ASSERT_FALSE(items.empty()) << "assets/Cfg/ItemCfg.csv lists no item";
    ASSERT_FALSE(licences.empty()) << "assets/Cfg/LicenceCfg.csv lists no licence";
    for (const auto& id : items)
        ExpectEverywhere(ItemNameTable, "item_" + id, "ItemCfg");
    for (const auto& id : licences)
        ExpectEverywhere(ItemNameTable, "license_" + id, "LicenceCfg");
}

TEST_F(StringTableCoverageTest, EveryTaskDescriptionHasATextInEveryLocale) {
    // The game ships its task definitions; finding none means the check would prove nothing.
    ASSERT_TRUE(fs::is_directory(AssetDir / "MissionData")) << "no task definitions under " << AssetDir;
    const std::set<std::string> descriptions = TaskDescriptions();
    ASSERT_FALSE(descriptions.empty()) << "no \"description\" in the task definitions under MissionData";
    // A description is itself a key of ItemNameTable, so it is looked up without a prefix.
    for (const auto& key : descriptions)
        ExpectEverywhere(ItemNameTable, key, "MissionData");
}

TEST_F(StringTableCoverageTest, EveryKeyWrittenInTheCodeIsListed) {
    // This reference survives the operator[] calls in the loop, because inserting into a std::map
    // does not move its elements.
    const auto& notKeys = keyList[NotKeysSection];
    for (const auto& [key, file] : KeysWrittenInTheCode()) {
        if (notKeys.contains(key)) continue;
        // A literal does not say which table it is read from, so being listed under either one is
        // enough.
        const bool listed = keyList[ItemNameTable].contains(key) || keyList[GameStringTable].contains(key);
        EXPECT_TRUE(listed) << "\"" << key << "\" in src/" << file
                            << " is not in assets/Localization/keys.txt (list it under its table, or under ["
                            << NotKeysSection << "] when it names no entry)";
    }
}

TEST_F(StringTableCoverageTest, EveryLocaleHasTheSameKeysWithTheSamePlaceholders) {
    // back() on an empty vector is undefined, so the test has to stop here when there are no
    // locales.
    ASSERT_FALSE(locales.empty());
    // The reference is simply the last locale of the list, so appending another locale would make
    // that one the reference.
    const std::string& reference = locales.back();  // English
    for (const char* table : {ItemNameTable, GameStringTable}) {
        const auto ref = Table(table, reference);
        ASSERT_NE(ref, nullptr);
        for (const auto& locale : locales) {
            const auto t = Table(table, locale);
            ASSERT_NE(t, nullptr);
            // The first loop finds keys the reference lacks and the second finds keys this locale
            // lacks; one direction alone would miss half of the differences.
            for (const auto& [key, text] : t->entries()) {
                EXPECT_TRUE(ref->Contains(key))
                    << locale << "/" << table << " has \"" << key << "\", " << reference << " has not";
            }
            for (const auto& [key, text] : ref->entries()) {
                const std::string* other = t->Find(key);
                if (!other) {
                    // Records the failure and moves on, so one run names all the keys that are
                    // absent and the null pointer is not dereferenced below.
                    ADD_FAILURE() << locale << "/" << table << " lacks \"" << key << "\"";
                    continue;
                }
                EXPECT_EQ(Placeholders(*other), Placeholders(text))
                    << "\"" << key << "\" in " << locale << " fills other placeholders than in " << reference;
            }
        }
    }
}

}  // namespace
}  // namespace mm
