#pragma once
// A label bound to a string-table entry: it shows the entry of the selected locale with its arguments filled
// and shows it again whenever the locale changes. It drives the Text widget on its object (or the one given
// by SetTarget) and tells an optional listener each new text.

#include <cstddef>
#include <functional>
#include <string>

#include "framework/LocalizationManager.h"
#include "host/Component.h"
#include "host/Object.h"
#include "host/l10n/TextArg.h"

namespace mm {

namespace ui {
class Text;
}

class LocalizeString : public Component {
public:
    using TextChanged = std::function<void(const std::string&)>;

    // --- entry ---
    // Binds the label to `key` of `table` and shows it.
    void SetEntry(std::string table, std::string key);
    void SetKey(std::string key) { SetEntry(tableName_, std::move(key)); }
    const std::string& tableName() const { return tableName_; }
    const std::string& key() const { return key_; }

    // --- arguments ---
    // Replaces the arguments and shows the entry again.
    void SetArguments(l10n::TextArgs args);
    // Sets one positional argument (the list grows as needed, with empty texts) and shows the entry again.
    void SetArgument(std::size_t index, l10n::TextArg value);
    const l10n::TextArgs& arguments() const { return args_; }
    // Reads the entry again with the current arguments and shows it.
    void RefreshString();

    // --- output ---
    // The text shown now; "" while the entry is missing.
    const std::string& text() const { return text_; }
    // The widget whose text this label sets; by default the Text on the same object.
    void SetTarget(ui::Text* target);
    ui::Text* target() const { return target_.Get(); }
    // Called with the text after every refresh (a locale change, a new entry or new arguments).
    void SetOnTextChanged(TextChanged listener) { onTextChanged_ = std::move(listener); }

    // --- lifecycle ---
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string tableName_ = GameStringTable;
    std::string key_;
    l10n::TextArgs args_;
    std::string text_;
    Handle<ui::Text> target_;
    TextChanged onTextChanged_;
    int localeListener_ = 0;
};

}  // namespace mm
