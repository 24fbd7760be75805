/*
 * The choice is made by name and then kept as an index into allLocales, a copy of the system's
 * list. LoadData turns the name from StartLocaleName into an index, and LoadData, NextLocale and
 * LastLocale all finish in SelectAndSave, which applies and stores the choice. LoadData has to run
 * before the two stepping methods, which do nothing while allLocales is empty.
 */
#include "framework/LocalizationManager.h"

#include "framework/GameTool.h"
#include "host/l10n/LocalizationSystem.h"

namespace mm {

void LocalizationManager::LoadData() {
    l10n::LocalizationSystem& system = l10n::LocalizationSystem::Get();
    onUseLocaleIndex = DefaultLocaleIndex;
    allLocales = system.AvailableLocales();
    for (const l10n::Locale& locale : allLocales)
        GameTool::Log("读取到多语言配置：" + locale.name);
    if (allLocales.empty()) {
        GameTool::LogError("语言管理：没有可用的语言配置");
        isAllInit = true;
        return;
    }

    const std::string saved = StartLocaleName();
    int found = -1;
    for (std::size_t i = 0; i < allLocales.size(); ++i) {
        if (allLocales[i].name == saved) {
            found = static_cast<int>(i);
            break;
        }
    }
    if (found < 0) {
        GameTool::LogError("语言管理：读取存档【" + saved +
                           "】语言后设置失败，是否丢失了对应的语言配置，将会重置语言为[" +
                           allLocales[0].name + "]");
        found = 0;
    }
    // Saving here covers the fallback cases too: a new player's start locale, or the first locale
    // in place of a vanished one, is stored and is what the next start reads.
    SelectAndSave(found);
    isAllInit = true;
}

std::string LocalizationManager::StartLocaleName() {
    l10n::LocalizationSystem& system = l10n::LocalizationSystem::Get();
    const std::vector<l10n::Locale>& locales = system.AvailableLocales();
    if (locales.empty()) return {};
    // A new player (nothing saved) starts in the language of the system when we ship it: a Chinese
    // player's entry screen and game are in Chinese, not the entry in Chinese and the rest in English.
    const l10n::Locale* language = system.LanguageLocale();
    // With three or more locales this is 2; a shorter list has no such index, so 0 is used.
    const int defaultIndex = static_cast<int>(locales.size()) > DefaultLocaleIndex ? DefaultLocaleIndex : 0;
    const std::string fallback =
        language ? language->name : locales[static_cast<std::size_t>(defaultIndex)].name;
    return GameTool::GetString(UseLanguageNameKey, fallback);
}

void LocalizationManager::NextLocale() {
    if (allLocales.empty()) return;
    SelectAndSave((onUseLocaleIndex + 1) % static_cast<int>(allLocales.size()));
}

void LocalizationManager::LastLocale() {
    if (allLocales.empty()) return;
    // The wrap needs its own test because % keeps the sign: from index 0 of 4 the step gives -1,
    // and -1 % 4 is still -1, so 3 is chosen directly.
    const int previous = onUseLocaleIndex - 1;
    SelectAndSave(previous < 0 ? static_cast<int>(allLocales.size()) - 1 : previous);
}

// index must be valid for allLocales; it is not checked here.
void LocalizationManager::SelectAndSave(int index) {
    onUseLocaleIndex = index;
    const std::string& name = allLocales[index].name;
    l10n::LocalizationSystem::Get().SelectLocale(name);
    GameTool::SetString(UseLanguageNameKey, name);
}

std::optional<std::string> LocalizationManager::GetString(std::string_view table, std::string_view key,
                                                          std::span<const l10n::TextArg> args) {
    return l10n::LocalizationSystem::Get().GetLocalizedString(table, key, args);
}

std::optional<std::string> LocalizationManager::GetGameString(std::string_view key,
                                                              std::span<const l10n::TextArg> args) {
    return GetString(GameStringTable, key, args);
}

}  // namespace mm
