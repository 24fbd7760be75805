#pragma once
// A press-and-hold button: click (released without a long press), down and up, a long press after
// LongPressTime seconds with its progress every frame before it, OnPressing every frame while the finger
// is down, and a pressed look (scale, colour, opacity or an animation clip). A long press never also
// clicks. Keys and the mouse can drive it as a finger would (PressDown / PressUp).

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "host/Component.h"
#include "host/ui/PointerHandlers.h"
#include "host/ui/Signal.h"

namespace mm {

enum class ButtonAnimationType : int { None = 0, Scale = 1, Color = 2, Opacity = 3, Animation = 4 };

class MQButton final : public Component,
                       public ui::IPointerDownHandler,
                       public ui::IPointerUpHandler,
                       public ui::IPointerExitHandler,
                       public ui::IPointerClickHandler,
                       public ui::IBeginDragHandler,
                       public ui::IDragHandler,
                       public ui::IEndDragHandler {
public:
    // --- events ---
    ui::Signal<> OnClick;
    ui::Signal<> OnDown;
    ui::Signal<> OnUp;
    ui::Signal<> OnCancel;
    ui::Signal<glm::vec3> OnMove;
    ui::Signal<> OnLongPress;
    ui::Signal<float> OnLongPressProgress;
    ui::Signal<> OnCancelLongPress;
    ui::Signal<> OnPressing;

    // --- settings ---
    float LongPressTime = 1.0f;
    ButtonAnimationType animationType = ButtonAnimationType::None;
    glm::vec4 DownColor{0.5f, 0.5f, 0.5f, 1.0f};
    glm::vec4 UpColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 IdleColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 DisableColor{0.5f, 0.5f, 0.5f, 1.0f};
    float DownScale = 0.95f;
    float UpScale = 1.0f;
    float IdleScale = 1.0f;
    float DisableScale = 1.0f;
    float DownOpacity = 0.5f;
    float UpOpacity = 1.0f;
    float IdleOpacity = 1.0f;
    float DisableOpacity = 0.5f;
    std::string DownAnimation = "DownAnimation";
    std::string UpAnimation = "UpAnimation";
    std::string IdleAnimation = "IdleAnimation";
    std::string DisableAnimation = "DisableAnimation";
    bool IsDisabled = false;
    bool isAllowDrag = false;

    // --- state ---
    bool IsPressed = false;
    bool IsPressing = false;
    bool IsLongPressed = false;
    bool isDrag = false;
    // Game time of the press; -1 once the long press has fired.
    float startPress = 0.0f;
    glm::vec3 offsetPos{0.0f};

    // --- driving it (the pointer handlers, and keys or the mouse on the desktop) ---
    void PressDown();
    void PressUp();
    void Leave();
    void Click();

    // --- pointer ---
    void OnPointerDown(ui::PointerEventData& e) override;
    void OnPointerUp(ui::PointerEventData& e) override;
    void OnPointerExit(ui::PointerEventData& e) override;
    void OnPointerClick(ui::PointerEventData& e) override;
    void OnBeginDrag(ui::PointerEventData& e) override;
    void OnDrag(ui::PointerEventData& e) override;
    void OnEndDrag(ui::PointerEventData& e) override;

    void OnEnable() override;
    void Update() override;

private:
    void RefreshLook();
    glm::vec3 mMouseDownPosition{0.0f};
};

}  // namespace mm
