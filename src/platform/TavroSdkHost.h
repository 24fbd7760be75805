#pragma once
// The facade's component on the host object "TavroSdk": runs its timers and waits on real (unscaled) time,
// so that they go on while the game is paused.

#include <functional>

#include "host/Component.h"

namespace mm {

class TavroToast;

class TavroSdkHost final : public Component {
public:
    // Calls callback once, after seconds of real time.
    void After(float seconds, std::function<void()> callback);
    // Calls callback once, in the first frame (this one included) in which condition holds.
    void When(std::function<bool()> condition, std::function<void()> callback);
    // The facade's toast on this object (made when missing).
    TavroToast* Toast();
};

}  // namespace mm
