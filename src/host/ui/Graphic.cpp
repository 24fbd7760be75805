/*
 * Keeps a drawable widget's colour and tint and tells UiSystem when either changes. Awake and the
 * other lifecycle calls report a structure change instead, as they alter which widgets there are
 * to draw.
 */
#include "host/ui/Graphic.h"

#include "host/GameObject.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiSystem.h"

namespace mm::ui {

Graphic::~Graphic() = default;

void Graphic::Awake() {
    rect_ = gameObject()->GetOrAddComponent<RectTransform>();
    UiSystem::BumpStructure();
}
void Graphic::OnEnable() {
    UiSystem::BumpStructure();
}
void Graphic::OnDisable() {
    UiSystem::BumpStructure();
}
void Graphic::OnDestroy() {
    UiSystem::BumpStructure();
}

RectTransform* Graphic::rectTransform() const {
    // Covers calls made before Awake has set the link. Unlike Awake it adds no RectTransform, so
    // the answer can be null.
    if (!rect_ && gameObject()) rect_ = gameObject()->GetComponent<RectTransform>();
    return rect_;
}

void Graphic::SetColor(const glm::vec4& c) {
    if (c == color_) return;
    color_ = c;
    UiSystem::NoteChange();
}

void Graphic::SetAlpha(float a) {
    if (a == color_.a) return;
    color_.a = a;
    UiSystem::NoteChange();
}

void Graphic::SetTint(const glm::vec4& t) {
    if (t == tint_) return;
    tint_ = t;
    UiSystem::NoteChange();
}

glm::vec4 Graphic::EffectiveColor() const {
    glm::vec4 c = color_ * tint_;
    for (const RectTransform* r = rectTransform(); r; r = r->parentRect()) {
        const CanvasGroup* g = r->canvasGroup();
        if (!g) continue;
        c.a *= g->alpha();
        // The group that stops the walk has already been multiplied in: a colour alpha of 0.5
        // under its 0.5 gives 0.25, whatever lies above.
        if (g->ignoreParentGroups()) break;
    }
    return c;
}

}  // namespace mm::ui
