/*
 * Finds the decimal separator for shown numbers. DecimalSeparator prefers the override, then the
 * cached value, and asks the environment's locale only when both are '\0', so later changes to the
 * environment go unnoticed. Both values are shared by the whole process.
 */
#include "host/l10n/NumberFormat.h"

#include <langinfo.h>
#include <locale.h>
#include <clocale>
#include <cstdlib>

namespace mm::l10n {
namespace {

char override_ = '\0';
char cached_ = '\0';

std::string NumericLocaleName() {
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value) return value;
    }
    return {};
}

}  // namespace

char NumberFormat::SeparatorOfLocale(const std::string& name) {
    if (name.empty() || name == "C" || name == "POSIX") return '.';
    // A separate locale object leaves the process-wide locale, and number parsing that depends on
    // it, unchanged.
    locale_t locale = newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (!locale) return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, locale);
    // Copied before freelocale, since the text belongs to the locale object.
    const char separator = radix && *radix ? radix[0] : '.';
    freelocale(locale);
    return separator;
}

char NumberFormat::DecimalSeparator() {
    if (override_ != '\0') return override_;
    if (cached_ == '\0') cached_ = SeparatorOfLocale(NumericLocaleName());
    return cached_;
}

void NumberFormat::OverrideDecimalSeparator(char separator) {
    override_ = separator;
}

}  // namespace mm::l10n
