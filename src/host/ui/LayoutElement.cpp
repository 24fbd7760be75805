/*
 * Holds a widget's layout overrides and reports when they may have changed. The setters store
 * their values and mark the widget's RectTransform through Dirty. The lifecycle callbacks bump the
 * UI structure before doing the same.
 */
#include "host/ui/LayoutElement.h"

#include "host/GameObject.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiSystem.h"

namespace mm::ui {

void LayoutElement::Dirty() {
    // Without an object the setters just store their values.
    if (!gameObject()) return;
    if (RectTransform* r = gameObject()->GetComponent<RectTransform>()) r->MarkLayoutDirty();
}

void LayoutElement::Awake() {
    // Dirty does nothing without a RectTransform, so one is ensured first.
    gameObject()->GetOrAddComponent<RectTransform>();
    UiSystem::BumpStructure();
    Dirty();
}
void LayoutElement::OnEnable() {
    UiSystem::BumpStructure();
    Dirty();
}
void LayoutElement::OnDisable() {
    UiSystem::BumpStructure();
    Dirty();
}
void LayoutElement::OnDestroy() {
    UiSystem::BumpStructure();
    Dirty();
}

void LayoutElement::SetIgnoreLayout(bool on) {
    ignoreLayout_ = on;
    Dirty();
}

void LayoutElement::SetMinSize(float width, float height) {
    minWidth_ = width;
    minHeight_ = height;
    Dirty();
}

void LayoutElement::SetPreferredSize(float width, float height) {
    preferredWidth_ = width;
    preferredHeight_ = height;
    Dirty();
}

void LayoutElement::SetFlexibleSize(float width, float height) {
    flexibleWidth_ = width;
    flexibleHeight_ = height;
    Dirty();
}

}  // namespace mm::ui
