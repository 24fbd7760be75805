/*
 * RefreshString is the one place where text_ is resolved: new entries, new arguments, enabling and
 * locale changes all lead to it, and it passes the result to the widget and then to the listener.
 * SetTarget only copies the current text_ to the new widget, without a lookup or a listener call.
 */
#include "framework/LocalizeString.h"

#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/l10n/LocalizationSystem.h"
#include "host/ui/Text.h"

namespace mm {

void LocalizeString::SetEntry(std::string table, std::string key) {
    tableName_ = std::move(table);
    key_ = std::move(key);
    RefreshString();
}

void LocalizeString::SetArguments(l10n::TextArgs args) {
    args_ = std::move(args);
    RefreshString();
}

void LocalizeString::SetArgument(std::size_t index, l10n::TextArg value) {
    // Setting index 2 of an empty list adds three empty texts, then the last is replaced.
    while (args_.size() <= index)
        args_.emplace_back("");
    args_[index] = std::move(value);
    RefreshString();
}

void LocalizeString::RefreshString() {
    if (key_.empty()) {
        text_.clear();
    } else if (auto resolved = LocalizationManager::GetString(tableName_, key_, args_)) {
        text_ = std::move(*resolved);
    } else {
        GameTool::LogWarning("多语言：表【" + tableName_ + "】中没有【" + key_ + "】");
        text_.clear();
    }
    if (ui::Text* t = target_.Get()) t->SetText(text_);
    if (onTextChanged_) onTextChanged_(text_);
}

void LocalizeString::SetTarget(ui::Text* target) {
    target_.Reset(target);
    if (target) target->SetText(text_);
}

void LocalizeString::Awake() {
    // A target set before Awake is kept.
    if (!target_) target_.Reset(gameObject()->GetComponent<ui::Text>());
}

void LocalizeString::OnEnable() {
    // The callback captures this, so OnDisable has to remove it by the stored id.
    localeListener_ = l10n::LocalizationSystem::Get().AddSelectedLocaleChangedListener(
        [this](const l10n::Locale&) { RefreshString(); });
    // The locale may have changed while the label was switched off.
    RefreshString();
}

void LocalizeString::OnDisable() {
    l10n::LocalizationSystem::Get().RemoveSelectedLocaleChangedListener(localeListener_);
    localeListener_ = 0;
}

}  // namespace mm
