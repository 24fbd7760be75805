/*
 * Works out the state of an interactive widget and tints its target graphic to match. Pointer
 * events only change the press and inside counts; state() combines these with IsInteractable, and
 * RefreshLook turns the result into a colour. LateUpdate repeats the refresh because a canvas
 * group further up can change without telling this widget. That makes the group check a per-frame
 * cost, so its answer is cached.
 */
#include "host/ui/Selectable.h"

#include "host/GameObject.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"

namespace mm::ui {

void Selectable::Awake() {
    gameObject()->GetOrAddComponent<RectTransform>();
}

void Selectable::OnEnable() {
    pressCount_ = 0;
    insideCount_ = 0;
    RefreshLook();
}

void Selectable::OnDisable() {
    pressCount_ = 0;
    insideCount_ = 0;
    // Takes the state colour off directly; the graphic may stay visible while this component is
    // off.
    if (Graphic* g = targetGraphic(); g && transition_ == Transition::ColorTint) g->SetTint(glm::vec4(1.0f));
}

void Selectable::LateUpdate() {
    RefreshLook();
}

void Selectable::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    // A press held at this moment is forgotten, so switching back on does not show it as pressed.
    if (!on) pressCount_ = 0;
    RefreshLook();
}

bool Selectable::IsInteractable() const {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    return GroupsAllowInteraction();
}

bool Selectable::GroupsAllowInteraction() const {
    const GroupsSeen now{GameObject::componentsStamp(), GameObject::hierarchyVersion(),
                         CanvasGroup::switchesVersion()};
    // groupsKnown_ keeps a first call from taking the zero-initialised stamps for a real earlier
    // answer.
    if (groupsKnown_ && now == groupsSeen_) return groupsAllow_;
    groupsSeen_ = now;
    groupsKnown_ = true;
    // Stored as a refusal first, so that the early return in the loop leaves the right answer in
    // the cache.
    groupsAllow_ = false;
    const RectTransform* self = ownRect_.Get();
    if (!self) {
        self = gameObject()->GetComponent<RectTransform>();
        ownRect_.Reset(const_cast<RectTransform*>(self));
    }
    for (const RectTransform* r = self; r; r = r->parentRect()) {
        const CanvasGroup* g = r->canvasGroup();
        if (!g) continue;
        if (!g->interactable()) return false;
        // Checked after the group's own switch: a group that ignores its parents can still refuse
        // for itself.
        if (g->ignoreParentGroups()) break;
    }
    groupsAllow_ = true;
    return true;
}

Graphic* Selectable::targetGraphic() const {
    // Once a target has been set, even to null, the object's own graphic is no longer used as a
    // fallback.
    if (targetSet_) return target_.Get();
    if (Graphic* own = ownGraphic_.Get()) return own;
    GameObject* g = gameObject();
    if (!g) return nullptr;
    if (ownGraphicLookedAt_ == g->componentsVersion()) return nullptr;  // none, and none added since
    Graphic* own = g->GetComponent<Graphic>();
    ownGraphic_.Reset(own);
    ownGraphicLookedAt_ = g->componentsVersion();
    return own;
}

void Selectable::SetTargetGraphic(Graphic* g) {
    target_.Reset(g);
    targetSet_ = true;
    RefreshLook();
}

SelectionState Selectable::state() const {
    // The order is the priority: disabled hides a press, and a press hides the highlight.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressCount_ > 0) return SelectionState::Pressed;
    if (insideCount_ > 0) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshLook() {
    if (transition_ != Transition::ColorTint) return;
    Graphic* g = targetGraphic();
    if (!g) return;
    switch (state()) {
        case SelectionState::Normal:
            g->SetTint(colors_.normal);
            break;
        case SelectionState::Highlighted:
            g->SetTint(colors_.highlighted);
            break;
        case SelectionState::Pressed:
            g->SetTint(colors_.pressed);
            break;
        case SelectionState::Disabled:
            g->SetTint(colors_.disabled);
            break;
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    ++pressCount_;
    RefreshLook();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // The count may already have been cleared, or the press refused while not interactable, so it
    // must not drop below zero.
    if (pressCount_ > 0) --pressCount_;
    RefreshLook();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Counted even while not interactable, so the highlight is right as soon as the widget is
    // switched on. With two pointers inside, one leaving keeps it.
    ++insideCount_;
    RefreshLook();
}

void Selectable::OnPointerExit(PointerEventData&) {
    if (insideCount_ > 0) --insideCount_;
    RefreshLook();
}

}  // namespace mm::ui
