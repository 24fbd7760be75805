#pragma once
// Fades and switches a whole widget subtree: alpha multiplies into everything below, interactable false
// switches off the selectables below, blocksRaycasts false lets pointer events pass through. Nested groups
// multiply unless ignoreParentGroups is set.

#include "host/Component.h"

namespace mm::ui {

class CanvasGroup final : public Component {
public:
    ~CanvasGroup() override;

    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on);
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace mm::ui
