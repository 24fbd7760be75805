#pragma once
// Helpers for screens built in code: an overlay canvas scaled for a landscape phone, images (plain, rounded,
// sprites, fill bars), texts (fixed or bound to a string-table entry) and rounded buttons with a label.
// Sizes are canvas units at the reference resolution below.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "host/ui/CanvasScaler.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::ui {
class Button;
class Image;
class Slider;
}  // namespace mm::ui

namespace mm::content {

class UiKit {
public:
    // The start-up screens are laid out for a landscape phone, as the main canvas is.
    static constexpr glm::vec2 ReferenceResolution = ui::CanvasScaler::DefaultReferenceResolution;
    static constexpr float MatchWidthOrHeight = 0.5f;

    // Places a widget of `size` with its centre at `offset` from the anchor point (a fraction of the parent).
    static void PlaceCentered(GameObject* widget, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
    static void PlaceCentered(ui::RectTransform* rect, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
        PlaceCentered(rect->gameObject(), anchor, offset, size);
    }
    // A full-screen screen `name` under `root` whose shaded backdrop takes every touch, so the game waits
    // while the card on it shows.
    static GameObject* ModalScreen(GameObject* root, const std::string& name);
    // An overlay canvas root named `name` (a root of the active scene when parent is nullptr).
    static GameObject* OverlayCanvas(const std::string& name, GameObject* parent, int sortingOrder);
    // An empty widget `name` filling its parent: a group for other widgets.
    static GameObject* AddGroup(GameObject* parent, const std::string& name);
    // A plain or sprite image; radius > 0 rounds its corners. Not a pointer target.
    static ui::Image* AddImage(GameObject* parent, const std::string& name, const glm::vec4& color,
                               float cornerRadius = 0.0f, const std::string& sprite = "");
    // A bar filled from the left by its fill amount (0 to start with).
    static ui::Image* AddFillBar(GameObject* parent, const std::string& name, const glm::vec4& color,
                                 float cornerRadius);
    // A text that is not a pointer target.
    static ui::Text* AddText(GameObject* parent, const std::string& name, const std::string& text, float size,
                             const glm::vec4& color, ui::TextAnchor alignment,
                             ui::FontStyle style = ui::FontStyle::Normal);
    // A text showing an entry of the game's string table, following locale changes.
    static ui::Text* AddLocalizedText(GameObject* parent, const std::string& name, const std::string& key,
                                      float size, const glm::vec4& color, ui::TextAnchor alignment,
                                      ui::FontStyle style = ui::FontStyle::Normal);
    // A striped shop awning across the top of the canvas, `height` tall, with a scalloped hem.
    static GameObject* AddAwning(GameObject* canvas, float height, int stripes, const glm::vec4& first,
                                 const glm::vec4& second);
    // A rounded card of `color` with a soft drop shadow, `size` canvas units (placed by the caller): the
    // object with its "Shadow" and "Face" children, to which the caller adds the card's content.
    static GameObject* AddCard(GameObject* parent, const std::string& name, const glm::vec4& color,
                               glm::vec2 size, float cornerRadius);
    // A slider `size` canvas units with its centre at `offset` from the parent's middle: a rounded sand track
    // (the touch target), a fill of `fillColor` and a round paper knob `knobDiameter` across on a soft
    // shadow. The caller puts its mark on the knob and sets the range.
    struct SliderParts {
        ui::Slider* slider = nullptr;
        GameObject* knob = nullptr;
    };
    static SliderParts AddSlider(GameObject* parent, const std::string& name, glm::vec2 offset,
                                 glm::vec2 size, const glm::vec4& fillColor, float knobDiameter);
    // A rounded button with a soft shadow and a bold label bound to a string-table entry.
    static ui::Button* AddButton(GameObject* parent, const std::string& name, const std::string& labelKey,
                                 const glm::vec4& color, const glm::vec4& labelColor, glm::vec2 size);
};

}  // namespace mm::content
