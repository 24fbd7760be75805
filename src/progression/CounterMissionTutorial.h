#pragma once
// The counter mission of the tutorial: serve needCustomer customers at the counter. The count is kept under
// "COUNTER_MISSION_COUNT" (every completed checkout adds one and is stored at once, so the count survives a
// restart); the mission line shows "n/needCustomer". Once the count is reached the menu plays its animation
// "Tutorial_Counter_Mission_Complete", forgets the count and, 2 s later, requests its next step.

#include <string>

#include "progression/NormalTutorialMenu.h"

namespace mm {

namespace ui {
class Text;
}

class CounterMissionTutorial final : public NormalTutorialMenu {
public:
    static constexpr const char* SAVE_DATA_KEY_NAME = "COUNTER_MISSION_COUNT";
    static constexpr const char* MissionTextKey = "ui.引导.结账任务.描述";
    static constexpr const char* CompleteClip = "Tutorial_Counter_Mission_Complete";
    static constexpr float RefreshSeconds = 0.2f;
    static constexpr float LastCountSeconds = 1.0f;
    static constexpr float NextStepDelay = 2.0f;

    // --- layout ---
    Handle<ui::Text> missionText;
    int needCustomer = 5;

    // --- state ---
    int Counter() const { return counter; }
    bool Completed() const { return completed; }
    // The mission line for a count ("Serve 5 customers at the counter\n2/5"); empty when the text is missing.
    std::string MissionLine(int count) const;

    // --- lifecycle ---
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnCustomerPaid();
    void Unsubscribe();
    Routine Mission();

    int counter = 0;
    int listener = 0;
    bool completed = false;
    RoutineHandle mission;
};

}  // namespace mm
