/*
 * Splits text with inline tags for italic, bold and colour into stretches of one look each. Walk
 * scans the text once with a stack of open tags and hands each stretch to a callback: Parse
 * collects them as runs, and Strip joins the bare text. Because both share Walk, they agree on
 * what counts as a tag; anything not recognised stays in the text.
 */
#include "host/ui/RichText.h"

#include <array>
#include <utility>

namespace mm::ui {
namespace {

enum class TagKind { Color, Italic, Bold };

// The colour only has meaning for the Color kind; other tags keep the default.
struct OpenTag {
    TagKind kind;
    glm::vec4 color{1.0f};
};

struct NamedColor {
    std::string_view name;
    glm::vec4 value;
};

// Names match exactly, so upper-case spellings are not found.
constexpr std::array<NamedColor, 8> Named{{
    {"red", {1.0f, 0.0f, 0.0f, 1.0f}},
    {"green", {0.0f, 0.5f, 0.0f, 1.0f}},
    {"white", {1.0f, 1.0f, 1.0f, 1.0f}},
    {"black", {0.0f, 0.0f, 0.0f, 1.0f}},
    {"yellow", {1.0f, 0.92f, 0.016f, 1.0f}},
    {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},
    {"orange", {1.0f, 0.65f, 0.0f, 1.0f}},
    {"grey", {0.5f, 0.5f, 0.5f, 1.0f}},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

FontStyle Combine(bool italic, bool bold) {
    if (italic && bold) return FontStyle::BoldAndItalic;
    if (italic) return FontStyle::Italic;
    if (bold) return FontStyle::Bold;
    return FontStyle::Normal;
}

// Walks the text, calling emit(text, color, style) for each stretch between tags.
template <class Emit>
void Walk(std::string_view text, FontStyle base, Emit&& emit) {
    std::vector<OpenTag> open;
    const bool baseItalic = base == FontStyle::Italic || base == FontStyle::BoldAndItalic;
    const bool baseBold = base == FontStyle::Bold || base == FontStyle::BoldAndItalic;
    std::string pending;
    // Works out the look from the base style and the open tags. A later colour replaces an earlier
    // one, so the innermost wins, while italic and bold add up and cannot switch off what the base
    // already has.
    auto look = [&](std::optional<glm::vec4>& color, FontStyle& style) {
        bool italic = baseItalic, bold = baseBold;
        color.reset();
        for (const OpenTag& t : open) {
            if (t.kind == TagKind::Color) color = t.color;
            if (t.kind == TagKind::Italic) italic = true;
            if (t.kind == TagKind::Bold) bold = true;
        }
        style = Combine(italic, bold);
    };
    // Must run before the stack changes, because the pending text belongs to the tags open until
    // now. Empty stretches are not emitted.
    auto flush = [&] {
        if (pending.empty()) return;
        std::optional<glm::vec4> color;
        FontStyle style = base;
        look(color, style);
        emit(std::move(pending), color, style);
        // A moved-from string has unspecified contents, so it is emptied explicitly before
        // collecting goes on.
        pending.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                bool taken = false;
                if (tag == "i" || tag == "b") {
                    flush();
                    open.push_back({tag == "i" ? TagKind::Italic : TagKind::Bold});
                    taken = true;
                } else if (tag.starts_with("color=")) {
                    std::string_view value = tag.substr(6);
                    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                        value = value.substr(1, value.size() - 2);
                    // A colour that cannot be read leaves the tag in the text and opens nothing.
                    if (const std::optional<glm::vec4> c = RichText::ParseColor(value)) {
                        flush();
                        open.push_back({TagKind::Color, *c});
                        taken = true;
                    }
                } else if (tag == "/i" || tag == "/b" || tag == "/color") {
                    const TagKind kind = tag == "/i"   ? TagKind::Italic
                                         : tag == "/b" ? TagKind::Bold
                                                       : TagKind::Color;
                    // A closing tag counts only if it matches the innermost open one; closing bold
                    // while italic is still open inside it leaves that tag as plain text.
                    if (!open.empty() && open.back().kind == kind) {
                        flush();
                        open.pop_back();
                        taken = true;
                    }
                }
                if (taken) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only one character is taken from a rejected tag, so a real tag starting before the same
        // closing bracket is still found.
        pending.push_back(text[i]);
        ++i;
    }
    flush();
}

}  // namespace

std::optional<glm::vec4> RichText::ParseColor(std::string_view name) {
    for (const NamedColor& c : Named)
        if (c.name == name) return c.value;
    // The size test also keeps front() from being called on an empty string.
    if (name.size() != 7 && name.size() != 9) return std::nullopt;
    if (name.front() != '#') return std::nullopt;
    // Alpha stays 1 when only six digits are given: #FF8000 becomes 1, 128 / 255 = about 0.502, 0
    // and alpha 1.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t k = 0; k * 2 + 1 < name.size(); ++k) {
        const int hi = HexDigit(name[1 + k * 2]);
        const int lo = HexDigit(name[2 + k * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return glm::vec4(channels[0], channels[1], channels[2], channels[3]);
}

std::vector<RichTextRun> RichText::Parse(std::string_view text, FontStyle base) {
    std::vector<RichTextRun> runs;
    Walk(text, base, [&](std::string part, const std::optional<glm::vec4>& color, FontStyle style) {
        // Joins neighbours that look alike, for example the text on both sides of an empty bold
        // pair.
        if (!runs.empty() && runs.back().color == color && runs.back().style == style) {
            runs.back().text += part;
            return;
        }
        runs.push_back({std::move(part), color, style});
    });
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    // The base style has no effect here, since the callback ignores the look.
    Walk(text, FontStyle::Normal,
         [&](const std::string& part, const std::optional<glm::vec4>&, FontStyle) { out += part; });
    return out;
}

}  // namespace mm::ui
