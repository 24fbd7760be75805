#pragma once
// One argument of a localised text: a text, a whole number or a real number, optionally named so that an
// entry can pick it by name ("{f_Price:F2}") as well as by position ("{0}").

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace mm::l10n {

class TextArg {
public:
    TextArg(std::string_view text) : value_(std::string(text)) {}
    TextArg(const std::string& text) : value_(text) {}
    TextArg(const char* text) : value_(std::string(text ? text : "")) {}
    TextArg(int value) : value_(static_cast<int64_t>(value)) {}
    TextArg(long value) : value_(static_cast<int64_t>(value)) {}
    TextArg(long long value) : value_(static_cast<int64_t>(value)) {}
    TextArg(unsigned value) : value_(static_cast<int64_t>(value)) {}
    TextArg(unsigned long value) : value_(static_cast<int64_t>(value)) {}
    TextArg(unsigned long long value) : value_(static_cast<int64_t>(value)) {}
    TextArg(float value) : value_(value) {}
    TextArg(double value) : value_(value) {}

    // An argument that entries can also pick by name.
    template <class T>
    static TextArg Named(std::string name, T value) {
        TextArg a(value);
        a.name_ = std::move(name);
        return a;
    }

    const std::string& name() const { return name_; }
    bool isNumber() const { return !std::holds_alternative<std::string>(value_); }
    // The value written with a format: "" (plain), "F<n>" (n decimals), "D<n>" (at least n digits) or
    // "N<n>" (n decimals with thousands separators). Texts ignore the format.
    std::string Format(std::string_view format) const;

private:
    std::variant<std::string, int64_t, float, double> value_;
    std::string name_;
};

using TextArgs = std::vector<TextArg>;

}  // namespace mm::l10n
