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
    // Bumped whenever any group's interactable or ignoreParentGroups switch changes (with the objects'
    // components and tree, what the selectables below read).
    static unsigned long switchesVersion() { return switchesVersion_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
    static inline unsigned long switchesVersion_ = 0;
};

}  // namespace mm::ui
