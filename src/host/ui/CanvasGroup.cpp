/*
 * Stores the fade and switch settings of a widget subtree and reports to UiSystem when they are
 * set; readers such as Canvas::GroupAlpha apply them.
 */
#include "host/ui/CanvasGroup.h"

#include <algorithm>

#include "host/ui/UiSystem.h"

namespace mm::ui {

CanvasGroup::~CanvasGroup() = default;

void CanvasGroup::Awake() {
    UiSystem::BumpStructure();
}
void CanvasGroup::OnEnable() {
    UiSystem::BumpStructure();
}
void CanvasGroup::OnDisable() {
    UiSystem::BumpStructure();
}
void CanvasGroup::OnDestroy() {
    UiSystem::BumpStructure();
}

void CanvasGroup::SetAlpha(float a) {
    a = std::clamp(a, 0.0f, 1.0f);
    if (a == alpha_) return;
    alpha_ = a;
    UiSystem::NoteChange();
}

void CanvasGroup::SetInteractable(bool on) {
    // Only a real change moves the counter, which all groups share, so setting the same value
    // again does not look like news.
    if (on != interactable_) ++switchesVersion_;
    interactable_ = on;
    UiSystem::NoteChange();
}

void CanvasGroup::SetBlocksRaycasts(bool on) {
    blocksRaycasts_ = on;
    UiSystem::NoteOrderChange();
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
    if (on != ignoreParentGroups_) ++switchesVersion_;
    ignoreParentGroups_ = on;
    UiSystem::NoteOrderChange();
}

}  // namespace mm::ui
