/*
 * Turns pointer events, or direct calls to the same four methods, into press state and signals.
 * PressDown starts a press and stamps its time, Update measures the hold from that stamp, and
 * PressUp ends it. IsPressed marks a press that can still turn long or end in OnUp, while
 * IsPressing only says the touch is down, so the two differ after a long press or once the pointer
 * has left. isDrag mutes down, leave and click until the drag ends.
 */
#include "shopfloor/MQButton.h"

#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/Time.h"
#include "host/Transform.h"
#include "host/anim/Animation.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"

namespace mm {

void MQButton::OnEnable() {
    startPress = 0.0f;
    IsPressed = false;
    IsPressing = false;
    IsLongPressed = false;
    isDrag = false;
}

void MQButton::PressDown() {
    if (IsDisabled || isDrag) return;
    IsPressing = true;
    // A repeated call during a held press must not restart the timer or send OnDown twice.
    if (IsPressed) return;
    IsPressed = true;
    IsLongPressed = false;
    startPress = static_cast<float>(Time::time());
    OnDown.Invoke();
    RefreshLook();
}

void MQButton::PressUp() {
    // The end of a touch always ends the press, also after the finger slid (a drag): a button must never
    // stay held once nothing touches it.
    if (IsDisabled) return;
    IsPressing = false;
    // The press already ended in a long press or by leaving, so this release sends no OnUp and
    // only restores the look.
    if (!IsPressed) {
        RefreshLook();
        return;
    }
    if (!IsLongPressed) OnCancelLongPress.Invoke();
    IsPressed = false;
    OnUp.Invoke();
    RefreshLook();
}

void MQButton::Leave() {
    if (IsDisabled || isDrag) return;
    // IsPressing stays set, so OnPressing goes on until PressUp.
    IsPressed = false;
}

void MQButton::Click() {
    // IsLongPressed stays true until the next PressDown, which is what swallows the click that
    // follows a long hold.
    if (IsDisabled || isDrag || IsLongPressed) return;
    OnClick.Invoke();
}

void MQButton::OnPointerDown(ui::PointerEventData& /*e*/) {
    PressDown();
}

void MQButton::OnPointerUp(ui::PointerEventData& /*e*/) {
    PressUp();
}

void MQButton::OnPointerExit(ui::PointerEventData& /*e*/) {
    Leave();
}

void MQButton::OnPointerClick(ui::PointerEventData& /*e*/) {
    Click();
}

void MQButton::OnBeginDrag(ui::PointerEventData& e) {
    // Set even when moving is not allowed, so that a slide still mutes the click.
    isDrag = true;
    if (!isAllowDrag) return;
    if (const auto* rect = gameObject()->GetComponent<ui::RectTransform>())
        rect->ScreenPointToWorldPoint(e.position, mMouseDownPosition);
    offsetPos = glm::vec3(0.0f);
    OnMove.Invoke(offsetPos);
}

void MQButton::OnDrag(ui::PointerEventData& e) {
    if (!isAllowDrag) return;
    glm::vec3 now{0.0f};
    if (const auto* rect = gameObject()->GetComponent<ui::RectTransform>()) rect->ScreenPointToWorldPoint(e.position, now);
    // The offset is measured from where the drag began, not from the last event: begun at x = 2
    // and now at 5, it is 3.
    offsetPos = now - mMouseDownPosition;
    OnMove.Invoke(offsetPos);
}

void MQButton::OnEndDrag(ui::PointerEventData& /*e*/) {
    isDrag = false;
}

void MQButton::Update() {
    // Without a listener for either long-press signal the hold is not timed, so a long hold still
    // ends as an ordinary press.
    if (IsPressed && startPress > 0.0f && !IsLongPressed &&
        (OnLongPress.listenerCount() > 0 || OnLongPressProgress.listenerCount() > 0)) {
        const float held = static_cast<float>(Time::time()) - startPress;
        if (held > LongPressTime) {
            startPress = -1.0f;
            IsPressed = false;
            IsLongPressed = true;
            OnLongPress.Invoke();
        } else {
            // With LongPressTime 1, a hold of 0.25 s reports 0.25.
            OnLongPressProgress.Invoke(held / LongPressTime);
        }
    }
    if (IsPressing) OnPressing.Invoke();
}

void MQButton::RefreshLook() {
    switch (animationType) {
        case ButtonAnimationType::None:
            return;
        case ButtonAnimationType::Scale: {
            if (!gameObject()->GetComponent<ui::RectTransform>()) {
                GameTool::LogWarning("RectTransform is null");
                return;
            }
            // Disabled wins over pressed in each of the looks.
            const float s = IsDisabled ? DisableScale : (IsPressed ? DownScale : UpScale);
            transform()->SetLocalScale(glm::vec3(s, s, 1.0f));
            return;
        }
        case ButtonAnimationType::Color: {
            auto* image = gameObject()->GetComponent<ui::Image>();
            if (!image) {
                GameTool::LogWarning("Image is null");
                return;
            }
            image->SetColor(IsDisabled ? DisableColor : (IsPressed ? DownColor : UpColor));
            return;
        }
        case ButtonAnimationType::Opacity: {
            auto* group = gameObject()->GetComponent<ui::CanvasGroup>();
            if (!group) {
                GameTool::LogWarning("CanvasGroup is null");
                return;
            }
            group->SetAlpha(IsDisabled ? DisableOpacity : (IsPressed ? DownOpacity : UpOpacity));
            return;
        }
        case ButtonAnimationType::Animation: {
            auto* animation = gameObject()->GetComponent<Animation>();
            if (!animation) {
                GameTool::LogWarning("Animation is null");
                return;
            }
            animation->Play(IsDisabled ? DisableAnimation : (IsPressed ? DownAnimation : UpAnimation));
            return;
        }
    }
}

}  // namespace mm
