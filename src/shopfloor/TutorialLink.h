#pragma once
// The tutorial's answers and step changes as the shop floor sees them. The tutorial (progression) sets
// these when it starts; until then the shop floor behaves as after the tutorial (no step runs).

#include <functional>

namespace mm {

struct TutorialLink {
    // The tutorial steps the shop floor reacts to.
    static constexpr int Step_视角控制 = 3;  // look control
    static constexpr int Step_移动控制 = 4;  // move control
    static constexpr int Step_拿取盒子 = 5;  // pick up the box
    static constexpr int Step_摆放货物 = 6;  // stock the goods
    static constexpr int State_许可证 = 17;  // the licence state

    // True while the tutorial runs.
    static inline std::function<bool()> InTuorialState;
    // The current step (-1 when no tutorial is attached).
    static inline std::function<int()> TutorialStep;
    // Asks the tutorial to move to a step (it accepts only the next step).
    static inline std::function<void(int)> SetTutorialStep;
    // True when the tutorial is in the given state.
    static inline std::function<bool(int)> CheckInWahtState;

    static bool Running() { return InTuorialState && InTuorialState(); }
    static int Step() { return TutorialStep ? TutorialStep() : -1; }
    // True while the tutorial runs at exactly this step.
    static bool RunningAt(int step) { return Running() && Step() == step; }
    static void GoTo(int step) {
        if (SetTutorialStep) SetTutorialStep(step);
    }
    static bool InState(int state) { return CheckInWahtState && CheckInWahtState(state); }
    // Detaches everything (test fixtures, the tutorial's end).
    static void Reset() {
        InTuorialState = nullptr;
        TutorialStep = nullptr;
        SetTutorialStep = nullptr;
        CheckInWahtState = nullptr;
    }
};

}  // namespace mm
