#pragma once
// Chooses the locale at start-up (the saved one; for a new player the one of the player's language when the
// game ships it, else the third of the list, English) and remembers the choice under "USE_LANGUAGE_NAME".
// Also the game's way to read an entry of a string table in the selected locale.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ComponentSingleton.h"
#include "host/l10n/Locale.h"
#include "host/l10n/TextArg.h"

namespace mm {

// The two string tables of the game.
inline constexpr const char* ItemNameTable = "ItemNameTable";
inline constexpr const char* GameStringTable = "GameStringTable";

class LocalizationManager : public ComponentSingleton<LocalizationManager> {
public:
    // Preference-store key of the selected locale's name.
    static constexpr const char* UseLanguageNameKey = "USE_LANGUAGE_NAME";
    // The locale a new player starts in when the player's language is none of ours (English in our list).
    static constexpr int DefaultLocaleIndex = 2;

    // --- data ---
    // The locales the localisation system offers, in its order (filled by LoadData).
    std::vector<l10n::Locale> allLocales;
    // Index of the selected locale in allLocales.
    int onUseLocaleIndex = DefaultLocaleIndex;

    // --- selection ---
    // Selects the saved locale, or the start locale for a new player; a saved locale that no longer exists
    // is replaced by the first. Part of the ordered loading.
    void LoadData();
    // The name of the locale the game will start in: the saved one, else the player's language's, else the
    // default; "" without locales. The entry screen shows this locale before the data is loaded.
    static std::string StartLocaleName();
    // Select the next / previous locale, wrapping at either end, and save it.
    void NextLocale();
    void LastLocale();

    // --- entries ---
    // The entry `key` of `table` in the selected locale, placeholders filled; nullopt when missing.
    static std::optional<std::string> GetString(std::string_view table, std::string_view key,
                                                std::span<const l10n::TextArg> args = {});
    static std::optional<std::string> GetGameString(std::string_view key,
                                                    std::span<const l10n::TextArg> args = {});

private:
    void SelectAndSave(int index);
};

}  // namespace mm
