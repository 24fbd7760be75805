/*
 * Builds the overlay's canvas, backdrop, sponsor card, countdown badge and close button once, then
 * leaves a callback in the overlay that rewrites two texts. RewardVideoOverlay::Open calls it
 * after setting the duration and the sponsor text, because both are read here for the first texts.
 * From then on the overlay raises onChanged when the number changes or the video ends, and the
 * callback reads the new state back from it. HintText serves both the first build and the updates,
 * so the wording stays in one place.
 */
#include "platform/RewardVideoOverlayView.h"

#include <string>

#include <glm/vec4.hpp>

#include "host/GameObject.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "platform/RewardVideoCloseButton.h"
#include "platform/RewardVideoOverlay.h"

namespace mm {
namespace {

using namespace reward_video_view;

// Width and height weigh equally in the scaling.
constexpr float MatchWidthOrHeight = 0.5f;
constexpr glm::vec4 BackdropColor{0.05f, 0.06f, 0.09f, 0.88f};
constexpr glm::vec4 CardColor{1.0f, 0.97f, 0.90f, 1.0f};
constexpr glm::vec4 TitleColor{0.85f, 0.42f, 0.12f, 1.0f};
constexpr glm::vec4 BodyColor{0.18f, 0.16f, 0.14f, 1.0f};
constexpr glm::vec4 HintColor{0.45f, 0.42f, 0.38f, 1.0f};
constexpr glm::vec4 BadgeColor{0.98f, 0.75f, 0.20f, 1.0f};
constexpr glm::vec4 CloseColor{1.0f, 1.0f, 1.0f, 0.92f};
constexpr glm::vec4 CloseGlyphColor{0.20f, 0.20f, 0.22f, 1.0f};
constexpr glm::vec2 CardSize{960.0f, 460.0f};
constexpr float CardRadius = 32.0f;
// Gap between the screen's edges and the near edges of the badge and the close button.
constexpr float CornerInset = 48.0f;
constexpr float BadgeSize = 112.0f;
constexpr float CloseSize = 104.0f;

// Texts are not raycast targets, so a touch on one goes to what lies beneath it. The close glyph
// needs this: it fills the whole button, and the click is meant for the button's image.
ui::Text* AddText(GameObject* parent, const char* name, const std::string& text, float size, glm::vec4 color,
                  ui::TextAnchor alignment) {
    GameObject* object = GameObject::Create(name, parent);
    auto* label = object->AddComponent<ui::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetRaycastTarget(false);
    return label;
}

// Leaves the raycast setting alone, so an image that should let touches through must have it
// switched off by the caller. A square image with a radius of half its size becomes a circle, as
// the badge and the close button do.
ui::Image* AddImage(GameObject* parent, const char* name, glm::vec4 color, float radius) {
    GameObject* object = GameObject::Create(name, parent);
    auto* image = object->AddComponent<ui::Image>();
    image->SetColor(color);
    image->SetCornerRadius(radius);
    return image;
}

// The finished state is tested first; Finish sets both flags before it raises onChanged, so the
// last update already shows the outcome. While running, 3.8 s left is rounded up and reads "4 s".
std::string HintText(const RewardVideoOverlay& overlay) {
    if (overlay.IsFinished()) return overlay.Watched() ? "Reward unlocked" : "Closed - no reward";
    return "Watch to the end for your reward: " + std::to_string(overlay.CountdownSeconds()) + " s";
}

}  // namespace

void BuildRewardVideoOverlayView(RewardVideoOverlay& overlay) {
    GameObject* root = overlay.gameObject();
    auto* canvas = root->AddComponent<ui::Canvas>();
    canvas->SetSortingOrder(SortingOrder);
    auto* scaler = root->AddComponent<ui::CanvasScaler>();
    scaler->SetReferenceResolution(ui::CanvasScaler::DefaultReferenceResolution);
    scaler->SetMatchWidthOrHeight(MatchWidthOrHeight);

    // The backdrop takes every touch, so nothing of the game under it can be pressed meanwhile.
    ui::Image* backdrop = AddImage(root, Backdrop, BackdropColor, 0.0f);
    backdrop->rectTransform()->FillParent();

    ui::Image* card = AddImage(root, SponsorCard, CardColor, CardRadius);
    // Touches on the card fall through to the backdrop, which takes them.
    card->SetRaycastTarget(false);
    card->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, CardSize);
    GameObject* cardObject = card->gameObject();
    ui::Text* title =
        AddText(cardObject, SponsorTitle, "SPONSORED", 40.0f, TitleColor, ui::TextAnchor::MiddleCenter);
    // Title, body and hint hang from the card's top, middle and bottom edge in turn, with widths
    // taken from CardSize, so they follow a change of the card's size.
    title->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -70.0f}, {CardSize.x - 80.0f, 60.0f});
    ui::Text* body = AddText(cardObject, SponsorText, overlay.SponsorText(), 52.0f, BodyColor,
                             ui::TextAnchor::MiddleCenter);
    body->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 10.0f}, {CardSize.x - 120.0f, 220.0f});
    ui::Text* hint =
        AddText(cardObject, RewardHint, HintText(overlay), 32.0f, HintColor, ui::TextAnchor::MiddleCenter);
    hint->rectTransform()->Place({0.5f, 0.0f}, {0.0f, 60.0f}, {CardSize.x - 80.0f, 50.0f});

    ui::Image* badge = AddImage(root, Countdown, BadgeColor, BadgeSize / 2.0f);
    badge->SetRaycastTarget(false);
    // Half the size is added to the inset because the offset leads to the badge's centre: 48 + 56
    // = 104 units in from the left and down from the top. The close button mirrors this on the
    // right with 48 + 52 = 100.
    badge->rectTransform()->Place({0.0f, 1.0f},
                                  {CornerInset + BadgeSize / 2.0f, -CornerInset - BadgeSize / 2.0f},
                                  {BadgeSize, BadgeSize});
    ui::Text* countdown =
        AddText(badge->gameObject(), CountdownText, std::to_string(overlay.CountdownSeconds()), 56.0f,
                BodyColor, ui::TextAnchor::MiddleCenter);
    countdown->rectTransform()->FillParent();

    ui::Image* close = AddImage(root, CloseButton, CloseColor, CloseSize / 2.0f);
    close->rectTransform()->Place({1.0f, 1.0f},
                                  {-CornerInset - CloseSize / 2.0f, -CornerInset - CloseSize / 2.0f},
                                  {CloseSize, CloseSize});
    close->gameObject()->AddComponent<RewardVideoCloseButton>()->SetOverlay(&overlay);
    ui::Text* glyph =
        AddText(close->gameObject(), "Glyph", "×", 72.0f, CloseGlyphColor, ui::TextAnchor::MiddleCenter);
    glyph->rectTransform()->FillParent();

    // Handles instead of raw pointers: the callback is stored in the overlay and also runs when
    // OnDestroy finishes the video during a teardown, when the texts may already be gone.
    const Handle<ui::Text> hintHandle(hint);
    const Handle<ui::Text> countdownHandle(countdown);
    overlay.onChanged = [hintHandle, countdownHandle](const RewardVideoOverlay& o) {
        if (ui::Text* t = hintHandle.Get()) t->SetText(HintText(o));
        if (ui::Text* t = countdownHandle.Get()) t->SetText(std::to_string(o.CountdownSeconds()));
    };
}

}  // namespace mm
