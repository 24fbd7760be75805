/*
 * Builds the parts of code-made screens as small trees of game objects: a builder creates an
 * object under the given parent, gives it a RectTransform, adds the graphic and hands back the
 * part the caller goes on working with. Larger widgets are put together from the smaller builders,
 * so a button is a shadow, a face and a localized label, created from back to front. AddImage and
 * AddText leave raycasts off, and the few graphics meant to take touches switch them on
 * afterwards. Nothing is remembered between calls, so placing, ranges and listeners are left to
 * the caller.
 */
#include "content/UiKit.h"

#include "content/Palette.h"
#include "framework/LocalizeString.h"
#include "host/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"

namespace mm::content {
namespace {

constexpr float ButtonShadowSpread = 10.0f;
constexpr float ButtonShadowDrop = 6.0f;
constexpr float ButtonShadowAlpha = 0.28f;
// The label's font size as a share of the button's height: a button 100 units tall gets 42-unit
// text.
constexpr float ButtonLabelShare = 0.42f;
// The scallops of an awning's hem, as a share of its height.
constexpr float AwningScallopShare = 0.5f;

// The soft drop shadow under a card or a button: a sliced blur a little larger than its parent and lower.
void AddDropShadow(GameObject* parent) {
    ui::Image* shadow = UiKit::AddImage(parent, "Shadow", glm::vec4(0.0f, 0.0f, 0.0f, ButtonShadowAlpha),
                                        0.0f, "Builtin/SoftShadow");
    shadow->SetType(ui::ImageType::Sliced);
    shadow->rectTransform()->FillParent();
    // Offsets count from the parent's edges once it is filled, so they must follow FillParent.
    // With a spread of 10 and a drop of 6 the shadow reaches 10 units past each side, 16 below and
    // 4 above, whatever the parent's size.
    shadow->rectTransform()->SetOffsetMin({-ButtonShadowSpread, -ButtonShadowSpread - ButtonShadowDrop});
    shadow->rectTransform()->SetOffsetMax({ButtonShadowSpread, ButtonShadowSpread - ButtonShadowDrop});
}

}  // namespace

// The rectangle is stretched here, so a group follows its parent's size and children can be
// anchored to it as if to the parent.
GameObject* UiKit::AddGroup(GameObject* parent, const std::string& name) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<ui::RectTransform>()->FillParent();
    return g;
}

// The backdrop is created before any card the caller adds to the returned screen, which keeps it
// behind them.
GameObject* UiKit::ModalScreen(GameObject* root, const std::string& name) {
    GameObject* screen = AddGroup(root, name);
    ui::Image* backdrop = AddImage(screen, "Backdrop", palette::ModalShade);
    backdrop->rectTransform()->FillParent();
    // AddImage has just switched this off; without it touches would pass through the shade to what
    // lies below.
    backdrop->SetRaycastTarget(true);
    return screen;
}

void UiKit::PlaceCentered(GameObject* widget, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    auto* rect = widget->GetOrAddComponent<ui::RectTransform>();
    // Both anchors on one point make the size delta the widget's real size; with anchors apart it
    // would be added to the stretched size. The middle pivot makes the offset lead to the centre
    // instead of a corner.
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(offset);
    rect->SetSizeDelta(size);
}

