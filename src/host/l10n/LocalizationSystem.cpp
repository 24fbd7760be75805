/*
 * Picks a locale for the player's language and serves table texts in it. Initialize reads the
 * locale list, matches a language tag against it and stores the result as indexes into that list;
 * lookups that need the list run it with its defaults if it has not run yet. GetLocalizedString
 * goes from the selected locale through GetTable, which loads one CSV file per locale and table
 * pair, to the entry and its formatting. SelectLocale moves the index and then tells the
 * listeners. Initialize empties the list, the tables and the listeners, so a Locale pointer must
 * not be kept across it.
 */
#include "host/l10n/LocalizationSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/DataPaths.h"
#include "host/Log.h"
#include "host/TextTrim.h"
#include "host/l10n/CsvReader.h"
#include "host/l10n/TextFormatter.h"

namespace mm::l10n {
namespace {

constexpr std::size_t NameField = 0;
constexpr std::size_t DisplayNameField = 1;
constexpr const char* HeaderName = "name";
// Environment variables that carry the player's language, most specific first.
constexpr const char* LanguageVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
// Chinese regions written in traditional characters.
constexpr std::string_view TraditionalRegions[] = {"tw", "hk", "mo"};
constexpr const char* TableExtension = ".csv";

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because tolower is undefined for negative values, which the
    // bytes of UTF-8 text can be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// "zh_TW.UTF-8@x" -> "zh-tw"; "C" and "POSIX" name no language.
std::string NormalisedTag(std::string_view tag) {
    // Cutting at ':' also reduces a preference list such as "de:en" to its first language.
    tag = tag.substr(0, tag.find_first_of(".@:"));
    std::string out = Lower(tag);
    std::replace(out.begin(), out.end(), '_', '-');
    if (out == "c" || out == "posix") return {};
    return out;
}

std::string PrimarySubtag(std::string_view tag) {
    return std::string(tag.substr(0, tag.find('-')));
}

std::optional<std::string> EnvironmentLanguage() {
    for (const char* var : LanguageVariables) {
        // A variable that is set but empty counts as unset, so the search moves on to the next
        // one.
        const char* value = std::getenv(var);
        if (value && value[0]) return std::string(value);
    }
    return std::nullopt;
}

std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Trimmed(std::string_view s) {
    return std::string(TrimWhere(s, [](char c) { return c == ' ' || c == '\t'; }));
}

}  // namespace

LocalizationSystem& LocalizationSystem::Main() {
    static LocalizationSystem system;
    return system;
}

bool LocalizationSystem::Initialize(const std::string& folder, std::optional<std::string> language) {
    // Set before anything is read and kept on failure: a missing list is then not read again by
    // each lookup, and callbacks run below can query the system without starting a second
    // Initialize.
    initialized_ = true;
    folder_ = folder.empty() ? (std::filesystem::path(DataPaths::AssetFolder()) / DefaultFolderName).string()
                             : folder;
    locales_.clear();
    // The cache key holds locale and table names but not the folder, so tables of an earlier
    // folder would otherwise be served for the new one.
    tables_.clear();
    listeners_.clear();
    selected_ = -1;
    languageMatch_ = -1;

    const std::string listPath = (std::filesystem::path(folder_) / LocaleListFile).string();
    bool ok = false;
    if (const auto text = ReadText(listPath)) {
        std::vector<CsvRecord> records;
        std::string error;
        // A parse error does not end the loading: the records before the unclosed quote are still
        // used, and the result depends only on whether a locale came out of them.
        if (!CsvReader::Parse(*text, records, error)) Log::Error("localisation: " + listPath + ": " + error);
        for (std::size_t r = 0; r < records.size(); ++r) {
            const auto& fields = records[r].fields;
            const std::string name = Trimmed(fields[NameField]);
            // Only the first record can be the header, in any letter case; a later record called
            // "name" is taken as a locale.
            if (r == 0 && Lower(name) == HeaderName) continue;
            // FindLocale searches the locales added so far, so of two records with the same name
            // the first one stays.
            if (name.empty() || FindLocale(name)) {
                Log::Warning("localisation: " + listPath + " line " + std::to_string(records[r].line) +
                             ": an empty or repeated locale name; skipped");
                continue;
            }
            const std::string display =
                fields.size() > DisplayNameField ? Trimmed(fields[DisplayNameField]) : name;
            // A missing or blank display name falls back to the locale name, so a record holding
            // just "en" is shown as "en".
            locales_.push_back(Locale{name, display.empty() ? name : display});
        }
        ok = !locales_.empty();
        if (!ok) Log::Error("localisation: " + listPath + " lists no locale");
    } else {
        Log::Error("localisation: cannot read the locale list " + listPath);
    }

    if (!locales_.empty()) {
        if (!language) language = EnvironmentLanguage();
        // Kept apart from selected_: with no match this stays -1 while the first locale is
        // selected, which lets LanguageLocale tell a real match from the fallback.
        languageMatch_ = language ? MatchLanguage(*language) : -1;
        selected_ = languageMatch_ >= 0 ? languageMatch_ : 0;
    }

    std::vector<std::function<void()>> waiters;
    // The list is emptied before the calls, so each waiter runs once even if one of them calls
    // Initialize again. Waiters also run when no locale could be read.
    waiters.swap(initWaiters_);
    for (auto& fn : waiters)
        fn();
    return ok;
}

void LocalizationSystem::EnsureInitialized() {
    if (!initialized_) Initialize();
}

void LocalizationSystem::WhenInitialized(std::function<void()> fn) {
    if (!fn) return;
    if (initialized_) {
        fn();
        return;
    }
    initWaiters_.push_back(std::move(fn));
}

// Tries the whole tag, then the script for Chinese, then the primary language alone, ignoring
// case; -1 when nothing fits. With locales "en" and "zh-Hant", "en_GB.UTF-8" becomes "en-gb", has
// no exact match and ends at "en" through its primary part.
int LocalizationSystem::MatchLanguage(std::string_view language) const {
    const std::string tag = NormalisedTag(language);
    if (tag.empty()) return -1;
    const auto indexOf = [this](std::string_view lowerName) {
        for (std::size_t i = 0; i < locales_.size(); ++i) {
            if (Lower(locales_[i].name) == lowerName) return static_cast<int>(i);
        }
        return -1;
    };
    if (const int exact = indexOf(tag); exact >= 0) return exact;
    const std::string primary = PrimarySubtag(tag);
    // Chinese is settled by script before the general rule, which would take whichever "zh" locale
    // is listed first. "zh_TW.UTF-8" becomes "zh-tw", ends in a traditional region and looks for
    // "zh-hant"; plain "zh" looks for "zh-hans". If that script is not listed, the general rule
    // below still applies.
    if (primary == "zh") {
        bool traditional = tag.find("hant") != std::string::npos;
        for (std::string_view region : TraditionalRegions) {
            if (tag.ends_with("-" + std::string(region))) traditional = true;
        }
        if (const int script = indexOf(traditional ? "zh-hant" : "zh-hans"); script >= 0) return script;
    }
    for (std::size_t i = 0; i < locales_.size(); ++i) {
        if (PrimarySubtag(Lower(locales_[i].name)) == primary) return static_cast<int>(i);
    }
    return -1;
}

const std::vector<Locale>& LocalizationSystem::AvailableLocales() {
    EnsureInitialized();
    return locales_;
}

const Locale* LocalizationSystem::FindLocale(std::string_view name) {
    // Called while the list is read, so it must not initialise.
    for (const Locale& l : locales_) {
        // An exact comparison, unlike MatchLanguage: "EN" does not find "en".
        if (l.name == name) return &l;
    }
    return nullptr;
}

const Locale* LocalizationSystem::LanguageLocale() {
    EnsureInitialized();
    return languageMatch_ >= 0 ? &locales_[static_cast<std::size_t>(languageMatch_)] : nullptr;
}

const Locale* LocalizationSystem::SelectedLocale() {
    EnsureInitialized();
    return selected_ >= 0 ? &locales_[selected_] : nullptr;
}

bool LocalizationSystem::SelectLocale(std::string_view name) {
    EnsureInitialized();
    const Locale* target = FindLocale(name);
    if (!target) return false;
    // The subtraction gives an index because FindLocale returns a pointer into locales_ itself.
    const int index = static_cast<int>(target - locales_.data());
    if (index == selected_) return true;
    selected_ = index;
    // A listener may add or remove listeners; the change reaches the ones registered now.
    const auto listeners = listeners_;
    // A copy, so the reference given to listeners stays valid even if one of them calls Initialize
    // and empties locales_.
    const Locale selected = locales_[selected_];
    for (const auto& [id, fn] : listeners) {
        // Looks in the live list, not the copy, so a listener removed by an earlier one in this
        // round is not called any more.
        const bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                            [id = id](const auto& l) { return l.first == id; });
        if (stillThere) fn(selected);
    }
    return true;
}

