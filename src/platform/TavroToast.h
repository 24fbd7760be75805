#pragma once
// The facade's own toast: one short message at a time, shown for a number of seconds of real time. A new
// message replaces the one showing.

#include <functional>
#include <string>

#include "host/Component.h"

namespace mm {

class TavroToast final : public Component {
public:
    static constexpr float DefaultDuration = 2.0f;

    // Shows text for duration seconds (DefaultDuration when not positive); answers the toast's id.
    int Show(const std::string& text, bool blocksRaycasts, float duration);
    void Hide();

    bool IsShowing() const { return showing_; }
    const std::string& Text() const { return text_; }
    // While true the toast takes the touches meant for what lies under it.
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    float RemainingSeconds() const { return remaining_; }
    int CurrentId() const { return id_; }
    // Called when the toast is shown, replaced or hidden (the view follows it).
    std::function<void(const TavroToast&)> onChanged;

    void Update() override;

private:
    std::string text_;
    bool blocksRaycasts_ = false;
    bool showing_ = false;
    float remaining_ = 0.0f;
    int id_ = 0;
};

}  // namespace mm
