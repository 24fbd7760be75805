#pragma once
// Fills the placeholders of a localised text: "{0}" is the first argument, "{name}" the argument of that
// name, and either may carry a format after a colon ("{0:F2}", "{1:D2}", see TextArg::Format). "{{" and "}}"
// stand for single braces. A placeholder without a matching argument is left as it stands.

#include <span>
#include <string>
#include <string_view>

#include "host/l10n/TextArg.h"

namespace mm::l10n {

class TextFormatter {
public:
    static std::string Format(std::string_view pattern, std::span<const TextArg> args);
};

}  // namespace mm::l10n