GameObject* UiKit::OverlayCanvas(const std::string& name, GameObject* parent, int sortingOrder) {
    GameObject* root = GameObject::Create(name, parent);
    root->AddComponent<ui::RectTransform>();
    auto* canvas = root->AddComponent<ui::Canvas>();
    canvas->SetRenderMode(ui::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = root->AddComponent<ui::CanvasScaler>();
    // Scaling works from the reference resolution, so sizes elsewhere in the kit can be plain
    // canvas units. The match value of 0.5 weighs the screen's width and height equally.
    scaler->SetScaleMode(ui::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(ReferenceResolution);
    scaler->SetMatchWidthOrHeight(MatchWidthOrHeight);
    return root;
}

ui::Image* UiKit::AddImage(GameObject* parent, const std::string& name, const glm::vec4& color,
                           float cornerRadius, const std::string& sprite) {
    GameObject* g = GameObject::Create(name, parent);
    // The rectangle comes first: a widget built switched off gets it only when it wakes up.
    g->AddComponent<ui::RectTransform>();
    auto* image = g->AddComponent<ui::Image>();
    image->SetColor(color);
    image->SetCornerRadius(cornerRadius);
    // An empty name means no sprite is set, leaving a plain image of the given colour and corner
    // radius.
    if (!sprite.empty()) image->SetSprite(sprite);
    // Decoration must not catch touches meant for the widget under it, so a caller that wants a
    // touch target has to ask for it after this call.
    image->SetRaycastTarget(false);
    return image;
}

ui::Image* UiKit::AddFillBar(GameObject* parent, const std::string& name, const glm::vec4& color,
                             float cornerRadius) {
    ui::Image* bar = AddImage(parent, name, color, cornerRadius);
    // The fill origin is a plain int whose meaning depends on the fill method, here Horizontal, so
    // the two settings belong together.
    bar->SetType(ui::ImageType::Filled);
    bar->SetFillMethod(ui::FillMethod::Horizontal);
    bar->SetFillOrigin(static_cast<int>(ui::FillOrigin::Left));
    bar->SetFillAmount(0.0f);
    return bar;
}

ui::Text* UiKit::AddText(GameObject* parent, const std::string& name, const std::string& text, float size,
                         const glm::vec4& color, ui::TextAnchor alignment, ui::FontStyle style) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<ui::RectTransform>();
    auto* t = g->AddComponent<ui::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(alignment);
    t->SetFontStyle(style);
    t->SetRaycastTarget(false);
    return t;
}

ui::Text* UiKit::AddLocalizedText(GameObject* parent, const std::string& name, const std::string& key,
                                  float size, const glm::vec4& color, ui::TextAnchor alignment,
                                  ui::FontStyle style) {
    // The text starts empty because the LocalizeString added next supplies the words from the
    // string table under the key.
    ui::Text* text = AddText(parent, name, "", size, color, alignment, style);
    text->gameObject()->AddComponent<LocalizeString>()->SetEntry(GameStringTable, key);
    return text;
}

GameObject* UiKit::AddAwning(GameObject* canvas, float height, int stripes, const glm::vec4& first,
                             const glm::vec4& second) {
    GameObject* awning = GameObject::Create("Awning", canvas);
    auto* rect = awning->AddComponent<ui::RectTransform>();
    // The anchors span the canvas's top edge and the pivot sits on the awning's own top, so it
    // hangs down by its height and widens with the canvas.
    rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->SetSizeDelta({0.0f, height});
    // Stripes are placed by fractions of the awning's width, not by units. With 5 stripes the
    // share is 0.2, and stripe 2 runs from 0.4 to 0.6 in the first colour, since even indexes take
    // it.
    const float share = 1.0f / static_cast<float>(stripes);
    for (int i = 0; i < stripes; ++i) {
        const glm::vec4& color = i % 2 == 0 ? first : second;
        ui::Image* stripe = AddImage(awning, "Stripe", color);
        stripe->rectTransform()->SetAnchors({share * static_cast<float>(i), 0.0f},
                                            {share * static_cast<float>(i + 1), 1.0f});
        // A zero size delta makes the stripe exactly as large as its anchored span, so neighbours
        // meet without gap or overlap.
        stripe->rectTransform()->SetSizeDelta({0.0f, 0.0f});
        // A circle in the stripe's own colour, stretched to the stripe's width on its bottom edge,
        // so the two read as one shape. For an awning 100 units tall it is 50 tall.
        ui::Image* scallop = AddImage(stripe->gameObject(), "Scallop", color, 0.0f, "Builtin/Circle");
        scallop->rectTransform()->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        scallop->rectTransform()->SetSizeDelta({0.0f, height * AwningScallopShare});
        scallop->rectTransform()->SetAnchoredPosition({0.0f, 0.0f});
    }
    // The rail is created after the stripes so that its faint shade lies over them, along the top
    // 12 percent of the height.
    ui::Image* rail = AddImage(awning, "Rail", glm::vec4(0.0f, 0.0f, 0.0f, 0.12f));
    rail->rectTransform()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rail->rectTransform()->SetPivot({0.5f, 1.0f});
    rail->rectTransform()->SetSizeDelta({0.0f, height * 0.12f});
    rail->rectTransform()->SetAnchoredPosition({0.0f, 0.0f});
    return awning;
}

GameObject* UiKit::AddCard(GameObject* parent, const std::string& name, const glm::vec4& color,
                           glm::vec2 size, float cornerRadius) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<ui::RectTransform>()->SetSizeDelta(size);
    // The shadow goes in before the face, which would otherwise be covered by it.
    AddDropShadow(g);
    ui::Image* face = AddImage(g, "Face", color, cornerRadius);
    face->rectTransform()->FillParent();
    return g;
}

