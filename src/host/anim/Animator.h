#pragma once
// The parameters of a character's animation (int, float, bool and triggers), set by game code and read by
// the procedural motion that moves the character's parts. A trigger stays set until the motion or a
// transition consumes it (or it is reset).
//
// States: an optional current state with a normalised time that runs at the animator's speed. A state graph
// chooses the state from the parameters: transitions (from one state, or from any state) fire when all their
// conditions hold and, if they have an exit time, once the state has played that far; a trigger a transition
// tests is consumed when it fires. A change of state cross-fades: the state left keeps running, and the
// weight of the new one rises from 0 to 1 over the transition's duration, for the motion to blend the two.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/Component.h"

namespace mm {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// If: a bool is true / a trigger is set; IfNot: a bool is false / a trigger is not set; the others compare
// a number (an int with Equals / NotEqual, a float with Greater / Less).
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    // The state it leaves; empty for any state.
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    // Cross-fade length in seconds (0 switches at once).
    float duration = 0.2f;
    // Normalised time of the state left after which the transition may fire; below 0 for any time.
    float exitTime = -1.0f;
    // Whether an any-state transition may re-enter the state it starts from.
    bool canTransitionToSelf = false;
};

class Animator final : public Component {
public:
    // --- parameters (setting one that does not exist creates it) ---
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // Absent parameters read as 0 / false.
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    // True while the trigger is set (not consumed).
    bool IsTriggerSet(std::string_view name) const;
    // Answers whether the trigger was set, and clears it.
    bool ConsumeTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;
    // Frame in which the parameter last changed (-1 for never): lets motion code react to changes.
    long ChangedFrame(std::string_view name) const;
    // Called after every change with the parameter's name.
    std::function<void(const std::string&)> onParameterChanged;
    // Bumped by every change of a parameter (a trigger set or consumed included): readers that keep values
    // they read look them up again only when it moved.
    unsigned parametersVersion() const { return parametersVersion_; }

    // --- state ---
    // Enters a state at once (no cross-fade); its normalised time runs from `normalizedTime` by speed /
    // length each second.
    void Play(const std::string& state, float normalizedTime = 0.0f);
    // Enters a state, fading from the current one over `seconds`.
    void CrossFade(const std::string& state, float seconds, float normalizedTime = 0.0f);
    // Back to how the animator starts: every parameter reads 0 / false and was never changed, no trigger
    // is set, and the default state is entered at once (a character used again starts like a new one).
    void Rebind();
    const std::string& currentState() const { return state_; }
    bool IsInState(std::string_view state) const { return state_ == state; }
    // Number of state lengths played since entering the state (1 = once through).
    float normalizedTime() const { return normalizedTime_; }
    // Seconds of (scaled) time since the current state was entered.
    float stateTime() const { return stateTime_; }
    void SetStateLength(const std::string& state, float seconds);
    float StateLength(std::string_view state) const;
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    // Called with the state's name whenever a state is entered.
    std::function<void(const std::string&)> onStateEntered;

    // --- cross-fade ---
    // True while the state left by the last change still blends out.
    bool IsInTransition() const { return fadeLength_ > 0.0f && fadeElapsed_ < fadeLength_; }
    // The state being left (empty when not in a transition) and its normalised time.
    const std::string& previousState() const;
    float previousNormalizedTime() const { return previousTime_; }
    // Weight of the current state: 0 at the start of a cross-fade, 1 once it is over (or without one).
    float transitionWeight() const;

    // --- state graph ---
    // Adds a state with its length (seconds); the first state added is the default unless one is set.
    void AddState(const std::string& state, float lengthSeconds);
    bool HasState(std::string_view state) const;
    // The state entered when the animator starts (if no state has been entered by then).
    void SetDefaultState(const std::string& state) { defaultState_ = state; }
    const std::string& defaultState() const { return defaultState_; }
    // Transitions are tried in the order added; at most one fires per update.
    void AddTransition(AnimatorTransition transition);
    int transitionCount() const { return static_cast<int>(transitions_.size()); }

    void Start() override;
    void Update() override;

private:
    struct Parameter {
        AnimatorParameterType type;
        float value;  // ints and bools as numbers
        long changedFrame;
    };
    Parameter& Set(const std::string& name, AnimatorParameterType type, float value);
    const Parameter* Find(std::string_view name) const;
    bool Holds(const AnimatorCondition& c) const;
    // Fires the first transition that applies; answers whether one did.
    bool EvaluateTransitions();
    void Enter(const std::string& state, float normalizedTime);
    void Changed() { ++parametersVersion_; }

    // Looked up by view without building a string: a transition check each frame allocates nothing.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, Parameter, NameHash, std::equal_to<>> parameters_;
    std::unordered_map<std::string, float> stateLengths_;
    std::vector<std::string> states_;
    std::vector<AnimatorTransition> transitions_;
    std::string defaultState_;
    std::string state_;
    float normalizedTime_ = 0.0f;
    float stateTime_ = 0.0f;
    float speed_ = 1.0f;
    std::string previous_;
    float previousTime_ = 0.0f;
    float fadeLength_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    unsigned parametersVersion_ = 0;
    // Lengths of the current and the previous state, kept from the last change of either.
    float stateLength_ = 1.0f;
    float previousLength_ = 1.0f;
    // The last search of the transitions found none to fire: until a parameter, the state or the graph
    // changes, or the state plays past `checkedUntil_` (the next exit time among those tried), none can.
    bool transitionsChecked_ = false;
    unsigned checkedVersion_ = 0;
    float checkedUntil_ = 0.0f;
};

}  // namespace mm
