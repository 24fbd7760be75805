/*
 * Counts completed checkouts towards the mission and leads from its text to the next tutorial
 * step. Awake loads the saved count and subscribes to the checkout event, and OnCustomerPaid
 * raises and stores the count. The Mission routine, started by OnEnable, polls that count to
 * refresh the line; at the target it ends the subscription, deletes the saved count and requests
 * enterTutorialState.
 */
#include "progression/CounterMissionTutorial.h"

#include <array>

#include "data/GameDefine.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/LocalizationManager.h"
#include "host/GameObject.h"
#include "host/anim/Animation.h"
#include "host/l10n/TextArg.h"
#include "host/l10n/TextFormatter.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "progression/TutorialManager.h"
#include "shopfloor/E_PlayerState.h"
#include "shopfloor/PBehaviour.h"

namespace mm {
namespace {

// Without a player the answer is 空手, so the tips stay visible and Mission goes on waiting for 收银.
E_PlayerState PlayerState() {
    const PBehaviour* p = GameDefine::p_Control.Get();
    return p ? p->CurrentState() : E_PlayerState::空手;
}

}  // namespace

void CounterMissionTutorial::Awake() {
    counter = GameTool::GetInt(SAVE_DATA_KEY_NAME, 0);
    EventDispatcher::AddListener(E_MessageType::顾客结账完毕, this, &CounterMissionTutorial::OnCustomerPaid);
    listener = 1;
}

void CounterMissionTutorial::OnDestroy() {
    Unsubscribe();
}

// listener is 1 while subscribed, which makes a second call harmless: OnDestroy calls this again
// after a finished mission has already done so.
void CounterMissionTutorial::Unsubscribe() {
    if (listener == 0) return;
    EventDispatcher::RemoveListener(E_MessageType::顾客结账完毕, this,
                                    &CounterMissionTutorial::OnCustomerPaid);
    listener = 0;
}

void CounterMissionTutorial::OnCustomerPaid() {
    // Two missions share the saved count: a checkout counts for the mission of the step being played only.
    const TutorialManager* tutorial = TutorialManager::Instance();
    if (!tutorial || !tutorial->CheckInWahtState(showInTutorialState)) return;
    ++counter;
    GameTool::SetInt(SAVE_DATA_KEY_NAME, counter);
}

void CounterMissionTutorial::OnEnable() {
    if (!completed) mission = StartRoutine(Mission());
}

void CounterMissionTutorial::OnDisable() {
    // Routines of a switched-off object stop with it; the next show starts the mission again.
    mission = RoutineHandle();
}

void CounterMissionTutorial::Update() {
    if (ui::RectTransform* tips = theTipsRoot.Get())
        tips->gameObject()->SetActive(PlayerState() != E_PlayerState::结算);
}

std::string CounterMissionTutorial::MissionLine(int count) const {
    const std::optional<std::string> text = LocalizationManager::GetGameString(MissionTextKey);
    if (!text) return "";
    const std::array<l10n::TextArg, 2> args{l10n::TextArg(count), l10n::TextArg(needCustomer)};
    return *text + "\n" + l10n::TextFormatter::Format("{0}/{1}", args);
}

Routine CounterMissionTutorial::Mission() {
    co_await WaitUntil{[] { return PlayerState() == E_PlayerState::收银; }};
    if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->SetTargetMarkOff();
    // A restored count that has already reached the target skips the loop: with 5 saved and
    // needCustomer at 5, the final line appears directly.
    while (counter < needCustomer) {
        const int shown = counter;
        const std::string line = MissionLine(shown);
        // An empty line means the text is missing; the label keeps what it shows and the lookup is
        // tried again next frame.
        if (line.empty()) {
            co_await WaitFrame{};
            continue;
        }
        if (ui::Text* text = missionText.Get()) text->SetText(line);
        co_await WaitSeconds{shown >= needCustomer ? LastCountSeconds : RefreshSeconds};
    }
    // The final count stays in view for a moment before the completion.
    if (ui::Text* text = missionText.Get()) text->SetText(MissionLine(counter));
    co_await WaitSeconds{LastCountSeconds};
    // From here on OnEnable no longer starts the routine.
    completed = true;
    if (Animation* clip = gameObject()->GetComponent<Animation>()) clip->Play(CompleteClip);
    // Has to come before the key is deleted, since a further checkout would store the count again.
    Unsubscribe();
    GameTool::DeleteKey(SAVE_DATA_KEY_NAME);
    co_await WaitSeconds{NextStepDelay};
    // NULL_ stands for no following step, so the mission ends without a request.
    if (enterTutorialState == E_TutorialState::NULL_) co_return;
    if (TutorialManager* tutorial = TutorialManager::Instance())
        tutorial->SetTutorialStep(enterTutorialState);
}

}  // namespace mm
