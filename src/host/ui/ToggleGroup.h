#pragma once
// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).

#include <vector>

#include "host/Component.h"
#include "host/Object.h"

namespace mm::ui {

class Toggle;

class ToggleGroup final : public Component {
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }

    bool AnyTogglesOn() const;
    // The toggles of the group that are on.
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

    // --- used by Toggle ---
    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Switches the other toggles off after t was switched on.
    void NotifyToggleOn(Toggle* t, bool notify = true);

private:
    std::vector<Handle<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace mm::ui