std::shared_ptr<const StringTable> LocalizationSystem::GetTable(std::string_view tableName) {
    const Locale* locale = SelectedLocale();
    if (!locale) return nullptr;
    return GetTable(tableName, locale->name);
}

std::shared_ptr<const StringTable> LocalizationSystem::GetTable(std::string_view tableName,
                                                                std::string_view localeName) {
    EnsureInitialized();
    if (!FindLocale(localeName)) {
        Log::Error("localisation: no locale named " + std::string(localeName));
        return nullptr;
    }
    auto key = std::make_pair(std::string(localeName), std::string(tableName));
    // A stored nullptr is a hit too, so a table that failed to load is neither opened nor logged
    // again until Initialize clears the cache.
    if (const auto it = tables_.find(key); it != tables_.end()) return it->second;
    const std::string path =
        (std::filesystem::path(folder_) / key.first / (key.second + TableExtension)).string();
    std::shared_ptr<const StringTable> table = StringTable::LoadFile(path, key.second, key.first);
    tables_.emplace(std::move(key), table);
    return table;
}

std::optional<std::string> LocalizationSystem::GetLocalizedString(std::string_view tableName,
                                                                  std::string_view key,
                                                                  std::span<const TextArg> args) {
    const auto table = GetTable(tableName);
    if (!table) return std::nullopt;
    const std::string* entry = table->Find(key);
    if (!entry) return std::nullopt;
    return TextFormatter::Format(*entry, args);
}

int LocalizationSystem::AddSelectedLocaleChangedListener(LocaleChangedListener listener) {
    // Initialising later would drop the listener.
    EnsureInitialized();
    // Initialize clears the listeners but does not reset this counter, so an id from before it
    // cannot remove a newer listener.
    const int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void LocalizationSystem::RemoveSelectedLocaleChangedListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

}  // namespace mm::l10n
