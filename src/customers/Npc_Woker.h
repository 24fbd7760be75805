#pragma once
// The cashier worker: a street character made a worker (Npc_Behaviour::BeWoker). Idle it stands at the
// worker spawn point and opens the hire screen when tapped; hired it walks to the counter's view point,
// turns, works the counter in its automatic mode while its paid time runs (game-clock time, running only
// while the shop day runs), then finishes the checkout in progress, walks out of the door and goes home.
//
// While hired its record "WOKER_CASHIER" ("sex;appearance;remaining", whole time units) is saved: when
// the whole remaining time reaches a multiple of 5, when the hire starts and when the game stops. The item
// name shown in the info panel is the worker's name followed by the time left ("(23h)", "(1d00h)"); a name
// tag above the worker's head, turned to the camera, shows the same while it is hired.

#include <string>

#include "host/Object.h"
#include "host/Routine.h"
#include "shopfloor/BaseItem.h"

namespace mm {

class Animator;
class NavMeshAgent;
class Npc_Behaviour;
class Transform;
namespace ui {
class Text;
}  // namespace ui

class Npc_Woker final : public BaseItem {
public:
    static constexpr const char* NameKey = "item.woker.cashier";
    static constexpr float AgentAngularSpeed = 180.0f;
    static constexpr float AgentSpeed = 1.5f;
    // The view point stands where the counter's operator stands: the floor's edge there is a few
    // centimetres short of it, so arriving allows for that.
    static constexpr float AgentStoppingDistance = 0.2f;
    static constexpr float PollSeconds = 0.1f;
    static constexpr float TurnSeconds = 1.0f;
    static constexpr int SaveEvery = 5;
    // The name tag: its height over the feet, its size in canvas units and the metres per unit.
    static constexpr float TagHeight = 2.1f;
    static constexpr float TagUnits = 0.004f;
    static constexpr const char* TagName = "NameTag";

    enum class Phase { Idle, Walking, Working, Leaving };

    // --- fields ---
    Handle<Npc_Behaviour> myBrain;
    Handle<NavMeshAgent> navCtrl;
    Handle<Animator> aniCtrl;
    Handle<Transform> targetPosTransform;
    float remainingWorkingTime = 0.0f;
    bool hasJob = false;

    // The worker the player tapped last (the hire screen takes it when it opens).
    static Npc_Woker* LastChosen() { return lastChosen_.Get(); }

    Phase phase() const { return phase_; }
    // The worker's own name, without the time.
    const std::string& workerName() const { return workerName_; }

    // Hires the worker for hiredTime time units and starts the work routine.
    void BeingHired(float hiredTime);
    // The record saved for this worker now.
    std::string BuildSaveRecord() const;
    void SaveData();

    // --- BaseItem ---
    void Awake() override;
    void OnHandleByPlayer(PBehaviour* player) override;
    void OnLookMe(PBehaviour* player) override;
    void EyelineColliderInit(bool isTrigger) override;
    void SetName(const std::string& str) override;
    void Update() override;
    void LateUpdate() override;
    // The name tag's text (shown while hired), or nullptr before the worker is set up.
    ui::Text* NameTag() const { return tagText_.Get(); }
    void OnDestroy() override;

private:
    static Routine Work(Handle<Npc_Woker> self);
    bool Arrived() const;
    void SetMainState(int state);
    void ShowTime();
    void Leave();
    void BuildNameTag();
    void ShowNameTag(bool on);

    Phase phase_ = Phase::Idle;
    std::string workerName_;
    int lastSavedWhole_ = -1;
    bool left_ = false;
    Handle<GameObject> tag_;
    Handle<ui::Text> tagText_;
    static inline Handle<Npc_Woker> lastChosen_;
};

}  // namespace mm
