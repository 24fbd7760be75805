#pragma once
// How the player's device writes numbers: its decimal separator, read from the numeric locale the
// environment names (LC_ALL, then LC_NUMERIC, then LANG; "." when none is set or the locale is not
// installed). Saved and typed amounts always keep "."; only the shown text uses the separator.

#include <string>

namespace mm::l10n {

class NumberFormat {
public:
    // The first character of the player's decimal separator ('.' or ',' for most locales).
    static char DecimalSeparator();
    // Sets the separator (tests, a settings screen); '\0' goes back to the environment's.
    static void OverrideDecimalSeparator(char separator);
    // The separator of a locale name ("de_DE.UTF-8" -> ','); '.' when the locale is not installed.
    static char SeparatorOfLocale(const std::string& name);
};

}  // namespace mm::l10n
