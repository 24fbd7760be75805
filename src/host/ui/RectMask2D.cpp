/*
 * Tells the UI system that the widget structure changed at each lifecycle step of a mask, after
 * making sure its object has a RectTransform.
 */
#include "host/ui/RectMask2D.h"

#include "host/GameObject.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiSystem.h"

namespace mm::ui {

void RectMask2D::Awake() {
    gameObject()->GetOrAddComponent<RectTransform>();
    UiSystem::BumpStructure();
}
void RectMask2D::OnEnable() {
    UiSystem::BumpStructure();
}
void RectMask2D::OnDisable() {
    UiSystem::BumpStructure();
}
void RectMask2D::OnDestroy() {
    UiSystem::BumpStructure();
}

}  // namespace mm::ui
