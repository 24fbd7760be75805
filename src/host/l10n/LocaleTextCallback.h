#pragma once
// A callback told the new text of a string-table entry after the locale changed. Its owner keeps the shared
// pointer and passes the same one for every read; registries hold it weakly, so a registration ends when the
// owner lets it go.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/l10n/StringTable.h"

namespace mm::l10n {

using LocaleTextFunction = std::function<void(const std::string&)>;
using LocaleTextCallback = std::shared_ptr<const LocaleTextFunction>;
// Callback -> the entry it follows.
using LocaleTextCallbackMap =
    std::map<std::weak_ptr<const LocaleTextFunction>, std::string, std::owner_less<>>;

inline LocaleTextCallback MakeLocaleTextCallback(LocaleTextFunction fn) {
    return std::make_shared<const LocaleTextFunction>(std::move(fn));
}

}  // namespace mm::l10n
