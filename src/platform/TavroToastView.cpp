/*
 * Builds the toast's widgets once and installs a function on onChanged that carries the toast's
 * state over to them. Data flows one way: the toast decides text, blocking and visibility, and the
 * widgets copy them at each change.
 */
#include "platform/TavroToastView.h"

#include <glm/vec4.hpp>

#include "host/GameObject.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "platform/TavroToast.h"

namespace mm {
namespace {

using namespace tavro_toast_view;

constexpr float MatchWidthOrHeight = 0.5f;
constexpr glm::vec4 ClearColor{0.0f, 0.0f, 0.0f, 0.0f};
constexpr glm::vec4 PanelColor{0.10f, 0.10f, 0.12f, 0.85f};
constexpr glm::vec4 MessageColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec2 PanelSize{900.0f, 110.0f};
constexpr float PanelBottom = 160.0f;
constexpr float PanelRadius = 24.0f;
constexpr float MessageSize = 36.0f;

}  // namespace

void BuildTavroToastView(TavroToast& toast) {
    GameObject* root = GameObject::Create(Root, toast.gameObject());
    auto* canvas = root->AddComponent<ui::Canvas>();
    canvas->SetSortingOrder(SortingOrder);
    auto* scaler = root->AddComponent<ui::CanvasScaler>();
    scaler->SetReferenceResolution(ui::CanvasScaler::DefaultReferenceResolution);
    scaler->SetMatchWidthOrHeight(MatchWidthOrHeight);

    auto* blocker = GameObject::Create(Blocker, root)->AddComponent<ui::Image>();
    // Fully transparent, as this image is there for taking touches and not for being seen.
    blocker->SetColor(ClearColor);
    blocker->rectTransform()->FillParent();

    auto* panel = GameObject::Create(Panel, root)->AddComponent<ui::Image>();
    panel->SetColor(PanelColor);
    panel->SetCornerRadius(PanelRadius);
    // Panel and message never take touches themselves, so the blocker alone decides whether they
    // reach what lies below.
    panel->SetRaycastTarget(false);
    panel->rectTransform()->Place({0.5f, 0.0f}, {0.0f, PanelBottom}, PanelSize);

    auto* message = GameObject::Create(Message, panel->gameObject())->AddComponent<ui::Text>();
    message->SetFontSize(MessageSize);
    message->SetColor(MessageColor);
    message->SetAlignment(ui::TextAnchor::MiddleCenter);
    message->SetRaycastTarget(false);
    message->rectTransform()->FillParent();

    // The function is stored in the toast and may run after a widget is gone, so it keeps handles
    // and checks each one before use.
    const Handle<GameObject> rootHandle(root);
    const Handle<ui::Image> blockerHandle(blocker);
    const Handle<ui::Text> messageHandle(message);
    auto follow = [rootHandle, blockerHandle, messageHandle](const TavroToast& t) {
        if (ui::Text* m = messageHandle.Get()) m->SetText(t.Text());
        if (ui::Image* b = blockerHandle.Get()) b->SetRaycastTarget(t.IsShowing() && t.BlocksRaycasts());
        // Visibility comes last, when text and blocking already match the new message.
        if (GameObject* r = rootHandle.Get()) r->SetActive(t.IsShowing());
    };
    toast.onChanged = follow;
    // Applies the present state at once; for a fresh toast that switches the root off until the
    // first Show.
    follow(toast);
}

}  // namespace mm
