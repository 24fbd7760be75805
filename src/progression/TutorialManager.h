#pragma once
// The tutorial: a new player's first working day in twenty steps (E_TutorialState). The manager holds the
// current step and saves it under "TUTORIAL_STEP", runs one routine per step that points at the thing to
// use (a kept outline, the guide arrow and a turn of the player's view) and waits until the step changes.
// The steps are requested by the features where the player acts (through TutorialLink); the setter accepts
// only the next step, or step 16 from anywhere. The step texts and hands are the tutorial screen's
// (UI_Tutorial) and the other screens'.
//
// Loading happens when the manager first runs (Start): the saved step, the arrow, the tutorial process on
// the persistent routine runner and the search for the scene's "TutorialCamGroupRoot".

#include <string>
#include <string_view>

#include "framework/ComponentSingleton.h"
#include "host/Object.h"
#include "progression/E_TutorialState.h"

namespace mm {

class GameObject;
class GoodsLabel;

class TutorialManager final : public ComponentSingleton<TutorialManager> {
public:
    // --- names and constants ---
    static constexpr const char* SAVE_DATA_KEYWORD = "TUTORIAL_STEP";
    static constexpr const char* CamGroupRootName = "TutorialCamGroupRoot";
    static constexpr const char* ArrowName = "引导箭头";
    static constexpr const char* GoodsLabelTag = "GoodsLabel";
    static constexpr const char* LabelHighlightClip = "LabelHightLight";
    static constexpr const char* GuideEvent = "Guide";
    // The product of the box the tutorial delivers at step 5 (item 0 of the item table).
    static constexpr int TutorialBoxItemId = 0;
    // Seconds between two looks for the scene roots and between two searches for a named target.
    static constexpr float SearchInterval = 0.5f;
    // Seconds between two turns of the tutorial process.
    static constexpr float ProcessInterval = 0.1f;
    // The kept outline of a marked target.
    static constexpr float MarkOutlineWidth = 10.0f;

    // --- the step ---
    E_TutorialState TutorialStep() const { return currentStep; }
    // Requests a step: accepted when it is the next one or 结账五次 (16); anything else logs a warning and
    // changes nothing. Answers whether it was accepted.
    bool SetTutorialStep(E_TutorialState value);
    bool InTuorialState() const { return onTuorialState; }
    // The tutorial runs and the step is `state`.
    bool CheckInWahtState(E_TutorialState state) const { return onTuorialState && currentStep == state; }

    // --- marking ---
    // Switches the outline and the arrow of the current target off (the target stays remembered).
    void SetTargetMarkOff() { SetLightOnTheLookTarget(false); }
    // Makes target the marked one (none: nothing is marked).
    void OnFindTheTarget(GameObject* target);
    GameObject* LookTarget() const { return lookTarget.Get(); }
    GameObject* ArrowObject() const { return arrowObj.Get(); }
    float ArrowOffsetY() const { return arrowOffsetY; }
    void SetArrowOffsetY(float y) { arrowOffsetY = y; }

    // --- the end ---
    void FinishTutorial();

    // --- state read by tests and the script runner ---
    bool CanGetNewBoxOfGoods() const { return canGetNewBoxOfGoods; }
    bool StepRoutineRunning() const;
    GameObject* CamGroupRoot() const { return camGroupRoot.Get(); }
    GameObject* SuperMarketRoot() const { return superMarketRoot.Get(); }

    // Gives a fresh save the finished tutorial ("TUTORIAL_STEP" = "20") unless a step is saved already:
    // the starting point of scripted runs and test games that are not about the tutorial.
    static void SaveCompletedUnlessStarted();

    // --- lifecycle ---
    void Start() override;
    void OnDestroy() override;

private:
    // --- loading ---
    void LoadStep();
    void CreateArrow();
    void AttachLink();
    Routine FindRoots();

    // --- the process and the steps ---
    Routine TutorialProcess();
    Routine StepRoutine(E_TutorialState step);
    Routine WaitStepLeaves(E_TutorialState step);
    Routine FindTargetByName(std::string_view name);
    Routine FindPriceLabel();
    Routine SetCamMove(float moveTime, float lookTime);
    void MoveOn();
    void SaveStep() const;
    bool StartStepRoutine();

    // --- marking ---
    void SetLightOnTheLookTarget(bool isOn);

    static void ShowTip(const char* key);

    E_TutorialState currentStep = E_TutorialState::介绍游戏;
    Handle<GameObject> camGroupRoot;
    Handle<GameObject> superMarketRoot;
    Handle<GameObject> lookTarget;
    Handle<GameObject> arrowObj;
    Handle<GoodsLabel> highlightedLabel;
    bool onTuorialState = false;
    bool canGetNewBoxOfGoods = false;
    float arrowOffsetY = 0.0f;
    RoutineHandle currentTutorialRoutine;
    RoutineHandle rootSearch;
    // The step whose entry was logged last (a step without a routine is entered again at each turn).
    E_TutorialState lastEnteredStep = E_TutorialState::NULL_;
};

}  // namespace mm
