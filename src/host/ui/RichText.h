#pragma once
// The markup a Text draws when its rich text is on: <color=NAME> or <color=#RRGGBB[AA]> ... </color>,
// <i> ... </i> and <b> ... </b>, nested. A tag that is not one of these, or a closing tag that does not
// match the innermost open one, is drawn as it stands; an unclosed tag runs to the end of the text.
//
//   RichText::Parse("<color=red>(25%off)<i>6.00</i></color>")
//     -> {"(25%off)", red, Normal}, {"6.00", red, Italic}

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "host/ui/Text.h"

namespace mm::ui {

struct RichTextRun {
    std::string text;
    // The colour of the run, or none for the widget's own colour.
    std::optional<glm::vec4> color;
    FontStyle style = FontStyle::Normal;
    bool operator==(const RichTextRun&) const = default;
};

class RichText {
public:
    // The runs of `text` in order, adjacent runs of equal look merged; `base` is the widget's own style.
    static std::vector<RichTextRun> Parse(std::string_view text, FontStyle base = FontStyle::Normal);
    // The text without its markup (what is measured and what a reader of the widget sees).
    static std::string Strip(std::string_view text);
    // A colour name ("red", "green", "white", "black", "yellow", "blue", "orange", "grey") or "#RRGGBB" /
    // "#RRGGBBAA"; none for anything else.
    static std::optional<glm::vec4> ParseColor(std::string_view name);
};

}  // namespace mm::ui
