// The rich-text markup of texts: colour, italics and bold, nested, and what is not markup.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/ui/RichText.h"
#include "ui/UiFixture.h"

namespace mm::test {
namespace {

using ui::FontStyle;
using ui::RichText;
using ui::RichTextRun;

// Expected values for the names "red" and "green" in the markup. Green is half intensity, so a
// parser that gave (0, 1, 0) for it would miss the 1e-3 tolerance.
constexpr glm::vec4 Red{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 Green{0.0f, 0.5f, 0.0f, 1.0f};

// The runs are listed in text order with the accepted tags removed. A colour of nullopt means that
// no tag set one, which the test keeps apart from every real colour.
struct ParseCase {
    std::string text;
    std::vector<RichTextRun> runs;
};

TEST(RichTextMarkup, ParsesColourItalicsAndBoldIntoRuns) {
    // A new run starts where colour or style changes, and nested tags add up: in
    // "a<b>b<i>c</i></b>" the c is bold and italic. Text with a rejected tag remains one run.
    const std::vector<ParseCase> cases{
        {"plain", {{"plain", std::nullopt, FontStyle::Normal}}},
        {"<color=red>(25%off)<i>67.50</i></color>",
         {{"(25%off)", Red, FontStyle::Normal}, {"67.50", Red, FontStyle::Italic}}},
        {"<color=green>9.00</color>", {{"9.00", Green, FontStyle::Normal}}},
        {"a<b>b<i>c</i></b>",
         {{"a", std::nullopt, FontStyle::Normal},
          {"b", std::nullopt, FontStyle::Bold},
          {"c", std::nullopt, FontStyle::BoldAndItalic}}},
        {"<color=#336699>x</color>", {{"x", glm::vec4(0.2f, 0.4f, 0.6f, 1.0f), FontStyle::Normal}}},
        // Not markup: drawn as it stands.
        {"1 < 2 > 0", {{"1 < 2 > 0", std::nullopt, FontStyle::Normal}}},
        {"<color=nope>x</color>", {{"<color=nope>x</color>", std::nullopt, FontStyle::Normal}}},
        {"<u>x</u>", {{"<u>x</u>", std::nullopt, FontStyle::Normal}}},
        // A closing tag that closes nothing stays; an unclosed tag runs to the end.
        {"x</i>", {{"x</i>", std::nullopt, FontStyle::Normal}}},
        {"<i>x", {{"x", std::nullopt, FontStyle::Italic}}},
        {"", {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<RichTextRun> runs = RichText::Parse(c.text);
        // Fatal, because the loop below indexes both lists with the same i.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_EQ(runs[i].style, c.runs[i].style);
            // Also fatal: the channel loop dereferences both optionals after testing only the
            // parsed one.
            ASSERT_EQ(runs[i].color.has_value(), c.runs[i].color.has_value());
            if (runs[i].color) {
                for (int k = 0; k < 4; ++k)
                    EXPECT_NEAR((*runs[i].color)[k], (*c.runs[i].color)[k], 1e-3f);
            }
        }
    }
}

TEST(RichTextMarkup, TheWidgetsOwnBoldStaysUnderItalics) {
    // The second argument is the style that tags build on, so a run outside the tags has it
    // unchanged.
    const std::vector<RichTextRun> runs = RichText::Parse("a<i>b</i>", FontStyle::Bold);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].style, FontStyle::Bold);
    EXPECT_EQ(runs[1].style, FontStyle::BoldAndItalic);
}

class RichTextWidget : public UiFixture {};

TEST_F(RichTextWidget, MeasuresAndShowsTheTextWithoutItsMarkupOnlyWhenOn) {
    GameObject* g = Widget("Total", nullptr, {0, 0}, {400, 50});
    auto* text = g->AddComponent<ui::Text>();
    text->SetText("<color=red>12.00</color>");
    EXPECT_EQ(text->plainText(), "<color=red>12.00</color>");
    // Read while markup is off, so the tags themselves count towards the width.
    const float raw = text->preferredWidth();
    text->SetRichText(true);
    EXPECT_EQ(text->plainText(), "12.00");
    EXPECT_LT(text->preferredWidth(), raw);
    EXPECT_FLOAT_EQ(text->preferredWidth(), ui::Text::Measure("12.00", text->fontSize(), 0.0f).x);
    // Replacing the text with markup already on must parse again; the two runs join into one plain
    // string.
    text->SetText("<color=green>(25%off)<i>9.00</i></color>");
    EXPECT_EQ(text->plainText(), "(25%off)9.00");
}

}  // namespace
}  // namespace mm::test
