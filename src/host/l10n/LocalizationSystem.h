#pragma once
// The localisation service: the locales the game ships (in a fixed order), the selected locale, the string
// tables of each locale, entry lookup with arguments and a notification when the selection changes.
//
// Files, under the localisation folder (<assets>/Localization unless told otherwise):
//   Locales.csv                 header "name,displayName", then one locale per record, in menu order
//   <locale name>/<table>.csv   one string table (StringTable)
// Tables are read on first request and kept. Everything runs on the game thread.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/l10n/Locale.h"
#include "host/l10n/StringTable.h"
#include "host/l10n/TextArg.h"

namespace mm::l10n {

class LocalizationSystem {
public:
    using LocaleChangedListener = std::function<void(const Locale&)>;

    // The service the game uses. It initialises itself from the default folder on first use unless
    // Initialize was called before.
    static LocalizationSystem& Get();

    // --- initialisation ---
    // Starts over from `folder` (empty: <assets>/Localization): reads the locale list, forgets the loaded
    // tables and every listener, and selects the start-up locale: the one matching `language` (a POSIX or
    // BCP 47 tag such as "zh_TW.UTF-8" or "en-GB"; nullopt: the system's language from the environment), else
    // the first. Answers false (logged) when no locale could be read; the system then counts as initialised
    // with no locales.
    bool Initialize(const std::string& folder = "", std::optional<std::string> language = std::nullopt);
    bool IsInitialized() const { return initialized_; }
    // Runs fn once the system is initialised: at once when it already is.
    void WhenInitialized(std::function<void()> fn);
    const std::string& folder() const { return folder_; }

    // --- locales ---
    const std::vector<Locale>& AvailableLocales();
    // The locale of that exact name, or nullptr.
    const Locale* FindLocale(std::string_view name);
    // nullptr only when there are no locales.
    const Locale* SelectedLocale();
    // The locale the player's language named at initialisation (the `language` given, else the
    // environment's); nullptr when it named none of the locales.
    const Locale* LanguageLocale();
    // Selects the locale of that name and, when the selection changed, tells every listener. False when no
    // locale has that name (the selection stays).
    bool SelectLocale(std::string_view name);

    // --- tables ---
    // The table of the selected (or the named) locale; nullptr, logged once, when it cannot be read.
    std::shared_ptr<const StringTable> GetTable(std::string_view tableName);
    std::shared_ptr<const StringTable> GetTable(std::string_view tableName, std::string_view localeName);

    // --- entries ---
    // The entry of the selected locale with its placeholders filled (TextFormatter); nullopt when the table
    // or the entry is missing.
    std::optional<std::string> GetLocalizedString(std::string_view tableName, std::string_view key,
                                                  std::span<const TextArg> args = {});

    // --- change notification ---
    // Called after the selection changed, with the new locale. Answers an id for the removal.
    int AddSelectedLocaleChangedListener(LocaleChangedListener listener);
    void RemoveSelectedLocaleChangedListener(int id);
    std::size_t ListenerCount() const { return listeners_.size(); }

    // The locale file and the folder name of the default localisation folder.
    static constexpr const char* LocaleListFile = "Locales.csv";
    static constexpr const char* DefaultFolderName = "Localization";

private:
    void EnsureInitialized();
    int MatchLanguage(std::string_view language) const;

    bool initialized_ = false;
    std::string folder_;
    std::vector<Locale> locales_;
    int selected_ = -1;
    int languageMatch_ = -1;
    // (locale name, table name) -> table; a table that could not be read stays as nullptr.
    std::map<std::pair<std::string, std::string>, std::shared_ptr<const StringTable>> tables_;
    std::vector<std::pair<int, LocaleChangedListener>> listeners_;
    std::vector<std::function<void()>> initWaiters_;
    int nextListenerId_ = 1;
};

}  // namespace mm::l10n
