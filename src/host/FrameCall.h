#pragma once
// The per-frame calls the engine makes on components. A component is walked only for the calls it
// overrides (see FrameCallsOf in Component.h).

#include <cstdint>

namespace mm {

enum FrameCall : std::uint8_t {
    FixedUpdateCall = 1,
    UpdateCall = 2,
    LateUpdateCall = 4,
    AllFrameCalls = FixedUpdateCall | UpdateCall | LateUpdateCall,
};
inline constexpr int FrameCallKinds = 3;

}  // namespace mm
