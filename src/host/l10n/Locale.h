#pragma once
// One language the game can be played in: its identifier ("en", "zh-Hans" ...), which names its table folder
// and is what the game saves, and the name a player reads in a language menu ("English", "简体中文").

#include <string>

namespace mm::l10n {

struct Locale {
    std::string name;
    std::string displayName;

    bool operator==(const Locale&) const = default;
};

}  // namespace mm::l10n
