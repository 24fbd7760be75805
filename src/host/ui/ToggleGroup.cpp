/*
 * Holds the toggles that registered themselves and switches the rest off when one reports that it
 * is on. Handles whose toggle is gone are skipped, and dropped at the next unregistration.
 */
#include "host/ui/ToggleGroup.h"

#include <algorithm>

#include "host/ui/Toggle.h"

namespace mm::ui {

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (const auto& h : toggles_)
        if (h == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase_if(toggles_, [t](const Handle<Toggle>& h) { return !h || h == t; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(),
                       [](const Handle<Toggle>& h) { return h && h->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& h : toggles_)
        if (h && h->isOn()) out.push_back(h.Get());
    return out;
}

// Lifts allowSwitchOff for the loop, since Set would otherwise refuse to switch off the last
// active toggle.
void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool previous = allowSwitchOff_;
    allowSwitchOff_ = true;
    for (const auto& h : toggles_)
        if (Toggle* t = h.Get()) t->Set(false, notify);
    allowSwitchOff_ = previous;
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool notify) {
    for (const auto& h : toggles_) {
        Toggle* other = h.Get();
        if (other && other != t && other->isOn()) {
            // Written directly, not through Set, so the group's rule about staying non-empty is
            // not consulted.
            other->isOn_ = false;
            other->RefreshGraphic();
            if (notify) other->onValueChanged.Invoke(false);
        }
    }
}

}  // namespace mm::ui
