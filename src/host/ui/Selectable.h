#pragma once
// Base of the interactive widgets (Button, Toggle, Slider): an interactable switch that the canvas groups
// above can override, and a colour tint of a target graphic by state (normal, pressed, disabled).

#include <glm/vec4.hpp>

#include "host/Component.h"
#include "host/Object.h"
#include "host/ui/PointerHandlers.h"

namespace mm::ui {

class Graphic;
class RectTransform;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
enum class Transition { None, ColorTint };

struct ColorBlock {
    glm::vec4 normal{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    // --- interactability ---
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Own switch, enabled, and no canvas group above switching interaction off.
    bool IsInteractable() const;

    // --- look ---
    // The graphic tinted by state; by default the Graphic on the same object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);
    Transition transition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    SelectionState state() const;
    // True while a finger that pressed this widget is still down (and no drag took the press away).
    bool isPressed() const { return pressCount_ > 0; }

    // --- pointer ---
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    void RefreshLook();

private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_{};
    Handle<Graphic> target_;
    bool targetSet_ = false;
    // The object's own rectangle and graphic, found once (the look is refreshed every frame).
    mutable Handle<RectTransform> ownRect_;
    mutable Handle<Graphic> ownGraphic_;
    // The object's components when ownGraphic_ was looked up (an object without a graphic is not searched
    // again until its components change).
    mutable unsigned long ownGraphicLookedAt_ = 0;
    // Whether the canvas groups above let it be used, and what that was worked out from: every object's
    // components (groups come, go or are switched), the object tree and the groups' switches. The walk up
    // the rectangles is made again only when one of them changed.
    struct GroupsSeen {
        unsigned long components = 0;
        unsigned long hierarchy = 0;
        unsigned long switches = 0;
        bool operator==(const GroupsSeen&) const = default;
    };
    mutable GroupsSeen groupsSeen_{};
    mutable bool groupsKnown_ = false;
    mutable bool groupsAllow_ = true;
    bool GroupsAllowInteraction() const;
    int pressCount_ = 0;
    int insideCount_ = 0;
};

}  // namespace mm::ui