UiKit::SliderParts UiKit::AddSlider(GameObject* parent, const std::string& name, glm::vec2 offset,
                                    glm::vec2 size, const glm::vec4& fillColor, float knobDiameter) {
    GameObject* root = GameObject::Create(name, parent);
    PlaceCentered(root, {0.5f, 0.5f}, offset, size);
    // A radius of half the height gives the bar fully round ends; the fill uses the same value to
    // match the track.
    ui::Image* track = AddImage(root, "Track", palette::Sand, size.y * 0.5f);
    track->rectTransform()->FillParent();
    track->SetRaycastTarget(true);
    auto* slider = root->AddComponent<ui::Slider>();
    GameObject* fillArea = AddGroup(root, "Fill Area");
    ui::Image* fill = AddImage(fillArea, "Fill", fillColor, size.y * 0.5f);
    fill->rectTransform()->FillParent();
    GameObject* handleArea = AddGroup(root, "Handle Slide Area");
    // The knob's shadow, a little larger and lower than the knob, is the handle the slider moves.
    const float halo = knobDiameter + 6.0f;
    ui::Image* handle =
        AddImage(handleArea, "Handle", glm::vec4(0.0f, 0.0f, 0.0f, 0.18f), 0.0f, "Builtin/Circle");
    // With a knob of 40 the shadow is 46 across and sits 3 units low.
    handle->rectTransform()->Place({0.5f, 0.5f}, {0.0f, -3.0f}, {halo, halo});
    handle->SetRaycastTarget(true);
    ui::Image* knob = AddImage(handle->gameObject(), "Knob", palette::Paper, 0.0f, "Builtin/Circle");
    // Lifting the knob by 3 undoes the shadow's drop, so the knob stays centred on the track. As a
    // child of the handle it travels along when the slider moves the shadow.
    knob->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 3.0f}, {knobDiameter, knobDiameter});
    // The slider component was added before its parts existed, so it learns of the fill and the
    // handle here.
    slider->SetFillRect(fill->rectTransform());
    slider->SetHandleRect(handle->rectTransform());
    return {slider, knob->gameObject()};
}

ui::Button* UiKit::AddButton(GameObject* parent, const std::string& name, const std::string& labelKey,
                             const glm::vec4& color, const glm::vec4& labelColor, glm::vec2 size) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<ui::RectTransform>()->SetSizeDelta(size);

    AddDropShadow(g);

    ui::Image* face = AddImage(g, "Face", color, size.y * 0.5f);
    face->rectTransform()->FillParent();
    // The face is the button's touch target; the label and the shadow stay out of raycasts, so a
    // press on the words reaches the face.
    face->SetRaycastTarget(true);
    auto* button = g->AddComponent<ui::Button>();
    button->SetTargetGraphic(face);

    ui::Text* label = AddLocalizedText(g, "Label", labelKey, size.y * ButtonLabelShare, labelColor,
                                       ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    // A translation longer than the button is wide runs on in one line instead of wrapping into a
    // second.
    label->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    label->rectTransform()->FillParent();
    return button;
}

}  // namespace mm::content
